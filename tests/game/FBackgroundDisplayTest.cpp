// Backgrounds and set-drawn animations drawn by the real render plug-in and
// read back: a scrolling layer wrapping round both edges of the screen, the
// wipes of a revealed layer, texture scrolls and turns, colour animations and
// their strength, animation files placing a texture, the animation switch,
// and the small turns that are drawn unturned.
#include "tests/game/BackgroundTestSupport.h"
#include "tests/game/FramePng.h"
#include "game/FAnimationSet.h"
#include "tests/engine/CKEMRendererDisplayKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace backgroundtest;
using rendertest::Near;

// One thirtieth of a second per step, so a speed in pixels per second moves speed / 30 pixels each
// step; for example, -300 gives -10.
constexpr float kStep = 1.0f / 30.0f;
// The black the device clears to before each frame.
constexpr uint32_t kClear = 0x000000;
// White at half alpha over black.
constexpr uint32_t kHalfWhite = 0x7F7F7F;

// A PNG of w x h pixels, each colour(x, y) (0xAARRGGBB).
template <typename Colour>
void WriteImage(const std::string& name, int w, int h, Colour colour)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Each colour is split into bytes in R, G, B, A order. The relative path means the
            // images land in whatever working directory the fixture has set, where the resource
            // manager then looks them up by the bare name.
            const uint32_t c = colour(x, y);
            rgba.insert(rgba.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 24)});
        }
    // ASSERT_NE returns from this void function on failure, so the fixture's set-up stops at the
    // first image that cannot be written.
    ASSERT_NE(stbi_write_png(("media/images/" + name + ".png").c_str(), w, h, 4, rgba.data(), w * 4), 0);
}

class BackgroundDisplay : public rendertest::RealDevice, public InstalledHost {
protected:
    void SetUp() override
    {
        RealDevice::SetUp();
        // Each test can then name these images as textures: solid red, solid white, the two
        // halves, and a 64 x 8 green bar.
        WriteImage("red", 64, 64, [](int, int) { return 0xFFFF0000u; });
        WriteImage("white", 64, 64, [](int, int) { return 0xFFFFFFFFu; });
        // Red on the left half, blue on the right.
        WriteImage("halves", 64, 64, [](int x, int) { return x < 32 ? 0xFFFF0000u : 0xFF0000FFu; });
        WriteImage("bar", 64, 8, [](int, int) { return 0xFF00FF00u; });
    }

    // Each call overwrites test.xml and loads a new background from it. The returned pointer owns
    // the background, so the layer references a test takes stay valid while that pointer lives.
    std::unique_ptr<FBackground> Load(const std::string& layers)
    {
        WriteBackground("test.xml", layers);
        auto background = std::make_unique<FBackground>();
        background->Load("test.xml");
        return background;
    }
    // One frame of the background over black, read back.
    void Draw(FBackground& background)
    {
        Begin();
        background.Draw(0.0f, 0.0f, 0, 0);
        End();
    }
    static void Run(FBackground& background, int steps)
    {
        for (int i = 0; i < steps; ++i)
            background.Update(kStep);
    }
};

