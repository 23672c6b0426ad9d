#include "browser/main_window.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gui/downloads_window.h"
#include "platform/gui/qt/objects.h"
#include "platform/numbers.h"
#include "support/browser_session.h"
#include "support/http_server.h"
#include "support/printers.h"
#include "support/views_in_a_container.h"
#include "support/wait.h"
#include "support/qt/qt_bridge.h"
#include "webview/download_names.h"
#include "webview/downloads.h"
#include "webview/qt/profile_downloads.h"
#include "webview/web_view.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

HttpAnswer attachment(const QByteArray& fileName, const QByteArray& body) {
    HttpAnswer answer;
    answer.headers = {{"Content-Type", "application/octet-stream"},
                      {"Content-Disposition",
                       "attachment; filename=\"" + fileName.toStdString() + "\""}};
    answer.body = body.toStdString();
    return answer;
}

// Sent slowly, so that the test sees it while it runs.
HttpAnswer slowAttachment(const QByteArray& fileName, const QByteArray& body) {
    HttpAnswer answer = attachment(fileName, body);
    answer.chunkSize = static_cast<int>(body.size() / 4 + 1);
    answer.delayMs = 250;
    return answer;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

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
        downloadFolder = folder().toStdString();
        webview::readDownloadFolderFrom(&downloadFolder);
    }
    void TearDown() override {
        ViewsInAContainer::TearDown();
        webview::cancelDownloads();
        webview::readDownloadFolderFrom(nullptr);
    }

    QString folder() const { return home.filePath("téléchargements"); }
    QString inFolder(const QString& name) const { return folder() + "/" + name; }
    QStringList files() const {
        return QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    QTemporaryDir home;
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
    EXPECT_EQ(files(), QStringList({"data.bin", "rapport annuel.txt"}));
    EXPECT_EQ(contentOf(inFolder("data.bin")), data.body);
    EXPECT_EQ(contentOf(inFolder("rapport annuel.txt")), "ligne 1\nligne 2\n");
    EXPECT_TRUE(platform::downloadsWindowShown());
    // It comes up in the middle of the screen, as the other windows do, not over the toolbar.
    int downloadWindows = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top->windowTitle() != "Orvelia - Téléchargements") continue;
        ++downloadWindows;
        const QPoint off = top->frameGeometry().center() -
                           QGuiApplication::primaryScreen()->availableGeometry().center();
        EXPECT_LE(off.manhattanLength(), 2) << off.x() << "," << off.y();
    }
    EXPECT_EQ(downloadWindows, 1);
    for (const platform::DownloadRow& row : platform::downloadRows()) {
        EXPECT_EQ(row.state, "Terminé");
        EXPECT_EQ(qs(row.place), inFolder(qs(row.fileName)));
    }
}

// The settings record is the folder's one owner: a change of it (the options window, a reading of
// "settings.con") takes effect at the next download, with nothing else to renew.
TEST_F(DownloadsTest, EachDownloadGoesWhereTheSettingsSayWhenItStarts) {
    server.route("/one", attachment("un.txt", "1"));
    server.route("/two", attachment("deux.txt", "2"));
    openView(server.url("/one"));
    ASSERT_TRUE(waitUntil([] { return over("un.txt"); }));
    const QString other = home.filePath("ailleurs");
    downloadFolder = other.toStdString();
    openView(server.url("/two"));
    ASSERT_TRUE(waitUntil([] { return over("deux.txt"); }));
    EXPECT_EQ(files(), QStringList({"un.txt"}));
    EXPECT_EQ(contentOf(other + "/deux.txt"), "2");
    EXPECT_EQ(webview::downloadFolderInUse(), other.toStdString());
}

TEST_F(DownloadsTest, TwoAtOnceUnderOneNameKeepTheirOwnDataAndFinalNamesOnlyWhenComplete) {
    server.route("/first", slowAttachment("même.txt", QByteArray(4000, 'a')));
    server.route("/second", slowAttachment("même.txt", QByteArray(3000, 'b')));
    openView(server.url("/first"));
    openView(server.url("/second"));

    ASSERT_TRUE(waitUntil([&] { return files().size() == 2; }));
    // While both run, only their temporary names are in the folder.
    EXPECT_EQ(files(), QStringList({"même (1).txt.download", "même.txt.download"}));
    EXPECT_TRUE(stateOf("même.txt").starts_with("En cours : "));
    ASSERT_TRUE(waitUntil([] { return over("même.txt") && over("même (1).txt"); }));

    EXPECT_EQ(files(), QStringList({"même (1).txt", "même.txt"}));
    QSet<QByteArray> contents{contentOf(inFolder("même.txt")), contentOf(inFolder("même (1).txt"))};
    EXPECT_EQ(contents, QSet<QByteArray>({QByteArray(4000, 'a'), QByteArray(3000, 'b')}));
}

