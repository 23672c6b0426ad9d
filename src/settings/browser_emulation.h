#pragma once

// Asks the web engine, through the system registry, to render this program's pages in its
// newest mode: a registry script in a folder of the user's own inside the temporary folder,
// imported silently by the registry editor, then deleted with its folder.

#include <string>

inline const std::string BROWSER_EMULATION_SCRIPT_NAME = "SetBrowserEmulation.reg";

// The script's four lines, each ended by CR LF, as UTF-8: the value for the executable's file
// name, inserted as it is.
std::string browserEmulationScript(const std::string& executableFileName);

// Writes the script for the running executable's file name into a new folder only this user may
// enter (never through a name someone else made), starts "regedit" /s "<script>" in the working
// folder, waits for its end, deletes the script and its folder. False only when the script could
// not be written (then nothing is started); whatever the editor did goes unnoticed.
bool registerBrowserEmulation();
// The same for another executable's file name.
bool registerBrowserEmulationFor(const std::string& executableFileName);
