// What kind of document a local file is, and the file a "file:" address names.

#include "platform/io/file_types.h"
#include "scratch_files.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(LocalFileOfAddress, DecodesThePathOfThisMachinesFileAddressesOnly) {
    const struct {
        const char* address;
        std::string path;
    } cases[] = {
        {"file:///tmp/a%20b.html", "/tmp/a b.html"},
        {"FILE:///tmp/x", "/tmp/x"},
        {"file://localhost/tmp/x", "/tmp/x"},
        {"file://LocalHost/tmp/x", "/tmp/x"},
        {"file:/tmp/one", "/tmp/one"},
        {"file:///", "/"},
        {"file:///tmp/x#partie", "/tmp/x"},
        {"file:///tmp/x?q=1#p", "/tmp/x"},
        {"file:///tmp/%C3%A9t%C3%A9", "/tmp/été"},
        {"file:///tmp/%e9", "/tmp/\xe9"}, // a name in another encoding stays those bytes
        {"file:///tmp/a%2Fb", "/tmp/a/b"},
        {"file:///tmp/50%", "/tmp/50%"},
        {"file:///tmp/%zz%4", "/tmp/%zz%4"},
        {"file:///tmp/a%00b", ""}, // no name holds a zero byte
        {"file://serveur/tmp/x", ""},
        {"file:", ""},
        {"http://exemple.fr/x", ""},
        {"fichier:///tmp/x", ""},
        {"/tmp/x", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::localFileOfAddress(c.address), c.path) << c.address;
}

// A path turned into an address reads back as that path, whatever characters its names hold.
TEST(FileAddressOf, NamesThePathWhateverItsCharacters) {
    const struct {
        std::string path;
        const char* address;
    } cases[] = {
        {"/tmp/page.htm", "file:///tmp/page.htm"},
        {"/tmp/a#b.htm", "file:///tmp/a%23b.htm"},
        {"/tmp/50% ?.htm", "file:///tmp/50%25%20%3F.htm"},
        {"/tmp/été.htm", "file:///tmp/%C3%A9t%C3%A9.htm"},
        {"", "file://"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::fileAddressOf(c.path), c.address) << c.path;
        if (!c.path.empty()) {
            EXPECT_EQ(platform::localFileOfAddress(c.address), c.path);
        }
    }
}

// The name, and the content where the name leaves it open, as the desktop judges; nothing for
// what is not there, and no wait on a pipe.
TEST(LocalFileType, JudgesAsTheDesktopDoes) {
    const scratch::Folder folder;
    ASSERT_TRUE(folder.isValid());
    const auto path = [&](const char* name) { return folder.filePath(name); };
    ASSERT_TRUE(scratch::put(path("page.html"), "<title>P</title>"));
    ASSERT_TRUE(scratch::put(path("page"), "<!DOCTYPE html><title>P</title>"));
    ASSERT_TRUE(scratch::put(path("empty"), ""));
    ASSERT_TRUE(scratch::put(path("empty.html"), ""));
    ASSERT_TRUE(scratch::put(path("launcher"), "[Desktop Entry]\nType=Application\nExec=sh\n"));
    ASSERT_TRUE(scratch::put(path("launcher.desktop"), "[Desktop Entry]\nType=Application\n"));
    ASSERT_EQ(mkdir(path("dossier").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(path("pipe.html").c_str(), 0600), 0);
    ASSERT_EQ(symlink("page.html", path("link").c_str()), 0);
    ASSERT_EQ(symlink("missing.html", path("dangling.html").c_str()), 0);
    const struct {
        const char* name;
        std::string type;
    } cases[] = {
        {"page.html", "text/html"},
        {"page", "text/html"},
        {"link", "text/html"},
        {"empty", "application/x-zerosize"},
        {"empty.html", "text/html"},
        // A launcher is one only under its own suffix: the desktop runs no other.
        {"launcher", "text/plain"},
        {"launcher.desktop", "application/x-desktop"},
        {"dossier", "inode/directory"},
        {"pipe.html", "inode/fifo"},
        {"dangling.html", ""},
        {"missing.html", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::localFileType(path(c.name)), c.type) << c.name;
    EXPECT_EQ(platform::localFileType(""), "");
}

} // namespace
