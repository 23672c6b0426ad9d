// The numbered-object model's waits on Qt: what only Qt's own objects can show.

#include "platform/gui/events.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// What was set to be deleted later is deleted by the waits, a wait inside a wait among them.
TEST(ObjectsOnQt, LaterDeletionsHappenInsideTheWaits) {
    clearEventQueue();
    QPointer<QObject> later = new QObject;
    later->deleteLater();
    QTimer::singleShot(10, [] { waitEvent(40); });
    EXPECT_EQ(waitEvent(200).kind, EventKind::None);
    EXPECT_TRUE(later.isNull());
}

} // namespace
