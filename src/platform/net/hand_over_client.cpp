#include "platform/net/hand_over_client.h"

#include "platform/net/hand_over_message.h"
#include "platform/text/qt/qt_text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

// How long a new start waits for the running copy's answer.
constexpr int ANSWER_TIMEOUT_MS = 5000;

bool privateFolder(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

QString userName() {
    const passwd* entry = ::getpwuid(::getuid());
    QString name = entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
    QString kept;
    for (QChar c : name)
        if (c.isLetterOrNumber() || c == '_' || c == '-' || c == '.') kept += c;
    return kept.isEmpty() ? QString::number(::getuid()) : kept;
}

QString socketFolder(const QString& runtimeFolder) {
    if (!runtimeFolder.isEmpty() && privateFolder(QFile::encodeName(runtimeFolder)))
        return runtimeFolder;
    const QByteArray fallback = "/tmp/orvelia-" + QByteArray::number(::getuid());
    ::mkdir(fallback.constData(), 0700); // it may exist already; checked next
    return privateFolder(fallback) ? QString::fromLatin1(fallback) : QString();
}

bool fillAddress(sockaddr_un& address, const QByteArray& path) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof(address.sun_path)) return false;
    std::copy(path.begin(), path.end(), address.sun_path);
    return true;
}

// A connected socket with send and receive time-outs, or -1 (errno tells why).
int connectTo(const QByteArray& path, int timeoutMs) {
    sockaddr_un address;
    if (!fillAddress(address, path)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool sendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += n;
    }
    return true;
}

bool receivedAck(int fd) {
    const QByteArray ack = HAND_OVER_ACK;
    QByteArray received;
    char buffer[16];
    while (received.size() < ack.size()) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        received.append(buffer, n);
    }
    return received.startsWith(ack);
}

} // namespace

bool copyListensAt(const std::string& socketPath) {
    const int fd = connectTo(QFile::encodeName(qt(socketPath)), 1000);
    if (fd < 0) return errno != ECONNREFUSED && errno != ENOENT;
    ::close(fd);
    return true;
}

std::string handOverSocketPath(const std::string& workingFolder, const std::string& runtimeFolder) {
    const QString folder = socketFolder(qt(runtimeFolder));
    if (folder.isEmpty()) return {};
    QString canonical = QDir(qt(workingFolder)).canonicalPath();
    if (canonical.isEmpty()) canonical = QDir(qt(workingFolder)).absolutePath();
    const QByteArray hash =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QString path = folder + QStringLiteral("/orvelia-") + userName() + '-' +
                         QString::fromLatin1(hash) + QStringLiteral(".sock");
    sockaddr_un address;
    return fillAddress(address, QFile::encodeName(path)) ? utf8(path) : std::string();
}

std::string handOverSocketPath() {
    return handOverSocketPath(utf8(QDir::currentPath()),
                              utf8(qEnvironmentVariable("XDG_RUNTIME_DIR")));
}

bool handOverAddresses(const std::string& socketPath, const std::vector<std::string>& addresses) {
    const std::string message = handOverMessage(addresses);
    if (message.empty() || socketPath.empty()) return false;
    const int fd = connectTo(QFile::encodeName(qt(socketPath)), ANSWER_TIMEOUT_MS);
    if (fd < 0) return false;
    const bool taken = sendAll(fd, message) && receivedAck(fd);
    ::close(fd);
    return taken;
}

} // namespace platform
