/*
 * Turns key sequence texts into a GDK key value and a set of Shift, Control and Alt masks, and
 * tests key presses against them. Parsing strips the modifier prefixes, then looks up the
 * remaining name in the program's own spellings, then among GDK's key names, then as a single
 * character. The result passes through normalised, and keyMatches normalises the pressed key the
 * same way, so both sides are compared in one spelling.
 */
#include "platform/gui/gtk/key_sequence.h"

#include <array>
#include <cstring>
#include <gtk/gtk.h>

namespace platform {
namespace {

struct KeyName {
    const char* name;
    guint keyval;
};

// Names the program may write that GDK spells otherwise.
constexpr std::array KEY_NAMES = {
    KeyName{"+", GDK_KEY_plus},        KeyName{"-", GDK_KEY_minus},
    KeyName{"=", GDK_KEY_equal},       KeyName{"Esc", GDK_KEY_Escape},
    KeyName{"Escape", GDK_KEY_Escape}, KeyName{"Return", GDK_KEY_Return},
    KeyName{"Enter", GDK_KEY_Return},  KeyName{"Tab", GDK_KEY_Tab},
    KeyName{"Backtab", GDK_KEY_Tab},   KeyName{"Backspace", GDK_KEY_BackSpace},
    KeyName{"Del", GDK_KEY_Delete},    KeyName{"Delete", GDK_KEY_Delete},
    KeyName{"Ins", GDK_KEY_Insert},    KeyName{"Insert", GDK_KEY_Insert},
    KeyName{"PgUp", GDK_KEY_Page_Up},  KeyName{"PgDown", GDK_KEY_Page_Down},
    KeyName{"Space", GDK_KEY_space},   KeyName{"Left", GDK_KEY_Left},
    KeyName{"Right", GDK_KEY_Right},   KeyName{"Up", GDK_KEY_Up},
    KeyName{"Down", GDK_KEY_Down},     KeyName{"Home", GDK_KEY_Home},
    KeyName{"End", GDK_KEY_End},       KeyName{",", GDK_KEY_comma},
    KeyName{".", GDK_KEY_period},      KeyName{"/", GDK_KEY_slash},
};

// One spelling of each key: lower case, the keypad's keys as the main ones, Backtab as Tab.
guint normalised(guint keyval) {
    // Shift+Tab arrives as ISO_Left_Tab and compares as Tab; a pressed T compares as t, so only
    // Shift in the state tells Ctrl+Shift+T from Ctrl+T.
    switch (keyval) {
    case GDK_KEY_ISO_Left_Tab:
        return GDK_KEY_Tab;
    case GDK_KEY_KP_Add:
        return GDK_KEY_plus;
    case GDK_KEY_KP_Subtract:
        return GDK_KEY_minus;
    case GDK_KEY_KP_Equal:
        return GDK_KEY_equal;
    case GDK_KEY_KP_Enter:
        return GDK_KEY_Return;
    case GDK_KEY_KP_0:
        return GDK_KEY_0;
    default:
        return gdk_keyval_to_lower(keyval);
    }
}

guint keyvalOf(const std::string& name) {
    // The table is searched first, so names GDK does not know, such as "Esc" or "PgUp", still
    // resolve.
    for (const KeyName& known : KEY_NAMES)
        if (name == known.name) return known.keyval;
    const guint keyval = gdk_keyval_from_name(name.c_str());
    if (keyval != GDK_KEY_VoidSymbol && keyval != 0) return keyval;
    // A single character: its key.
    if (g_utf8_strlen(name.c_str(), -1) == 1)
        return gdk_unicode_to_keyval(g_utf8_get_char(name.c_str()));
    // 0 marks the name as not understood, and the sequence then matches nothing.
    return 0;
}

// Only these modifiers are compared; Caps Lock, Num Lock and other state bits are masked off.
constexpr guint MODIFIERS = GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK;

} // namespace

KeySequence parseKeySequence(const std::string& sequence) {
    KeySequence key;
    int modifiers = 0;
    std::string rest = sequence;
    // Modifiers come first, each followed by '+'; the last part is the key, which may be "+".
    for (;;) {
        const std::size_t plus = rest.find('+');
        // Stopping when '+' is first or last keeps a trailing "+" as the key: "Ctrl++" leaves "+"
        // after one pass, while "Ctrl+" stays whole and gives key 0.
        if (plus == std::string::npos || plus == 0 || plus + 1 == rest.size()) break;
        // Any part other than Ctrl, Shift or Alt makes the whole sequence not understood.
        const std::string part = rest.substr(0, plus);
        if (part == "Ctrl")
            modifiers |= GDK_CONTROL_MASK;
        else if (part == "Shift")
            modifiers |= GDK_SHIFT_MASK;
        else if (part == "Alt")
            modifiers |= GDK_MOD1_MASK;
        else
            return {};
        rest = rest.substr(plus + 1);
    }
    // Backtab is Tab with Shift, which matches the state of a Shift+Tab press.
    if (rest == "Backtab") modifiers |= GDK_SHIFT_MASK;
    key.keyval = normalised(keyvalOf(rest));
    key.modifiers = GdkModifierType(modifiers);
    return key;
}

bool keyMatches(const KeySequence& key, const GdkEventKey* event) {
    if (!key.keyval) return false;
    const guint state = event->state & MODIFIERS;
    // As pressed, with every modifier held.
    if (normalised(event->keyval) == key.keyval && state == key.modifiers) return true;
    // As the character it makes: modifiers spent on making it (Shift for "+") do not count.
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
    guint keyval = 0;
    GdkModifierType consumed = GdkModifierType(0);
    if (!gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode,
                                             GdkModifierType(event->state), event->group, &keyval,
                                             nullptr, nullptr, &consumed))
        return false;
    // "Ctrl++" pressed as Ctrl+Shift+= yields plus with Control and Shift held. The first test
    // fails on Shift, but the keymap reports Shift as consumed, which leaves Control, and that
    // matches.
    return normalised(keyval) == key.keyval && (state & ~consumed) == key.modifiers;
}

} // namespace platform
