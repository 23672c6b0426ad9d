#pragma once

#include <string>

namespace platform {

// The local time as "hh:mm:ss", hours 00 to 23.
std::string localClockText();

} // namespace platform
