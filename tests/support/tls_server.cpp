/*
 * Serves one fixed page over TLS on a loopback port the system picks, using a certificate and an
 * RSA key read from the test support folder and asking clients for no certificate. The constructor
 * wires the server's pending-connection signal to a handler. For each accepted socket, the handler
 * gathers bytes until the blank line that ends the request headers, answers with the page and
 * disconnects, and the socket deletes itself once disconnected. requests_ counts those answers,
 * and url builds addresses from the port chosen by listen.
 */
#include "support/tls_server.h"

#include <QFile>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <memory>

namespace {

// The name is taken relative to the support folder; an unreadable file gives an empty array, and
// no error is reported here.
QByteArray contentOfSupportFile(const QString& name) {
    QFile file(QStringLiteral(ORVELIA_TEST_SUPPORT_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TlsServer::TlsServer(const QByteArray& page) : server_(new QSslServer), page_(page) {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(
        QSslCertificate(contentOfSupportFile(QStringLiteral("tls/certificate.pem"))));
    configuration.setPrivateKey(
        QSslKey(contentOfSupportFile(QStringLiteral("tls/key.pem")), QSsl::Rsa));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_->setSslConfiguration(configuration);
    // server_ is the context object, so the handler goes away with server_ in the destructor; the
    // loop drains every pending connection, since one signal can stand for several.
    QObject::connect(server_, &QSslServer::pendingConnectionAvailable, server_, [this] {
        while (auto* socket = qobject_cast<QSslSocket*>(server_->nextPendingConnection())) {
            QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
            // One buffer per socket, shared by the lambda's copies, so bytes from several
            // readyRead calls add up until the headers are complete.
            auto received = std::make_shared<QByteArray>();
            QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, received] {
                *received += socket->readAll();
                // Only the end of the headers is looked for; a request body is not waited for.
                if (!received->contains("\r\n\r\n")) return;
                // Emptied so that any bytes after this request are read as a new request.
                received->clear();
                ++requests_;
                // The length is the page's size in bytes, so a 12-byte page sends "Content-Length:
                // 12".
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                              "Content-Length: " +
                              QByteArray::number(page_.size()) + "\r\nConnection: close\r\n\r\n" +
                              page_);
                socket->disconnectFromHost();
            });
        }
    });
    // Port 0 lets the system choose a free port, which url reads back through serverPort().
    server_->listen(QHostAddress::LocalHost, 0);
}

TlsServer::~TlsServer() {
    delete server_;
}

QString TlsServer::url(const QString& path) const {
    return QStringLiteral("https://127.0.0.1:%1%2").arg(server_->serverPort()).arg(path);
}
