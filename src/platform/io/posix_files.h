#pragma once

// Plain descriptor work behind the numbered files, inside io/ only. Every descriptor is opened
// close-on-exec, so no started program inherits it.

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

// Opens a regular file (links followed) with the open flags (O_CREAT makes it with mode 0666
// less the umask). Anything else of that name, a folder, a pipe or a device, is refused without
// waiting for it. The descriptor, or -1.
int openRegularFile(const std::string& path, int flags);
// One read, taken again when a signal breaks it: the count read, 0 at the end, -1 on error.
ssize_t readSome(int descriptor, char* into, std::size_t most);
// The bytes from the descriptor's offset to the end.
std::string readToEnd(int descriptor);
// Writes every byte, taken again after a signal or a short write. False when some were not.
bool writeAll(int descriptor, std::string_view bytes);
// The whole file replaced through a temporary file beside it and a rename (see replaceFile).
bool replaceFileContents(const std::string& path, std::string_view bytes);

} // namespace platform
