#include "support/signals.h"

#include <csignal>

bool signalProgram(const QProcess& program, int signal) {
    const qint64 id = program.processId();
    return id > 0 && ::kill(static_cast<pid_t>(id), signal) == 0;
}
