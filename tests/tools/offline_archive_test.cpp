// Saving the page shown for offline reading: the name it is saved under, the trigger on the
// picture, and the two messages.

#include "app/browser_state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gui/events.h"
#include "platform/gui/user_input.h"
#include "platform/io/files.h"
#include "platform/net/http_download.h"
#include "support/browser_session.h"
#include "support/http_server.h"
#include "support/loop_timer.h"
#include "support/nested_steps.h"
#include "support/working_folder.h"
#include "tools/offline_archive.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(ArchiveFileName, IsOnePlainNameInsideTheFolderWhateverTheAddress) {
    struct Case {
        std::string address;
        std::string name; // empty: only the rules below are checked
    };
    const Case cases[] = {
        {"http://exemple.fr", "exemple.fr_.html"},
        {"http://exemple.fr/", "exemple.fr_.html"},
        {"http://exemple.fr:8080/a/b.html?q=1#x", "exemple.fr_a_b-aa6b26a6.html"},
        {"http://exemple.fr/a/b?q=2", "exemple.fr_a_b-a96b2513.html"},
        {"http://exemple.fr/a/b.tar.gz", "exemple.fr_a_b.tar.gz"},
        {"https://moi:secret@exemple.fr/a/dossier/", "exemple.fr_a_dossier_.html"},
        {"http://exemple.fr/a/page", "exemple.fr_a_page.html"},
        {"http://exemple.fr/../../etc/passwd", "exemple.fr_.._.._etc_passwd.html"},
        {"http://exemple.fr/%2e%2e/%2e%2e/x.txt", "exemple.fr__2e_2e__2e_2e_x.txt"},
        {"http://../x", "___x.html"},
        {"http://....../", "_______.html"},
        {"/etc/passwd", "_etc_passwd.html"},
        {"file:///C:/pages/a.htm", "_C__pages_a.htm"},
        {std::string("http://a\0b/c\\d", 14), "a_b_c_d.html"},
        {"http://exemple.fr/été", "exemple.fr__t_.html"},
        {"http://exemple.fr/" + std::string(1000, 'x'), ""},
        {"http://exemple.fr/" + std::string(1000, '.'), ""},
        {"", "_.html"},
    };
    for (const Case& c : cases) {
        const std::string name = archiveFileName(c.address);
        if (!c.name.empty()) {
            EXPECT_EQ(name, c.name) << c.address;
        }
        EXPECT_FALSE(name.starts_with('.')) << name;
        EXPECT_LE(name.size(), 200u) << name;
        EXPECT_TRUE(std::regex_match(name, std::regex("[A-Za-z0-9._-]+"))) << name;
    }
    EXPECT_TRUE(archiveFileName("http://exemple.fr/" + std::string(1000, 'x')).ends_with(".html"));
}

// Two pages that differ only in their query are saved side by side; the same page again replaces
// its copy.
TEST(ArchiveFileName, KeepsPagesThatDifferOnlyInTheirQueryApart) {
    const std::string page = "http://exemple.fr/liste";
    const std::string names[] = {archiveFileName(page), archiveFileName(page + "?page=1"),
                                 archiveFileName(page + "?page=2"),
                                 archiveFileName(page + "?page=2#haut")};
    EXPECT_EQ(names[0], "exemple.fr_liste.html");
    EXPECT_NE(names[1], names[0]);
    EXPECT_NE(names[1], names[2]);
    EXPECT_EQ(names[2], names[3]);
    EXPECT_EQ(archiveFileName(page + "?page=1"), names[1]);
    // A long address keeps its mark and extension within the 200 bytes.
    const std::string longName = archiveFileName(page + std::string(300, 'x') + ".pdf?v=1");
    EXPECT_EQ(longName.size(), 200u);
    EXPECT_TRUE(longName.ends_with(".pdf")) << longName;
}

// The user's mouse on the picture right of "Actualiser".
void click(platform::MouseButton button, bool twice) {
    ASSERT_TRUE(platform::controlExists(mainWindow.offlineSaveImage));
    platform::clickControl(mainWindow.offlineSaveImage, button, twice ? 2 : 1);
}

using platform::MouseButton;

class OfflineArchive : public testing::Test {
protected:
    OfflineArchive() { server.route("/page", HttpAnswer::html("<title>Page</title>to keep")); }

    // The messages the passes up to the end of the queue showed.
    std::vector<platform::DialogRecord> messagesAfter(BrowserSession& session) {
        session.passUntil([] { return platform::queuedEventCount() == 0; });
        session.pass();
        return platform::takeDialogRecords();
    }

    HttpServer server;
};

