// The layout check on small dialogs made for it: each holds one fault of a
// kind and the check names that kind for its control (some only once their
// code has filled a label, some only with the widest name of the label's
// font); a clean dialog, and text that is large enough for its lower contrast,
// give none.
#include "tests/game/screens/GameHarness.h"
#include "tests/game/screens/LayoutCheck.h"

#include "engine/ui/CKEMUIDialog.h"
#include "engine/ui/CKEMUIStatic.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// A dialog of 300 x 200 at (250, 200) with the given controls, opened over a grey screen.
std::string Panel(const std::string& controls)
{
    return R"(<?xml version="1.0"?>
<class classname="CKEMUIDialog" name="Fixture" x="250" y="200" width="300" height="200">
)" + controls + "</class>\n";
}

// A plain picture in a grey of its own.
std::string Picture(const std::string& name, const std::string& place, int grey)
{
    const std::string g = std::to_string(grey);
    return "<class classname=\"CKEMUIImageHolder\" name=\"" + name + "\" " + place +
           "><texture name=\"fixture_plain\"/><elements><element subelem=\"static_main\"><textureColors><color "
           "state=\"normal\" r=\"" + g + "\" g=\"" + g + "\" b=\"" + g + "\" a=\"255\"/></textureColors></element></elements></class>\n";
}

// The grey screen: everything behind the fixtures is (40, 40, 40).
const std::string kBackdrop = R"(<?xml version="1.0"?>
<class classname="CKEMUIDialog" name="Backdrop" x="0" y="0" width="800" height="600">
)" + Picture("grey", "x=\"0\" y=\"0\" width=\"800\" height=\"600\"", 40) + "</class>\n";

// A label in a grey of its own (ui_18 unless another font is given).
std::string Label(const std::string& name, const std::string& text, const std::string& place, int grey = 255,
                  const std::string& font = "")
{
    const std::string g = std::to_string(grey);
    return "<class classname=\"CKEMUIStatic\" name=\"" + name + "\" text=\"" + text + "\" " + place +
           (font.empty() ? "" : " font=\"" + font + "\"") +
           "><elements><element control=\"static\" subelem=\"static_main\"><fontColors><color state=\"normal\" r=\"" +
           g + "\" g=\"" + g + "\" b=\"" + g + "\" a=\"255\"/></fontColors></element></elements></class>\n";
}

const std::string kButton =
    "<class classname=\"CKEMUIButton\" name=\"ok\" text=\"OK\" x=\"90\" y=\"140\" width=\"120\" height=\"40\"/>\n";

struct Case {
    const char* name;
    std::string dialog;
    std::set<LayoutFault::Kind> kinds; // what the check reports
    const char* control;               // the control named with them
    // A label the dialog's code fills once it is open, and the text it fills it with.
    const char* filled = nullptr;
    const char* value = nullptr;
    // The label is filled with the widest name its font draws instead.
    bool wideName = false;
    // The dialog writes text of its own onto its backdrop: that is measured too.
    bool ownText = false;
};

// A player's name on a plate, a button beside the plate: sized for a long name of common letters.
const std::string kNamePlate =
    Panel(Label("name", "", "x=\"10\" y=\"60\" width=\"160\" height=\"24\"", 255, "ui_14.fnt") +
          "<class classname=\"CKEMUIButton\" name=\"change\" text=\"\" x=\"182\" y=\"56\" width=\"100\" "
          "height=\"32\"/>\n" +
          kButton + Picture("plate", "x=\"4\" y=\"54\" width=\"172\" height=\"36\"", 80));

// The arcade set-up's last score, which its code writes from (250, 380), on a dark plate in the
// backdrop (fixture_plate_back: 240, 370 to 400, 405), and a caption at y.
std::string ScoreOnAPlate(int y)
{
    return R"(<?xml version="1.0"?>
<class classname="FArcadeDlg" name="Fixture" x="0" y="0" width="800" height="600">
  <texture name="fixture_plate_back"/>
)" + Label("caption", "Caption", "x=\"300\" y=\"" + std::to_string(y) + "\" width=\"100\" height=\"20\"", 255,
               "ui_14.fnt") +
           "</class>\n";
}

