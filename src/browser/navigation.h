#pragma once

// What the toolbar and the navigation commands do to the current view.

#include "browser/main_window.h"

#include <string>

// A search: the typed text follows the last "=".
inline const std::string SEARCH_PREFIX = "https://www.google.fr/?gws_rd=ssl#newwindow=1&q=";

// The program "Nouvelle Fenêtre" and "Redémarrer le navigateur" start: this program's own
// executable, so the new copy is the same build wherever it was installed.
extern const std::string INSTALLED_EXECUTABLE_PATH;

// Letters, digits and ! # $ & ' ( ) * + , - . / : ; = ? @ _ ~ stay; any other character up to
// code 255 becomes "%" and its code in two upper-case hex digits; anything above becomes "?".
std::string percentEncode(const std::string& text);
// The address loaded for a text typed in the address field: "www..." as an http address,
// "http://..." and "https://..." as they are (both percent-encoded), anything else searched for.
std::string addressForTypedText(const std::string& text);

// The current tab's view goes back or forward in its history, or loads its page again.
void goBack(const MainWindowControls& controls);
void goForward(const MainWindowControls& controls);
void reload(const MainWindowControls& controls);
void goToTypedText(const MainWindowControls& controls);
// Asks for a local file and loads it; a cancelled choice loads "file://" alone.
void openLocalFile(const MainWindowControls& controls);
// Hands the current address to the desktop's default browser when it is a web address or a local
// document a browser shows (openAddressInExternalBrowser).
void openInExternalBrowser(const MainWindowControls& controls);
// Starts a new copy of the browser in the same working folder, without arguments; this copy goes
// on. (It acts on no view; it takes the window as every action of the window does.)
void startInstalledCopy(const MainWindowControls& controls);
