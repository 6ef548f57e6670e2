/*
 * A popup that takes any pressed notification as its answer: it queues the close of the top dialog
 * and forwards the press to the owner, which SetOwner made its parent.
 */
#include "engine/ui/CKEMUIDialogConfirm.h"

#include "engine/ui/CKEMUI.h"
#include "engine/ui/CKEMUIMessage.h"

#include <new>

CKEMUI_IMPLEMENT_CLASS(CKEMUIDialogConfirm, "CKEMUIDialogConfirm", CKEMUI_KIND_DIALOG);

CKEMUIDialogConfirm::CKEMUIDialogConfirm(CKEMUIControl* parent) : CKEMUIDialog(parent) {}

CKEMUIDialogConfirm::~CKEMUIDialogConfirm() {}

void CKEMUIDialogConfirm::SetOwner(CKEMUIDialog* owner) { parent = owner; }

int32_t CKEMUIDialogConfirm::OnMessage(CKEMUIMessage* message)
{
    if (message->type == CKEMUI_MSG_NOTIFY && static_cast<CKEMUINotify*>(message)->code == CKEMUI_NOTIFY_PRESSED)
        return OnPressed(message);
    return CKEMUIDialog::OnMessage(message);
}

int32_t CKEMUIDialogConfirm::OnPressed(CKEMUIMessage* message)
{
    // The close is only queued, so the owner still sees the popup open while it decides.
    if (CKEMUI* ui = CKEMSingleton<CKEMUI>::GetSingletonPtr())
        ui->CloseTo("");
    // Passed through the owner's Notify, so the owner's OnMessage sees the same press message.
    if (parent)
        parent->Notify(message);
    return 1;
}
