#pragma once

// The system's modal dialogs. Tests answer them ahead of time through the seam below, so no
// test ever sits in a modal loop.

#include <string>
#include <vector>

namespace platform {

// A modal message with an OK button.
void messageBox(const std::string& title, const std::string& text);
// The chosen file's path, or empty when cancelled. The filter list alternates descriptions and
// patterns, divided by "|"; the first entry is selected.
std::string openFileDialog(const std::string& title, const std::string& filterList);

// The seam. Once answering is switched on, every dialog takes the next queued answer instead of
// showing itself (an empty queue counts as a cancel) and is recorded.
struct DialogRecord {
    std::string kind; // "message", "open-file", "colour", "folder" (choosers.h)
    std::string title;
    std::string text; // message text, the filter list, or the preset colour
};
void answerDialogsFromQueue(bool on);
void queueDialogAnswer(const std::string& answer);
std::vector<DialogRecord> takeDialogRecords();
// For every dialog of the platform: true when the seam answers it. The dialog is then recorded and
// its answer taken from the queue (left as it was when the queue is empty: a cancel, which
// `answered`, when given, tells apart from an empty answer).
bool answeredBySeam(const DialogRecord& record, std::string* answer, bool* answered = nullptr);

} // namespace platform
