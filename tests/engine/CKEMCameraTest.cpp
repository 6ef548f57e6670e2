// The camera's own bookkeeping on a recording device; the matrices the real
// device builds are checked with the board's pictures in the game's Display tests.
#include "engine/CKEMCamera.h"

#include "engine/CKEMRenderer.h"
#include "tests/engine/CKEMSceneTestDevice.h"

#include <gtest/gtest.h>

namespace {

using CameraTest = SceneDeviceTest;

// A default camera looks along +z with side −x, and its fov of 0.785398 is π/4 radians (45
// degrees) with aspect 1 and a near/far range of 1 to 1000.
TEST_F(CameraTest, StartsAtTheOriginLookingAlongZ)
{
    CKEMCamera camera;
    EXPECT_EQ(camera.direction, CKEMVector3(0, 0, 1));
    EXPECT_EQ(camera.side, CKEMVector3(-1, 0, 0));
    EXPECT_NEAR(camera.fov, 0.785398f, 1e-6f);
    EXPECT_EQ(camera.aspect, 1.0f);
    EXPECT_EQ(camera.zNear, 1.0f);
    EXPECT_EQ(camera.zFar, 1000.0f);
    EXPECT_NEAR(camera.projection.m0, 0.785398f, 1e-6f);  // built by the device
}

// From eye (7,0,0) to target (7,0,10) the direction is (0,0,1), and the side (−2,0,0) equals
// direction × up = (0,0,1) × (0,2,0), so up's length carries through. The eye's x shows up in
// view.m12, while the device's own view and projection stay zero because SetLookAt only fills the
// camera's matrices.
TEST_F(CameraTest, LookAtDerivesDirectionAndSideAndLeavesTheDeviceAlone)
{
    CKEMCamera camera;
    const CKEMVector3 eye(7, 0, 0), target(7, 0, 10), up(0, 2, 0);
    camera.SetLookAt(&eye, &target, &up);
    EXPECT_EQ(camera.direction, CKEMVector3(0, 0, 1));
    EXPECT_EQ(camera.side, CKEMVector3(-2, 0, 0));  // not normalised
    EXPECT_EQ(camera.view.m12, 7.0f);
    EXPECT_TRUE(SameMatrix(device->viewMatrix, CKEMMatrix44::zero));
    EXPECT_TRUE(SameMatrix(device->projectionMatrix, CKEMMatrix44::zero));
}

// With refuseBuild set, the recording device declines to build matrices, so the camera keeps the
// view and projection it had. The new eye and zFar are still stored. An eye equal to its target is
// passed on purpose.
TEST_F(CameraTest, ARefusedMatrixKeepsThePreviousOne)
{
    CKEMCamera camera;
    const CKEMVector3 eye(3, 0, 0), target(3, 0, 5), up(0, 1, 0);
    camera.SetLookAt(&eye, &target, &up);
    camera.SetProjection(1.0f, 1.5f, 2.0f, 500.0f);
    CKEMMatrix44 view = camera.view, projection = camera.projection;

    device->refuseBuild = true;
    const CKEMVector3 same(9, 9, 9);
    camera.SetLookAt(&same, &same, &up);
    camera.SetProjection(2.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_TRUE(SameMatrix(camera.view, view));
    EXPECT_TRUE(SameMatrix(camera.projection, projection));
    EXPECT_EQ(camera.eye, same);  // the values are stored all the same
    EXPECT_EQ(camera.zFar, 1.0f);
}

// A plain TEST, so no scene device is installed and g_pRenderDevice is null; with nothing to build
// them, both matrices remain CKEMMatrix44::one.
TEST(CKEMCamera, WithoutADeviceTheMatricesStayTheIdentity)
{
    ASSERT_EQ(g_pRenderDevice, nullptr);
    CKEMCamera camera;
    EXPECT_TRUE(SameMatrix(camera.view, CKEMMatrix44::one));
    EXPECT_TRUE(SameMatrix(camera.projection, CKEMMatrix44::one));
}

}  // namespace
