// What the view says and makes of text, the same for both engines: sizes and progress of
// downloads, the sites questions name, the pages shown instead of a site's, typed addresses.

#include "platform/text/utf8_text.h"
#include "webview/addresses.h"
#include "webview/download_names.h"
#include "webview/download_texts.h"
#include "webview/notice_pages.h"
#include "webview/page_question_texts.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

const std::string NARROW_SPACE = "\u202f";

TEST(DownloadTexts, SizesAreWrittenTheFrenchWay) {
    const struct {
        std::int64_t bytes;
        std::string text;
    } cases[] = {
        {0, "0 octets"},
        {1023, "1023 octets"},
        {1024, "1,0 Ko"},
        {1536, "1,5 Ko"},
        {1000 * 1024, "1" + NARROW_SPACE + "000,0 Ko"},
        {std::int64_t(3.4 * 1024 * 1024), "3,4 Mo"},
        {std::int64_t(1.2 * 1024 * 1024 * 1024), "1,2 Go"},
        {std::int64_t(1) << 50, "1" + NARROW_SPACE + "024,0 To"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sizeText(c.bytes), c.text) << c.bytes;
}

TEST(DownloadTexts, ProgressNamesTheShareAndStaysRightForTheLargestSizes) {
    EXPECT_EQ(progressText(0, 0), "En cours : 0 octets reçus");
    EXPECT_EQ(progressText(2048, -1), "En cours : 2,0 Ko reçus");
    EXPECT_EQ(progressText(512, 1024), "En cours : 50 % (512 octets sur 1,0 Ko)");
    // A hundred times the bytes would overflow 64 bits; the share is rounded down.
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    EXPECT_TRUE(progressText(most / 2, most).starts_with("En cours : 49 % ("))
        << progressText(most / 2, most);
    EXPECT_TRUE(progressText(most, most).starts_with("En cours : 100 % ("));
}

TEST(DownloadTexts, EveryFailureSaysThatNoFileWasKept) {
    for (int failure = int(DownloadFailure::FolderUnwritable);
         failure <= int(DownloadFailure::NotSent); ++failure) {
        const std::string text = failureText(DownloadFailure(failure));
        EXPECT_TRUE(text.starts_with("Échec : l")) << text;
        EXPECT_TRUE(text.ends_with(", aucun fichier gardé")) << text;
    }
    EXPECT_EQ(failureText(DownloadFailure::DiskFull),
              "Échec : le disque est plein, aucun fichier gardé");
}

TEST(DownloadNames, BytesThatAreNoTextStillGiveAValidName) {
    const std::string name = safeDownloadName("rapport\xff\xfe.txt");
    EXPECT_TRUE(text::isValidUtf8(name));
    EXPECT_EQ(name, "rapport\uFFFD\uFFFD.txt");
    // Control characters of the second range and format characters are replaced too.
    EXPECT_EQ(safeDownloadName("a\u0085b\u200Bc.txt"), "a_b_c.txt");
}

TEST(PageQuestionTexts, TheSiteIsSchemeHostAndPortOnly) {
    const struct {
        std::string address;
        std::string site;
        std::string host;
    } cases[] = {
        {"http://user:secret@Example.ORG:8080/p?q=1#f", "http://example.org:8080",
         "example.org:8080"},
        {"https://example.org/", "https://example.org", "example.org"},
        {"http://[::1]:8080/x", "http://[::1]:8080", "[::1]:8080"},
        {"file:///tmp/page.html", "file:", "file:///tmp/page.html"},
        {"pas une adresse", "pas une adresse", "pas une adresse"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(siteOf(c.address), c.site) << c.address;
        EXPECT_EQ(hostOf(c.address), c.host) << c.address;
    }
}

TEST(PageQuestionTexts, SignInWarnsOfPlainConnectionsAndKeepsTheRealmAsWritten) {
    EXPECT_EQ(
        signInText("http://127.0.0.1:8080/x", "Zone %1 %2", ""),
        "Le site http://127.0.0.1:8080 demande un nom d'utilisateur et un mot de passe.\n"
        "Il indique : « Zone %1 %2 »\n"
        "La connexion à ce site n'est pas chiffrée : le mot de passe peut être lu en chemin.");
    EXPECT_EQ(signInText("https://example.org/", "", ""),
              "Le site https://example.org demande un nom d'utilisateur et un mot de passe.");
    EXPECT_EQ(signInText("http://example.org/", "", "proxy:3128"),
              "Le proxy proxy:3128 demande un nom d'utilisateur et un mot de passe pour aller sur "
              "http://example.org.");
}

TEST(PageQuestionTexts, AFeatureNeverGrantedHasNoQuestion) {
    EXPECT_TRUE(featureRequest(SiteFeature::Other).empty());
    EXPECT_EQ(permissionQuestion("https://example.org/page", SiteFeature::Notifications),
              "Le site https://example.org demande à afficher des notifications.\n\n"
              "Autoriser ce site jusqu'à la fermeture du navigateur ?");
}

TEST(NoticePages, TheErrorPageNamesHostAndReasonAsText) {
    const std::string page = loadErrorPage("<b>hôte</b>", "le serveur \"refuse\" & <script>");
    EXPECT_NE(page.find("La page de &lt;b&gt;hôte&lt;/b&gt; n'a pas pu être chargée"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("Le serveur &quot;refuse&quot; &amp; &lt;script&gt;."), std::string::npos)
        << page;
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("Cliquez sur « Actualiser » pour réessayer."), std::string::npos);
    EXPECT_NE(loadErrorPage("", "x").find("Cette page n'a pas pu être chargée"), std::string::npos);
}

TEST(Addresses, TextWithoutASchemeIsAnHttpAddress) {
    const struct {
        std::string typed;
        std::string address;
    } cases[] = {
        {"www.example.org", "http://www.example.org"},
        {"host:8080/path?next=http://elsewhere", "http://host:8080/path?next=http://elsewhere"},
        {"https://example.org", "https://example.org"},
        {"HTTPS://example.org", "HTTPS://example.org"},
        {"file:///tmp/x.html", "file:///tmp/x.html"},
        {"about:blank", "about:blank"},
        {"view-source://x", "view-source://x"},
        {"1http://x", "http://1http://x"},
        {"mailto:a@b", "http://mailto:a@b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(addressOfText(c.typed), c.address) << c.typed;
}

} // namespace
