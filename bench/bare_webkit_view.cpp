// The least a WebKitGTK program does to show a page: one view at the browser's client size, in a
// shown window, loading the address given. Start-up figures of a browser on this engine are read
// against this program's (see README.md).
//
//   bench_bare_webkit_view [--no-acceleration] ADDRESS
//
// --no-acceleration composes pages in software (hardware-acceleration policy NEVER): without a
// GPU, the engine's default composes them with GL on llvmpipe.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    const bool noAcceleration = argc > 1 && std::strcmp(argv[1], "--no-acceleration") == 0;
    const char* address = argc > 1 + noAcceleration ? argv[1 + noAcceleration] : nullptr;
    if (!address) {
        std::fprintf(stderr, "usage: %s [--no-acceleration] ADDRESS\n", argv[0]);
        return 2;
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1270, 740);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    GtkWidget* view = webkit_web_view_new();
    if (noAcceleration)
        webkit_settings_set_hardware_acceleration_policy(
            webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
            WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    gtk_container_add(GTK_CONTAINER(window), view);
    gtk_widget_show_all(window);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), address);
    gtk_main();
    return 0;
}
