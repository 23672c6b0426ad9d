// One offline save, timed: downloadToFile of an address into a file, as the browser does it.
//   bench_offline_download URL FILE
// Prints the body bytes saved and the seconds taken; the peak memory is read by its caller.

#include "platform/net/http_download.h"

#include <chrono>
#include <cstdint>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_offline_download URL FILE\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t saved = platform::downloadToFile(argv[1], argv[2]);
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    std::printf("%lld %.3f\n", static_cast<long long>(saved), taken.count());
    return saved > 0 ? 0 : 1;
}
