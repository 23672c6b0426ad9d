// What Qt's clipboard holds after the source viewer's copy, a thing only Qt's own clipboard object
// tells: an empty source is held as a plain text, not as nothing.

#include "support/nested_steps.h"

#include "platform/gui/clipboard.h"
#include "platform/gui/events.h"
#include "tools/source_viewer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

void click(int button) {
    platform::postEvent({platform::EventKind::Control, button, 0});
}

TEST(SourceViewerClipboard, EmptySourceIsHeldAsAPlainText) {
    platform::setClipboardText("earlier");
    NestedSteps driver(SOURCE_EDITOR,
                       {[] { click(SOURCE_COPY_BUTTON); }, [] { click(SOURCE_CLOSE_BUTTON); }});
    showSource("about:blank", "");
    EXPECT_TRUE(driver.finished());
    const QMimeData* held = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->formats(), QStringList{"text/plain"});
    EXPECT_EQ(platform::clipboardText(), "");
}

} // namespace