TEST_F(OfflineArchive, ALeftDoubleClickSavesThePageAndSaysWhere) {
    BrowserSession session({server.url("/page")});
    ASSERT_TRUE(session.passUntil([&] { return loaded(WEB_VIEW_BASE, server.url("/page")); }));
    browserSettings.downloadFolder = session.path("téléchargements/");
    platform::takeDialogRecords();

    for (auto [button, twice] : {std::pair{MouseButton::Left, false},
                                 {MouseButton::Right, false},
                                 {MouseButton::Right, true}}) {
        click(button, twice);
        EXPECT_TRUE(messagesAfter(session).empty())
            << (button == MouseButton::Left ? "left" : "right") << " button, twice " << twice;
    }
    EXPECT_EQ(server.requestCount("/page"), 1);

    click(MouseButton::Left, true);
    const std::vector<platform::DialogRecord> shown = messagesAfter(session);
    const std::string file =
        std::string(session.path("téléchargements/")) + archiveFileName(server.url("/page"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, "Orvelia");
    EXPECT_EQ(shown[0].text,
              server.url("/page") +
                  "\nCette page va être archivée en mode lecture.\nChemin : " + file);
    EXPECT_EQ(contentOf(file), "<title>Page</title>to keep");
}

TEST_F(OfflineArchive, WithNoFolderInTheSettingsThePageGoesToTheUsersDownloadFolder) {
    BrowserSession session({server.url("/page")});
    ASSERT_TRUE(session.passUntil([&] { return loaded(WEB_VIEW_BASE, server.url("/page")); }));
    // The desktop's download folder, as the user's folders name it.
    TemporaryFolder downloads;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(config, nullptr);
    const fs::path userDirs = fs::path(config) / "user-dirs.dirs";
    fs::create_directories(userDirs.parent_path());
    ASSERT_TRUE(putFile(userDirs, "XDG_DOWNLOAD_DIR=\"" + downloads.path() + "\"\n"));
    browserSettings.downloadFolder = "";
    platform::takeDialogRecords();

    click(MouseButton::Left, true);
    const std::vector<platform::DialogRecord> shown = messagesAfter(session);
    const fs::path file = downloads.filePath(archiveFileName(server.url("/page")));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.ends_with("\nChemin : " + file.string())) << shown[0].text;
    EXPECT_EQ(contentOf(file), "<title>Page</title>to keep");
    fs::remove(userDirs);
}

// A logout while a page is saved (the save holds the window) ends the save at once, keeping what
// came, and the run ends with no box left to answer.
TEST_F(OfflineArchive, ATerminationSignalEndsTheSaveAndTheRun) {
    BrowserSession session({server.url("/page")});
    ASSERT_TRUE(session.passUntil([&] { return loaded(WEB_VIEW_BASE, server.url("/page")); }));
    HttpAnswer trickling = HttpAnswer::html(std::string(300, 't'));
    trickling.chunkSize = 1;
    trickling.delayMs = 50; // 15 s in all, every wait short
    server.route("/page", trickling);
    browserSettings.downloadFolder = session.path("");
    platform::takeDialogRecords();
    // The signal comes from another thread once the server has the request, as a logout comes
    // from outside while the save runs.
    std::thread logout([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (server.requestCount("/page") < 2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ::kill(::getpid(), SIGTERM);
    });
    click(MouseButton::Left, true);
    ASSERT_TRUE(session.passUntil([&] { return session.loopEnded(); }, 5000));
    logout.join();
    EXPECT_TRUE(platform::takeDialogRecords().empty());
    // What came before the signal, if anything did.
    const fs::path saved = session.path(archiveFileName(server.url("/page")));
    if (fs::exists(saved)) {
        const std::string kept = contentOf(saved);
        EXPECT_LT(kept.size(), 300u);
        EXPECT_EQ(kept, std::string(kept.size(), 't'));
    }
}

// A logout while the save's message waits for the user: the box goes and the run ends.
TEST_F(OfflineArchive, ATerminationSignalClosesTheMessageAndEndsTheRun) {
    BrowserSession session({server.url("/page")});
    ASSERT_TRUE(session.passUntil([&] { return loaded(WEB_VIEW_BASE, server.url("/page")); }));
    server.route("/page", HttpAnswer::notFound());
    browserSettings.downloadFolder = session.path("");
    // The box is shown for real: the signal comes once it is up. Should it stay, the test takes
    // it away itself after a while, so that a failure does not hang.
    platform::answerDialogsFromQueue(false);
    bool shown = false, leftOpen = false;
    whenDialogShows([&] {
        shown = true;
        ::raise(SIGTERM);
    });
    const LoopTimer rescue(10000, [&] {
        if (platform::shownDialog()) {
            leftOpen = true;
            platform::pressKeyInDialog("Escape");
        }
    });
    click(MouseButton::Left, true);
    ASSERT_TRUE(session.passUntil([&] { return session.loopEnded(); }, 15000));
    platform::answerDialogsFromQueue(true);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(leftOpen) << "the message held the end of the run";
}

TEST_F(OfflineArchive, AFailedSaveSaysSoAndKeepsTheEarlierCopy) {
    BrowserSession session({server.url("/page")});
    ASSERT_TRUE(session.passUntil([&] { return loaded(WEB_VIEW_BASE, server.url("/page")); }));
    browserSettings.downloadFolder = session.path("");
    const fs::path file = session.path(archiveFileName(server.url("/page")));
    ASSERT_TRUE(putFile(file, "earlier copy"));
    server.route("/page", HttpAnswer::notFound());
    platform::takeDialogRecords();

    click(MouseButton::Left, true);
    const std::vector<platform::DialogRecord> shown = messagesAfter(session);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, "Orvelia");
    EXPECT_EQ(shown[0].text, "Impossible de télécharger " + server.url("/page"));
    EXPECT_EQ(contentOf(file), "earlier copy");
}

} // namespace
