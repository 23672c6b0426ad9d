/*
 * Steps the current view's zoom along a fixed ladder of factors. nextZoomStep finds the nearest
 * step beyond the present factor in the chosen direction; zoomIn and zoomOut read the engine's
 * factor, step it, and write it back.
 */
#include "browser/zoom.h"

#include "webview/web_view.h"

#include <iterator>

namespace {

// The steps must stay in ascending order: the forward scan relies on it to find the smallest
// larger step, and the reverse scan to find the largest smaller one.
constexpr double ZOOM_STEPS[] = {0.25, 0.33, 0.5,  0.67, 0.75, 0.8, 0.9, 1.0, 1.1,
                                 1.25, 1.5,  1.75, 2.0,  2.5,  3.0, 4.0, 5.0};
// Factors closer than this are the same step (the engine rounds what it is given).
constexpr double SAME_STEP = 0.005;

} // namespace

double nextZoomStep(double factor, int direction) {
    if (direction > 0) {
        for (double step : ZOOM_STEPS)
            if (step > factor + SAME_STEP) return step;
        return std::end(ZOOM_STEPS)[-1];
    }
    // Going down, any factor at or below 0.255 finds no smaller step and stays at 0.25.
    for (auto it = std::rbegin(ZOOM_STEPS); it != std::rend(ZOOM_STEPS); ++it)
        if (*it < factor - SAME_STEP) return *it;
    return ZOOM_STEPS[0];
}

void zoomIn(const MainWindowControls& controls) {
    const int view = currentView(controls);
    webview::setZoomFactor(view, nextZoomStep(webview::zoomFactor(view), 1));
}

void zoomOut(const MainWindowControls& controls) {
    const int view = currentView(controls);
    webview::setZoomFactor(view, nextZoomStep(webview::zoomFactor(view), -1));
}

void resetZoom(const MainWindowControls& controls) {
    webview::setZoomFactor(currentView(controls), 1.0);
}
