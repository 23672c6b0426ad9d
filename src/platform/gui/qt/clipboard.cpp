/*
 * Puts UTF-8 text on the system clipboard and reads it back, converting through the toolkit's
 * strings.
 */
#include "platform/gui/clipboard.h"

#include "platform/text/qt/qt_text.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

void setClipboardText(const std::string& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(qt(text), QClipboard::Clipboard);
}

std::string clipboardText() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Without a clipboard, the text read is empty.
    return clipboard ? utf8(clipboard->text(QClipboard::Clipboard)) : std::string();
}

} // namespace platform