TEST_F(DownloadsTest, ATakenNameIsNeverOverwritten) {
    ASSERT_TRUE(QDir().mkpath(folder()));
    ASSERT_TRUE(writeFile(inFolder("doc.txt"), "ancien"));
    // A file another program is writing counts as taken too.
    ASSERT_TRUE(writeFile(inFolder("doc (1).txt.download"), "en cours ailleurs"));
    server.route("/doc", attachment("doc.txt", "nouveau"));

    openView(server.url("/doc"));
    ASSERT_TRUE(waitUntil([] { return over("doc (2).txt"); }));

    EXPECT_EQ(stateOf("doc (2).txt"), "Terminé");
    EXPECT_EQ(contentOf(inFolder("doc.txt")), "ancien");
    EXPECT_EQ(contentOf(inFolder("doc (2).txt")), "nouveau");
}

TEST_F(DownloadsTest, HostileSuggestedNamesStayInsideTheFolder) {
    const QByteArray longName = QByteArray(300, 'n') + ".txt";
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
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"téléchargements"}));
    EXPECT_FALSE(QFile::exists("/tmp/absolu.txt") && contentOf("/tmp/absolu.txt") == "2");
    QByteArrayList contents;
    for (const QString& name : files()) {
        EXPECT_LE(name.toUtf8().size(), MAX_DOWNLOAD_NAME_BYTES) << name.toStdString();
        EXPECT_TRUE(name.endsWith(".txt")) << name.toStdString();
        contents << contentOf(inFolder(name));
    }
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, QByteArrayList({"1", "2", "3"}));
}

TEST_F(DownloadsTest, AServerBreakingOffLeavesNoFileAndSaysSo) {
    HttpAnswer broken = attachment("coupé.bin", QByteArray(200000, 'c'));
    broken.closeAfterBytes = 5000;
    server.route("/broken", broken);

    openView(server.url("/broken"));
    ASSERT_TRUE(waitUntil([] { return over("coupé.bin"); }));

    EXPECT_EQ(
        stateOf("coupé.bin"),
        "Échec : la connexion a été interrompue avant la fin du fichier, aucun fichier gardé");
    EXPECT_EQ(files(), QStringList());
    EXPECT_TRUE(platform::downloadsWindowShown());
}

TEST_F(DownloadsTest, AFolderThatCannotBeMadeIsSaidAndNothingIsWritten) {
    // A folder inside a file cannot be made, whoever runs the test.
    ASSERT_TRUE(writeFile(home.filePath("fichier"), "x"));
    downloadFolder = home.filePath("fichier/dossier").toStdString();
    server.route("/doc", attachment("doc.txt", "contenu"));

    openView(server.url("/doc"));
    ASSERT_TRUE(waitUntil([] { return over("doc.txt"); }));

    EXPECT_EQ(stateOf("doc.txt"), "Échec : le dossier de téléchargement ne peut pas être créé");
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"fichier"}));
}

TEST(DownloadsEndTest, ClosingTheBrowserMidDownloadLeavesNoFile) {
    HttpServer server;
    server.route("/big", slowAttachment("gros.iso", QByteArray(100000, 'i')));
    QTemporaryDir folder;
    const std::string downloadFolder = folder.path().toStdString();
    BrowserSession session;
    webview::readDownloadFolderFrom(&downloadFolder);
    ASSERT_TRUE(session.passUntil([] { return !webview::isBusy(WEB_VIEW_BASE); }));
    webview::navigate(WEB_VIEW_BASE, server.url("/big"));
    ASSERT_TRUE(
        session.passUntil([&] { return QFile::exists(folder.filePath("gros.iso.download")); }));

    EXPECT_EQ(session.shutDown(), 0);

    EXPECT_TRUE(platform::takeDialogRecords().empty());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
    webview::readDownloadFolderFrom(nullptr);
}

// --- Names ---------------------------------------------------------------------------------------

QString safeName(const QString& suggested) {
    return QString::fromStdString(safeDownloadName(suggested.toStdString()));
}

