#pragma once

// A page that cannot be loaded shows a short French page of ours instead, naming the host and
// the reason; the address stays the page's, so "Actualiser" loads it again. Inside webview/ only.

#include <glib.h>
#include <string>

namespace webview {

struct EngineView;

void followLoadErrors(EngineView* view);
// "le serveur refuse la connexion": why a load failed, in French.
std::string loadFailureReason(const GError* error);

} // namespace webview
