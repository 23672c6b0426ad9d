/*
 * Serves fixed HTTP answers to tests over loopback, with optional TLS. The constructor binds a
 * free port and starts an accepting thread. Each accepted connection gets a thread of its own,
 * which reads one whole request, records it on the HttpServer, looks the path up among the routes,
 * applies the Basic sign-in check and writes the head and body pieces, with the pauses, cuts or
 * stalls the HttpAnswer asks for. The destructor sets the stopping flag and cancels the shared
 * GCancellable, which ends every blocking accept, read, write and pause before the threads are
 * joined.
 */
#include "support/http_server.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <gio/gio.h>
#include <list>
#include <thread>

HttpAnswer HttpAnswer::html(const std::string& body) {
    HttpAnswer answer;
    answer.body = body;
    return answer;
}

// Only a Location header, which replaces the default Content-Type; the body stays empty, so
// Content-Length: 0 is sent.
HttpAnswer HttpAnswer::redirect(const std::string& location) {
    HttpAnswer answer;
    answer.statusLine = "HTTP/1.1 302 Found";
    answer.headers = {{"Location", location}};
    return answer;
}

HttpAnswer HttpAnswer::notFound() {
    HttpAnswer answer;
    answer.statusLine = "HTTP/1.1 404 Not Found";
    answer.headers = {{"Content-Type", "text/plain"}};
    answer.body = "not found";
    return answer;
}

