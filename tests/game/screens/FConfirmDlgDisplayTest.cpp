// The popup frame as drawn: the screen dimmed, the "dialog_back" frame over the
// popup's rectangle, and the caption's marker plate only with a caption.
#include "tests/engine/ui/UIHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Fixture(const char* name) { return std::string(QUILLMERE_SOURCE_DIR) + "/tests/game/screens/front/" + name; }

// Channel sum: the frame's panel is dark blue, the dimmed white clear colour mid grey.
int Brightness(uint32_t p) { return (int)((p >> 16) & 0xFF) + (int)((p >> 8) & 0xFF) + (int)(p & 0xFF); }

} // namespace

TEST(FConfirmDlgDisplay, PopupWithoutCaptionDimsTheScreenAndDrawsItsFrameButNoMarker)
{
    UIHarness ui;
    ASSERT_NE(ui.Open(Fixture("popup.xml").c_str()), nullptr);
    ui.Step(0.05f);
    // Outside the popup the white clear colour is darkened by half.
    EXPECT_TRUE(ui.PixelNear(50, 50, 0x808080, 12)) << std::hex << ui.Pixel(50, 50);
    // Inside, the frame's dark panel.
    const uint32_t inside = ui.Pixel(400, 300);
    EXPECT_LT(Brightness(inside), 3 * 0x70) << std::hex << inside;
    // Above the top edge, where a marker would stand, only the dimmed screen.
    EXPECT_TRUE(ui.PixelNear(400, 185, 0x808080, 12)) << std::hex << ui.Pixel(400, 185);
}

TEST(FConfirmDlgDisplay, CaptionStandsOnAMarkerOverTheFramesTopEdge)
{
    UIHarness ui;
    ASSERT_NE(ui.Open(Fixture("captioned_popup.xml").c_str()), nullptr);
    ui.Step(0.05f);
    // The marker plate is the accent colour, far from the dimmed grey.
    bool markerSeen = false;
    for (int x = 300; x < 500 && !markerSeen; x += 4)
        markerSeen = !ui.PixelNear(x, 180, 0x808080, 40);
    EXPECT_TRUE(markerSeen);
    ui.SaveFrame(std::string(QUILLMERE_BINARY_DIR) + "/screenshots/popup_with_caption.ppm");
}
