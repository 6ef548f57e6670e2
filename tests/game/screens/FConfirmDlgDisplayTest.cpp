// The popup frame as drawn: the screen dimmed, the "dialog_back" frame over the
// popup's rectangle, and the caption's marker plate only with a caption.
#include "tests/game/screens/GameHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Copies a fixture of tests/game/screens/front/ into the game's dialog folder; its name there.
const char* Fixture(const GameHarness& game, const char* name)
{
    std::filesystem::copy_file(std::filesystem::path(QUILLMERE_SOURCE_DIR) / "tests/game/screens/front" / name,
                               game.Work() / "media/dialogs" / name, std::filesystem::copy_options::overwrite_existing);
    return name;
}

// Channel sum: the frame's panel is dark blue, the dimmed white clear colour mid grey.
int Brightness(uint32_t p) { return (int)((p >> 16) & 0xFF) + (int)((p >> 8) & 0xFF) + (int)(p & 0xFF); }

} // namespace

TEST(FConfirmDlgDisplay, PopupWithoutCaptionDimsTheScreenAndDrawsItsFrameButNoMarker)
{
    GameHarness game;
    ASSERT_TRUE(game.SkipStartup());
    ASSERT_NE(game.Open(Fixture(game, "popup.xml")), nullptr);
    game.Step();
    // Outside the popup the white clear colour is darkened by half.
    EXPECT_TRUE(game.PixelNear(50, 50, 0x808080, 12)) << std::hex << game.Pixel(50, 50);
    // Inside, the frame's dark panel.
    const uint32_t inside = game.Pixel(400, 300);
    EXPECT_LT(Brightness(inside), 3 * 0x70) << std::hex << inside;
    // Above the top edge, where a marker would stand, only the dimmed screen.
    EXPECT_TRUE(game.PixelNear(400, 185, 0x808080, 12)) << std::hex << game.Pixel(400, 185);
}

TEST(FConfirmDlgDisplay, CaptionStandsOnAMarkerOverTheFramesTopEdge)
{
    GameHarness game;
    ASSERT_TRUE(game.SkipStartup());
    ASSERT_NE(game.Open(Fixture(game, "captioned_popup.xml")), nullptr);
    game.Step();
    // The marker plate is the accent colour, far from the dimmed grey.
    bool markerSeen = false;
    for (int x = 300; x < 500 && !markerSeen; x += 4)
        markerSeen = !game.PixelNear(x, 180, 0x808080, 40);
    EXPECT_TRUE(markerSeen);
    game.SaveFrame("popup_with_caption");
}
