#ifndef GLUMP_APP_MESSAGES_H
#define GLUMP_APP_MESSAGES_H

enum { LANGUAGES = 4, MESSAGES = 100 };

extern const char *translation[LANGUAGES * MESSAGES];
extern int lang_id;

// Message k of the current language.
const char *getText(int k);

#endif
