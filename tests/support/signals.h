#pragma once

// Signals to a started program.

#include <cstdint>

// Sends the signal to the program with the process id while it runs; false, with nothing sent,
// for an id of 0 or less (a program that has ended reads 0, and a signal to 0 would go to the
// whole process group, the test among it).
bool signalProgram(std::int64_t processId, int signal);
