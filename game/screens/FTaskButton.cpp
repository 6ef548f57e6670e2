/*
 * Draws one task as an image button and keeps the task's display state between draws. SetTask
 * stores the task, a pointer to the best value, the done and locked flags, and picks the icon
 * texture and tint. LoadFromXML reads the difficulty image and the text and icon offsets, each
 * measured from the button's top-left corner. OnOtherMessage stamps the moment focus arrives, and
 * GlowAt turns that into a pulsing strength. OnRedraw draws the element images with that glow,
 * then the icon, the mark and four texts, but the icon, mark and texts only once SetTask has given
 * it a task.
 */
#include "game/screens/FTaskButton.h"

#include "devices/CKEMRenderDevice.h"
#include "devices/CKEMTexture.h"
#include "engine/CKEMGame.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "game/FColors.h"
#include "game/FGameText.h"
#include "game/FTaskBase.h"
#include "game/screens/FMapArt.h"

#include <cmath>
#include <cstdlib>
#include <string>

CKEMUI_IMPLEMENT_CLASS(FTaskButton, "FTaskButton", CKEMUI_KIND_IMAGE_BUTTON);

namespace {

// By task type: the icon of a task of any colour, and of a task with a cube colour.
const char* const kIcons[FTASK_TYPE_COUNT][2] = {
    {"task_time", ""},
    {"task_cube", "task_color_cube"},
    {"task_score", ""},
    {"", ""},
    {"", ""},
    {"task_cubes_xtime_combo", ""},
    {"task_cubes_combo", "task_color_cubes_combo"},
    {"task_combo", "task_color_combo"},
    {"task_cubes_xtime_combo", "task_color_cubes_xtime_combo"},
    {"task_sequence", ""},
};

// Both the focus stamp and the glow read this clock, so they stay in step; with no game it stays
// at 0.
float DrawnTime()
{
    CKEMGame* game = CKEMGame::GetGame();
    return game ? game->GetDrawnTime() : 0.0f;
}

// A number text read as a decimal integer and written back, as the button shows it.
std::string Decimal(const std::string& text)
{
    // atoi reads leading digits and stops at the first other character, so "1200 pts" shows as
    // "1200", "007" as "7" and "abc" as "0".
    return std::to_string(std::atoi(text.c_str()));
}

// Subtracts half the image size from the centre, so a 64x32 image at (100,50) is drawn from
// (68,34); a negative index, no resource manager or no texture draws nothing.
void DrawCentred(int32_t texture, float cx, float cy, uint32_t colour)
{
    CKEMTexture* image = g_pResourceManager && texture >= 0 ? g_pResourceManager->GetTexture(texture) : nullptr;
    if (image)
        DrawMapImage(texture, cx - image->imageWidth / 2.0f, cy - image->imageHeight / 2.0f, -1, -1, colour);
}

} // namespace

// An index of -1 means no image for difficultyImage and taskIcon, and the icon tint starts as
// opaque white.
FTaskButton::FTaskButton(CKEMUIControl* parent)
    : FScreen(parent), difficultyImage(-1), completedImage(LoadMapTexture("task_completed")),
      lockedImage(LoadMapTexture("task_locked")), difficultyOffset{0, 0}, task(nullptr), best(nullptr), done(0),
      locked(0), taskOffset{0, 0}, nameOffset{0, 0}, bestOffset{0, 0}, targetOffset{0, 0}, difOffset{0, 0},
      taskIcon(-1), iconColor(0xFFFFFFFF), focusTime(0)
{
}

FTaskButton::~FTaskButton() = default;

const char* FTaskButton::IconName(int32_t type, bool coloured)
{
    // Types outside the table give "", just as empty entries do, so callers only need to test the
    // first character.
    if (type < 0 || type >= FTASK_TYPE_COUNT)
        return "";
    return kIcons[type][coloured ? 1 : 0];
}

void FTaskButton::SetTask(FTaskBase* shown, int32_t* bestValue, int32_t isDone, int32_t isLocked)
{
    task = shown;
    best = bestValue;
    done = isDone;
    locked = isLocked;
    // Cleared first, so a null task or an iconless type never keeps the previous task's icon.
    taskIcon = -1;
    if (!task)
        return;
    const bool coloured = IsCubeColor(task->GetColor());
    // A cube-coloured task takes its own colour as the tint and the coloured icon column; any
    // other task is drawn in white.
    iconColor = coloured ? task->GetColorValue() : 0xFFFFFFFF;
    const char* icon = IconName(task->GetType(), coloured);
    if (icon[0])
        taskIcon = LoadMapTexture(icon);
}

