#include "platform/io/download_files.h"
#include "platform/io/files.h"
#include "platform/io/line_reader.h"

#include "scratch_files.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace platform;
using scratch::contentOf;

namespace {

// Each test works in a fresh folder of its own, made the working folder.
class FilesTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    void TearDown() override {
        for (int file : opened_)
            closeFile(file);
    }

    int open(int number, const std::string& path, FileMode mode) {
        const int file = openFile(number, path, mode);
        if (file != NO_OBJECT) opened_.push_back(file);
        return file;
    }
    static void put(const std::string& path, const std::string& bytes) {
        ASSERT_TRUE(scratch::put(path, bytes));
    }
    // Every line of a file holding the bytes, read until its end.
    static std::vector<std::string> linesOf(const std::string& bytes) {
        put("lines.txt", bytes);
        const int file = openFile(NEW_NUMBER, "lines.txt", FileMode::ReadOnly);
        EXPECT_NE(file, NO_OBJECT);
        std::vector<std::string> lines;
        while (!atEndOfFile(file) && lines.size() < 100)
            lines.push_back(readLine(file));
        closeFile(file);
        return lines;
    }
    std::vector<std::string> entries() const { return scratch::entriesOf(folder_.path()); }

    scratch::WorkingFolder folder_;
    std::vector<int> opened_;
};

// Every line of the bytes read from memory, handed out blockSize bytes at a time.
std::vector<std::string> linesInMemory(const std::string& bytes, std::size_t blockSize) {
    BytesInMemory source(bytes, blockSize);
    std::vector<std::string> lines;
    while (!source.atEnd() && lines.size() < 100)
        lines.push_back(readLineFrom(source));
    return lines;
}

// root writes through any permission bits: a read-only file is only read-only for others.
bool permissionsAreEnforced(const std::string& readOnlyPath) {
    return access(readOnlyPath.c_str(), W_OK) != 0;
}

TEST_F(FilesTest, AppendedFileIsHeldByOneWriterButStaysReadable) {
    put("log.txt", "first\r\n");
    const int log = open(NEW_NUMBER, "log.txt", FileMode::Append);
    ASSERT_NE(log, NO_OBJECT);

    EXPECT_EQ(openFile(NEW_NUMBER, "log.txt", FileMode::Append), NO_OBJECT)
        << "a second writer got the file";
    const int reader = open(NEW_NUMBER, "log.txt", FileMode::ReadOnly);
    EXPECT_NE(reader, NO_OBJECT) << "readers must not be kept out";

    // Written through at once, at the end, visible to the reader without closing the log.
    writeText(log, "http://exemple.fr/é", true);
    writeText(log, "", true);
    EXPECT_EQ(contentOf("log.txt"), "first\r\nhttp://exemple.fr/\xc3\xa9\r\n\r\n");
    EXPECT_EQ(readLine(reader), "first");
    EXPECT_EQ(readLine(reader), "http://exemple.fr/é");

    closeFile(log);
    EXPECT_NE(open(NEW_NUMBER, "log.txt", FileMode::Append), NO_OBJECT)
        << "the lock outlived its file";
}

TEST_F(FilesTest, AppendCreatesMissingFile) {
    const int log = open(NEW_NUMBER, "new.txt", FileMode::Append);
    ASSERT_NE(log, NO_OBJECT);
    EXPECT_TRUE(fileExists("new.txt"));
    writeText(log, "a", false);
    EXPECT_EQ(contentOf("new.txt"), "a");
}

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST_F(FilesTest, LinesEndAtAnyLineEndOrZeroByte) {
    const LineCase cases[] = {
        {"crlf", "a\r\nb\r\n", {"a", "b"}},
        {"lone cr", "a\rb\r", {"a", "b"}},
        {"lone lf", "a\nb\n", {"a", "b"}},
        {"zero byte dropped", std::string("a\0b", 3), {"a", "b"}},
        {"last line without end", "a\r\nb", {"a", "b"}},
        {"blank lines", "a\n\nb\r\rc\r\n\r\nd", {"a", "", "b", "", "c", "", "d"}},
        {"lf then crlf", "a\n\r\nb", {"a", "", "b"}},
        {"utf-8", "caf\xc3\xa9\r\n", {"café"}},
        {"empty file", "", {}},
        {"only a line end", "\r\n", {""}},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(linesOf(c.bytes), c.lines) << c.name;
        // Blocks of a byte or two split every CR LF and every character.
        for (std::size_t block : {1, 2, 3})
            EXPECT_EQ(linesInMemory(c.bytes, block), c.lines) << c.name << ", blocks of " << block;
    }
}

