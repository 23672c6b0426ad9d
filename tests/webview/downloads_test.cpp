#include "browser/main_window.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gui/downloads_window.h"
#include "platform/gui/user_input.h"
#include "platform/numbers.h"
#include "platform/text/utf8_text.h"
#include "support/browser_session.h"
#include "support/http_server.h"
#include "support/views_in_a_container.h"
#include "support/wait.h"
#include "support/working_folder.h"
#include "webview/download_names.h"
#include "webview/downloads.h"
#include "webview/web_view.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

HttpAnswer attachment(const std::string& fileName, const std::string& body) {
    HttpAnswer answer;
    answer.headers = {{"Content-Type", "application/octet-stream"},
                      {"Content-Disposition", "attachment; filename=\"" + fileName + "\""}};
    answer.body = body;
    return answer;
}

// Sent slowly, so that the test sees it while it runs.
HttpAnswer slowAttachment(const std::string& fileName, const std::string& body) {
    HttpAnswer answer = attachment(fileName, body);
    answer.chunkSize = static_cast<int>(body.size() / 4 + 1);
    answer.delayMs = 250;
    return answer;
}

// The names of the files in the folder, sorted.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names = entriesOf(folder);
    std::erase_if(names, [&](const std::string& name) { return fs::is_directory(folder / name); });
    return names;
}

using Names = std::vector<std::string>;

// The state the downloads window shows for the file; empty when it lists no such file.
std::string stateOf(const std::string& fileName) {
    for (const platform::DownloadRow& row : platform::downloadRows())
        if (row.fileName == fileName) return row.state;
    return {};
}

bool over(const std::string& fileName) {
    const std::string state = stateOf(fileName);
    return state == "Terminé" || state.starts_with("Échec") || state.starts_with("Annulé");
}

class DownloadsTest : public ViewsInAContainer {
protected:
    void SetUp() override {
        ViewsInAContainer::SetUp();
        downloadFolder = folder();
        webview::readDownloadFolderFrom(&downloadFolder);
    }
    void TearDown() override {
        ViewsInAContainer::TearDown();
        platform::closeDownloadsWindow();
        webview::readDownloadFolderFrom(nullptr);
    }

    fs::path folder() const { return home.filePath("téléchargements"); }
    fs::path inFolder(const std::string& name) const { return folder() / name; }
    Names files() const { return filesIn(folder()); }
    // The name a download to the name has in the folder while it is written.
    std::string temporaryName(const std::string& name) const {
        return fs::path(webview::temporaryDownloadPath(inFolder(name))).filename();
    }

    TemporaryFolder home;
    // The text downloads read their folder from, as the settings hold it.
    std::string downloadFolder;
    HttpServer server;
};

TEST_F(DownloadsTest, LinkAndAttachmentAreSavedInTheFolderUnderTheirNames) {
    HttpAnswer data;
    data.headers = {{"Content-Type", "application/octet-stream"}};
    data.body = std::string("\x00\x01\x02"
                            "données",
                            11);
    server.route("/data.bin", data);
    server.route("/link",
                 HttpAnswer::html("<a id=l href=\"/data.bin\">fichier</a>"
                                  "<script>document.getElementById('l').click()</script>"));
    server.route("/report", attachment("rapport annuel.txt", "ligne 1\nligne 2\n"));

    const int linking = openView(server.url("/link"));
    const int direct = openView(server.url("/report"));
    ASSERT_TRUE(waitUntil([] { return over("data.bin") && over("rapport annuel.txt"); }));
    // The pages stay as they were, and are not left loading.
    ASSERT_TRUE(waitUntil([&] { return !webview::isBusy(linking) && !webview::isBusy(direct); }));
    EXPECT_EQ(webview::currentAddress(linking), server.url("/link"));

    // The folder did not exist: the first download made it.
    EXPECT_EQ(files(), Names({"data.bin", "rapport annuel.txt"}));
    EXPECT_EQ(contentOf(inFolder("data.bin")), data.body);
    EXPECT_EQ(contentOf(inFolder("rapport annuel.txt")), "ligne 1\nligne 2\n");
    EXPECT_TRUE(platform::downloadsWindowShown());
    // It comes up in the middle of the screen, as the other windows do, not over the toolbar.
    int downloadWindows = 0;
    const platform::Rect screen = platform::screenArea();
    for (const platform::ShownWindow& window : platform::shownWindows()) {
        if (window.title != "Orvelia - Téléchargements") continue;
        ++downloadWindows;
        // Centres as the toolkits round them: the last pixel of the first half.
        const int offX =
            (window.frame.x + (window.frame.width - 1) / 2) - (screen.x + (screen.width - 1) / 2);
        const int offY =
            (window.frame.y + (window.frame.height - 1) / 2) - (screen.y + (screen.height - 1) / 2);
        EXPECT_LE(std::abs(offX) + std::abs(offY), 2) << offX << "," << offY;
    }
    EXPECT_EQ(downloadWindows, 1);
    for (const platform::DownloadRow& row : platform::downloadRows()) {
        EXPECT_EQ(row.state, "Terminé");
        EXPECT_EQ(row.place, inFolder(row.fileName).string());
    }
}

