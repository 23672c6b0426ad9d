#pragma once

// Every way an event reaches an operation of the main window, as one table: a row names its
// source (a menu command, a control of the main window, any web view, the tray icon, the window's
// size or its close box), the operation, and whether the loop ends after it. Operations share one
// signature: they take the main window and look up what they act on (the current view) afresh.

#include "browser/main_window.h"
#include "platform/events.h"

using Operation = void (*)(const MainWindowControls& window);

enum class ActionSource { Command, Control, AnyWebView, TrayIcon, WindowSize, WindowClose };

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
    // Command: the command number; TrayIcon: the icon's number.
    int number = 0;
    // Control: which control of the main window.
    int MainWindowControls::*control = nullptr;
    // Control, AnyWebView: the event type the row takes.
    int eventType = ANY_EVENT_TYPE;
    Operation run = nullptr;
    AfterAction after = AfterAction::GoOn;
};

// The row that takes the event; nullptr when none does (the event then does nothing).
const Action* actionFor(const platform::Event& event, const MainWindowControls& window);
