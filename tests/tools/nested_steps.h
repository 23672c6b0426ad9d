#pragma once

// Moved to support/, so every area's tests drive nested windows the same way.
#include "support/nested_steps.h"