// The settings record is the folder's one owner: a change of it (the options window, a reading of
// "settings.con") takes effect at the next download, with nothing else to renew.
TEST_F(DownloadsTest, EachDownloadGoesWhereTheSettingsSayWhenItStarts) {
    server.route("/one", attachment("un.txt", "1"));
    server.route("/two", attachment("deux.txt", "2"));
    openView(server.url("/one"));
    ASSERT_TRUE(waitUntil([] { return over("un.txt"); }));
    const fs::path other = home.filePath("ailleurs");
    downloadFolder = other;
    openView(server.url("/two"));
    ASSERT_TRUE(waitUntil([] { return over("deux.txt"); }));
    EXPECT_EQ(files(), Names({"un.txt"}));
    EXPECT_EQ(contentOf(other / "deux.txt"), "2");
    EXPECT_EQ(webview::downloadFolderInUse(), other.string());
}

TEST_F(DownloadsTest, TwoAtOnceUnderOneNameKeepTheirOwnDataAndFinalNamesOnlyWhenComplete) {
    server.route("/first", slowAttachment("même.txt", std::string(4000, 'a')));
    server.route("/second", slowAttachment("même.txt", std::string(3000, 'b')));
    openView(server.url("/first"));
    openView(server.url("/second"));

    ASSERT_TRUE(waitUntil([&] { return files().size() == 2; }));
    // While both run, only their temporary names are in the folder.
    Names temporary = {temporaryName("même (1).txt"), temporaryName("même.txt")};
    std::sort(temporary.begin(), temporary.end());
    EXPECT_EQ(files(), temporary);
    EXPECT_TRUE(stateOf("même.txt").starts_with("En cours : "));
    ASSERT_TRUE(waitUntil([] { return over("même.txt") && over("même (1).txt"); }));

    EXPECT_EQ(files(), Names({"même (1).txt", "même.txt"}));
    const std::set<std::string> contents{contentOf(inFolder("même.txt")),
                                         contentOf(inFolder("même (1).txt"))};
    EXPECT_EQ(contents, std::set<std::string>({std::string(4000, 'a'), std::string(3000, 'b')}));
}

TEST_F(DownloadsTest, ATakenNameIsNeverOverwritten) {
    ASSERT_TRUE(fs::create_directories(folder()));
    ASSERT_TRUE(putFile(inFolder("doc.txt"), "ancien"));
    // A file another program is writing counts as taken too.
    ASSERT_TRUE(
        putFile(webview::temporaryDownloadPath(inFolder("doc (1).txt")), "en cours ailleurs"));
    server.route("/doc", attachment("doc.txt", "nouveau"));

    openView(server.url("/doc"));
    ASSERT_TRUE(waitUntil([] { return over("doc (2).txt"); }));

    EXPECT_EQ(stateOf("doc (2).txt"), "Terminé");
    EXPECT_EQ(contentOf(inFolder("doc.txt")), "ancien");
    EXPECT_EQ(contentOf(inFolder("doc (2).txt")), "nouveau");
}

