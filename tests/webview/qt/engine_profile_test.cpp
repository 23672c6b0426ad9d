// The engine's persistent profile belongs to one copy of the browser at a time: read through Qt
// WebEngine's own profile object, which no other engine has.

#include "webview/qt/engine_profile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <gtest/gtest.h>
#include <sys/file.h>

namespace {

TEST(EngineProfile, ACopyThatCannotTakeThePersistentProfileBrowsesOffTheRecord) {
    // A data folder of this test's own: other test programs may be running copies meanwhile.
    QTemporaryDir data;
    // The engine may still be writing into it when the test ends: removed without a word then.
    data.setAutoRemove(false);
    const QByteArray dataBefore = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    webview::releaseSharedProfile();
    ASSERT_FALSE(webview::sharedProfile()->isOffTheRecord());
    EXPECT_EQ(webview::sharedProfile()->persistentStoragePath(),
              webview::persistentProfileFolder());
    webview::releaseSharedProfile();

    // Another copy holds the profile: its lock is taken through a handle of its own.
    QFile other(webview::persistentProfileFolder() + "/orvelia.lock");
    ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    ASSERT_EQ(flock(other.handle(), LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(webview::sharedProfile()->isOffTheRecord());
    webview::releaseSharedProfile();

    other.close();
    EXPECT_FALSE(webview::sharedProfile()->isOffTheRecord());
    webview::releaseSharedProfile();
    qputenv("XDG_DATA_HOME", dataBefore);
    QDir(data.path()).removeRecursively();
}

} // namespace
