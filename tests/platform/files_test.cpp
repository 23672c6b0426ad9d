#include "platform/io/files.h"
#include "platform/gui/qt/objects.h"

#include "support/working_folder.h"
#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace platform;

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
    static void put(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Every line of a file holding the bytes, read until its end.
    static std::vector<std::string> linesOf(const QByteArray& bytes) {
        put("lines.txt", bytes);
        const int file = openFile(NEW_NUMBER, "lines.txt", FileMode::ReadOnly);
        EXPECT_NE(file, NO_OBJECT);
        std::vector<std::string> lines;
        while (!atEndOfFile(file) && lines.size() < 100)
            lines.push_back(readLine(file));
        closeFile(file);
        return lines;
    }
    QStringList entries() const { return folder_.entries(); }

    TemporaryWorkingFolder folder_;
    std::vector<int> opened_;
};

// root writes through any permission bits: a read-only file is only read-only for others.
bool permissionsAreEnforced(const QString& readOnlyPath) {
    return access(QFile::encodeName(readOnlyPath).constData(), W_OK) != 0;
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
    EXPECT_EQ(contentOf("log.txt"), QByteArray("first\r\nhttp://exemple.fr/\xc3\xa9\r\n\r\n"));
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
    QByteArray bytes;
    std::vector<std::string> lines;
};

TEST_F(FilesTest, LinesEndAtAnyLineEndOrZeroByte) {
    const LineCase cases[] = {
        {"crlf", "a\r\nb\r\n", {"a", "b"}},
        {"lone cr", "a\rb\r", {"a", "b"}},
        {"lone lf", "a\nb\n", {"a", "b"}},
        {"zero byte dropped", QByteArray("a\0b", 3), {"a", "b"}},
        {"last line without end", "a\r\nb", {"a", "b"}},
        {"blank lines", "a\n\nb\r\rc\r\n\r\nd", {"a", "", "b", "", "c", "", "d"}},
        {"lf then crlf", "a\n\r\nb", {"a", "", "b"}},
        {"utf-8", "caf\xc3\xa9\r\n", {"café"}},
        {"empty file", "", {}},
        {"only a line end", "\r\n", {""}},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(linesOf(c.bytes), c.lines) << c.name;
}

// readLine looks ahead a block at a time (4096 bytes from the line's start) through the file's
// own buffer (16384 bytes from the file's start): lines and line ends straddling either edge.
TEST_F(FilesTest, LinesReadWholeAcrossLookAheadBlocks) {
    const int BLOCK = 4096;
    const int BUFFER = 16384;
    const QByteArray a(1, 'a');
    const std::string eAcute = "é", euro = "€";
    const auto as = [](int count) { return std::string(count, 'a'); };
    const LineCase cases[] = {
        {"line over several blocks", a.repeated(3 * BLOCK + 5) + "\r\nb", {as(3 * BLOCK + 5), "b"}},
        {"CR ends a block, LF starts the next",
         a.repeated(BLOCK - 1) + "\r\nb",
         {as(BLOCK - 1), "b"}},
        {"CR ends a later block", a.repeated(2 * BLOCK - 1) + "\r\nb", {as(2 * BLOCK - 1), "b"}},
        {"CR ends a block, CR starts the next",
         a.repeated(BLOCK - 1) + "\r\rb",
         {as(BLOCK - 1), "", "b"}},
        {"zero byte ends a block",
         a.repeated(BLOCK - 1) + QByteArray("\0b", 2),
         {as(BLOCK - 1), "b"}},
        {"line end starts a block", a.repeated(BLOCK) + "\r\nb", {as(BLOCK), "b"}},
        {"two-byte character split",
         a.repeated(BLOCK - 1) + "\xc3\xa9\n",
         {as(BLOCK - 1) + eAcute}},
        {"three-byte character split after two",
         a.repeated(BLOCK - 2) + "\xe2\x82\xac",
         {as(BLOCK - 2) + euro}},
        {"CR ends the file buffer",
         "x\n" + a.repeated(BUFFER - 3) + "\r\nb",
         {"x", as(BUFFER - 3), "b"}},
        {"character split by the file buffer",
         "x\n" + a.repeated(BUFFER - 3) + "\xc3\xa9\r\n",
         {"x", as(BUFFER - 3) + eAcute}},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(linesOf(c.bytes), c.lines) << c.name;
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
    ASSERT_TRUE(QDir().mkdir("folder"));
    EXPECT_EQ(openFile(NEW_NUMBER, "folder", FileMode::ReadWrite), NO_OBJECT);
    EXPECT_EQ(openFile(NEW_NUMBER, "folder", FileMode::ReadOnly), NO_OBJECT);
    EXPECT_FALSE(fileExists("folder"));
}

TEST_F(FilesTest, ReplaceWritesWholeFileAndLeavesNoTemporaryFile) {
    put("settings.con", QByteArray(500, 'x'));
    EXPECT_TRUE(replaceFile("settings.con", "new\r\n"));
    EXPECT_EQ(contentOf("settings.con"), "new\r\n");
    EXPECT_TRUE(replaceFile("fresh.con", "a"));
    EXPECT_EQ(entries(), QStringList({"fresh.con", "settings.con"}));
}

TEST_F(FilesTest, ReplaceRefusedInMissingFolder) {
    EXPECT_FALSE(replaceFile("nowhere/settings.con", "x"));
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(FilesTest, ReadOnlyFileIsNeitherReplacedNorOpenedForWriting) {
    put("settings.con", "old");
    ASSERT_TRUE(QFile::setPermissions("settings.con", QFile::ReadOwner | QFile::ReadGroup));
    if (!permissionsAreEnforced("settings.con")) GTEST_SKIP() << "permissions not enforced (root)";

    EXPECT_FALSE(replaceFile("settings.con", "new"));
    EXPECT_EQ(openFile(NEW_NUMBER, "settings.con", FileMode::ReadWrite), NO_OBJECT);
    EXPECT_EQ(openFile(NEW_NUMBER, "settings.con", FileMode::Append), NO_OBJECT);
    EXPECT_NE(open(NEW_NUMBER, "settings.con", FileMode::ReadOnly), NO_OBJECT);
    EXPECT_EQ(contentOf("settings.con"), "old");
    EXPECT_EQ(entries(), QStringList({"settings.con"}));
}

TEST(UserDownloadFolder, EndsWithSeparator) {
    const std::string folder = userDownloadFolder();
    ASSERT_FALSE(folder.empty());
#ifdef Q_OS_WIN
    EXPECT_EQ(folder, "C:\\");
#else
    EXPECT_TRUE(folder.ends_with('/')) << folder;
#endif
}

} // namespace
