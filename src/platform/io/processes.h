#pragma once

// Starting programs and handing addresses to the desktop. Tests switch on recording, and then
// nothing is started or opened: each request is only recorded.

#include <string>
#include <vector>

namespace platform {

// Starts the program as a process of its own without waiting for it. False when it could not
// be started.
bool startProgram(const std::string& path, const std::vector<std::string>& arguments,
                  const std::string& workingFolder);
// Starts the program in the working folder and waits for its end, however long it takes. False
// when it could not be started. Recorded as kind "waited program".
bool runProgramAndWait(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& workingFolder);
// Opens the address with the desktop's default handler for its scheme (a web address in the
// default browser). False when the desktop could not open it.
bool openWithDesktop(const std::string& address);

struct StartRecord {
    std::string kind; // "program", "waited program" or "desktop"
    std::string target;
    std::vector<std::string> arguments;
    std::string workingFolder;
};
void recordInsteadOfStarting(bool on);
std::vector<StartRecord> takeStartRecords();

} // namespace platform
