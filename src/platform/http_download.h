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

// How long the client waits. The program uses the defaults; tests shorten them.
struct HttpTimeouts {
    int sendMs = 10000;            // retrying to send the request, 50 ms between tries
    int firstBlockMs = 10000;      // for the first bytes of the response
    int idleKnownLengthMs = 10000; // between body bytes, when the length is known or chunked
    int idleUntilCloseMs = 1000;   // between body bytes, when the body runs until the close
};
void setHttpTimeouts(const HttpTimeouts& timeouts);
HttpTimeouts httpTimeouts();

// The request sent for the address; empty when it names no host (no "://", an empty host, a port
// that is no port number).
std::string httpRequestFor(const std::string& address);

// Certificates trusted on top of the system's (PEM), for tests' own TLS servers.
void trustCertificatesForDownloads(const std::string& pem);

// Downloads the address into the file and returns the number of body bytes written; 0 is a
// failure. The body goes to a temporary file beside the target and replaces it only when at least
// one byte came, so a refused, failed or empty download leaves an earlier copy as it was. A body
// cut short (closed early, a wait given up) keeps what came, and counts when it brought bytes.
// The target's folder is made when missing.
std::int64_t downloadToFile(const std::string& address, const std::string& targetPath);

} // namespace platform
