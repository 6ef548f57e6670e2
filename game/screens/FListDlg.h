// The base of the framed screens that are one list of names: the dialog browser
// and the player list. Draws the popup frame, keeps the list's selection as the
// list reports it, leaves on Escape, and hands a double click inside the list to
// ChooseRow. Registers no class of its own.
#pragma once

#include "engine/ui/CKEMUIDialog.h"
#include "game/screens/FScreen.h"

class CKEMUIListBox;

class FListDlg : public FScreen<CKEMUIDialog> {
public:
    // A double click from the list whose mouse position lies in the list's hit
    // rectangle chooses the selected row; any double click is handled.
    int32_t OnDoubleClick(CKEMUIMessage* message) override;
    int32_t OnRedraw(CKEMUIMessage* message) override;
    int32_t OnSelChanged(CKEMUIMessage* message) override;
    int32_t OnLoaded() override;
    int32_t OnKeyDown(CKEMUIMessage* message) override;

    // A Pressed notification from a child; answered handled.
    int32_t OnPressed(CKEMUIMessage* message) override = 0;
    // Each time the dialog becomes the active one; answers 0.
    int32_t OnActivate() override = 0;

    int32_t GetSelection() const { return selection; }

protected:
    // listName: the list box child; scrollBarWidth: its bar's width (0 for none).
    FListDlg(CKEMUIControl* parent, const char* listName, float scrollBarWidth);

    virtual void ChooseRow() = 0;

    CKEMUIListBox* list;
    // The list's selection as it last reported it; -1 before any report.
    int32_t selection;

private:
    const char* listName;
    float scrollBarWidth;
};
