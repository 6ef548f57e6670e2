/*
 * Runs the high scores screen. On load it finds its controls, builds the achievement icon grid and
 * fills the profile's totals and the cube-share columns. If new achievements are pending when
 * drawing starts, back is hidden and the awards are revealed one at a time: each icon flies in
 * from the screen centre over a second with sparkles and a sound, then its description opens.
 * After the last reveal, back returns and the new icons sparkle every three seconds. Hovering an
 * icon shows its text, and a click on an earned one opens its description; leaving by back clears
 * the new list.
 */
#include "game/screens/FHighScoresDlg.h"

#include "engine/CKEMResourceManager.h"
#include "engine/ui/CKEMUI.h"
#include "engine/ui/CKEMUIImageHolder.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/Brevant.h"
#include "game/FAchievements.h"
#include "game/FDialogFiles.h"
#include "game/FGameSound.h"
#include "game/FGameText.h"
#include "game/FProfile.h"
#include "game/screens/FPercentColumn.h"
#include "game/screens/FScreenUtil.h"

#include "game/FAnimationSet.h"

#include <cstdlib>
#include <cstring>
#include <new>

CKEMUI_IMPLEMENT_CLASS(FHighScoresDlg, "FHighScoresDlg", CKEMUI_KIND_DIALOG);

namespace {

// The top byte is alpha, as in OnUpdate's fade: 0x50 is 80, the alpha a revealed icon starts its
// fade from.
constexpr uint32_t kDimmed = 0x50FFFFFF;
constexpr float kColumnRise = 1.5f;
// The number of sparkles played on an icon at its reveal and at each later repeat.
constexpr int32_t kSparkles = 10;
// The ribbon shows only when the third tally from CountLevelsByTasksDone equals this exactly.
constexpr int32_t kMasterLevels = 72;

// Tints all three colour slots of the first element's texture. A null icon, or one with no
// elements, is left alone.
void SetIconColor(CKEMUIControl* icon, uint32_t color)
{
    if (icon && icon->GetElementCount() > 0)
        icon->GetElement(0)->texColor.Init(color, color, color);
}

// label must be a static text control whenever it is not null.
void SetText(CKEMUIControl* label, const std::string& text)
{
    if (label)
        static_cast<CKEMUIStatic*>(label)->SetText(text.c_str());
}

} // namespace

FHighScoresDlg::FHighScoresDlg(CKEMUIControl* parent) : FScreen(parent) {}

FHighScoresDlg::~FHighScoresDlg()
{
    // Stops the playing sparkles before the unique_ptr frees the set.
    if (sparkles)
        sparkles->Clear();
}

int32_t FHighScoresDlg::OnAfterRedraw(CKEMUIMessage*)
{
    // Sparkles, once loaded, are drawn in the after-redraw pass.
    if (sparkles)
        sparkles->Draw();
    return 0;
}

int32_t FHighScoresDlg::OnMouseKeyDown(CKEMUIMessage*)
{
    // Any mouse key opens a description, but only for a hovered award the profile has earned. The
    // enter and leave notices set and clear hoveredAward.
    FProfile* profile = CurrentProfile();
    if (hoveredAward && profile && profile->HasAchievement(hoveredAward->GetId()))
        ShowDescription(hoveredAward);
    return 0;
}

void FHighScoresDlg::ShowDescription(FAchievement* award)
{
    // The award travels to the popup as its user data, with this dialog as its owner.
    OpenScreen(FDialogFiles::kAchievDesc, {.owner = this, .userData = award});
}

int32_t FHighScoresDlg::OnOtherMessage(CKEMUIMessage* message)
{
    CKEMUIControl* sender = message->sender;
    switch (NotifyCode(message)) {
    case CKEMUI_NOTIFY_MOUSE_ENTER:
        if (!sender)
            return 0;
        // The position of the icon's name in iconNames is used as the achievement index. A control
        // that is not in the list leaves the hover unchanged.
        for (size_t i = 0; i < iconNames.size(); ++i) {
            if (iconNames[i] == sender->GetName()) {
                hoveredAward = FAchievements::GetAchievement(int32_t(i));
                if (hoveredAward)
                    SetText(awardDesc, FormatText("%s\n%s", hoveredAward->GetName(), hoveredAward->GetDesc()));
            }
        }
        return 0;
    case CKEMUI_NOTIFY_MOUSE_LEAVE:
        // Leaving any control, not only an icon, clears the hover and the text.
        hoveredAward = nullptr;
        SetText(awardDesc, "");
        return 0;
    default:
        return PassOn(message);
    }
}

