// The engine-mode registration against a fake "regedit" placed first on PATH, which records its
// arguments, its working folder and the script it was given, and ends only after a while.

#include "settings/browser_emulation.h"

#include "support/working_folder.h"
#include "support/qt/qt_bridge.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QByteArray SCRIPT_START = "Windows Registry Editor Version 5.00\r\n"
                                "\r\n"
                                "[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\"
                                "FeatureControl\\FEATURE_BROWSER_EMULATION]\r\n";

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedVariable() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

class BrowserEmulation : public testing::Test {
protected:
    BrowserEmulation()
        : path_("PATH", QFile::encodeName(bin()) + ":" + qgetenv("PATH")),
          temp_("TMPDIR", QFile::encodeName(tempFolder())) {}

    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(bin()) && QDir().mkpath(tempFolder()) && QDir().mkpath(log()));
    }
    QString bin() const { return room_.filePath("bin"); }
    QString tempFolder() const { return room_.filePath("temp"); }
    QString log() const { return room_.filePath("log"); }
    QString script() const { return tempFolder() + "/SetBrowserEmulation.reg"; }
    QString logged(const QString& name, int call) const {
        return log() + "/" + name + "." + QString::number(call);
    }

    // The fake sleeps first, so a caller that does not wait deletes the script before it is
    // copied and returns before "done" is written.
    void installFakeRegedit() const {
        const QString fake = bin() + "/regedit";
        QFile file(fake);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n"
                   "sleep 0.5\n"
                   "log='" +
                   QFile::encodeName(log()) +
                   "'\n"
                   "n=$(( $(cat \"$log/count\" 2>/dev/null || echo 0) + 1 ))\n"
                   "echo $n > \"$log/count\"\n"
                   "printf '%s\\n' \"$@\" > \"$log/args.$n\"\n"
                   "pwd -P > \"$log/cwd.$n\"\n"
                   "cp \"$2\" \"$log/script.$n\"\n"
                   "stat -c %a \"$(dirname \"$2\")\" > \"$log/mode.$n\"\n"
                   "echo done > \"$log/done.$n\"\n");
        file.close();
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadOther | QFile::ExeOther));
    }
    int calls() const { return contentOf(log() + "/count").trimmed().toInt(); }

    void expectImported(int call, const QString& executableName) const {
        SCOPED_TRACE(call);
        EXPECT_EQ(contentOf(logged("done", call)), "done\n") << "returned before regedit ended";
        // The script lies in a folder of its own that only this user may enter.
        const QStringList args = QString::fromUtf8(contentOf(logged("args", call))).split('\n');
        ASSERT_EQ(args.size(), 3);
        EXPECT_EQ(args[0], "/s");
        const QFileInfo script(args[1]);
        EXPECT_EQ(script.fileName(), "SetBrowserEmulation.reg");
        EXPECT_EQ(QFileInfo(script.path()).path(), tempFolder());
        EXPECT_TRUE(QFileInfo(script.path()).fileName().startsWith("orvelia-"));
        EXPECT_EQ(contentOf(logged("mode", call)).trimmed(), "700");
        EXPECT_EQ(contentOf(logged("cwd", call)).trimmed(),
                  QFile::encodeName(QFileInfo(qs(working_.path())).canonicalFilePath()));
        EXPECT_EQ(contentOf(logged("script", call)),
                  SCRIPT_START + "\"" + executableName.toUtf8() + "\"=dword:2AF9\r\n");
        EXPECT_TRUE(QDir(tempFolder()).isEmpty()) << "script or its folder left behind";
    }

    QTemporaryDir room_;
    TemporaryWorkingFolder working_;
    ScopedVariable path_;
    ScopedVariable temp_;
};

TEST_F(BrowserEmulation, ImportsTheScriptForThisExecutableWaitsAndDeletesItEachTime) {
    installFakeRegedit();
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    ASSERT_TRUE(registerBrowserEmulation());
    EXPECT_EQ(calls(), 1);
    expectImported(1, self);
    ASSERT_TRUE(registerBrowserEmulation());
    EXPECT_EQ(calls(), 2);
    expectImported(2, self);
    EXPECT_TRUE(QDir(tempFolder()).isEmpty());
}

// Another user of the machine may put a link under the script's old name in the shared folder:
// the import neither writes through it nor removes it.
TEST_F(BrowserEmulation, ALinkInTheTemporaryFolderIsNeverWrittenThrough) {
    installFakeRegedit();
    QFile victim(room_.filePath("victim"));
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("the user's own file");
    victim.close();
    ASSERT_TRUE(QFile::link(victim.fileName(), script()));
    ASSERT_TRUE(registerBrowserEmulation());
    EXPECT_EQ(calls(), 1);
    EXPECT_EQ(contentOf(victim.fileName()), "the user's own file");
    EXPECT_EQ(QFileInfo(script()).symLinkTarget(), victim.fileName());
}

TEST_F(BrowserEmulation, RecordsAnotherExecutableNameAsItIs) {
    installFakeRegedit();
    ASSERT_TRUE(registerBrowserEmulationFor("Orvelia Portable (2).exe"));
    expectImported(1, "Orvelia Portable (2).exe");
}

TEST_F(BrowserEmulation, WithoutARegistryEditorTheScriptIsStillDeleted) {
    const ScopedVariable onlyBin("PATH", QFile::encodeName(bin()));
    EXPECT_TRUE(registerBrowserEmulation());
    EXPECT_TRUE(QDir(tempFolder()).isEmpty());
}

TEST_F(BrowserEmulation, AnUnwritableTemporaryFolderStartsNothing) {
    installFakeRegedit();
    // A file where the folder should be binds root as well as anyone.
    QFile notAFolder(room_.filePath("not-a-folder"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    const ScopedVariable temp("TMPDIR", QFile::encodeName(notAFolder.fileName()));
    EXPECT_FALSE(registerBrowserEmulation());
    EXPECT_EQ(calls(), 0);
    EXPECT_EQ(contentOf(notAFolder.fileName()), "");
}

} // namespace
