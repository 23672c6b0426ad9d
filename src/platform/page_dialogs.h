#pragma once

// The modal questions a page puts to the user through the browser: a yes-or-no question and a
// sign-in. Both go through the dialog seam of dialogs.h.

#include <string>

namespace platform {

// A question with an accepting and a refusing button; the refusing one is the default, taken by
// Enter, Escape and the close box. True only when the accepting one was chosen. Through the seam
// (kind "question"): accepted only by an answer equal to acceptText.
bool askQuestion(const std::string& title, const std::string& text, const std::string& acceptText,
                 const std::string& refuseText);

// Asks for a user name and a password below the text; false when cancelled. Through the seam
// (kind "sign-in"): the answer "user\npassword"; none, or one without a line end, cancels.
bool askSignIn(const std::string& title, const std::string& text, std::string* user,
               std::string* password);

} // namespace platform
