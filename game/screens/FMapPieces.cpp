/*
 * Keeps the controls that sit on the world map picture, together with the state of the chosen
 * cube. The map hands its controls over by name. Shift moves all of them, along with the rest
 * rectangle and the bridge positions, as the view scrolls. ShowForMove and ShowForPage switch
 * visibility on before a page change and off once it settles. SelectLevel writes the profile
 * position and puts the old chosen cube back to rest. It then takes the new cube's rest rectangle,
 * which Pulse grows and shrinks each frame.
 */
#include "game/screens/FMapPieces.h"

#include "engine/ui/CKEMUIControl.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/FGameText.h"
#include "game/FMath.h"
#include "game/FProfile.h"
#include "game/FProfileFlag.h"
#include "game/FQuest.h"
#include "game/FTaskBase.h"
#include "game/screens/FMapArt.h"
#include "game/screens/FMapPages.h"
#include "game/screens/FScreen.h"

#include <cmath>
#include <string>

namespace {

// Indexed by state place. Places 6 and 7 have no name and keep texture -1, the same value
// GetStateImage returns for a place out of range.
const char* const kStateImageNames[FMapPieces::kStatePlaces] = {"cbutton0", "cbutton1", "cbutton2", "cbutton3",
                                                                 "cbutton4", "cbutton5", nullptr,    nullptr,
                                                                 "cbutton8"};
const char* const kPedestalNames[4] = {"pedestal_bronze", "pedestal_silver", "pedestal_golden", "pedestal_grey"};
const char* const kBridgeNames[FMapPieces::kBridgeCount] = {"lava_bridge", "rainbow_bridge", "green_bridge",
                                                            "earth_bridge"};

} // namespace

FMapPieces::FMapPieces()
{
    // An award slot's achievement id is its slot index.
    for (int32_t i = 0; i < kWorldSlots; ++i)
        awardIds[i] = i;
    for (int32_t i = 0; i < kStatePlaces; ++i)
        stateImages[i] = kStateImageNames[i] ? LoadMapTexture(kStateImageNames[i]) : -1;
    for (int32_t i = 0; i < 4; ++i)
        pedestalImages[i] = LoadMapTexture(kPedestalNames[i]);
    for (int32_t i = 0; i < kBridgeCount; ++i) {
        bridgeImages[i] = LoadMapTexture(kBridgeNames[i]);
        // The positions start from the table and then move with every Shift, so they stay in line
        // with the picture.
        bridgePos[i][0] = kBridgePositions[i][0];
        bridgePos[i][1] = kBridgePositions[i][1];
    }
}

void FMapPieces::AddCube(int32_t world, int32_t level, CKEMUIControl* control)
{
    // Duplicates are not checked: FindCube returns the first cube added for a world and level.
    cubes.push_back({world, level, control});
}

void FMapPieces::SetWorldSlot(int32_t slot, CKEMUIControl* award, CKEMUIControl* pedestal)
{
    awards[slot] = award;
    pedestals[slot] = pedestal;
}

void FMapPieces::SetControls(CKEMUIControl* picture, CKEMUIControl* info, CKEMUIControl* taskInWorld)
{
    this->picture = picture;
    this->info = info;
    this->taskInWorld = taskInWorld;
}

CKEMUIControl* FMapPieces::FindCube(int32_t world, int32_t level) const
{
    for (const Cube& cube : cubes)
        if (cube.world == world && cube.level == level)
            return cube.control;
    return nullptr;
}

void FMapPieces::FindCubeLevel(const CKEMUIControl* control, int32_t* world, int32_t* level) const
{
    *world = *level = -1;
    for (const Cube& cube : cubes)
        if (cube.control == control) {
            *world = cube.world;
            *level = cube.level;
            return;
        }
}

int32_t FMapPieces::GetStateImage(int32_t place) const
{
    return place >= 0 && place < kStatePlaces ? stateImages[place] : -1;
}

int32_t FMapPieces::GetStateImageBelow(int32_t texture) const
{
    // Walks down from the top place and stops at place 1. Example: the texture of place 3 gives
    // that of place 2. Place 8's texture gives -1, since place 7 has no image. A negative texture
    // skips the loop.
    for (int32_t place = kStatePlaces - 1; place >= 1 && texture >= 0; --place)
        if (stateImages[place] == texture)
            return stateImages[place - 1];
    return -1;
}