// readLine takes the file a buffer at a time (16384 bytes, counted from the file's start), and
// bytes in memory come in blocks of 4096: lines and line ends straddling either edge.
TEST_F(FilesTest, LinesReadWholeAcrossLookAheadBlocks) {
    const int BLOCK = 4096;
    const int BUFFER = 16384;
    const std::string eAcute = "é", euro = "€";
    const auto as = [](int count) { return std::string(count, 'a'); };
    const LineCase cases[] = {
        {"line over several blocks", as(3 * BLOCK + 5) + "\r\nb", {as(3 * BLOCK + 5), "b"}},
        {"CR ends a block, LF starts the next", as(BLOCK - 1) + "\r\nb", {as(BLOCK - 1), "b"}},
        {"CR ends a later block", as(2 * BLOCK - 1) + "\r\nb", {as(2 * BLOCK - 1), "b"}},
        {"CR ends a block, CR starts the next", as(BLOCK - 1) + "\r\rb", {as(BLOCK - 1), "", "b"}},
        {"zero byte ends a block", as(BLOCK - 1) + std::string("\0b", 2), {as(BLOCK - 1), "b"}},
        {"line end starts a block", as(BLOCK) + "\r\nb", {as(BLOCK), "b"}},
        {"two-byte character split", as(BLOCK - 1) + "\xc3\xa9\n", {as(BLOCK - 1) + eAcute}},
        {"three-byte character split after two",
         as(BLOCK - 2) + "\xe2\x82\xac",
         {as(BLOCK - 2) + euro}},
        {"CR ends the file buffer", "x\n" + as(BUFFER - 3) + "\r\nb", {"x", as(BUFFER - 3), "b"}},
        {"character split by the file buffer",
         "x\n" + as(BUFFER - 3) + "\xc3\xa9\r\n",
         {"x", as(BUFFER - 3) + eAcute}},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(linesOf(c.bytes), c.lines) << c.name;
        EXPECT_EQ(linesInMemory(c.bytes, BLOCK), c.lines) << c.name << ", in memory";
    }
}

// readLine reads ahead of the position; every other operation goes on from the line's end.
TEST_F(FilesTest, OperationsAfterReadingLinesGoOnFromTheLinesEnd) {
    const auto opened = [&](const std::string& bytes) {
        put("data.txt", bytes);
        const int file = open(NEW_NUMBER, "data.txt", FileMode::ReadWrite);
        EXPECT_NE(file, NO_OBJECT);
        return file;
    };
    int file = opened("a\r\nb\r\nc");
    EXPECT_EQ(readLine(file), "a");
    EXPECT_EQ(readRest(file), "b\r\nc");
    EXPECT_TRUE(atEndOfFile(file));

    file = opened("a\r\nb\r\nc");
    EXPECT_EQ(readLine(file), "a");
    writeText(file, "X", false);
    EXPECT_EQ(contentOf("data.txt"), "a\r\nX\r\nc") << "written where the next line starts";
    EXPECT_EQ(readLine(file), "");
    EXPECT_EQ(readLine(file), "c");
    EXPECT_TRUE(atEndOfFile(file));

    file = opened("a\r\nb");
    EXPECT_EQ(readLine(file), "a");
    EXPECT_FALSE(atEndOfFile(file)) << "a line read ahead is still to come";
    seekFile(file, 0);
    EXPECT_EQ(readLine(file), "a");
    seekFile(file, -1); // ignored
    EXPECT_EQ(readLine(file), "b");
    EXPECT_EQ(fileLength(file), 4);
}

