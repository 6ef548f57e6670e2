/*
 * Shows a hint popup over the level. LoadFromXML reads a frame offset and the places and types of
 * up to two arrows. OnLoaded shifts the "desc" and "ok" children by the same offset. OnRedraw
 * draws the frame and the bobbing arrows only while the game or the board is paused; otherwise it
 * resumes play and closes the screens. Resume clears both pauses and the shared boardHighlight.
 * When the app loses focus, the popup is traded for the quest options screen, guarded by the
 * shared optionsGuard flag so only one options screen opens.
 */
#include "game/screens/FDangerDialog.h"

#include "core/CKEMCore.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "game/Brevant.h"
#include "game/FDialogFiles.h"
#include "game/FGameSound.h"
#include "game/FLevel.h"
#include "game/FModelBase.h"
#include "game/FProfile.h"
#include "game/screens/FScreenUtil.h"

#include <cmath>
#include <new>
#include <string_view>

CKEMUI_IMPLEMENT_CLASS(FDangerDialog, "FDangerDialog", CKEMUI_KIND_DIALOG);

namespace {

constexpr float kTwoPi = 6.28318531f;

// Degrees of an arrow type; 0 is no arrow.
float ArrowAngle(int32_t type, bool withStraightUp)
{
    // Types 0 to 3 map to fixed angles in degrees. Type 4 gives 359 only when asked for the first
    // arrow, and 0 otherwise. Any other value gives 0.
    switch (type) {
    case 0:
        return 90.0f;
    case 1:
        return -90.0f;
    case 2:
        return -30.0f;
    case 3:
        return -120.0f;
    case 4:
        return withStraightUp ? 359.0f : 0.0f;
    default:
        return 0.0f;
    }
}

FModelBase* Board(Brevant* app)
{
    return app && app->GetLevel() ? app->GetLevel()->GetModel() : nullptr;
}

} // namespace

FDangerDialog::FDangerDialog(CKEMUIControl* parent) : FScreen(parent)
{
    if (g_pResourceManager) {
        g_pResourceManager->LoadTexture("danger_selection", &selectionTexture);
        g_pResourceManager->LoadTexture("danger_arrow", &arrowTexture);
    }
}

void FDangerDialog::LoadFromXML(CKEMXMLLoader* loader, pug::xml_node node)
{
    CKEMUIDialog::LoadFromXML(loader, node);
    offsetX = float(loader->GetAttributeInt(node, "off_x", 0));
    offsetY = float(loader->GetAttributeInt(node, "off_y", 0));
    arrowX = float(loader->GetAttributeInt(node, "arrow_x", 400));
    arrowY = float(loader->GetAttributeInt(node, "arrow_y", 300));
    arrow2X = float(loader->GetAttributeInt(node, "arrow2_x", 400));
    arrow2Y = float(loader->GetAttributeInt(node, "arrow2_y", 300));
    // A missing "arrow_type" reads as -1 and gives 0, which falls under OnRedraw's 10-degree
    // threshold, so no first arrow is drawn. Type 4 gives 359 and is drawn.
    arrowAngle = ArrowAngle(loader->GetAttributeInt(node, "arrow_type", -1), true);
    const int32_t type2 = loader->GetAttributeInt(node, "arrow2_type", -1);
    // Only types 0 to 3 give a second arrow, so type 4 or a missing attribute leaves it off.
    hasSecondArrow = type2 >= 0 && type2 <= 3;
    arrow2Angle = hasSecondArrow ? ArrowAngle(type2, false) : 0.0f;
}

void FDangerDialog::Resume()
{
    Brevant* app = App();
    if (FModelBase* board = Board(app))
        board->SetPaused(0);
    if (app) {
        app->SetPaused(0);
        app->GetShared().boardHighlight = 0;
    }
    CloseScreensTo("");
}

