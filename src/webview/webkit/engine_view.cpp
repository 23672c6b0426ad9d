#include "webview/webkit/engine_view.h"

#include "platform/gui/events.h"
#include "platform/gui/gtk/objects.h"
#include "webview/notice_pages.h"
#include "webview/web_view.h"
#include "webview/webkit/full_screen.h"
#include "webview/webkit/load_errors.h"
#include "webview/webkit/page_dialogs.h"
#include "webview/webkit/page_questions.h"
#include "webview/webkit/page_source.h"
#include "webview/webkit/page_title.h"
#include "webview/webkit/requested_windows.h"
#include "webview/webkit/wait.h"
#include "webview/webkit/web_context.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace webview {
namespace {

const char* const VIEW_KEY = "orvelia-engine-view";
// How long the view waits for the engine to report a load it asked for.
constexpr guint REQUEST_DEADLINE_MS = 5000;
// How long closing waits for the page's answer before it closes it all the same.
constexpr int CLOSE_ANSWER_DEADLINE_MS = 2000;
// How long a page's scripts may take to answer "Actualiser" before the page counts as hung.
constexpr int HUNG_PAGE_DEADLINE_MS = 1000;
// The most matches a search counts.
constexpr guint MAX_COUNTED_MATCHES = 10000;

void stopRequestTimeout(EngineView* view) {
    if (view->requestTimeout) g_source_remove(std::exchange(view->requestTimeout, 0));
}

// The view counts as busy from the request on, until the engine reports the load started or the
// time is up (an address the engine refuses starts no load).
void markRequested(EngineView* view) {
    view->requested = true;
    stopRequestTimeout(view);
    view->requestTimeout = g_timeout_add(
        REQUEST_DEADLINE_MS,
        [](gpointer data) -> gboolean {
            auto* waiting = static_cast<EngineView*>(data);
            waiting->requestTimeout = 0;
            waiting->requested = false;
            return G_SOURCE_REMOVE;
        },
        view);
}

void loadFinished(EngineView* view) {
    stopRequestTimeout(view);
    view->requested = false;
    view->loading = false;
    view->progress = view->progressMax;
    // The view stays busy until the page saying why the load failed has come, and the load ends
    // with it: an address asked for meanwhile would be replaced by that page.
    if (std::exchange(view->errorPageComing, false)) {
        markRequested(view);
        return;
    }
    post(view, VIEW_DOWNLOAD_COMPLETE);
}

void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    auto* view = static_cast<EngineView*>(data);
    if (event == WEBKIT_LOAD_STARTED) {
        setCrashNoticeShown(view, false);
        stopRequestTimeout(view);
        view->requested = false;
        view->loading = true;
        view->progress = 0;
        view->progressMax = 0;
        view->dialogsShown = 0;
        view->dialogsStopped = false;
        post(view, VIEW_DOWNLOAD_BEGAN);
    } else if (event == WEBKIT_LOAD_COMMITTED) {
        view->historySteps = 0;
    } else if (event == WEBKIT_LOAD_FINISHED) {
        view->historySteps = 0;
        // A load cut short by one asked for since ends here, before the next starts: the view
        // stays busy with the next.
        if (view->requested)
            view->loading = false;
        else if (view->loading)
            loadFinished(view);
    }
}

void onProgress(WebKitWebView* page, GParamSpec*, gpointer data) {
    auto* view = static_cast<EngineView*>(data);
    if (!view->loading) return;
    // The engine estimates the whole page from 0 to 1, so the maximum is 100 from the first
    // report.
    const double estimate = webkit_web_view_get_estimated_load_progress(page);
    view->progress = std::clamp(int(std::lround(estimate * 100)), 0, 100);
    view->progressMax = 100;
    post(view, VIEW_PROGRESS);
}

// Responses the engine cannot show are saved as downloads, as attachments are.
gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type, gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    if (webkit_response_policy_decision_is_mime_type_supported(
            WEBKIT_RESPONSE_POLICY_DECISION(decision)))
        return FALSE;
    webkit_policy_decision_download(decision);
    return TRUE;
}

