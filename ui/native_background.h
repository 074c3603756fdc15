#pragma once
// What the window system shows in the main window before Qt has drawn its
// first frame. An X server leaves a new window's area as it was (black on a
// bare screen) until the client paints; giving the window a background pixel
// makes the server fill it with the table's colour the moment it is mapped.
// Other platforms clear the window themselves, so this does nothing there.

#include <cstdint>

class QWindow;

namespace native_background {

// The pixel value for an opaque 0xRRGGBB colour in a true-colour visual of
// `depth` bits; nothing for depths whose layout is not the usual one.
bool pixel_for(uint32_t rgb, uint8_t depth, uint32_t& pixel);

// Creates the platform window if it does not exist yet and, on X11, sets its
// background to `rgb`. Call before the window is first shown.
void set(QWindow* window, uint32_t rgb);

}  // namespace native_background
