// The engine-mode registration against a fake "regedit" placed first on PATH, which records its
// arguments, its working folder and the script it was given, and ends only after a while.

#include "settings/browser_emulation.h"

#include "support/working_folder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string SCRIPT_START =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\"
    "FeatureControl\\FEATURE_BROWSER_EMULATION]\r\n";

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    // A text ending with the separator has an empty last part, as it is split elsewhere.
    if (text.empty() || text.back() == separator) parts.emplace_back();
    return parts;
}

class BrowserEmulation : public testing::Test {
protected:
    BrowserEmulation()
        : path_("PATH", bin().string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "")),
          temp_("TMPDIR", tempFolder()) {}

    void SetUp() override {
        ASSERT_TRUE(fs::create_directories(bin()) && fs::create_directories(tempFolder()) &&
                    fs::create_directories(log()));
    }
    fs::path bin() const { return room_.filePath("bin"); }
    fs::path tempFolder() const { return room_.filePath("temp"); }
    fs::path log() const { return room_.filePath("log"); }
    fs::path script() const { return tempFolder() / "SetBrowserEmulation.reg"; }
    fs::path logged(const std::string& name, int call) const {
        return log() / (name + "." + std::to_string(call));
    }

    // The fake sleeps first, so a caller that does not wait deletes the script before it is
    // copied and returns before "done" is written.
    void installFakeRegedit() const {
        const fs::path fake = bin() / "regedit";
        ASSERT_TRUE(putFile(fake, "#!/bin/sh\n"
                                  "sleep 0.5\n"
                                  "log='" +
                                      log().string() +
                                      "'\n"
                                      "n=$(( $(cat \"$log/count\" 2>/dev/null || echo 0) + 1 ))\n"
                                      "echo $n > \"$log/count\"\n"
                                      "printf '%s\\n' \"$@\" > \"$log/args.$n\"\n"
                                      "pwd -P > \"$log/cwd.$n\"\n"
                                      "cp \"$2\" \"$log/script.$n\"\n"
                                      "stat -c %a \"$(dirname \"$2\")\" > \"$log/mode.$n\"\n"
                                      "echo done > \"$log/done.$n\"\n"));
        fs::permissions(fake,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec |
                            fs::perms::others_read | fs::perms::others_exec,
                        fs::perm_options::replace);
    }
    int calls() const { return std::atoi(trimmed(contentOf(log() / "count")).c_str()); }

    void expectImported(int call, const std::string& executableName) const {
        SCOPED_TRACE(call);
        EXPECT_EQ(contentOf(logged("done", call)), "done\n") << "returned before regedit ended";
        // The script lies in a folder of its own that only this user may enter.
        const std::vector<std::string> args = split(contentOf(logged("args", call)), '\n');
        ASSERT_EQ(args.size(), 3);
        EXPECT_EQ(args[0], "/s");
        const fs::path script(args[1]);
        EXPECT_EQ(script.filename(), "SetBrowserEmulation.reg");
        EXPECT_EQ(script.parent_path().parent_path(), tempFolder());
        EXPECT_TRUE(script.parent_path().filename().string().starts_with("orvelia-"));
        EXPECT_EQ(trimmed(contentOf(logged("mode", call))), "700");
        EXPECT_EQ(trimmed(contentOf(logged("cwd", call))), fs::canonical(working_.path()).string());
        EXPECT_EQ(contentOf(logged("script", call)),
                  SCRIPT_START + "\"" + executableName + "\"=dword:2AF9\r\n");
        EXPECT_TRUE(fs::is_empty(tempFolder())) << "script or its folder left behind";
    }

    TemporaryFolder room_;
    TemporaryWorkingFolder working_;
    ScopedVariable path_;
    ScopedVariable temp_;
};

TEST_F(BrowserEmulation, ImportsTheScriptForThisExecutableWaitsAndDeletesItEachTime) {
    installFakeRegedit();
    const std::string self = fs::read_symlink("/proc/self/exe").filename();
    ASSERT_TRUE(registerBrowserEmulation());
    EXPECT_EQ(calls(), 1);
    expectImported(1, self);
    ASSERT_TRUE(registerBrowserEmulation());
    EXPECT_EQ(calls(), 2);
    expectImported(2, self);
    EXPECT_TRUE(fs::is_empty(tempFolder()));
}

// Another user of the machine may put a link under the script's old name in the shared folder:
// the import neither writes through it nor removes it.
TEST_F(BrowserEmulation, ALinkInTheTemporaryFolderIsNeverWrittenThrough) {
    installFakeRegedit();
    const fs::path victim = room_.filePath("victim");
    ASSERT_TRUE(putFile(victim, "the user's own file"));
    fs::create_symlink(victim, script());
    ASSERT_TRUE(registerBrowserEmulation());
    EXPECT_EQ(calls(), 1);
    EXPECT_EQ(contentOf(victim), "the user's own file");
    EXPECT_EQ(fs::read_symlink(script()), victim);
}

TEST_F(BrowserEmulation, RecordsAnotherExecutableNameAsItIs) {
    installFakeRegedit();
    ASSERT_TRUE(registerBrowserEmulationFor("Orvelia Portable (2).exe"));
    expectImported(1, "Orvelia Portable (2).exe");
}

TEST_F(BrowserEmulation, WithoutARegistryEditorTheScriptIsStillDeleted) {
    const ScopedVariable onlyBin("PATH", bin());
    EXPECT_TRUE(registerBrowserEmulation());
    EXPECT_TRUE(fs::is_empty(tempFolder()));
}

TEST_F(BrowserEmulation, AnUnwritableTemporaryFolderStartsNothing) {
    installFakeRegedit();
    // A file where the folder should be binds root as well as anyone.
    const fs::path notAFolder = room_.filePath("not-a-folder");
    ASSERT_TRUE(putFile(notAFolder, ""));
    const ScopedVariable temp("TMPDIR", notAFolder);
    EXPECT_FALSE(registerBrowserEmulation());
    EXPECT_EQ(calls(), 0);
    EXPECT_EQ(contentOf(notAFolder), "");
}

} // namespace
