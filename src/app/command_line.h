#pragma once

// What the command line asks for: options --help and --version, and addresses to open.
// "--" ends the options: every argument after it is an address, even one starting with "-".

#include <string>
#include <vector>

enum class CommandLineRequest { Browse, Help, Version, Refused };

struct CommandLine {
    CommandLineRequest request = CommandLineRequest::Browse;
    std::vector<std::string> addresses; // Browse
    std::string text; // Help, Version: for standard output; Refused: for standard error
};

// The exit code of a refused command line.
inline constexpr int COMMAND_LINE_REFUSED = 2;

// Reads the arguments that follow the program's name.
CommandLine readCommandLine(const std::vector<std::string>& arguments);