int32_t FMapPieces::AwardSlotOf(const CKEMUIControl* control) const
{
    if (!control)
        return -1;
    for (int32_t i = 0; i < kWorldSlots; ++i)
        if (awards[i] == control)
            return i;
    return -1;
}

// ---- Moving and showing ------------------------------------------------------

void FMapPieces::Shift(float dx, float dy)
{
    // Controls the map did not find stay null and are skipped.
    auto move = [dx, dy](CKEMUIControl* control) {
        if (control)
            control->SetPosition(control->GetX() + dx, control->GetY() + dy);
    };
    for (const Cube& cube : cubes)
        move(cube.control);
    for (int32_t i = 0; i < kWorldSlots; ++i) {
        move(awards[i]);
        move(pedestals[i]);
    }
    move(picture);
    // The rest rectangle moves too, so Pulse and PutBack keep the chosen cube where it stands now.
    rest.x += dx;
    rest.y += dy;
    for (auto& position : bridgePos) {
        position[0] += dx;
        position[1] += dy;
    }
}

// The page it leaves stays in sight (none on the first page: "from" is -1 then).
void FMapPieces::ShowForMove(int32_t page, int32_t from)
{
    auto inSight = [page, from](int32_t world) {
        // A world is in sight when the target page shows it or it belongs to the pair being left.
        // This only turns controls on; ShowForPage later turns off what the settled page does not
        // show.
        return FMapPages::ShowsWorld(page, world) || FMapPages::IsPair(from, world);
    };
    for (const Cube& cube : cubes)
        if (inSight(cube.world))
            cube.control->SetVisible(1);
    // Slot u holds world u + 1.
    for (int32_t u = 0; u < kWorldSlots; ++u)
        for (CKEMUIControl* control : {awards[u], pedestals[u]})
            if (control && inSight(u + 1))
                control->SetVisible(1);
}

// A page keeps its pair's cubes as they are; a point between pairs shows every cube.
void FMapPieces::ShowForPage(int32_t page)
{
    // On a pair page, the pair's cubes keep whatever visibility they have.
    for (const Cube& cube : cubes)
        if (!FMapPages::ShowsWorld(page, cube.world))
            cube.control->SetVisible(0);
        else if ((page % 2) != 0)
            cube.control->SetVisible(1);
    for (int32_t u = 0; u < kWorldSlots; ++u)
        if (!FMapPages::ShowsWorld(page, u + 1))
            for (CKEMUIControl* control : {awards[u], pedestals[u]})
                if (control)
                    control->SetVisible(0);
}

void FMapPieces::HideAll()
{
    // Cubes are disabled as well as hidden, so no press reaches them. Awards and pedestals are
    // only hidden.
    for (const Cube& cube : cubes) {
        cube.control->SetVisible(0);
        cube.control->SetEnabled(0);
    }
    for (int32_t i = 0; i < kWorldSlots; ++i)
        for (CKEMUIControl* control : {awards[i], pedestals[i]})
            if (control)
                control->SetVisible(0);
}

// ---- The chosen cube -----------------------------------------------------------

void FMapPieces::TakeRest(CKEMUIControl* cube)
{
    rest = FControlRest::Of(cube);
    RestartPulse();
}

void FMapPieces::RestartPulse()
{
    pulsePhase = MapDrawnTime();
}

void FMapPieces::SelectLevel(int32_t world, int32_t level, int32_t task)
{
    if (world >= 9) {
        world = 8;
        level = 9;
    }
    FProfile* profile = CurrentProfile();
    if (!profile)
        return;
    int32_t oldWorld, oldLevel, oldTask;
    profile->GetPosition(&oldWorld, &oldLevel, &oldTask);
    // The previous chosen cube goes back to its rest rectangle before the new cube's rest replaces
    // it. Without this step it could stay at a pulsed size.
    if (CKEMUIControl* previous = FindCube(oldWorld, oldLevel)) {
        rest.PutBack(previous);
    }
    profile->SetPosition(world, level, task);
    // With no cube for the level, the profile position still changes, but the rest rectangle and
    // the texts keep the old level.
    CKEMUIControl* cube = FindCube(world, level);
    if (!cube)
        return;
    TakeRest(cube);
    if (taskInWorld)
        ShowTasksToOpen(world, task, oldLevel);
    UpdateInfo(world, level);
}

