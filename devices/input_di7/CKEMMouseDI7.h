// The mouse of the input plug-in: buffered button, motion and wheel records
// and, in cursor mode, the system cursor mapped to the window's client area.
// The position stays within the clip rectangle.
#pragma once

#include "CKEMDeviceDI7.h"

#include <vector>

class CKEMMouseDI7 : public CKEMDeviceDI7 {
public:
    CKEMMouseDI7(int fullScreen, int useCursor) : fullScreen_(fullScreen), useCursor_(useCursor) {}

    HRESULT Create() override;
    // Reads every buffered record and applies them in order until a click would be lost (see
    // ApplyUntilClickEnds); the rest wait for the next update. Then, in cursor mode, the cursor position.
    HRESULT Update() override;

    // Pressed and released events for buttons 0 to 7, then one move event when the position changed.
    void SendEvents();

    bool IsDown(int button) const { return InRange(button) && (buttons_[button] & 0x80); }
    bool WasDown(int button) const { return InRange(button) && (previousButtons_[button] & 0x80); }

    void GetPosition(float* x, float* y) const;
    void SetPosition(float x, float y);
    void SetClip(const RECT& clip) { clip_ = clip; }
    void SetFullScreen(int fullScreen) { fullScreen_ = fullScreen; }
    float GetWheel() const { return wheel_; }
    float GetWheelDelta() const { return wheelDelta_; }

private:
    static bool InRange(int button) { return button >= 0 && button < 8; }
    static RECT Unbounded() { return {0, 0, 2147483647, 2147483647}; }

    HRESULT ReadWaiting();
    // Applies waiting records in order; stops before a button's second change and before motion
    // that follows a change. Returns how many were applied.
    size_t ApplyUntilClickEnds();
    void Apply(const DIDEVICEOBJECTDATA& record);
    HRESULT FollowCursor(HRESULT readResult);

    RECT clip_ = Unbounded();
    int fullScreen_ = 0;
    int useCursor_ = 0;
    float x_ = 0.0f, y_ = 0.0f;
    float wheel_ = 0.0f;      // notches since creation
    float wheelDelta_ = 0.0f; // notches of the last wheel record of the last update
    float previousX_ = 0.0f, previousY_ = 0.0f;
    DWORD buttons_[8] = {};
    DWORD previousButtons_[8] = {};
    std::vector<DIDEVICEOBJECTDATA> waiting_; // read, not yet applied
};
