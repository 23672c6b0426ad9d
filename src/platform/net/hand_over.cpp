#include "platform/net/hand_over.h"

#include "platform/gui/events.h"
#include "platform/net/hand_over_client.h"
#include "platform/net/hand_over_message.h"
#include "platform/text/qt/qt_text.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// How long the running copy gives a connection to deliver its message.
constexpr int MESSAGE_TIMEOUT_MS = 2000;
// Connections served at once; further ones are closed at once.
constexpr int MAX_CONNECTIONS = 8;

QLocalServer* server = nullptr;
int connections = 0;
std::vector<std::string> handedOver;

bool peerIsThisUser(QLocalSocket* socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) ==
               0 &&
           peer.uid == ::getuid();
}

void serve(QLocalSocket* socket) {
    ++connections;
    QObject::connect(socket, &QObject::destroyed, [] { --connections; });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (connections > MAX_CONNECTIONS || !peerIsThisUser(socket)) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    socket->setReadBufferSize(qint64(HAND_OVER_MAX_BYTES + 1));
    QTimer::singleShot(MESSAGE_TIMEOUT_MS, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    auto received = std::make_shared<std::string>();
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, received] {
        *received += bytes(socket->read(qint64(HAND_OVER_MAX_BYTES + 1 - received->size())));
        const HandOverReading reading = readHandOverMessage(*received);
        if (reading.state == HandOverRead::Incomplete) return;
        if (reading.state == HandOverRead::Complete) {
            receiveHandedOverAddresses(reading.addresses);
            socket->write(HAND_OVER_ACK);
            socket->flush();
            socket->disconnectFromServer();
        } else {
            socket->abort();
        }
        QObject::disconnect(socket, &QLocalSocket::readyRead, nullptr, nullptr);
        socket->deleteLater();
    });
}

} // namespace

bool listenForHandOvers(const std::string& socketPath) {
    if (server || socketPath.empty()) return false;
    const QByteArray path = QFile::encodeName(qt(socketPath));
    // Two copies starting at once must not both find the socket stale and replace each other's:
    // the socket's folder is locked meanwhile.
    const QByteArray folder = QFile::encodeName(QFileInfo(qt(socketPath)).path());
    const int lock = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        if (lock >= 0) ::close(lock);
        return false;
    }
    bool listening = false;
    struct stat info {};
    const bool exists = ::lstat(path.constData(), &info) == 0;
    const bool ourStaleSocket =
        exists && S_ISSOCK(info.st_mode) && info.st_uid == ::getuid() && !copyListensAt(socketPath);
    if (!exists || ourStaleSocket) {
        if (ourStaleSocket) ::unlink(path.constData());
        server = new QLocalServer;
        server->setSocketOptions(QLocalServer::UserAccessOption);
        QObject::connect(server, &QLocalServer::newConnection, [] {
            while (QLocalSocket* socket = server->nextPendingConnection())
                serve(socket);
        });
        listening = server->listen(qt(socketPath));
        if (!listening) {
            delete server;
            server = nullptr;
        }
    }
    ::close(lock);
    return listening;
}

void stopListeningForHandOvers() {
    if (!server) return;
    server->close();
    delete server;
    server = nullptr;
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