// The grey for a contrast against the screen's (40, 40, 40): 87 gives 2 : 1, 135 gives 4 : 1.
const std::vector<Case> kCases = {
    {"clean", Panel(Label("title", "Title", "align=\"center\" x=\"150\" y=\"20\" width=\"260\" height=\"30\"") +
                    Label("body", "Some words to read", "x=\"30\" y=\"70\" width=\"240\" height=\"30\"") + kButton),
     {},
     ""},
    {"text_outside_its_panel",
     Panel(Label("long", "A line far too long for this panel", "x=\"150\" y=\"70\" width=\"400\" height=\"30\"") +
           kButton),
     {LayoutFault::OUTSIDE_PANEL},
     "long"},
    {"text_outside_its_rectangle",
     Panel(Label("long", "Longer than its box", "x=\"30\" y=\"70\" width=\"60\" height=\"30\"") + kButton),
     {LayoutFault::OUTSIDE_RECT},
     "long"},
    {"two_texts_on_each_other",
     Panel(Label("first", "First words", "x=\"30\" y=\"70\" width=\"240\" height=\"30\"") +
           Label("second", "Second words", "x=\"80\" y=\"78\" width=\"200\" height=\"30\"") + kButton),
     {LayoutFault::OVERLAP},
     "first"},
    {"text_on_a_button", Panel(Label("label", "Hi", "x=\"96\" y=\"150\" width=\"30\" height=\"20\"") + kButton),
     {LayoutFault::OVERLAP},
     "label"},
    {"two_to_one_contrast",
     Panel(Label("faint", "Faint words", "x=\"30\" y=\"70\" width=\"240\" height=\"30\"", 87) + kButton),
     {LayoutFault::CONTRAST},
     "faint"},
    {"small_print_at_four_to_one",
     Panel(Label("small", "Small print here", "x=\"30\" y=\"70\" width=\"240\" height=\"30\"", 135, "ui_14.fnt") +
           kButton),
     {LayoutFault::CONTRAST},
     "small"},
    {"body_text_at_four_to_one",
     Panel(Label("body", "Body text here", "x=\"30\" y=\"70\" width=\"240\" height=\"30\"", 135) + kButton), {}, ""},
    // A picture declared before the label is drawn after it: over its middle.
    {"picture_over_a_text",
     Panel(Picture("patch", "x=\"60\" y=\"66\" width=\"40\" height=\"30\"", 40) +
           Label("covered", "Words under a patch", "x=\"30\" y=\"70\" width=\"240\" height=\"30\"") + kButton),
     {LayoutFault::COVERED, LayoutFault::CROSSING},
     "covered"},
    {"picture_over_a_button",
     Panel(Picture("patch", "x=\"60\" y=\"130\" width=\"50\" height=\"30\"", 40) + kButton),
     {LayoutFault::COVERED, LayoutFault::CROSSING},
     "ok"},
    // A value its screen centres across the panel at the height of the label that names it: empty
    // it is clean, filled it is drawn over the label.
    {"value_over_its_label_when_filled",
     Panel(Label("value", "", "align=\"center\" x=\"150\" y=\"60\" width=\"280\" height=\"24\"") +
           Label("got", "You reached:", "x=\"20\" y=\"62\" width=\"110\" height=\"20\"", 255, "ui_14.fnt") +
           kButton),
     {LayoutFault::OVERLAP},
     "value",
     "value",
     "Removed 888888 cubes"},
    // A wrapping caption that starts on the last column of a "+" button beside it: its text keeps
    // off the button's face but runs into its edge.
    {"caption_into_a_button",
     Panel("<class classname=\"CKEMUIButton\" name=\"plus\" text=\"+\" x=\"90\" y=\"56\" width=\"28\" "
           "height=\"24\"/>\n" +
           Label("caption", "Clear the board", "align=\"left\" wrap=\"1\" x=\"117\" y=\"70\" width=\"80\" height=\"36\"",
                 255, "ui_14.fnt") +
           kButton),
     {LayoutFault::OVERLAP},
     "caption"},
    // A name as long as the name entry takes reads on its plate in common letters; in the widest
    // letter of its font it runs out of the plate onto the button beside it.
    {"long_name_on_its_plate", kNamePlate, {}, "", "name", "Maximilian Wolff"},
    {"wide_name_out_of_its_plate",
     kNamePlate,
     {LayoutFault::OUTSIDE_RECT, LayoutFault::CROSSING, LayoutFault::OVERLAP},
     "name",
     "name",
     nullptr,
     true},
    // A caption that reaches down onto the plate the score stands on, though not onto the score.
    {"caption_onto_a_plate", ScoreOnAPlate(358), {LayoutFault::OVERLAP}, "caption", nullptr, nullptr, false, true},
    {"caption_clear_of_a_plate", ScoreOnAPlate(340), {}, "", nullptr, nullptr, false, true},
    // A separator behind the button, crossing it from side to side.
    {"separator_through_a_button", Panel(kButton + Picture("line", "x=\"10\" y=\"158\" width=\"280\" height=\"3\"", 255)),
     {LayoutFault::CROSSING},
     "ok"},
};

