#pragma once

#include "browser/main_window.h"

// The zoom of the current page, in the usual steps from 25 % to 500 %.
void zoomIn(const MainWindowControls& controls);
void zoomOut(const MainWindowControls& controls);
void resetZoom(const MainWindowControls& controls);

// The step after the factor, up (direction 1) or down (-1); the last step stays.
double nextZoomStep(double factor, int direction);
