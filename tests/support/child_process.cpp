/*
 * Starts a program with posix_spawnp, optionally capturing its standard output and errors through
 * pipes, and lets a test wait for it, signal it and read what it wrote. When a stream is captured,
 * a reader thread polls the pipes and a wake pipe, drains what arrives into output_ and errors_
 * under mutex_, and notifies arrived_ for waitForOutputLine. output() and errors() drain under the
 * same lock. reap records the end once; the destructor kills and reaps a running process, then
 * wakes the reader so it ends before descriptors close.
 */
#include "support/child_process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The test's environment with the start's variables set over it, as "NAME=value" entries.
std::vector<std::string> environmentFor(const std::map<std::string, std::string>& set) {
    // Entries whose name is in set are dropped and set's pairs are appended, so {"HOME": "/x"}
    // turns "HOME=/root" into "HOME=/x". An entry without "=" is compared whole.
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string line = *entry;
        if (!set.contains(line.substr(0, line.find('=')))) entries.push_back(line);
    }
    for (const auto& [name, value] : set)
        entries.push_back(name + "=" + value);
    return entries;
}

// The null-terminated list execve takes, pointing into the texts.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    // The pointers stay valid only while texts lives unchanged, so the text vectors must outlive
    // the spawn call.
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// A descriptor that becomes readable when the process ends; -1 on kernels without one.
int endNotice(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

int millisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // A passed deadline gives 0, never a negative timeout, which poll would take as waiting
    // forever.
    return static_cast<int>(std::max<std::int64_t>(0, left.count()));
}

void closeIfOpen(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Everything the pipe holds now, appended to text; false once the writers have all gone.
bool drain(int fd, std::string& text) {
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        // true only when the pipe is empty for now, which needs a non-blocking descriptor. End of
        // file (0) or any other error gives false.
        return got < 0 && errno == EAGAIN;
    }
}

} // namespace

ChildProcess::ChildProcess(const ChildStart& start) {
    // The test's ends of the pipes are not inherited by anything the test process starts.
    int outputPipe[2] = {-1, -1}, errorPipe[2] = {-1, -1};
    // Any pipe failure closes what was opened and returns before anything is spawned.
    if ((start.captureOutput && ::pipe2(outputPipe, O_CLOEXEC) != 0) ||
        (start.captureErrors && ::pipe2(errorPipe, O_CLOEXEC) != 0)) {
        for (int* fd : {&outputPipe[0], &outputPipe[1], &errorPipe[0], &errorPipe[1]})
            closeIfOpen(*fd);
        return;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input comes from /dev/null, so the program never reads the test's own input.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (outputPipe[1] >= 0)
        posix_spawn_file_actions_adddup2(&actions, outputPipe[1], STDOUT_FILENO);
    if (errorPipe[1] >= 0) posix_spawn_file_actions_adddup2(&actions, errorPipe[1], STDERR_FILENO);
    if (!start.workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, start.workingFolder.c_str());

    // The program starts as from a shell: no signal blocked, none caught or ignored, whatever
    // the test's threads do with them.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    // The full set as sigdefault resets every signal to its default action in the child.
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> argumentTexts = {start.program};
    argumentTexts.insert(argumentTexts.end(), start.arguments.begin(), start.arguments.end());
    std::vector<std::string> environmentTexts = environmentFor(start.environment);
    const std::vector<char*> arguments = pointersTo(argumentTexts);
    const std::vector<char*> environment = pointersTo(environmentTexts);
    // posix_spawnp looks the program up in PATH when its name holds no "/".
    started_ = ::posix_spawnp(&pid_, start.program.c_str(), &actions, &attributes, arguments.data(),
                              environment.data()) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write ends must close, or the pipes never reach end of file and drain never
    // reports the writers gone.
    closeIfOpen(outputPipe[1]);
    closeIfOpen(errorPipe[1]);
    outputPipe_ = outputPipe[0];
    errorPipe_ = errorPipe[0];
    if (!started_) {
        pid_ = 0;
        closeIfOpen(outputPipe_);
        closeIfOpen(errorPipe_);
        return;
    }
    pidFd_ = endNotice(pid_);
    // The reader thread starts only when a stream is captured and the wake pipe exists. drain
    // needs the read ends non-blocking.
    if ((outputPipe_ >= 0 || errorPipe_ >= 0) && ::pipe2(wake_, O_CLOEXEC) == 0) {
        for (int fd : {outputPipe_, errorPipe_})
            if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        reader_ = std::thread([this] { readStreams(); });
    }
}

ChildProcess::~ChildProcess() {
    // Kill and reap first; the byte written next wakes the reader's poll so join returns.
    if (sendSignal(SIGKILL)) reap(true);
    if (reader_.joinable()) {
        const char wake = 0;
        while (::write(wake_[1], &wake, 1) < 0 && errno == EINTR) {
        }
        reader_.join();
    }
    for (int* fd : {&wake_[0], &wake_[1], &pidFd_, &outputPipe_, &errorPipe_})
        closeIfOpen(*fd);
}

pid_t ChildProcess::id() {
    reap(false);
    // Gives 0 once the process has ended and been reaped.
    return ended_ ? 0 : pid_;
}

void ChildProcess::reap(bool block) {
    if (!started_ || ended_) return;
    int status = 0;
    pid_t got;
    do
        got = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    while (got < 0 && errno == EINTR);
    // 0 comes only from WNOHANG while the process still runs. Any other result, errors included,
    // marks it ended, and only a matching pid fills exitCode_ or signal_.
    if (got == 0) return;
    ended_ = true;
    if (got == pid_ && WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
    if (got == pid_ && WIFSIGNALED(status)) signal_ = WTERMSIG(status);
}

bool ChildProcess::waitForEnd(int timeoutMs) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        reap(false);
        if (ended_ || !started_) return ended_;
        const int left = millisecondsLeft(deadline);
        if (left == 0) return false;
        // Without an end notice, look again every few milliseconds until the deadline.
        pollfd notice{pidFd_, POLLIN, 0};
        ::poll(&notice, pidFd_ >= 0 ? 1 : 0, pidFd_ >= 0 ? left : std::min(left, 5));
    }
}

