// Where the program runs: installed or from its build tree, and addresses naming local files.

#include "platform/io/run_folder.h"
#include "support/working_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(RunFolder, InstalledOnlyInABinFolderWithItsPicturesBeside) {
    QTemporaryDir prefix;
    QDir(prefix.path()).mkpath("bin");
    QDir(prefix.path()).mkpath("build");
    const auto path = [&](const char* name) { return prefix.filePath(name).toStdString(); };
    const std::string installed = path("bin/orvelia");
    EXPECT_EQ(platform::installedDataFolder(installed), std::string()) << "no pictures yet";
    QDir(prefix.path()).mkpath("share/orvelia");
    EXPECT_EQ(platform::installedDataFolder(installed), path("share/orvelia"));
    EXPECT_EQ(platform::installedDataFolder(path("build/orvelia")), std::string());
    EXPECT_EQ(platform::browserExecutable(installed), path("libexec/orvelia/orvelia-browser"));
    EXPECT_EQ(platform::browserExecutable(path("build/orvelia")), path("build/orvelia-browser"));
}

TEST(RunFolder, UsersFolderIsMadeAndSeededOnceOnly) {
    QTemporaryDir data, home;
    QFile picture(data.filePath("index.png"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("installed");
    picture.close();
    const QString folder = home.filePath(".local/share/orvelia");
    ASSERT_TRUE(platform::prepareUserFolder(folder.toStdString(), data.path().toStdString()));
    EXPECT_EQ(contentOf(folder + "/index.png"), "installed");
    EXPECT_EQ(QFile(folder).permissions() & 0x0077, 0) << "group and others stay out";
    // The user removes the picture: a later start does not bring it back.
    ASSERT_TRUE(QFile::remove(folder + "/index.png"));
    ASSERT_TRUE(platform::prepareUserFolder(folder.toStdString(), data.path().toStdString()));
    EXPECT_FALSE(QFile::exists(folder + "/index.png"));
}

TEST(RunFolder, ArgumentsNamingLocalFilesBecomeAbsoluteFileAddresses) {
    TemporaryWorkingFolder folder;
    QFile page(folder.filePath("page d'été.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    QDir().mkdir("dossier");
    const std::vector<std::string> addresses = platform::withLocalFilesAsAddresses(
        {"page d'été.html", "absente.html", "dossier", "www.exemple.fr", "http://a/b"});
    EXPECT_EQ(addresses,
              std::vector<std::string>(
                  {QUrl::fromLocalFile(folder.filePath("page d'été.html")).toString().toStdString(),
                   "absente.html", "dossier", "www.exemple.fr", "http://a/b"}));
}

} // namespace
