// An input device whose keys, buttons and mouse the test sets by hand, built
// as a plug-in of its own (ScriptedInputDevice.dll) so that the input manager
// binds it exactly as it binds the real one. Each Update takes the states set
// since the last one and reports their edges as a device does: keys 0..255,
// then buttons 0..7, then one move event.
#pragma once

#include "devices/CKEMInputDevice.h"

#include <cstring>

class ScriptedInputDevice : public CKEMInputDevice {
public:
    // What the test sets; seen by the device at its next Update.
    void SetKey(int code, bool down) { nextKeys[code] = down ? 0x80 : 0; }
    void SetButton(int button, bool down) { nextButtons[button] = down ? 0x80 : 0; }
    // Down for one frame, up for the next: frame() runs each, and the device must be updated in it.
    template <class Frame>
    void TapKey(int code, Frame frame) {
        SetKey(code, true);
        frame();
        SetKey(code, false);
        frame();
    }
    template <class Frame>
    void TapButton(int button, Frame frame) {
        SetButton(button, true);
        frame();
        SetButton(button, false);
        frame();
    }
    void SetMouse(float x, float y) {
        nextX = x;
        nextY = y;
    }
    CKEMInputListener* Listener() const { return listener; }
    int updates = 0;
    int fullScreen = -1;  // the last SetFullscreen

    int Init(HINSTANCE, HWND, int, int, const RECT*) override {
        initialized = 1;
        return 0;
    }
    int Update() override {
        ++updates;
        std::memcpy(previousKeys, keys, sizeof keys);
        std::memcpy(keys, nextKeys, sizeof keys);
        std::memcpy(previousButtons, buttons, sizeof buttons);
        std::memcpy(buttons, nextButtons, sizeof buttons);
        const float lastX = x, lastY = y;
        x = nextX;
        y = nextY;
        if (!listener)
            return 0;
        for (int code = 0; code < 256; ++code)
            SendEdge(CKEM_INPUT_KEYBOARD, code, keys[code], previousKeys[code], 0, 0);
        for (int button = 0; button < 8; ++button)
            SendEdge(CKEM_INPUT_MOUSE, button, buttons[button], previousButtons[button], x, y);
        if (x != lastX || y != lastY) {
            CKEMInputEvent move{CKEM_INPUT_MOUSE, CKEM_INPUT_MOVED, 0, x, y, 0};
            listener->OnInput(&move);
        }
        return 0;
    }
    void Release() override {}
    void SetFullscreen(int mode) override { fullScreen = mode; }
    void SetListener(CKEMInputListener* receiver) override { listener = receiver; }
    int IsInitialized() override { return initialized; }
    int IsDown(int device, int code) override { return Down(device, code, false); }
    int IsPressed(int device, int code) override { return Down(device, code, false) && !Down(device, code, true); }
    int IsReleased(int device, int code) override { return !Down(device, code, false) && Down(device, code, true); }
    int GetMousePosition(int device, float* outX, float* outY) override {
        if (device != CKEM_INPUT_MOUSE)
            return E_FAIL;
        *outX = x;
        *outY = y;
        return 0;
    }
    int SetMousePosition(int device, float newX, float newY) override {
        if (device != CKEM_INPUT_MOUSE)
            return E_FAIL;
        x = nextX = newX;
        y = nextY = newY;
        return 0;
    }
    int SetMouseRect(const RECT*) override { return 0; }
    int GetWheel(float* out) override {
        *out = 0;
        return 0;
    }
    int GetWheelDelta(float* out) override {
        *out = 0;
        return 0;
    }

private:
    int Down(int device, int code, bool previous) const {
        if (device == CKEM_INPUT_KEYBOARD)
            return ((previous ? previousKeys : keys)[code] & 0x80) != 0;
        if (device == CKEM_INPUT_MOUSE)
            return ((previous ? previousButtons : buttons)[code] & 0x80) != 0;
        return 0;
    }
    void SendEdge(int device, int code, unsigned char now, unsigned char before, float atX, float atY) {
        if ((now != 0) == (before != 0))
            return;
        CKEMInputEvent event{device, now ? CKEM_INPUT_PRESSED : CKEM_INPUT_RELEASED, code, atX, atY, 0};
        listener->OnInput(&event);
    }

    CKEMInputListener* listener = nullptr;
    int initialized = 0;
    unsigned char keys[256] = {}, previousKeys[256] = {}, nextKeys[256] = {};
    unsigned char buttons[8] = {}, previousButtons[8] = {}, nextButtons[8] = {};
    float x = 0, y = 0, nextX = 0, nextY = 0;
};

// Makes the next CreateInputDevice calls return null (fails != 0), as a broken plug-in would.
typedef void (*ScriptedInputDeviceFailCreateFunc)(int fails);
