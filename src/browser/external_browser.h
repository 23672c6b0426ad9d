#pragma once

// Handing an address to the desktop's default browser. A page can send itself to any address,
// and the desktop runs launchers, scripts and programs it is asked to open: only what a browser
// shows is handed over.

#include <string>

// Hands http and https addresses to the desktop, and "file://" addresses of documents whose type
// (from content and name) is one a browser shows: HTML, XHTML, plain text, PDF, pictures. Any
// other address is dropped.
void openAddressInExternalBrowser(const std::string& address);
