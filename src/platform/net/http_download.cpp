#include "platform/net/http_download.h"

#include "platform/gui/windows.h"
#include "platform/net/gio_owned.h"
#include "platform/net/http_response_reader.h"
#include "platform/text/utf8_text.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The most read from the connection at once before it is written out: memory stays the same
// whatever the size.
constexpr std::size_t READ_BLOCK_BYTES = 1 << 20;
// How often a wait looks whether the process was asked to end.
constexpr std::int64_t TERMINATION_CHECK_MS = 100;
// The pause between tries to send when the network takes nothing.
constexpr std::int64_t SEND_RETRY_MS = 50;

HttpTimeouts& timeouts() {
    static HttpTimeouts current;
    return current;
}

std::vector<Owned<GTlsCertificate>>& extraTrusted() {
    static std::vector<Owned<GTlsCertificate>> certificates;
    return certificates;
}

std::int64_t millisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Where a request goes and what it asks for.
struct RequestTarget {
    bool tls = false;
    std::string host;
    std::uint16_t port = 80;
    std::string pathAndQuery; // always starts with "/"
};

// The address as the bytes of the request: each character beyond Latin-1 becomes "?", one for
// each of its UTF-16 units, so that the bytes sent stay those of earlier versions.
std::string latin1Of(const std::string& address) {
    std::string bytes;
    for (const char32_t c : text::codePoints(address)) {
        if (c <= 0xFF)
            bytes += char(c);
        else
            bytes += c > 0xFFFF ? "??" : "?";
    }
    return bytes;
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool isBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A port number written in decimal (blanks around it and a plus sign taken), 1 to 65535.
std::optional<std::uint16_t> portOf(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + unsigned(c - '0');
        if (value > 65535) return std::nullopt;
    }
    if (value == 0) return std::nullopt;
    return std::uint16_t(value);
}

// A control character in what is sent would end the request line or a header early, and let
// the address write headers of its own.
bool holdsControlCharacter(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// Splits the address: scheme "://" [user information "@"] host [":" port] [path] ["?" query]
// ["#" fragment].
std::optional<RequestTarget> splitAddress(const std::string& address) {
    const std::string bytes = latin1Of(address);
    const std::size_t schemeEnd = bytes.find("://");
    if (schemeEnd == std::string::npos) return std::nullopt;
    RequestTarget target;
    std::string scheme = bytes.substr(0, schemeEnd);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), asciiLower);
    target.tls = scheme == "https";
    const std::size_t authorityStart = schemeEnd + 3;
    const std::size_t authorityEnd =
        std::min(bytes.find_first_of("/?#", authorityStart), bytes.size());
    std::string_view authority =
        std::string_view(bytes).substr(authorityStart, authorityEnd - authorityStart);
    // The user information ends in an at sign, and is never sent.
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    const std::size_t colon = authority.find(':');
    target.host = std::string(authority.substr(0, colon));
    if (target.host.empty()) return std::nullopt;
    target.port = target.tls ? 443 : 80;
    if (colon != std::string_view::npos) {
        const std::optional<std::uint16_t> port = portOf(authority.substr(colon + 1));
        if (!port) return std::nullopt;
        target.port = *port;
    }
    std::string rest = bytes.substr(authorityEnd);
    rest.resize(std::min(rest.find('#'), rest.size()));
    target.pathAndQuery = rest.starts_with('/') ? rest : "/" + rest;
    if (holdsControlCharacter(target.host) || holdsControlCharacter(target.pathAndQuery))
        return std::nullopt;
    return target;
}

std::string requestBytes(const RequestTarget& target) {
    // The port is named unless it is the one the scheme implies.
    const bool defaultPort = target.port == (target.tls ? 443 : 80);
    return "GET " + target.pathAndQuery + " HTTP/1.1\r\nAccept: */*\r\nHost: " + target.host +
           (defaultPort ? std::string() : ":" + std::to_string(target.port)) +
           "\r\nConnection: close\r\n\r\n";
}

// The host's name for the resolver and the certificate check: its Latin-1 bytes as UTF-8, so
// that a name beyond ASCII is looked up as an international one.
std::string hostName(const std::string& host) {
    std::string name;
    for (const char c : host)
        text::appendUtf8(name, static_cast<unsigned char>(c));
    return name;
}

