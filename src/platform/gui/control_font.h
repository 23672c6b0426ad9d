#pragma once

// The font controls show their texts in unless the program gives them one of its own.

namespace platform {

// Makes it the toolkit's default. Needs the application object.
void useDialogFontForControls();

} // namespace platform
