// Texts drawn by the real render plug-in and read back: line breaks, right
// alignment, word wrap, characters the font lacks, and texts formatted once.
// The test font's glyphs are solid white rectangles of known widths, 12
// pixels high, spacing 2 (FontFileWriter.h).
#include "engine/CKEMFont.h"
#include "tests/engine/CKEMRendererDisplayKit.h"
#include "tests/engine/FontFileWriter.h"

#include <algorithm>

using namespace rendertest;

namespace {

// The lit pixels of a frame: their bounding box and the rows that hold any.
struct Lit {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    std::vector<int> rows;
    int Width() const { return right - left + 1; }
};

class CKEMFontDisplay : public RealDevice {
protected:
    void SetUp() override
    {
        RealDevice::SetUp();
        fonttest::WriteFont("test.fnt", fonttest::TestGlyphs());
        int32_t id = -1;
        ASSERT_EQ(manager->LoadFont("test.fnt", &id), 0);
        font = manager->GetFont(id);
        ASSERT_NE(font, nullptr);
        font->SetAlignment(CKEMFont::kAlignLeft);
    }

    template <typename Draw>
    Lit Frame(Draw draw)
    {
        Begin();
        draw();
        End();
        Lit lit;
        for (int y = 0; y < height; ++y) {
            bool any = false;
            for (int x = 0; x < width; ++x)
                if ((At(x, y) & 0xFF) > 128) {
                    any = true;
                    lit.left = std::min(lit.left, x);
                    lit.right = std::max(lit.right, x);
                    lit.top = std::min(lit.top, y);
                    lit.bottom = std::max(lit.bottom, y);
                }
            if (any)
                lit.rows.push_back(y);
        }
        return lit;
    }
    // The first row of each run of lit rows.
    static std::vector<int> LineTops(const Lit& lit)
    {
        std::vector<int> tops;
        for (size_t i = 0; i < lit.rows.size(); ++i)
            if (i == 0 || lit.rows[i] != lit.rows[i - 1] + 1)
                tops.push_back(lit.rows[i]);
        return tops;
    }