// The host's IPv4 address: a dotted address as it is, otherwise the first one a lookup gives.
Owned<GInetAddress> ipv4Of(const std::string& host) {
    Owned<GInetAddress> literal(g_inet_address_new_from_string(host.c_str()));
    if (literal && g_inet_address_get_family(literal.get()) == G_SOCKET_FAMILY_IPV4) return literal;
    Owned<GResolver> resolver(g_resolver_get_default());
    GList* found = g_resolver_lookup_by_name_with_flags(resolver.get(), hostName(host).c_str(),
                                                        G_RESOLVER_NAME_LOOKUP_FLAGS_IPV4_ONLY,
                                                        nullptr, nullptr);
    Owned<GInetAddress> first;
    if (found) first.reset(G_INET_ADDRESS(g_object_ref(found->data)));
    g_resolver_free_addresses(found);
    return first;
}

// A certificate the system does not know is taken when one of the certificates trusted on top
// of it vouches for the chain and the host's name.
gboolean acceptExtraTrusted(GTlsConnection*, GTlsCertificate* peer, GTlsCertificateFlags errors,
                            gpointer identity) {
    if (errors != G_TLS_CERTIFICATE_UNKNOWN_CA) return false;
    for (const Owned<GTlsCertificate>& trusted : extraTrusted())
        if (g_tls_certificate_verify(peer, G_SOCKET_CONNECTABLE(identity), trusted.get()) == 0)
            return true;
    return false;
}

// Runs the TLS handshake within the time given, on a loop of its own: the program's loop does
// not run meanwhile, as for every other step of the transfer.
bool handshake(GTlsConnection* tls, std::int64_t timeoutMs) {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    Owned<GCancellable> cancellable(g_cancellable_new());
    struct Outcome {
        bool done = false;
        bool ok = false;
    } outcome;
    g_tls_connection_handshake_async(
        tls, G_PRIORITY_DEFAULT, cancellable.get(),
        [](GObject* connection, GAsyncResult* result, gpointer data) {
            auto* outcome = static_cast<Outcome*>(data);
            outcome->ok =
                g_tls_connection_handshake_finish(G_TLS_CONNECTION(connection), result, nullptr);
            outcome->done = true;
        },
        &outcome);
    GSource* deadline = g_timeout_source_new(guint(std::max<std::int64_t>(0, timeoutMs)));
    g_source_set_callback(
        deadline,
        [](gpointer cancellable) {
            g_cancellable_cancel(G_CANCELLABLE(cancellable));
            return G_SOURCE_REMOVE;
        },
        cancellable.get(), nullptr);
    g_source_attach(deadline, context);
    while (!outcome.done)
        g_main_context_iteration(context, true);
    g_source_destroy(deadline);
    g_source_unref(deadline);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return outcome.ok;
}

// One connection to the server, in clear or through TLS; closed with it.
class Connection {
public:
    ~Connection() {
        if (stream_) g_io_stream_close(stream_, nullptr, nullptr);
    }

    bool open(const RequestTarget& target) {
        const Owned<GInetAddress> address = ipv4Of(target.host);
        if (!address) return false;
        const Owned<GSocketAddress> place(g_inet_socket_address_new(address.get(), target.port));
        const Owned<GSocketClient> client(g_socket_client_new());
        // As the address says, never through a proxy of the desktop's.
        g_socket_client_set_enable_proxy(client.get(), false);
        // No time-out of its own: the system's applies.
        plain_.reset(g_socket_client_connect(client.get(), G_SOCKET_CONNECTABLE(place.get()),
                                             nullptr, nullptr));
        if (!plain_) return false;
        socket_ = g_socket_connection_get_socket(plain_.get());
        stream_ = G_IO_STREAM(plain_.get());
        return !target.tls || startTls(target);
    }

    // Sends the whole request, waiting SEND_RETRY_MS whenever the network takes nothing, for a
    // limited time.
    bool send(const std::string& request) {
        auto* output = G_POLLABLE_OUTPUT_STREAM(g_io_stream_get_output_stream(stream_));
        const Clock::time_point start = Clock::now();
        std::size_t sent = 0;
        while (sent < request.size()) {
            ErrorSlot error;
            const gssize n = g_pollable_output_stream_write_nonblocking(
                output, request.data() + sent, request.size() - sent, nullptr, error.out());
            if (n > 0) {
                sent += std::size_t(n);
                continue;
            }
            if (!error.is(G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK)) return false;
            if (millisecondsSince(start) > timeouts().sendMs) return false;
            g_socket_condition_timed_wait(socket_, G_IO_OUT, SEND_RETRY_MS * 1000, nullptr,
                                          nullptr);
        }
        return true;
    }