int32_t FHighScoresDlg::OnPressed(CKEMUIMessage* message)
{
    CKEMUIControl* sender = message->sender;
    // "back" is compared by its control name; no other press leaves this screen.
    if (sender && name == "HighScoresDlg" && std::strcmp(sender->GetName(), "back") == 0) {
        // The awards shown on this visit stop counting as new.
        if (FProfile* profile = CurrentProfile())
            profile->ClearNewAchievements();
        CloseScreensTo("");
    }
    // Answers 0 for every press, including back.
    return 0;
}

int32_t FHighScoresDlg::OnLoaded()
{
    back = FindChild("back");
    awardDesc = static_cast<CKEMUIStatic*>(FindChild("award_desc"));
    awardTemplate = FindChild("achiev_image");
    // A column slot is filled only when its child exists and is exactly an FPercentColumn.
    for (int32_t c = 0; c < kColumns; ++c) {
        CKEMUIControl* column = FindChild(FormatText("column%d", c).c_str());
        if (column && column->GetRuntimeClass() == &FPercentColumn::classInfo)
            columns[c] = static_cast<FPercentColumn*>(column);
    }
    for (int32_t i = 0; i < 3; ++i)
        clouds[i] = FindChild(FormatText("cloud%d", i).c_str());
    BuildAwardGrid();
    FillTexts();
    return 0;
}

// Each achievement uses the "<section>_image" icon when the layout has one. Otherwise the template
// is cloned into a grid six wide with 50-unit steps: achievement 8 lands at column 2, row 1, which
// is 100 right of and 50 below the template.
void FHighScoresDlg::BuildAwardGrid()
{
    FProfile* profile = CurrentProfile();
    const int32_t count = FAchievements::GetAchievementCount();
    for (int32_t i = 0; i < count; ++i) {
        FAchievement* award = FAchievements::GetAchievement(i);
        if (!award)
            continue;
        const std::string iconName = FormatText("%s_image", award->GetSection());
        iconNames.push_back(iconName);
        CKEMUIControl* icon = FindChild(iconName.c_str());
        if (!icon && awardTemplate) {
            icon = awardTemplate->Clone();
            if (icon) {
                icon->SetName(iconName.c_str());
                icon->SetPosition(awardTemplate->GetX() + float(i % 6) * 50.0f,
                                  awardTemplate->GetY() + float(i / 6) * 50.0f);
                icon->SetVisible(1);
                // A clone the dialog refuses is deleted here, since it never got an owner.
                if (AddChild(icon, 0) < 0) {
                    delete icon;
                    icon = nullptr;
                }
            }
        }
        if (icon && icon->GetRuntimeClass() == &CKEMUIImageHolder::classInfo)
            static_cast<CKEMUIImageHolder*>(icon)->SetImage(award->GetImage());
        bool isNew = false;
        // isNew turns true when the award's id appears anywhere in the profile's new list.
        for (int32_t k = 0; profile && k < profile->GetNewAchievementCount(); ++k)
            isNew = isNew || profile->GetNewAchievement(k) == award->GetId();
        // Unearned icons and new ones start dimmed; a new one is brightened by its reveal.
        if (!profile || !profile->HasAchievement(award->GetId()) || isNew)
            SetIconColor(icon, kDimmed);
    }
}

// Takes integer shares rounded down and adds the shortfall to the largest share, so the shares sum
// to 100. Counts of 1, 1 and 1 give 33 each for a sum of 99; the first column wins the tie and
// becomes 34. The sums and products are 64-bit, and a total of zero or less leaves every share at
// 0.
void FHighScoresDlg::Percentages(const int32_t cubes[kColumns], int32_t percent[kColumns])
{
    int64_t total = 0;
    for (int32_t c = 0; c < kColumns; ++c) {
        total += cubes[c];
        percent[c] = 0;
    }
    if (total <= 0)
        return;
    int32_t sum = 0, largest = 0;
    for (int32_t c = 0; c < kColumns; ++c) {
        percent[c] = int32_t(int64_t(cubes[c]) * 100 / total);
        sum += percent[c];
        if (percent[c] > percent[largest])
            largest = c;
    }
    if (percent[largest] > 0)
        percent[largest] += 100 - sum;
}

