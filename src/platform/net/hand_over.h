#pragma once

// The running copy's side of the hand-over (see hand_over_client.h): it listens on the socket
// and keeps what other starts hand over until the main loop takes it.

#include "platform/net/hand_over_client.h"

#include <string>
#include <vector>

namespace platform {

// After startPlatform: listens at the socket unless another live copy does. A socket left by a
// copy that ended without removing it is replaced. False when this copy does not listen.
bool listenForHandOvers(const std::string& socketPath);
// Stops listening and removes the socket. Before stopPlatform.
void stopListeningForHandOvers();

// The addresses handed over since the last call, oldest first. Each message that brings some
// also posts an event of kind HandOver, so a waiting loop wakes up.
std::vector<std::string> takeHandedOverAddresses();
// What the listener does with a complete message; tests call it directly.
void receiveHandedOverAddresses(const std::vector<std::string>& addresses);

} // namespace platform
