#pragma once

// The questions a page puts to the user: its script dialogs, the question before leaving it, and
// the files it asks for. Modal, with French buttons; answered through the dialog seam in tests
// (kinds "page-alert", "page-confirm", "page-prompt", "page-leave", "page-files").

#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// `site` names the page that asks ("127.0.0.1:8080", say); it titles the dialog.
void pageAlert(const QString& site, const QString& text);
// True on "OK". Seam answer "OK" accepts, any other answer or none refuses.
bool pageConfirm(const QString& site, const QString& text);
// The text typed, or nothing when cancelled. Seam: the answer is the text typed; no answer cancels.
std::optional<QString> pagePrompt(const QString& site, const QString& text,
                                  const QString& proposed);
// True when the user chooses to leave the page. Seam answer "Quitter" leaves.
bool pageLeave(const QString& site);
// Existing files the user chose, one or several; empty when cancelled. Seam: paths, one a line.
QStringList pageFiles(const QString& site, bool several);

} // namespace platform
