#pragma once

// A Qt warning is a fault the guards should have prevented: under the fuzzer as in the replay,
// it aborts the run, so that the input is kept.

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

inline void failOnQtMessages() {
    static const bool installed = [] {
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtDebugMsg || type == QtInfoMsg) return;
            std::fprintf(stderr, "Qt message: %s\n", qPrintable(text));
            std::abort();
        });
        return true;
    }();
    (void)installed;
}
