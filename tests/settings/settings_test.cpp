/*
 * Checks the browser's settings text and file against concrete bytes. It covers how a number field
 * is read, the exact text written for a record, the background colour made from its channels,
 * which download folder is in effect, and how readSettings and writeSettings treat settings.con.
 * The file tests each write settings.con with putSettings, call the code under test, then compare
 * the resulting BrowserSettings record and the bytes and names left in the working folder. The
 * record helper takes its eight values in the order the file lists its keys, so expected records
 * read like the text.
 */
#include "platform/io/files.h"
#include "settings/browser_settings.h"
#include "settings/settings_file.h"
#include "settings/settings_text.h"

#include "support/working_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

// Lets googletest show a failed comparison of records field by field. It sits outside the
// anonymous namespace, where googletest's lookup by argument type finds it.
void PrintTo(const BrowserSettings& s, std::ostream* out) {
    *out << "{blue " << s.backgroundBlue << ", red " << s.backgroundRed << ", green "
         << s.backgroundGreen << ", folder \"" << s.downloadFolder << "\", hist "
         << s.historyEnabled << ", popup " << s.blockPopups << ", statusbar " << s.showStatusBar
         << ", fav " << s.showFavourites << "}";
}

namespace {

// The exact text defaultSettings("C:\\") gives, with CR LF line ends: 36 + 10 + 10 + 11 + 15 + 9 =
// 91 bytes, as checked below.
const std::string WINDOWS_DEFAULT_FILE = "//COLOR/BLUE:152/RED:63/GREEN:105/\r\n"
                                         "/DL:C:\\/\r\n"
                                         "/HIST:1/\r\n"
                                         "/POPUP:1/\r\n"
                                         "/STATUSBAR:1/\r\n"
                                         "/FAV:0/\r\n";

// Each test runs in an empty working folder of its own.
class SettingsFileTest : public testing::Test {
protected:
    // Stops the test before any relative file name is used if the temporary folder could not be
    // made.
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    static void putSettings(const std::string& bytes) {
        // A fatal assertion in a helper only leaves the helper, so the calling test goes on after
        // a failed write.
        ASSERT_TRUE(putFile("settings.con", bytes));
    }
    // Read back so a test can see whether the code under test rewrote the file.
    static std::string settingsBytes() { return contentOf("settings.con"); }
    // The names present in the working folder, used to show that no extra or temporary file is
    // left behind.
    std::vector<std::string> entries() const { return folder_.entries(); }
    // Only the owner may enter, read or write; nobody writes (root writes through any bits).
    static void keepOnly(const fs::path& path, fs::perms kept) {
        // replace sets the mode to exactly kept and drops every other bit.
        fs::permissions(path, kept, fs::perm_options::replace);
    }
    // Asks the system rather than reading the bits, so a run as root, which may write anyway, is
    // detected and the test skips.
    static bool cannotWrite(const fs::path& path) { return access(path.c_str(), W_OK) != 0; }

    TemporaryWorkingFolder folder_;
};

struct NumberCase {
    const char* text;
    int32_t value;
};

// Worked cases: "$FG" reads hex up to the G, so F gives 15. "%102" reads binary up to the 2, so 10
// gives 2. "4294967297" is 2^32 + 1, whose low 32 bits are 1, and "-4294967295" is -(2^32 - 1),
// also 1. The sign must touch the digits or the "$" and "%", so "- 5" and "$-5" give 0.
TEST(SettingsNumber, FollowsTheNumberRule) {
    const NumberCase cases[] = {
        {"12", 12},
        {" 12", 12},
        {" \t 12", 12},
        {"+7", 7},
        {"-3", -3},
        {"12abc", 12},
        {"12/", 12},
        {"$FF", 255},
        {"$ff", 255},
        {"-$10", -16},
        {"$FG", 15},
        {"%101", 5},
        {"%102", 2},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"$", 0},
        {"%", 0},
        {"$-5", 0},
        {"- 5", 0},
        {"\n5", 0},
        {"007", 7},
        // The value is formed in 64 bits and its low 32 bits are kept.
        {"2147483647", 2147483647},
        {"2147483648", INT32_MIN},
        {"4294967297", 1},
        {"-4294967295", 1},
        {"$FFFFFFFF", -1},
        {"$1FFFFFFFE", -2},
        {"%100000000000000000000000000000000", 0},
        // Beyond 64 bits the digits wrap, never overflow.
        {"99999999999999999999999", -159383553},
        {"$FFFFFFFFFFFFFFFFFFFFFFFF12345678", 0x12345678},
    };
    // The quoted input is printed with each failure, so empty and whitespace-only inputs stay
    // readable.
    for (const NumberCase& c : cases)
        EXPECT_EQ(readSettingsNumber(c.text), c.value) << '"' << c.text << '"';
    // Digits of other scripts are not digits of the rule.
    EXPECT_EQ(readSettingsNumber("١٢"), 0);
}