// The link under the mouse changed (to none, too); other moves over the page say nothing.
void onMouseTarget(WebKitWebView*, WebKitHitTestResult* target, guint, gpointer data) {
    auto* view = static_cast<EngineView*>(data);
    const gchar* link = webkit_hit_test_result_context_is_link(target)
                            ? webkit_hit_test_result_get_link_uri(target)
                            : nullptr;
    const std::string hovered = link ? link : "";
    if (hovered == view->hoveredLink) return;
    view->hoveredLink = hovered;
    post(view, VIEW_STATUS_TEXT);
}

gboolean onContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                       gpointer data) {
    auto* view = static_cast<EngineView*>(data);
    if (!view->menuBlocked) return FALSE;
    post(view, VIEW_MENU_REQUESTED);
    return TRUE;
}

void onProcessEnded(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
    auto* view = static_cast<EngineView*>(data);
    // Nothing is drawn any more; the page says so until "Actualiser" loads it again.
    leaveFullScreen(view);
    setCrashNoticeShown(view, true);
    if (view->loading || view->requested) loadFinished(view);
}

void onClose(WebKitWebView*, gpointer data) {
    // The page agreed to be closed (or closed itself by script, which the browser leaves to the
    // user).
    static_cast<EngineView*>(data)->closeAnswered = true;
}

void onFoundText(WebKitFindController*, guint count, gpointer data) {
    auto* view = static_cast<EngineView*>(data);
    // The engine counts the matches only for a new search, and names no active match: it moves
    // one match at a time, round the page.
    if (!std::exchange(view->findStepping, false) || view->matchCount == 0) {
        view->matchCount = int(std::min(count, MAX_COUNTED_MATCHES));
        view->activeMatch = view->findBackward ? view->matchCount : 1;
    } else if (view->findBackward) {
        view->activeMatch = view->activeMatch <= 1 ? view->matchCount : view->activeMatch - 1;
    } else {
        view->activeMatch = view->activeMatch >= view->matchCount ? 1 : view->activeMatch + 1;
    }
    post(view, VIEW_FIND_RESULT);
}

void onFailedToFind(WebKitFindController*, gpointer data) {
    auto* view = static_cast<EngineView*>(data);
    view->matchCount = 0;
    view->activeMatch = 0;
    post(view, VIEW_FIND_RESULT);
}

// The keyboard focus given to the control goes to its page.
void onControlFocused(GtkWidget*, gpointer data) {
    gtk_widget_grab_focus(GTK_WIDGET(static_cast<EngineView*>(data)->page));
}

// GTK destroys the control: the engine's later signals reach no one.
void onControlDestroyed(GtkWidget*, gpointer data) {
    auto* view = static_cast<EngineView*>(data);
    view->gone = true;
    stopRequestTimeout(view);
    dropFullScreen(view);
    g_signal_handlers_disconnect_by_data(view->page, view);
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_find_controller(view->page), view);
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view->page),
                                         view);
}

