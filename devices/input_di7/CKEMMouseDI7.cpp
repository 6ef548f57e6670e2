#include "CKEMMouseDI7.h"

#include "platform/win32/Win32.h"

#include <cmath>
#include <cstring>

namespace {

constexpr DWORD kBufferedRecords = 16;
// A flood of records cannot hold up a frame: what is left is read in the next update.
constexpr int kMostReadsPerUpdate = 64;
constexpr float kMoveThreshold = 0.00001f;

// Motion past an edge stops at it; the edges themselves count as inside.
float Clamp(float v, LONG low, LONG high)
{
    if ((int)v < low)
        return (float)low;
    if ((int)v > high)
        return (float)high;
    return v;
}

} // namespace

HRESULT CKEMMouseDI7::Create()
{
    memset(buttons_, 0, sizeof(buttons_));
    memset(previousButtons_, 0, sizeof(previousButtons_));
    x_ = y_ = previousX_ = previousY_ = 0.0f;
    wheel_ = wheelDelta_ = 0.0f;
    clip_ = Unbounded();
    waiting_.clear();
    HRESULT hr = CreateDevice(GUID_SysMouse, &c_dfDIMouse2, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
    if (FAILED(hr))
        return hr;
    DIPROPDWORD size = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, kBufferedRecords};
    hr = device_->SetProperty(DIPROP_BUFFERSIZE, &size.diph);
    if (FAILED(hr))
        return hr;
    // An inactive window cannot have the mouse yet; Update acquires it once it can.
    device_->Acquire();
    return S_OK;
}

HRESULT CKEMMouseDI7::Update()
{
    wheelDelta_ = 0.0f;
    memcpy(previousButtons_, buttons_, sizeof(buttons_));
    HRESULT hr = ReadWaiting();
    if (FAILED(hr))
        return hr;
    waiting_.erase(waiting_.begin(), waiting_.begin() + (ptrdiff_t)ApplyUntilClickEnds());
    return useCursor_ ? FollowCursor(hr) : hr;
}

HRESULT CKEMMouseDI7::ReadWaiting()
{
    // Everything the device holds: a fast mouse reports more than 16 records between two frames,
    // and a backlog would only make the pointer and the clicks lag further and further behind.
    HRESULT hr = S_OK;
    for (int reads = 0; reads < kMostReadsPerUpdate; ++reads) {
        DIDEVICEOBJECTDATA records[kBufferedRecords];
        DWORD count = 0;
        bool fresh;
        hr = ReadAcquiring(
            [&] {
                count = kBufferedRecords;
                return device_->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records, &count, 0);
            },
            &fresh);
        if (FAILED(hr) || !fresh)
            return hr;
        waiting_.insert(waiting_.end(), records, records + count);
        if (count < kBufferedRecords)
            break;
    }
    return hr;
}

size_t CKEMMouseDI7::ApplyUntilClickEnds()
{
    // The button states are compared once per update: a press and its release read in the same
    // update would cancel out and the click would be lost (a frame that took longer than the
    // button was held). So a button's second change waits for the next update, and so does the
    // motion after a change, so that the change is reported where the pointer was.
    bool changed[8] = {};
    bool anyChange = false;
    size_t n = 0;
    for (; n < waiting_.size(); ++n) {
        const DIDEVICEOBJECTDATA& record = waiting_[n];
        if (record.dwOfs >= DIMOFS_BUTTON0 && record.dwOfs <= DIMOFS_BUTTON7) {
            const DWORD b = record.dwOfs - DIMOFS_BUTTON0;
            if ((record.dwData ^ buttons_[b]) & 0x80) {
                if (changed[b])
                    break;
                changed[b] = anyChange = true;
            }
        } else if ((record.dwOfs == DIMOFS_X || record.dwOfs == DIMOFS_Y) && anyChange) {
            break;
        }
        Apply(record);
    }
    return n;
}

void CKEMMouseDI7::Apply(const DIDEVICEOBJECTDATA& record)
{
    LONG motion = (LONG)record.dwData;
    switch (record.dwOfs) {
    case DIMOFS_X:
        if (!useCursor_) {
            previousX_ = x_;
            x_ = Clamp(x_ + (float)motion, clip_.left, clip_.right);
        }
        break;
    case DIMOFS_Y:
        if (!useCursor_) {
            previousY_ = y_;
            y_ = Clamp(y_ + (float)motion, clip_.top, clip_.bottom);
        }
        break;
    case DIMOFS_Z: {
        int notches = motion / WHEEL_DELTA; // toward zero: half a notch is none
        wheelDelta_ = (float)notches;
        wheel_ += (float)notches;
        break;
    }
    default:
        if (record.dwOfs >= DIMOFS_BUTTON0 && record.dwOfs <= DIMOFS_BUTTON7)
            buttons_[record.dwOfs - DIMOFS_BUTTON0] = record.dwData;
        break;
    }
}

// The cursor, in client coordinates unless in full screen, moves the position while inside the clip.
HRESULT CKEMMouseDI7::FollowCursor(HRESULT readResult)
{
    POINT p;
    if (!GetCursorPos(&p))
        return readResult;
    if (!fullScreen_)
        ScreenToClient(window_, &p);
    // The cursor has already gone on by the motion still waiting; this update's clicks happened
    // where it was before that.
    for (const DIDEVICEOBJECTDATA& record : waiting_) {
        if (record.dwOfs == DIMOFS_X)
            p.x -= (LONG)record.dwData;
        else if (record.dwOfs == DIMOFS_Y)
            p.y -= (LONG)record.dwData;
    }
    if (PtInRect(&clip_, p)) {
        previousX_ = x_;
        previousY_ = y_;
        x_ = (float)p.x;
        y_ = (float)p.y;
    }
    return readResult;
}

void CKEMMouseDI7::SendEvents()
{
    for (int b = 0; b < 8; ++b) {
        bool down = buttons_[b] != 0, was = previousButtons_[b] != 0;
        if (down && !was)
            Send(CKEM_INPUT_PRESSED, b, x_, y_);
        else if (!down && was)
            Send(CKEM_INPUT_RELEASED, b, x_, y_);
    }
    if (std::fabs(x_ - previousX_) > kMoveThreshold || std::fabs(y_ - previousY_) > kMoveThreshold)
        Send(CKEM_INPUT_MOVED, 0, x_, y_);
}

void CKEMMouseDI7::GetPosition(float* x, float* y) const
{
    *x = x_;
    *y = y_;
}

void CKEMMouseDI7::SetPosition(float x, float y)
{
    x_ = previousX_ = x;
    y_ = previousY_ = y;
}
