#pragma once

// Some libraries under the toolkit's picture readers print their complaints straight to the
// standard error, past any message handler. Work run through requireSilence has the standard
// error caught in a file of its own; anything written there is shown and aborts the run.

#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define ORVELIA_SANITIZED 1
#endif
#endif

namespace {

// Sanitizer reports go on to the real standard error meanwhile, so that none is lost.
inline void sendSanitizerReportsTo([[maybe_unused]] int fd) {
#ifdef ORVELIA_SANITIZED
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(fd)));
#endif
}

template <class Work> void requireSilence(Work work) {
    static const int caught = memfd_create("caught-stderr", 0);
    static const int real = dup(STDERR_FILENO);
    if (caught < 0 || real < 0) std::abort();
    std::fflush(stderr);
    ftruncate(caught, 0);
    lseek(caught, 0, SEEK_SET);
    dup2(caught, STDERR_FILENO);
    sendSanitizerReportsTo(real);
    work();
    std::fflush(stderr);
    dup2(real, STDERR_FILENO);
    sendSanitizerReportsTo(STDERR_FILENO);
    const off_t written = lseek(caught, 0, SEEK_END);
    if (written <= 0) return;
    char text[512] = {};
    const ssize_t shown = pread(caught, text, sizeof text - 1, 0);
    std::fprintf(stderr, "printed while decoding: %s\n", shown > 0 ? text : "");
    std::abort();
}

} // namespace
