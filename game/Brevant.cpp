#include "game/Brevant.h"

Brevant::Brevant(HINSTANCE instance) : CKEMGame(instance) {}

Brevant::~Brevant() {}

HICON Brevant::GetIcon()
{
    return LoadIconA(instance, MAKEINTRESOURCEA(101));
}
