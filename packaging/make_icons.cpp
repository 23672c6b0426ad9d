// Build-time tool: makes the desktop's icons from the program's icon file.
// Usage: make_icons ICON OUTPUT_FOLDER SIZE...
// Writes OUTPUT_FOLDER/<size>x<size>/orvelia.png for each size, from the largest image in ICON
// (gdk-pixbuf's icon reader takes the largest one).

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: make_icons ICON OUTPUT_FOLDER SIZE...\n", stderr);
        return 2;
    }
    GError* error = nullptr;
    GdkPixbuf* largest = gdk_pixbuf_new_from_file(argv[1], &error);
    if (!largest) {
        std::fprintf(stderr, "make_icons: cannot read %s: %s\n", argv[1], error->message);
        g_error_free(error);
        return 1;
    }
    int status = 0;
    for (int i = 3; i < argc && status == 0; ++i) {
        const int size = std::atoi(argv[i]);
        const std::filesystem::path folder =
            std::filesystem::path(argv[2]) / (std::to_string(size) + "x" + std::to_string(size));
        std::error_code made;
        std::filesystem::create_directories(folder, made);
        GdkPixbuf* icon =
            size > 0 ? gdk_pixbuf_scale_simple(largest, size, size, GDK_INTERP_HYPER) : nullptr;
        if (!icon || made ||
            !gdk_pixbuf_save(icon, (folder / "orvelia.png").c_str(), "png", nullptr, nullptr)) {
            std::fprintf(stderr, "make_icons: cannot write the %s icon\n", argv[i]);
            status = 1;
        }
        if (icon) g_object_unref(icon);
    }
    g_object_unref(largest);
    return status;
}