TEST_F(DownloadsTest, HostileSuggestedNamesStayInsideTheFolder) {
    const std::string longName = std::string(300, 'n') + ".txt";
    server.route("/up", attachment("../dehors.txt", "1"));
    server.route("/absolute", attachment("/tmp/absolu.txt", "2"));
    server.route("/long", attachment(longName, "3"));
    for (const char* path : {"/up", "/absolute", "/long"})
        openView(server.url(path));

    ASSERT_TRUE(waitUntil([&] {
        const std::vector<platform::DownloadRow> rows = platform::downloadRows();
        return rows.size() == 3 && std::all_of(rows.begin(), rows.end(),
                                               [](const auto& row) { return over(row.fileName); });
    }));
    EXPECT_EQ(entriesOf(home.path()), Names({"téléchargements"}));
    EXPECT_FALSE(fs::exists("/tmp/absolu.txt") && contentOf("/tmp/absolu.txt") == "2");
    std::vector<std::string> contents;
    for (const std::string& name : files()) {
        EXPECT_LE(name.size(), MAX_DOWNLOAD_NAME_BYTES) << name;
        EXPECT_TRUE(name.ends_with(".txt")) << name;
        contents.push_back(contentOf(inFolder(name)));
    }
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, Names({"1", "2", "3"}));
}

TEST_F(DownloadsTest, AServerBreakingOffLeavesNoFileAndSaysSo) {
    HttpAnswer broken = attachment("coupé.bin", std::string(200000, 'c'));
    broken.closeAfterBytes = 5000;
    server.route("/broken", broken);

    openView(server.url("/broken"));
    ASSERT_TRUE(waitUntil([] { return over("coupé.bin"); }));

    EXPECT_EQ(
        stateOf("coupé.bin"),
        "Échec : la connexion a été interrompue avant la fin du fichier, aucun fichier gardé");
    EXPECT_EQ(files(), Names());
    EXPECT_TRUE(platform::downloadsWindowShown());
}

TEST_F(DownloadsTest, AFolderThatCannotBeMadeIsSaidAndNothingIsWritten) {
    // A folder inside a file cannot be made, whoever runs the test.
    ASSERT_TRUE(putFile(home.filePath("fichier"), "x"));
    downloadFolder = home.filePath("fichier/dossier");
    server.route("/doc", attachment("doc.txt", "contenu"));

    openView(server.url("/doc"));
    ASSERT_TRUE(waitUntil([] { return over("doc.txt"); }));

    EXPECT_EQ(stateOf("doc.txt"), "Échec : le dossier de téléchargement ne peut pas être créé");
    EXPECT_EQ(entriesOf(home.path()), Names({"fichier"}));
}

TEST(DownloadsEndTest, ClosingTheBrowserMidDownloadLeavesNoFile) {
    HttpServer server;
    server.route("/big", slowAttachment("gros.iso", std::string(100000, 'i')));
    TemporaryFolder folder;
    const std::string downloadFolder = folder.path();
    BrowserSession session;
    webview::readDownloadFolderFrom(&downloadFolder);
    ASSERT_TRUE(session.passUntil([] { return !webview::isBusy(WEB_VIEW_BASE); }));
    webview::navigate(WEB_VIEW_BASE, server.url("/big"));
    ASSERT_TRUE(session.passUntil(
        [&] { return fs::exists(webview::temporaryDownloadPath(folder.filePath("gros.iso"))); }));

    EXPECT_EQ(session.shutDown(), 0);

    EXPECT_TRUE(platform::takeDialogRecords().empty());
    EXPECT_EQ(entriesOf(folder.path()), Names());
    webview::readDownloadFolderFrom(nullptr);
}

// --- Names ---------------------------------------------------------------------------------------

struct NameCase {
    std::string suggested;
    std::string kept;
};

