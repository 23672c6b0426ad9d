#include "platform/pictures/pictures.h"

#include "platform/numbers.h"
#include "platform/pictures/picture_decoders.h"
#include "platform/pictures/picture_registry.h"
#include "platform/value_registry.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// No picture file of ours comes near this; a bigger one is not read into memory at all.
constexpr std::int64_t MAX_PICTURE_FILE_BYTES = 256 * 1024 * 1024;

ValueRegistry<Picture>& images() {
    static ValueRegistry<Picture> registry;
    return registry;
}

// Closes the descriptor however the reading ends.
struct OpenFile {
    int descriptor;
    ~OpenFile() {
        if (descriptor >= 0) close(descriptor);
    }
};

// The bytes of a regular file of at most MAX_PICTURE_FILE_BYTES. Anything else under the name (a
// folder, a pipe nobody writes to, a device) is no picture: without O_NONBLOCK, opening a pipe
// would wait for a writer for ever.
std::optional<std::string> readPictureFile(const std::string& path) {
    const OpenFile file{open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    struct stat status {};
    if (file.descriptor < 0 || fstat(file.descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size > MAX_PICTURE_FILE_BYTES)
        return {};
    // The file may grow while it is read: one byte past the bound tells.
    std::string bytes(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t filled = 0;
    while (true) {
        if (filled == bytes.size()) {
            if (bytes.size() > MAX_PICTURE_FILE_BYTES) return {};
            bytes.resize(std::min<std::size_t>(bytes.size() * 2, MAX_PICTURE_FILE_BYTES + 1));
        }
        const ssize_t got = read(file.descriptor, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return {};
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

std::optional<Picture> readPicture(const std::string& path) {
    const std::optional<std::string> bytes = readPictureFile(path);
    if (!bytes) return {};
    return decodePicture(*bytes);
}

} // namespace

void prepareImageDecoders() {
    // libpng and libjpeg need no set-up of their own; gdk-pixbuf's BMP and ICO loaders are
    // modules, found here rather than at the first picture.
    g_slist_free(gdk_pixbuf_get_formats());
}

int loadImage(int number, const std::string& path) {
    std::optional<Picture> picture = readPicture(path);
    if (!picture) {
        // The old picture goes even so: the number now names a file that failed.
        if (number != NEW_NUMBER) images().erase(number);
        return NO_OBJECT;
    }
    return images().put(number, std::move(*picture));
}

const Picture* findImage(int number) {
    return images().find(number);
}

bool imageExists(int image) {
    return findImage(image) != nullptr;
}

int imageWidth(int image) {
    const Picture* found = findImage(image);
    return found ? found->width : 0;
}

int imageHeight(int image) {
    const Picture* found = findImage(image);
    return found ? found->height : 0;
}

void freeImage(int image) {
    images().erase(image);
}

void freeAllImages() {
    images().clear();
}

} // namespace platform
