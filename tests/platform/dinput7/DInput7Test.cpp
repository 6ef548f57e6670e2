// The DirectInput 7 stand-in without a display: creation, data formats,
// cooperative levels, properties, acquisition rules, buffered records from the
// driver (injected) and the test hooks. Devices here cooperate in the background,
// which needs no window.
#include "platform/dinput7/DInput7.h"
#include "platform/dinput7/TestHooks.h"

#include "tests/platform/dinput7/DInput7TestObjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Gives each test a fresh set of objects with the DirectInput object ready, and checks afterwards
// that releasing them leaves no object alive.
class DInput7Stand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Hook state from a previous test is cleared before any object exists.
        DInput7Hook_Reset();
        objects_ = std::make_unique<DInput7TestObjects>();
        di_ = objects_->DirectInput();
        ASSERT_NE(nullptr, di_);
    }

    void TearDown() override
    {
        objects_.reset();
        // The hooks are reset again so that state this test set does not reach the next one.
        DInput7Hook_Reset();
        EXPECT_EQ(0, DInput7Hook_LiveObjects());
    }

    IDirectInputDevice7A* Device(REFGUID which)
    {
        HRESULT hr;
        // A creation failure shows as a failed expectation; the device, possibly null, is returned
        // anyway, and tests never release it themselves.
        IDirectInputDevice7A* d = objects_->Create(which, &hr);
        EXPECT_EQ(DI_OK, hr);
        return d;
    }

    // A buffered mouse in the 8-button format, acquired in the background.
    IDirectInputDevice7A* BufferedMouse(DWORD records = 16, const DIDATAFORMAT* format = &c_dfDIMouse2)
    {
        // The format, the buffer size and then acquisition are set in that order, because an
        // acquired device refuses format and property changes. No cooperative level is set, so no
        // window is needed.
        IDirectInputDevice7A* m = Device(GUID_SysMouse);
        EXPECT_EQ(DI_OK, m->SetDataFormat(format));
        SetBufferSize(m, records);
        EXPECT_EQ(DI_OK, m->Acquire());
        return m;
    }

    static HRESULT SetBufferSize(IDirectInputDevice7A* d, DWORD records)
    {
        // The header gives the full size, the header size, object 0 and DIPH_DEVICE, which is the
        // form the buffer-size property needs for the whole device.
        DIPROPDWORD p = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, records};
        return d->SetProperty(DIPROP_BUFFERSIZE, &p.diph);
    }

    static std::vector<DIDEVICEOBJECTDATA> Read(IDirectInputDevice7A* d, DWORD max = 16, HRESULT* result = nullptr)
    {
        // n goes in as the room, in records, and comes back as the number taken. On failure the
        // vector is emptied, and the code is passed out only when result is given.
        std::vector<DIDEVICEOBJECTDATA> records(max);
        DWORD n = max;
        HRESULT hr = d->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records.data(), &n, 0);
        if (result)
            *result = hr;
        records.resize(FAILED(hr) ? 0 : n);
        return records;
    }

    std::unique_ptr<DInput7TestObjects> objects_;
    IDirectInput7A* di_ = nullptr;
};

} // namespace

