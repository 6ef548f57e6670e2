// What stands on the world map's picture and moves with it: a cube per quest
// level (element 1 its state image, element 0 an extra image), an award icon
// and a pedestal per world, the bridges and the scrolling picture "bg_img";
// which of them a page shows; and the chosen cube, which follows the profile
// position, pulses, and names its level in the map's texts.
#pragma once

#include "game/screens/FScreenUtil.h"

#include <cstdint>
#include <vector>

class CKEMUIControl;

class FMapPieces {
public:
    static constexpr int32_t kWorldSlots = 8;
    static constexpr int32_t kBridgeCount = 4;
    // Places of the cube state images: 0 closed, 1 + tasks done while open.
    static constexpr int32_t kStatePlaces = 9;
    // Pedestal images by pedestal level (bronze, silver, golden), then the grey one.
    static constexpr int32_t kGreyPedestal = 3;

    struct Cube {
        int32_t world;
        int32_t level;
        CKEMUIControl* control;
    };

    // Loads the cube state, pedestal and bridge images.
    FMapPieces();

    // The map hands over the controls it finds by name.
    void AddCube(int32_t world, int32_t level, CKEMUIControl* control);
    void SetWorldSlot(int32_t slot, CKEMUIControl* award, CKEMUIControl* pedestal);
    void SetControls(CKEMUIControl* picture, CKEMUIControl* info, CKEMUIControl* taskInWorld);

    const std::vector<Cube>& GetCubes() const { return cubes; }
    CKEMUIControl* FindCube(int32_t world, int32_t level) const;
    void FindCubeLevel(const CKEMUIControl* control, int32_t* world, int32_t* level) const;
    // The texture id of a cube state place, -1 for the places without an image.
    int32_t GetStateImage(int32_t place) const;
    // The state image one place below the texture's (none for place 0 or a texture not in the list).
    int32_t GetStateImageBelow(int32_t texture) const;
    CKEMUIControl* GetAward(int32_t slot) const { return awards[slot]; }
    CKEMUIControl* GetPedestal(int32_t slot) const { return pedestals[slot]; }
    int32_t GetPedestalImage(int32_t level) const { return pedestalImages[level]; }
    int32_t GetAwardId(int32_t slot) const { return awardIds[slot]; }
    // The world slot of an award icon, or -1.
    int32_t AwardSlotOf(const CKEMUIControl* control) const;
    int32_t GetBridgeImage(int32_t bridge) const { return bridgeImages[bridge]; }
    void GetBridgePosition(int32_t bridge, float* x, float* y) const
    {
        *x = bridgePos[bridge][0];
        *y = bridgePos[bridge][1];
    }

    // Everything on the picture, and the chosen cube's rest place, moves by (dx, dy).
    void Shift(float dx, float dy);
    // The view starts from page `from` toward `page`: the worlds of both come in sight.
    void ShowForMove(int32_t page, int32_t from);
    // The view rests on the page: the worlds it does not show go out of sight.
    void ShowForPage(int32_t page);
    // "only_big": no cube, award icon or pedestal at all.
    void HideAll();

    // The level becomes the profile position with the task (world 9 and on: world 8 level 9);
    // its cube, when there is one, becomes the chosen cube and names its level in the texts.
    // Task -1 marks a choice the player made.
    void SelectLevel(int32_t world, int32_t level, int32_t task);
    void UpdateInfo(int32_t world, int32_t level);
    // Rest rectangle of the selection from the cube's place and size, with the pulse restarted.
    void TakeRest(CKEMUIControl* cube);
    void ClearExplicitSelection() { explicitSelection = false; }
    void RestartPulse();

    // The chosen cube, a pulsing award icon and the tasks text pulse.
    void Pulse();
    // The award icon pulses about its place and size now (null: none pulses, none restored).
    void StartAwardPulse(CKEMUIControl* award);
    // The pulsing award icon back at rest, and none pulsing.
    void StopAwardPulse();

private:
    void ShowTasksToOpen(int32_t world, int32_t task, int32_t oldLevel);

    std::vector<Cube> cubes;
    CKEMUIControl* awards[kWorldSlots] = {};
    CKEMUIControl* pedestals[kWorldSlots] = {};
    CKEMUIControl* picture = nullptr;
    CKEMUIControl* info = nullptr;
    CKEMUIControl* taskInWorld = nullptr;
    int32_t stateImages[kStatePlaces];
    int32_t pedestalImages[4];
    int32_t awardIds[kWorldSlots];
    int32_t bridgeImages[kBridgeCount];
    float bridgePos[kBridgeCount][2];
    FControlRest rest;
    float pulsePhase = 0;
    bool explicitSelection = false;
    CKEMUIControl* pulsingAward = nullptr;
    FControlRest awardRest;
};
