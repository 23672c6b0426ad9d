// A long session of the real browser, in-process, against a local site (pages with scripts,
// pictures and frames on a loopback server): tab open/close cycles, navigations with back and
// forward, the history window and the source viewer opened and closed, the options saved. It
// prints the whole program's memory (PSS of the process tree, the engine's processes included) at
// the start, every 100 steps and at the end, and the time per step in blocks of 100.
//
// The idle mode starts the browser on one page and runs the main loop without events for the given
// time, printing memory and CPU time (this process and the whole tree) at the start, every
// tenth of the time and at the end.
//
//   QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 build/bench_soak [--scale F]
//       [--same-addresses] [--trim] [--settle SECONDS]
//   QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 build/bench_soak --idle SECONDS
//
// --scale multiplies every count (0.1: a tenth of the session). The sandbox variable is only
// needed as root.

#include "app/browser_state.h"
#include "app/main_loop.h"
#include "app/main_window_menus.h"
#include "app/start_up.h"
#include "browser/navigation.h"
#include "browser/tabs.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/events.h"
#include "settings/options_window.h"
#include "support/http_server.h"
#include "tools/history_window.h"
#include "tools/source_viewer.h"
#include "webview/web_view.h"

#include "process_figures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int LOAD_DEADLINE_MS = 20000;

// --- The local site ------------------------------------------------------------------------------

std::string asset(const char* name) {
    QFile file(QStringLiteral(ORVELIA_ASSETS_DIR "/") + QLatin1String(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll().toStdString();
}

HttpAnswer withType(const std::string& body, const std::string& type) {
    HttpAnswer answer;
    answer.headers = {{"Content-Type", type}, {"Cache-Control", "max-age=3600"}};
    answer.body = body;
    return answer;
}

void serveSite(HttpServer& server) {
    // A script that builds part of the page and keeps a timer running while the page is shown.
    server.route("/app.js",
                 withType("const list = document.getElementById('list');\n"
                          "for (let i = 0; i < 200; ++i) {\n"
                          "  const item = document.createElement('li');\n"
                          "  item.textContent = 'Entrée ' + i;\n"
                          "  list.appendChild(item);\n"
                          "}\n"
                          "setInterval(() => { document.title = document.title; }, 500);\n",
                          "application/javascript"));
    server.route("/index.png", withType(asset("index.png"), "image/png"));
    server.route("/lecture2.png", withType(asset("lecture2.png"), "image/png"));
    server.route("/logo.bmp", withType(asset("Orvelia Logo.bmp"), "image/bmp"));
    server.route("/script", HttpAnswer::html("<title>Script</title><h1>Script</h1><ul id=list></ul>"
                                             "<script src=/app.js></script>"));
    std::string pictures = "<title>Pictures</title><h1>Pictures</h1>";
    for (int i = 0; i < 10; ++i)
        pictures += "<img src=/index.png?" + std::to_string(i) + "><img src=/lecture2.png>";
    pictures += "<img src=/logo.bmp>";
    server.route("/pictures", HttpAnswer::html(pictures));
    server.route("/frames", HttpAnswer::html("<title>Frames</title><h1>Frames</h1>"
                                             "<iframe src=/script></iframe>"
                                             "<iframe src=/pictures></iframe>"));
}

// Every address is new (a query numbers it), as in a day of browsing; with --same-addresses only
// the three pages come back, which tells growth kept per address from growth per step.
bool sameAddresses = false;
// With --trim, the allocator gives freed heap back before each sample, which tells memory the
// program holds from memory it freed and the allocator keeps for reuse.
bool trimBeforeSample = false;
// With --settle SECONDS, the browser is left alone that long before each sample, as between a
// user's clicks: the engine collects its garbage when idle, not while pages load back to back.
int settleSeconds = 0;

std::string pageAddress(const HttpServer& server, int i) {
    static const char* kinds[] = {"/script", "/pictures", "/frames"};
    const std::string path = kinds[i % 3];
    // Back and forward need two different pages in a row, which i % 3 gives.
    return server.url(sameAddresses ? path : path + "?" + std::to_string(i));
}

// --- Driving the browser -------------------------------------------------------------------------

bool passUntil(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > LOAD_DEADLINE_MS) return false;
        mainLoopPass();
    }
    return true;
}