TEST(DInput7Create, RefusesOtherVersionsInterfacesAndAggregation)
{
    struct Case {
        DWORD version;
        const GUID* iid;
        bool withOut;
        bool withOuter;
        HRESULT expected;
    } cases[] = {
        {0x0700, &IID_IDirectInput7A, true, false, DI_OK},
        {0x0800, &IID_IDirectInput7A, true, false, DIERR_OLDDIRECTINPUTVERSION},
        {0x0500, &IID_IDirectInput7A, true, false, DIERR_BETADIRECTINPUTVERSION},
        {0x0700, &IID_IDirectInputDevice7A, true, false, DIERR_NOINTERFACE},
        {0x0700, &IID_IDirectInput7A, false, false, DIERR_INVALIDPARAM},
        {0x0700, &IID_IDirectInput7A, true, true, DIERR_NOAGGREGATION},
    };
    for (const Case& c : cases) {
        // out starts non-null, so the check below also shows that a failed call clears it.
        void* out = (void*)1;
        int outer = 0;
        HRESULT hr = DirectInputCreateEx(nullptr, c.version, *c.iid, c.withOut ? &out : nullptr,
                                         c.withOuter ? &outer : nullptr);
        // Only version 0x0700 is accepted: versions above and below it get different refusals. A
        // device interface, a null out pointer and an outer object are each refused too.
        EXPECT_EQ(c.expected, hr) << std::hex << c.version;
        if (c.withOut) {
            EXPECT_EQ(SUCCEEDED(hr), out != nullptr);
        }
        // A created object is released at once so that the count after the loop can reach zero.
        if (SUCCEEDED(hr))
            static_cast<IDirectInput7A*>(out)->Release();
    }
    EXPECT_EQ(0, DInput7Hook_LiveObjects());
}

TEST_F(DInput7Stand, CreatesOnlyTheSystemKeyboardAndMouse)
{
    void* out = nullptr;
    // GUID_XAxis names an object, not a device, so creation fails and out is set to null.
    EXPECT_EQ(DIERR_DEVICENOTREG, di_->CreateDeviceEx(GUID_XAxis, IID_IDirectInputDevice7A, &out, nullptr));
    EXPECT_EQ(nullptr, out);
    // The requested interface must be the device interface, and out must not be null.
    EXPECT_EQ(DIERR_NOINTERFACE, di_->CreateDeviceEx(GUID_SysMouse, IID_IDirectInput7A, &out, nullptr));
    EXPECT_EQ(DIERR_INVALIDPARAM, di_->CreateDeviceEx(GUID_SysMouse, IID_IDirectInputDevice7A, nullptr, nullptr));
    EXPECT_NE(nullptr, Device(GUID_SysKeyboard));
    EXPECT_NE(nullptr, Device(GUID_SysMouse));
}

TEST_F(DInput7Stand, ObjectsAnswerOnlyForTheirOwnInterface)
{
    IDirectInputDevice7A* m = Device(GUID_SysMouse);
    void* out = nullptr;
    EXPECT_EQ(E_NOINTERFACE, m->QueryInterface(IID_IDirectInput7A, &out));
    EXPECT_EQ(nullptr, out);
    ASSERT_EQ(S_OK, m->QueryInterface(IID_IDirectInputDevice7A, &out));
    EXPECT_EQ(m, out);
    // The fixture's own reference keeps the device alive, so releasing the one the query added
    // leaves 1.
    EXPECT_EQ(1u, m->Release()) << "the query added a reference";
    ASSERT_EQ(S_OK, di_->QueryInterface(IID_IDirectInput7A, &out));
    EXPECT_EQ(di_, out);
    // Gives back the reference the query added to di_.
    di_->Release();
}

TEST_F(DInput7Stand, DevicesOutliveTheReleasedDirectInputObject)
{
    IDirectInputDevice7A* k = Device(GUID_SysKeyboard);
    // After the DirectInput object is dropped, two objects are still alive and the keyboard still
    // takes a format and acquires.
    objects_->DropDirectInput();
    EXPECT_EQ(2, DInput7Hook_LiveObjects());
    ASSERT_EQ(DI_OK, k->SetDataFormat(&c_dfDIKeyboard));
    EXPECT_EQ(DI_OK, k->Acquire());
}