// While the world's next one waits for tasks, the label counts them and a new selection
// in the world starts at its first level.
void FMapPieces::ShowTasksToOpen(int32_t world, int32_t task, int32_t oldLevel)
{
    FProfile* profile = CurrentProfile();
    // The label hides first. It stays hidden when the world has no quest entry, when the next
    // world's first level already has a record, or when the tasks notice flag is set.
    taskInWorld->SetVisible(0);
    FQuest* quest = MapQuest();
    const FQuestWorld* questWorld = quest ? quest->FindWorld(world) : nullptr;
    int32_t nextWorld = 0, nextLevel = 0;
    if (questWorld)
        questWorld->GetNext(&nextWorld, &nextLevel);
    if (!questWorld || profile->FindLevelRecord(nextWorld, nextLevel) || profile->GetFlag(kFlagTasksNotice) != 0)
        return;
    std::string text;
    // Example: 6 tasks to open with 4 done in the world formats the string with 2.
    const int32_t still = questWorld->GetTasksToOpen() - profile->CountTasksDoneInWorld(world);
    FormatGameString(&text, world < 8 ? "tasks_to_open" : "tasks_to_endgame", still);
    if (auto* label = dynamic_cast<CKEMUIStatic*>(taskInWorld))
        label->SetText(text.c_str());
    taskInWorld->SetVisible(1);
    // Arriving from level 9 with task -1 marks the choice. Any other arrival, unless a choice is
    // already marked, moves the position to level 1 of the world and takes that cube's rest
    // rectangle.
    if (oldLevel == 9) {
        if (task == -1)
            explicitSelection = true;
    } else if (!explicitSelection) {
        profile->SetPosition(world, 1, task);
        if (CKEMUIControl* first = FindCube(world, 1))
            TakeRest(first);
    }
    // After arriving from another level, task -1 marks the choice once the reset to level 1 has
    // happened.
    if (oldLevel != 9 && task == -1)
        explicitSelection = true;
}

void FMapPieces::UpdateInfo(int32_t world, int32_t level)
{
    auto* label = dynamic_cast<CKEMUIStatic*>(info);
    if (!label)
        return;
    if (MapOnlyBig()) {
        label->SetText("Press a cube to play a level");
        return;
    }
    // The description comes from the level's task 0. The label keeps its text when the quest has
    // no such task.
    FTaskBase* first = MapQuestTask(world, level, 0);
    if (!first)
        return;
    std::string text;
    first->GetDescription(&text, nullptr);
    label->SetText(text.c_str());
}

// ---- Pulses ----------------------------------------------------------------------

void FMapPieces::Pulse()
{
    const float now = MapDrawnTime();
    // p rises from 0 to 1 and falls back every pi/6 seconds, counted from the last RestartPulse,
    // so TakeRest starts the cube at rest size. q does the same every pi/2 seconds and drives the
    // tasks text scale, which runs from 1 to 1.25.
    const float p = std::sin(std::fmod((now - pulsePhase) * 6.0f, kPi));
    const float q = std::sin(std::fmod(2.0f * now, kPi));
    if (FProfile* profile = CurrentProfile()) {
        int32_t w, l, t;
        profile->GetPosition(&w, &l, &t);
        if (CKEMUIControl* cube = FindCube(w, l)) {
            // PutGrown takes up to 7.5 for the chosen cube and up to 10 for the pulsing award.
            rest.PutGrown(cube, 7.5f * p);
        }
    }
    if (pulsingAward) {
        awardRest.PutGrown(pulsingAward, 10.0f * p);
    }
    if (auto* label = dynamic_cast<CKEMUIStatic*>(taskInWorld))
        label->SetTextScale(1.0f + 0.25f * q);
}

void FMapPieces::StartAwardPulse(CKEMUIControl* award)
{
    pulsingAward = award;
    if (!award)
        return;
    awardRest = FControlRest::Of(award);
}

void FMapPieces::StopAwardPulse()
{
    if (!pulsingAward)
        return;
    // The award returns to the rest rectangle taken when its pulse started.
    awardRest.PutBack(pulsingAward);
    pulsingAward = nullptr;
}
