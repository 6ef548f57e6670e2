// The game's application object. For now the least application over the
// engine's base: it supplies the window icon, starts the sound and keeps the
// colour-group records that level files take their group thresholds from.
#pragma once

#include "engine/CKEMGame.h"
#include "game/FLevelSettings.h"

class Brevant : public CKEMGame, public CKEMSingleton<Brevant> {
public:
    explicit Brevant(HINSTANCE instance);
    ~Brevant() override;

    int32_t Init() override;
    HICON GetIcon() override;

    using CKEMSingleton<Brevant>::GetSingletonPtr;

    // Reads "groups.ini" from the working directory.
    void LoadColorGroups();
    // The record for a number of colours 1..6 (kept to that range).
    const FColorGroup& GetColorGroup(int32_t colours) const;

private:
    FColorGroup colourGroups[6];
};