GtkWidget* makeCrashNotice() {
    gchar* title = g_markup_escape_text(CRASH_NOTICE_TITLE, -1);
    gchar* text = g_markup_escape_text(CRASH_NOTICE_TEXT, -1);
    gchar* markup =
        g_strdup_printf("<span size='x-large' weight='bold'>%s</span>\n\n%s", title, text);
    GtkWidget* label = gtk_label_new(nullptr);
    gtk_label_set_markup(GTK_LABEL(label), markup);
    gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_CENTER);
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    g_free(markup);
    g_free(text);
    g_free(title);
    // An event box draws its background and keeps clicks from the dead page under it.
    GtkWidget* notice = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(notice), label);
    GtkCssProvider* style = gtk_css_provider_new();
    gtk_css_provider_load_from_data(style, "* { background-color: white; color: #333; }", -1,
                                    nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(notice), GTK_STYLE_PROVIDER(style),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    gtk_style_context_add_provider(gtk_widget_get_style_context(label), GTK_STYLE_PROVIDER(style),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(style);
    gtk_widget_show(label);
    gtk_widget_set_no_show_all(notice, TRUE);
    return notice;
}

WebKitSettings* sharedSettings() {
    static WebKitSettings* settings = [] {
        WebKitSettings* made = webkit_settings_new();
        // Composing pages on the GPU costs memory and a share of a core even while idle, on
        // machines without one most of all.
        webkit_settings_set_hardware_acceleration_policy(made,
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        webkit_settings_set_enable_fullscreen(made, TRUE);
        webkit_settings_set_javascript_can_open_windows_automatically(made, TRUE);
        return made;
    }();
    return settings;
}

} // namespace

EngineView* makeEngineView(WebKitWebView* related) {
    auto* view = new EngineView;
    // A related view shares its opener's context, settings and web process; each view has a
    // content manager of its own, which tells it its page's title.
    WebKitUserContentManager* content = makeTitleWatcher();
    view->page =
        related ? WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related,
                                               "settings", webkit_web_view_get_settings(related),
                                               "user-content-manager", content, nullptr))
                : WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", sharedContext(),
                                               "settings", sharedSettings(), "user-content-manager",
                                               content, nullptr));
    g_object_unref(content);
    view->control = gtk_overlay_new();
    gtk_container_add(GTK_CONTAINER(view->control), GTK_WIDGET(view->page));
    gtk_widget_show(GTK_WIDGET(view->page));
    view->crashNotice = makeCrashNotice();
    gtk_overlay_add_overlay(GTK_OVERLAY(view->control), view->crashNotice);
    g_object_set_data_full(G_OBJECT(view->control), VIEW_KEY, view,
                           [](gpointer data) { delete static_cast<EngineView*>(data); });
    g_object_set_data(G_OBJECT(view->page), VIEW_KEY, view);
    g_signal_connect(view->control, "destroy", G_CALLBACK(onControlDestroyed), view);
    g_signal_connect(view->control, "grab-focus", G_CALLBACK(onControlFocused), view);

    WebKitWebView* page = view->page;
    g_signal_connect(page, "load-changed", G_CALLBACK(onLoadChanged), view);
    g_signal_connect(page, "notify::estimated-load-progress", G_CALLBACK(onProgress), view);
    g_signal_connect(page, "decide-policy", G_CALLBACK(onDecidePolicy), view);
    g_signal_connect(page, "mouse-target-changed", G_CALLBACK(onMouseTarget), view);
    g_signal_connect(page, "context-menu", G_CALLBACK(onContextMenu), view);
    g_signal_connect(page, "web-process-terminated", G_CALLBACK(onProcessEnded), view);
    g_signal_connect(page, "close", G_CALLBACK(onClose), view);
    WebKitFindController* finder = webkit_web_view_get_find_controller(page);
    g_signal_connect(finder, "found-text", G_CALLBACK(onFoundText), view);
    g_signal_connect(finder, "failed-to-find-text", G_CALLBACK(onFailedToFind), view);
    followPageTitle(view);
    followLoadErrors(view);
    followPageDialogs(view);
    followPageQuestions(view);
    followFullScreen(view);
    followRequestedWindows(view);
    return view;
}

EngineView* engineViewOf(GtkWidget* widget) {
    if (!widget) return nullptr;
    auto* view = static_cast<EngineView*>(g_object_get_data(G_OBJECT(widget), VIEW_KEY));
    return view && !view->gone ? view : nullptr;
}

EngineView* findEngineView(int control) {
    GtkWidget* widget = platform::controlWidget(control);
    // Only the control itself counts, not its page.
    return widget && GTK_IS_OVERLAY(widget) ? engineViewOf(widget) : nullptr;
}

void post(EngineView* view, int type) {
    if (view->gone) return;
    const int number = platform::controlNumberOf(view->control);
    if (number != platform::NO_OBJECT)
        platform::postEvent({platform::EventKind::Control, number, type});
}

