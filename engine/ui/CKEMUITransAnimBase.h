// One animation of a transition, and the drawing state the animations of one
// transition share for one draw: each frame every animation, in file order,
// changes the transform and colour, and the dialog is drawn once under them.
// The engine's animations are the slide (CKEMUITransAnimMove) and the scale
// (CKEMUITransAnimScale); the game derives its own.
#pragma once

#include "core/CKEMCore.h"

struct CKEMUIRedrawTransMsg;
class CKEMUIDialog;
class CKEMXMLLoader;

struct CKEMUITransState {
    CKEMMatrix44 transform = CKEMMatrix44::one;
    CKEMColorRGBA color = CKEMColorRGBA::one;

    void SetColor(const CKEMColorRGBA& c) { color = c; }
};

class CKEMUITransAnimBase {
public:
    virtual ~CKEMUITransAnimBase() {}
    // Sets the animation back to its start for the dialog's place on the screen (StartAt).
    virtual void Start(CKEMUIDialog* dialog);
    virtual bool IsFinished() = 0;
    // Advances by the message's seconds and writes its effect into state; a finished
    // animation is still applied, so it holds its end state.
    virtual void Apply(const CKEMUIRedrawTransMsg& message, CKEMUIDialog* dialog, CKEMUITransState& state) = 0;
    // Reads the animation's attributes from its element of a transition file.
    virtual void LoadFromXML(CKEMXMLLoader* loader, pug::xml_node node) = 0;
    // Start with the place given: the dialog's top-left corner on the screen, its size, the screen's size.
    virtual void StartAt(const CKEMVector2& position, const CKEMVector2& size, const CKEMVector2& screen);

protected:
    CKEMUITransAnimBase() = default;
    CKEMUITransAnimBase(const CKEMUITransAnimBase&) = delete;
    CKEMUITransAnimBase& operator=(const CKEMUITransAnimBase&) = delete;
};
