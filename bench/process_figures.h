#pragma once

// Memory and CPU time of this process and every process started under it (the engine's).

// PSS is summed from /proc/<pid>/smaps_rollup; CPU is user + system time from /proc/<pid>/stat
// (time of processes that already ended is not counted).
struct TreeFigures {
    double pssKiB = 0;
    double ownPssKiB = 0;
    // Private pages (clean and dirty): unlike PSS, not moved by other programs mapping the same
    // libraries, so they show growth on a busy machine.
    double privateKiB = 0;
    double ownPrivateKiB = 0;
    double cpuMs = 0;
    double ownCpuMs = 0;
    int processes = 0;
};

TreeFigures treeFigures();
