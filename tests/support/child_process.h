#pragma once

// Programs a test starts: with arguments, an environment and a working folder of the test's
// choosing; waited for with a deadline, their output read while they run, signals sent to them.

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

struct ChildStart {
    std::string program = {};
    std::vector<std::string> arguments = {};
    // Empty: the test's own working folder.
    std::string workingFolder = {};
    // Set for the program on top of the test's own environment.
    std::map<std::string, std::string> environment = {};
    // Kept for output() and errors(); otherwise the stream goes to the test's own.
    bool captureOutput = false;
    bool captureErrors = false;
};

class ChildProcess {
public:
    // Starts the program at once; started() says whether it could be.
    explicit ChildProcess(const ChildStart& start);
    // A program still running is killed and waited for: no test leaves one behind.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return started_; }
    // Its process id while it runs, 0 once it has ended (a signal to 0 would reach the test's
    // whole process group).
    pid_t id();
    bool running() { return id() != 0; }
    // Waits until the program has ended or the deadline has passed; true when it has ended.
    bool waitForEnd(int timeoutMs);

    // How it ended, once it has: an exit code, or the signal that ended it.
    bool endedBySignal() const { return signal_ != 0; }
    int exitCode() const { return exitCode_; }
    int endingSignal() const { return signal_; }

    // Sends the signal while the program runs; false, with nothing sent, once it has ended.
    bool sendSignal(int signal);

    // What the program has written to its captured output and error streams so far.
    std::string output();
    std::string errors();
    // Waits until the captured output holds a whole line or the deadline has passed.
    bool waitForOutputLine(int timeoutMs);

private:
    // Takes the program's end status if it has ended, without waiting.
    void reap(bool block);
    // The thread that keeps reading the captured streams, so that a program never blocks on a
    // full pipe while the test looks elsewhere.
    void readStreams();
    // Appends what the pipes hold now; with mutex_ held, so that pieces keep their order.
    void drainStreams();

    pid_t pid_ = 0;
    bool started_ = false;
    bool ended_ = false;
    int exitCode_ = -1;
    int signal_ = 0;
    int pidFd_ = -1;         // readable once the program has ended; -1 where the kernel has none
    int wake_[2] = {-1, -1}; // ends the reading thread

    std::mutex mutex_;
    std::condition_variable arrived_;
    int outputPipe_ = -1, errorPipe_ = -1; // the test's ends; -1 when not captured or closed
    std::string output_, errors_;
    std::thread reader_;
};
