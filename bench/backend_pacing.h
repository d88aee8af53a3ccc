#ifndef GLUMP_BENCH_BACKEND_PACING_H
#define GLUMP_BENCH_BACKEND_PACING_H

// bench_pacing's comparison of the two backends (backend_pacing.cpp).

// With --block, runs one block of paced frames on this build's backend and prints its figures
// for the parent; returns the exit status, or -1 without --block.
int runBackendBlock(int argc, char **argv);
// Runs blocks of this build's and the other build's bench_pacing in turn and prints the table.
void printBackendTable();

#endif
