#pragma once

// The folder the program runs in. Run from where it was built, it keeps the working folder it
// was started in. Installed, it runs in a folder of the user's own, so a start from the menu,
// from a terminal anywhere or from another program finds the same pictures, settings and
// history: $XDG_DATA_HOME/orvelia (~/.local/share/orvelia), made and given the installed
// pictures on the first start. Called before the toolkit starts.

#include <string>
#include <vector>

namespace platform {

// The pictures' names, as the program reads them from its working folder.
std::vector<std::string> pictureFileNames();

// "<prefix>/share/orvelia" when the executable is an installed one, that is it lies in
// "<prefix>/bin" and that folder of pictures exists beside it; empty otherwise (a build tree).
std::string installedDataFolder(const std::string& executablePath);
// The browser's executable beside the launcher: "<prefix>/libexec/orvelia/orvelia-browser" when
// installed, "orvelia-browser" in the launcher's folder otherwise.
std::string browserExecutable(const std::string& launcherPath);
// The running executable, read from the system before the toolkit is there.
std::string runningExecutablePath();
// $XDG_DATA_HOME/orvelia, or ~/.local/share/orvelia when the variable is unset or not absolute.
std::string userFolder();
// Makes the folder (readable by the user only) with the pictures of dataFolder when it does not
// exist yet. An existing folder and every file in it are left as they are. True when the folder
// is there afterwards.
bool prepareUserFolder(const std::string& folder, const std::string& dataFolder);
// Arguments naming an existing local file become file addresses with absolute paths, so that
// they keep naming it once the program runs in another folder; others are left as they are.
std::vector<std::string> withLocalFilesAsAddresses(const std::vector<std::string>& arguments);
// For the installed program: prepares the user's folder and makes it the working folder.
// Does nothing for a build tree. False when the folder could not be made or entered (the
// program then runs where it was started).
bool enterRunFolder();

} // namespace platform
