// The view and projection matrices the render device builds for the game
// (left-handed, row vectors). They are only written, never set on the device.
#pragma once

#include "core/CKEMCore.h"

// Look-at matrix from eye towards at; E_INVALIDARG when eye and at coincide or
// no up direction can be found, else 0.
int CKEMBuildViewMatrix(CKEMMatrix44* out, const CKEMVector3& eye, const CKEMVector3& at, const CKEMVector3& up);

// Perspective matrix with a vertical field of view in radians; E_INVALIDARG
// when the planes lie closer than 0.01 or the half angle's sine is below 0.01, else 0.
int CKEMBuildProjectionMatrix(CKEMMatrix44* out, float fov, float aspect, float zNear, float zFar);
