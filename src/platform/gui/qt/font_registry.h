#pragma once

// The fonts behind the numbers, for the platform files that show text in them. Inside platform/
// only.

#include <QFont>

namespace platform {

// The font under the number; nullptr when none is there.
const QFont* findFont(int font);

} // namespace platform
