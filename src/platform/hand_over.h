#pragma once

// One running copy per user and working folder takes the addresses of later starts. The copy
// listens on a local socket that only its user can reach; a start with addresses sends them
// there and ends, before it makes any window or starts the engine.

#include <QString>
#include <QStringList>

namespace platform {

// The socket for copies running in the folder: in $XDG_RUNTIME_DIR (runtimeFolder), named from
// the user and a hash of the folder. Without a usable runtime folder, in a folder of ours
// under /tmp that only this user can enter. Empty when there is no safe place (the copy then
// neither listens nor hands over).
QString handOverSocketPath(const QString& workingFolder, const QString& runtimeFolder);
// The same for this process: its working folder and $XDG_RUNTIME_DIR.
QString handOverSocketPath();

// Without the toolkit: sends the addresses to the copy listening at the socket. True once that
// copy has taken them; false when none listens, it does not answer in time, or the addresses
// cannot be sent (the caller then runs a copy of its own).
bool handOverAddresses(const QString& socketPath, const QStringList& addresses);

// After startPlatform: listens at the socket unless another live copy does. A socket left by a
// copy that ended without removing it is replaced. False when this copy does not listen.
bool listenForHandOvers(const QString& socketPath);
// Stops listening and removes the socket. Before stopPlatform.
void stopListeningForHandOvers();

// The addresses handed over since the last call, oldest first. Each message that brings some
// also posts an event of kind HandOver, so a waiting loop wakes up.
QStringList takeHandedOverAddresses();
// What the listener does with a complete message; tests call it directly.
void receiveHandedOverAddresses(const QStringList& addresses);

} // namespace platform
