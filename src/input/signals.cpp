// The signals that end the game. A handler may do almost nothing safely, so it sets a flag that
// the game reads where it polls its input anyway.
#include "input/signals.h"

#include <csignal>

static volatile std::sig_atomic_t signalled = 0;

static const int QUIT_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

static void noteQuitSignal(int) { signalled = 1; }

void catchQuitSignals() {
    struct sigaction action = {};
    action.sa_handler = noteQuitSignal;
    sigemptyset(&action.sa_mask);
    // a save in progress goes on as if nothing happened and is finished whole
    action.sa_flags = SA_RESTART;
    for (int sig : QUIT_SIGNALS) sigaction(sig, &action, nullptr);
}

int quitSignalled() { return signalled; }
