#pragma once

// A loopback HTTPS server whose certificate (for 127.0.0.1, signed by itself, in tls/) no engine
// trusts. Every request gets the same page. It is served while the test's thread runs the toolkit.

#include <QByteArray>
#include <QString>

class QSslServer;

class TlsServer {
public:
    explicit TlsServer(const QByteArray& page);
    ~TlsServer();
    TlsServer(const TlsServer&) = delete;
    TlsServer& operator=(const TlsServer&) = delete;

    // "https://127.0.0.1:<port>" plus path.
    QString url(const QString& path) const;
    // How many requests got the page (after a handshake the client went on with).
    int requestCount() const { return requests_; }

private:
    QSslServer* server_;
    QByteArray page_;
    int requests_ = 0;
};