TEST_F(DInput7Stand, DataFormatsAreCheckedAgainstTheDevice)
{
    // This is a 12-byte layout: the X axis at offset 8 and, with a null GUID, any button at offset
    // 0; the mouse accepts it.
    static const DIOBJECTDATAFORMAT xAt8[] = {
        {&GUID_XAxis, 8, DIDFT_AXIS | DIDFT_MAKEINSTANCE(0), 0},
        {nullptr, 0, DIDFT_BUTTON | DIDFT_MAKEINSTANCE(1), 0},
    };
    // Axes are four-byte values, so offset 2 is off the four-byte grid.
    static const DIOBJECTDATAFORMAT misaligned[] = {{&GUID_XAxis, 2, DIDFT_AXIS | DIDFT_MAKEINSTANCE(0), 0}};
    // At offset 8, a four-byte axis would run past an 8-byte record.
    static const DIOBJECTDATAFORMAT pastEnd[] = {{&GUID_YAxis, 8, DIDFT_AXIS | DIDFT_MAKEINSTANCE(1), 0}};
    // Maps button instance 0 to two offsets.
    static const DIOBJECTDATAFORMAT twice[] = {
        {nullptr, 0, DIDFT_BUTTON | DIDFT_MAKEINSTANCE(0), 0},
        {nullptr, 1, DIDFT_BUTTON | DIDFT_MAKEINSTANCE(0), 0},
    };
    // On the mouse, axis instance 0 is the X axis, so naming it with GUID_YAxis contradicts the
    // instance.
    static const DIOBJECTDATAFORMAT wrongGuid[] = {{&GUID_YAxis, 0, DIDFT_AXIS | DIDFT_MAKEINSTANCE(0), 0}};
    // Button instance 9 is flagged optional, so its absence does not fail the format.
    static const DIOBJECTDATAFORMAT optionalMissing[] = {
        {nullptr, 0, DIDFT_BUTTON | DIDFT_MAKEINSTANCE(9) | DIDFT_OPTIONAL, 0},
    };
    // The format uses relative axes unless flags say otherwise; the caller sets the record size,
    // so a size such as 13 is tested on its own.
    auto format = [](const DIOBJECTDATAFORMAT* objects, DWORD count, DWORD size, DWORD flags = DIDF_RELAXIS) {
        return DIDATAFORMAT{sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), flags, size, count, objects};
    };
    struct Case {
        const char* name;
        const GUID* device;
        DIDATAFORMAT format;
        HRESULT expected;
    } cases[] = {
        {"keyboard format on the keyboard", &GUID_SysKeyboard, c_dfDIKeyboard, DI_OK},
        {"mouse format on the keyboard", &GUID_SysKeyboard, c_dfDIMouse2, DIERR_INVALIDPARAM},
        {"four-button mouse", &GUID_SysMouse, c_dfDIMouse, DI_OK},
        {"own layout", &GUID_SysMouse, format(xAt8, 2, 12), DI_OK},
        {"axis not on 4 bytes", &GUID_SysMouse, format(misaligned, 1, 8), DIERR_INVALIDPARAM},
        {"axis past the record", &GUID_SysMouse, format(pastEnd, 1, 8), DIERR_INVALIDPARAM},
        {"one object twice", &GUID_SysMouse, format(twice, 2, 4), DIERR_INVALIDPARAM},
        {"kind and instance disagree", &GUID_SysMouse, format(wrongGuid, 1, 4), DIERR_INVALIDPARAM},
        {"missing optional object", &GUID_SysMouse, format(optionalMissing, 1, 4), DI_OK},
        {"record not in 4 bytes", &GUID_SysMouse, format(xAt8, 2, 13), DIERR_INVALIDPARAM},
        {"absolute axes", &GUID_SysMouse, format(xAt8, 2, 12, DIDF_ABSAXIS), DIERR_UNSUPPORTED},
    };
    // Each case gets a new device, so a format accepted earlier cannot affect a later case.
    for (const Case& c : cases) {
        IDirectInputDevice7A* d = Device(*c.device);
        EXPECT_EQ(c.expected, d->SetDataFormat(&c.format)) << c.name;
    }
    EXPECT_EQ(DIERR_INVALIDPARAM, Device(GUID_SysMouse)->SetDataFormat(nullptr));
}

