// Must not compile outside platform/: the browser's core has no way to Qt Widgets.
#include <QPushButton>
