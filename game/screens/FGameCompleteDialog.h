// The end of the quest ("game_complete_dialog.xml"): the model "finish_anim.x"
// plays under a flying camera while a sun rises, eight sounds mark the scene,
// then the congratulation and the credits roll up and the results screen
// opens. When the results close, this screen closes too.
#pragma once

#include "engine/ui/CKEMUIDialog.h"
#include "game/screens/FTimedSound.h"

class CKEMFrame;

class FGameCompleteDialog : public CKEMUIDialog {
public:
    static constexpr int32_t kSoundCount = 8;

    explicit FGameCompleteDialog(CKEMUIControl* parent);
    CKEMUI_DECLARE_CLASS();

    int32_t OnMessage(CKEMUIMessage* message) override;

    float GetElapsed() const { return elapsed; }
    float GetSceneTime() const { return sceneTime; }
    float GetScroll() const { return scroll; }
    bool IsDone() const { return done != 0; }
    const FTimedSound* GetSounds() const { return sounds; }
    CKEMFrame* GetScene() const { return scene; }

private:
    int32_t OnActivate();
    int32_t OnUpdate(CKEMUIMessage* message);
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