namespace {

// Everything before the first '?', or the whole target when there is none: "/a?b=1" gives "/a".
std::string pathOf(const std::string& target) {
    return target.substr(0, target.find('?'));
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Lowers byte by byte; the unsigned char cast keeps tolower defined for bytes above 127.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The lines of a request's head, without their line ends.
std::vector<std::string> headLines(const std::string& request) {
    std::vector<std::string> lines;
    // Only up to the blank line; without one, the whole request counts as head.
    const std::string head = request.substr(0, request.find("\r\n\r\n"));
    size_t at = 0;
    while (at <= head.size()) {
        // Splits on LF alone, so each line but the last keeps its CR, which trimmed() removes
        // later: "A\r\nB" gives "A\r" and "B".
        const size_t end = std::min(head.find('\n', at), head.size());
        lines.push_back(head.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The value of the header in the line, when the line holds that header.
bool headerValue(const std::string& line, const std::string& name, std::string* value) {
    const size_t colon = line.find(':');
    if (colon == 0 || colon == std::string::npos) return false;
    // Names compare case-insensitively, so callers pass the name already lowered.
    if (lowered(trimmed(line.substr(0, colon))) != name) return false;
    *value = trimmed(line.substr(colon + 1));
    return true;
}

// The request line's target ("/path?query"); empty when there is none.
std::string targetOf(const std::string& request) {
    const std::string line = request.substr(0, request.find("\r\n"));
    const size_t start = line.find(' ');
    if (start == std::string::npos) return {};
    const size_t end = line.find(' ', start + 1);
    // The text between the first and second space: "GET /a?x HTTP/1.1" gives "/a?x"; with no
    // second space, the rest of the line.
    return line.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

// The length of the first complete request in buffer (head and body), or 0 while incomplete.
size_t completeRequestLength(const std::string& buffer) {
    const size_t headEnd = buffer.find("\r\n\r\n");
    if (headEnd == std::string::npos) return 0;
    // Without Content-Length the body is empty; when the header repeats, the last one wins; a
    // negative value counts as 0.
    long long bodyLength = 0;
    std::string value;
    for (const std::string& line : headLines(buffer))
        if (headerValue(line, "content-length", &value)) bodyLength = std::atoll(value.c_str());
    // The 4 is the CRLFCRLF itself: with headEnd at 96 and Content-Length 10, a request needs 110
    // bytes.
    const size_t total = headEnd + 4 + static_cast<size_t>(std::max(bodyLength, 0LL));
    return buffer.size() >= total ? total : 0;
}

// The answer itself, or the refusal of a request that lacks the answer's credentials.
HttpAnswer signedInOrRefused(const HttpAnswer& answer, const std::string& request) {
    if (answer.basicCredentials.empty()) return answer;
    gchar* encoded =
        g_base64_encode(reinterpret_cast<const guchar*>(answer.basicCredentials.data()),
                        answer.basicCredentials.size());
    // The trimmed header value must equal this exactly, the scheme's case included.
    const std::string expected = std::string("Basic ") + encoded;
    g_free(encoded);
    std::string value;
    for (const std::string& line : headLines(request))
        if (headerValue(line, "authorization", &value) && value == expected) return answer;
    // The refusal is a fresh answer: the original's delays, cuts, stall and raw bytes do not apply
    // to it.
    HttpAnswer refusal = HttpAnswer::html(answer.refusalBody);
    refusal.statusLine = "HTTP/1.1 401 Unauthorized";
    refusal.headers.emplace_back("WWW-Authenticate", "Basic realm=\"" + answer.basicRealm + "\"");
    return refusal;
}

// The bytes after the head, in the pieces they are written in.
std::vector<std::string> bodyPieces(const HttpAnswer& answer) {
    std::vector<std::string> pieces;
    // Each chunk is its hex length, CRLF, the data, CRLF: "hello world" with chunkSize 4 gives
    // chunks of 4, 4 and 3 bytes, then the zero chunk.
    if (answer.chunkSize > 0) {
        const size_t size = static_cast<size_t>(answer.chunkSize);
        for (size_t at = 0; at < answer.body.size(); at += size) {
            const std::string data = answer.body.substr(at, size);
            char length[32];
            std::snprintf(length, sizeof length, "%zx\r\n", data.size());
            pieces.push_back(length + data + "\r\n");
        }
        pieces.push_back("0\r\n\r\n");
    } else if (!answer.body.empty()) {
        pieces.push_back(answer.body);
    }
    // closeAfterBytes wins when both are set; the cut counts encoded bytes, chunk framing
    // included.
    const int cutAfter =
        answer.closeAfterBytes >= 0 ? answer.closeAfterBytes : answer.stallAfterBytes;
    if (cutAfter >= 0) {
        // With the chunks above and a cut of 10, the first 9-byte piece passes whole, the second
        // shrinks to "4", and nothing after it is sent.
        size_t budget = static_cast<size_t>(cutAfter);
        std::vector<std::string> cut;
        for (const std::string& piece : pieces) {
            if (budget == 0) break;
            cut.push_back(piece.substr(0, budget));
            budget -= cut.back().size();
        }
        pieces = cut;
    }
    return pieces;
}

std::string headOf(const HttpAnswer& answer) {
    std::string head = answer.statusLine + "\r\n";
    for (const auto& [name, value] : answer.headers)
        head += name + ": " + value + "\r\n";
    // Content-Length is the full body size even when bodyPieces cuts the body, so the client gets
    // fewer bytes than promised.
    if (answer.chunkSize > 0)
        head += "Transfer-Encoding: chunked\r\n";
    else
        head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    return head;
}

} // namespace

// The listener on a thread of its own, and a thread for each connection, all in blocking GIO
// calls that the one cancellable ends when the server goes.
struct HttpServer::Serving {
    HttpServer* server = nullptr;
    GSocketListener* listener = nullptr;
    GCancellable* stop = nullptr;
    GTlsCertificate* certificate = nullptr;
    std::thread acceptor;

    std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    struct Connection {
        std::thread thread;
        std::atomic<bool> done{false};
    };
    // A list, so each Connection keeps its address while others are added or removed; each
    // thread's lambda holds a reference to its own entry.
    std::list<Connection> connections;

    // Waits the time, or less when the server stops; false when it stopped.
    bool pause(int ms) {
        std::unique_lock lock(mutex);
        if (ms > 0)
            stopped.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
        return !stopping;
    }
    void waitForStop() {
        std::unique_lock lock(mutex);
        stopped.wait(lock, [this] { return stopping; });
    }

    // Runs on the acceptor thread until the cancellable is cancelled; any other failed accept is
    // tried again.
    void accept() {
        while (true) {
            GSocketConnection* connection =
                g_socket_listener_accept(listener, nullptr, stop, nullptr);
            if (!connection) {
                if (g_cancellable_is_cancelled(stop)) return;
                continue;
            }
            std::lock_guard lock(mutex);
            // Connections that are over give their threads back.
            connections.remove_if([](Connection& c) {
                if (!c.done) return false;
                c.thread.join();
                return true;
            });
            Connection& added = connections.emplace_back();
            added.thread = std::thread([this, connection, &added] {
                serve(connection);
                added.done = true;
            });
        }
    }

    bool write(GOutputStream* out, const std::string& bytes) {
        return g_output_stream_write_all(out, bytes.data(), bytes.size(), nullptr, stop, nullptr);
    }

    void serve(GSocketConnection* connection) {
        GIOStream* stream = G_IO_STREAM(connection);
        GIOStream* tls = nullptr;
        if (certificate) {
            // A failed handshake, or a cancelled one, leaves stream null: nothing is read or
            // recorded, and the connection is just closed.
            tls = g_tls_server_connection_new(stream, certificate, nullptr);
            // A client that refuses the certificate leaves the handshake: nothing to report then.
            if (tls && g_tls_connection_handshake(G_TLS_CONNECTION(tls), stop, nullptr))
                stream = tls;
            else
                stream = nullptr;
        }
        if (stream) answer(stream);
        // The TLS stream is closed before the connection it wraps.
        if (tls) {
            g_io_stream_close(tls, nullptr, nullptr);
            g_object_unref(tls);
        }
        g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
        g_object_unref(connection);
    }

    void answer(GIOStream* stream) {
        GInputStream* in = g_io_stream_get_input_stream(stream);
        GOutputStream* out = g_io_stream_get_output_stream(stream);
        std::string buffer;
        size_t length = 0;
        // A read of 0 (the peer closed), an error or a cancel ends the connection unanswered.
        while ((length = completeRequestLength(buffer)) == 0) {
            char chunk[16384];
            const gssize read = g_input_stream_read(in, chunk, sizeof chunk, stop, nullptr);
            if (read <= 0) return;
            buffer.append(chunk, static_cast<size_t>(read));
        }
        // One answer per connection: later bytes on it are ignored.
        const std::string request = buffer.substr(0, length);
        // Recorded before routing, so requestCount also counts requests answered with 404 or 401.
        server->record(request);
        // answerFor hands back a copy, so a route() during this answer does not change it.
        const HttpAnswer reply = signedInOrRefused(server->answerFor(targetOf(request)), request);
        if (!pause(reply.headDelayMs)) return;
        if (!reply.raw.empty()) {
            // Raw bytes skip the head, the pieces and delayMs; serve closes the connection
            // afterwards.
            write(out, reply.raw);
            return;
        }
        if (!write(out, headOf(reply))) return;
        for (const std::string& piece : bodyPieces(reply))
            if (!pause(reply.delayMs) || !write(out, piece)) return;
        g_output_stream_flush(out, stop, nullptr);
        // A stalled answer keeps the connection open and silent until the server is destroyed,
        // since serve only closes it once this returns.
        if (reply.stallAfterBytes >= 0) waitForStop();
    }
};

TlsIdentity trustedTlsIdentity() {
    return {ORVELIA_TLS_DIR "/trusted-cert.pem", ORVELIA_TLS_DIR "/trusted-key.pem"};
}

TlsIdentity untrustedTlsIdentity() {
    return {ORVELIA_TLS_DIR "/untrusted-cert.pem", ORVELIA_TLS_DIR "/untrusted-key.pem"};
}

HttpServer::HttpServer() : HttpServer(TlsIdentity{}) {}

HttpServer::HttpServer(const TlsIdentity& tls)
    : serving_(std::make_unique<Serving>()), tls_(!tls.certificateFile.empty()) {
    Serving& s = *serving_;
    s.server = this;
    s.stop = g_cancellable_new();
    if (tls_) {
        GError* error = nullptr;
        s.certificate = g_tls_certificate_new_from_files(tls.certificateFile.c_str(),
                                                         tls.keyFile.c_str(), &error);
        // A failed load is only reported on stderr; the server still listens.
        if (!s.certificate) {
            std::fprintf(stderr, "test server: no TLS identity: %s\n", error->message);
            g_error_free(error);
        }
    }
    s.listener = g_socket_listener_new();
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* address = g_inet_socket_address_new(loopback, 0);
    GSocketAddress* bound = nullptr;
    // Port 0 lets the kernel choose a free port, and the bound address reports the one chosen;
    // when adding fails, port_ stays 0.
    if (g_socket_listener_add_address(s.listener, address, G_SOCKET_TYPE_STREAM,
                                      G_SOCKET_PROTOCOL_TCP, nullptr, &bound, nullptr)) {
        port_ = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
        g_object_unref(bound);
    }
    g_object_unref(address);
    g_object_unref(loopback);
    // Serving lives behind the unique_ptr, so the reference the thread holds stays valid until the
    // destructor joins it.
    s.acceptor = std::thread([&s] { s.accept(); });
}

HttpServer::~HttpServer() {
    Serving& s = *serving_;
    {
        std::lock_guard lock(s.mutex);
        // Set under the mutex, so pause and waitForStop cannot miss it between their check and
        // their wait.
        s.stopping = true;
    }
    s.stopped.notify_all();
    g_cancellable_cancel(s.stop);
    // The acceptor is joined first, so no connection is added while the list is walked below.
    s.acceptor.join();
    for (Serving::Connection& connection : s.connections)
        connection.thread.join();
    g_socket_listener_close(s.listener);
    g_object_unref(s.listener);
    if (s.certificate) g_object_unref(s.certificate);
    g_object_unref(s.stop);
}

std::string HttpServer::url(const std::string& path) const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

void HttpServer::route(const std::string& path, const HttpAnswer& answer) {
    std::lock_guard lock(mutex_);
    routes_[path] = answer;
}

std::vector<std::string> HttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int HttpServer::requestCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(requests_.begin(), requests_.end(), [&](const std::string& request) {
            // Counts by path alone: "/a?x=1" and "/a?y=2" both count for "/a".
            return pathOf(targetOf(request)) == path;
        }));
}

HttpAnswer HttpServer::answerFor(const std::string& target) const {
    std::lock_guard lock(mutex_);
    auto it = routes_.find(pathOf(target));
    return it == routes_.end() ? HttpAnswer::notFound() : it->second;
}

void HttpServer::keepRequests(bool keep) {
    std::lock_guard lock(mutex_);
    keepRequests_ = keep;
}

void HttpServer::record(const std::string& request) {
    std::lock_guard lock(mutex_);
    // When turned off, requests are dropped, but they are still answered.
    if (keepRequests_) requests_.push_back(request);
}
