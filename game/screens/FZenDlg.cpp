#include "game/screens/FZenDlg.h"

#include "engine/ui/CKEMUI.h"
#include "engine/ui/CKEMUIListBox.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/Brevant.h"
#include "game/FGameText.h"
#include "game/FProfile.h"

#include <cstring>
#include <iterator>
#include <new>

CKEMUI_IMPLEMENT_CLASS(FZenDlg, "FZenDlg", CKEMUI_KIND_DIALOG);

namespace {

FProfile* CurrentProfile()
{
    Brevant* app = Brevant::GetSingletonPtr();
    return app ? app->GetProfile() : nullptr;
}

} // namespace

int32_t FZenDlg::OnMessage(CKEMUIMessage* message)
{
    switch (message->type) {
    case CKEMUI_MSG_NOTIFY: {
        auto* notify = static_cast<CKEMUINotify*>(message);
        if (notify->code == CKEMUI_NOTIFY_PRESSED) {
            if (notify->sender && std::strcmp(notify->sender->GetEvent(), "ok") == 0)
                StartSelected();
            return 0;
        }
        if (notify->code == CKEMUI_NOTIFY_SEL_CHANGED)
            return 0;
        break;
    }
    case CKEMUI_MSG_LOADED:
        OnLoaded();
        return 0;
    case CKEMUI_MSG_ACTIVATE:
        if (FProfile* profile = CurrentProfile(); profile && scores) {
            std::string text;
            FormatGameString(&text, "zen_total_score_p", profile->GetZenScoreTotal());
            scores->SetText(text.c_str());
        }
        return 0;
    default:
        break;
    }
    return CKEMUIDialog::OnMessage(message);
}

void FZenDlg::OnLoaded()
{
    scores = static_cast<CKEMUIStatic*>(FindChild("scores"));
    CKEMUIControl* list = FindChild("levels");
    if (list && list->GetClassKind() == CKEMUI_KIND_LIST_BOX)
        levels = static_cast<CKEMUIListBox*>(list);
    FProfile* profile = CurrentProfile();
    if (!levels || !profile)
        return;
    int32_t position = 0;
    for (const auto& entry : profile->GetZenRecords())
        levels->AddItem(FormatText("World%d Level%d", entry.first.first, entry.first.second).c_str(), position++);
}

void FZenDlg::StartSelected()
{
    Brevant* app = Brevant::GetSingletonPtr();
    FProfile* profile = CurrentProfile();
    CKEMUIListBoxItem* item = levels ? levels->GetSelectedItem() : nullptr;
    if (!app || !profile || !item)
        return;
    auto& records = profile->GetZenRecords();
    if (item->userData < 0 || item->userData >= int32_t(records.size()))
        return;
    auto it = std::next(records.begin(), item->userData);
    app->StartZenLevel(it->first.first, it->first.second);
    if (CKEMUI* ui = CKEMUI::GetSingletonPtr())
        ui->ShowDialog("game_dialog.xml", nullptr, 1, nullptr, nullptr);
}
