#pragma once

// What the program and the platform hand out, as readable text in test failures.

#include "platform/gui/controls.h"

#include <ostream>

namespace platform {

inline void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "{" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << "}";
}

} // namespace platform