    CKEMFont* font = nullptr;
};

TEST_F(CKEMFontDisplay, ALineFeedAndABackslashNBothStartASecondLineOneLineHeightAndSpacingLower)
{
    for (float scale : {1.0f, 2.0f})
        for (const char* text : {"A\nB", "A\\nB"}) {
            const Lit lit = Frame([&] { font->DrawText(100, 100, 0xFFFFFFFF, 0, scale, "%s", text); });
            const std::vector<int> tops = LineTops(lit);
            ASSERT_EQ(tops.size(), 2u) << text << " at scale " << scale;
            EXPECT_EQ(tops[1] - tops[0], int((12 + 2) * scale)) << text << " at scale " << scale;
            EXPECT_NEAR(tops[0], 100, 1) << "glyph tops sit half a pixel below y";
        }
}

TEST_F(CKEMFontDisplay, RightAlignmentEndsTheWidestLineAtTheGivenX)
{
    font->SetAlignment(CKEMFont::kAlignRight);
    const Lit lit = Frame([&] { font->DrawText(400, 100, 0xFFFFFFFF, 0, 1.0f, "AB\nWWW\nA"); });
    EXPECT_EQ(lit.right, 399) << "the last lit column is the one left of x = 400";
    EXPECT_EQ(lit.left, 400 - int(font->GetTextWidth("WWW")));
}

TEST_F(CKEMFontDisplay, AWordLongerThanTheWrapWidthWithoutASpaceBeforeItStaysOnOneLine)
{
    font->SetWrap(1, 100.0f);
    const Lit lit = Frame([&] { font->DrawText(10, 10, 0xFFFFFFFF, 0, 1.0f, "WWWWWW"); });
    EXPECT_EQ(LineTops(lit).size(), 1u);
    EXPECT_EQ(lit.Width(), int(font->GetTextWidth("WWWWWW")));
    EXPECT_GT(lit.Width(), 100);

    const Lit wrapped = Frame([&] { font->DrawText(10, 10, 0xFFFFFFFF, 0, 1.0f, "WW AB WWW"); });
    EXPECT_EQ(LineTops(wrapped).size(), 2u) << "with a space before it the line breaks there";
}

TEST_F(CKEMFontDisplay, ACharacterMissingFromTheFontTakesNoSpaceAndOneGlyphIsItsWidth)
{
    const Lit with = Frame([&] { font->DrawString(50, 50, 0xFFFFFFFF, 0, 1.0f, "AZB"); });
    const Lit without = Frame([&] { font->DrawString(50, 50, 0xFFFFFFFF, 0, 1.0f, "AB"); });
    EXPECT_EQ(with.left, without.left);
    EXPECT_EQ(with.right, without.right);
    EXPECT_EQ(with.Width(), 10 + 2 + 8);

    const Lit one = Frame([&] { font->DrawString(50, 50, 0xFFFFFFFF, 0, 1.0f, "A"); });
    EXPECT_EQ(one.Width(), int(font->MeasureString("A", 1)));
    EXPECT_EQ(one.Width(), 10);
    EXPECT_NEAR(one.bottom - one.top + 1, 12, 1) << "rows are placed from y + 0.5";
}

TEST_F(CKEMFontDisplay, AnArgumentWithAPercentSignIsDrawnAsTyped)
{
    // "5", "0", "%" and "d" are 5, 7, 9 and 11 wide; a second formatting would turn "%d" into digits.
    const Lit text = Frame([&] { font->DrawText(20, 20, 0xFFFFFFFF, 0, 1.0f, "%s", "50%d"); });
    EXPECT_EQ(text.Width(), 5 + 7 + 9 + 11 + 3 * 2);
    const Lit aligned = Frame([&] { font->DrawAlignedF(20, 20, 0xFFFFFFFF, 0, 1.0f, "%s", "50%d"); });
    EXPECT_EQ(aligned.Width(), text.Width());
}

TEST_F(CKEMFontDisplay, TheColourTintsTheGlyphs)
{
    Begin();
    font->DrawString(30, 30, 0xFFFF0000, 0, 1.0f, "W");
    End();
    EXPECT_TRUE(Near(At(40, 36), kRed, 0));
}

// Glyphs at 127..159 (where the code page prints nothing) are pictures: cut here from the red half
// of quad.png like the letter beside them, they keep their red under any text colour and glow,
// taking only the colour's alpha; the characters either side of that range are tinted as letters.
TEST_F(CKEMFontDisplay, PictureGlyphsKeepTheirOwnColoursAndTakeOnlyTheTextsAlpha)
{
    std::vector<fonttest::GlyphRecord> glyphs = fonttest::TestGlyphs();
    for (unsigned char c : {126, 127, 132, 159, 160})
        glyphs.push_back({"quad.png", 0, 0, 10, 12, c});
    fonttest::WriteFont("pictures.fnt", glyphs);
    int32_t id = -1;
    ASSERT_EQ(manager->LoadFont("pictures.fnt", &id), 0);
    CKEMFont* pictures = manager->GetFont(id);
    ASSERT_NE(pictures, nullptr);

    struct Case {
        unsigned char character;
        uint32_t colour, glow, expected;
    };
    const Case cases[] = {
        {127, 0xFF00FF00, 0, kRed},          // a colour that would black the red out
        {132, 0xFF23304A, 0, kRed},          // the dark text of the light screens
        {159, 0xFFFFFFFF, 0, kRed},
        {127, 0x80FFFFFF, 0, 0x800000},      // half faded: half the red over the black
        {127, 0xFFFFFFFF, 0xFF404040, kRed}, // a glowing line does not pale it
        {126, 0xFF00FF00, 0, kBlack},
        {160, 0xFF00FF00, 0, kBlack},
        {160, 0xFFFFFFFF, 0xFF404040, 0xFF4040},
    };
    for (const Case& c : cases) {
        const char text[2] = {char(c.character), '\0'};
        Begin();
        g_pRenderDevice->SetRenderState(CKEM_RS_SPECULAR_ENABLE, c.glow ? CKEM_RSV_TRUE : CKEM_RSV_FALSE);
        pictures->DrawString(30, 30, c.colour, int32_t(c.glow), 1.0f, text);
        g_pRenderDevice->SetRenderState(CKEM_RS_SPECULAR_ENABLE, CKEM_RSV_FALSE);
        End();
        EXPECT_TRUE(Near(At(35, 36), c.expected, 2)) << "character " << int(c.character) << std::hex << " colour "
                                                     << c.colour << " glow " << c.glow;
    }
}

} // namespace