TEST(SettingsText, DefaultFileForWindowsFolderIsThe91Bytes) {
    const std::string text = settingsFileText(defaultSettings("C:\\"));
    EXPECT_EQ(text, WINDOWS_DEFAULT_FILE);
    EXPECT_EQ(text.size(), 91u);
}

// Fields are written as stored, without clamping: negative or large colours, a HIST of 2 and a
// UTF-8 folder all appear unchanged.
TEST(SettingsText, WritesNumbersAndFolderUnchanged) {
    BrowserSettings settings;
    settings.backgroundRed = -5;
    settings.backgroundGreen = 300;
    settings.backgroundBlue = INT32_MIN;
    settings.downloadFolder = "/home/zoé/Téléchargements/";
    settings.historyEnabled = 2;
    // The closing "/" after a folder ending in "/" gives "//". "\x63" spells "c" because a hex
    // escape would otherwise take the "c" after "\xa9" as one more digit.
    EXPECT_EQ(settingsFileText(settings),
              std::string("//COLOR/BLUE:-2147483648/RED:-5/GREEN:300/\r\n"
                          "/DL:/home/zo\xc3\xa9/T\xc3\xa9l\xc3\xa9\x63hargements//\r\n"
                          "/HIST:2/\r\n/POPUP:0/\r\n/STATUSBAR:1/\r\n/FAV:0/\r\n"));
}

// Channels are taken as read, however large: they spill into their neighbours and the sum wraps,
// never overflows (the sanitizer run would stop on an overflow).
TEST(BrowserSettingsRecord, BackgroundColourOfAnyChannels) {
    // Each expected colour is red + 256 × green + 65536 × blue modulo 2^32, for example 63 + 26880
    // + 9961472 = 9988415 for the first case.
    const struct {
        int32_t red, green, blue;
        uint32_t colour;
    } cases[] = {
        {63, 105, 152, 63u + 256u * 105u + 65536u * 152u},
        {256, 0, 0, 256u},
        {-1, 0, 0, 0xFFFFFFFFu},
        {0, 0, 40000, 65536u * 40000u},
        {0, 32768, 32768, 256u * 32768u + 65536u * 32768u},
        {INT32_MAX, INT32_MAX, INT32_MIN, 0x7FFFFFFFu + 0xFFFFFF00u + 0u},
    };
    for (const auto& c : cases) {
        BrowserSettings settings;
        settings.backgroundRed = c.red;
        settings.backgroundGreen = c.green;
        settings.backgroundBlue = c.blue;
        // Comparing as uint32_t keeps the expectations independent of the sign of
        // backgroundColour's result. Last case: red 0x7FFFFFFF, green 0x7FFFFFFF × 256 =
        // 0xFFFFFF00, and blue INT32_MIN × 65536 = 0 in 32 bits.
        EXPECT_EQ(static_cast<uint32_t>(backgroundColour(settings)), c.colour)
            << c.red << " " << c.green << " " << c.blue;
    }
}

