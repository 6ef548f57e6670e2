// The DirectInput 7 subset the input plug-in is written against: the entry
// point, the DirectInput object, the system keyboard and mouse, their data
// formats, buffered data and the key numbering (DIK_). Include this where the
// plug-in would include <dinput.h>.
//
// The devices read what the Win32 stand-in's event pump (PeekMessageA)
// gathered: the keyboard state by SDL scancode, mapped to DIK_ codes, and the
// mouse event ring. A foreground device loses its acquisition when the
// application loses the focus, even if the focus came back before the next read.
#pragma once

#include "platform/win32/Win32Com.h"
#include "platform/win32/Win32Types.h"

#define DIRECTINPUT_VERSION 0x0700

// Results
#define DI_OK S_OK
#define DI_NOEFFECT S_FALSE       // Acquire on an acquired device, Unacquire on one that is not
#define DI_BUFFEROVERFLOW S_FALSE // buffered data was lost before this read
#define DIERR_INPUTLOST ((HRESULT)0x8007001E)
#define DIERR_NOTACQUIRED ((HRESULT)0x8007000C)
#define DIERR_OTHERAPPHASPRIO E_ACCESSDENIED
#define DIERR_INVALIDPARAM E_INVALIDARG
#define DIERR_NOINTERFACE E_NOINTERFACE
#define DIERR_OUTOFMEMORY E_OUTOFMEMORY
#define DIERR_UNSUPPORTED E_NOTIMPL
#define DIERR_DEVICENOTREG ((HRESULT)0x80040154)
#define DIERR_NOAGGREGATION ((HRESULT)0x80040110)
#define DIERR_ACQUIRED ((HRESULT)0x800700AA)
#define DIERR_NOTBUFFERED ((HRESULT)0x80040207)
#define DIERR_OLDDIRECTINPUTVERSION ((HRESULT)0x8007047E)
#define DIERR_BETADIRECTINPUTVERSION ((HRESULT)0x80070481)

// Cooperative levels: one of exclusive/non-exclusive and one of foreground/background.
#define DISCL_EXCLUSIVE 0x00000001
#define DISCL_NONEXCLUSIVE 0x00000002
#define DISCL_FOREGROUND 0x00000004
#define DISCL_BACKGROUND 0x00000008
#define DISCL_NOWINKEY 0x00000010

// Data formats
#define DIDF_ABSAXIS 0x00000001
#define DIDF_RELAXIS 0x00000002
#define DIDFT_RELAXIS 0x00000001
#define DIDFT_ABSAXIS 0x00000002
#define DIDFT_AXIS 0x00000003
#define DIDFT_PSHBUTTON 0x00000004
#define DIDFT_TGLBUTTON 0x00000008
#define DIDFT_BUTTON 0x0000000C
#define DIDFT_OPTIONAL 0x80000000
#define DIDFT_MAKEINSTANCE(n) ((DWORD)(WORD)(n) << 8)
#define DIDFT_GETINSTANCE(type) ((WORD)((type) >> 8))

// Properties and reads
#define DIPH_DEVICE 0
#define DIGDD_PEEK 0x00000001

// Offsets of the mouse objects in the standard mouse formats (DIMOUSESTATE2).
#define DIMOFS_X 0
#define DIMOFS_Y 4
#define DIMOFS_Z 8
#define DIMOFS_BUTTON0 12
#define DIMOFS_BUTTON1 13
#define DIMOFS_BUTTON2 14
#define DIMOFS_BUTTON3 15
#define DIMOFS_BUTTON4 16
#define DIMOFS_BUTTON5 17
#define DIMOFS_BUTTON6 18
#define DIMOFS_BUTTON7 19

// One wheel notch in Z units.
#define WHEEL_DELTA 120

struct DIOBJECTDATAFORMAT {
    const GUID* pguid; // object kind, or null for any
    DWORD dwOfs;       // where the object's value goes in the application's state record
    DWORD dwType;      // DIDFT_ kind, DIDFT_MAKEINSTANCE(n), DIDFT_OPTIONAL
    DWORD dwFlags;
};

