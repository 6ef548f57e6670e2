// The device contracts: slot order of the virtual operations and the data
// members the game reads directly. Program and plug-ins are built from the same
// headers, so these checks guard against an edit that reorders the contract.
#include "devices/CKEMDevices.h"
#include "tests/devices/BareRenderDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// Itanium C++ ABI: a pointer to a virtual member holds 1 + the byte offset of its
// vtable entry; the virtual destructor takes the first two entries.
template <class F>
long VtableSlot(F member) {
    // Under the Itanium ABI a pointer to member function is two words: a function address or
    // vtable offset, and a this-adjustment. The assert stops the build on a layout this decoding
    // cannot read.
    static_assert(sizeof(F) == 2 * sizeof(void*));
    uintptr_t raw[2];
    // There is no cast from a member pointer to an integer, so its bytes are copied out; only the
    // first word is read.
    std::memcpy(raw, &member, sizeof raw);
    // The low bit is set only for a virtual member. A plain function address is aligned, so its
    // low bit is clear.
    if ((raw[0] & 1) == 0)
        return -1;  // not virtual
    // Worked on 64 bits: an entry at byte offset 16 is stored as 17, and (17 - 1) / 8 - 1 gives
    // slot 1. That is the first operation after the destructor's two entries.
    return static_cast<long>((raw[0] - 1) / sizeof(void*)) - 1;
}

// slots[i] must be slot i + 1 (slot 0 is the destructor).
template <size_t N>
void ExpectSlotsInOrder(const long (&slots)[N], size_t slotCount) {
    // slotCount counts the destructor as one slot, so a list that leaves out or repeats an
    // operation fails here before any order is checked.
    ASSERT_EQ(N + 1, slotCount);
    for (size_t i = 0; i < N; ++i)
        EXPECT_EQ(slots[i], static_cast<long>(i + 1)) << "operation " << i;
}

}  // namespace

// 39 operations plus the destructor make the 40 slots. SetLight, EnableLight and LogVideoMemory
// are listed too, though they are not pure.
TEST(CKEMDeviceInterfaces, RenderDeviceSlotsInOrder) {
    using D = CKEMRenderDevice;
    const long slots[] = {
        VtableSlot(&D::Init), VtableSlot(&D::InitDevice), VtableSlot(&D::GetSize), VtableSlot(&D::Release),
        VtableSlot(&D::RestoreDeviceObjects), VtableSlot(&D::InvalidateDeviceObjects),
        VtableSlot(&D::Reserved7), VtableSlot(&D::Reserved8), VtableSlot(&D::GetWidth),
        VtableSlot(&D::GetHeight), VtableSlot(&D::ClearTarget), VtableSlot(&D::BeginFrame),
        VtableSlot(&D::EndFrame), VtableSlot(&D::SetViewport), VtableSlot(&D::GetViewport),
        VtableSlot(&D::SetClearColor), VtableSlot(&D::GetClearColor), VtableSlot(&D::SetDefaultColor),
        VtableSlot(&D::GetDefaultColor), VtableSlot(&D::BuildViewMatrix), VtableSlot(&D::SetViewMatrix),
        VtableSlot(&D::BuildProjectionMatrix), VtableSlot(&D::SetProjectionMatrix),
        VtableSlot(&D::SetWorldMatrix), VtableSlot(&D::SetTextureMatrix), VtableSlot(&D::SetLight),
        VtableSlot(&D::EnableLight), VtableSlot(&D::SetRenderState), VtableSlot(&D::SetRenderStateDword),
        VtableSlot(&D::SetRenderStateFloat), VtableSlot(&D::SetTextureStageState), VtableSlot(&D::SetTexture),
        VtableSlot(&D::SetMaterial), VtableSlot(&D::Render), VtableSlot(&D::CreateTexture),
        VtableSlot(&D::DestroyTexture), VtableSlot(&D::GetMaxTextureSize), VtableSlot(&D::LogVideoMemory),
        VtableSlot(&D::Reserved39),
    };
    ExpectSlotsInOrder(slots, 40);
}

TEST(CKEMDeviceInterfaces, TextureSlotsInOrder) {
    using T = CKEMTexture;
    const long slots[] = {
        VtableSlot(&T::Load), VtableSlot(&T::LoadFromImage), VtableSlot(&T::Reserved3),
        VtableSlot(&T::CopyFromImage), VtableSlot(&T::GetWidth), VtableSlot(&T::GetHeight),
        VtableSlot(&T::InvalidateDeviceObjects), VtableSlot(&T::RestoreDeviceObjects), VtableSlot(&T::IsSplit),
        VtableSlot(&T::CreateRenderTarget),
    };
    // Ten operations plus the destructor make 11 slots.
    ExpectSlotsInOrder(slots, 11);
}