TEST_F(BackgroundDisplay, AScrollingLayerJumpsByTheScreenWidthAndIsDrawnTwiceWhileItStraddlesAnEdge)
{
    // 200 pixels wide, 10 pixels a step to the left.
    auto background = Load(R"(<layer x="50" y="100" width="200" height="100">
        <texture name="red"/><animation type="move_x" speed="-300"/></layer>)");
    FBackground::FLayer& layer = *background->GetLayers()[0];
    Run(*background, 15);
    // 15 steps of -10 pixels take x from 50 to -100, so the layer spans -100 to 100 and its copy
    // spans 700 to 900.
    EXPECT_NEAR(layer.x, -100.0f, 0.01f);
    Draw(*background);
    EXPECT_TRUE(Near(At(50, 150), 0xFF0000, 2)) << "the part still on screen";
    EXPECT_TRUE(Near(At(750, 150), 0xFF0000, 2)) << "the copy one screen to the right";
    EXPECT_TRUE(Near(At(400, 150), kClear, 2));
    EXPECT_TRUE(Near(At(650, 150), kClear, 2));

    float before = layer.x;
    // The loop stops at the first step that leaves x at 0 or more, which is the step that made the
    // jump; before keeps x from just before that step.
    while (layer.x < 0.0f) {
        before = layer.x;
        background->Update(kStep);
    }
    EXPECT_NEAR(before, -195.0f, 5.1f) << "jumps in the step its right edge passes 0";
    // For example, if the jump comes in the step that starts at -190, x becomes -190 - 10 + 800 =
    // 600, and the layer then spans 600 to 800.
    EXPECT_NEAR(layer.x, before - 10.0f + 800.0f, 0.01f) << "moved right by the device width";
    Draw(*background);
    EXPECT_TRUE(Near(At(700, 150), 0xFF0000, 2));
    EXPECT_TRUE(Near(At(50, 150), kClear, 2)) << "wholly on screen: no copy";
    EXPECT_TRUE(Near(At(560, 150), kClear, 2));

    // The other way: over the right edge the copy is drawn one screen to the left.
    auto rightwards = Load(R"(<layer x="650" y="100" width="200" height="100">
        <texture name="red"/><animation type="move_x" speed="300"/></layer>)");
    Run(*rightwards, 5);
    // 5 steps of +10 take the layer from 650 to 700, so it hangs 100 pixels past the right edge of
    // an 800-wide screen.
    EXPECT_NEAR(rightwards->GetLayers()[0]->x, 700.0f, 0.01f);
    Draw(*rightwards);
    EXPECT_TRUE(Near(At(750, 150), 0xFF0000, 2));
    EXPECT_TRUE(Near(At(50, 150), 0xFF0000, 2)) << "the copy from -100 to 100";
    EXPECT_TRUE(Near(At(150, 150), kClear, 2));
    Run(*rightwards, 11);
    // The next 11 steps reach 810, and the jump takes 800 off that, which leaves 10.
    EXPECT_NEAR(rightwards->GetLayers()[0]->x, 10.0f, 0.01f) << "past 800 it moved left by 800";
}

TEST_F(BackgroundDisplay, ARevealedLayerWipesInFromItsSideOrFades)
{
    host.mode = 1;
    // At quest level 4, a layer tagged level 5 belongs to the level being played, so it stays
    // hidden until the level is won.
    host.questLevel = 4;
    struct Case {
        int effect;
        int litX, litY, darkX, darkY;
    } cases[] = {
        {1, 100, 100, 300, 100}, // from the left: the left half shows at alpha 0.5
        {2, 300, 100, 100, 100},
        {3, 200, 50, 200, 150},
        {4, 200, 150, 200, 50},
    };
    for (const Case& c : cases) {
        // The flag is cleared on each pass because the pass before set it to true.
        host.levelEnded = false;
        auto background =
            Load("<layer level='5' width='400' height='200' effect='" + std::to_string(c.effect) +
                 "'><texture name='white'/></layer>");
        Run(*background, 10);
        Draw(*background);
        EXPECT_TRUE(Near(At(c.litX, c.litY), kClear, 0)) << "hidden until won, effect " << c.effect;
        host.levelEnded = true;
        Run(*background, 25);
        // 25 won steps bring the layer's alpha to 0.5. With a wipe, the revealed part is drawn
        // fully white rather than at half alpha.
        EXPECT_NEAR(background->GetLayers()[0]->alpha, 0.5f, 0.001f);
        Draw(*background);
        EXPECT_TRUE(Near(At(c.litX, c.litY), 0xFFFFFF, 2)) << "effect " << c.effect;
        EXPECT_TRUE(Near(At(c.darkX, c.darkY), kClear, 2)) << "effect " << c.effect;
        // The edge stands at half the layer.
        const bool across = c.effect <= 2;
        // The wiped edge lies at half the layer: 200 of its 400 pixels across, or 100 of its 200
        // down. The points 2 pixels on each side of it must be white on the revealed side and
        // black on the other.
        const int edge = across ? 200 : 100;
        const int inside = c.effect == 1 || c.effect == 3 ? edge - 2 : edge + 2;
        const int outside = c.effect == 1 || c.effect == 3 ? edge + 2 : edge - 2;
        EXPECT_TRUE(Near(across ? At(inside, 100) : At(200, inside), 0xFFFFFF, 2)) << "effect " << c.effect;
        EXPECT_TRUE(Near(across ? At(outside, 100) : At(200, outside), kClear, 2)) << "effect " << c.effect;
    }
    // Effect 0: the whole layer at the alpha reached.
    host.levelEnded = false;
    auto fade = Load("<layer level='5' width='400' height='200'><texture name='white'/></layer>");
    host.levelEnded = true;
    Run(*fade, 25);
    Draw(*fade);
    // With no effect attribute, the whole 400 x 200 layer shows at alpha 0.5, so white over black
    // reads as 0x7F7F7F at both corners.
    EXPECT_TRUE(Near(At(50, 50), kHalfWhite, 3));
    EXPECT_TRUE(Near(At(350, 150), kHalfWhite, 3));
}