TEST(DownloadNamesTest, SuggestionsBecomePlainNamesInsideTheFolder) {
    const NameCase cases[] = {
        {"rapport.pdf", "rapport.pdf"},
        {"../x", "x"},
        {"..\\..\\x.exe", "x.exe"},
        {"/etc/passwd", "passwd"},
        {"dossier/", FALLBACK_DOWNLOAD_NAME},
        {"..", FALLBACK_DOWNLOAD_NAME},
        {"", FALLBACK_DOWNLOAD_NAME},
        {"   ", FALLBACK_DOWNLOAD_NAME},
        {".bashrc", "bashrc"},
        {"fin. . ", "fin"},
        {"a\nb\tc\x01.txt", "a_b_c_.txt"},
        {"q?<>|*\":.txt", "q_______.txt"},
        {"facture\u202efdp.exe", "facture_fdp.exe"},
        {"résumé été.odt", "résumé été.odt"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(safeDownloadName(c.suggested), c.kept) << c.suggested;
}

TEST(DownloadNamesTest, AnyTextGivesANameThatStaysInsideTheFolder) {
    // Characters that matter to paths and to file systems, and wide ones, each whole.
    const std::vector<std::string> alphabet = {".",    "/",  "\\", " ", "a", ".",
                                               "\x01", "\n", ":",  "*", "?", "\"",
                                               "<",    ">",  "|",  "é", "😀", "\u202e"};
    std::mt19937 random(10);
    for (int i = 0; i < 3000; ++i) {
        std::string suggested;
        const int length = int(random() % 400);
        for (int c = 0; c < length; ++c)
            suggested += alphabet[random() % alphabet.size()];
        const std::string name = safeDownloadName(suggested);
        ASSERT_FALSE(name.empty());
        ASSERT_EQ(name.find_first_of("/\\"), std::string::npos) << name;
        ASSERT_FALSE(name.starts_with('.')) << name;
        ASSERT_LE(name.size(), MAX_DOWNLOAD_NAME_BYTES);
        ASSERT_TRUE(text::isValidUtf8(name)) << "a character cut in half";
        ASSERT_EQ((fs::path("/dossier") / name).lexically_normal(), fs::path("/dossier") / name);
    }
}

TEST(DownloadNamesTest, LongNamesAreCutKeepingTheirExtensionAndWholeCharacters) {
    const std::string longLatin = std::string(300, 'a') + ".tar.gz";
    const std::string kept = safeDownloadName(longLatin);
    EXPECT_EQ(kept.size(), MAX_DOWNLOAD_NAME_BYTES);
    EXPECT_TRUE(kept.ends_with("a.gz"));

    // Two- and four-byte characters are never cut in half.
    std::string wide;
    for (int i = 0; i < 150; ++i)
        wide += "é";
    for (int i = 0; i < 10; ++i)
        wide += "😀";
    wide += ".txt";
    const std::string keptWide = safeDownloadName(wide);
    EXPECT_LE(keptWide.size(), MAX_DOWNLOAD_NAME_BYTES);
    EXPECT_TRUE(text::isValidUtf8(keptWide));
    EXPECT_TRUE(keptWide.ends_with(".txt"));

    // An "extension" too long to be one is cut with the rest.
    const std::string sentence = "x." + std::string(300, 'y');
    EXPECT_EQ(safeDownloadName(sentence).size(), MAX_DOWNLOAD_NAME_BYTES);
}

TEST(DownloadNamesTest, TakenNamesGetTheFirstFreeNumberBeforeTheExtension) {
    const std::set<std::string> taken{"a.txt", "a (1).txt", "b", "c.tar.gz"};
    auto isTaken = [&](const std::string& name) { return taken.contains(name); };
    EXPECT_EQ(freeDownloadName("new.txt", isTaken), "new.txt");
    EXPECT_EQ(freeDownloadName("a.txt", isTaken), "a (2).txt");
    EXPECT_EQ(freeDownloadName("b", isTaken), "b (1)");
    EXPECT_EQ(freeDownloadName("c.tar.gz", isTaken), "c.tar (1).gz");
    EXPECT_EQ(freeDownloadName("z", [](const std::string&) { return true; }), "");
}

} // namespace
