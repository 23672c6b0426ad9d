#include "platform/net/http_download.h"

#include "platform/net/http_response_reader.h"
#include "platform/text/qt/qt_text.h"
#include "platform/gui/windows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QStorageInfo>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

namespace platform {
namespace {

// What the socket holds before the body is written out: memory stays the same whatever the size.
constexpr qint64 READ_BUFFER_BYTES = 1 << 20;
// How often a wait looks whether the process was asked to end.
constexpr int TERMINATION_CHECK_MS = 100;

HttpTimeouts& timeouts() {
    static HttpTimeouts current;
    return current;
}

QList<QSslCertificate>& extraTrusted() {
    static QList<QSslCertificate> certificates;
    return certificates;
}

// Where a request goes and what it asks for.
struct RequestTarget {
    bool tls = false;
    QByteArray host;
    quint16 port = 80;
    QByteArray pathAndQuery; // always starts with "/"
};

// Splits the address: scheme "://" [user information "@"] host [":" port] [path] ["?" query]
// ["#" fragment]. Characters beyond Latin-1 become "?", as the request is sent in bytes.
std::optional<RequestTarget> splitAddress(const QString& address) {
    const QByteArray bytes = address.toLatin1();
    const qsizetype schemeEnd = bytes.indexOf("://");
    if (schemeEnd < 0) return std::nullopt;
    RequestTarget target;
    target.tls = bytes.left(schemeEnd).toLower() == "https";
    const qsizetype authorityStart = schemeEnd + 3;
    qsizetype authorityEnd = authorityStart;
    while (authorityEnd < bytes.size() && !QByteArray("/?#").contains(bytes[authorityEnd]))
        ++authorityEnd;
    QByteArray authority = bytes.mid(authorityStart, authorityEnd - authorityStart);
    // The user information ends in an at sign, and is never sent.
    authority = authority.mid(authority.lastIndexOf('@') + 1);
    const qsizetype colon = authority.indexOf(':');
    target.host = colon < 0 ? authority : authority.left(colon);
    if (target.host.isEmpty()) return std::nullopt;
    target.port = target.tls ? 443 : 80;
    if (colon >= 0) {
        bool number = false;
        const uint port = authority.mid(colon + 1).toUInt(&number);
        if (!number || port == 0 || port > 65535) return std::nullopt;
        target.port = static_cast<quint16>(port);
    }
    QByteArray rest = bytes.mid(authorityEnd);
    rest.truncate(rest.indexOf('#') < 0 ? rest.size() : rest.indexOf('#'));
    target.pathAndQuery = rest.startsWith('/') ? rest : "/" + rest;
    return target;
}

QByteArray requestBytes(const RequestTarget& target) {
    // The port is named unless it is the one the scheme implies.
    const bool defaultPort = target.port == (target.tls ? 443 : 80);
    return "GET " + target.pathAndQuery + " HTTP/1.1\r\nAccept: */*\r\nHost: " + target.host +
           (defaultPort ? QByteArray() : ":" + QByteArray::number(target.port)) +
           "\r\nConnection: close\r\n\r\n";
}

// The host's IPv4 address: a dotted address as it is, otherwise the first one a lookup gives.
QHostAddress ipv4Of(const QByteArray& host) {
    QHostAddress address;
    if (address.setAddress(QString::fromLatin1(host)) &&
        address.protocol() == QAbstractSocket::IPv4Protocol)
        return address;
    for (const QHostAddress& found : QHostInfo::fromName(QString::fromLatin1(host)).addresses())
        if (found.protocol() == QAbstractSocket::IPv4Protocol) return found;
    return {};
}

std::unique_ptr<QTcpSocket> connectTo(const RequestTarget& target) {
    const QHostAddress address = ipv4Of(target.host);
    if (address.isNull()) return nullptr;
    if (!target.tls) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(address, target.port);
        // No time-out of its own: the system's applies.
        if (!socket->waitForConnected(-1)) return nullptr;
        return socket;
    }
    auto socket = std::make_unique<QSslSocket>();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(extraTrusted());
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket->setSslConfiguration(configuration);
    // Connected to the IPv4 address, checked against (and introduced as) the host's name.
    socket->setPeerVerifyName(QString::fromLatin1(target.host));
    socket->connectToHost(address, target.port);
    if (!socket->waitForConnected(-1)) return nullptr;
    socket->startClientEncryption();
    if (!socket->waitForEncrypted(timeouts().sendMs)) return nullptr;
    return socket;
}

// Sends the whole request, waiting 50 ms whenever the network takes nothing, for a limited time.
bool send(QTcpSocket& socket, const QByteArray& request) {
    QElapsedTimer clock;
    clock.start();
    socket.write(request);
    while (socket.bytesToWrite() > 0) {
        if (clock.elapsed() > timeouts().sendMs) return false;
        if (!socket.waitForBytesWritten(50) && socket.state() != QAbstractSocket::ConnectedState)
            return false;
    }
    return true;
}

// The body as it comes, into a temporary file beside the target that replaces it at the end
// only when it holds bytes. The replacement is a rename, so the target is at every moment the
// earlier copy or the whole new one. The file is not forced to the disk before it: that cost a
// third of the speed on a large page.
class BodyFile {
public:
    explicit BodyFile(const QString& target) : target_(target) {}
    ~BodyFile() {
        if (file_.isOpen()) file_.remove();
    }
    bool write(const QByteArray& bytes) {
        if (bytes.isEmpty()) return true;
        if (!file_.isOpen() && !openTemporary()) return false;
        written_ += bytes.size();
        return file_.write(bytes) == bytes.size();
    }
    qint64 written() const { return written_; }
    // The count of bytes the target now holds; 0 when it was left as it was.
    qint64 finish() {
        if (!file_.isOpen()) return 0;
        const bool complete = file_.flush();
        file_.close();
        std::error_code error;
        if (complete)
            std::filesystem::rename(file_.fileName().toStdU16String(), target_.toStdU16String(),
                                    error);
        if (!complete || error) {
            file_.remove();
            return 0;
        }
        return written_;
    }

private:
    // A name of its own beside the target, made here and nowhere else.
    bool openTemporary() {
        for (int attempt = 0; attempt < 16; ++attempt) {
            file_.setFileName(target_ + QStringLiteral(".part") +
                              QString::number(QRandomGenerator::global()->generate(), 36));
            if (file_.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return true;
        }
        return false;
    }

    QString target_;
    QFile file_;
    qint64 written_ = 0;
};

// Waits for bytes at most waitMs, looking every moment whether the process was asked to end.
bool waitForBytes(QTcpSocket& socket, qint64 waitMs) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const qint64 left = waitMs - clock.elapsed();
        if (left <= 0 || terminationRequested()) return false;
        if (socket.waitForReadyRead(int(std::min<qint64>(left, TERMINATION_CHECK_MS)))) return true;
        if (socket.state() != QAbstractSocket::ConnectedState) return false;
    }
}

