// A node of a model's scene tree: a local matrix relative to the parent,
// optional matrix keys that replace it while they play, the geometries drawn
// with this frame's world matrix, and child frames. A frame owns its children
// and geometries, so deleting a model's root frees the whole model.
//
// Animate and Render are separate: owners advance the clock in their update
// and draw in their draw.
#pragma once

#include "core/CKEMCore.h"

#include <string>
#include <vector>

class CKEMBaseGeometry;

class CKEMFrame {
public:
    struct Key {
        float time;  // seconds
        CKEMMatrix44 matrix;
    };

    // Empty name and lists, clock 0, animated matrix the identity. The local
    // matrix is left for the creator to set.
    CKEMFrame();
    // Deletes every geometry, then every child frame.
    virtual ~CKEMFrame();
    CKEMFrame(const CKEMFrame&) = delete;
    CKEMFrame& operator=(const CKEMFrame&) = delete;

    void SetName(const char* name);
    void SetMatrix(const CKEMMatrix44& matrix);
    // Writable: the board places a cached model by writing its root's matrix.
    CKEMMatrix44& GetMatrix();

    // Append and take ownership; null is ignored.
    void AddChild(CKEMFrame* child);
    void AddGeometry(CKEMBaseGeometry* geometry);
    // Appends count keys after those already held (loaders append them in time order).
    void SetKeys(const Key* keys, int count);

    // This frame when its name matches exactly (letter case included), else
    // the first match depth-first among the children in order, else null.
    CKEMFrame* FindByName(const char* name);

    // Sets the world matrix (animated or local matrix, then the parent's) on
    // the render device, draws the geometries and then the children with it.
    virtual void Render(const CKEMMatrix44* parent, const float* alpha);
    // Advances the key clock of the children, then of this frame, by *dt
    // seconds, looping over the key range, and picks the key at or after the clock.
    void Animate(const float* dt);

    std::string name;
    CKEMMatrix44 matrix;
    std::vector<CKEMFrame*> children;
    std::vector<CKEMBaseGeometry*> geometries;
    std::vector<Key> keys;
    float time;
    CKEMMatrix44 animated;

private:
    void AnimateKeys(float dt);
};
