#include "support/views_in_a_container.h"

#include "platform/gui/events.h"
#include "platform/numbers.h"
#include "platform/gui/qt/objects.h"
#include "webview/web_view.h"

void ViewsInAContainer::SetUp() {
    container.resize(800, 600);
    container.show();
    platform::setPlacementContainer(&container);
    platform::clearEventQueue();
}

void ViewsInAContainer::TearDown() {
    for (int view : views)
        platform::controls().destroy(view);
    platform::setPlacementContainer(nullptr);
    platform::clearEventQueue();
}

int ViewsInAContainer::openView(const std::string& address) {
    const int view = webview::createWebView(platform::NEW_NUMBER, 0, 0, 800, 600, address);
    views.push_back(view);
    return view;
}
