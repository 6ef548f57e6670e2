// Eye, target and up with the view matrix, and the projection parameters with
// the projection matrix, both built by the render device. The owner hands
// view and projection to the device itself when it draws; the camera never
// changes the device's own matrices.
#pragma once

#include "core/CKEMCore.h"

class CKEMCamera {
public:
    // Looks from the origin along +z with +y up; fov pi/4, aspect 1, near 1, far 1000.
    CKEMCamera();

    // Stores the three, derives direction and side, and rebuilds view. A view
    // the device rejects (eye on the target), or no device at all, keeps the previous view.
    void SetLookAt(const CKEMVector3* eye, const CKEMVector3* target, const CKEMVector3* up);
    // Stores the four and rebuilds projection; a rejected one keeps the previous projection.
    void SetProjection(float fov, float aspect, float zNear, float zFar);

    CKEMVector3 eye, target, up;
    CKEMVector3 direction;  // target - eye, normalised
    CKEMVector3 side;       // direction x up, not normalised
    CKEMMatrix44 view;
    float fov, aspect, zNear, zFar;
    CKEMMatrix44 projection;
};
