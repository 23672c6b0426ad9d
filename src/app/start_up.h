#pragma once

#include <string>
#include <vector>

// Builds everything the browser shows before its first event. The first address (if any) is
// loaded in the first tab instead of the start page; each further one opens in a tab of its own.
void startUp(const std::vector<std::string>& addresses = {});
// Ends the run: tray icon, views, controls, windows, the engine's profile, fonts, files and
// pictures go. Returns 0.
int shutDown();
// Ends the process's run once its loop has ended: shutDown, then the toolkit and the engine stop,
// then the new copy that "Redémarrer le navigateur" asked for starts. Returns the exit code, 0.
int endRun();
// Start-up, the main loop until it ends, then endRun.
int runBrowser(const std::vector<std::string>& addresses);
