#include "webview/webkit/page_title.h"

#include "webview/web_view.h"
#include "webview/webkit/engine_view.h"

#include <string>

namespace webview {
namespace {

const char* const TITLE_CHANNEL = "orveliaTitle";

// WebKitGTK 2.50 tells a page's title only at the page's next drawing: after the load has been
// reported finished, and never when a script sets it just before it stops answering. The page
// itself then tells the title, when its document is parsed and whenever a script sets it.
bool engineTellsTitlesLate() {
    return webkit_get_major_version() == 2 && webkit_get_minor_version() <= 50;
}

// Runs before the page's own scripts, in the top document only.
const char* const TITLE_SCRIPT = R"((() => {
    const channel = window.webkit.messageHandlers.orveliaTitle;
    let told = null;
    const tell = () => {
        const title = document.title;
        if (title === told) return;
        told = title;
        channel.postMessage([location.href, title]);
    };
    const own = Object.getOwnPropertyDescriptor(Document.prototype, 'title');
    if (own && own.set) {
        Object.defineProperty(Document.prototype, 'title', {
            ...own,
            set(value) {
                own.set.call(this, value);
                if (this === document) tell();
            },
        });
    }
    document.addEventListener('DOMContentLoaded', tell);
})())";

void setTitle(EngineView* view, const std::string& title) {
    if (title == view->title) return;
    view->title = title;
    post(view, VIEW_TITLE_CHANGED);
}

std::string engineTitle(WebKitWebView* page) {
    const gchar* title = webkit_web_view_get_title(page);
    return title ? title : "";
}

void onEngineTitle(WebKitWebView* page, GParamSpec*, gpointer data) {
    setTitle(static_cast<EngineView*>(data), engineTitle(page));
}

// A new document starts without a title: at this point the engine still has the one of the page
// before, and tells the new one later.
void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    if (event == WEBKIT_LOAD_COMMITTED) setTitle(static_cast<EngineView*>(data), "");
}

// WebKitGTK 2.50 hands a window opened by a page the content manager of its opener: both views
// hear its messages, and each takes those of the document it shows.
void onPageTitle(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    auto* view = static_cast<EngineView*>(data);
    JSCValue* message = webkit_javascript_result_get_js_value(result);
    if (!jsc_value_is_array(message)) return;
    JSCValue* address = jsc_value_object_get_property_at_index(message, 0);
    JSCValue* title = jsc_value_object_get_property_at_index(message, 1);
    if (jsc_value_is_string(address) && jsc_value_is_string(title)) {
        gchar* addressText = jsc_value_to_string(address);
        gchar* titleText = jsc_value_to_string(title);
        if (pageAddress(view) == addressText) setTitle(view, titleText);
        g_free(titleText);
        g_free(addressText);
    }
    g_object_unref(title);
    g_object_unref(address);
}

} // namespace

WebKitUserContentManager* makeTitleWatcher() {
    WebKitUserContentManager* manager = webkit_user_content_manager_new();
    if (!engineTellsTitlesLate()) return manager;
    webkit_user_content_manager_register_script_message_handler(manager, TITLE_CHANNEL);
    WebKitUserScript* script =
        webkit_user_script_new(TITLE_SCRIPT, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
    return manager;
}

void followPageTitle(EngineView* view) {
    g_signal_connect(view->page, "notify::title", G_CALLBACK(onEngineTitle), view);
    g_signal_connect(view->page, "load-changed", G_CALLBACK(onLoadChanged), view);
    WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view->page);
    g_signal_connect(manager, "script-message-received::orveliaTitle", G_CALLBACK(onPageTitle),
                     view);
}

} // namespace webview
