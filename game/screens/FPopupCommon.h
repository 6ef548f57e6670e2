// What the small in-game popups share.
#pragma once

#include "engine/ui/CKEMUIControl.h"

#include <cstring>

// The event word of a press notification, or null for any other message.
inline const char* PressedEvent(CKEMUIMessage* message)
{
    if (message->type != CKEMUI_MSG_NOTIFY || static_cast<CKEMUINotify*>(message)->code != CKEMUI_NOTIFY_PRESSED)
        return nullptr;
    return message->sender ? message->sender->GetEvent() : "";
}

// Queues closing the top dialog.
void CloseTopDialog();
