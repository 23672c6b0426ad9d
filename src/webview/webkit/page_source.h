#pragma once

// The page's source: the bytes of its main resource as the server sent them, as UTF-8 text.
// Inside webview/ only.

#include <string>

namespace webview {

struct EngineView;

// Empty on failure, for a view without a page, or after a deadline.
std::string pageSource(EngineView* view);
// The bytes as UTF-8: read in the charset the response named when there is one, else as UTF-8
// when they are, else as windows-1252 (what the web takes unlabelled bytes for).
std::string sourceText(const std::string& bytes, const std::string& charset);

} // namespace webview
