#ifndef GLUMP_FLOW_NAME_ENTRY_H
#define GLUMP_FLOW_NAME_ENTRY_H

#include "world/state.h"

// When the finished game's score beats the table's last row, lets the player spell a name over
// the darkened field and enters it. Answers the new row, or -1 (also kept in hsRank).
int checkHiscore(Figure *hero);

#endif
