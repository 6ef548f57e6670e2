// An application on the engine's base with two dialogs, driven from outside by
// the end-to-end tests. "app_base.xml" opens "app_slide.xml" with its
// transitions when Space goes down; the slide's dialog answers every mouse
// button going down inside it. Each event is appended to "events.txt" in the
// working directory as one line: "ready", "open", "activate", "press X Y".
// A test may put the controls' gallery in place of "app_base.xml".
#include "engine/CKEMGame.h"
#include "engine/ui/CKEMUI.h"
#include "engine/ui/CKEMUIClassRegistry.h"
#include "engine/ui/CKEMUIDialog.h"
#include "engine/ui/CKEMUIEditBox.h"
#include "engine/ui/CKEMUIListBox.h"
#include "engine/ui/CKEMUIScrollBar.h"
#include "engine/ui/CKEMUIMessage.h"

#include <cstdio>
#include <new>
#include <string>

namespace {

const int32_t kCommandSpace = 11;

void Record(const char* line)
{
    if (FILE* f = fopen("events.txt", "a")) {
        fprintf(f, "%s\n", line);
        fclose(f);
    }
}

class AppBaseDialog : public CKEMUIDialog {
public:
    explicit AppBaseDialog(CKEMUIControl* parent) : CKEMUIDialog(parent) {}
    CKEMUI_DECLARE_CLASS();
    int32_t OnMessage(CKEMUIMessage* message) override
    {
        if (message->type == CKEMUI_MSG_ACTIVATE && !opened)
            Record("ready");
        if (message->type == CKEMUI_MSG_KEYBOARD_KEY_DOWN && static_cast<CKEMUIKeyboardKeyDown*>(message)->command == kCommandSpace &&
            !opened) {
            opened = true;
            Record("open");
            CKEMSingleton<CKEMUI>::GetSingleton().ShowDialog("app_slide.xml", this, 1, nullptr, nullptr);
            return 1;
        }
        return CKEMUIDialog::OnMessage(message);
    }

private:
    bool opened = false;
};

class AppPressDialog : public CKEMUIDialog {
public:
    explicit AppPressDialog(CKEMUIControl* parent) : CKEMUIDialog(parent) {}
    CKEMUI_DECLARE_CLASS();
    int32_t OnMessage(CKEMUIMessage* message) override
    {
        if (message->type == CKEMUI_MSG_ACTIVATE)
            Record("activate");
        if (message->type == CKEMUI_MSG_MOUSE_KEY_DOWN) {
            const CKEMUIMouseKeyDown* down = static_cast<CKEMUIMouseKeyDown*>(message);
            char line[64];
            snprintf(line, sizeof line, "press %d %d", (int)down->x, (int)down->y);
            Record(line);
            return 1;
        }
        return CKEMUIDialog::OnMessage(message);
    }
};

// The controls' gallery: writes "ready" when it first shows, "activate <name>" each time it or its popup
// becomes the top dialog, "confirm <box> <text>" when an edit box reports Enter, and "volume <value>" of
// its slider after every release, "list top <row>" when its list scrolls (it holds 40 rows).
class GalleryDialog : public CKEMUIDialog {
public:
    explicit GalleryDialog(CKEMUIControl* parent) : CKEMUIDialog(parent) {}
    CKEMUI_DECLARE_CLASS();
    int32_t OnMessage(CKEMUIMessage* message) override
    {
        if (message->type == CKEMUI_MSG_ACTIVATE) {
            if (!shown)
                Record("ready");
            shown = true;
            Record((std::string("activate ") + GetName()).c_str());
        }
        auto* list = dynamic_cast<CKEMUIListBox*>(FindChild("list"));
        if (message->type == CKEMUI_MSG_LOADED && list) {
            for (int i = 0; i < 40; ++i)
                list->AddItem(("row " + std::to_string(i)).c_str(), i);
        }
        if (message->type == CKEMUI_MSG_UPDATE && list && list->GetScrollBar() &&
            list->GetScrollBar()->GetPosition() != listTop) {
            listTop = list->GetScrollBar()->GetPosition();
            Record(("list top " + std::to_string(listTop)).c_str());
        }
        if (message->type == CKEMUI_MSG_MOUSE_KEY_UP) {
            if (auto* slider = dynamic_cast<CKEMUIHScrollBar*>(FindChild("volume")))
                Record(("volume " + std::to_string((int)slider->GetValue())).c_str());
        }
        if (message->type == CKEMUI_MSG_NOTIFY &&
            static_cast<CKEMUINotify*>(message)->code == CKEMUI_NOTIFY_EDIT_STR_CONFIRM) {
            auto* box = static_cast<CKEMUIEditBox*>(message->sender);
            Record((std::string("confirm ") + box->GetName() + " " + box->GetText()).c_str());
            return 1;
        }
        return CKEMUIDialog::OnMessage(message);
    }

private:
    bool shown = false;
    int listTop = 0;
};

class DialogTestApp : public CKEMGame {
public:
    DialogTestApp() : CKEMGame(GetModuleHandleA(nullptr)) {}
    HICON GetIcon() override { return nullptr; }
};

} // namespace

CKEMUI_IMPLEMENT_CLASS(AppBaseDialog, "AppBaseDialog", CKEMUI_KIND_DIALOG);
CKEMUI_IMPLEMENT_CLASS(AppPressDialog, "AppPressDialog", CKEMUI_KIND_DIALOG);
CKEMUI_IMPLEMENT_CLASS(GalleryDialog, "GalleryDialog", CKEMUI_KIND_DIALOG);

int main()
{
    DialogTestApp* app = new DialogTestApp;
    app->Init(); // no defaults file here: the built-in looks serve
    app->GetUI().ShowFirstDialog("app_base.xml");
    app->Run();
    app->Shutdown();
    delete app;
    return 0;
}