struct DIDATAFORMAT {
    DWORD dwSize;     // sizeof(DIDATAFORMAT)
    DWORD dwObjSize;  // sizeof(DIOBJECTDATAFORMAT)
    DWORD dwFlags;    // DIDF_RELAXIS or DIDF_ABSAXIS
    DWORD dwDataSize; // size of the state record, a multiple of 4
    DWORD dwNumObjs;
    const DIOBJECTDATAFORMAT* rgodf;
};

struct DIPROPHEADER {
    DWORD dwSize;       // size of the whole property record
    DWORD dwHeaderSize; // sizeof(DIPROPHEADER)
    DWORD dwObj;        // 0 with DIPH_DEVICE
    DWORD dwHow;
};

struct DIPROPDWORD {
    DIPROPHEADER diph;
    DWORD dwData;
};

// One buffered event: the object's offset in the data format, its value
// (relative axis motion, or a button byte with bit 7 set while down), when it
// happened (milliseconds) and a running number shared by all devices.
struct DIDEVICEOBJECTDATA {
    DWORD dwOfs;
    DWORD dwData;
    DWORD dwTimeStamp;
    DWORD dwSequence;
};
static_assert(sizeof(DIDEVICEOBJECTDATA) == 16, "buffered records are 16 bytes");

struct DIMOUSESTATE {
    LONG lX, lY, lZ;
    BYTE rgbButtons[4];
};

struct DIMOUSESTATE2 {
    LONG lX, lY, lZ;
    BYTE rgbButtons[8];
};

// Interfaces, objects and properties.
extern const GUID IID_IDirectInput7A;
extern const GUID IID_IDirectInputDevice7A;
extern const GUID GUID_SysKeyboard;
extern const GUID GUID_SysMouse;
extern const GUID GUID_XAxis;
extern const GUID GUID_YAxis;
extern const GUID GUID_ZAxis;
extern const GUID GUID_Button;
extern const GUID GUID_Key;
extern const GUID DIPROP_BUFFERSIZE;

// The standard formats: 256 key bytes indexed by DIK_ code; the mouse with 4 or 8 buttons.
extern const DIDATAFORMAT c_dfDIKeyboard;
extern const DIDATAFORMAT c_dfDIMouse;
extern const DIDATAFORMAT c_dfDIMouse2;

// A keyboard or mouse. Reads need an acquired device; a lost acquisition is
// reported once as DIERR_INPUTLOST, then as DIERR_NOTACQUIRED.
struct IDirectInputDevice7A : IUnknown {
    // Not while acquired (DIERR_ACQUIRED). An object the device lacks fails unless optional.
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
    // Not while acquired. A foreground device is acquired only while the window's application is active.
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    // DIPROP_BUFFERSIZE (a DIPROPDWORD, DIPH_DEVICE): records kept for GetDeviceData; 0 turns buffering off.
    virtual HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) = 0;
    // Needs a data format; DIERR_OTHERAPPHASPRIO when another application has the input.
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    // Immediate state in the device's data format; `size` must be the format's data size.
    virtual HRESULT GetDeviceState(DWORD size, LPVOID data) = 0;
    // Up to *count buffered records, oldest first (the rest stay for the next read); *count gets
    // the number taken. With DIGDD_PEEK the records stay; with null `records` they are dropped.
    virtual HRESULT GetDeviceData(DWORD recordSize, DIDEVICEOBJECTDATA* records, LPDWORD count, DWORD flags) = 0;

protected:
    ~IDirectInputDevice7A() = default; // released, never deleted
};

struct IDirectInput7A : IUnknown {
    // GUID_SysKeyboard or GUID_SysMouse with IID_IDirectInputDevice7A; `outer` must be null.
    virtual HRESULT CreateDeviceEx(REFGUID device, REFIID iid, void** out, void* outer) = 0;

protected:
    ~IDirectInput7A() = default;
};

typedef IDirectInput7A IDirectInput7;
typedef IDirectInputDevice7A IDirectInputDevice7;
typedef IDirectInput7A* LPDIRECTINPUT7;
typedef IDirectInputDevice7A* LPDIRECTINPUTDEVICE7;

