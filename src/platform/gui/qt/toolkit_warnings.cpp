/*
 * Forwards the toolkit's warning, critical and fatal messages to one callback as UTF-8, dropping
 * debug and info messages.
 */
#include "platform/gui/toolkit_warnings.h"

#include "platform/text/qt/qt_text.h"

#include <QtGlobal>

namespace platform {
namespace {

void (*reportWarning)(const std::string&) = nullptr;

void handOn(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    if (reportWarning) reportWarning(utf8(message));
}

} // namespace

void reportToolkitWarningsTo(void (*report)(const std::string& message)) {
    reportWarning = report;
    // A null callback puts the toolkit's default message handler back.
    qInstallMessageHandler(report ? handOn : nullptr);
}

} // namespace platform
