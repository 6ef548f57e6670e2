/*
 * Drives the new-player dialog. OnLoaded finds the name box and one control per on-screen letter,
 * and hides "cancel" while no profile exists. OnUpdate keeps the box focused so physical typing
 * goes into it. OnPressed turns on-screen key presses into edits of the box. ConfirmName, reached
 * by "ok" or by Enter through OnOtherMessage, checks the trimmed name and creates the profile.
 * Escape and "cancel" go through Leave, which will not close while the profile list is empty.
 */
#include "game/screens/FProfileCreateDlg.h"

#include "engine/ui/CKEMUIEditBox.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/Brevant.h"
#include "game/FDialogFiles.h"
#include "game/FProfile.h"
#include "game/screens/FScreenUtil.h"

#include <cctype>
#include <new>
#include <string>
#include <string_view>

CKEMUI_IMPLEMENT_CLASS(FProfileCreateDlg, "FProfileCreateDlg", CKEMUI_KIND_DIALOG);

namespace {

// The keyboard's rows, in the order the keys are looked up.
const char* const kLetterKeys = "qwertyuiopasdfghjklzxcvbnm";
const int32_t kEscapeKey = 1;

// A missing app counts as having no profiles, so the screen then cannot be left either.
bool HasNoProfiles()
{
    Brevant* app = App();
    return !app || app->GetProfiles().empty();
}

// Compares letter by letter in lower case and matches only when both strings end together; "Ann"
// against "anna" stops at i 3 with b[3] still 'a', so it is false.
bool SameNameIgnoringCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (tolower((unsigned char)a[i]) != tolower((unsigned char)b[i]))
            return false;
    return i == a.size() && !b[i];
}

} // namespace

FProfileCreateDlg::FProfileCreateDlg(CKEMUIControl* parent) : FScreen(parent), nameBox(nullptr), shiftOn(0) {}

FProfileCreateDlg::~FProfileCreateDlg() {}

int32_t FProfileCreateDlg::OnRedraw(CKEMUIMessage*) { return RedrawDialogFrame(this); }

int32_t FProfileCreateDlg::OnOtherMessage(CKEMUIMessage* message)
{
    // Every message other than an edit-box confirm goes to the default handling.
    if (NotifyCode(message) != CKEMUI_NOTIFY_EDIT_STR_CONFIRM)
        return PassOn(message);
    ConfirmName();
    return 1;
}

int32_t FProfileCreateDlg::OnLoaded()
{
    nameBox = dynamic_cast<CKEMUIEditBox*>(FindChild("profile"));
    letterKeys.clear();
    for (const char* key = kLetterKeys; *key; ++key) {
        const char name[2] = {*key, 0};
        // A missing key control is stored as null; the shift loop's dynamic_cast skips it.
        letterKeys.push_back(FindChild(name));
    }
    CKEMUIControl* cancel = FindChild("cancel");
    CKEMUIControl* ok = FindChild("ok");
    // With no profiles "cancel" is hidden and disabled, and "ok" moves to the midpoint of the two
    // x positions; for example, cancel at 40 and ok at 200 put ok at 120.
    if (cancel && ok && HasNoProfiles()) {
        cancel->SetVisible(0);
        cancel->SetEnabled(0);
        ok->SetPosition((cancel->GetX() + ok->GetX()) / 2, ok->GetY());
    }
    return 0;
}

int32_t FProfileCreateDlg::OnUpdate(CKEMUIMessage* message)
{
    // The base update runs first, then focus is taken back if anything else took it.
    CKEMUIControl::OnUpdate(message);
    if (nameBox && !nameBox->HasFocus())
        nameBox->SetFocus();
    return 0;
}

int32_t FProfileCreateDlg::OnKeyDown(CKEMUIMessage* message)
{
    auto* key = static_cast<CKEMUIKeyboardMessage*>(message);
    // Only Escape with command 0 leaves; every key-down is reported as handled, so no key goes
    // past this dialog.
    if (key->key == kEscapeKey && key->command == 0)
        Leave();
    return 1;
}

void FProfileCreateDlg::Leave()
{
    if (HasNoProfiles())
        OpenScreen(FDialogFiles::kNotificationInvalidName);
    else
        CloseScreensTo("");
}

int32_t FProfileCreateDlg::OnPressed(CKEMUIMessage* message)
{
    const std::string_view event = SenderEvent(message);
    if (event == "ok") {
        ConfirmName();
    } else if (event == "cancel") {
        Leave();
    } else if (event == "sh") {
        // Each key's label is re-cased from its current first character; the typed letter comes
        // from the key's event and shiftOn, not from the label.
        shiftOn = !shiftOn;
        for (CKEMUIControl* key : letterKeys) {
            auto* label = dynamic_cast<CKEMUIStatic*>(key);
            if (!label)
                continue;
            const unsigned char c = (unsigned char)label->GetText()[0];
            const std::string text(1, (char)(shiftOn ? toupper(c) : tolower(c)));
            label->SetText(text.c_str());
        }
    } else if (event == "back") {
        if (nameBox)
            nameBox->Backspace();
    } else if (nameBox && !event.empty()) {
        // Any other event types its first character when that is '_' (a blank) or a lowercase
        // letter; for example, event "q" types 'q', or 'Q' with shift on.
        const char c = event[0];
        if (c == '_')
            nameBox->TypeChar(' ');
        else if (c >= 'a' && c <= 'z')
            nameBox->TypeChar(shiftOn ? (char)toupper((unsigned char)c) : c);
    }
    return 1;
}

void FProfileCreateDlg::ConfirmName()
{
    Brevant* app = App();
    // Without a box or an app there is nothing to check, so the screens are simply closed.
    if (!nameBox || !app) {
        CloseScreensTo("");
        return;
    }
    std::string name = nameBox->GetText();
    // After trimming, a name of only blanks is empty and is refused like no name.
    TrimSpaces(name);
    if (name.empty()) {
        OpenScreen(FDialogFiles::kNotificationInvalidName);
        return;
    }
    // Null entries in the profile list are skipped.
    for (const FProfile* profile : app->GetProfiles())
        if (profile && SameNameIgnoringCase(name, profile->GetName())) {
            OpenScreen(FDialogFiles::kNotificationDublicateName);
            return;
        }
    // The main dialog opens only after the profile has been created.
    app->CreateProfile(name.c_str());
    OpenScreen(FDialogFiles::kMainDialog);
}
