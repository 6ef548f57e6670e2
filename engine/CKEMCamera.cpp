/*
 * Builds the camera's view and projection matrices through the global render device, starting from
 * a look along +z from the origin. SetLookAt and SetProjection each store their inputs first and
 * only then ask the device for a matrix, so the stored parameters change even when the device
 * refuses and the matrix stays as it was.
 */
#include "engine/CKEMCamera.h"

#include "engine/CKEMRenderer.h"

CKEMCamera::CKEMCamera()
    : view(CKEMMatrix44::one)
    , projection(CKEMMatrix44::one)
{
    const CKEMVector3 origin(0.0f, 0.0f, 0.0f), ahead(0.0f, 0.0f, 1.0f), upward(0.0f, 1.0f, 0.0f);
    SetLookAt(&origin, &ahead, &upward);
    SetProjection(0.785398f, 1.0f, 1.0f, 1000.0f);
}

void CKEMCamera::SetLookAt(const CKEMVector3* newEye, const CKEMVector3* newTarget, const CKEMVector3* newUp)
{
    if (!newEye || !newTarget || !newUp)
        return;
    eye = *newEye;
    target = *newTarget;
    up = *newUp;
    direction = target - eye;
    direction.Normalize();
    // The normalised direction crossed with the raw up, so side's length follows up's length and
    // the angle between them.
    side.Cross(direction, up);

    CKEMMatrix44 built = view;  // a device that writes nothing leaves the view as it was
    if (g_pRenderDevice && g_pRenderDevice->BuildViewMatrix(&built, &eye, &target, &up) >= 0)
        view = built;
}

void CKEMCamera::SetProjection(float newFov, float newAspect, float newNear, float newFar)
{
    fov = newFov;
    aspect = newAspect;
    zNear = newNear;
    zFar = newFar;

    CKEMMatrix44 built = projection;
    if (g_pRenderDevice && g_pRenderDevice->BuildProjectionMatrix(&built, fov, aspect, zNear, zFar) >= 0)
        projection = built;
}