TEST_F(DInput7Stand, CooperativeLevelNeedsOneOfEachPairAndAWindow)
{
    IDirectInputDevice7A* k = Device(GUID_SysKeyboard);
    // Each set misses a pair, sets both halves of one, or is 0x106, and each is refused.
    for (DWORD flags : {0u, (DWORD)DISCL_NONEXCLUSIVE, (DWORD)(DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
                        (DWORD)(DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND), 0x106u})
        EXPECT_EQ(DIERR_INVALIDPARAM, k->SetCooperativeLevel(nullptr, flags)) << flags;
    // A well-formed level still needs a live window.
    EXPECT_EQ(DIERR_INVALIDPARAM, k->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND));
}

TEST_F(DInput7Stand, BufferSizeIsTheOnlyPropertyAndNeedsAWellFormedRecord)
{
    IDirectInputDevice7A* m = Device(GUID_SysMouse);
    DIPROPDWORD p = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 16};
    EXPECT_EQ(DI_OK, m->SetProperty(DIPROP_BUFFERSIZE, &p.diph));
    // Only DIPROP_BUFFERSIZE is known; any other GUID is unsupported rather than invalid.
    EXPECT_EQ(DIERR_UNSUPPORTED, m->SetProperty(GUID_XAxis, &p.diph));
    EXPECT_EQ(DIERR_INVALIDPARAM, m->SetProperty(DIPROP_BUFFERSIZE, nullptr));
    DIPROPDWORD bad = p;
    // Each bad record differs from the valid one in one field only: a wrong header size, a total
    // size with no room for the value, or a dwHow other than DIPH_DEVICE.
    bad.diph.dwHeaderSize = 4;
    EXPECT_EQ(DIERR_INVALIDPARAM, m->SetProperty(DIPROP_BUFFERSIZE, &bad.diph));
    bad = p;
    bad.diph.dwSize = sizeof(DIPROPHEADER);
    EXPECT_EQ(DIERR_INVALIDPARAM, m->SetProperty(DIPROP_BUFFERSIZE, &bad.diph));
    bad = p;
    bad.diph.dwHow = 1;
    EXPECT_EQ(DIERR_INVALIDPARAM, m->SetProperty(DIPROP_BUFFERSIZE, &bad.diph));
}

TEST_F(DInput7Stand, AcquisitionRules)
{
    IDirectInputDevice7A* m = Device(GUID_SysMouse);
    EXPECT_EQ(DIERR_INVALIDPARAM, m->Acquire()) << "no data format yet";
    ASSERT_EQ(DI_OK, m->SetDataFormat(&c_dfDIMouse2));
    // Unacquiring a device that is not acquired, and acquiring one that is, both return
    // DI_NOEFFECT rather than failing.
    EXPECT_EQ(DI_NOEFFECT, m->Unacquire());
    EXPECT_EQ(DI_OK, m->Acquire());
    EXPECT_EQ(DI_NOEFFECT, m->Acquire());
    // Nothing about the device changes while it is acquired.
    EXPECT_EQ(DIERR_ACQUIRED, m->SetDataFormat(&c_dfDIMouse));
    EXPECT_EQ(DIERR_ACQUIRED, SetBufferSize(m, 8));
    EXPECT_EQ(DI_OK, m->Unacquire());
    DIMOUSESTATE2 state;
    // Once unacquired, the device's state cannot be read.
    EXPECT_EQ(DIERR_NOTACQUIRED, m->GetDeviceState(sizeof(state), &state));
}

