#pragma once

// The page's script dialogs, the question before leaving it and its file choosers, asked through
// the platform's page dialogs. Inside webview/ only.

namespace webview {

struct EngineView;

void followPageDialogs(EngineView* view);

} // namespace webview
