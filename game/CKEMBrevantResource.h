// The first item of the preload queue: the game's data step (quest, puzzle
// list, task help table and awards), run on the first loading frame.
#pragma once

#include "engine/CKEMResourceLoader.h"

class CKEMBrevantResource : public CKEMResource {
public:
    // Brevant::LoadGameData on the application object; nothing without one.
    void Load() override;
};