TEST_F(DInput7Stand, ReadsCheckTheirArguments)
{
    IDirectInputDevice7A* m = Device(GUID_SysMouse);
    ASSERT_EQ(DI_OK, m->SetDataFormat(&c_dfDIMouse2));
    ASSERT_EQ(DI_OK, m->Acquire());
    DIDEVICEOBJECTDATA records[4];
    DWORD n = 4;
    // A device given no buffer size is unbuffered and cannot hand out records.
    EXPECT_EQ(DIERR_NOTBUFFERED, m->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records, &n, 0));
    DIMOUSESTATE small;
    // The state size must match the format that was set, here DIMOUSESTATE2 for c_dfDIMouse2.
    EXPECT_EQ(DIERR_INVALIDPARAM, m->GetDeviceState(sizeof(small), &small)) << "size of the other format";
    EXPECT_EQ(DIERR_INVALIDPARAM, m->GetDeviceState(sizeof(DIMOUSESTATE2), nullptr));
    // The buffer size can change only while the device is unacquired, so the mouse is released and
    // acquired around the change.
    m->Unacquire();
    ASSERT_EQ(DI_OK, SetBufferSize(m, 16));
    m->Acquire();
    // A record size of 12 does not match DIDEVICEOBJECTDATA, and the count pointer is required.
    EXPECT_EQ(DIERR_INVALIDPARAM, m->GetDeviceData(12, records, &n, 0));
    EXPECT_EQ(DIERR_INVALIDPARAM, m->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records, nullptr, 0));

    IDirectInputDevice7A* k = Device(GUID_SysKeyboard);
    ASSERT_EQ(DI_OK, k->SetDataFormat(&c_dfDIKeyboard));
    ASSERT_EQ(DI_OK, SetBufferSize(k, 16));
    ASSERT_EQ(DI_OK, k->Acquire());
    // The keyboard refuses buffered reads even with a buffer size set; its state comes only as the
    // 256-byte array, which a size of 255 does not match.
    EXPECT_EQ(DIERR_UNSUPPORTED, k->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records, &n, 0));
    BYTE keys[256];
    EXPECT_EQ(DIERR_INVALIDPARAM, k->GetDeviceState(255, keys));
    EXPECT_EQ(DI_OK, k->GetDeviceState(256, keys));
}

TEST_F(DInput7Stand, BufferedRecordsCarryTheFormatsOffsetsInOrder)
{
    IDirectInputDevice7A* m = BufferedMouse();
    DInput7Hook_InjectMouse(DIMOFS_X, -5);
    DInput7Hook_InjectMouse(DIMOFS_BUTTON1, 0x80);
    DInput7Hook_InjectMouse(DIMOFS_Z, 120);
    DInput7Hook_InjectMouse(DIMOFS_Y, 7);
    DInput7Hook_InjectMouse(DIMOFS_BUTTON7, 0x80);
    DInput7Hook_InjectMouse(DIMOFS_BUTTON1, 0);
    // Records come back in injection order with c_dfDIMouse2's offsets and signed data; a second
    // read finds nothing because the first took them all.
    std::vector<DIDEVICEOBJECTDATA> r = Read(m);
    ASSERT_EQ(6u, r.size());
    DWORD offsets[] = {DIMOFS_X, DIMOFS_BUTTON1, DIMOFS_Z, DIMOFS_Y, DIMOFS_BUTTON7, DIMOFS_BUTTON1};
    LONG data[] = {-5, 0x80, 120, 7, 0x80, 0};
    for (size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(offsets[i], r[i].dwOfs) << i;
        EXPECT_EQ(data[i], (LONG)r[i].dwData) << i;
    }
    EXPECT_TRUE(Read(m).empty()) << "records are taken once";
}

TEST_F(DInput7Stand, AnOwnFormatPutsRecordsAtItsOffsetsAndSkipsUnmappedObjects)
{
    // X goes to offset 8 and button 0 to offset 1; Y has no entry.
    static const DIOBJECTDATAFORMAT objects[] = {
        {&GUID_XAxis, 8, DIDFT_AXIS | DIDFT_MAKEINSTANCE(0), 0},
        {&GUID_Button, 1, DIDFT_BUTTON | DIDFT_MAKEINSTANCE(0), 0},
    };
    static const DIDATAFORMAT format = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), DIDF_RELAXIS, 12, 2, objects};
    IDirectInputDevice7A* m = BufferedMouse(16, &format);
    DInput7Hook_InjectMouse(DIMOFS_X, 3);
    DInput7Hook_InjectMouse(DIMOFS_Y, 4); // not in the format
    DInput7Hook_InjectMouse(DIMOFS_BUTTON0, 0x80);
    // The Y record is dropped, and the others carry the format's offsets, 8 and 1, rather than the
    // DIMOFS ones.
    std::vector<DIDEVICEOBJECTDATA> r = Read(m);
    ASSERT_EQ(2u, r.size());
    EXPECT_EQ(8u, r[0].dwOfs);
    EXPECT_EQ(1u, r[1].dwOfs);
}