QString freeName(const QString& name, const std::function<bool(const QString&)>& taken) {
    return QString::fromStdString(
        freeDownloadName(name.toStdString(), [&](const std::string& candidate) {
            return taken(QString::fromStdString(candidate));
        }));
}

const QString FALLBACK = QString::fromStdString(FALLBACK_DOWNLOAD_NAME);

struct NameCase {
    QString suggested;
    QString kept;
};

TEST(DownloadNamesTest, SuggestionsBecomePlainNamesInsideTheFolder) {
    const NameCase cases[] = {
        {"rapport.pdf", "rapport.pdf"},
        {"../x", "x"},
        {"..\\..\\x.exe", "x.exe"},
        {"/etc/passwd", "passwd"},
        {"dossier/", FALLBACK},
        {"..", FALLBACK},
        {"", FALLBACK},
        {"   ", FALLBACK},
        {".bashrc", "bashrc"},
        {"fin. . ", "fin"},
        {"a\nb\tc\x01.txt", "a_b_c_.txt"},
        {"q?<>|*\":.txt", "q_______.txt"},
        {QString("facture") + QChar(0x202E) + "fdp.exe", "facture_fdp.exe"},
        {"résumé été.odt", "résumé été.odt"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(safeName(c.suggested), c.kept) << c.suggested.toStdString();
}

TEST(DownloadNamesTest, AnyTextGivesANameThatStaysInsideTheFolder) {
    // Characters that matter to paths and to file systems, and wide ones.
    const QString alphabet = QString::fromUtf8("./\\ a.\x01\n:*?\"<>|é😀") + QChar(0x202E);
    std::mt19937 random(10);
    for (int i = 0; i < 3000; ++i) {
        QString suggested;
        const int length = int(random() % 400);
        for (int c = 0; c < length; ++c) {
            // Never half of the four-byte character.
            const qsizetype at = random() % alphabet.size();
            suggested += alphabet[at].isSurrogate() ? alphabet.mid(alphabet.size() - 3, 2)
                                                    : QString(alphabet[at]);
        }
        const QString name = safeName(suggested);
        ASSERT_FALSE(name.isEmpty());
        ASSERT_FALSE(name.contains('/') || name.contains('\\')) << name.toStdString();
        ASSERT_FALSE(name.startsWith('.')) << name.toStdString();
        ASSERT_LE(name.toUtf8().size(), MAX_DOWNLOAD_NAME_BYTES);
        ASSERT_EQ(QString::fromUtf8(name.toUtf8()), name) << "a character cut in half";
        ASSERT_EQ(QDir::cleanPath("/dossier/" + name), "/dossier/" + name);
    }
}

TEST(DownloadNamesTest, LongNamesAreCutKeepingTheirExtensionAndWholeCharacters) {
    const QString longLatin = QString(300, 'a') + ".tar.gz";
    const QString kept = safeName(longLatin);
    EXPECT_EQ(kept.toUtf8().size(), MAX_DOWNLOAD_NAME_BYTES);
    EXPECT_TRUE(kept.endsWith("a.gz"));

    // Two- and four-byte characters are never cut in half.
    const QString wide = QString(150, QChar(0xe9)) + QString::fromUtf8("😀😀😀😀😀😀😀😀😀😀") + ".txt";
    const QString keptWide = safeName(wide);
    EXPECT_LE(keptWide.toUtf8().size(), MAX_DOWNLOAD_NAME_BYTES);
    EXPECT_EQ(QString::fromUtf8(keptWide.toUtf8()), keptWide);
    EXPECT_TRUE(keptWide.endsWith(".txt"));

    // An "extension" too long to be one is cut with the rest.
    const QString sentence = "x." + QString(300, 'y');
    EXPECT_EQ(safeName(sentence).toUtf8().size(), MAX_DOWNLOAD_NAME_BYTES);
}

TEST(DownloadNamesTest, TakenNamesGetTheFirstFreeNumberBeforeTheExtension) {
    const QStringList taken{"a.txt", "a (1).txt", "b", "c.tar.gz"};
    auto isTaken = [&](const QString& name) { return taken.contains(name); };
    EXPECT_EQ(freeName("new.txt", isTaken), "new.txt");
    EXPECT_EQ(freeName("a.txt", isTaken), "a (2).txt");
    EXPECT_EQ(freeName("b", isTaken), "b (1)");
    EXPECT_EQ(freeName("c.tar.gz", isTaken), "c.tar (1).gz");
    EXPECT_EQ(freeName("z", [](const QString&) { return true; }), QString());
}

} // namespace
