#pragma once

// One running copy per user and working folder takes the addresses of later starts. The copy
// listens on a local socket that only its user can reach (hand_over.h); a start with addresses
// sends them there and ends, before it makes any window or starts the engine. This side needs
// neither the toolkit nor its network module, so the small launcher uses it too.

#include <string>
#include <vector>

namespace platform {

// The socket for copies running in the folder: in $XDG_RUNTIME_DIR (runtimeFolder), named from
// the user and a hash of the folder. Without a usable runtime folder, in a folder of ours
// under /tmp that only this user can enter. Empty when there is no safe place (the copy then
// neither listens nor hands over).
std::string handOverSocketPath(const std::string& workingFolder, const std::string& runtimeFolder);
// The same for this process: its working folder and $XDG_RUNTIME_DIR.
std::string handOverSocketPath();

// Without the toolkit: sends the addresses to the copy listening at the socket. True once that
// copy has taken them; false when none listens, it does not answer in time, or the addresses
// cannot be sent (the caller then runs a copy of its own).
bool handOverAddresses(const std::string& socketPath, const std::vector<std::string>& addresses);

// Whether a copy answers at the socket; a socket file left by a copy that ended refuses.
bool copyListensAt(const std::string& socketPath);

} // namespace platform
