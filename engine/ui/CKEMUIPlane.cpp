/*
 * Registers the plain panel under its name and kind.
 */
#include "engine/ui/CKEMUIPlane.h"

#include <new>

CKEMUI_IMPLEMENT_CLASS(CKEMUIPlane, "CKEMUIPlane", CKEMUI_KIND_PLANE);
