// A view made under a number in use replaces the one that had it: the old widget is destroyed,
// which only Qt's own pointer to it tells.

#include "support/views_in_a_container.h"
#include "webview/web_view.h"

#include "platform/gui/qt/objects.h"

#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class ReplacedView : public ViewsInAContainer {};

TEST_F(ReplacedView, TheViewThatHadTheNumberIsDestroyed) {
    const int fixed = 42;
    views.push_back(fixed);
    ASSERT_EQ(webview::createWebView(fixed, 0, 0, 800, 600, {}), fixed);
    QPointer<QWidget> replaced = platform::controlWidget(fixed);
    ASSERT_FALSE(replaced.isNull());
    EXPECT_EQ(webview::createWebView(fixed, 0, 0, 800, 600, {}), fixed);
    EXPECT_TRUE(replaced.isNull());
    EXPECT_TRUE(webview::isWebView(fixed));
}

} // namespace
