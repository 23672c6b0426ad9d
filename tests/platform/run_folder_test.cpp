// Where the program runs: installed or from its build tree, and addresses naming local files.

#include "platform/io/run_folder.h"
#include "scratch_files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using scratch::contentOf;

// Also returns true when the folders already exist, since create_directories sets no error then,
// and the error_code form keeps a failure from throwing.
bool makeFolders(const std::string& path) {
    std::error_code failed;
    std::filesystem::create_directories(path, failed);
    return !failed;
}

TEST(RunFolder, InstalledOnlyInABinFolderWithItsPicturesBeside) {
    const scratch::Folder prefix;
    ASSERT_TRUE(makeFolders(prefix.filePath("bin")));
    ASSERT_TRUE(makeFolders(prefix.filePath("build")));
    const auto path = [&](const char* name) { return prefix.filePath(name); };
    const std::string installed = path("bin/orvelia");
    // The executable sits in a bin folder, but share/orvelia does not exist yet, so no data folder
    // is reported.
    EXPECT_EQ(platform::installedDataFolder(installed), std::string()) << "no pictures yet";
    ASSERT_TRUE(makeFolders(prefix.filePath("share/orvelia")));
    EXPECT_EQ(platform::installedDataFolder(installed), path("share/orvelia"));
    // The same name outside a bin folder gets no data folder, even now that share/orvelia exists.
    EXPECT_EQ(platform::installedDataFolder(path("build/orvelia")), std::string());
    // libexec is never created here, so the browser's path is derived from where the executable
    // sits without checking that it exists; from the build tree it is a sibling of the executable.
    EXPECT_EQ(platform::browserExecutable(installed), path("libexec/orvelia/orvelia-browser"));
    EXPECT_EQ(platform::browserExecutable(path("build/orvelia")), path("build/orvelia-browser"));
}

TEST(RunFolder, UsersFolderIsMadeAndSeededOnceOnly) {
    const scratch::Folder data, home;
    ASSERT_TRUE(scratch::put(data.filePath("index.png"), "installed"));
    const std::string folder = home.filePath(".local/share/orvelia");
    // Neither .local nor share exists under home yet, so the call must make the intermediate
    // folders as well.
    ASSERT_TRUE(platform::prepareUserFolder(folder, data.path()));
    EXPECT_EQ(contentOf(folder + "/index.png"), "installed");
    struct stat status = {};
    ASSERT_EQ(stat(folder.c_str(), &status), 0);
    // Masking with 0077 keeps only the group and others bits, and zero means the owner alone has
    // access.
    EXPECT_EQ(status.st_mode & 0077, 0u) << "group and others stay out";
    // The user removes the picture: a later start does not bring it back.
    ASSERT_TRUE(std::filesystem::remove(folder + "/index.png"));
    // On a folder that already exists, the call still succeeds but copies nothing again.
    ASSERT_TRUE(platform::prepareUserFolder(folder, data.path()));
    EXPECT_FALSE(std::filesystem::exists(folder + "/index.png"));
}

TEST(RunFolder, ArgumentsNamingLocalFilesBecomeAbsoluteFileAddresses) {
    const scratch::WorkingFolder folder;
    ASSERT_TRUE(scratch::put(folder.filePath("page d'été.html"), ""));
    ASSERT_TRUE(scratch::put(folder.filePath("a%b#c?d.html"), ""));
    // This is relative to the scratch folder, which WorkingFolder has made the working folder.
    ASSERT_TRUE(makeFolders("dossier/sous"));
    // Only arguments naming existing files are turned into addresses: a missing file, a folder, a
    // host name, an address, and an empty string pass through unchanged, while the path through
    // dossier/sous/../.. resolves to the same page.
    const std::vector<std::string> addresses = platform::withLocalFilesAsAddresses(
        {"page d'été.html", "absente.html", "dossier", "www.exemple.fr", "http://a/b",
         "a%b#c?d.html", "dossier/sous/../../page d'été.html", ""});
    // As the desktop shows file addresses: letters and spaces as they are, and escaped what would
    // end the path.
    const std::string page = "file://" + folder.filePath("page d'été.html");
    // Characters that would end or cut the path are escaped, so "a%b#c?d.html" becomes
    // "a%25b%23c%3Fd.html".
    EXPECT_EQ(addresses, std::vector<std::string>(
                             {page, "absente.html", "dossier", "www.exemple.fr", "http://a/b",
                              "file://" + folder.filePath("a%25b%23c%3Fd.html"), page, ""}));
}

// The user's folder is $XDG_DATA_HOME/orvelia, or ~/.local/share/orvelia when the variable is
// unset or relative.
TEST(RunFolder, UsersFolderFollowsTheDataHome) {
    // HOME is fixed so the fallback folder is known, and it is restored when the test ends.
    const scratch::Variable home("HOME", "/home/zoé");
    const struct {
        std::optional<std::string> dataHome;
        std::string folder;
    } cases[] = {
        {"/srv/données", "/srv/données/orvelia"},
        {std::nullopt, "/home/zoé/.local/share/orvelia"},
        {"", "/home/zoé/.local/share/orvelia"},
        {"relative/data", "/home/zoé/.local/share/orvelia"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so each case sets or unsets the variable and restores the
        // previous value before the next case.
        const scratch::Variable dataHome("XDG_DATA_HOME", c.dataHome);
        // The label reads "(unset)" for the case with no value.
        EXPECT_EQ(platform::userFolder(), c.folder) << c.dataHome.value_or("(unset)");
    }
}

} // namespace