TEST_F(DInput7Stand, AReadTakesAtMostWhatItAsksAndTheRestWaits)
{
    IDirectInputDevice7A* m = BufferedMouse();
    // Twenty records go in; a read of 16 takes 1 to 16, oldest first, and leaves 17 to 20 for the
    // next read.
    for (int i = 1; i <= 20; ++i)
        DInput7Hook_InjectMouse(DIMOFS_X, i);
    std::vector<DIDEVICEOBJECTDATA> first = Read(m, 16);
    ASSERT_EQ(16u, first.size());
    EXPECT_EQ(1, (LONG)first[0].dwData);
    std::vector<DIDEVICEOBJECTDATA> rest = Read(m, 16);
    ASSERT_EQ(4u, rest.size());
    EXPECT_EQ(17, (LONG)rest[0].dwData);
}

TEST_F(DInput7Stand, PeekKeepsRecordsAndANullListDropsThem)
{
    IDirectInputDevice7A* m = BufferedMouse();
    DInput7Hook_InjectMouse(DIMOFS_X, 1);
    DInput7Hook_InjectMouse(DIMOFS_X, 2);
    DIDEVICEOBJECTDATA r[4];
    DWORD n = 4;
    // A peek reports both records and leaves them queued.
    ASSERT_EQ(DI_OK, m->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), r, &n, DIGDD_PEEK));
    EXPECT_EQ(2u, n);
    n = 1;
    // A null list with n set to 1 drops the oldest record and reports one dropped, so the record
    // left holds 2.
    ASSERT_EQ(DI_OK, m->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), nullptr, &n, 0));
    EXPECT_EQ(1u, n);
    std::vector<DIDEVICEOBJECTDATA> left = Read(m);
    ASSERT_EQ(1u, left.size());
    EXPECT_EQ(2, (LONG)left[0].dwData);
}

TEST_F(DInput7Stand, ImmediateMouseStateSumsMotionSinceTheLastLookAndHoldsButtons)
{
    IDirectInputDevice7A* m = BufferedMouse();
    DInput7Hook_InjectMouse(DIMOFS_X, 4);
    DInput7Hook_InjectMouse(DIMOFS_X, -1);
    DInput7Hook_InjectMouse(DIMOFS_Z, -240);
    DInput7Hook_InjectMouse(DIMOFS_BUTTON2, 0x80);
    DIMOUSESTATE2 s;
    // The state sums motion since the last state read: 4 and -1 give 3, Y stays 0 and the wheel
    // gives -240. A pressed button reads 0x80.
    ASSERT_EQ(DI_OK, m->GetDeviceState(sizeof(s), &s));
    EXPECT_EQ(3, s.lX);
    EXPECT_EQ(0, s.lY);
    EXPECT_EQ(-240, s.lZ);
    EXPECT_EQ(0x80, s.rgbButtons[2]);
    // The second look finds no new motion, so lX is 0, but button 2 is still held because no
    // release record came.
    ASSERT_EQ(DI_OK, m->GetDeviceState(sizeof(s), &s));
    EXPECT_EQ(0, s.lX);
    EXPECT_EQ(0x80, s.rgbButtons[2]);
}

TEST_F(DInput7Stand, OnlyAcquiredDevicesReceiveData)
{
    IDirectInputDevice7A* m = BufferedMouse();
    m->Unacquire();
    // Data injected while the mouse is unacquired is not kept for when it is acquired again.
    DInput7Hook_InjectMouse(DIMOFS_X, 9);
    m->Acquire();
    EXPECT_TRUE(Read(m).empty());
}

