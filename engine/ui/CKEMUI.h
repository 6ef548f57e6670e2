// The interface manager. Here it holds the default looks of the controls:
// every new dialog receives them and hands them on to its children. The
// built-in set comes first (CreateDefaultSkins); the defaults file
// "media\\dialogs\\ui_default.xml" then adds to it or changes it
// (LoadDefaults). Reachable process-wide through CKEMSingleton<CKEMUI>.
#pragma once

#include "core/CKEMCore.h"
#include "engine/ui/CKEMUIElement.h"

#include <cstdint>
#include <memory>
#include <vector>

class CKEMUI : public CKEMSingleton<CKEMUI> {
public:
    CKEMUI();
    virtual ~CKEMUI();
    CKEMUI(const CKEMUI&) = delete;
    CKEMUI& operator=(const CKEMUI&) = delete;

    // The default of that (kind, index), or null.
    CKEMUIElement* GetDefaultElementState(int32_t kind, int32_t index);
    // Copies element into the default of that (kind, index), appending one when there is none. 0.
    int32_t SetDefaultElementState(int32_t kind, int32_t index, const CKEMUIElement& element);
    // The built-in looks, over the "controls", "slider" and "slider_track" images. 0.
    int32_t CreateDefaultSkins();
    // Reads the "element" nodes of the root's "default_elements" child into the defaults;
    // CKEM_NO_FILE when the file does not load (the defaults stay as they are), else 0.
    int32_t LoadDefaults(const char* file);

    // Every default, in the order stored.
    const std::vector<std::unique_ptr<CKEMUIElementState>>& GetDefaults() const { return defaults; }

protected:
    std::vector<std::unique_ptr<CKEMUIElementState>> defaults;
};
