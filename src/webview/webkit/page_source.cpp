/*
 * Reads the bytes of the page's main resource from the engine asynchronously, waits for them with
 * waitUntil up to a deadline, and decodes them to UTF-8 with sourceText. pageSource and a heap
 * shared_ptr deleted by the callback both own the Answer, so a late callback writes only into that
 * Answer. References on the resource and on the view's control are held across the wait.
 */
#include "webview/webkit/page_source.h"

#include "platform/text/utf8_text.h"
#include "webview/webkit/engine_view.h"
#include "webview/webkit/wait.h"

#include <libsoup/soup.h>
#include <memory>

namespace webview {
namespace {

// How long pageSource waits for the engine to hand the bytes over.
constexpr int PAGE_SOURCE_DEADLINE_MS = 5000;

struct Answer {
    bool done = false;
    std::string bytes;
};

std::string charsetOf(WebKitWebResource* resource) {
    WebKitURIResponse* response = webkit_web_resource_get_response(resource);
    SoupMessageHeaders* headers =
        response ? webkit_uri_response_get_http_headers(response) : nullptr;
    // Without a response or headers the charset is empty, which sourceText treats as unlabelled.
    if (!headers) return {};
    GHashTable* parameters = nullptr;
    std::string charset;
    // The parameters table may be filled even when no charset is in it; it is destroyed either
    // way.
    if (soup_message_headers_get_content_type(headers, &parameters) && parameters) {
        if (auto* value = static_cast<const char*>(g_hash_table_lookup(parameters, "charset")))
            charset = value;
    }
    if (parameters) g_hash_table_destroy(parameters);
    return charset;
}

std::string converted(const std::string& bytes, const char* charset) {
    gsize written = 0;
    // Bytes that cannot be converted are replaced by the given fallback string instead of failing
    // the call. A null result means the conversion as a whole could not be done.
    gchar* text = g_convert_with_fallback(bytes.data(), gssize(bytes.size()), "UTF-8", charset,
                                          "\xEF\xBF\xBD", nullptr, &written, nullptr);
    if (!text) return {};
    std::string result(text, written);
    g_free(text);
    return result;
}

} // namespace

std::string sourceText(const std::string& bytes, const std::string& charset) {
    if (!charset.empty() && g_ascii_strcasecmp(charset.c_str(), "utf-8") != 0 &&
        g_ascii_strcasecmp(charset.c_str(), "utf8") != 0) {
        std::string text = converted(bytes, charset.c_str());
        // An empty result from non-empty bytes means the conversion failed, so the bytes are tried
        // as UTF-8 next; empty bytes give empty text.
        if (!text.empty() || bytes.empty()) return text;
    }
    if (text::isValidUtf8(bytes)) return bytes;
    if (charset.empty()) {
        // Only unlabelled bytes that are not valid UTF-8 are read as windows-1252; a named charset
        // that failed skips this step.
        std::string text = converted(bytes, "WINDOWS-1252");
        if (!text.empty()) return text;
    }
    // Last resort: text::validUtf8 gives the text in every remaining case.
    return text::validUtf8(bytes);
}

std::string pageSource(EngineView* view) {
    WebKitWebResource* resource = webkit_web_view_get_main_resource(view->page);
    if (!resource) return {};
    g_object_ref(resource);
    g_object_ref(view->control);
    // The answer may come after the deadline, or never: it must not touch this frame then.
    auto answer = std::make_shared<Answer>();
    webkit_web_resource_get_data(
        resource, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto* answer = static_cast<std::shared_ptr<Answer>*>(data);
            gsize length = 0;
            guchar* bytes = webkit_web_resource_get_data_finish(WEBKIT_WEB_RESOURCE(source), result,
                                                                &length, nullptr);
            if (bytes) (*answer)->bytes.assign(reinterpret_cast<const char*>(bytes), length);
            g_free(bytes);
            (*answer)->done = true;
            delete answer;
        },
        new std::shared_ptr<Answer>(answer));
    // The wait ends when the answer arrives, when the view goes, or after PAGE_SOURCE_DEADLINE_MS.
    waitUntil([&] { return answer->done || view->gone; }, PAGE_SOURCE_DEADLINE_MS);
    const std::string charset = charsetOf(resource);
    g_object_unref(resource);
    g_object_unref(view->control);
    // If the answer is not done by now, the result is empty, even when the bytes arrive later.
    return answer->done ? sourceText(answer->bytes, charset) : std::string();
}

} // namespace webview
