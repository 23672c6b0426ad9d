#include "platform/gui/frame.h"

#include "platform/gui/gtk/gtk_text.h"
#include "platform/gui/gtk/objects.h"

namespace platform {

int createFrame(int number, int x, int y, int width, int height, const std::string& title) {
    // A frame has no window of its own: clicks on it reach the controls beneath, made before or
    // after it, and it paints no background over them.
    GtkWidget* frame = gtk_frame_new(title.empty() ? nullptr : gtkText(title).c_str());
    gtk_frame_set_shadow_type(GTK_FRAME(frame), GTK_SHADOW_ETCHED_IN);
    return adoptControlAt(number, frame, x, y, width, height);
}

} // namespace platform
