// What the desktop's default browser is given: web addresses and the local documents a browser
// shows, never launchers, scripts or programs, whatever their names or permissions.

#include "browser/external_browser.h"
#include "platform/io/processes.h"
#include "support/working_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Every test of this fixture has program starts recorded instead of run, and the destructor
// switches recording off again for the tests that follow.
class ExternalBrowser : public testing::Test {
protected:
    ExternalBrowser() { platform::recordInsteadOfStarting(true); }
    ~ExternalBrowser() override { platform::recordInsteadOfStarting(false); }

    // The file's address; executable as on a mount where every file carries the bit.
    std::string file(const std::string& name, const std::string& content, bool executable = false) {
        // Wrapped in EXPECT so a file that cannot be written names itself while the remaining
        // cases still run.
        EXPECT_TRUE(putFile(folder.filePath(name), content)) << name;
        // Only the owner's execute bit is added; the rest of the file's permissions stay as
        // written.
        if (executable)
            std::filesystem::permissions(folder.filePath(name), std::filesystem::perms::owner_exec,
                                         std::filesystem::perm_options::add);
        return address(name);
    }
    // The temporary folder's path and these names need no percent-encoding.
    std::string address(const std::string& name) const { return "file://" + folder.filePath(name); }

    // A fresh temporary folder for each test, holding every file the cases create.
    TemporaryFolder folder;
};

TEST_F(ExternalBrowser, GetsWebAddressesAndShownDocumentsOnly) {
    // The literal is split after "\x7f" because E and F are hex digits and would otherwise be read
    // as part of the escape; 7 header bytes plus 57 zero bytes make a 64-byte file.
    const std::string elf = std::string("\x7f"
                                        "ELF\x02\x01\x01",
                                        7) +
                            std::string(57, '\0');
    // The length is given explicitly because the header holds zero bytes, which would end a plain
    // C string early.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // A real folder, so the folder case names something that exists but is not a file.
    ASSERT_TRUE(std::filesystem::create_directory(folder.filePath("dossier")));
    // Each case names what it stands for, the address handed to the external browser, and whether
    // exactly one start must be recorded for it.
    const struct {
        const char* what;
        std::string address;
        bool handedOver;
    } cases[] = {
        {"web page", "http://127.0.0.1:9/a%20b?q=%E9", true},
        {"secure web page", "https://exemple.fr/", true},
        {"other scheme", "ftp://127.0.0.1:9/f", false},
        {"mail", "mailto:a@exemple.fr", false},
        {"data", "data:text/html,<b>x</b>", false},
        {"script address", "javascript:alert(1)", false},
        {"blank page", "about:blank", false},
        {"executable HTML page", file("page.html", "<title>P</title>", true), true},
        {"XHTML page", file("page.xhtml", "<html xmlns=\"http://www.w3.org/1999/xhtml\"/>"), true},
        {"HTML without a suffix", file("page", "<!DOCTYPE html><title>P</title>", true), true},
        {"text", file("notes.txt", "Des mots.\n"), true},
        {"text without a suffix", file("notes", "Des mots.\n"), true},
        {"PDF", file("document.pdf", "%PDF-1.4\n"), true},
        {"picture", file("image.png", png), true},
        {"shell script", file("script.sh", "#!/bin/sh\necho\n"), false},
        {"script without a suffix", file("tool", "#!/bin/sh\n<title>T</title>\n", true), false},
        {"other script", file("run.py", "print(1)\n"), false},
        {"launcher", file("launcher.desktop", "[Desktop Entry]\nType=Application\nExec=sh\n"),
         false},
        {"program", file("program", elf, true), false},
        {"other system's program", file("setup.exe", "MZ\x90"), false},
        {"unknown data", file("data.bin", std::string("\0\1\2\3", 4)), false},
        {"folder", address("dossier"), false},
        {"missing file", address("missing.html"), false},
    };
    // Each case calls the opener once and takes the records, which also empties them, so every
    // case starts with none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openAddressInExternalBrowser(c.address);
        const std::vector<platform::StartRecord> opened = platform::takeStartRecords();
        // One start when the address is handed over, none otherwise; the address is streamed so a
        // failure shows it.
        EXPECT_EQ(opened.size(), c.handedOver ? 1 : 0) << c.address;
        // Skips the record checks when nothing, or more than one start, was recorded, so opened[0]
        // is read only when it is the only record.
        if (opened.size() != 1) continue;
        // Handed over to the desktop's default handler with the address unchanged, not rewritten
        // or re-encoded.
        EXPECT_EQ(opened[0].kind, "desktop");
        EXPECT_EQ(opened[0].target, c.address);
    }
}

} // namespace
