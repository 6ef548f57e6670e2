// Reads the top dialog back as a player sees it and lists what makes it hard
// to read: a text outside its own rectangle or outside its dialog's panel,
// two texts on each other or a text on or against another button (or list or
// edit box), a layer drawn over a
// text or a button, a decoration whose edge runs through one, and text too
// faint against what lies behind it.
//
// Where a text's ink lies is found by drawing its control alone on black,
// once with its texts white and once black: whatever changes is ink, whatever
// else the control draws cancels out. The whole screen is then drawn with
// every text of the dialog white and again black: ink that showed alone but
// does not change on the screen is covered. Buttons are measured the same way
// through their plates, decorations through their own pictures. Contrast is
// read from the real frame against the frame without the dialog's texts: at
// each pixel of a stroke the text's colour is taken back out of the smoothing
// and set against what lies behind that pixel; disabled buttons are drawn and
// read again. All frames are drawn on the frozen clock, so a dialog measures
// the same every time.
//
//   std::vector<LayoutFault> faults = LayoutCheck::Measure(game);  // the top dialog, settled
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CKEMUIControl;
class GameHarness;
struct CKEMRect;

struct LayoutFault {
    enum Kind { OUTSIDE_RECT, OUTSIDE_PANEL, OVERLAP, COVERED, CROSSING, CONTRAST, KIND_COUNT };
    Kind kind;
    std::string control; // the control's name ("" for a control without one: its class)
    std::string what;
};

// "outside its rectangle", "outside its panel", ...: the kind as a report line names it.
const char* LayoutFaultName(LayoutFault::Kind kind);

class LayoutCheck {
public:
    // Contrast a text needs against what lies behind it: large text (18 px or more) less.
    static constexpr double kBodyContrast = 4.5;
    static constexpr double kLargeContrast = 3.0;
    // Text must keep this far inside its dialog's panel (the screen for a full-screen dialog).
    static constexpr int kPanelMargin = 6;
    // Text keeps this far from the rectangle of a button, list or edit box it does not belong to.
    static constexpr int kControlClearance = 2;

    // The faults of the top dialog as it was last drawn: call once it is open and settled. Draws
    // extra frames on the frozen clock and leaves every control as it found it. The panel is the
    // dialog's rectangle unless the dialog draws it elsewhere (then give where, in screen pixels).
    static std::vector<LayoutFault> Measure(GameHarness& game, const CKEMRect* panel = nullptr);

    // What the top dialog draws of itself besides its picture and its controls (a line of text a
    // screen writes straight onto its backdrop): each line must read against what lies behind it
    // at the body text's contrast and keep clear of every button, list and edit box, and every text
    // of the dialog keeps as clear of the plate the line stands on (a patch of one colour in the
    // backdrop ending close around it), reported for that text. Call it where the screen draws
    // nothing else of its own.
    static std::vector<LayoutFault> MeasureOwnText(GameHarness& game);

    // A text something draws straight onto the screen (the level's head-up display): drawn alone on
    // black by draw, its ink must stay inside where (a pixel of smoothing aside). Names it name.
    static std::vector<LayoutFault> MeasureDrawnText(const std::string& name, const std::function<void()>& draw,
                                                     const CKEMRect& where);

    // What a text is measured at its widest with: length times the widest of the characters in the
    // font the control draws its text with, by the font's own advances (the first of several as
    // wide). Empty when the control has no font or the font none of the characters.
    static std::string WidestText(CKEMUIControl* control, const std::string& characters, size_t length);
    // The characters a player's name is made of: those the name entry takes.
    static std::string NameCharacters();
    // A name as long as the name entry takes ("max_text_size" of profile_create_dialog.xml).
    static constexpr size_t kNameLength = 16;
};
