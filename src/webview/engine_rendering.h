#pragma once

// Chooses how pages reach the screen, and makes the engine speak French. Must run before the
// toolkit application is made.
void prepareEngine();
