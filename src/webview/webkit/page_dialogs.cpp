/*
 * Answers the page's script dialogs and file chooser requests at once, through the platform
 * dialogs, naming the host of the view's current address. followPageDialogs connects both handlers
 * with the view as user data. Two fields of the view carry state across calls: the dialogsShown
 * counter and the dialogsStopped flag. From the second dialog on, the user is offered to stop
 * further ones; once stopped, alerts and prompts are skipped and confirms answer false. A refusal
 * to leave the page is recorded in leaveRefused.
 */
#include "webview/webkit/page_dialogs.h"

#include "platform/dialogs/page_dialogs.h"
#include "webview/page_question_texts.h"
#include "webview/webkit/engine_view.h"

#include <vector>

namespace webview {
namespace {

// Called only after a dialog was really shown; the before-leave question is never counted. The
// user's latest choice overwrites dialogsStopped.
void count(EngineView* view, bool stopDialogs) {
    ++view->dialogsShown;
    view->dialogsStopped = stopDialogs;
}

// Answered at once: the engine waits for the answer before the page's script goes on.
gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
    auto* view = static_cast<EngineView*>(data);
    const std::string site = hostOf(pageAddress(view));
    const std::string text = webkit_script_dialog_get_message(dialog);
    // A view's first dialog (dialogsShown 0) never offers stopping; every later one does.
    const bool offerToStop = view->dialogsShown > 0;
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM: {
        // The before-leave question is asked even after dialogs were stopped.
        const bool leave = platform::pageLeave(site);
        if (!leave) view->leaveRefused = true;
        webkit_script_dialog_confirm_set_confirmed(dialog, leave);
        break;
    }
    case WEBKIT_SCRIPT_DIALOG_ALERT:
        if (view->dialogsStopped) break;
        count(view, platform::pageAlert(site, text, offerToStop).stopDialogs);
        break;
    case WEBKIT_SCRIPT_DIALOG_CONFIRM: {
        if (view->dialogsStopped) {
            // A stopped confirm counts as refused, so the script sees false.
            webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
            break;
        }
        const platform::ScriptDialogAnswer answer = platform::pageConfirm(site, text, offerToStop);
        count(view, answer.stopDialogs);
        webkit_script_dialog_confirm_set_confirmed(dialog, answer.accepted);
        break;
    }
    case WEBKIT_SCRIPT_DIALOG_PROMPT: {
        // Without a text set, the page's script gets null, as when the prompt is cancelled.
        if (view->dialogsStopped) break;
        const char* proposed = webkit_script_dialog_prompt_get_default_text(dialog);
        const platform::ScriptDialogAnswer answer =
            platform::pagePrompt(site, text, proposed ? proposed : "", offerToStop);
        count(view, answer.stopDialogs);
        // Only an accepted answer sets a text; a declined one leaves the script with null.
        if (answer.accepted) webkit_script_dialog_prompt_set_text(dialog, answer.text.c_str());
        break;
    }
    }
    // TRUE tells the engine the dialog was handled, so it shows none of its own.
    return TRUE;
}

gboolean onFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer data) {
    auto* view = static_cast<EngineView*>(data);
    const std::vector<std::string> files = platform::pageFiles(
        hostOf(pageAddress(view)), webkit_file_chooser_request_get_select_multiple(request));
    // An empty list means nothing was chosen; the request is cancelled rather than left pending.
    if (files.empty()) {
        webkit_file_chooser_request_cancel(request);
        return TRUE;
    }
    // The pointers point into files, which lives until the call returns. The array is ended with
    // nullptr, as the select call expects.
    std::vector<const gchar*> paths;
    for (const std::string& file : files)
        paths.push_back(file.c_str());
    paths.push_back(nullptr);
    webkit_file_chooser_request_select_files(request, paths.data());
    return TRUE;
}

} // namespace

void followPageDialogs(EngineView* view) {
    g_signal_connect(view->page, "script-dialog", G_CALLBACK(onScriptDialog), view);
    g_signal_connect(view->page, "run-file-chooser", G_CALLBACK(onFileChooser), view);
}

} // namespace webview
