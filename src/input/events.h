#ifndef GLUMP_INPUT_EVENTS_H
#define GLUMP_INPUT_EVENTS_H

// The event side of input, for the shell and for recording and replaying play.
#include "platform/platform.h"

// Folds one event into the input state.
void handleEvent(const InputEvent *event);

// The next event of the real devices. A lost input focus while pauseOnFocusLoss is set comes
// out as a press and a release of the pause key; every other event as it is.
int pollDevices(InputEvent *event);

// Where checkInput takes its events from; null restores the real event queue.
typedef int (*EventSource)(InputEvent *event);
void setEventSource(EventSource source);

#endif
