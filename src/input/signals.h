#ifndef GLUMP_INPUT_SIGNALS_H
#define GLUMP_INPUT_SIGNALS_H

// SIGTERM, SIGINT and SIGHUP ask the game to end: a logout, a handheld's exit key, `timeout`,
// Ctrl+C. The handler only notes the signal; the next input poll turns it into a quit request
// (done), and every screen then ends at once, keeping what leaving it normally keeps.
void catchQuitSignals();
// 1 once such a signal arrived; it is never taken back.
int quitSignalled();

#endif
