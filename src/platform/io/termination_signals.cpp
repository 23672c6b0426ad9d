#include "platform/gui/events.h"
#include "platform/gui/modal_boxes.h"
#include "platform/gui/windows.h"

#include <glib-unix.h>
#include <glib.h>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

// The handler writes into [0], the loop reads from [1].
int signalPipe[2] = {-1, -1};
int windowToClose = 0;
bool requested = false;

void onSignal(int) {
    // Only async-signal-safe work here: wake the loop through the pipe.
    const int saved = errno;
    char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(signalPipe[0], &byte, 1);
    errno = saved;
}

// Takes a signal waiting in the pipe: the run is to end, the window gets its close request, and
// no box the user has not answered holds that end.
void takeSignal() {
    char byte;
    if (::read(signalPipe[1], &byte, 1) != 1) return;
    requested = true;
    postEvent({EventKind::Close, windowToClose, 0});
    refuseOpenModalBoxes();
}

gboolean onPipeReadable(gint, GIOCondition, gpointer) {
    takeSignal();
    return G_SOURCE_CONTINUE;
}

} // namespace

void closeWindowOnTerminationSignals(int window) {
    windowToClose = window;
    requested = false;
    if (signalPipe[0] == -1) {
        // Close-on-exec: programs we start (copies of the browser, the desktop opener) must not
        // inherit the pair. Neither end blocks: a full pipe already holds a signal, and a byte
        // taken by terminationRequested() meanwhile leaves the loop's read with nothing.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0) {
            signalPipe[0] = signalPipe[1] = -1;
            return;
        }
        // GLib's default main context is the loop of either toolkit (Qt runs its own on it), so
        // the signal is taken as soon as the loop runs, inside a box's own loop too. The source
        // lives as long as the process.
        g_unix_fd_add(signalPipe[1], G_IO_IN, onPipeReadable, nullptr);
    }
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

bool terminationRequested() {
    // Asked while the loop does not run (a download blocks it), the pipe is looked at here.
    if (!requested && signalPipe[1] != -1) {
        pollfd waiting{signalPipe[1], POLLIN, 0};
        if (::poll(&waiting, 1, 0) == 1) takeSignal();
    }
    return requested;
}

} // namespace platform