// `version` 0x0700, `iid` IID_IDirectInput7A, `outer` null.
HRESULT DirectInputCreateEx(HINSTANCE instance, DWORD version, REFIID iid, void** out, void* outer);

// Keyboard scan codes: the index of a key in the keyboard state.
#define DIK_ESCAPE 0x01
#define DIK_1 0x02
#define DIK_2 0x03
#define DIK_3 0x04
#define DIK_4 0x05
#define DIK_5 0x06
#define DIK_6 0x07
#define DIK_7 0x08
#define DIK_8 0x09
#define DIK_9 0x0A
#define DIK_0 0x0B
#define DIK_MINUS 0x0C
#define DIK_EQUALS 0x0D
#define DIK_BACK 0x0E
#define DIK_TAB 0x0F
#define DIK_Q 0x10
#define DIK_W 0x11
#define DIK_E 0x12
#define DIK_R 0x13
#define DIK_T 0x14
#define DIK_Y 0x15
#define DIK_U 0x16
#define DIK_I 0x17
#define DIK_O 0x18
#define DIK_P 0x19
#define DIK_LBRACKET 0x1A
#define DIK_RBRACKET 0x1B
#define DIK_RETURN 0x1C
#define DIK_LCONTROL 0x1D
#define DIK_A 0x1E
#define DIK_S 0x1F
#define DIK_D 0x20
#define DIK_F 0x21
#define DIK_G 0x22
#define DIK_H 0x23
#define DIK_J 0x24
#define DIK_K 0x25
#define DIK_L 0x26
#define DIK_SEMICOLON 0x27
#define DIK_APOSTROPHE 0x28
#define DIK_GRAVE 0x29
#define DIK_LSHIFT 0x2A
#define DIK_BACKSLASH 0x2B
#define DIK_Z 0x2C
#define DIK_X 0x2D
#define DIK_C 0x2E
#define DIK_V 0x2F
#define DIK_B 0x30
#define DIK_N 0x31
#define DIK_M 0x32
#define DIK_COMMA 0x33
#define DIK_PERIOD 0x34
#define DIK_SLASH 0x35
#define DIK_RSHIFT 0x36
#define DIK_MULTIPLY 0x37
#define DIK_LMENU 0x38
#define DIK_SPACE 0x39
#define DIK_CAPITAL 0x3A
#define DIK_F1 0x3B
#define DIK_F2 0x3C
#define DIK_F3 0x3D
#define DIK_F4 0x3E
#define DIK_F5 0x3F
#define DIK_F6 0x40
#define DIK_F7 0x41
#define DIK_F8 0x42
#define DIK_F9 0x43
#define DIK_F10 0x44
#define DIK_NUMLOCK 0x45
#define DIK_SCROLL 0x46
#define DIK_NUMPAD7 0x47
#define DIK_NUMPAD8 0x48
#define DIK_NUMPAD9 0x49
#define DIK_SUBTRACT 0x4A
#define DIK_NUMPAD4 0x4B
#define DIK_NUMPAD5 0x4C
#define DIK_NUMPAD6 0x4D
#define DIK_ADD 0x4E
#define DIK_NUMPAD1 0x4F
#define DIK_NUMPAD2 0x50
#define DIK_NUMPAD3 0x51
#define DIK_NUMPAD0 0x52
#define DIK_DECIMAL 0x53
#define DIK_OEM_102 0x56
#define DIK_F11 0x57
#define DIK_F12 0x58
#define DIK_NUMPADENTER 0x9C
#define DIK_RCONTROL 0x9D
#define DIK_DIVIDE 0xB5
#define DIK_SYSRQ 0xB7
#define DIK_RMENU 0xB8
#define DIK_PAUSE 0xC5
#define DIK_HOME 0xC7
#define DIK_UP 0xC8
#define DIK_PRIOR 0xC9
#define DIK_LEFT 0xCB
#define DIK_RIGHT 0xCD
#define DIK_END 0xCF
#define DIK_DOWN 0xD0
#define DIK_NEXT 0xD1
#define DIK_INSERT 0xD2
#define DIK_DELETE 0xD3
#define DIK_LWIN 0xDB
#define DIK_RWIN 0xDC
#define DIK_APPS 0xDD
