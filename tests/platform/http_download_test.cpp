// Downloading one address into one file: the bytes sent, what is saved, and what a failed save
// leaves alone.

#include "platform/net/http_download.h"
#include "support/http_server.h"
#include "support/temporary_folder.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::downloadToFile;

// The server's answers in the bytes type it takes.
using Bytes = decltype(HttpAnswer::body);
// The server's texts as std::string, whichever string type it hands them in.
template <class Text> std::string asString(const Text& text) {
    if constexpr (std::is_convertible_v<Text, std::string>)
        return text;
    else
        return text.toStdString();
}

std::string request(const std::string& target, const std::string& host) {
    return "GET " + target + " HTTP/1.1\r\nAccept: */*\r\nHost: " + host +
           "\r\nConnection: close\r\n\r\n";
}

TEST(HttpRequest, IsExactlyTheTemplateFilledFromTheAddress) {
    struct Case {
        const char* address;
        std::string sent; // empty: nothing is sent
    };
    const Case cases[] = {
        {"http://exemple.fr", request("/", "exemple.fr")},
        {"http://exemple.fr/a/b.html?q=1&r=%E9#part", request("/a/b.html?q=1&r=%E9", "exemple.fr")},
        {"http://exemple.fr?q", request("/?q", "exemple.fr")},
        {"http://exemple.fr#top", request("/", "exemple.fr")},
        {"http://exemple.fr:8080/x", request("/x", "exemple.fr:8080")},
        {"http://exemple.fr:80/x", request("/x", "exemple.fr")},
        {"http://moi:secret@exemple.fr/x", request("/x", "exemple.fr")},
        {"http://exemple.fr/a:99/b", request("/a:99/b", "exemple.fr")},
        {"https://exemple.fr/s", request("/s", "exemple.fr")},
        {"https://exemple.fr:8443/s", request("/s", "exemple.fr:8443")},
        {"https://exemple.fr:80/s", request("/s", "exemple.fr:80")},
        {"ftp://exemple.fr/f", request("/f", "exemple.fr")},
        // Sent in bytes: Latin-1 as it is, anything beyond as "?".
        {"http://exemple.fr/\u00e9t\u00e9\u20ac", request("/\xe9t\xe9?", "exemple.fr")},
        {"about:blank", {}},
        {"file:///home/moi/page.html", {}},
        {"http://:8080/x", {}},
        {"http://exemple.fr:http/x", {}},
        // A line break or another control character would let the address write headers.
        {"http://exemple.fr/a\r\nX-Injected: 1", {}},
        {"http://exemple.fr\nX-Injected: 1/", {}},
        {"http://exemple.fr/a\tb", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::httpRequestFor(c.address), c.sent) << c.address;
}

class HttpDownload : public testing::Test {
protected:
    HttpDownload() {
        platform::HttpTimeouts shortened;
        shortened.sendMs = 2000;
        shortened.firstBlockMs = 400;
        shortened.idleKnownLengthMs = 400;
        shortened.idleUntilCloseMs = 200;
        platform::setHttpTimeouts(shortened);
    }
    ~HttpDownload() override { platform::setHttpTimeouts({}); }

    std::string targetPath() const { return folder.filePath("saved/page.html"); }
    static void put(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream file(path, std::ios::binary);
        ASSERT_TRUE(file << bytes);
    }
    // Nothing but the target in its folder: no temporary file left behind.
    std::vector<std::string> savedFolder() const {
        std::vector<std::string> names;
        std::error_code error;
        for (const fs::directory_entry& entry :
             fs::directory_iterator(folder.filePath("saved"), error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    using Names = std::vector<std::string>;

    HttpServer server;
    TemporaryFolder folder;
};

TEST_F(HttpDownload, SendsTheRequestAndSavesTheBodyOnly) {
    server.route("/a", HttpAnswer::html("<p>page</p>"));
    const std::string address = server.url("/a?x=1#frag");
    EXPECT_EQ(downloadToFile(address, targetPath()), 11);
    EXPECT_EQ(contentOf(targetPath()), "<p>page</p>");
    ASSERT_EQ(std::size_t(server.requests().size()), 1u);
    EXPECT_EQ(asString(server.requests().front()), platform::httpRequestFor(address));
    EXPECT_EQ(savedFolder(), Names({"page.html"}));
}

// Each answer and what the file holds after it; a failure (0) leaves the earlier copy.
TEST_F(HttpDownload, AnswersAndWhatTheyLeave) {
    struct Case {
        const char* name;
        HttpAnswer answer;
        std::int64_t result;
        std::string file;
    };
    HttpAnswer redirect = HttpAnswer::redirect("/elsewhere");
    redirect.body = "moved";
    HttpAnswer chunked = HttpAnswer::html("abcdefghij");
    chunked.chunkSize = 3;
    HttpAnswer emptyChunked = HttpAnswer::html("");
    emptyChunked.raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n";
    HttpAnswer untilClose;
    untilClose.raw = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nto the end";
    HttpAnswer empty = HttpAnswer::html("");
    HttpAnswer cutShort = HttpAnswer::html(Bytes(100, 'x'));
    cutShort.closeAfterBytes = 40;
    HttpAnswer stalledBody = HttpAnswer::html(Bytes(100, 'y'));
    stalledBody.stallAfterBytes = 30;
    HttpAnswer stalledHead = HttpAnswer::html("late");
    stalledHead.headDelayMs = 3000;
    HttpAnswer longHead = HttpAnswer::html("after a long head");
    longHead.headers.push_back({"X-Padding", Bytes(5000, 'p')});
    HttpAnswer tooLongHead = HttpAnswer::html("never");
    tooLongHead.headers.push_back({"X-Padding", Bytes(70000, 'p')});
    const Case cases[] = {
        {"302 saves the redirect's own body", redirect, 5, "moved"},
        {"chunked joins the chunks", chunked, 10, "abcdefghij"},
        {"until the close", untilClose, 10, "to the end"},
        {"a long head is read on", longHead, 17, "after a long head"},
        {"an early close keeps what came", cutShort, 40, std::string(40, 'x')},
        {"a stalled body keeps what came", stalledBody, 30, std::string(30, 'y')},
        {"404", HttpAnswer::notFound(), 0, "earlier copy"},
        {"Content-Length 0", empty, 0, "earlier copy"},
        {"a first chunk of size 0", emptyChunked, 0, "earlier copy"},
        {"no answer in time", stalledHead, 0, "earlier copy"},
        {"a head beyond 64 KiB", tooLongHead, 0, "earlier copy"},
    };
    for (const Case& c : cases) {
        put(targetPath(), "earlier copy");
        server.route("/page", c.answer);
        EXPECT_EQ(downloadToFile(server.url("/page"), targetPath()), c.result) << c.name;
        EXPECT_EQ(contentOf(targetPath()), c.file) << c.name;
        EXPECT_EQ(savedFolder(), Names({"page.html"})) << c.name;
    }
}

TEST_F(HttpDownload, MakesAMissingFolderAndFailsWhereNoneCanBeMade) {
    server.route("/a", HttpAnswer::html("body"));
    EXPECT_EQ(downloadToFile(server.url("/a"), folder.filePath("new/deeper/a.html")), 4);
    EXPECT_EQ(contentOf(folder.filePath("new/deeper/a.html")), "body");

    put(folder.filePath("blocker"), "a file where the folder would go");
    EXPECT_EQ(downloadToFile(server.url("/a"), folder.filePath("blocker/a.html")), 0);
}

// A server that keeps every wait short may still never end, or send without end: the whole time
// and the size are bounded too, and what came is kept, as for a body cut short.
TEST_F(HttpDownload, TheWholeTimeAndTheSizeAreBounded) {
    HttpAnswer trickling = HttpAnswer::html(Bytes(300, 't'));
    trickling.chunkSize = 1;
    trickling.delayMs = 50; // each wait is short, the whole body takes 15 s
    server.route("/trickling", trickling);
    server.route("/endless", HttpAnswer::html(Bytes(50000, 'e')));
    platform::HttpTimeouts bounded = platform::httpTimeouts();
    bounded.totalMs = 1000;
    bounded.maxBodyBytes = 20000;
    platform::setHttpTimeouts(bounded);

    const std::int64_t kept = downloadToFile(server.url("/trickling"), targetPath());
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 300);
    EXPECT_EQ(contentOf(targetPath()), std::string(std::size_t(kept), 't'));

    EXPECT_EQ(downloadToFile(server.url("/endless"), targetPath()), 20000);
    EXPECT_EQ(contentOf(targetPath()), std::string(20000, 'e'));
    EXPECT_EQ(savedFolder(), Names({"page.html"}));
}

TEST_F(HttpDownload, NothingIsSentForAnAddressWithoutHostOrWithALineBreak) {
    EXPECT_EQ(downloadToFile("about:blank", targetPath()), 0);
    EXPECT_EQ(downloadToFile("http:///nohost", targetPath()), 0);
    EXPECT_EQ(downloadToFile(server.url("/a\r\nX-Injected: 1"), targetPath()), 0);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(fs::exists(targetPath()));
}

TEST_F(HttpDownload, TlsWithATrustedCertificateOnlyAndTheSameRequestInside) {
    HttpServer trusted(trustedTlsIdentity());
    HttpServer untrusted(untrustedTlsIdentity());
    trusted.route("/s", HttpAnswer::html("secret"));
    untrusted.route("/s", HttpAnswer::html("secret"));
    const std::string certificate = contentOf(asString(trustedTlsIdentity().certificateFile));
    ASSERT_NE(certificate, "<unreadable>");
    platform::trustCertificatesForDownloads(certificate);

    EXPECT_EQ(downloadToFile(trusted.url("/s"), targetPath()), 6);
    EXPECT_EQ(contentOf(targetPath()), "secret");
    ASSERT_EQ(std::size_t(trusted.requests().size()), 1u);
    EXPECT_EQ(asString(trusted.requests().front()), platform::httpRequestFor(trusted.url("/s")));

    EXPECT_EQ(downloadToFile(untrusted.url("/s"), folder.filePath("other.html")), 0);
    EXPECT_TRUE(untrusted.requests().empty()) << "nothing is sent to a server not trusted";
    EXPECT_FALSE(fs::exists(folder.filePath("other.html")));
    platform::trustCertificatesForDownloads({});
}

// A server that takes the connection and never answers the TLS greeting: the handshake is one
// of the waits, bounded as the sending is, and nothing is saved.
TEST_F(HttpDownload, ATlsServerThatNeverGreetsIsGivenUpInTime) {
    const int silent = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(silent, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(::listen(silent, 4), 0); // connections wait in the queue, never read
    ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &size), 0);
    const std::string url = "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(downloadToFile(url, targetPath()), 0);
    const auto taken = std::chrono::steady_clock::now() - start;
    EXPECT_LT(taken, std::chrono::milliseconds(platform::httpTimeouts().sendMs + 3000));
    EXPECT_FALSE(fs::exists(targetPath()));
    ::close(silent);
}

} // namespace
