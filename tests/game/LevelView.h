// The running level's view of its board: camera, projection, render states
// and lights, as the level sets them before it draws the board. Shared by the
// board's drawing tests and its benchmark.
#pragma once

#include "engine/CKEMCamera.h"
#include "engine/CKEMRenderer.h"

// The running level's view: camera z -200 turned 20 degrees about x, its
// projection, render states and two directional lights.
inline void ApplyLevelView(CKEMCamera& camera, float cameraZ = -200.0f, float rotationX = 20.0f)
{
    CKEMRenderDevice* d = g_pRenderDevice;
    camera.SetProjection(45.0f, 4.0f / 3.0f, 1.0f, 10000.0f);
    CKEMMatrix44 turn;
    turn.RotationX(rotationX * 3.14159265f / 180.0f);
    const CKEMVector3 eye = CKEMVector3(0.0f, 0.0f, cameraZ) * turn, at(0, 0, 0), up(0, 1, 0);
    camera.SetLookAt(&eye, &at, &up);
    d->SetProjectionMatrix(&camera.projection);
    d->SetViewMatrix(&camera.view);
    d->SetRenderState(CKEM_RS_CULL_MODE, CKEM_RSV_CULL_CCW);
    d->SetRenderState(CKEM_RS_LIGHTING, CKEM_RSV_TRUE);
    d->SetRenderStateDword(CKEM_RS_AMBIENT, 0xFF808080);
    d->SetTextureStageState(0, CKEM_TSS_ADDRESS_U, CKEM_TADDRESS_WRAP);
    d->SetTextureStageState(0, CKEM_TSS_ADDRESS_V, CKEM_TADDRESS_WRAP);
    d->SetRenderState(CKEM_RS_ALPHA_BLEND_ENABLE, CKEM_RSV_FALSE);
    for (int i = 0; i < 2; ++i) {
        CKEMLight light{};
        light.type = CKEM_LIGHT_DIRECTIONAL;
        light.diffuse = CKEMColorRGB(1, 1, 1);
        light.ambient = CKEMColorRGB(0.5f, 0.5f, 0.5f);
        light.range = 1000.0f;
        light.attenuation0 = 1.0f;
        const float side = i == 0 ? -0.5f : 0.5f;
        light.direction = camera.direction + CKEMVector3(side, side, 0.0f);
        light.direction.Normalize();
        d->SetLight(i, &light);
        d->EnableLight(i, 1);
        if (i == 0)
            d->SetRenderStateDword(CKEM_RS_AMBIENT, 0xFFFFFFFF);
    }
    d->SetRenderState(CKEM_RS_DEPTH_ENABLE, CKEM_RSV_TRUE);
}