bool shows(const std::string& address) {
    const int view = currentView(mainWindow);
    return webview::currentAddress(view) == address && !webview::isBusy(view);
}

// Opens a window with a loop of its own and ends it once its control exists and the queue is
// empty, as a user would: by a close request, or by the given event (a button pressed).
void openAndCloseNested(int control, const std::function<void()>& open,
                        platform::Event closing = {platform::EventKind::Close, 0, 0}) {
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (platform::controlExists(control) && platform::queuedEventCount() == 0)
            platform::postEvent(closing);
    });
    watch.start();
    open();
}

// --- Figures -------------------------------------------------------------------------------------

class Session {
public:
    // Runs the step count times; a step gives false when it did not finish in time.
    void run(const char* name, int count, const std::function<bool(int)>& step) {
        std::vector<double> block;
        int late = 0;
        for (int i = 0; i < count; ++i) {
            QElapsedTimer clock;
            clock.start();
            if (!step(i)) ++late;
            block.push_back(clock.nsecsElapsed() / 1e6);
            ++steps_;
            if (block.size() == 100 || i == count - 1) {
                std::sort(block.begin(), block.end());
                std::printf("  %-16s steps %4d-%-4d  median %7.1f ms  max %7.1f ms%s\n", name,
                            i + 2 - int(block.size()), i + 1, block[block.size() / 2], block.back(),
                            late ? "  (some did not finish in time)" : "");
                block.clear();
                late = 0;
            }
            if (steps_ % 100 == 0) printMemory();
        }
    }
    void printMemory() const {
        QElapsedTimer settling;
        settling.start();
        while (settling.elapsed() < settleSeconds * 1000LL)
            mainLoopPass();
        if (trimBeforeSample) malloc_trim(0);
        const TreeFigures tree = treeFigures();
        std::printf("memory after %4d steps: PSS %.1f MiB in %d processes (this one %.1f MiB), "
                    "private %.1f MiB (this one %.1f MiB)\n",
                    steps_, tree.pssKiB / 1024.0, tree.processes, tree.ownPssKiB / 1024.0,
                    tree.privateKiB / 1024.0, tree.ownPrivateKiB / 1024.0);
        std::fflush(stdout);
    }

private:
    int steps_ = 0;
};

int scaled(int count, double scale) {
    return std::max(1, int(std::lround(count * scale)));
}

void soak(const HttpServer& server, double scale) {
    Session session;
    session.printMemory();

    session.run("tab open/close", scaled(500, scale), [&](int i) {
        const std::string address = pageAddress(server, i);
        addTabLoading(mainWindow, address);
        const bool done = passUntil([&] { return shows(address); });
        closeCurrentTab(mainWindow);
        mainLoopPass();
        return done;
    });

    // Four steps a round: two pages, back to the first, forward to the second.
    std::vector<std::string> trail;
    session.run("navigation", scaled(1000, scale), [&](int i) {
        std::string expected;
        switch (i % 4) {
        case 0:
        case 1:
            expected = pageAddress(server, i);
            webview::navigate(currentView(mainWindow), expected);
            trail.push_back(expected);
            break;
        case 2:
            expected = trail[trail.size() - 2];
            goBack(mainWindow);
            break;
        default:
            expected = trail.back();
            goForward(mainWindow);
        }
        return passUntil([&] { return shows(expected); });
    });

    session.run("history window", scaled(50, scale), [&](int) {
        openAndCloseNested(HISTORY_LIST, [] { showHistoryWindow(mainWindow); });
        return !platform::controlExists(HISTORY_LIST);
    });
    session.run("source viewer", scaled(50, scale), [&](int) {
        openAndCloseNested(SOURCE_EDITOR, [] { showPageSource(mainWindow); });
        return !platform::controlExists(SOURCE_EDITOR);
    });
    // The options window opened from its menu command and left with "Appliquer et quitter",
    // which saves the settings.
    session.run("options saved", scaled(50, scale), [&](int) {
        openAndCloseNested(OPTIONS_SAVE_BUTTON,
                           [] {
                               platform::postEvent({platform::EventKind::Menu, CMD_OPTIONS, 0});
                               mainLoopPass();
                           },
                           {platform::EventKind::Control, OPTIONS_SAVE_BUTTON, 0});
        return !platform::controlExists(OPTIONS_SAVE_BUTTON);
    });
    session.printMemory();
}

