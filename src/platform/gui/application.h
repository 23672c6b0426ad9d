#pragma once

// The toolkit application: made once per process, before any window, picture or web view.

#include <string>

namespace platform {

// Starts the toolkit and the services the web engine needs. Safe to call more than once.
void startPlatform(int& argc, char** argv);
// Ends the toolkit and the services started with it (the web engine among them), after every
// window, control and view is gone.
void stopPlatform();
// The running executable's full path.
std::string executablePath();
// The process's working folder, which the program never changes.
std::string workingFolder();

} // namespace platform
