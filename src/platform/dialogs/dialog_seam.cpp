/*
 * Holds the dialog seam's state apart from any toolkit: whether answering is on, the queue of
 * answers waiting, and the dialogs asked, in order. answeredBySeam is the entry the dialogs call
 * before showing themselves.
 */
#include "platform/dialogs/dialogs.h"

#include <deque>
#include <utility>

// The answers tests give ahead of time, the same for every toolkit.

namespace platform {
namespace {

bool answering = false;
std::deque<std::string> answers;
std::vector<DialogRecord> records;

} // namespace

bool answeredBySeam(const DialogRecord& record, std::string* answer, bool* answered) {
    if (!answering) return false;
    records.push_back(record);
    // Set before the queue is touched, so a queue that runs dry reads as a cancel.
    if (answered) *answered = !answers.empty();
    if (!answers.empty()) {
        *answer = answers.front();
        answers.pop_front();
    }
    return true;
}

void answerDialogsFromQueue(bool on) {
    answering = on;
    // Switching answering on or off clears old answers and records, so leftovers from one test
    // cannot answer the next.
    answers.clear();
    records.clear();
}

void queueDialogAnswer(const std::string& answer) {
    answers.push_back(answer);
}

std::vector<DialogRecord> takeDialogRecords() {
    return std::exchange(records, {});
}

} // namespace platform
