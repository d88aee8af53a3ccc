#ifndef GLUMP_FLOW_STORY_H
#define GLUMP_FLOW_STORY_H

// The picture pages before a game: level 1 shows all four, any other level only the last.
// Ends with the back buffer black. A quit request ends the pages and stays in escape.
void storyLine(int level);
// The two pages after the last level. A click ends both.
void closeStory();

#endif