TEST(LayoutCheckDisplay, EachFixtureGivesTheFaultOfItsKindAndNoOther)
{
    GameHarness game;
    ASSERT_TRUE(game.SkipStartup());
    // A plain white picture for panels and patches.
    std::vector<unsigned char> white(4 * 4 * 4, 255);
    ASSERT_NE(stbi_write_png((game.Work() / "media" / "images" / "fixture_plain.png").c_str(), 4, 4, 4, white.data(), 16),
              0);
    // The screen's grey with a plate of the palette's outline colour for the score.
    std::vector<unsigned char> back(800 * 600 * 3, 40);
    for (int y = 370; y < 405; ++y)
        for (int x = 240; x < 400; ++x)
            for (int c = 0; c < 3; ++c)
                back[(size_t(y) * 800 + size_t(x)) * 3 + size_t(c)] = "\x10\x14\x22"[c];
    ASSERT_NE(stbi_write_png((game.Work() / "media" / "images" / "fixture_plate_back.png").c_str(), 800, 600, 3,
                             back.data(), 800 * 3),
              0);
    game.GetShared().lastScore = 888888;
    std::ofstream(game.Work() / "media" / "dialogs" / "fixture_backdrop.xml") << kBackdrop;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new name each time: a dialog file is read once per run.
        const std::string file = std::string("fixture_") + c.name + ".xml";
        std::ofstream(game.Work() / "media" / "dialogs" / file) << c.dialog;
        ASSERT_NE(game.Open("fixture_backdrop.xml"), nullptr);
        CKEMUIDialog* shown = nullptr;
        game.GetUI().ShowDialog(file.c_str(), game.Top(), 0, nullptr, &shown);
        ASSERT_NE(shown, nullptr);
        game.Settle();
        if (c.filled) {
            auto* label = dynamic_cast<CKEMUIStatic*>(game.Find(c.filled));
            ASSERT_NE(label, nullptr);
            label->SetText(c.wideName ? LayoutCheck::WidestText(label, LayoutCheck::NameCharacters(),
                                                                LayoutCheck::kNameLength)
                                            .c_str()
                                      : c.value);
        }
        for (int i = 0; i < 20; ++i)
            game.Step(0.05f);

        std::set<LayoutFault::Kind> kinds;
        std::string report;
        std::vector<LayoutFault> faults = LayoutCheck::Measure(game);
        if (c.ownText) {
            const std::vector<LayoutFault> own = LayoutCheck::MeasureOwnText(game);
            faults.insert(faults.end(), own.begin(), own.end());
        }
        for (const LayoutFault& fault : faults)
            report += fault.control + ": " + LayoutFaultName(fault.kind) + ": " + fault.what + "\n";
        for (const LayoutFault& fault : faults) {
            kinds.insert(fault.kind);
            EXPECT_EQ(fault.control, c.control) << report;
        }
        EXPECT_EQ(kinds, c.kinds) << report;
    }
}

} // namespace
