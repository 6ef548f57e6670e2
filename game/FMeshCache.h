// The process-wide cache of 3-D models by file name: each model is loaded once
// from "media\\models\\" (LoadScene picks the loader by the extension) and
// kept until program exit. Callers never delete the frames they get.
#pragma once

class CKEMFrame;

// The cached root frame of that name, loaded on the first call. A model that
// fails to load gives null and is not remembered, so a later call tries again.
CKEMFrame* GetMesh(const char* name);
// At program exit: deletes every cached model. Frames hold only texture ids,
// so this is safe after the render device is gone.
void DestroyMeshCache();