bool ChildProcess::sendSignal(int signal) {
    reap(false);
    return started_ && !ended_ && ::kill(pid_, signal) == 0;
}

void ChildProcess::drainStreams() {
    if (outputPipe_ >= 0 && !drain(outputPipe_, output_)) closeIfOpen(outputPipe_);
    if (errorPipe_ >= 0 && !drain(errorPipe_, errors_)) closeIfOpen(errorPipe_);
}

std::string ChildProcess::output() {
    std::lock_guard lock(mutex_);
    drainStreams();
    return output_;
}

std::string ChildProcess::errors() {
    std::lock_guard lock(mutex_);
    drainStreams();
    return errors_;
}

bool ChildProcess::waitForOutputLine(int timeoutMs) {
    std::unique_lock lock(mutex_);
    // The predicate drains under the lock, so a line already in the pipe counts before the reader
    // thread has run; each notify_all from the reader checks again.
    return arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
        drainStreams();
        return output_.find('\n') != std::string::npos;
    });
}

void ChildProcess::readStreams() {
    for (;;) {
        pollfd watched[3];
        {
            // Descriptors are copied under the lock because output() and errors() may close a pipe
            // at its end of file.
            std::lock_guard lock(mutex_);
            // A negative descriptor is skipped by poll.
            watched[0] = {outputPipe_, POLLIN, 0};
            watched[1] = {errorPipe_, POLLIN, 0};
            watched[2] = {wake_[0], POLLIN, 0};
            if (outputPipe_ < 0 && errorPipe_ < 0) return;
        }
        // poll runs without the lock so output(), errors() and waitForOutputLine are not held up
        // meanwhile.
        if (::poll(watched, 3, -1) < 0 && errno != EINTR) return;
        // Any event on the wake pipe means the destructor is ending the thread.
        if (watched[2].revents) return;
        std::lock_guard lock(mutex_);
        drainStreams();
        arrived_.notify_all();
    }
}
