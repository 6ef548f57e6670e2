// The game's application object. For now the least application over the
// engine's base: it supplies the window icon and starts the sound.
#pragma once

#include "engine/CKEMGame.h"

class Brevant : public CKEMGame {
public:
    explicit Brevant(HINSTANCE instance);
    ~Brevant() override;

    int32_t Init() override;
    HICON GetIcon() override;
};
