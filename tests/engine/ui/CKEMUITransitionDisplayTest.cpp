// A dialog sliding in, drawn by the real render plug-in through the interface
// manager and read back at stepped times: its right edge stands where the
// slide's speed puts it.
#include "tests/engine/ui/CKEMUIStackKit.h"
#include "tests/engine/CKEMRendererDisplayKit.h"
#include "engine/ui/CKEMUITransitionGeneric.h"

using namespace rendertest;

namespace {

class CKEMUITransitionDisplay : public RealDevice {
protected:
    std::string Source(const char* path) { return std::string(getenv("QUILLMERE_SOURCE_DIR")) + "/" + path; }

    // One drawn frame of dt seconds, read back.
    void DrawnFrame(float dt)
    {
        ui.Update(dt);
        Begin();
        ui.Draw(dt);
        End();
    }

    CKEMUI ui;
};

} // namespace

TEST_F(CKEMUITransitionDisplay, ASlideInPutsTheDialogsEdgeWhereItsSpeedSays)
{
    ui.SetDialogFolder(Source("tests/engine/ui/dialogs/").c_str());
    ui.ShowDialog("base.xml", nullptr, 0, nullptr, nullptr);
    ui.Update(0);
    CKEMUIDialog* dialog = nullptr;
    ui.ShowDialog("readback.xml", nullptr, 1, nullptr, &dialog);
    ASSERT_NE(dialog, nullptr);
    // A white background, sliding in from the left at 1000 pixels a second.
    CKEMUIElement background;
    background.texture = Load("white");
    background.src = {0, 0, 1, 1};
    ASSERT_EQ(dialog->SetElement(0, &background), 0);
    dialog->SetTransition(CKEMUI_TRANS_TO,
                          LoadTransition(Source("tests/engine/ui/transitions/slide_in_left.xml").c_str()));

    // It starts 550 pixels to the left of its place (250..550): after 0.2 s it covers -100..200.
    DrawnFrame(0.2f);
    ExpectProbes({Probe{5, 150, kWhite}, Probe{197, 150, kWhite}, Probe{203, 150, kBlack},
                  Probe{100, 95, kBlack}, Probe{100, 305, kBlack}});
    EXPECT_TRUE(ui.IsMoveQueued());

    // 0.2 s later: 100..400.
    DrawnFrame(0.2f);
    ExpectProbes({Probe{97, 150, kBlack}, Probe{103, 150, kWhite}, Probe{397, 150, kWhite},
                  Probe{403, 150, kBlack}});

    // Past its place it stops there, and the move ends.
    DrawnFrame(0.5f);
    DrawnFrame(0.01f);
    EXPECT_FALSE(ui.IsMoveQueued());
    ExpectProbes({Probe{247, 150, kBlack}, Probe{253, 150, kWhite}, Probe{547, 150, kWhite},
                  Probe{553, 150, kBlack}});
}