TEST_F(DInput7Stand, AKeyboardTakenForAMomentIsLostOnceThenAcquiresAgain)
{
    IDirectInputDevice7A* k = Device(GUID_SysKeyboard);
    ASSERT_EQ(DI_OK, k->SetDataFormat(&c_dfDIKeyboard));
    ASSERT_EQ(DI_OK, k->Acquire());
    IDirectInputDevice7A* m = BufferedMouse();
    // Taking the keyboard costs the acquisition once: the first read reports the loss, the next
    // reports DIERR_NOTACQUIRED, and Acquire restores it.
    DInput7Hook_TakeKeyboard();
    BYTE keys[256];
    EXPECT_EQ(DIERR_INPUTLOST, k->GetDeviceState(256, keys));
    EXPECT_EQ(DIERR_NOTACQUIRED, k->GetDeviceState(256, keys));
    EXPECT_EQ(DI_OK, k->Acquire());
    EXPECT_EQ(DI_OK, k->GetDeviceState(256, keys));
    HRESULT hr;
    // Only the keyboard is affected; the mouse read still succeeds.
    Read(m, 16, &hr);
    EXPECT_EQ(DI_OK, hr) << "the mouse is not the keyboard";
}

TEST_F(DInput7Stand, AHeldKeyboardRefusesAcquisitionUntilLetGo)
{
    IDirectInputDevice7A* k = Device(GUID_SysKeyboard);
    ASSERT_EQ(DI_OK, k->SetDataFormat(&c_dfDIKeyboard));
    ASSERT_EQ(DI_OK, k->Acquire());
    // While the keyboard is held, it reports the loss and Acquire is refused until
    // HoldKeyboard(false) lets it go.
    DInput7Hook_HoldKeyboard(true);
    BYTE keys[256];
    EXPECT_EQ(DIERR_INPUTLOST, k->GetDeviceState(256, keys));
    EXPECT_EQ(DIERR_OTHERAPPHASPRIO, k->Acquire());
    EXPECT_EQ(DIERR_NOTACQUIRED, k->GetDeviceState(256, keys));
    DInput7Hook_HoldKeyboard(false);
    EXPECT_EQ(DI_OK, k->Acquire());
    EXPECT_EQ(DI_OK, k->GetDeviceState(256, keys));
}

TEST_F(DInput7Stand, QueuedResultsStandInForCallsInOrderAndTheTraceRecordsThem)
{
    IDirectInputDevice7A* m = Device(GUID_SysMouse);
    ASSERT_EQ(DI_OK, m->SetDataFormat(&c_dfDIMouse2));
    // Queued results replace Acquire's own results in queue order, the second for two calls; once
    // the queue is empty the real Acquire runs and succeeds.
    DInput7Hook_QueueResult("Acquire", DIERR_INPUTLOST);
    DInput7Hook_QueueResult("Acquire", DIERR_OTHERAPPHASPRIO, 2);
    // Tracing starts after the format was set, so only the calls below appear.
    DInput7Hook_SetTrace(true);
    EXPECT_EQ(DIERR_INPUTLOST, m->Acquire());
    EXPECT_EQ(DIERR_OTHERAPPHASPRIO, m->Acquire());
    EXPECT_EQ(DIERR_OTHERAPPHASPRIO, m->Acquire());
    EXPECT_EQ(DI_OK, m->Acquire());
    // The mouse is still acquired here, so setting its buffer size is refused, and the trace
    // records that call with its result as well.
    SetBufferSize(m, 16);
    EXPECT_EQ("Acquire(mouse) = 0x8007001E\n"
              "Acquire(mouse) = 0x80070005\n"
              "Acquire(mouse) = 0x80070005\n"
              "Acquire(mouse) = 0x00000000\n"
              "SetProperty(mouse, BUFFERSIZE, 16) = 0x800700AA\n",
              DInput7Hook_TakeTrace());

    // A queued result stands in for DirectInputCreateEx too, so creation fails even with valid
    // arguments.
    DInput7Hook_QueueResult("DirectInputCreateEx", E_OUTOFMEMORY);
    void* out = (void*)1;
    EXPECT_EQ(E_OUTOFMEMORY, DirectInputCreateEx(nullptr, 0x0700, IID_IDirectInput7A, &out, nullptr));
}
