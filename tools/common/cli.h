// --help and --version, answered by every tool as GNU programs do: the text on standard output
// and status 0, whatever else the command line holds.
#ifndef TOOLS_COMMON_CLI_H
#define TOOLS_COMMON_CLI_H

// help: the whole help text, its first line the usage. Returns -1 when the command line asks for
// neither, else the status the tool leaves with.
int answerHelpOrVersion(int argc, char **argv, const char *name, const char *help);

#endif