std::string pageAddress(EngineView* view) {
    const gchar* uri = webkit_web_view_get_uri(view->page);
    return uri ? uri : "";
}

void startLoad(EngineView* view, const std::string& address) {
    // A move within the shown document starts no load, so it never makes the view busy.
    const std::string shown = pageAddress(view);
    const std::size_t hash = address.find('#');
    const bool sameDocument = hash != std::string::npos && !shown.empty() &&
                              shown.substr(0, shown.find('#')) == address.substr(0, hash);
    if (!sameDocument) markRequested(view);
    view->historySteps = 0;
    webkit_web_view_load_uri(view->page, address.c_str());
}

void goThroughHistory(EngineView* view, int steps) {
    const int target = view->historySteps + steps;
    WebKitBackForwardList* history = webkit_web_view_get_back_forward_list(view->page);
    WebKitBackForwardListItem* item = webkit_back_forward_list_get_nth_item(history, target);
    if (!item) return;
    view->historySteps = target;
    webkit_web_view_go_to_back_forward_list_item(view->page, item);
}

bool isBusy(const EngineView* view) {
    return view->requested || view->loading;
}

bool allowsClosing(EngineView* view) {
    // Without a live page there is nothing to ask.
    if (view->crashed || pageAddress(view).empty()) return true;
    view->closeAnswered = false;
    view->leaveRefused = false;
    g_object_ref(view->control);
    webkit_web_view_try_close(view->page);
    waitUntil([&] { return view->gone || view->closeAnswered || view->leaveRefused; },
              CLOSE_ANSWER_DEADLINE_MS);
    const bool allowed = !view->leaveRefused;
    g_object_unref(view->control);
    return allowed;
}

void reloadEvenIfHung(EngineView* view) {
    g_object_ref(view->control);
    if (!view->loading && !view->crashed && !pageAddress(view).empty()) {
        auto answered = std::make_shared<bool>(false);
        webkit_web_view_evaluate_javascript(
            view->page, "0", -1, nullptr, nullptr, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                auto* answered = static_cast<std::shared_ptr<bool>*>(data);
                if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(
                        WEBKIT_WEB_VIEW(source), result, nullptr)) {
                    g_object_unref(value);
                }
                **answered = true;
                delete answered;
            },
            new std::shared_ptr<bool>(answered));
        waitUntil([&] { return *answered || view->gone; }, HUNG_PAGE_DEADLINE_MS);
        if (!*answered && !view->gone) {
            // Its end is reported before a new process takes the page.
            webkit_web_view_terminate_web_process(view->page);
            waitUntil([&] { return view->crashed || view->gone; }, HUNG_PAGE_DEADLINE_MS);
        }
    }
    if (!view->gone) {
        markRequested(view);
        webkit_web_view_reload(view->page);
    }
    g_object_unref(view->control);
}

void find(EngineView* view, const std::string& text, bool backward) {
    WebKitFindController* finder = webkit_web_view_get_find_controller(view->page);
    view->findBackward = backward;
    if (text.empty()) {
        view->findText.clear();
        view->findStepping = false;
        view->matchCount = 0;
        view->activeMatch = 0;
        webkit_find_controller_search_finish(finder);
        post(view, VIEW_FIND_RESULT);
        return;
    }
    if (text == view->findText) {
        view->findStepping = true;
        if (backward)
            webkit_find_controller_search_previous(finder);
        else
            webkit_find_controller_search_next(finder);
        return;
    }
    view->findText = text;
    view->findStepping = false;
    view->matchCount = 0;
    view->activeMatch = 0;
    guint options = WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;
    if (backward) options |= WEBKIT_FIND_OPTIONS_BACKWARDS;
    webkit_find_controller_search(finder, text.c_str(), options, MAX_COUNTED_MATCHES);
}

void setCrashNoticeShown(EngineView* view, bool shown) {
    view->crashed = shown;
    if (shown)
        gtk_widget_show(view->crashNotice);
    else
        gtk_widget_hide(view->crashNotice);
}

} // namespace webview
