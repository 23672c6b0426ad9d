/*
 * Delivers the signal with kill, and only to positive process ids.
 */
#include "support/signals.h"

#include <csignal>
#include <sys/types.h>

bool signalProgram(std::int64_t processId, int signal) {
    return processId > 0 && ::kill(static_cast<pid_t>(processId), signal) == 0;
}
