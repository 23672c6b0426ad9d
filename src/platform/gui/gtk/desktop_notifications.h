#pragma once

// Passing messages as the desktop shows notifications (org.freedesktop.Notifications on the
// session bus). Inside platform/ only.

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <string>

namespace platform {

// Sends the message and returns at once; each message takes the place of the last one the server
// answered for, if that is still shown. Title and text are shown as they are, never as markup.
// Nothing happens (and nothing is said) without a bus or a notification server. The icon (nullptr:
// none) is shown with the message.
void notifyDesktop(const std::string& title, const std::string& text, GdkPixbuf* icon);

} // namespace platform