TEST_F(BackgroundDisplay, AtTheFirstLevelATaggedLayerFadesOutOnceTheLevelIsWon)
{
    host.mode = 1;
    host.questLevel = 1;
    // At the first quest level, a layer tagged for a later level is shown in full until the level
    // is won, then fades out; 25 won steps give half alpha and 30 more give nothing.
    auto background = Load("<layer level='3' width='400' height='200'><texture name='white'/></layer>");
    Run(*background, 25);
    Draw(*background);
    EXPECT_TRUE(Near(At(200, 100), 0xFFFFFF, 2)) << "the whole picture shows at the first level";
    host.levelEnded = true;
    Run(*background, 25);
    Draw(*background);
    EXPECT_TRUE(Near(At(200, 100), kHalfWhite, 3));
    Run(*background, 30);
    Draw(*background);
    EXPECT_TRUE(Near(At(200, 100), kClear, 0));
}

TEST_F(BackgroundDisplay, TextureScrollsAndTurnsMoveTheImageInsideItsRectangle)
{
    struct Case {
        const char* what;
        const char* animation;
        uint32_t left, right;
    } cases[] = {
        {"still", "", 0xFF0000, 0x0000FF},
        {"scrolled half a surface", R"(<animation type="move" x="0.5"/>)", 0x0000FF, 0xFF0000},
        {"turned half round", R"(<animation type="rotation" angle="3.14159265" start="0" end="7"/>)", 0x0000FF,
         0xFF0000},
    };
    for (const Case& c : cases) {
        auto background =
            Load(std::string("<layer x='100' y='100' width='128' height='128'><texture name='halves'>") +
                 c.animation + "</texture></layer>");
        Draw(*background);
        EXPECT_TRUE(Near(At(130, 164), c.left, 2)) << c.what;
        EXPECT_TRUE(Near(At(198, 164), c.right, 2)) << c.what;
    }
    // Scrolling at a quarter surface a second: after 2 s the halves have swapped.
    auto scrolling = Load(R"(<layer width="128" height="128"><texture name="halves">
        <animation type="move" speed_x="0.25"/></texture></layer>)");
    // 60 steps are 2 seconds, and 0.25 of a surface per second over 2 seconds gives a 0.5 scroll,
    // so blue now shows at x = 30.
    Run(*scrolling, 60);
    Draw(*scrolling);
    EXPECT_TRUE(Near(At(30, 64), 0x0000FF, 2));
}