TEST_F(FilesTest, AppendedFileIsReadFromItsEnd) {
    put("log.txt", "old\r\n");
    const int log = open(NEW_NUMBER, "log.txt", FileMode::Append);
    ASSERT_NE(log, NO_OBJECT);
    EXPECT_TRUE(atEndOfFile(log));
    seekFile(log, 0);
    EXPECT_EQ(readLine(log), "old");
    writeText(log, "new", true);
    EXPECT_EQ(contentOf("log.txt"), "old\r\nnew\r\n") << "a write after a seek still appends";
}

TEST_F(FilesTest, NumbersFollowTheObjectRules) {
    put("one.txt", "one");
    put("two.txt", "two");

    const int assigned = open(NEW_NUMBER, "one.txt", FileMode::ReadOnly);
    const int another = open(NEW_NUMBER, "one.txt", FileMode::ReadOnly);
    EXPECT_GE(assigned, FIRST_ASSIGNED_NUMBER);
    EXPECT_GE(another, FIRST_ASSIGNED_NUMBER);
    EXPECT_NE(assigned, another);

    // Opening under a used number closes the file that had it, even when the new open fails.
    ASSERT_EQ(open(7, "one.txt", FileMode::Append), 7);
    ASSERT_EQ(open(7, "two.txt", FileMode::ReadOnly), 7);
    EXPECT_EQ(readRest(7), "two");
    EXPECT_NE(open(NEW_NUMBER, "one.txt", FileMode::Append), NO_OBJECT)
        << "the replaced file still held its lock";
    EXPECT_EQ(openFile(7, "missing.txt", FileMode::ReadOnly), NO_OBJECT);
    EXPECT_FALSE(fileIsOpen(7));
    EXPECT_FALSE(fileExists("missing.txt")) << "a read-only open created the file";

    // A number that names no file: nothing happens, reads give nothing, loops over it end.
    writeText(7, "x", true);
    EXPECT_EQ(readLine(7), "");
    EXPECT_EQ(readRest(7), "");
    EXPECT_EQ(fileLength(7), 0);
    EXPECT_TRUE(atEndOfFile(7));
}

TEST_F(FilesTest, ReadWriteCreatesAndSeeks) {
    const int file = open(NEW_NUMBER, "data.txt", FileMode::ReadWrite);
    ASSERT_NE(file, NO_OBJECT);
    writeText(file, "hello", true);
    EXPECT_EQ(fileLength(file), 7);
    seekFile(file, 2);
    EXPECT_EQ(readRest(file), "llo\r\n");
}

TEST_F(FilesTest, FolderIsNoFile) {
    ASSERT_EQ(mkdir("folder", 0700), 0);
    EXPECT_EQ(openFile(NEW_NUMBER, "folder", FileMode::ReadWrite), NO_OBJECT);
    EXPECT_EQ(openFile(NEW_NUMBER, "folder", FileMode::ReadOnly), NO_OBJECT);
    EXPECT_FALSE(fileExists("folder"));
}

