// The transition of transition files: an ordered list of owned animations.
// LoadTransition reads one file (through the dialog-file cache) into a new one.
#pragma once

#include "engine/ui/CKEMUITransitionBase.h"
#include "core/CKEMCore.h"

#include <vector>

class CKEMUITransAnimBase;
class CKEMXMLLoader;

class CKEMUITransitionGeneric : public CKEMUITransitionBase {
public:
    CKEMUITransitionGeneric() = default;
    ~CKEMUITransitionGeneric() override;

    void Start(CKEMUIDialog* dialog) override;
    // True once every animation is; an empty list is finished at once.
    bool IsFinished() override;
    void Draw(const CKEMUIRedrawTransMsg& message, CKEMUIDialog* dialog) override;

    // Takes ownership; animations apply in the order they were added.
    void AddAnimation(CKEMUITransAnimBase* animation);
    // Appends a "move" or "scale" animation for each such child of a "transition" element.
    void Load(CKEMXMLLoader* loader, pug::xml_node node);

    const std::vector<CKEMUITransAnimBase*>& GetAnimations() const { return animations; }

private:
    std::vector<CKEMUITransAnimBase*> animations;
};

// The transition of a transition file, or null when the file does not load or
// does not begin with a "transition" element. The caller owns it.
CKEMUITransitionBase* LoadTransition(const char* file);