TEST_F(BackgroundDisplay, AColourAnimationTintsByItsStrengthAndWithoutColoursHidesTheTexture)
{
    struct Case {
        const char* what;
        const char* texture;
        uint32_t expected;
        int tolerance;
    } cases[] = {
        {"strength 1 takes the colour", R"(<texture name="white">
            <animation type="color" start_r="1" start_a="1" end_r="1" end_a="1"/></texture>)", 0xFF0000, 2},
        {"strength 0 keeps white but takes the alpha", R"(<texture name="white" strength="0">
            <animation type="color" start_r="1" start_a="0.5" end_r="1" end_a="0.5"/></texture>)", kHalfWhite, 3},
        {"half strength", R"(<texture name="white" strength="0.5">
            <animation type="color" start_r="0.2" start_g="0.6" start_b="1" start_a="1"/></texture>)", 0x99CCFF, 2},
        {"no colours: invisible", R"(<texture name="white"><animation type="color" speed="1"/></texture>)",
         kClear, 0},
        {"blended half way", R"(<texture name="white">
            <animation type="color" value="0.5" start_r="1" start_a="1" end_b="1" end_a="1" end="1"/></texture>)",
         0x7F007F, 2},
    };
    for (const Case& c : cases) {
        // The layer fills 800 x 600, so the centre pixel at 400, 300 shows the tinted white. At
        // half strength, (0.2, 0.6, 1) mixed half and half with white gives (0.6, 0.8, 1.0), which
        // reads as 0x99CCFF.
        auto background = Load(std::string("<layer width='800' height='600'>") + c.texture + "</layer>");
        Draw(*background);
        EXPECT_TRUE(Near(At(400, 300), c.expected, c.tolerance)) << c.what;
    }
}

TEST_F(BackgroundDisplay, AnAnimationFilePlacesTurnsAndFadesTheTextureFromTheLayersCorner)
{
    // hold.xml only waits, so the texture stays where it was placed; fade.xml takes 255 off the
    // alpha over one second.
    WriteAnimation("hold.xml", R"(<wait time="1"/>)");
    WriteAnimation("fade.xml", R"(<color a="-255" time="1"/>)");
    auto background = Load(R"(<layer x="300" y="200" width="100" height="50"><texture name="red">
        <animation type="external" file="hold.xml"/></texture></layer>)");
    Draw(*background);
    EXPECT_TRUE(Near(At(350, 225), 0xFF0000, 2)) << "drawn at the layer's corner, once";
    // The layer's corner is 300, 200, so a texture whose offset were added twice would be centred
    // at 650, 425.
    EXPECT_TRUE(Near(At(650, 425), kClear, 0)) << "not twice the offset";
    Run(*background, 3);
    Draw(*background);
    EXPECT_TRUE(Near(At(350, 225), 0xFF0000, 2));

    // A quarter turn about the centre: 50 wide and 100 high.
    FBackground::FExternalAnim* node =
        dynamic_cast<FBackground::FExternalAnim*>(background->GetLayers()[0]->children[0]->children[0]);
    node->state.angle = 1.5707963f;
    Draw(*background);
    // Turned a quarter about 350, 225, the 100 x 50 texture spans x 325 to 375 and y 175 to 275,
    // so 350, 180 is inside and 310, 225 is outside.
    EXPECT_TRUE(Near(At(350, 180), 0xFF0000, 2));
    EXPECT_TRUE(Near(At(310, 225), kClear, 2));

    auto fading = Load(R"(<layer x="300" y="200" width="100" height="50"><texture name="white">
        <animation type="external" file="fade.xml"/></texture></layer>)");
    // 16 steps are a little over half a second of the one-second fade, so the white over black
    // reads close to 0x7F7F7F.
    Run(*fading, 16);
    Draw(*fading);
    EXPECT_TRUE(Near(At(350, 225), kHalfWhite, 6)) << "about half faded";
}

TEST_F(BackgroundDisplay, WithTheAnimationSwitchOffTwoFramesAreIdentical)
{
    WriteAnimation("spin.xml", R"(<StepByStep><rotate degree="90" time="1"/><rotate degree="-90" time="1"/></StepByStep>)");
    // Both layers move in every way tested above: a scrolling, turning and colour-cycling texture
    // on a layer that slides, and an external animation that turns back and forth.
    const std::string layers = R"(<layer x="100" width="200" height="100"><texture name="halves">
          <animation type="move" speed_x="0.3"/><animation type="rotation" speed="1" end="6"/>
          <animation type="color" speed="0.5" end="1" start_r="1" start_a="1" end_g="1" end_a="1"
                     anim_type="ping_pong_rot"/></texture><animation type="move_x" speed="-40"/></layer>
        <layer x="500" y="300" width="120" height="60"><texture name="red">
          <animation type="external" file="spin.xml"/></texture></layer>)";
    auto background = Load(layers);
    host.gameSettings.animOn = 0;
    Draw(*background);
    // The first frame is copied because each Draw overwrites pixels.
    const std::vector<uint32_t> first = pixels;
    Run(*background, 20);
    Draw(*background);
    EXPECT_TRUE(first == pixels);

    // The same 20 steps with the switch on must change the picture, which shows that the switch
    // alone held it still.
    host.gameSettings.animOn = 1;
    Run(*background, 20);
    Draw(*background);
    EXPECT_FALSE(first == pixels) << "the same background moves with the switch on";
}

