/*
 * Lists the current profile's zen records, one line each, and tags each line with its position in
 * the records. A selection change re-enables or disables "ok" through UpdatePlay. Pressing "ok"
 * maps the selected line back to its record, starts that world and level as a zen level, and opens
 * the game dialog. Each activation rewrites the total zen score label.
 */
#include "game/screens/FZenDlg.h"

#include "engine/ui/CKEMUIListBox.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/Brevant.h"
#include "game/FDialogFiles.h"
#include "game/FGameText.h"
#include "game/FProfile.h"
#include "game/screens/FScreenUtil.h"

#include <iterator>
#include <new>
#include <string>
#include <string_view>

CKEMUI_IMPLEMENT_CLASS(FZenDlg, "FZenDlg", CKEMUI_KIND_DIALOG);

int32_t FZenDlg::OnPressed(CKEMUIMessage* message)
{
    const std::string_view event = SenderEvent(message);
    if (event == "ok")
        StartSelected();
    // Every press returns 0, whichever button sent it.
    return 0;
}

int32_t FZenDlg::OnSelChanged(CKEMUIMessage*)
{
    UpdatePlay();
    return 0;
}

void FZenDlg::UpdatePlay()
{
    if (CKEMUIControl* play = FindChild("ok"))
        play->SetEnabled(levels && levels->GetSelectedItem() ? 1 : 0);
}

int32_t FZenDlg::OnActivate()
{
    // Refreshed on each activation, not just on load, so the total is read anew every time the
    // dialog comes back.
    if (FProfile* profile = CurrentProfile(); profile && scores) {
        std::string text;
        FormatGameString(&text, "zen_total_score_p", profile->GetZenScoreTotal());
        scores->SetText(text.c_str());
    }
    return 0;
}

int32_t FZenDlg::OnLoaded()
{
    scores = static_cast<CKEMUIStatic*>(FindChild("scores"));
    CKEMUIControl* list = FindChild("levels");
    // The list is used only when the control really is a list box; otherwise levels stays null and
    // nothing is listed.
    if (list && list->GetClassKind() == CKEMUI_KIND_LIST_BOX)
        levels = static_cast<CKEMUIListBox*>(list);
    FProfile* profile = CurrentProfile();
    if (levels && profile) {
        // Each line's user data is its index in the records' iteration order, so the third line
        // carries 2; StartSelected relies on that.
        int32_t position = 0;
        // Spaced as the puzzle list writes its places.
        for (const auto& entry : profile->GetZenRecords())
            levels->AddItem(FormatText("World %d Level %d", entry.first.first, entry.first.second).c_str(), position++);
    }
    // Play waits for a chosen line.
    UpdatePlay();
    return 0;
}

void FZenDlg::StartSelected()
{
    Brevant* app = App();
    FProfile* profile = CurrentProfile();
    CKEMUIListBoxItem* item = levels ? levels->GetSelectedItem() : nullptr;
    if (!app || !profile || !item)
        return;
    auto& records = profile->GetZenRecords();
    // A line whose index no longer falls inside the records is ignored.
    if (item->userData < 0 || item->userData >= int32_t(records.size()))
        return;
    // Walks from the start by the stored index, so the records must keep their order between
    // loading and pressing.
    auto it = std::next(records.begin(), item->userData);
    app->StartZenLevel(it->first.first, it->first.second);
    OpenScreen(FDialogFiles::kGameDialog);
}