void FHighScoresDlg::FillTexts()
{
    if (awardDesc && awardDesc->GetElementCount() > 0)
        awardDesc->GetElement(0)->textColor.Init(0xFF021853, 0xC8808080, 0);
    FProfile* profile = CurrentProfile();
    if (!profile)
        return;
    const FStatistics* stats = profile->GetTotalStatistics();
    if (CKEMUIControl* label = FindChild("totalScoresVal")) {
        // The score is printed as plain digits, with no grouping.
        SetText(label, FormatText("SCORE: %s", std::to_string(stats->GetScore()).c_str()));
        if (label->GetElementCount() > 0)
            label->GetElement(0)->textColor.Init(0xFFFFFFFF, 0xC8808080, 0);
    }
    SetText(FindChild("totalCubesVal"), FormatText("CUBES: %s", std::to_string(stats->GetCubes(7)).c_str()));
    SetText(FindChild("totalLevelsVal"), std::to_string(profile->GetTries()));
    SetText(FindChild("totalWinsVal"), std::to_string(profile->GetWins()));
    if (CKEMUIControl* label = FindChild("profile")) {
        SetText(label, profile->GetName());
        static_cast<CKEMUIStatic*>(label)->SetTextScale(1.5f);
    }

    int32_t cubes[kColumns], percent[kColumns];
    for (int32_t c = 0; c < kColumns; ++c)
        cubes[c] = stats->GetCubes(c);
    Percentages(cubes, percent);
    // Each column is scaled against the largest share, so the tallest reaches 1: shares 50, 25 and
    // 25 give heights 1, 0.5 and 0.5, and each column also gets its percentage.
    int32_t largest = 0;
    for (int32_t c = 0; c < kColumns; ++c)
        largest = percent[c] > largest ? percent[c] : largest;
    for (int32_t c = 0; c < kColumns; ++c)
        if (columns[c])
            columns[c]->SetValue(largest > 0 ? float(percent[c]) / float(largest) : 0.0f, percent[c]);

    // The profile's three tallies are shown as " X<n>" in the controls cubes0_count to
    // cubes2_count.
    int32_t levels[3] = {};
    profile->CountLevelsByTasksDone(&levels[0], &levels[1], &levels[2]);
    for (int32_t i = 0; i < 3; ++i)
        SetText(FindChild(FormatText("cubes%d_count", i).c_str()), FormatText(" X%d", levels[i]));
    if (CKEMUIControl* ribbon = FindChild("ribbons_for_master"))
        ribbon->SetVisible(levels[2] == kMasterLevels);
}

void FHighScoresDlg::LoadSparkle()
{
    // Loads only once. sparkleLoaded stays set even if the definition or the texture failed, so
    // there is no retry.
    if (sparkleLoaded)
        return;
    sparkleLoaded = true;
    sparkles = std::make_unique<FAnimationSet>();
    sparkleDefinition = sparkles->LoadDefinition("media\\animations\\sp.xml");
    // Without a resource manager, the texture is not loaded.
    if (g_pResourceManager)
        g_pResourceManager->LoadTexture("w1\\particle", &sparkleTexture);
}

// Each sparkle starts at a random point inside the icon's screen rectangle, inset 20 on each side
// and picked in hundredths. For a 100-wide icon, x runs from left+20 to left+79.4. Sparkles play
// white, at scale 0.25 and with zero alpha; sparkle k gets k/10 as its fourth Play argument.
void FHighScoresDlg::Sparkle(CKEMUIControl* icon, int32_t count)
{
    if (!icon || !sparkles)
        return;
    CKEMRect r;
    icon->GetScreenRect(r);
    const float w = r.right - r.left, h = r.bottom - r.top;
    for (int32_t k = 0; k < count; ++k) {
        FAnimationState state{};
        state.x = r.left + 20.0f + float(std::rand() % 100) / 100.0f * (w - 40.0f);
        state.y = r.top + 20.0f + float(std::rand() % 100) / 100.0f * (h - 40.0f);
        state.sx = state.sy = 0.5f * 0.5f;
        state.r = state.g = state.b = 255.0f;
        state.a = 0.0f;
        sparkles->Play(state, sparkleTexture, sparkleDefinition, float(k) / 10.0f, 1.0f, 1.0f, 0.0f);
    }
}

