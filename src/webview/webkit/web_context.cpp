#include "webview/webkit/web_context.h"

#include "platform/io/files.h"
#include "webview/webkit/downloads.h"
#include "webview/webkit/wait.h"

#include <memory>
#include <utility>

namespace webview {
namespace {

// How long the release waits for the network process to answer after what pages stored.
constexpr int STORAGE_ANSWER_DEADLINE_MS = 3000;

WebKitWebContext* context = nullptr;
WebKitWebsiteDataManager* dataManager = nullptr;
bool persistent = false;

std::string lockPath() {
    return persistentDataFolder() + "/orvelia.lock";
}

WebKitWebsiteDataManager* makeDataManager() {
    if (!platform::takeLock(lockPath())) return webkit_website_data_manager_new_ephemeral();
    persistent = true;
    const std::string data = persistentDataFolder();
    const std::string cache = persistentCacheFolder();
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
    const std::string cookies = data + "/cookies.sqlite";
    webkit_cookie_manager_set_persistent_storage(
        webkit_website_data_manager_get_cookie_manager(manager), cookies.c_str(),
        WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    return manager;
}

// The network process answers a question about stored data only after the stores it was asked
// before it: once it has, what pages stored until now is in its databases.
void waitForStoredData(WebKitWebsiteDataManager* manager) {
    auto answered = std::make_shared<bool>(false);
    webkit_website_data_manager_fetch(
        manager,
        WebKitWebsiteDataTypes(WEBKIT_WEBSITE_DATA_COOKIES | WEBKIT_WEBSITE_DATA_LOCAL_STORAGE),
        nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto* answered = static_cast<std::shared_ptr<bool>*>(data);
            GList* found = webkit_website_data_manager_fetch_finish(
                WEBKIT_WEBSITE_DATA_MANAGER(source), result, nullptr);
            g_list_free_full(found, reinterpret_cast<GDestroyNotify>(webkit_website_data_unref));
            **answered = true;
            delete answered;
        },
        new std::shared_ptr<bool>(answered));
    waitUntil([&] { return *answered; }, STORAGE_ANSWER_DEADLINE_MS);
}

} // namespace

std::string persistentDataFolder() {
    return std::string(g_get_user_data_dir()) + "/orvelia/webkit";
}

std::string persistentCacheFolder() {
    return std::string(g_get_user_cache_dir()) + "/orvelia/webkit";
}

WebKitWebContext* sharedContext() {
    if (context) return context;
    dataManager = makeDataManager();
    context = webkit_web_context_new_with_website_data_manager(dataManager);
    // The engine speaks French: navigator.language, Accept-Language.
    const char* const languages[] = {"fr-FR", "fr", "en", nullptr};
    webkit_web_context_set_preferred_languages(context, languages);
    // Pages are kept in memory as a browser keeps them: back and forward come at once.
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_WEB_BROWSER);
    saveDownloadsOf(context);
    return context;
}

void releaseSharedContext() {
    if (!context) return;
    if (persistent) waitForStoredData(dataManager);
    g_object_unref(std::exchange(context, nullptr));
    g_object_unref(std::exchange(dataManager, nullptr));
    if (persistent) platform::releaseLock(lockPath());
    persistent = false;
}

} // namespace webview
