#include "platform/gui/gtk/picture_pixbuf.h"

#include "platform/pictures/picture.h"
#include "platform/pictures/picture_registry.h"

#include <cstdint>

namespace platform {

GdkPixbuf* pixbufOf(int image) {
    const Picture* picture = findImage(image);
    if (!picture || picture->width <= 0 || picture->height <= 0 ||
        picture->pixels.size() != std::size_t(picture->width) * std::size_t(picture->height))
        return nullptr;
    GdkPixbuf* pixbuf =
        gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, picture->width, picture->height);
    if (!pixbuf) return nullptr;
    // The picture's words are 0xAARRGGBB with straight alpha; a pixbuf's bytes R, G, B, A, also
    // straight, in rows padded to its own stride.
    guchar* rows = gdk_pixbuf_get_pixels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < picture->height; ++y) {
        guchar* out = rows + std::size_t(y) * stride;
        const std::uint32_t* in = picture->pixels.data() + std::size_t(y) * picture->width;
        for (int x = 0; x < picture->width; ++x) {
            const std::uint32_t pixel = in[x];
            *out++ = guchar(pixel >> 16);
            *out++ = guchar(pixel >> 8);
            *out++ = guchar(pixel);
            *out++ = guchar(pixel >> 24);
        }
    }
    return pixbuf;
}

} // namespace platform
