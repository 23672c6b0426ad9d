#pragma once

// Every way an event reaches an operation of the main window, as one table: a row names its
// source (a menu command, a control of the main window, any web view, the tray icon, the window's
// size or its close box), the operation, and whether the loop ends after it. A row may also take
// a key of the main window, so a key and the menu command or button it stands for run one row.
// Operations share one signature: they take the main window and look up what they act on (the
// current view) afresh.

#include "browser/main_window.h"
#include "platform/gui/events.h"

using Operation = void (*)(const MainWindowControls& window);

enum class ActionSource { Command, Control, AnyWebView, TrayIcon, WindowSize, WindowClose, Key };

// What the main loop does after the operation.
enum class AfterAction {
    GoOn,
    EndLoop,
    // End the loop, and once this copy has shut down, start a new one.
    EndLoopAndRestart,
};

// A row's event type that takes every type.
inline constexpr int ANY_EVENT_TYPE = -1;

struct Action {
    ActionSource source;
    // Command: the command number; TrayIcon: the icon's number; Control without a control
    // below: the control's fixed number.
    int number = 0;
    // Control: which control of the main window.
    int MainWindowControls::*control = nullptr;
    // Control, AnyWebView: the event type the row takes.
    int eventType = ANY_EVENT_TYPE;
    Operation run = nullptr;
    AfterAction after = AfterAction::GoOn;
    // The key (KeyCommand) that runs the row too; 0 for none.
    int key = 0;

    constexpr Action orKey(int command) const {
        Action withKey = *this;
        withKey.key = command;
        return withKey;
    }
};

// The row that takes the event; nullptr when none does (the event then does nothing).
const Action* actionFor(const platform::Event& event, const MainWindowControls& window);