// An empty folder would put the save in the root folder, a Windows one in a folder of that name.
TEST(FolderInEffect, EmptyOrWindowsFoldersMeanTheUsersDownloadFolder) {
    const std::string downloads = platform::userDownloadFolder();
    // A drive letter and colon, alone or followed by a backslash path, counts as a Windows folder,
    // while "C:/pages", relative names and Unix paths are kept as written.
    const struct {
        std::string settings, used;
    } cases[] = {
        {"", downloads},
        {"C:\\", downloads},
        {"d:\\pages\\", downloads},
        {"C:", downloads},
        {"/srv/pages/", "/srv/pages/"},
        {"pages", "pages"},
        {"C:/pages", "C:/pages"},
        {"/", "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(folderInEffect(c.settings), c.used) << c.settings;
}

// A default-constructed record is all zero or empty except showStatusBar, which starts at 1.
TEST(BrowserSettingsRecord, StartsWithInitialValues) {
    const BrowserSettings initial;
    EXPECT_EQ(initial.backgroundRed, 0);
    EXPECT_EQ(initial.backgroundGreen, 0);
    EXPECT_EQ(initial.backgroundBlue, 0);
    EXPECT_EQ(initial.downloadFolder, "");
    EXPECT_EQ(initial.historyEnabled, 0);
    EXPECT_EQ(initial.blockPopups, 0);
    EXPECT_EQ(initial.showStatusBar, 1);
    EXPECT_EQ(initial.showFavourites, 0);
    EXPECT_EQ(platformDefaultSettings(), defaultSettings(platform::userDownloadFolder()));
}

// Parameters follow the order of the keys in the file (BLUE, RED, GREEN, DL, HIST, POPUP,
// STATUSBAR, FAV), not red-green-blue.
BrowserSettings record(int32_t blue, int32_t red, int32_t green, const char* folder, int32_t hist,
                       int32_t popup, int32_t statusBar, int32_t fav) {
    BrowserSettings settings;
    settings.backgroundBlue = blue;
    settings.backgroundRed = red;
    settings.backgroundGreen = green;
    settings.downloadFolder = folder;
    settings.historyEnabled = hist;
    settings.blockPopups = popup;
    settings.showStatusBar = statusBar;
    settings.showFavourites = fav;
    return settings;
}

// Whatever the program writes, it reads back: folders keep their own "/", spaces and segments
// named like colour keys; numbers keep their sign and all their bits.
TEST(SettingsText, WrittenTextReadsBackToTheSameRecord) {
    // The folders end in "/" or a backslash, hold spaces at either end, or contain segments such
    // as "RED:x/" that look like keys.
    const char* const folders[] = {
        "C:\\",
        "D:\\Mes pages\\été\\",
        "/root/Downloads/",
        "/home/zoé/Mes Téléchargements/",
        "/home/u/RED:x/",
        "/home/u/BLUE:y/GREEN:z/",
        "/home/u/RED:/",
        "/tmp/ a b / c /",
        " /home/u/ ",
        "/",
        "",
    };
    // One ordinary set of numbers and one of extremes and values beyond 0 and 1, so the sign and
    // all 32 bits must survive.
    const BrowserSettings numbers[] = {
        record(152, 63, 105, "", 1, 1, 1, 0),
        record(INT32_MIN, INT32_MAX, -1, "", 0, 2, -7, 1),
    };
    for (const char* folder : folders)
        for (BrowserSettings written : numbers) {
            written.downloadFolder = folder;
            SCOPED_TRACE(folder);
            // Every field starts different from any written value, so a field the reader fails to
            // set shows as a mismatch.
            BrowserSettings read = record(9, 9, 9, "avant", 9, 9, 9, 9);
            takeSettingsFromText(settingsFileText(written), read);
            EXPECT_EQ(read, written);
        }
}

struct KeyCase {
    const char* name;
    std::string file;
    BrowserSettings expected;
};

TEST_F(SettingsFileTest, TakesEachKeyFromItsFirstOccurrence) {
    // The record before each read, so that fields the file does not name stand out.
    const BrowserSettings before = record(-1, -2, -3, "avant\\", -4, -5, -6, -7);
    // In "colour keys found without their slash", the colour keys are found after any character,
    // and the number rule stops at the first non-digit, so BLUE, RED and GREEN get 1, 2 and 3. The
    // zero-byte case passes its length because a literal would end at the zero: 13 bytes of BLUE
    // and RED, the zero, then 8 bytes holding GREEN that must stay unread.
    const KeyCase cases[] = {
        {"standard layout", WINDOWS_DEFAULT_FILE, defaultSettings("C:\\")},
        {"one line",
         "//COLOR/BLUE:1/RED:2/GREEN:3//DL:D:\\x\\//HIST:0//POPUP:0//STATUSBAR:0//FAV:1/",
         record(1, 2, 3, "D:\\x\\", 0, 0, 0, 1)},
        {"other order",
         "/FAV:1/\n/STATUSBAR:0/\n/HIST:2/\n/DL:dl/\n/POPUP:3/\nGREEN:6/RED:5/BLUE:4/\n",
         record(4, 5, 6, "dl", 2, 3, 0, 1)},
        {"first occurrence wins",
         "BLUE:1/BLUE:9/RED:2/RED:9/GREEN:3/GREEN:9//DL:a//DL:b/"
         "/HIST:1//HIST:9//POPUP:1//POPUP:9//STATUSBAR:1//STATUSBAR:9/"
         "/FAV:1//FAV:9/",
         record(1, 2, 3, "a", 1, 1, 1, 1)},
        {"empty values",
         "BLUE://RED:/GREEN:/\r\n/DL:/\r\n/HIST:/\r\n/POPUP:/\r\n/STATUSBAR:/"
         "\r\n/FAV:/\r\n",
         record(0, 0, 0, "", 0, 0, 0, 0)},
        {"values as the number rule reads them",
         "BLUE: $FF/RED:+7/GREEN:12abc//DL:x//HIST:%101//POPUP:-3//STATUSBAR:abc//FAV:2/",
         record(255, 7, 12, "x", 5, -3, 0, 2)},
        {"folder kept as written", "BLUE:0//DL: C:\\Mes pages\\été\\ //HIST:1/",
         record(0, -2, -3, " C:\\Mes pages\\été\\ ", 1, -5, -6, -7)},
        {"colour keys found without their slash", "xBLUE:1xRED:2xGREEN:3/",
         record(1, 2, 3, "avant\\", -4, -5, -6, -7)},
        // A key the text lacks leaves its field as it was.
        {"missing keys", "//COLOR/BLUE:10/\r\n/HIST:1/\r\n",
         record(10, -2, -3, "avant\\", 1, -5, -6, -7)},
        {"keys matched case-sensitively", "BLUE:1//dl:x//Hist:1//HIST:0/",
         record(1, -2, -3, "avant\\", 0, -5, -6, -7)},
        // Folders keep their own "/": a value ends at the "/" before a line end or a key.
        {"folder holding slashes",
         "//COLOR/BLUE:1/RED:2/GREEN:3/\r\n/DL:/home/zoé/Téléchargements//\r\n/HIST:1/\r\n",
         record(1, 2, 3, "/home/zoé/Téléchargements/", 1, -5, -6, -7)},
        {"folder holding slashes on one line", "BLUE:1//DL:/srv/pages///HIST:0//FAV:1/",
         record(1, -2, -3, "/srv/pages/", 0, -5, -6, 1)},
        {"root folder", "BLUE:1//DL://\r\n", record(1, -2, -3, "/", -4, -5, -6, -7)},
        {"no slash closes the folder: the first one ends it", "BLUE:1//DL:abc/def",
         record(1, -2, -3, "abc", -4, -5, -6, -7)},
        // Without a closing "/" a value runs to the end of the text, less its line end.
        {"no closing slash on folder", "BLUE:1//DL:C:\\pages\r\n",
         record(1, -2, -3, "C:\\pages", -4, -5, -6, -7)},
        {"no closing slash on number", "BLUE:42\r\n",
         record(42, -2, -3, "avant\\", -4, -5, -6, -7)},
        {"key at the very end", "BLUE:5//DL:", record(5, -2, -3, "", -4, -5, -6, -7)},
        {"reading stops at a zero byte", std::string("BLUE:1/RED:2/\0GREEN:3/", 22),
         record(1, 2, -3, "avant\\", -4, -5, -6, -7)},
        // A value never runs past the end of its own line.
        {"spaces after the closing slash", "BLUE:1\r\n/DL:C:\\/ \r\n/HIST:1/\r\n",
         record(1, -2, -3, "C:\\", 1, -5, -6, -7)},
        {"lone line ends", "BLUE:1\n/DL:a/\t\n/HIST:1/\r/FAV:1/",
         record(1, -2, -3, "a", 1, -5, -6, 1)},
        {"no closing slash: the line end ends it", "BLUE:1\r\n/DL:C:\\pages\r\n/HIST:1/",
         record(1, -2, -3, "C:\\pages", 1, -5, -6, -7)},
        {"no slash closes: the first one in the line ends it", "BLUE:1\n/DL:abc/def \n/HIST:1/",
         record(1, -2, -3, "abc", 1, -5, -6, -7)},
        {"pairs on one line between spaces",
         "//COLOR/BLUE:1/RED:2/GREEN:3/ /DL:C:\\/ /HIST:1/ /POPUP:0/ /STATUSBAR:0/\t/FAV:1/",
         record(1, 2, 3, "C:\\", 1, 0, 0, 1)},
        // Only keys that begin with "/" end a folder: its segments may look like colour keys.
        {"folder segments named like colour keys",
         "//COLOR/BLUE:1/RED:2/GREEN:3/\r\n/DL:/home/u/RED:x/BLUE:y//\r\n/HIST:0/\r\n",
         record(1, 2, 3, "/home/u/RED:x/BLUE:y/", 0, -5, -6, -7)},
        {"colour line closing a folder on one line", "/DL:/srv/x////COLOR/BLUE:4/",
         record(4, -2, -3, "/srv/x/", -4, -5, -6, -7)},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        putSettings(c.file);
        // Each case starts from its own fresh copy of before.
        BrowserSettings settings = before;
        readSettings(settings);
        EXPECT_EQ(settings, c.expected);
        // A file that names any setting is only read, never rewritten, even with keys missing or
        // repeated.
        EXPECT_EQ(settingsBytes(), c.file) << "a file holding settings was rewritten";
    }
}

TEST_F(SettingsFileTest, FirstReadWritesDefaultFile) {
    // The history log is held open meanwhile: reading settings leaves it open and writable.
    const int log =
        platform::openFile(platform::NEW_NUMBER, "history.txt", platform::FileMode::Append);
    ASSERT_NE(log, platform::NO_OBJECT);

    BrowserSettings settings;
    // With no settings.con present, the read takes the defaults and writes them out as a new file.
    readSettings(settings);

    const BrowserSettings defaults = defaultSettings(platform::userDownloadFolder());
    EXPECT_EQ(settings, defaults);
    EXPECT_EQ(settingsBytes(), settingsFileText(defaults));
    // Exactly these two names, so no temporary copy remains beside the new file.
    EXPECT_EQ(entries(), std::vector<std::string>({"history.txt", "settings.con"}));
    BrowserSettings again;
    readSettings(again);
    EXPECT_EQ(again, defaults) << "the default file does not read back as the defaults";

    EXPECT_TRUE(platform::fileIsOpen(log));
    platform::writeText(log, "http://a/", true);
    EXPECT_EQ(platform::fileLength(log), 11);
    platform::closeFile(log);
}

TEST_F(SettingsFileTest, TextWithoutSettingsIsReplacedByDefaults) {
    const std::string defaultFile = settingsFileText(platformDefaultSettings());
    // Texts in which no key is found: the record becomes the platform defaults and the file is
    // rewritten. In "other encoding" every letter is followed by a zero byte, and "\0001" is a
    // three-digit octal zero then "1", giving 14 bytes; reading ends at the zero after "B".
    const std::pair<const char*, std::string> cases[] = {
        {"empty file", ""},
        {"lower case keys", "//color/blue:1/red:2/green:3/\r\n/DL:x/\r\n/HIST:0/\r\n"},
        {"zero byte before the key", std::string("\0BLUE:1/", 8)},
        {"other encoding", std::string("B\0L\0U\0E\0:\0001\0/\0", 14)},
        {"only line ends", "\r\n\r\n"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        putSettings(bytes);
        BrowserSettings settings = record(1, 2, 3, "x", 4, 5, 6, 7);
        readSettings(settings);
        EXPECT_EQ(settings, platformDefaultSettings());
        EXPECT_EQ(settingsBytes(), defaultFile);
        EXPECT_EQ(entries(), std::vector<std::string>({"settings.con"}));
    }
}

TEST_F(SettingsFileTest, WrittenSettingsReadBackAndReplaceOldFileWhole) {
    // The old file is 2007 bytes, far longer than the new text, so a write that only overwrote its
    // start would leave a tail.
    putSettings(std::string(2000, 'x') + "BLUE:9/");
    const BrowserSettings saved = record(-7, 256, 0, "/tmp/mes pages/", 0, 1, 0, 1);
    writeSettings(saved);
    EXPECT_EQ(settingsBytes(), settingsFileText(saved));
    EXPECT_EQ(entries(), std::vector<std::string>({"settings.con"}));

    BrowserSettings settings;
    readSettings(settings);
    EXPECT_EQ(settings, saved);
}

TEST_F(SettingsFileTest, ReadOnlyFileIsNotRead) {
    putSettings("BLUE:9/");
    // Owner and group may only read; all write bits are cleared.
    keepOnly("settings.con", fs::perms::owner_read | fs::perms::group_read);
    if (!cannotWrite("settings.con")) GTEST_SKIP() << "permissions not enforced (root)";

    BrowserSettings settings;
    readSettings(settings);
    // A file that cannot be written is neither read nor replaced, and the later write changes
    // nothing either.
    EXPECT_EQ(settings, BrowserSettings());
    EXPECT_EQ(settingsBytes(), "BLUE:9/");

    writeSettings(defaultSettings("C:\\"));
    EXPECT_EQ(settingsBytes(), "BLUE:9/");
    EXPECT_EQ(entries(), std::vector<std::string>({"settings.con"}));
}

// A name that cannot be opened as a file: the read stops at once, whoever runs the test.
TEST_F(SettingsFileTest, UnopenableSettingsEntryIsNotReadNorReplaced) {
    // A directory under the file's name cannot be opened as a file, so this failure does not
    // depend on permissions.
    ASSERT_TRUE(fs::create_directory("settings.con"));
    BrowserSettings settings;
    readSettings(settings);
    EXPECT_EQ(settings, BrowserSettings());
    EXPECT_TRUE(fs::is_directory("settings.con"));
    EXPECT_EQ(entries(), std::vector<std::string>({"settings.con"}));
    EXPECT_TRUE(fs::is_empty("settings.con"));
}

TEST_F(SettingsFileTest, MissingFileInUnwritableFolderIsNotCreated) {
    // The folder stays readable and enterable but not writable, so no new file can be made in it.
    keepOnly(folder_.path(), fs::perms::owner_read | fs::perms::owner_exec);
    if (!cannotWrite(folder_.path())) GTEST_SKIP() << "permissions not enforced (root)";

    BrowserSettings settings;
    readSettings(settings);
    EXPECT_EQ(settings, BrowserSettings());
    EXPECT_TRUE(entries().empty());
}

TEST_F(SettingsFileTest, DefaultsAreTakenEvenWhenTheDefaultFileCannotBeWritten) {
    // The file may be written, but no new file can be made beside it to replace it with.
    putSettings("");
    keepOnly(folder_.path(), fs::perms::owner_read | fs::perms::owner_exec);
    if (!cannotWrite(folder_.path())) GTEST_SKIP() << "permissions not enforced (root)";

    BrowserSettings settings;
    readSettings(settings);
    // The empty file holds no settings, so the defaults are taken. Replacing the file needs a new
    // file in the folder, which cannot be made, so the empty file stays.
    EXPECT_EQ(settings, platformDefaultSettings());
    EXPECT_EQ(settingsBytes(), "");
    EXPECT_EQ(entries(), std::vector<std::string>({"settings.con"}));
}

} // namespace
