/*
 * Compiles a line-based route script into recording text: each line sets the level or seed, taps
 * actions, or holds actions for a number of polls. A Compiler tracks the current poll and which
 * actions are held, and emits a key event only when an action's state changes, releases before
 * presses. After the last line every action is released and the header, the events and an end line
 * naming the final poll form the recording.
 */
#include "route.h"

#include <sstream>
#include <vector>

namespace {

struct Action {
    const char *name;
    int key;  // the default key symbol the game binds to it
};

const Action actions[] = {{"left", 276}, {"right", 275}, {"up", 273},   {"down", 274},
                          {"jump", 306}, {"pause", 27},  {"start", 13}};
const int ACTIONS = sizeof actions / sizeof actions[0];

// The returned index also selects the slot in Compiler::held; -1 for an unknown word.
int actionIndex(const std::string &word) {
    for (int i = 0; i < ACTIONS; i++)
        if (word == actions[i].name) return i;
    return -1;
}

// Only 1 to 9 decimal digits pass, so the value fits a long and no sign gets through; zero passes,
// and callers needing a count above zero check it.
bool positiveNumber(const std::string &word, long *out) {
    if (word.empty() || word.size() > 9 || word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *out = std::stol(word);
    return true;
}

struct Compiler {
    std::ostringstream events;
    long poll = 1;
    bool held[ACTIONS] = {};

    // changes the held set at the current poll: releases first, then presses
    void hold(const bool wanted[ACTIONS]) {
        for (int i = 0; i < ACTIONS; i++)
            if (held[i] && !wanted[i]) events << "k " << poll << " 0 " << actions[i].key << " 0\n";
        for (int i = 0; i < ACTIONS; i++)
            if (!held[i] && wanted[i]) events << "k " << poll << " 1 " << actions[i].key << " 0\n";
        // Copying wanted last makes the next call compare against the set just emitted.
        for (int i = 0; i < ACTIONS; i++) held[i] = wanted[i];
    }
};

}  // namespace

bool compileRoute(const std::string &script, std::string *recording, std::string *error) {
    Compiler c;
    long level = -1, seed = 1;
    std::istringstream in(script);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string &what) {
        *error = "line " + std::to_string(lineNo) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        lineNo++;
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        std::string word;
        while (words >> word) w.push_back(word);
        if (w.empty()) continue;
        long n = 0;
        if (w[0] == "level" || w[0] == "seed") {
            if (w.size() != 2 || !positiveNumber(w[1], &n)) return fail("expected " + w[0] + " and a number");
            if (w[0] == "level" && (n < 1 || n > 10)) return fail("level must be 1..10");
            (w[0] == "level" ? level : seed) = n;
            continue;
        }
        bool wanted[ACTIONS] = {};
        if (w[0] == "tap") {
            if (w.size() < 2) return fail("tap needs an action");
            for (size_t i = 1; i < w.size(); i++) {
                int a = actionIndex(w[i]);
                if (a < 0) return fail("unknown action '" + w[i] + "'");
                wanted[a] = true;
            }
            bool none[ACTIONS] = {};
            // A tap presses at the current poll and releases one poll later: from poll 5, jump
            // goes down at 5, up at 6, and the next line starts at 7.
            c.hold(wanted);
            c.poll++;
            c.hold(none);
            c.poll++;
            continue;
        }
        if (!positiveNumber(w.back(), &n) || n == 0) return fail("a span ends with its number of polls");
        // Only exactly 'wait N' holds nothing; otherwise every word before the number must be an
        // action, so 'wait' beside actions is refused.
        if (!(w.size() == 2 && w[0] == "wait"))
            for (size_t i = 0; i + 1 < w.size(); i++) {
                int a = actionIndex(w[i]);
                if (a < 0) return fail("unknown action '" + w[i] + "'");
                wanted[a] = true;
            }
        c.hold(wanted);
        c.poll += n;
    }
    if (level < 0) {
        lineNo = 0;
        return fail("the route names no level");
    }
    bool none[ACTIONS] = {};
    c.hold(none);
    std::ostringstream out;
    out << "GLUMP4 REPLAY 1\nseed " << seed << "\nlevel " << level << "\ntest 0\n"
        << c.events.str() << "end " << c.poll << "\n";
    *recording = out.str();
    return true;
}
