#include "platform/dialogs/dialogs.h"
#include "platform/numbers.h"
#include "support/http_server.h"
#include "support/views_in_a_container.h"
#include "support/wait.h"
#include "webview/web_view.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class PageQuestionsTest : public ViewsInAContainer {
protected:
    void SetUp() override {
        ViewsInAContainer::SetUp();
        platform::answerDialogsFromQueue(true);
    }
    void TearDown() override {
        ViewsInAContainer::TearDown();
        platform::answerDialogsFromQueue(false);
    }

    // Loads the address and waits until the view is done with it.
    static bool load(int view, const std::string& address) {
        webview::navigate(view, address);
        return waitUntil(
            [&] { return webview::currentAddress(view) == address && !webview::isBusy(view); });
    }
};

// A site behind Basic sign-in: "Ouvert" for ana with her password, "Refusé" otherwise.
HttpAnswer lockedPage() {
    HttpAnswer answer = HttpAnswer::html("<title>Ouvert</title>secret");
    answer.basicCredentials = "ana:s3cret";
    answer.basicRealm = "Coffre <b>fort</b>";
    answer.refusalBody = "<title>Refusé</title>identifiez-vous";
    return answer;
}

TEST_F(PageQuestionsTest, SignInNamesSiteAndRealmAndCancelShowsTheSitesRefusal) {
    HttpServer server;
    server.route("/coffre", lockedPage());
    int view = openView({});

    ASSERT_TRUE(load(view, server.url("/coffre")));
    EXPECT_EQ(webview::pageTitle(view), "Refusé");
    const std::vector<platform::DialogRecord> asked = platform::takeDialogRecords();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].kind, "sign-in");
    EXPECT_NE(asked[0].text.find(server.url("")), std::string::npos) << asked[0].text;
    EXPECT_NE(asked[0].text.find("« Coffre <b>fort</b> »"), std::string::npos) << asked[0].text;
}

TEST_F(PageQuestionsTest, SignInIsAskedAgainAfterAWrongPasswordAndOpensThePage) {
    HttpServer server;
    server.route("/coffre", lockedPage());
    int view = openView({});
    platform::queueDialogAnswer("ana\nfaux");
    platform::queueDialogAnswer("ana\ns3cret");

    ASSERT_TRUE(load(view, server.url("/coffre")));
    EXPECT_EQ(webview::pageTitle(view), "Ouvert");
    EXPECT_EQ(platform::takeDialogRecords().size(), 2);
}

TEST_F(PageQuestionsTest, UntrustedCertificateIsRefusedByDefaultAndContinuerHoldsForTheRun) {
    HttpServer server(untrustedTlsIdentity());
    for (const char* path : {"/", "/encore", "/autre"})
        server.route(path, HttpAnswer::html("<title>Sûr</title>chiffré"));
    int view = openView({});

    ASSERT_TRUE(load(view, server.url("/")));
    EXPECT_NE(webview::pageTitle(view), "Sûr");
    EXPECT_TRUE(server.requests().empty());
    std::vector<platform::DialogRecord> asked = platform::takeDialogRecords();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].kind, "question");
    EXPECT_NE(asked[0].text.find("127.0.0.1"), std::string::npos) << asked[0].text;
    EXPECT_NE(asked[0].text.find("autorité de confiance"), std::string::npos) << asked[0].text;

    platform::queueDialogAnswer("Continuer");
    ASSERT_TRUE(load(view, server.url("/encore")));
    EXPECT_EQ(webview::pageTitle(view), "Sûr");
    EXPECT_EQ(platform::takeDialogRecords().size(), 1);

    // Accepted once, the host's certificate is not questioned again, in this view or another.
    int other = openView({});
    ASSERT_TRUE(load(other, server.url("/autre")));
    EXPECT_EQ(webview::pageTitle(other), "Sûr");
    EXPECT_TRUE(platform::takeDialogRecords().empty());
}

// A page asking to show notifications; its title becomes the answer.
const std::string NOTIFYING_PAGE = "<title>?</title><script>Notification.requestPermission()"
                                   ".then(answer => document.title = answer)</script>";

TEST_F(PageQuestionsTest, PermissionIsRefusedByDefaultGrantedWhenAnsweredAndHeldPerSite) {
    HttpServer refusing;
    HttpServer granting;
    refusing.route("/", HttpAnswer::html(NOTIFYING_PAGE));
    granting.route("/", HttpAnswer::html(NOTIFYING_PAGE));
    int view = openView({});

    ASSERT_TRUE(load(view, refusing.url("/")));
    ASSERT_TRUE(waitUntil([&] { return webview::pageTitle(view) != "?"; }));
    EXPECT_EQ(webview::pageTitle(view), "denied");
    std::vector<platform::DialogRecord> asked = platform::takeDialogRecords();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].kind, "question");
    EXPECT_NE(asked[0].text.find(refusing.url("")), std::string::npos) << asked[0].text;
    EXPECT_NE(asked[0].text.find("afficher des notifications"), std::string::npos) << asked[0].text;

    platform::queueDialogAnswer("Autoriser");
    ASSERT_TRUE(load(view, granting.url("/")));
    ASSERT_TRUE(waitUntil([&] { return webview::pageTitle(view) != "?"; }));
    EXPECT_EQ(webview::pageTitle(view), "granted");
    EXPECT_EQ(platform::takeDialogRecords().size(), 1);

    // Each site keeps its answer without a new question.
    for (HttpServer* site : {&refusing, &granting}) {
        ASSERT_TRUE(load(view, site->url("/")));
        ASSERT_TRUE(waitUntil([&] { return webview::pageTitle(view) != "?"; }));
        EXPECT_EQ(webview::pageTitle(view), site == &refusing ? "denied" : "granted");
    }
    EXPECT_TRUE(platform::takeDialogRecords().empty());
}

} // namespace
