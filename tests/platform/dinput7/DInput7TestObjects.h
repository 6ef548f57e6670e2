// The DirectInput object and the devices one test makes; all released at the end.
#pragma once

#include "platform/dinput7/DInput7.h"

#include <vector>

class DInput7TestObjects {
public:
    DInput7TestObjects() { DirectInputCreateEx(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput7A, (void**)&di_, nullptr); }

    ~DInput7TestObjects()
    {
        for (IDirectInputDevice7A* d : devices_)
            d->Release();
        DropDirectInput();
    }

    DInput7TestObjects(const DInput7TestObjects&) = delete;
    DInput7TestObjects& operator=(const DInput7TestObjects&) = delete;

    IDirectInput7A* DirectInput() const { return di_; }

    // Releases the DirectInput object before the devices, as a careless caller would.
    void DropDirectInput()
    {
        if (di_)
            di_->Release();
        di_ = nullptr;
    }

    // A new device kept for release, or null with `result` set.
    IDirectInputDevice7A* Create(REFGUID which, HRESULT* result = nullptr)
    {
        IDirectInputDevice7A* d = nullptr;
        HRESULT hr = di_ ? di_->CreateDeviceEx(which, IID_IDirectInputDevice7A, (void**)&d, nullptr) : E_FAIL;
        if (result)
            *result = hr;
        if (d)
            devices_.push_back(d);
        return d;
    }

private:
    IDirectInput7A* di_ = nullptr;
    std::vector<IDirectInputDevice7A*> devices_;
};