int32_t FHighScoresDlg::OnGainDraw()
{
    FProfile* profile = CurrentProfile();
    // With new achievements pending, back is hidden and disabled until every reveal is done, and
    // the first reveal starts at once. The columns rise in either case.
    if (profile && profile->GetNewAchievementCount() > 0) {
        if (back) {
            back->SetVisible(0);
            back->SetEnabled(0);
        }
        StartReveal(0);
    }
    for (FPercentColumn* column : columns)
        if (column)
            column->Start(kColumnRise);
    return 0;
}

void FHighScoresDlg::StartReveal(int32_t index)
{
    FProfile* profile = CurrentProfile();
    // nextReveal advances before the lookup, so an award with no "achiev<id>_image" icon is
    // skipped on the next update rather than tried again.
    nextReveal = index + 1;
    revealing = profile ? FindChild(FormatText("achiev%d_image", profile->GetNewAchievement(index)).c_str()) : nullptr;
    if (!revealing)
        return;
    revealTimer = 1.0f;
    float sx = 0, sy = 0;
    revealing->GetScreenPosition(sx, sy);
    // home holds the icon's resting screen position and size, which the flight moves and grows
    // toward.
    home[0] = sx;
    home[1] = sy;
    home[2] = revealing->GetWidth();
    home[3] = revealing->GetHeight();
    LoadSparkle();
    Sparkle(revealing, kSparkles);
    PlayGameSound("award");
}

int32_t FHighScoresDlg::OnUpdate(CKEMUIMessage* message)
{
    // The base update runs first, and its answer is what this method returns.
    const int32_t r = PassOn(message);
    const float dt = static_cast<CKEMUIUpdate*>(message)->dt;
    FProfile* profile = CurrentProfile();
    CKEMUI* ui = CKEMUI::GetSingletonPtr();
    // A running flight continues in any state. New reveals and repeat sparkles happen only while
    // this is the active dialog, so they wait while another dialog, such as a description, is
    // active.
    const bool active = ui && ui->IsActiveDialog(this);
    if (revealing) {
        revealTimer -= dt;
        // Positions are kept relative to the dialog; the flight is laid out on the screen.
        float ox = 0, oy = 0;
        GetScreenPosition(ox, oy);
        if (revealTimer > 0) {
            // p runs from 0 to 1 over one second. Alpha goes from 80 to 255, the icon moves from
            // screen point (400,300) to home, and it grows from zero size. At p 0.5 the alpha is
            // 167 and the icon is halfway.
            const float p = 1.0f - revealTimer;
            SetIconColor(revealing, uint32_t(p * 175.0f + 80.0f) << 24 | 0xFFFFFF);
            revealing->SetPosition(400.0f + p * (home[0] - 400.0f) - ox, 300.0f + p * (home[1] - 300.0f) - oy);
            revealing->SetSize(p * home[2], p * home[3]);
        } else {
            revealing->SetPosition(home[0] - ox, home[1] - oy);
            revealing->SetSize(home[2], home[3]);
            SetIconColor(revealing, 0xFFFFFFFF);
            // nextReveal-1 is the index this reveal started from, and the description opens only
            // if the profile holds that id.
            const int32_t id = profile ? profile->GetNewAchievement(nextReveal - 1) : -1;
            if (profile && profile->HasAchievement(id))
                ShowDescription(FAchievements::GetAchievement(id));
            revealing = nullptr;
        }
    } else if (active) {
        if (profile && nextReveal < profile->GetNewAchievementCount()) {
            StartReveal(nextReveal);
        } else if (!revealDone) {
            if (back) {
                back->SetVisible(1);
                back->SetEnabled(1);
            }
            sparkleTimer = 1.0f;
            revealDone = true;
        }
    }
    if (revealDone && active) {
        sparkleTimer -= dt;
        if (sparkleTimer < 0) {
            for (int32_t k = 0; profile && k < profile->GetNewAchievementCount(); ++k)
                Sparkle(FindChild(FormatText("achiev%d_image", profile->GetNewAchievement(k)).c_str()), kSparkles);
            // After that first second, every new icon sparkles again every three seconds.
            sparkleTimer = 3.0f;
        }
    }
    if (sparkles)
        sparkles->Update(dt);
    for (CKEMUIControl* cloud : clouds) {
        if (!cloud)
            continue;
        // Clouds drift right at 10 units a second, and once x reaches 800 they wrap to just off
        // the left edge.
        float cx = cloud->GetX() + dt * 10.0f;
        if (cx >= 800.0f)
            cx = -cloud->GetWidth();
        cloud->SetPosition(cx, cloud->GetY());
    }
    return r;
}
