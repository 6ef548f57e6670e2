// What the map screens share: the bridges' fixed places on the map picture
// (tools/make-map-art.py draws the picture from the same numbers), the small
// drawing and element helpers of the map, its cubes and its popups, and what
// they read of the application.
#pragma once

#include "engine/ui/CKEMUIElement.h"

#include <cstdint>

class CKEMUIControl;
class FProfile;
class FQuest;
class FTaskBase;

// Top-left corners of the four bridges in map picture coordinates: lava, rainbow, green, earth.
inline constexpr float kBridgePositions[4][2] = {{73, 302}, {589, 111}, {1172, 342}, {574, 882}};

// A texture by name through the resource manager; -1 when it is missing or there is no manager.
int32_t LoadMapTexture(const char* name);
// Element i of the control, grown with empty elements when the control has fewer.
CKEMUIElement* ElementOf(CKEMUIControl* control, int32_t index);
// The element shows the texture (its whole image); -1 shows none.
void SetMapElementTexture(CKEMUIControl* control, int32_t index, int32_t texture);
// The colour of the normal, disabled and hidden states, and the colour shown now.
void SetBlendWhite(CKEMUIColorBlend& blend, uint32_t colour);
// The whole image of the texture at (x, y); width or height below 0: the image's own size.
void DrawMapImage(int32_t texture, float x, float y, float width, float height, uint32_t colour);
// The part of a bridge that a wipe has uncovered at t (0..1): bridge 0 from its bottom edge up,
// 1 from its left edge rightward, 2 from its top edge down, 3 from its right edge leftward.
void DrawBridgeWipe(int32_t texture, int32_t bridge, float x, float y, float t);

// The current player, with the quest position written out; null (nothing written) without one.
FProfile* MapPlayerAt(int32_t& world, int32_t& level, int32_t& task);
// The application's quest tree, or null.
FQuest* MapQuest();
// Task `task` of the quest level, or null when there is no such level or task.
FTaskBase* MapQuestTask(int32_t world, int32_t level, int32_t task);
// The "only_big" switch: the map shows the world jumps alone.
bool MapOnlyBig();
// The application's drawn time, 0 without a game.
float MapDrawnTime();