TEST(CKEMDeviceInterfaces, InputDeviceSlotsInOrder) {
    using I = CKEMInputDevice;
    const long slots[] = {
        VtableSlot(&I::Init), VtableSlot(&I::Update), VtableSlot(&I::Release), VtableSlot(&I::SetFullscreen),
        VtableSlot(&I::SetListener), VtableSlot(&I::IsInitialized), VtableSlot(&I::IsDown),
        VtableSlot(&I::IsPressed), VtableSlot(&I::IsReleased), VtableSlot(&I::GetMousePosition),
        VtableSlot(&I::SetMousePosition), VtableSlot(&I::SetMouseRect), VtableSlot(&I::GetWheel),
        VtableSlot(&I::GetWheelDelta),
    };
    // Fourteen operations plus the destructor make 15. The listener has a single operation,
    // OnInput, right after its destructor.
    ExpectSlotsInOrder(slots, 15);
    EXPECT_EQ(VtableSlot(&CKEMInputListener::OnInput), 1);
}

namespace {

// Under the Itanium ABI a pointer to data member holds the member's byte offset as a ptrdiff_t.
// The assert checks that sizes match before the bytes are copied.
template <class C, class M>
ptrdiff_t OffsetOf(M C::*member) {
    ptrdiff_t offset;
    static_assert(sizeof(member) == sizeof offset);
    std::memcpy(&offset, &member, sizeof offset);
    return offset;
}

}  // namespace

TEST(CKEMDeviceInterfaces, RenderDeviceMembersFollowTheTable) {
    using D = CKEMRenderDevice;
    EXPECT_EQ(OffsetOf(&D::window), static_cast<ptrdiff_t>(sizeof(void*)));  // right after the vtable pointer
    EXPECT_EQ(OffsetOf(&D::fullScreen), OffsetOf(&D::window) + static_cast<ptrdiff_t>(sizeof(HWND)));
    // Only the order is pinned here: whatever lies between fullScreen and viewMatrix may change
    // size without failing the test.
    EXPECT_GT(OffsetOf(&D::viewMatrix), OffsetOf(&D::fullScreen));
    // The four matrices sit back to back, 64 bytes apart, each one CKEMMatrix44 wide.
    EXPECT_EQ(OffsetOf(&D::projectionMatrix), OffsetOf(&D::viewMatrix) + 64);
    EXPECT_EQ(OffsetOf(&D::worldMatrix), OffsetOf(&D::projectionMatrix) + 64);
    EXPECT_EQ(OffsetOf(&D::textureMatrix), OffsetOf(&D::worldMatrix) + 64);
}

TEST(CKEMDeviceInterfaces, TextureMembersFollowTheTable) {
    using T = CKEMTexture;
    EXPECT_EQ(OffsetOf(&T::parts), static_cast<ptrdiff_t>(sizeof(void*)));
    const ptrdiff_t counts[] = {OffsetOf(&T::columns),   OffsetOf(&T::rows),       OffsetOf(&T::partWidth),
                                OffsetOf(&T::partHeight), OffsetOf(&T::imageWidth), OffsetOf(&T::imageHeight)};
    // The first count follows the parts vector directly, so the vector's size fixes where columns
    // starts.
    EXPECT_EQ(counts[0], OffsetOf(&T::parts) + static_cast<ptrdiff_t>(sizeof(std::vector<CKEMTexturePart>)));
    // The six counts then follow one another 4 bytes apart, in the order columns, rows, partWidth,
    // partHeight, imageWidth, imageHeight.
    for (size_t i = 1; i < std::size(counts); ++i)
        EXPECT_EQ(counts[i], counts[i - 1] + 4) << "member " << i;
}

// The base constructor is expected to leave window null, fullScreen 0 and the matrices zeroed,
// since BareRenderDevice sets none of them.
TEST(CKEMDeviceInterfaces, RenderDeviceDefaults) {
    BareRenderDevice device;
    CKEMLight light{};
    EXPECT_EQ(device.SetLight(0, &light), E_FAIL);
    EXPECT_EQ(device.EnableLight(0, 1), E_FAIL);
    EXPECT_EQ(device.window, nullptr);
    EXPECT_EQ(device.fullScreen, 0);
    EXPECT_EQ(device.projectionMatrix.m0, 0.0f);
    device.LogVideoMemory(0);  // no log registered: nothing happens
}

// The log writes gamelog.log into the current directory. The test therefore moves into a scratch
// directory of its own, named with the process id so that parallel runs don't share a file.
TEST(CKEMDeviceInterfaces, DefaultVideoMemoryReportGoesToTheLog) {
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path scratch =
        std::filesystem::path(testing::TempDir()) / ("render_device_log_" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    std::filesystem::current_path(scratch);
    {
        CKEMLog log;
        log.Init(1);
        BareRenderDevice().LogVideoMemory(0);
    }
    std::ifstream file("gamelog.log", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The old directory is restored and the scratch removed before the expectation, so a failure
    // leaves neither behind.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(scratch);
    // The report must be one line with the "[LOG]" prefix, padding, "RD" and a CRLF ending.
    EXPECT_NE(text.find("[LOG]      RD\r\n"), std::string::npos) << text;
}