void FTaskButton::LoadFromXML(CKEMXMLLoader* loader, pug::xml_node node)
{
    // The base class loads first, so its elements exist before this class's own attributes are
    // read.
    CKEMUIImageButton::LoadFromXML(loader, node);
    pug::xml_node image = CKEMUIChildElement(node, "difficulty_image");
    if (!image.empty()) {
        difficultyImage = LoadMapTexture(loader->GetAttributeString(image, "name", ""));
        difficultyOffset[0] = loader->GetAttributeFloat(image, "offset_x", 0);
        difficultyOffset[1] = loader->GetAttributeFloat(image, "offset_y", 0);
    }
    // Pairs each attribute name with its destination array; a missing attribute sets that
    // coordinate to 0 on every load.
    struct {
        const char* x;
        const char* y;
        float* out;
    } const offsets[] = {
        {"task_offset_x", "task_offset_y", taskOffset},       {"name_offset_x", "name_offset_y", nameOffset},
        {"best_offset_x", "best_offset_y", bestOffset},       {"target_offset_x", "target_offset_y", targetOffset},
        {"dif_offset_x", "dif_offset_y", difOffset},
    };
    for (const auto& offset : offsets) {
        offset.out[0] = loader->GetAttributeFloat(node, offset.x, 0);
        offset.out[1] = loader->GetAttributeFloat(node, offset.y, 0);
    }
}

int32_t FTaskButton::OnOtherMessage(CKEMUIMessage* message)
{
    if (message->type != CKEMUI_MSG_FOCUS_GAINED)
        return PassOn(message);
    // The stamp is taken after the base focus handler has run, and GlowAt measures the pulse's
    // phase from it.
    const int32_t result = OnFocusGained(message);
    focusTime = DrawnTime();
    return result;
}

float FTaskButton::GlowAt(float now) const
{
    if (!hasFocus)
        return 0.0f;
    // At now == focusTime the sine of 4.71239 is about -1, so c starts near 0 and then swings
    // between 0 and 0.3.
    return 0.15f * (1.0f + std::sin(std::fmod(5.0f * (now - focusTime) + 4.71239f, 6.28319f)));
}

int32_t FTaskButton::OnRedraw(CKEMUIMessage* message)
{
    float dx, dy;
    const int32_t state = AdvanceDrawState(message, dx, dy);
    const CKEMRect rect = ShiftedRect(dx, dy);

    const float c = GlowAt(DrawnTime());
    const CKEMColorRGBA glowColour(c, c, c, c);
    // With no focus the glow colour is 0; otherwise it is a grey of strength c in all four
    // channels.
    const uint32_t glow = c > 0 ? uint32_t(glowColour) : 0;

    // Specular is on only while the element images are drawn, and is off again before the icon and
    // texts.
    if (g_pRenderDevice)
        g_pRenderDevice->SetRenderState(CKEM_RS_SPECULAR_ENABLE, CKEM_RSV_TRUE);
    for (int32_t i = 0; i < 4 && i < GetElementCount(); ++i) {
        CKEMUIElement* element = GetElement(i);
        element->texColor.Update(state, stateTime, 0.0f);
        element->textColor.Update(state, stateTime, 0.0f);
        DrawElementImage(element, rect, glow);
        // The difficulty image goes over each element drawn, tinted with that element's current
        // texture colour.
        if (difficultyImage >= 0)
            DrawMapImage(difficultyImage, rect.left + difficultyOffset[0], rect.top + difficultyOffset[1], -1, -1,
                         element->texColor.current);
    }
    if (g_pRenderDevice)
        g_pRenderDevice->SetRenderState(CKEM_RS_SPECULAR_ENABLE, CKEM_RSV_FALSE);

    if (!task)
        return 0;
    const float cx = rect.left + taskOffset[0], cy = rect.top + taskOffset[1];
    DrawCentred(taskIcon, cx, cy, iconColor);
    // The locked mark wins over the done mark when both flags are set.
    if (locked)
        DrawCentred(lockedImage, cx, cy, 0xFFFFFFFF);
    else if (done)
        DrawCentred(completedImage, cx, cy, 0xFFFFFFFF);

    // Every text uses element 0's font, so a button with no elements shows no text.
    if (GetElementCount() == 0)
        return 0;
    const CKEMUIElement* font = GetElement(0);
    auto text = [&](const std::string& shown, const float offset[2]) {
        CKEMRect moved = rect;
        moved.Offset(offset[0], offset[1]);
        DrawElementText(shown.c_str(), font, moved, CKEMUI_ALIGN_CENTER, 0, 1.0f);
    };
    text(GetText(), difOffset);
    text(task->GetTitle(), nameOffset);
    std::string value, shown;
    // The target is formatted first without and then with the best pointer, and each result passes
    // through Decimal before it goes into its game string.
    task->FormatTarget(&value, nullptr);
    FormatGameString(&shown, "target_s_p", Decimal(value).c_str());
    text(shown, targetOffset);
    task->FormatTarget(&value, best);
    FormatGameString(&shown, "best_s_p", Decimal(value).c_str());
    text(shown, bestOffset);
    return 0;
}
