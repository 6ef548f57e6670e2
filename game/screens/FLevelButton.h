// The puzzle list's level picture: a button that draws the level's image,
// pulses while it is the selected level and brightens under the mouse; a
// disabled one shows the closed picture instead.
#pragma once

#include "engine/ui/CKEMUIButton.h"
#include "game/screens/FScreen.h"

class FLevelButton : public FScreen<CKEMUIButton> {
public:
    explicit FLevelButton(CKEMUIControl* parent) : FScreen(parent) {}
    CKEMUI_DECLARE_CLASS();

    int32_t OnRedraw(CKEMUIMessage*) override { return Draw(); }

    void SetLevelImage(int32_t texture) { levelImage = texture; }
    void SetSelectionImage(int32_t texture) { selectionImage = texture; }
    void SetFocusImage(int32_t texture) { focusImage = texture; }
    void SetCloseImage(int32_t texture) { closeImage = texture; }
    void SetSelected(int32_t on) { selected = on; }
    int32_t GetLevelImage() const { return levelImage; }
    int32_t GetCloseImage() const { return closeImage; }
    int32_t IsSelected() const { return selected; }

    // The specular colour added to the picture at that drawn time (seconds).
    uint32_t Highlight(float drawnTime) const;

private:
    int32_t Draw();

    int32_t levelImage = -1;
    // Kept for the layouts that name them; the button draws neither.
    int32_t selectionImage = -1;
    int32_t focusImage = -1;
    int32_t closeImage = -1;
    int32_t selected = 0;
};
