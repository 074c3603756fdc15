#pragma once
// What the window system shows in the main window before Qt has drawn its
// first frame, and after a size change before the frame of the new size. An
// X server leaves a new window's area as it was (black on a bare screen)
// until the client paints; giving the window a background pixel makes the
// server fill it with the table's colour the moment it is mapped. A window
// that grows would keep its old picture in its top-left corner, bars and
// all, with the new part beside and below it (Qt asks for that): the window
// forgets its picture instead, so the server fills all of it with the
// table's colour until the new frame comes (once a frame has been shown,
// kept_frame.h puts that frame in its place). Other platforms clear the
// window themselves, so this does nothing there.

#include <cstdint>

class QWindow;

namespace native_background {

// Where a visual keeps red, green and blue in a pixel of `depth` bits.
struct VisualLayout {
    uint8_t depth = 0;
    uint32_t red_mask = 0, green_mask = 0, blue_mask = 0;
};

// One 8-bit channel scaled to the width of a contiguous mask and moved into it.
inline uint32_t channel_bits(uint32_t value, uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!(mask >> shift & 1u)) ++shift;
    const uint64_t most = mask >> shift;
    return uint32_t((uint64_t(value & 0xFFu) * most + 127) / 255) << shift;
}

// The pixel value for an opaque 0xRRGGBB colour in a true-colour visual:
// each channel scaled into its mask, and the bits of the depth that no
// channel uses (the alpha of an ARGB visual) all set, so it is opaque.
// False for a visual without colour masks (a colour-mapped one).
inline bool pixel_for(uint32_t rgb, const VisualLayout& layout, uint32_t& pixel) {
    const uint32_t colour = layout.red_mask | layout.green_mask | layout.blue_mask;
    if (layout.red_mask == 0 || layout.green_mask == 0 || layout.blue_mask == 0 || layout.depth == 0 ||
        layout.depth > 32)
        return false;
    const uint32_t all = layout.depth == 32 ? 0xFFFFFFFFu : (1u << layout.depth) - 1;
    pixel = channel_bits(rgb >> 16, layout.red_mask) | channel_bits(rgb >> 8, layout.green_mask) |
            channel_bits(rgb, layout.blue_mask) | (all & ~colour);
    return true;
}

// Creates the platform window if it does not exist yet and, on X11, sets its
// background to `rgb` and has it forget its picture when resized. Call
// before the window is first shown.
void set(QWindow* window, uint32_t rgb);

}  // namespace native_background
