#pragma once

// A Qt warning is a fault the guards should have prevented: under the fuzzer as in the replay,
// it aborts the run, so that the input is kept.

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

// The message goes to the standard error as it was when this was first called, so that it shows
// even while a harness has the standard error caught.
inline void failOnQtMessages() {
    static const int shownOn = dup(STDERR_FILENO);
    static const bool installed = [] {
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtDebugMsg || type == QtInfoMsg) return;
            dprintf(shownOn, "Qt message: %s\n", qPrintable(text));
            std::abort();
        });
        return true;
    }();
    (void)installed;
}