// CPU time of this process, to the microsecond (the tree's figures count in clock ticks); the
// figures' own reading of /proc is taken out of the idle cost.
double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void idle(const HttpServer& server, int seconds) {
    const std::string address = pageAddress(server, 1); // pictures, no script
    webview::navigate(currentView(mainWindow), address);
    passUntil([&] { return shows(address); });
    // Let the page and the engine settle before the first figures.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000)
        mainLoopPass();

    double measuringMs = 0;
    auto measure = [&] {
        const double before = processCpuMs();
        const TreeFigures figures = treeFigures();
        measuringMs += processCpuMs() - before;
        return figures;
    };
    const TreeFigures start = measure();
    const double ownStartMs = processCpuMs();
    measuringMs = 0;
    std::printf("idle start: PSS %.1f MiB in %d processes, private %.1f MiB\n",
                start.pssKiB / 1024.0, start.processes, start.privateKiB / 1024.0);
    std::fflush(stdout);
    clock.start();
    const qint64 endMs = seconds * 1000LL;
    qint64 nextReport = std::max<qint64>(endMs / 10, 1000);
    int passes = 0;
    while (clock.elapsed() < endMs) {
        mainLoopPass();
        ++passes;
        if (clock.elapsed() < nextReport && clock.elapsed() < endMs) continue;
        const double ownMs = processCpuMs() - ownStartMs - measuringMs;
        const TreeFigures now = measure();
        const double wall = clock.elapsed();
        std::printf("idle %6.0f s: PSS %.1f MiB in %d processes, private %.1f MiB, CPU %.3f %% "
                    "of a core (this process %.3f %%), %d passes\n",
                    wall / 1000, now.pssKiB / 1024.0, now.processes, now.privateKiB / 1024.0,
                    100.0 * (now.cpuMs - start.cpuMs - measuringMs) / wall, 100.0 * ownMs / wall,
                    passes);
        std::fflush(stdout);
        nextReport += std::max<qint64>(endMs / 10, 1000);
    }
}

} // namespace

int main(int argc, char** argv) {
    platform::startPlatform(argc, argv);
    double scale = 1;
    int idleSeconds = -1;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--same-addresses")) sameAddresses = true;
        if (!std::strcmp(argv[i], "--trim")) trimBeforeSample = true;
        if (i + 1 == argc) break;
        if (!std::strcmp(argv[i], "--scale")) scale = std::max(0.001, std::atof(argv[i + 1]));
        if (!std::strcmp(argv[i], "--idle")) idleSeconds = std::max(1, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--settle")) settleSeconds = std::max(0, std::atoi(argv[i + 1]));
    }
    QTemporaryDir folder;
    for (const QString& name : QDir(QStringLiteral(ORVELIA_ASSETS_DIR)).entryList(QDir::Files))
        QFile::copy(QStringLiteral(ORVELIA_ASSETS_DIR "/") + name, folder.filePath(name));
    QDir::setCurrent(folder.path());

    HttpServer server;
    // The server runs in this process: what it kept of every request would count as the browser's.
    server.keepRequests(false);
    serveSite(server);
    startUp({pageAddress(server, 0)});
    passUntil([&] { return shows(pageAddress(server, 0)); });

    if (idleSeconds > 0)
        idle(server, idleSeconds);
    else
        soak(server, scale);
    return shutDown();
}
