/*
 * Builds and parses the text message that carries addresses from a new start to the running copy.
 * handOverMessage refuses the whole list when any address is bad or the total is too large.
 * readHandOverMessage is meant to be called again on all bytes received so far. It stays
 * Incomplete until the closing empty line and turns Invalid at the first byte no continuation
 * could fix.
 */
#include "platform/net/hand_over_message.h"

#include "platform/text/utf8_text.h"

#include <algorithm>

namespace platform {
namespace {

// The header carries the version and its own LF.
constexpr std::string_view HEADER = "orvelia-open 1\n";

// LF is not checked here: the reader splits lines on it, and the writer checks it separately.
bool allowedAddress(std::string_view line) {
    return !line.empty() && line.find('\r') == std::string_view::npos &&
           line.find('\0') == std::string_view::npos;
}

} // namespace

std::string handOverMessage(const std::vector<std::string>& addresses) {
    if (addresses.empty() || addresses.size() > HAND_OVER_MAX_ADDRESSES) return {};
    std::string message(HEADER);
    for (const std::string& address : addresses) {
        if (!allowedAddress(address) || address.find('\n') != std::string::npos ||
            !text::isValidUtf8(address))
            return {};
        message += address + '\n';
    }
    message += '\n';
    // The size is checked only once the message is built. For example, 100 addresses of 3000 bytes
    // exceed 256 KiB.
    return message.size() <= HAND_OVER_MAX_BYTES ? message : std::string();
}

HandOverReading readHandOverMessage(std::string_view received) {
    const HandOverReading invalid{HandOverRead::Invalid, {}};
    if (received.size() > HAND_OVER_MAX_BYTES) return invalid;
    // Only the part received so far is compared, so a header arriving in pieces such as "orv"
    // stays Incomplete.
    const std::size_t headerPart = std::min(received.size(), HEADER.size());
    if (received.substr(0, headerPart) != HEADER.substr(0, headerPart)) return invalid;

    HandOverReading reading;
    // While fewer bytes than the header have come, the loop does not run and the reading stays
    // Incomplete.
    std::size_t at = HEADER.size();
    while (at < received.size()) {
        const std::size_t end = received.find('\n', at);
        if (end == std::string_view::npos) return reading; // the line is still arriving
        const std::string_view line = received.substr(at, end - at);
        at = end + 1;
        if (line.empty()) {
            // The end: nothing may follow, and a message hands at least one address over.
            if (at != received.size() || reading.addresses.empty()) return invalid;
            reading.state = HandOverRead::Complete;
            return reading;
        }
        // A 101st address is refused as soon as its line is complete, before the end arrives.
        if (!allowedAddress(line) || reading.addresses.size() == HAND_OVER_MAX_ADDRESSES ||
            !text::isValidUtf8(line))
            return invalid;
        reading.addresses.emplace_back(line);
    }
    return reading;
}

} // namespace platform
