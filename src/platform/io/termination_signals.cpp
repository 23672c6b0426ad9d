#include "platform/gui/events.h"
#include "platform/gui/windows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>

#include <csignal>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

int signalPipe[2] = {-1, -1};
int windowToClose = 0;
bool requested = false;

void onSignal(int) {
    // Only async-signal-safe work here: wake the toolkit's loop through the pipe.
    char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(signalPipe[0], &byte, 1);
}

// A box the user has not answered (a message, a page's alert, a chooser) must not hold the end
// of the run: each is refused, as its close box would refuse it.
void refuseOpenBoxes() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QDialog*>(top); box && box->isVisible()) box->reject();
}

// Takes a signal waiting in the pipe: the run is to end, and the window gets its close request.
void takeSignal() {
    char byte;
    if (::read(signalPipe[1], &byte, 1) != 1) return;
    requested = true;
    postEvent({EventKind::Close, windowToClose, 0});
    refuseOpenBoxes();
}

} // namespace

void closeWindowOnTerminationSignals(int window) {
    windowToClose = window;
    requested = false;
    // The notifier belongs to the application, which frees it at the end of the run; a later
    // application in the same process gets a new one on the same pair.
    static QPointer<QSocketNotifier> notifier;
    if (notifier) return;
    // Close-on-exec: programs we start (copies of the browser, the desktop opener) must not
    // inherit the pair.
    if (signalPipe[0] == -1 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    notifier =
        new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, takeSignal);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}
bool terminationRequested() {
    // Asked while the toolkit's loop does not run (a download blocks it), the pipe is looked at
    // here.
    if (!requested && signalPipe[1] != -1) {
        pollfd waiting{signalPipe[1], POLLIN, 0};
        if (::poll(&waiting, 1, 0) == 1) takeSignal();
    }
    return requested;
}

} // namespace platform
