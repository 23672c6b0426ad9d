#pragma once

// The message a new start sends to the running copy to hand its addresses over, as text:
//
//   orvelia-open 1 LF
//   address LF          one or more lines: UTF-8, not empty, no CR, LF or NUL inside
//   LF                  an empty line ends the message; nothing may follow it
//
// At most HAND_OVER_MAX_BYTES in all and HAND_OVER_MAX_ADDRESSES addresses. The running copy
// answers a complete message it took with HAND_OVER_ACK and anything else by closing.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::size_t HAND_OVER_MAX_BYTES = 256 * 1024;
inline constexpr std::size_t HAND_OVER_MAX_ADDRESSES = 100;
inline constexpr char HAND_OVER_ACK[] = "ok\n";

// The message for the addresses; empty when they cannot be handed over (none, too many, too
// long, or an address holding a line break or NUL).
std::string handOverMessage(const std::vector<std::string>& addresses);

enum class HandOverRead { Incomplete, Complete, Invalid };

struct HandOverReading {
    HandOverRead state = HandOverRead::Incomplete;
    std::vector<std::string> addresses; // when Complete
};

// Reads the bytes received so far on one connection. Incomplete while more may make a valid
// message; Invalid as soon as no continuation could (wrong header, bad UTF-8, too large).
HandOverReading readHandOverMessage(std::string_view received);

} // namespace platform
