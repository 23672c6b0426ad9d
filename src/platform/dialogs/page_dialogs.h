#pragma once

// The modal questions a page puts to the user through the browser, all named page*: a yes-or-no
// question (a certificate, a permission), a sign-in, its script dialogs, the question before
// leaving it and the files it asks for. Modal, with French buttons; answered through the dialog
// seam of dialogs.h in tests (kinds "question", "sign-in", "page-alert", "page-confirm",
// "page-prompt", "page-leave", "page-files").

#include <string>
#include <vector>

namespace platform {

// A question with an accepting and a refusing button; the refusing one is the default, taken by
// Enter, Escape and the close box. True only when the accepting one was chosen. Through the seam
// (kind "question"): accepted only by an answer equal to acceptText.
bool pageQuestion(const std::string& title, const std::string& text, const std::string& acceptText,
                  const std::string& refuseText);

// Asks for a user name and a password below the text; false when cancelled. Through the seam
// (kind "sign-in"): the answer "user\npassword"; none, or one without a line end, cancels.
bool pageSignIn(const std::string& title, const std::string& text, std::string* user,
                std::string* password);

struct ScriptDialogAnswer {
    // "OK" was chosen (an alert has nothing else).
    bool accepted = false;
    // A prompt's text as typed.
    std::string text;
    // The user asked that the page show no more dialogs (only when it was offered).
    bool stopDialogs = false;
};

// `site` names the page that asks ("127.0.0.1:8080", say); it titles the dialog. With
// `offerToStop`, the dialog has a box to tick that keeps the page from showing more.
// Seam answers, one a line: first "OK" for a confirmation, the text typed for a prompt (no answer
// cancels both); then "bloquer" to tick the box.
ScriptDialogAnswer pageAlert(const std::string& site, const std::string& text, bool offerToStop);
ScriptDialogAnswer pageConfirm(const std::string& site, const std::string& text, bool offerToStop);
ScriptDialogAnswer pagePrompt(const std::string& site, const std::string& text,
                              const std::string& proposed, bool offerToStop);
// True when the user chooses to leave the page. Seam answer "Quitter" leaves.
bool pageLeave(const std::string& site);
// Existing files the user chose, one or several; empty when cancelled. Seam: paths, one a line.
std::vector<std::string> pageFiles(const std::string& site, bool several);

} // namespace platform
