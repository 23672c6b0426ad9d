#pragma once

// Key sequences as the program writes them ("Ctrl+T", "F5", "Alt+Left", "Ctrl++") and the GDK
// key presses that match them. Inside platform/ only.

#include <gdk/gdk.h>
#include <string>

namespace platform {

struct KeySequence {
    guint keyval = 0; // 0: not understood, matches nothing
    GdkModifierType modifiers = GdkModifierType(0);
};

KeySequence parseKeySequence(const std::string& sequence);
// Whether the press is the sequence, whatever keyboard layout made its character: Ctrl++ is
// pressed as Ctrl+Shift+= on many layouts, Shift+Tab comes as Backtab.
bool keyMatches(const KeySequence& key, const GdkEventKey* event);

} // namespace platform