void FDangerDialog::GoToOptions()
{
    if (CKEMLog* log = CKEMSingleton<CKEMLog>::GetSingletonPtr())
        log->PrintLog("%s", "FDangerDialog::GoToOptions");
    Brevant* app = App();
    CKEMUI* ui = CKEMUI::GetSingletonPtr();
    // The call does nothing without the app or the UI, when an options screen is already guarded,
    // or when this popup is not the active dialog.
    if (!app || !ui || app->GetShared().optionsGuard || !ui->IsActiveDialog(this))
        return;
    app->SetPaused(1);
    if (FProfile* profile = app->GetProfile()) {
        // The flag of the last hint shown is set again and saved, so the hint can appear again
        // later.
        profile->SetFlag(app->GetShared().lastHint, 1);
        profile->Save();
    }
    CloseScreensTo("");
    OpenScreen(FDialogFiles::kGameoptionsQuestDialog);
    // The guard is set after opening the options, so a further focus loss does not open a second
    // options screen.
    app->GetShared().optionsGuard = 1;
}

void FDangerDialog::DrawArrow(float angle, float x, float y)
{
    CKEMTexture* arrow = g_pResourceManager ? g_pResourceManager->GetTexture(arrowTexture) : nullptr;
    Brevant* app = App();
    if (!arrow || !g_pRenderer)
        return;
    const float w = float(arrow->imageWidth), h = float(arrow->imageHeight);
    // t is three times the drawn time. fmod by 2π keeps the sine's argument small, and the image
    // swings 10 pixels each way along its unturned x axis.
    const float t = 3.0f * (app ? app->GetDrawnTime() : 0.0f);
    CKEMMatrix44 shift, turn, place;
    shift.Translation(CKEMVector3(-w / 2.0f - 10.0f * std::sin(std::fmod(t, kTwoPi)), -h / 2.0f, 0.0f));
    // Degrees are converted to radians; for example, 90 becomes π/2.
    turn.RotationZ(angle * kTwoPi / 360.0f);
    place.Translation(CKEMVector3(x, y, 0.0f));
    // The image is centred on the origin with its bob, turned about that centre, then moved to (x,
    // y). The identity is restored afterwards so later drawing is untransformed.
    g_pRenderer->SetTransform(shift * turn * place);
    const float src[4] = {0, 0, w, h};
    g_pRenderer->DrawImageDefaultColor(arrow, src, src);
    g_pRenderer->SetTransform(CKEMMatrix44::one);
}

int32_t FDangerDialog::OnLoaded()
{
    for (const char* name : {"desc", "ok"})
        if (CKEMUIControl* child = FindChild(name))
            child->SetPosition(child->GetX() + offsetX, child->GetY() + offsetY);
    return 1;
}

int32_t FDangerDialog::OnRedraw(CKEMUIMessage*)
{
    Brevant* app = App();
    FModelBase* board = Board(app);
    const bool gamePaused = app && app->IsPaused();
    const bool boardPaused = board && board->IsPaused();
    // The popup lives only while something is paused for it. Once both pauses are gone it resumes
    // and closes instead of drawing.
    if (!gamePaused && !boardPaused) {
        // The reason for the hint is gone.
        Resume();
        return 0;
    }
    CKEMRect r;
    GetScreenRect(r);
    // The frame moves by the same offset that OnLoaded applied to "desc" and "ok", so they stay
    // inside it.
    r.Offset(offsetX, offsetY);
    const float rect[4] = {r.left, r.top, r.right, r.bottom};
    if (IsCaptionShown() && GetElementCount() > 1)
        DrawDialogFrame(rect, GetCaption().c_str(), GetElement(1)->font, 0);
    else
        DrawDialogFrame(rect, nullptr, -1, 0);
    SetPosition(50, 50);
    // Angles under 10 degrees in size are treated as no arrow. This covers the 0 given by a
    // missing or unknown type.
    if (std::fabs(arrowAngle) >= 10.0f)
        DrawArrow(arrowAngle, arrowX, arrowY);
    if (hasSecondArrow)
        DrawArrow(arrow2Angle, arrow2X, arrow2Y);
    return 0;
}

int32_t FDangerDialog::OnPressed(CKEMUIMessage* message)
{
    if (SenderEvent(message) == std::string_view("back")) {
        Resume();
        return 1;
    }
    return 0;
}

int32_t FDangerDialog::OnMouseKeyDown(CKEMUIMessage*) { return 1; }

int32_t FDangerDialog::OnAppLostFocus()
{
    GoToOptions();
    return 0;
}

int32_t FDangerDialog::OnGainDraw()
{
    PlayGameSound("summ_fly");
    return 0;
}
