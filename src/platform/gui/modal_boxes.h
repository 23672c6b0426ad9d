#pragma once

// What the toolkit's GUI does for the termination signals (io/termination_signals.cpp), inside
// platform/ only. Each toolkit's GUI defines it (gui/qt/, gui/gtk/).

namespace platform {

// Refuses every modal box still open (a message, a page's alert, a chooser), as its close box
// would, so that none holds the end of the run. Called on the main thread, from the loop.
void refuseOpenModalBoxes();

} // namespace platform
