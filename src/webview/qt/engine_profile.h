#pragma once

// The one engine profile every web view's page is made with.

#include <QString>

class QWebEngineProfile;

namespace webview {

// Made on first use. The first copy of the browser for a user owns the persistent profile
// (cookies, cache and site data kept on disk) and holds its lock; a copy that cannot take the lock
// (another copy runs) browses on an off-the-record profile, so that no two processes ever write
// the same storage. Belongs to the application object, so it outlives every page.
QWebEngineProfile* sharedProfile();
// Deletes the profile, so that the engine writes out what pages stored, and gives up its lock.
// Every page must be gone. The next sharedProfile() makes it anew.
void releaseSharedProfile();
// The folder the persistent profile keeps its data in.
QString persistentProfileFolder();

} // namespace webview
