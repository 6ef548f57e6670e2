// The end of the quest (kGameCompleteDialog): the model "finish_anim.x"
// plays under a flying camera while a sun rises, eight sounds mark the scene,
// then the congratulation and the credits roll up and the results screen
// opens. When the results close, this screen closes too.
#pragma once

#include "engine/ui/CKEMUIDialog.h"
#include "game/screens/FScreen.h"
#include "game/screens/FTimedSound.h"

class CKEMFrame;

class FGameCompleteDialog : public FScreen<CKEMUIDialog> {
public:
    static constexpr int32_t kSoundCount = 8;

    explicit FGameCompleteDialog(CKEMUIControl* parent);
    CKEMUI_DECLARE_CLASS();

    int32_t OnRedraw(CKEMUIMessage* message) override;
    // The scene, while it plays.
    int32_t OnAfterRedraw(CKEMUIMessage* message) override;
    // "continue_down" opens the results.
    int32_t OnPressed(CKEMUIMessage* message) override;
    int32_t OnUpdate(CKEMUIMessage* message) override;
    // The first time sets the scene up; the next, when the results close, closes this screen.
    int32_t OnActivate() override;
    int32_t OnGainDraw() override;
    int32_t OnLoseDraw() override;

    float GetElapsed() const { return elapsed; }
    float GetSceneTime() const { return sceneTime; }
    float GetScroll() const { return scroll; }
    bool IsDone() const { return done != 0; }
    const FTimedSound* GetSounds() const { return sounds; }
    CKEMFrame* GetScene() const { return scene; }

private:
    // Closes this screen once it is on top again after the results.
    void CloseWhenDue();
    // The sun's rise over the first seconds of the scene.
    void RaiseSun(float dt);
    // The congratulation rises, then the credits roll and the results open.
    void RollTexts();
    void OpenResults();
    void DrawScene(float dt);

    int32_t continueShown;
    int32_t creditsRunning;
    float lastTime;
    float elapsed;
    float scroll;
    float textY;
    int32_t done;
    float sceneTime;
    float zoom;
    CKEMUIControl* mountain;
    CKEMUIControl* sun;
    CKEMFrame* scene;
    int32_t activated;
    FTimedSound sounds[kSoundCount];
    float soundTime;
    int32_t closeDue;
};
