// The background pixel the X server fills a new window with, for the
// table's colour #004f0f in each true-colour layout X offers.
#include "native_background.h"

#include <gtest/gtest.h>

namespace {

TEST(BackgroundPixel, TheTableColourInEveryTrueColourLayout) {
    struct Case {
        const char* name;
        native_background::VisualLayout layout;
        uint32_t pixel;
    };
    const Case cases[] = {
        {"24-bit", {24, 0xFF0000, 0x00FF00, 0x0000FF}, 0x004F0F},
        {"32-bit with alpha", {32, 0xFF0000, 0x00FF00, 0x0000FF}, 0xFF004F0F},
        // 0x4f of 255 is 19.5 of 63 (9.6 of 31), and 0x0f is 1.8 of 31.
        {"16-bit 5-6-5", {16, 0xF800, 0x07E0, 0x001F}, (20u << 5) | 2u},
        {"15-bit 5-5-5", {15, 0x7C00, 0x03E0, 0x001F}, (10u << 5) | 2u},
        // 0x4f of 255 is 316.9 of 1023 and 0x0f is 60.2.
        {"30-bit 10-10-10", {30, 0x3FF00000, 0x000FFC00, 0x000003FF}, (317u << 10) | 60u},
        {"blue first", {24, 0x0000FF, 0x00FF00, 0xFF0000}, 0x0F4F00},
    };
    for (const Case& c : cases) {
        uint32_t pixel = 0;
        EXPECT_TRUE(native_background::pixel_for(0x004F0F, c.layout, pixel)) << c.name;
        EXPECT_EQ(pixel, c.pixel) << c.name << ": " << std::hex << pixel;
    }
    // A colour-mapped visual has no masks: there is no pixel to work out.
    uint32_t pixel = 0;
    EXPECT_FALSE(native_background::pixel_for(0x004F0F, {8, 0, 0, 0}, pixel));
}

}  // namespace
