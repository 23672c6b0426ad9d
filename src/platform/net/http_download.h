#pragma once

// One address downloaded into one file with a single HTTP/1.1 GET, on the calling thread: it
// returns only when the transfer has ended. "http://" goes in clear on port 80 (or the port the
// address names); "https://" goes through TLS on port 443 (or the named port), with the
// certificate chain and the host name checked against the system's trusted certificates. Other
// schemes are sent as plain HTTP, as the address says.
//
// Exactly these bytes are sent, and nothing else:
//   GET /<path and query> HTTP/1.1\r\nAccept: */*\r\nHost: <host>[:<port> unless 80]\r\n
//   Connection: close\r\n\r\n
// (user information and the fragment are never sent; an empty path is "/").

#include <cstdint>
#include <string>

namespace platform {

// How long the client waits, and how much it keeps. The program uses the defaults; tests shorten
// them.
struct HttpTimeouts {
    int sendMs = 10000;            // retrying to send the request, 50 ms between tries
    int firstBlockMs = 10000;      // for the first bytes of the response
    int idleKnownLengthMs = 10000; // between body bytes, when the length is known or chunked
    int idleUntilCloseMs = 1000;   // between body bytes, when the body runs until the close
    // The whole transfer, however the bytes trickle in: a server that keeps every wait short
    // must not hold the window for ever.
    int totalMs = 60000;
    // The body kept at most; never more than the free space of the target's disk less
    // FREE_SPACE_MARGIN either.
    std::int64_t maxBodyBytes = std::int64_t(1) << 30;
};
inline constexpr std::int64_t FREE_SPACE_MARGIN = 256 * 1024 * 1024;
void setHttpTimeouts(const HttpTimeouts& timeouts);
HttpTimeouts httpTimeouts();

// The request sent for the address; empty when it names no host (no "://", an empty host, a port
// that is no port number) or when the host, path or query holds a control character (a line
// break there would write headers of its own). Characters beyond Latin-1 are sent as "?".
std::string httpRequestFor(const std::string& address);

// Certificates trusted on top of the system's (PEM), for tests' own TLS servers.
void trustCertificatesForDownloads(const std::string& pem);

// Downloads the address into the file and returns the number of body bytes written; 0 is a
// failure. The body goes to a temporary file beside the target and replaces it only when at least
// one byte came, so a refused, failed or empty download leaves an earlier copy as it was. A body
// cut short (closed early, a wait given up, the whole time or the size limit reached, the process
// asked to end) keeps what came, and counts when it brought bytes. The target's folder is made
// when missing.
std::int64_t downloadToFile(const std::string& address, const std::string& targetPath);

} // namespace platform
