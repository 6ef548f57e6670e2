/*
 * Checks that CKEMGetErrorDescription turns each engine failure code into the name of its
 * constant, and turns every other value into "Unknown error". Codes are written as unsigned hex
 * and cast to int32_t at each call.
 */
#include "core/CKEMCore.h"

#include <gtest/gtest.h>

#include <string>

// With the top bit set, every engine code reads as negative when viewed as int32_t.
static_assert(CKEM_3DDEVICE_LOST < 0, "engine codes are failures");
// Pins one exact value, so the hex literals in the tables below match the header's constants.
static_assert(CKEM_NO_FILE == (int32_t)0x8FFF01F4);

TEST(CKEMGetErrorDescription, NamesEveryEngineCode)
{
    struct Case {
        // uint32_t lets hex literals above 0x7FFFFFFF sit in the braced list without narrowing.
        uint32_t code;
        const char* name;
    };
    const Case cases[] = {
        {0x8FFF0001, "CKEM_NO_3DDEVICE"},
        {0x8FFF0002, "CKEM_FAILED_RESET_3DDEVICE"},
        {0x8FFF0003, "CKEM_NO_FULLSCREEN_MODE"},
        {0x8FFF0004, "CKEM_FAILED_SET_FULLSCREEN_MODE"},
        {0x8FFF0005, "CKEM_3DDEVICE_LOST"},
        {0x8FFF000A, "CKEM_FAILED_CLEAR_TARGET"},
        {0x8FFF000B, "CKEM_FAILED_BEGIN_FRAME"},
        {0x8FFF000C, "CKEM_FAILED_END_FRAME"},
        {0x8FFF000D, "CKEM_FAILED_SET_TRANSFORM_STATE"},
        {0x8FFF000E, "CKEM_FAILED_SET_RENDER_STATE"},
        {0x8FFF000F, "CKEM_FAILED_SET_TEXTURE_STAGE_STATE"},
        {0x8FFF0010, "CKEM_FAILED_SET_TEXTURE"},
        {0x8FFF0011, "CKEM_FAILED_SET_LIGHT"},
        {0x8FFF0012, "CKEM_FAILED_INVALIDATE_DEVICE"},
        {0x8FFF0013, "CKEM_FAILED_RESTORE_DEVICE"},
        {0x8FFF0014, "CKEM_FAILED_RENDER"},
        {0x8FFF0015, "CKEM_FAILED_LOAD_TEXTURE"},
        {0x8FFF0016, "CKEM_FAILED_CREATE_TEXTURE"},
        {0x8FFF0017, "CKEM_FAILED_GET_TEXTURE_DESC"},
        {0x8FFF0064, "CKEM_NO_D3D"},
        {0x8FFF0065, "CKEM_FAILED_CREATE_D3D"},
        {0x8FFF0066, "CKEM_FAILED_CREATE_D3DDEVICE"},
        {0x8FFF006E, "CKEM_NO_DDRAW"},
        {0x8FFF006F, "CKEM_NO_DDRAW_SUPPORT"},
        {0x8FFF0070, "CKEM_FAILED_GET_DDRAW_INFO"},
        {0x8FFF0071, "CKEM_FAILED_INIT_DDRAW"},
        {0x8FFF0072, "CKEM_FAILED_INIT_DISPLAY_MODE"},
        {0x8FFF00C8, "CKEM_INVALID_ARGS"},
        {0x8FFF00C9, "CKEM_FAILED_INIT_COM"},
        {0x8FFF00CA, "CKEM_FAILED_LOAD_DLL"},
        {0x8FFF00CB, "CKEM_FAILED_LOAD_PROC"},
        {0x8FFF012C, "CKEM_NO_INPUT_DEVICE"},
        {0x8FFF01F4, "CKEM_NO_FILE"},
    };
    // Wrapping the result in std::string makes EXPECT_EQ compare text rather than pointers. The
    // streamed hex code names the failing case.
    for (const Case& c : cases)
        EXPECT_EQ(std::string(CKEMGetErrorDescription((int32_t)c.code)), c.name) << std::hex << c.code;
}

TEST(CKEMGetErrorDescription, AnythingElseIsUnknown)
{
    // The values sit just outside each run of named codes, so a range match that is too wide would
    // show here. 0x0FFF0005 differs from CKEM_3DDEVICE_LOST only in its top bits.
    const uint32_t others[] = {
        0x8FFF0018, // named only by the game's own table
        0x8FFF0006, // gaps between the runs
        0x8FFF0009, 0x8FFF0063, 0x8FFF0067, 0x8FFF0073, 0x8FFF00CC, 0x8FFF01F5,
        0x8FFF0019, 0x8FFF001A, 0xFFFF3242, // returned without a name
        0x80004005, 0x80070057, // general system codes
        0, 1, 0x0FFF0005, // success values, and a code number without the failure bit
    };
    // EXPECT_STREQ compares the contents of the C strings.
    for (uint32_t code : others)
        EXPECT_STREQ(CKEMGetErrorDescription((int32_t)code), "Unknown error") << std::hex << code;
}
