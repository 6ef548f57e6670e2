// Loads the input plug-in as the game does and records what its device sends.
#pragma once

#include "devices/CKEMInputDevice.h"
#include "platform/dinput7/TestHooks.h"
#include "platform/win32/Win32.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

// Every event the device sends, copied.
class DI7RecordingListener : public CKEMInputListener {
public:
    void OnInput(CKEMInputEvent* event) override { events.push_back(*event); }
    std::vector<CKEMInputEvent> Take()
    {
        std::vector<CKEMInputEvent> taken;
        taken.swap(events);
        return taken;
    }
    std::vector<CKEMInputEvent> events;
};

// A new device from the plug-in's factory, found by name as the input manager finds it.
inline std::unique_ptr<CKEMInputDevice> DI7CreateDevice()
{
    HMODULE module = LoadLibraryA("CKEMInputDeviceDI7.dll");
    if (!module)
        return nullptr;
    auto create = reinterpret_cast<CKEMCreateInputDeviceFunc>(
        reinterpret_cast<void*>(GetProcAddress(module, "CreateInputDevice")));
    return std::unique_ptr<CKEMInputDevice>(create ? create() : nullptr);
}

inline bool operator==(const CKEMInputEvent& a, const CKEMInputEvent& b)
{
    return a.device == b.device && a.action == b.action && a.code == b.code && a.x == b.x && a.y == b.y &&
           a.command == b.command;
}

inline std::ostream& operator<<(std::ostream& os, const CKEMInputEvent& e)
{
    return os << "{device " << e.device << ", action " << e.action << ", code " << e.code << ", " << e.x << ", "
              << e.y << ", command " << e.command << "}";
}

inline CKEMInputEvent DI7Key(int action, int code) { return {CKEM_INPUT_KEYBOARD, action, code, 0.0f, 0.0f, 0}; }
inline CKEMInputEvent DI7Mouse(int action, int code, float x, float y) { return {CKEM_INPUT_MOUSE, action, code, x, y, 0}; }

// A device fresh from the factory for each test, a listener, and a check that
// every platform object was released with the device.
class DI7DeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DInput7Hook_Reset();
        device_ = DI7CreateDevice();
        ASSERT_NE(nullptr, device_);
    }

    void TearDown() override
    {
        device_.reset();
        DInput7Hook_Reset();
        EXPECT_EQ(0, DInput7Hook_LiveObjects());
    }

    std::unique_ptr<CKEMInputDevice> device_;
    DI7RecordingListener listener_;
};
