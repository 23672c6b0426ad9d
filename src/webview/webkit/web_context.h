#pragma once

// The one web context every view's page is made with. Inside webview/ only.

#include <string>
#include <webkit2/webkit2.h>

namespace webview {

// Made on first use. The first copy of the browser for a user owns the persistent site data
// (cookies, local storage, cache, kept in the user's data and cache folders) and holds its lock;
// a copy that cannot take the lock (another copy runs) browses with ephemeral data, so that no
// two processes ever write the same storage. Sites are asked for French first, then English.
WebKitWebContext* sharedContext();
// Lets the engine write out what pages stored, then drops the context and gives up its lock.
// Every view must be gone. The next sharedContext() makes it anew.
void releaseSharedContext();
// The folders the persistent site data and cache are kept in.
std::string persistentDataFolder();
std::string persistentCacheFolder();

} // namespace webview
