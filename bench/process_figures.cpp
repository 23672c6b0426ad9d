/*
 * Sums the memory and CPU time of this process and everything started under it, read from /proc.
 * treeFigures lists every process once to map each parent to its children, then walks that map
 * breadth-first from this process. For each process it adds the PSS and private pages from
 * smaps_rollup and the user plus system time from stat. A process that ends during the walk reads
 * as empty and adds zero, but is still counted.
 */
#include "process_figures.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fields of /proc/<pid>/stat after the command name (which may hold spaces): state is field 0.
QList<QByteArray> statFields(int pid) {
    const QByteArray stat = readAll(QStringLiteral("/proc/%1/stat").arg(pid));
    const int close = stat.lastIndexOf(')');
    // Skipping ") " turns "123 (a b) S 1 …" into "S 1 …", so field 1 is the parent's pid.
    return close < 0 ? QList<QByteArray>() : stat.mid(close + 2).split(' ');
}

struct Memory {
    double pssKiB = 0;
    double privateKiB = 0;
};

Memory memory(int pid) {
    const QByteArray rollup = readAll(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    Memory figures;
    for (const QByteArray& line : rollup.split('\n')) {
        // simplified collapses the padding, so "Pss:      1234 kB" splits into "Pss:", "1234" and
        // "kB".
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() < 2) continue;
        if (words[0] == "Pss:") figures.pssKiB = words[1].toDouble();
        if (words[0] == "Private_Clean:" || words[0] == "Private_Dirty:")
            figures.privateKiB += words[1].toDouble();
    }
    return figures;
}

double cpuMs(const QList<QByteArray>& fields) {
    // utime and stime are fields 14 and 15 of the whole line, 11 and 12 here.
    if (fields.size() < 13) return 0;
    // Clock ticks to milliseconds: 250 ticks at 100 per second give 2500 ms.
    return (fields[11].toDouble() + fields[12].toDouble()) * 1000.0 / sysconf(_SC_CLK_TCK);
}

} // namespace

TreeFigures treeFigures() {
    // Parent of every process, then the tree under this one.
    QMap<int, QList<int>> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number) continue;
        const QList<QByteArray> fields = statFields(pid);
        if (fields.size() > 1) children[fields[1].toInt()].append(pid);
    }
    TreeFigures figures;
    QList<int> pending{int(getpid())};
    while (!pending.isEmpty()) {
        const int pid = pending.takeFirst();
        const Memory held = memory(pid);
        const double cpu = cpuMs(statFields(pid));
        // This process's figures are kept apart and also added to the totals below.
        if (pid == getpid()) {
            figures.ownPssKiB = held.pssKiB;
            figures.ownPrivateKiB = held.privateKiB;
            figures.ownCpuMs = cpu;
        }
        figures.pssKiB += held.pssKiB;
        figures.privateKiB += held.privateKiB;
        figures.cpuMs += cpu;
        ++figures.processes;
        // The map is built once, so processes started during the walk are not counted.
        pending.append(children.value(pid));
    }
    return figures;
}
