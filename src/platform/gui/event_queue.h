#pragma once

// The queue behind events.h, shared by each toolkit's wait. Inside platform/ only.

#include "platform/gui/events.h"

namespace platform {

bool eventQueued();
// Takes the oldest queued event; an event of kind None when the queue is empty.
Event takeQueuedEvent();

} // namespace platform