    // Reads what has come, waiting at most waitMs for something, and looking every moment whether
    // the process was asked to end. 0 when the server closed, the connection failed, the wait
    // gave up or the process is to end.
    std::size_t receive(char* buffer, std::size_t capacity, std::int64_t waitMs) {
        auto* input = G_POLLABLE_INPUT_STREAM(g_io_stream_get_input_stream(stream_));
        const Clock::time_point start = Clock::now();
        for (;;) {
            ErrorSlot error;
            const gssize n = g_pollable_input_stream_read_nonblocking(input, buffer, capacity,
                                                                      nullptr, error.out());
            if (n >= 0) return std::size_t(n);
            if (!error.is(G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK)) return 0;
            const std::int64_t left = waitMs - millisecondsSince(start);
            if (left <= 0 || terminationRequested()) return 0;
            g_socket_condition_timed_wait(
                socket_, G_IO_IN, std::min(left, TERMINATION_CHECK_MS) * 1000, nullptr, nullptr);
        }
    }

private:
    // Checked against the system's trusted certificates (and those added for tests), and the
    // host's name; the request goes only over a connection that passed.
    bool startTls(const RequestTarget& target) {
        const Owned<GSocketConnectable> identity(
            g_network_address_new(hostName(target.host).c_str(), target.port));
        tls_.reset(g_tls_client_connection_new(G_IO_STREAM(plain_.get()), identity.get(), nullptr));
        if (!tls_) return false;
        stream_ = G_IO_STREAM(tls_.get());
        if (GTlsDatabase* system =
                g_tls_backend_get_default_database(g_tls_backend_get_default())) {
            g_tls_connection_set_database(G_TLS_CONNECTION(tls_.get()), system);
            g_object_unref(system);
        }
        // A server that closes without TLS's own goodbye still ends its body.
        g_tls_connection_set_require_close_notify(G_TLS_CONNECTION(tls_.get()), false);
        g_signal_connect(tls_.get(), "accept-certificate", G_CALLBACK(acceptExtraTrusted),
                         identity.get());
        const bool done = handshake(G_TLS_CONNECTION(tls_.get()), timeouts().sendMs);
        g_signal_handlers_disconnect_by_func(
            tls_.get(), reinterpret_cast<gpointer>(acceptExtraTrusted), identity.get());
        return done;
    }

    Owned<GSocketConnection> plain_;
    Owned<GIOStream> tls_;
    GSocket* socket_ = nullptr;   // plain_'s
    GIOStream* stream_ = nullptr; // tls_ when there is one, else plain_
};

// Base 36, as short names go.
std::string base36(std::uint32_t value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[value % 36]);
        value /= 36;
    } while (value > 0);
    return digits;
}

// The body as it comes, into a temporary file beside the target that replaces it at the end
// only when it holds bytes. The replacement is a rename, so the target is at every moment the
// earlier copy or the whole new one. The file is not forced to the disk before it: that cost a
// third of the speed on a large page.
class BodyFile {
public:
    explicit BodyFile(const fs::path& target) : target_(target) {}
    ~BodyFile() {
        if (fd_ < 0) return;
        ::close(fd_);
        ::unlink(temporary_.c_str());
    }
    BodyFile(const BodyFile&) = delete;
    BodyFile& operator=(const BodyFile&) = delete;

    bool write(std::string_view bytes) {
        if (bytes.empty()) return true;
        if (fd_ < 0 && !openTemporary()) return false;
        written_ += std::int64_t(bytes.size());
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            bytes.remove_prefix(std::size_t(n));
        }
        return true;
    }
    std::int64_t written() const { return written_; }
    // The count of bytes the target now holds; 0 when it was left as it was.
    std::int64_t finish() {
        if (fd_ < 0) return 0;
        const bool complete = ::close(std::exchange(fd_, -1)) == 0;
        std::error_code error;
        if (complete) fs::rename(temporary_, target_, error);
        if (!complete || error) {
            ::unlink(temporary_.c_str());
            return 0;
        }
        return written_;
    }

