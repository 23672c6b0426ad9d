#pragma once

// Signals to a started program.

#include <QProcess>

// Sends the signal to the program while it runs; false, with nothing sent, once it has ended.
// (Its process id then reads 0, and a signal to 0 would go to the whole process group, the test
// among it.)
bool signalProgram(const QProcess& program, int signal);
