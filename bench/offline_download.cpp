// One offline save, timed: downloadToFile of an address into a file, as the browser does it.
//   bench_offline_download URL FILE
// Prints the body bytes saved and the seconds taken; the peak memory is read by its caller.

#include "platform/net/http_download.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdint>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_offline_download URL FILE\n");
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    const std::int64_t saved = platform::downloadToFile(argv[1], argv[2]);
    std::printf("%lld %.3f\n", static_cast<long long>(saved), clock.nsecsElapsed() / 1e9);
    return saved > 0 ? 0 : 1;
}
