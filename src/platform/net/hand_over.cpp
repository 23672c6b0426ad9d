#include "platform/net/hand_over.h"

#include "platform/gui/events.h"
#include "platform/net/gio_owned.h"
#include "platform/net/hand_over_client.h"
#include "platform/net/hand_over_message.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <gio/gunixsocketaddress.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

// How long the running copy gives a connection to deliver its message.
constexpr guint MESSAGE_TIMEOUT_MS = 2000;
// Connections served at once; further ones are closed at once.
constexpr std::size_t MAX_CONNECTIONS = 8;

// One connection being read, on the loop's context: it ends with its message, an invalid one,
// the peer's close, or its time.
struct Peer {
    Owned<GSocketConnection> connection;
    GSource* readable = nullptr;
    GSource* timer = nullptr;
    std::string received;
};

// The socket this copy bound, known by its file so that only that file is ever removed.
struct Listening {
    Owned<GSocketService> service;
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
};

std::unique_ptr<Listening> listening;
std::vector<std::unique_ptr<Peer>> peers;
std::vector<std::string> handedOver;

void closePeer(Peer* peer) {
    for (GSource* source : {peer->readable, peer->timer}) {
        if (!source) continue;
        g_source_destroy(source);
        g_source_unref(source);
    }
    g_io_stream_close(G_IO_STREAM(peer->connection.get()), nullptr, nullptr);
    std::erase_if(peers, [peer](const std::unique_ptr<Peer>& p) { return p.get() == peer; });
}

GSocket* socketOf(Peer* peer) {
    return g_socket_connection_get_socket(peer->connection.get());
}

bool peerIsThisUser(GSocket* socket) {
    const Owned<GCredentials> credentials(g_socket_get_credentials(socket, nullptr));
    // An unknown user reads as -1, which is nobody's.
    return credentials && g_credentials_get_unix_user(credentials.get(), nullptr) == ::getuid();
}

// Takes what arrived; a complete message is answered and handed over, an invalid one closed.
gboolean onReadable(GSocket* socket, GIOCondition, gpointer data) {
    auto* peer = static_cast<Peer*>(data);
    bool ended = false;
    // One byte past the limit is read, so that a message too large shows as one.
    while (peer->received.size() <= HAND_OVER_MAX_BYTES) {
        char buffer[16 * 1024];
        const std::size_t room = HAND_OVER_MAX_BYTES + 1 - peer->received.size();
        ErrorSlot error;
        const gssize n =
            g_socket_receive(socket, buffer, std::min(sizeof buffer, room), nullptr, error.out());
        if (n > 0) {
            peer->received.append(buffer, std::size_t(n));
            continue;
        }
        ended = n == 0 || !error.is(G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK);
        break;
    }
    const HandOverReading reading = readHandOverMessage(peer->received);
    if (reading.state == HandOverRead::Incomplete && !ended) return G_SOURCE_CONTINUE;
    if (reading.state == HandOverRead::Complete) {
        receiveHandedOverAddresses(reading.addresses);
        // A few bytes into an empty connection: they fit at once.
        g_socket_send(socket, HAND_OVER_ACK, sizeof HAND_OVER_ACK - 1, nullptr, nullptr);
    }
    closePeer(peer);
    return G_SOURCE_REMOVE;
}

gboolean onTimeUp(gpointer data) {
    closePeer(static_cast<Peer*>(data));
    return G_SOURCE_REMOVE;
}

gboolean onIncoming(GSocketService*, GSocketConnection* connection, GObject*, gpointer) {
    auto peer = std::make_unique<Peer>();
    peer->connection.reset(G_SOCKET_CONNECTION(g_object_ref(connection)));
    GSocket* socket = socketOf(peer.get());
    if (peers.size() >= MAX_CONNECTIONS || !peerIsThisUser(socket)) {
        g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
        return true;
    }
    g_socket_set_blocking(socket, false);
    GMainContext* context = g_main_context_ref_thread_default();
    peer->readable =
        g_socket_create_source(socket, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), nullptr);
    g_source_set_callback(peer->readable, G_SOURCE_FUNC(onReadable), peer.get(), nullptr);
    g_source_attach(peer->readable, context);
    peer->timer = g_timeout_source_new(MESSAGE_TIMEOUT_MS);
    g_source_set_callback(peer->timer, onTimeUp, peer.get(), nullptr);
    g_source_attach(peer->timer, context);
    g_main_context_unref(context);
    peers.push_back(std::move(peer));
    return true;
}

// Binds the socket at the path for this user alone; the listener starts taking connections on
// the loop's context.
std::unique_ptr<Listening> bindAt(const std::string& path) {
    auto bound = std::make_unique<Listening>();
    bound->path = path;
    bound->service.reset(g_socket_service_new());
    const Owned<GSocketAddress> address(g_unix_socket_address_new(path.c_str()));
    if (!g_socket_listener_add_address(G_SOCKET_LISTENER(bound->service.get()), address.get(),
                                       G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_DEFAULT, nullptr,
                                       nullptr, nullptr))
        return nullptr;
    struct stat info {};
    if (::chmod(path.c_str(), 0600) != 0 || ::lstat(path.c_str(), &info) != 0) {
        g_socket_listener_close(G_SOCKET_LISTENER(bound->service.get()));
        ::unlink(path.c_str());
        return nullptr;
    }
    bound->device = info.st_dev;
    bound->inode = info.st_ino;
    g_signal_connect(bound->service.get(), "incoming", G_CALLBACK(onIncoming), nullptr);
    g_socket_service_start(bound->service.get());
    return bound;
}

} // namespace

bool listenForHandOvers(const std::string& socketPath) {
    if (listening || socketPath.empty() || socketPath.size() >= sizeof(sockaddr_un::sun_path))
        return false;
    // Two copies starting at once must not both find the socket stale and replace each other's:
    // the socket's folder is locked meanwhile.
    const std::string folder = std::filesystem::path(socketPath).parent_path().string();
    const int lock =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        if (lock >= 0) ::close(lock);
        return false;
    }
    struct stat info {};
    const bool exists = ::lstat(socketPath.c_str(), &info) == 0;
    const bool ourStaleSocket =
        exists && S_ISSOCK(info.st_mode) && info.st_uid == ::getuid() && !copyListensAt(socketPath);
    if (!exists || ourStaleSocket) {
        if (ourStaleSocket) ::unlink(socketPath.c_str());
        listening = bindAt(socketPath);
    }
    ::close(lock);
    return listening != nullptr;
}

void stopListeningForHandOvers() {
    if (!listening) return;
    while (!peers.empty())
        closePeer(peers.back().get());
    g_socket_service_stop(listening->service.get());
    g_socket_listener_close(G_SOCKET_LISTENER(listening->service.get()));
    struct stat info {};
    if (::lstat(listening->path.c_str(), &info) == 0 && info.st_dev == listening->device &&
        info.st_ino == listening->inode)
        ::unlink(listening->path.c_str());
    listening.reset();
}

std::vector<std::string> takeHandedOverAddresses() {
    return std::exchange(handedOver, {});
}

void receiveHandedOverAddresses(const std::vector<std::string>& addresses) {
    if (addresses.empty()) return;
    handedOver.insert(handedOver.end(), addresses.begin(), addresses.end());
    postEvent({EventKind::HandOver, 0, 0});
}

} // namespace platform
