// The intro story (FDialogFiles::kStoryDialog): islands rise, clouds drift in from
// the corners, a comet crosses, lightning flashes the screen white, and after
// 17 s the story text and a continue button appear. Any press goes on to the
// world map. The story counts as seen once built (kFlagStoryNotSeen = 0).
#pragma once

#include "engine/ui/CKEMUIDialog.h"
#include "game/FAnimationSet.h"
#include "game/screens/FScreen.h"
#include "game/screens/FTimedSound.h"

class FStoryDlg : public FScreen<CKEMUIDialog> {
public:
    static constexpr int32_t kSoundCount = 12;

    explicit FStoryDlg(CKEMUIControl* parent);
    ~FStoryDlg() override;
    CKEMUI_DECLARE_CLASS();

    int32_t OnRedraw(CKEMUIMessage* message) override;
    int32_t OnAfterRedraw(CKEMUIMessage* message) override;
    int32_t OnPressed(CKEMUIMessage* message) override;
    int32_t OnLoaded() override;
    int32_t OnUpdate(CKEMUIMessage* message) override;
    int32_t OnLoseDraw() override { return 0; }
    int32_t OnGainDraw() override;

    float GetTime() const { return time; }
    const FTimedSound* GetSounds() const { return sounds; }
    // The alpha of the white flash at a story time; 0 when none is drawn.
    static int32_t FlashAlpha(float time);

private:
    FAnimationSet animations;
    FAnimationState isleStates[4];
    CKEMUIControl* isles[4];
    int32_t isleAnims[4];
    int32_t sunAnim;
    int32_t cloudAnims[4];
    int32_t lightAnim;
    int32_t cubesAnim;
    CKEMUIControl* desc;
    CKEMUIControl* capt;
    CKEMUIControl* continueButton;
    int32_t sunTexture;
    int32_t cloudTexture;
    int32_t lightningTexture;
    int32_t cometTexture;
    float time;
    FTimedSound sounds[kSoundCount];
};
