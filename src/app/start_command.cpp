/*
 * Runs before the toolkit starts. The arguments become valid text and the command line is read.
 * Help, version and refused options print their text and end the start. Otherwise local files
 * become addresses, the run folder is entered, and the addresses are offered to a copy already
 * running.
 */
#include "app/start_command.h"

#include "app/command_line.h"
#include "platform/net/hand_over_client.h"
#include "platform/io/run_folder.h"
#include "platform/text/utf8_text.h"

#include <cstdio>

namespace {

std::vector<std::string> argumentsOf(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(text::validUtf8(argv[i])); // the system speaks UTF-8
    return arguments;
}

int print(std::FILE* stream, const std::string& text, int exitCode) {
    std::fputs(text.c_str(), stream);
    return exitCode;
}

} // namespace

int prepareStart(int argc, char** argv, std::vector<std::string>& addresses) {
    const CommandLine line = readCommandLine(argumentsOf(argc, argv));
    switch (line.request) {
    case CommandLineRequest::Help:
    case CommandLineRequest::Version:
        return print(stdout, line.text, 0);
    case CommandLineRequest::Refused:
        return print(stderr, line.text, COMMAND_LINE_REFUSED);
    case CommandLineRequest::Browse:
        break;
    }
    // Files named relative to where the program was started must survive the installed
    // program's move to its own folder.
    addresses = platform::withLocalFilesAsAddresses(line.addresses);
    platform::enterRunFolder();
    // With no addresses, nothing is handed over. A failed hand-over also falls through to -1, so
    // this start then runs the browser itself.
    if (!addresses.empty() &&
        platform::handOverAddresses(platform::handOverSocketPath(), addresses))
        return 0;
    return -1;
}
