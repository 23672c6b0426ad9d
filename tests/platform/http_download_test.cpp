// Downloading one address into one file: the bytes sent, what is saved, and what a failed save
// leaves alone.

#include "platform/net/http_download.h"
#include "support/http_server.h"
#include "support/working_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

using platform::downloadToFile;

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
        {"about:blank", {}},
        {"file:///home/moi/page.html", {}},
        {"http://:8080/x", {}},
        {"http://exemple.fr:http/x", {}},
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

    QString target() const { return folder.filePath("saved/page.html"); }
    std::string targetPath() const { return target().toStdString(); }
    static void put(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Nothing but the target in its folder: no temporary file left behind.
    QStringList savedFolder() const {
        return QDir(folder.filePath("saved")).entryList(QDir::Files | QDir::Hidden);
    }

    HttpServer server;
    TemporaryWorkingFolder folder;
};

TEST_F(HttpDownload, SendsTheRequestAndSavesTheBodyOnly) {
    server.route("/a", HttpAnswer::html("<p>page</p>"));
    const std::string address = server.url("/a?x=1#frag");
    EXPECT_EQ(downloadToFile(address, targetPath()), 11);
    EXPECT_EQ(contentOf(target()), "<p>page</p>");
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().toStdString(), platform::httpRequestFor(address));
    EXPECT_EQ(savedFolder(), QStringList({"page.html"}));
}

// Each answer and what the file holds after it; a failure (0) leaves the earlier copy.
TEST_F(HttpDownload, AnswersAndWhatTheyLeave) {
    struct Case {
        const char* name;
        HttpAnswer answer;
        std::int64_t result;
        QByteArray file;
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
    HttpAnswer cutShort = HttpAnswer::html(QByteArray(100, 'x'));
    cutShort.closeAfterBytes = 40;
    HttpAnswer stalledBody = HttpAnswer::html(QByteArray(100, 'y'));
    stalledBody.stallAfterBytes = 30;
    HttpAnswer stalledHead = HttpAnswer::html("late");
    stalledHead.headDelayMs = 3000;
    HttpAnswer longHead = HttpAnswer::html("after a long head");
    longHead.headers.push_back({"X-Padding", QByteArray(5000, 'p')});
    HttpAnswer tooLongHead = HttpAnswer::html("never");
    tooLongHead.headers.push_back({"X-Padding", QByteArray(70000, 'p')});
    const Case cases[] = {
        {"302 saves the redirect's own body", redirect, 5, "moved"},
        {"chunked joins the chunks", chunked, 10, "abcdefghij"},
        {"until the close", untilClose, 10, "to the end"},
        {"a long head is read on", longHead, 17, "after a long head"},
        {"an early close keeps what came", cutShort, 40, QByteArray(40, 'x')},
        {"a stalled body keeps what came", stalledBody, 30, QByteArray(30, 'y')},
        {"404", HttpAnswer::notFound(), 0, "earlier copy"},
        {"Content-Length 0", empty, 0, "earlier copy"},
        {"a first chunk of size 0", emptyChunked, 0, "earlier copy"},
        {"no answer in time", stalledHead, 0, "earlier copy"},
        {"a head beyond 64 KiB", tooLongHead, 0, "earlier copy"},
    };
    for (const Case& c : cases) {
        put(target(), "earlier copy");
        server.route("/page", c.answer);
        EXPECT_EQ(downloadToFile(server.url("/page"), targetPath()), c.result) << c.name;
        EXPECT_EQ(contentOf(target()), c.file) << c.name;
        EXPECT_EQ(savedFolder(), QStringList({"page.html"})) << c.name;
    }
}

TEST_F(HttpDownload, MakesAMissingFolderAndFailsWhereNoneCanBeMade) {
    server.route("/a", HttpAnswer::html("body"));
    EXPECT_EQ(downloadToFile(server.url("/a"), folder.filePath("new/deeper/a.html").toStdString()),
              4);
    EXPECT_EQ(contentOf(folder.filePath("new/deeper/a.html")), "body");

    put(folder.filePath("blocker"), "a file where the folder would go");
    EXPECT_EQ(downloadToFile(server.url("/a"), folder.filePath("blocker/a.html").toStdString()), 0);
}

// A server that keeps every wait short may still never end, or send without end: the whole time
// and the size are bounded too, and what came is kept, as for a body cut short.
TEST_F(HttpDownload, TheWholeTimeAndTheSizeAreBounded) {
    HttpAnswer trickling = HttpAnswer::html(QByteArray(300, 't'));
    trickling.chunkSize = 1;
    trickling.delayMs = 50; // each wait is short, the whole body takes 15 s
    server.route("/trickling", trickling);
    server.route("/endless", HttpAnswer::html(QByteArray(50000, 'e')));
    platform::HttpTimeouts bounded = platform::httpTimeouts();
    bounded.totalMs = 1000;
    bounded.maxBodyBytes = 20000;
    platform::setHttpTimeouts(bounded);

    const std::int64_t kept = downloadToFile(server.url("/trickling"), targetPath());
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 300);
    EXPECT_EQ(contentOf(target()), QByteArray(int(kept), 't'));

    EXPECT_EQ(downloadToFile(server.url("/endless"), targetPath()), 20000);
    EXPECT_EQ(contentOf(target()), QByteArray(20000, 'e'));
    EXPECT_EQ(savedFolder(), QStringList({"page.html"}));
}

TEST_F(HttpDownload, NothingIsSentForAnAddressWithoutHost) {
    EXPECT_EQ(downloadToFile("about:blank", targetPath()), 0);
    EXPECT_EQ(downloadToFile("http:///nohost", targetPath()), 0);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(QFile::exists(target()));
}

TEST_F(HttpDownload, TlsWithATrustedCertificateOnlyAndTheSameRequestInside) {
    HttpServer trusted(trustedTlsIdentity());
    HttpServer untrusted(untrustedTlsIdentity());
    trusted.route("/s", HttpAnswer::html("secret"));
    untrusted.route("/s", HttpAnswer::html("secret"));
    QFile certificate(trustedTlsIdentity().certificateFile);
    ASSERT_TRUE(certificate.open(QIODevice::ReadOnly));
    platform::trustCertificatesForDownloads(certificate.readAll().toStdString());

    EXPECT_EQ(downloadToFile(trusted.url("/s"), targetPath()), 6);
    EXPECT_EQ(contentOf(target()), "secret");
    ASSERT_EQ(trusted.requests().size(), 1);
    EXPECT_EQ(trusted.requests().first().toStdString(),
              platform::httpRequestFor(trusted.url("/s")));

    EXPECT_EQ(downloadToFile(untrusted.url("/s"), folder.filePath("other.html").toStdString()), 0);
    EXPECT_TRUE(untrusted.requests().isEmpty()) << "nothing is sent to a server not trusted";
    EXPECT_FALSE(QFile::exists(folder.filePath("other.html")));
    platform::trustCertificatesForDownloads({});
}

} // namespace
