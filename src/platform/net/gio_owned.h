#pragma once

// GLib objects and errors held by their owner: the reference or the error goes with the holder.
// Inside platform/net/ only.

#include <gio/gio.h>
#include <memory>

namespace platform {

struct ObjectUnref {
    void operator()(gpointer object) const {
        if (object) g_object_unref(object);
    }
};
template <class T> using Owned = std::unique_ptr<T, ObjectUnref>;

// An error slot to pass as GError**; freed with the slot.
class ErrorSlot {
public:
    ErrorSlot() = default;
    ErrorSlot(const ErrorSlot&) = delete;
    ErrorSlot& operator=(const ErrorSlot&) = delete;
    ~ErrorSlot() { g_clear_error(&error_); }

    GError** out() {
        g_clear_error(&error_);
        return &error_;
    }
    bool is(GQuark domain, int code) const { return g_error_matches(error_, domain, code); }

private:
    GError* error_ = nullptr;
};

} // namespace platform
