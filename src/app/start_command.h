#pragma once

// What a start does before the toolkit starts, the same in the launcher and the browser: reads
// the command line, moves the installed program to the user's folder, and hands addresses to a
// copy already running there.

#include <string>
#include <vector>

// The exit code when the start ends here (--help, --version, a refused option, addresses taken
// by the running copy); -1 when the browser must run, with the addresses it is to open.
int prepareStart(int argc, char** argv, std::vector<std::string>& addresses);
