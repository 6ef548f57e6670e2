// The process-wide cache of 3-D models by file name. Until models are read
// from "media\\models\\", the board's two decorative models ("base.x" and
// "lamp.x") are built here as small scene trees; any other name gives null,
// which callers skip. Frames live until program exit; callers never delete them.
#pragma once

class CKEMFrame;

CKEMFrame* GetMesh(const char* name);
