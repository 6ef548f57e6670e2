/*
 * Fills the popup's "name" and "desc" labels from the string table, using a key built from the
 * current profile's world, level and task; a missing profile, table, label or text leaves the
 * layout's own text.
 */
#include "game/screens/FWhyDlg.h"

#include "engine/CKEMStringTable.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/FProfile.h"

#include <cstdio>
#include <cstring>
#include <string>

CKEMUI_IMPLEMENT_CLASS(FWhyDlg, "FWhyDlg", CKEMUI_KIND_DIALOG);

namespace {

// The table's text of key, or null when the table lacks it.
const char* KnownText(const std::string& key)
{
    const CKEMStringTable* table = CKEMStringTable::GetSingletonPtr();
    if (!table)
        return nullptr;
    const char* text = table->GetString(key.c_str());
    return std::strcmp(text, "???") == 0 ? nullptr : text;
}

void Fill(CKEMUIControl* control, const char* text)
{
    if (auto* label = dynamic_cast<CKEMUIStatic*>(control); label && text)
        label->SetText(text);
}

} // namespace

int32_t FWhyDlg::OnLoaded()
{
    FProfile* profile = CurrentProfile();
    if (!profile)
        return 1;
    int32_t w, l, t;
    profile->GetPosition(&w, &l, &t);
    char key[64];
    // For world 2, level 5, task 1 the keys are "world2level5task1" and "world2level5task1_desc".
    std::snprintf(key, sizeof key, "world%dlevel%dtask%d", w, l, t);
    Fill(FindChild("name"), KnownText(key));
    Fill(FindChild("desc"), KnownText(std::string(key) + "_desc"));
    return 1;
}
