// Engine values to Direct3D 7 values.
#include "devices/render_d3d7/CKEMD3D7States.h"

namespace {

// X fills holes inside a table and is also what Lookup returns for an index outside it, so both
// cases look the same to the caller.
constexpr DWORD X = kCKEMUnmapped;

// N is deduced from the array, so each table's length is its own bound. Negative or too-large
// indices give X and never read past the array.
template <size_t N>
DWORD Lookup(const DWORD (&table)[N], int32_t index)
{
    return index >= 0 && (size_t)index < N ? table[index] : X;
}

} // namespace

DWORD CKEMMapPrimitiveType(int32_t type)
{
    // Engine type 0 gives 1, so the values are shifted by one. Type 6 and above is unmapped.
    static const DWORD table[] = {1, 2, 3, 4, 5, 6};
    return Lookup(table, type);
}

DWORD CKEMMapRenderState(int32_t state)
{
    // Entry 45 is X, so engine state 45 is unmapped although states 46 to 52 after it are mapped.
    static const DWORD table[] = {
        7,   8,   9,   14,  15,  19,  20,  22,  23,  24,  25,  26,  27,  28,  29,  34,  35,  36,
        37,  38,  47,  48,  52,  53,  54,  55,  56,  57,  58,  59,  60,  128, 129, 130, 131, 132,
        133, 134, 135, 136, 137, 139, 140, 141, 143, X,   144, 145, 146, 147, 148, 151, 152,
    };
    return Lookup(table, state);
}

DWORD CKEMMapRenderStateValue(int32_t value)
{
    // Several engine values share one result: 1 and 2 both give 1, and the numbering restarts at
    // 15 and again at 18.
    static const DWORD table[] = {0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 1, 2, 3, 0, 1, 2};
    return Lookup(table, value);
}

DWORD CKEMMapTextureStageState(int32_t state)
{
    // Direct3D 7's state 12 (both address modes at once) is never produced.
    static const DWORD table[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    return Lookup(table, state);
}

DWORD CKEMMapTextureStageValue(int32_t value)
{
    // Each group restarts its own numbering, so the same result stands for different things in
    // different groups. The engine value alone picks the entry.
    static const DWORD table[] = {
        1, 2, 3,  4,  5,  6,  7,  8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, // operations 0..18
        20, 21, 22, 23, 24, X, X,                                               // 19..23, 24 and 25 unmapped
        15, 0, 1, 2, 3, 4, X, 16, 32,                                           // arguments 26..34
        X, X, 2, X, X, X,                                                       // 35..40: only 37
        1, 2, 3, 4,                                                             // address modes 41..44
        1, 2, 3,                                                                // min filters 45..47
        1, 2, 3, 4, 5,                                                          // mag filters 48..52
        1, 2, 3,                                                                // mip filters 53..55
    };
    return Lookup(table, value);
}
