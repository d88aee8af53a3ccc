#ifndef GLUMP_APP_ERROR_H
#define GLUMP_APP_ERROR_H

// The single fatal exit: writes the message (and ": detail" when there is one) to standard error
// and ends the process with status 1.
[[noreturn]] void error(const char *message, const char *detail);

#endif
