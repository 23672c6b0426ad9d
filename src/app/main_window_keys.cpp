/*
 * Registers each entry of MAIN_WINDOW_KEYS on the given window, pairing its key sequence with its
 * command.
 */
#include "app/main_window_keys.h"

#include "browser/main_window.h"
#include "platform/gui/keyboard.h"

void createMainWindowKeys(int window) {
    for (const KeySequence& key : MAIN_WINDOW_KEYS)
        platform::addWindowKey(window, key.sequence, key.command);
}
