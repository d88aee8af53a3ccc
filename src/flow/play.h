#ifndef GLUMP_FLOW_PLAY_H
#define GLUMP_FLOW_PLAY_H

// The title and play loop over levels; returns when the player quits.
void run(int testMode);

#endif
