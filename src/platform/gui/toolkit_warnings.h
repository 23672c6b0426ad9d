#pragma once

// The toolkit's and the engine's warnings (criticals too), handed to the program: tests fail on
// them. Debug and information messages are not handed on.

#include <string>

namespace platform {

// From now on every warning goes to report (nullptr: back to the toolkit's own printing).
void reportToolkitWarningsTo(void (*report)(const std::string& message));

} // namespace platform