// ---- Images drawn by an animation set -----------------------------------------------------------

TEST_F(BackgroundDisplay, ASetDrawsItsImagesCentredAndLeavesTurnsBelowATenthRadianUnturned)
{
    const int32_t bar = RealDevice::Load("bar");
    WriteAnimation("still.xml", R"(<wait time="5"/>)");
    FAnimationSet set;
    const int32_t id = set.LoadDefinition("media\\animations\\still.xml");
    // It is the first definition loaded into this set, so it gets id 1.
    ASSERT_EQ(id, 1);
    // Each frame plays one image on a fresh state and draws it, then clears the instances, so no
    // frame holds images left from the frame before.
    auto frame = [&](float angle) {
        FAnimationState state;
        state.x = 400.0f;
        state.y = 300.0f;
        state.angle = angle;
        set.Play(state, bar, id, 0.0f, 1.0f, 1.0f, 0.0f);
        Begin();
        set.Draw();
        End();
        set.ClearInstances();
        return pixels;
    };
    const std::vector<uint32_t> straight = frame(0.0f);
    // The 64 x 8 bar centred on 400, 300 covers x 368 to 432 and y 296 to 304.
    EXPECT_TRUE(Near(At(380, 300), 0x00FF00, 2)) << "64 x 8 centred on 400, 300";
    EXPECT_TRUE(Near(At(400, 310), kClear, 0));
    // Turns with a magnitude below 0.1 give pixel-identical frames, in either direction; 0.1
    // itself is drawn turned.
    EXPECT_TRUE(frame(0.09f) == straight) << "below 0.1: unturned";
    EXPECT_TRUE(frame(-0.099f) == straight);
    EXPECT_FALSE(frame(0.1f) == straight);
    frame(1.5707963f);
    // Stood upright, the bar is 8 wide and 64 high, covering y 268 to 332, so 400, 325 is green
    // and 380, 300 is now clear.
    EXPECT_TRUE(Near(At(400, 325), 0x00FF00, 2)) << "a quarter turn stands it upright";
    EXPECT_TRUE(Near(At(380, 300), kClear, 0));
}

TEST_F(BackgroundDisplay, ADelayedImageIsDrawnAtItsStartStateUntilItStarts)
{
    const int32_t bar = RealDevice::Load("bar");
    WriteAnimation("slide.xml", R"(<move x="300" time="1"/>)");
    FAnimationSet set;
    const int32_t id = set.LoadDefinition("media\\animations\\slide.xml");
    FAnimationState state;
    state.x = 100.0f;
    state.y = 100.0f;
    // The start delay of 1 second holds the image at its start state, at 100, 100.
    set.Play(state, bar, id, 1.0f, 1.0f, 1.0f, 0.0f);
    // 29 steps are just under one second, so the delay has not yet run out.
    for (int i = 0; i < 29; ++i)
        set.Update(kStep);
    Begin();
    set.Draw();
    End();
    EXPECT_TRUE(Near(At(100, 100), 0x00FF00, 2));
    // After 61 steps in all, about 2 seconds, the 1-second delay and the 1-second move of 300
    // pixels are both done, so the bar is at 400, 100.
    for (int i = 0; i < 32; ++i)
        set.Update(kStep);
    Begin();
    set.Draw();
    End();
    EXPECT_TRUE(Near(At(100, 100), kClear, 0));
    EXPECT_TRUE(Near(At(400, 100), 0x00FF00, 2));
}

} // namespace