// The body bytes the target's disk can take: the free space less a margin, within the limit.
qint64 roomFor(const QString& target) {
    const qint64 free = QStorageInfo(QFileInfo(target).absolutePath()).bytesAvailable();
    return std::max<qint64>(0, std::min<qint64>(timeouts().maxBodyBytes, free - FREE_SPACE_MARGIN));
}

// Reads the response from the socket into the file until its body ends, the server closes, a
// wait, the whole time or the room runs out, or the process is asked to end. The count of body
// bytes kept.
qint64 receive(QTcpSocket& socket, BodyFile& file, qint64 room) {
    socket.setReadBufferSize(READ_BUFFER_BYTES);
    HttpResponseReader reader;
    // Both buffers are made once and reused, so a large body costs no allocation per block.
    QByteArray block(READ_BUFFER_BYTES, Qt::Uninitialized);
    QByteArray body;
    body.reserve(READ_BUFFER_BYTES);
    int wait = timeouts().firstBlockMs;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const qint64 left = timeouts().totalMs - clock.elapsed();
        const bool arrived =
            socket.bytesAvailable() > 0 || waitForBytes(socket, std::min<qint64>(wait, left));
        const qint64 size = std::max<qint64>(0, socket.read(block.data(), block.size()));
        body.resize(0);
        reader.feed(block.constData(), size, body);
        if (reader.state() == HttpResponseReader::State::Refused) return 0;
        const bool full = file.written() + body.size() >= room;
        if (full) body.truncate(room - file.written());
        if (!file.write(body)) return 0;
        if (full || reader.state() == HttpResponseReader::State::Complete) break;
        if (clock.elapsed() >= timeouts().totalMs || terminationRequested()) break;
        if (!arrived && size == 0) break; // closed, or the wait gave up
        if (reader.state() == HttpResponseReader::State::Body)
            wait = reader.framing() == HttpResponseReader::Framing::UntilClose
                       ? timeouts().idleUntilCloseMs
                       : timeouts().idleKnownLengthMs;
    }
    return file.finish();
}

} // namespace

void setHttpTimeouts(const HttpTimeouts& changed) {
    timeouts() = changed;
}

HttpTimeouts httpTimeouts() {
    return timeouts();
}

std::string httpRequestFor(const std::string& address) {
    const std::optional<RequestTarget> target = splitAddress(qt(address));
    return target ? bytes(requestBytes(*target)) : std::string();
}

void trustCertificatesForDownloads(const std::string& pem) {
    extraTrusted() = QSslCertificate::fromData(qtBytes(pem), QSsl::Pem);
}

std::int64_t downloadToFile(const std::string& address, const std::string& targetPath) {
    const std::optional<RequestTarget> target = splitAddress(qt(address));
    if (!target) return 0;
    if (!QDir().mkpath(QFileInfo(qt(targetPath)).absolutePath())) return 0;
    std::unique_ptr<QTcpSocket> socket = connectTo(*target);
    if (!socket || !send(*socket, requestBytes(*target))) return 0;
    BodyFile file(qt(targetPath));
    const qint64 written = receive(*socket, file, roomFor(qt(targetPath)));
    socket->abort();
    return written;
}

} // namespace platform
