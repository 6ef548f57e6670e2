/*
 * Shows a puzzle attempt's score, best and target, then the verdict. OnLoaded fills the labels at
 * text scale 5, keeping best and target hidden. OnUpdate counts each label's delay down, then
 * shows it and shrinks its text toward scale 1. Verdict marks the record completed the first time
 * a score reaches the target.
 */
#include "game/screens/FArcadeSummaryDlg.h"

#include "engine/ui/CKEMUIStatic.h"
#include "game/Brevant.h"
#include "game/FGameText.h"
#include "game/FProfile.h"
#include "game/screens/FPuzzleSummaryDlg.h"

#include <new>

CKEMUI_IMPLEMENT_CLASS(FArcadeSummaryDlg, "FArcadeSummaryDlg", CKEMUI_KIND_DIALOG);

namespace {

constexpr float kPopScale = 5.0f;

} // namespace

// Compares the values as unsigned. If not yet completed, reaching the reference sets completed and
// gives key 3; otherwise key 4. If completed, key 2 needs a score at or above the reference that
// also beats the best, otherwise key 1. For example, completed with reference 1000 and best 1400,
// a score of 1500 gives key 2 and 1200 gives key 1.
const char* FArcadeSummaryDlg::Verdict(int32_t* completed, int32_t best, int32_t reference, int32_t score)
{
    const uint32_t s = uint32_t(score), ref = uint32_t(reference);
    if (!*completed) {
        if (s >= ref) {
            *completed = 1;
            return "arcade_completed_3";
        }
        return "arcade_completed_4";
    }
    if (s < ref)
        return "arcade_completed_1";
    return s > uint32_t(best) ? "arcade_completed_2" : "arcade_completed_1";
}

int32_t FArcadeSummaryDlg::OnLoaded()
{
    Brevant* app = App();
    FProfile* profile = CurrentProfile();
    int32_t world = -1, levelId = -1;
    if (app)
        app->GetPuzzleLevel(&world, &levelId);
    // Read before the booking raises the best score.
    FProfilePuzzleRecord* record = profile ? profile->FindPuzzleRecord(world, levelId) : nullptr;
    const int32_t score = FPuzzleSummaryDlg::AttemptScore();
    const char* names[3] = {"scores", "best_scores", "target_scores"};
    const char* keys[3] = {"scores_p", "best_p", "target_p"};
    // The target is the record's own, the score the verdict measures the attempt against.
    const int32_t values[3] = {score, record ? record->bestScore : 0, record ? record->referenceScore : 0};
    for (int32_t i = 0; i < 3; ++i) {
        auto* label = static_cast<CKEMUIStatic*>(FindChild(names[i]));
        // The delays are 0.5, 1.5 and 2.5, and a label with no control still takes a slot.
        reveals[i] = {label, 0.5f + float(i)};
        if (!label)
            continue;
        FPuzzleSummaryDlg::SetNumberText(label, keys[i], values[i]);
        label->SetTextScale(kPopScale);
        if (i > 0)
            label->SetVisible(0);
    }
    if (!record)
        return 0;
    // The record is marked completed whether or not the layout shows the verdict.
    const char* key = Verdict(&record->completed, record->bestScore, record->referenceScore, score);
    if (auto* verdict = static_cast<CKEMUIStatic*>(FindChild("arcade_fin_str")))
        verdict->SetText(GetGameString(key));
    return 0;
}

int32_t FArcadeSummaryDlg::OnUpdate(CKEMUIMessage* message)
{
    const float dt = static_cast<CKEMUIUpdate*>(message)->dt;
    for (Reveal& reveal : reveals) {
        if (reveal.delay > 0) {
            // Delays fall by 3 per second, so the three labels appear after about 0.17, 0.5 and
            // 0.83 seconds.
            reveal.delay -= 3.0f * dt;
            continue;
        }
        if (!reveal.label)
            continue;
        reveal.label->SetVisible(1);
        if (reveal.label->GetTextScale() > 1.0f)
            reveal.label->SetTextScale(reveal.label->GetTextScale() - 5.0f * dt);
    }
    return 1;
}
