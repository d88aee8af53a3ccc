#ifndef GLUMP_TOOLS_ROUTE_H
#define GLUMP_TOOLS_ROUTE_H

// Route scripts: the inputs a player holds, span by span, written as text and turned into a
// game recording. A script line holds a set of actions for a number of input polls:
//
//   level 3            the level the route plays (--level), required
//   seed 1             the random seed (default 1)
//   right 40           hold right for 40 polls
//   right jump 12      hold right and jump together for 12 polls
//   wait 30            hold nothing for 30 polls
//   tap jump           press and release (2 polls)
//
// Actions: left right up down jump pause start. '#' starts a comment.

#include <string>

// Compiles a route script into the text of a recording; false with a message naming the line.
bool compileRoute(const std::string &script, std::string *recording, std::string *error);

#endif
