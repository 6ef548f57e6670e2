// The input manager: binds the input plug-in and keeps the process-wide input
// device, and sits between the device and the interface. The device delivers
// every key, button and mouse-move event here; the manager stamps it with the
// command of its key bindings, arms keyboard auto-repeat for bound key presses
// and passes it on to its own listener (the interface manager). The
// application base creates it in InitInput, calls Update once per drawn frame
// and deletes it at shutdown. Game code that needs raw key or button states
// asks g_pInputDevice directly.
#pragma once

#include "core/CKEMCore.h"
#include "devices/CKEMInputDevice.h"

#include <cstdint>

// The input device of the process (null until CKEMInput::LoadDevice binds one). Owned by CKEMInput.
extern CKEMInputDevice* g_pInputDevice;

// One row of CKEMInput::SetBindings.
struct CKEMInputBinding {
    int32_t device;   // CKEM_INPUT_KEYBOARD or CKEM_INPUT_MOUSE; rows of other devices are skipped
    int32_t code;     // scan code or mouse button
    int32_t action;   // CKEM_INPUT_PRESSED or CKEM_INPUT_RELEASED
    int32_t command;  // 0 = no command
};

class CKEMInput : public CKEMInputListener, public CKEMSingleton<CKEMInput> {
public:
    // Registers the input manager and installs the default key bindings.
    CKEMInput();
    // Deletes the input device and clears g_pInputDevice.
    ~CKEMInput() override;
    CKEMInput(const CKEMInput&) = delete;
    CKEMInput& operator=(const CKEMInput&) = delete;

    // Loads the plug-in library (never freed), calls its CreateInputDevice and
    // keeps the device in g_pInputDevice. CKEM_NO_INPUT_DEVICE when the library,
    // the export or the device is missing; 0 otherwise.
    int32_t LoadDevice(const char* file);
    // The one receiver of stamped events; the device delivers to this manager while one is set.
    void SetListener(CKEMInputListener* receiver);
    // Later rows overwrite earlier ones.
    void SetBindings(const CKEMInputBinding* rows, uint32_t count);

    // A device event: stamp, arm or cancel the repeat, pass on.
    void OnInput(CKEMInputEvent* event) override;
    // Once per drawn frame: polls the device (which calls OnInput) and sends at most one repeat.
    void Update(float dt);

    // The character a bound command types, honouring a held Shift (when useShift)
    // and a held Caps Lock key (when useCaps); 0 for commands without one.
    char CommandToChar(int32_t command, int32_t useShift, int32_t useCaps);

private:
    enum RepeatState : int32_t { REPEAT_IDLE = 0, REPEAT_WAITING = 1, REPEAT_RUNNING = 2 };

    int32_t CommandOf(const CKEMInputEvent& event) const;
    void Process(CKEMInputEvent* event, bool arm);
    void SendRepeat();

    CKEMInputListener* listener;
    int32_t keyBindings[256][4];
    int32_t mouseBindings[8][4];
    int32_t repeatState;
    float repeatDelay;     // seconds to the first repeat
    float repeatInterval;  // seconds between repeats
    float repeatTimer;     // seconds since the last repeat step
    CKEMInputEvent repeatEvent;
};
