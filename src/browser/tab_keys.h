#pragma once

#include "browser/main_window.h"

// Selects the page tab after (before) the current one, from the last back to the first and the
// other way round; never the add-tab item.
void selectNextTab(const MainWindowControls& controls);
void selectPreviousTab(const MainWindowControls& controls);

// The page tab `step` places from `selected` among `pageTabs`, going round.
int pageTabAfter(int selected, int pageTabs, int step);
