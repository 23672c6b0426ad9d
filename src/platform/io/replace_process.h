#pragma once

// The launcher's last step: the process goes on as another program.

#include <string>
#include <vector>

namespace platform {

// Executes the program in place of this process (same process id, working folder and
// environment), with the arguments after its name. Returns only when that failed, with a
// message on standard error.
void replaceProcessWith(const std::string& program, const std::vector<std::string>& arguments);

} // namespace platform