// A pipe would hold an open until some writer came, and a device would give bytes for ever: only
// regular files open, at once, whatever the name says.
TEST_F(FilesTest, PipesAndDevicesAreRefusedWithoutWaiting) {
    ASSERT_EQ(mkfifo("history.txt", 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", "settings.con"), 0);
    ASSERT_EQ(symlink("missing.txt", "dangling.txt"), 0);
    for (const char* name : {"history.txt", "settings.con"})
        for (FileMode mode : {FileMode::ReadOnly, FileMode::ReadWrite, FileMode::Append}) {
            EXPECT_EQ(openFile(NEW_NUMBER, name, mode), NO_OBJECT) << name;
            EXPECT_FALSE(fileExists(name)) << name;
        }
    EXPECT_EQ(openFile(NEW_NUMBER, "", FileMode::ReadWrite), NO_OBJECT);
    EXPECT_EQ(openFile(NEW_NUMBER, "dangling.txt", FileMode::ReadOnly), NO_OBJECT);
}

TEST_F(FilesTest, ReplaceWritesWholeFileAndLeavesNoTemporaryFile) {
    put("settings.con", std::string(500, 'x'));
    EXPECT_TRUE(replaceFile("settings.con", "new\r\n"));
    EXPECT_EQ(contentOf("settings.con"), "new\r\n");
    EXPECT_TRUE(replaceFile("fresh.con", "a"));
    EXPECT_EQ(entries(), std::vector<std::string>({"fresh.con", "settings.con"}));
}

// The file a link leads to is replaced and the link kept; the file keeps its permissions.
TEST_F(FilesTest, ReplaceKeepsLinksAndPermissions) {
    ASSERT_EQ(mkdir("real", 0700), 0);
    put("real/settings.con", "old");
    ASSERT_EQ(chmod("real/settings.con", 0640), 0);
    ASSERT_EQ(symlink("real/settings.con", "settings.con"), 0);

    EXPECT_TRUE(replaceFile("settings.con", "new"));
    struct stat link = {}, real = {};
    ASSERT_EQ(lstat("settings.con", &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the link was replaced by a file";
    EXPECT_EQ(contentOf("real/settings.con"), "new");
    ASSERT_EQ(stat("real/settings.con", &real), 0);
    EXPECT_EQ(real.st_mode & 07777, 0640u);
    EXPECT_EQ(scratch::entriesOf("real"), std::vector<std::string>({"settings.con"}));
}

TEST_F(FilesTest, ReplaceRefusesAFolderAndALoopOfLinks) {
    ASSERT_EQ(mkdir("settings.con", 0700), 0);
    ASSERT_EQ(symlink("loop.con", "loop.con"), 0);
    EXPECT_FALSE(replaceFile("settings.con", "x"));
    EXPECT_FALSE(replaceFile("loop.con", "x"));
    EXPECT_TRUE(scratch::entriesOf("settings.con").empty());
    EXPECT_EQ(entries(), std::vector<std::string>({"loop.con", "settings.con"}));
}

TEST_F(FilesTest, ReplaceRefusedInMissingFolder) {
    EXPECT_FALSE(replaceFile("nowhere/settings.con", "x"));
    EXPECT_TRUE(entries().empty());
}

TEST_F(FilesTest, ReadOnlyFileIsNeitherReplacedNorOpenedForWriting) {
    put("settings.con", "old");
    ASSERT_EQ(chmod("settings.con", S_IRUSR | S_IRGRP), 0);
    if (!permissionsAreEnforced("settings.con")) GTEST_SKIP() << "permissions not enforced (root)";

    EXPECT_FALSE(replaceFile("settings.con", "new"));
    EXPECT_EQ(openFile(NEW_NUMBER, "settings.con", FileMode::ReadWrite), NO_OBJECT);
    EXPECT_EQ(openFile(NEW_NUMBER, "settings.con", FileMode::Append), NO_OBJECT);
    EXPECT_NE(open(NEW_NUMBER, "settings.con", FileMode::ReadOnly), NO_OBJECT);
    EXPECT_EQ(contentOf("settings.con"), "old");
    EXPECT_EQ(entries(), std::vector<std::string>({"settings.con"}));
}

// The folder downloads go into: made with its parents, named by its absolute path.
TEST_F(FilesTest, DownloadFolderIsMadeWithItsParents) {
    put("fichier", "x");
    const std::string here = std::filesystem::current_path().string();
    const struct {
        const char* folder;
        std::string made;
    } cases[] = {
        {"pages/du jour", here + "/pages/du jour"},
        {"pages/du jour/", here + "/pages/du jour"},
        {"./pages/../autres", here + "/autres"},
        {"fichier", ""},
        {"fichier/sous", ""},
        {"", here},
    };
    for (const auto& c : cases)
        EXPECT_EQ(makeFolder(c.folder), c.made) << c.folder;
    EXPECT_TRUE(std::filesystem::is_directory("pages/du jour"));
    EXPECT_EQ(makeFolder(here + "/pages"), here + "/pages") << "an existing folder";
}

TEST(UserDownloadFolder, EndsWithSeparator) {
    const std::string folder = userDownloadFolder();
    ASSERT_FALSE(folder.empty());
#ifdef _WIN32
    EXPECT_EQ(folder, "C:\\");
#else
    EXPECT_TRUE(folder.ends_with('/')) << folder;
#endif
}

// The desktop's list of the user's folders names the download folder; without it, or with a value
// it cannot mean, ~/Downloads. Read on each call: the list may change while the program runs.
TEST(UserDownloadFolder, TheDesktopsListNamesItElseTheHomesDownloadsFolder) {
    const scratch::Folder home;
    ASSERT_TRUE(home.isValid());
    const scratch::Variable homeVariable("HOME", home.path());
    const scratch::Variable configuration("XDG_CONFIG_HOME", home.filePath("config"));
    ASSERT_EQ(mkdir(home.filePath("config").c_str(), 0700), 0);
    const std::string list = home.filePath("config/user-dirs.dirs");
    const std::string downloads = home.filePath("Downloads/");
    const struct {
        const char* what;
        std::optional<std::string> lines;
        std::string folder;
    } cases[] = {
        {"no list", std::nullopt, downloads},
        {"under the home", "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n",
         home.filePath("Téléchargements/")},
        {"the home itself", "XDG_DOWNLOAD_DIR=\"$HOME\"\n", home.path() + "/"},
        {"absolute, separator kept once", "XDG_DOWNLOAD_DIR=\"/srv/pages//\"\n", "/srv/pages/"},
        {"last line counts",
         "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\nXDG_DOWNLOAD_DIR=\"/a\"\nXDG_DOWNLOAD_DIR=\"/b\"\n",
         "/b/"},
        {"other keys only", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n# XDG_DOWNLOAD_DIR=\"/x\"\n",
         downloads},
        {"empty value", "XDG_DOWNLOAD_DIR=\"\"\n", downloads},
        {"relative value", "XDG_DOWNLOAD_DIR=\"pages\"\n", downloads},
        {"another variable", "XDG_DOWNLOAD_DIR=\"$HOMEPAGE/x\"\n", downloads},
        {"no line end", "XDG_DOWNLOAD_DIR=/srv/x", "/srv/x/"},
    };
    for (const auto& c : cases) {
        std::remove(list.c_str());
        if (c.lines) {
            ASSERT_TRUE(scratch::put(list, *c.lines));
        }
        EXPECT_EQ(userDownloadFolder(), c.folder) << c.what;
    }
    // Without XDG_CONFIG_HOME the list is in ~/.config.
    const scratch::Variable noConfiguration("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(userDownloadFolder(), downloads);
    ASSERT_EQ(mkdir(home.filePath(".config").c_str(), 0700), 0);
    ASSERT_TRUE(scratch::put(home.filePath(".config/user-dirs.dirs"), "XDG_DOWNLOAD_DIR=\"/d\"\n"));
    EXPECT_EQ(userDownloadFolder(), "/d/");
    const scratch::Variable noHome("HOME", std::nullopt);
    EXPECT_EQ(userDownloadFolder(), "/Downloads/");
}

// $TMPDIR when set, else /tmp; a folder that is not there is still the one named, never the
// root folder, so that nothing is made elsewhere instead.
TEST(TemporaryFolder, IsTheOneNamedEvenWhenMissing) {
    const scratch::Folder folder;
    ASSERT_TRUE(folder.isValid());
    const struct {
        std::optional<std::string> variable;
        std::string folder;
    } cases[] = {
        {std::nullopt, "/tmp/"},
        {"", "/tmp/"},
        {folder.path(), folder.path() + "/"},
        {folder.path() + "/", folder.path() + "/"},
        {folder.filePath("missing"), folder.filePath("missing/")},
    };
    for (const auto& c : cases) {
        const scratch::Variable temporary("TMPDIR", c.variable);
        EXPECT_EQ(temporaryFolder(), c.folder) << c.variable.value_or("(unset)");
    }
}

} // namespace
