/*
 * Shows the running level's score, formatted through the "scores_p" text key, in the "scores"
 * label when the dialog loads.
 */
#include "game/screens/FPuzzleSummaryDlg.h"

#include "engine/ui/CKEMUIStatic.h"
#include "game/Brevant.h"
#include "game/FGameText.h"
#include "game/FLevel.h"

#include <new>
#include <string>

CKEMUI_IMPLEMENT_CLASS(FPuzzleSummaryDlg, "FPuzzleSummaryDlg", CKEMUI_KIND_DIALOG);

int32_t FPuzzleSummaryDlg::AttemptScore()
{
    Brevant* app = App();
    FLevel* level = app ? app->GetLevel() : nullptr;
    return level ? level->GetStatistics()->GetScore() : 0;
}

void FPuzzleSummaryDlg::SetNumberText(CKEMUIControl* label, const char* key, int32_t number)
{
    if (!label)
        return;
    std::string text;
    // The number is turned into decimal text first and passed to the key's format as a string.
    FormatGameString(&text, key, std::to_string(number).c_str());
    static_cast<CKEMUIStatic*>(label)->SetText(text.c_str());
}

int32_t FPuzzleSummaryDlg::OnLoaded()
{
    SetNumberText(FindChild("scores"), "scores_p", AttemptScore());
    return 0;
}
