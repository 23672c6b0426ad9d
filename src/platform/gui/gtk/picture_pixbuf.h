#pragma once

// The decoded pictures behind the numbers as GDK pictures, for the platform files that show
// them (buttons, picture controls, the tray icon). Inside platform/ only.

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace platform {

// A new picture with the pixels under the number (release it with g_object_unref); nullptr
// when none is there.
GdkPixbuf* pixbufOf(int image);

} // namespace platform