private:
    // A name of its own beside the target, made here and nowhere else.
    bool openTemporary() {
        for (int attempt = 0; attempt < 16; ++attempt) {
            temporary_ = target_;
            temporary_ += ".part" + base36(g_random_int());
            fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0) return true;
            if (errno != EEXIST) return false;
        }
        return false;
    }

    fs::path target_;
    fs::path temporary_;
    int fd_ = -1;
    std::int64_t written_ = 0;
};

// The body bytes the target's disk can take: the free space less a margin, within the limit.
std::int64_t roomFor(const fs::path& folder) {
    std::error_code error;
    const fs::space_info space = fs::space(folder, error);
    const std::int64_t free = error ? -1 : std::int64_t(space.available);
    return std::max<std::int64_t>(
        0, std::min<std::int64_t>(timeouts().maxBodyBytes, free - FREE_SPACE_MARGIN));
}

// Reads the response into the file until its body ends, the server closes, a wait, the whole
// time or the room runs out, or the process is asked to end. The count of body bytes kept.
std::int64_t receive(Connection& connection, BodyFile& file, std::int64_t room) {
    HttpResponseReader reader;
    // Both buffers are made once and reused, so a large body costs no allocation per block.
    std::vector<char> block(READ_BLOCK_BYTES);
    std::string body;
    body.reserve(READ_BLOCK_BYTES);
    std::int64_t wait = timeouts().firstBlockMs;
    const Clock::time_point start = Clock::now();
    for (;;) {
        const std::int64_t left = timeouts().totalMs - millisecondsSince(start);
        const std::size_t size =
            connection.receive(block.data(), block.size(), std::min(wait, left));
        body.clear();
        reader.feed(block.data(), size, body);
        if (reader.state() == HttpResponseReader::State::Refused) return 0;
        const bool full = file.written() + std::int64_t(body.size()) >= room;
        if (full) body.resize(std::size_t(room - file.written()));
        if (!file.write(body)) return 0;
        if (full || reader.state() == HttpResponseReader::State::Complete) break;
        if (millisecondsSince(start) >= timeouts().totalMs || terminationRequested()) break;
        if (size == 0) break; // closed, or the wait gave up
        if (reader.state() == HttpResponseReader::State::Body)
            wait = reader.framing() == HttpResponseReader::Framing::UntilClose
                       ? timeouts().idleUntilCloseMs
                       : timeouts().idleKnownLengthMs;
    }
    return file.finish();
}

// The PEM blocks of the certificates in the text, each on its own.
std::vector<std::string> pemCertificates(const std::string& pem) {
    constexpr std::string_view BEGIN = "-----BEGIN CERTIFICATE-----";
    constexpr std::string_view END = "-----END CERTIFICATE-----";
    std::vector<std::string> blocks;
    for (std::size_t at = pem.find(BEGIN); at != std::string::npos; at = pem.find(BEGIN, at)) {
        const std::size_t end = pem.find(END, at);
        if (end == std::string::npos) break;
        blocks.push_back(pem.substr(at, end + END.size() - at));
        at = end + END.size();
    }
    return blocks;
}

} // namespace

void setHttpTimeouts(const HttpTimeouts& changed) {
    timeouts() = changed;
}

HttpTimeouts httpTimeouts() {
    return timeouts();
}

std::string httpRequestFor(const std::string& address) {
    const std::optional<RequestTarget> target = splitAddress(address);
    return target ? requestBytes(*target) : std::string();
}

void trustCertificatesForDownloads(const std::string& pem) {
    extraTrusted().clear();
    for (const std::string& block : pemCertificates(pem))
        if (GTlsCertificate* certificate =
                g_tls_certificate_new_from_pem(block.c_str(), gssize(block.size()), nullptr))
            extraTrusted().emplace_back(certificate);
}

std::int64_t downloadToFile(const std::string& address, const std::string& targetPath) {
    const std::optional<RequestTarget> target = splitAddress(address);
    if (!target) return 0;
    std::error_code error;
    const fs::path file = fs::absolute(targetPath, error);
    if (error || !file.has_filename()) return 0;
    fs::create_directories(file.parent_path(), error);
    if (error || !fs::is_directory(file.parent_path(), error)) return 0;
    Connection connection;
    if (!connection.open(*target) || !connection.send(requestBytes(*target))) return 0;
    BodyFile body(file);
    return receive(connection, body, roomFor(file.parent_path()));
}

} // namespace platform
