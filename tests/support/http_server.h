#pragma once

// A loopback HTTP/1.1 server for tests. It serves from threads of its own, so code that blocks the
// test's thread (a synchronous download, a nested wait) is still answered. Every connection gets
// one answer and is then closed.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// What the server sends for a path.
struct HttpAnswer {
    std::string statusLine = "HTTP/1.1 200 OK";
    // Sent as given; Content-Length (or Transfer-Encoding: chunked) and Connection: close are
    // added by the server.
    std::vector<std::pair<std::string, std::string>> headers = {
        {"Content-Type", "text/html; charset=utf-8"}};
    std::string body;
    // Pause after the headers before the body; with chunked, before every chunk.
    int delayMs = 0;
    // Send the body in chunks of this many bytes with chunked transfer coding (0: plain body).
    int chunkSize = 0;
    // Close the connection after this many bytes following the head (as encoded when chunked),
    // though the head promised more (-1: send everything).
    int closeAfterBytes = -1;
    // Stop after this many bytes following the head and keep the connection open, silent (-1:
    // send everything).
    int stallAfterBytes = -1;
    // Pause before anything is sent.
    int headDelayMs = 0;
    // When not empty: sent exactly as it is instead of a head and body made from the above, then
    // the connection is closed.
    std::string raw;
    // Basic sign-in: a request without "Authorization: Basic" and these credentials
    // ("user:password") gets 401 with a challenge for basicRealm and refusalBody instead.
    std::string basicCredentials;
    std::string basicRealm;
    std::string refusalBody;

    static HttpAnswer html(const std::string& body);
    static HttpAnswer redirect(const std::string& location);
    static HttpAnswer notFound();
};

// A certificate and its key (PEM files) a server answers TLS with.
struct TlsIdentity {
    std::string certificateFile;
    std::string keyFile;
};
// Two identities for "localhost" and 127.0.0.1, each self-signed: tests trust the first one.
TlsIdentity trustedTlsIdentity();
TlsIdentity untrustedTlsIdentity();

class HttpServer {
public:
    // Listens on 127.0.0.1 on a free port before returning; with an identity, it speaks TLS.
    HttpServer();
    explicit HttpServer(const TlsIdentity& tls);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // "http://127.0.0.1:<port>" (https with TLS) plus path (which starts with "/").
    std::string url(const std::string& path) const;
    int port() const { return port_; }

    // The answer for a path (without the query); unknown paths get 404. May be changed while
    // requests are served.
    void route(const std::string& path, const HttpAnswer& answer);

    // Every request received so far, as the exact bytes of its head and body.
    std::vector<std::string> requests() const;
    // How many requests asked for the path (without the query).
    int requestCount(const std::string& path) const;
    // Requests are kept for requests() and requestCount() unless turned off: a long benchmark
    // turns it off, so that the server's memory does not grow with every request it serves.
    void keepRequests(bool keep);

    // Used by the serving threads: the answer for a request target, the record of a request.
    HttpAnswer answerFor(const std::string& target) const;
    void record(const std::string& request);

    struct Serving; // the listener and the connections' threads

private:
    std::unique_ptr<Serving> serving_;
    int port_ = 0;
    bool tls_ = false;
    mutable std::mutex mutex_;
    std::map<std::string, HttpAnswer> routes_;
    std::vector<std::string> requests_;
    bool keepRequests_ = true;
};
