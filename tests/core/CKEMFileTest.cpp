/*
 * Checks CKEMFile, which loads a whole file into memory at fopen and then serves fread, fseek,
 * ftell, IsEOF and GetFileData from that copy through a cursor. The tests run each call against a
 * ten-byte fixture, an empty file and paths that cannot be opened. They check that the cursor
 * stays between 0 and the file size, and that reads count only whole elements while still copying
 * every remaining byte. They also check that a failed open keeps the previous contents and cursor.
 */
#include "core/CKEMCore.h"
#include "platform/win32/Win32Types.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// The tests run in tests/core; fixtures are named as the game names files,
// with backslashes and without regard to case.
namespace {
const char* kTenBytes = "..\\data\\core\\TEN.bin"; // "0123456789"
}

TEST(CKEMFile, ReadsWholeElementsUpToTheEnd)
{
    CKEMFile file;
    ASSERT_EQ(file.fopen(kTenBytes), 0);
    EXPECT_EQ(file.GetFileSize(), 10u);
    EXPECT_EQ(file.handle, nullptr) << "closed once read";
    EXPECT_EQ(file.IsEOF(), 0);

    char dst[16] = {};
    // Twelve bytes are asked for and ten remain, so all ten are copied but the count is 10 / 4 =
    // 2; the zero-filled tail of dst ends the string for the next check.
    EXPECT_EQ(file.fread(dst, 4, 3), 2u) << "10 bytes are two whole elements of 4";
    EXPECT_STREQ(dst, "0123456789");
    EXPECT_EQ(file.IsEOF(), 1);
    EXPECT_EQ(file.ftell(), 10u);
    EXPECT_EQ(file.fread(dst, 1, 5), 0u);
    EXPECT_EQ(file.fread(dst, 0, 5), 0u);
}

TEST(CKEMFile, SeeksStayInsideTheFile)
{
    struct Step {
        uint32_t offset;
        uint16_t origin;
        uint32_t position;
    };
    // Origins are 0 for the start, 1 for the cursor and 2 for the end. Each step starts from where
    // the previous one left the cursor, so the two unknown-origin steps stay at the 0 set by {20,
    // 2}.
    const Step steps[] = {
        {100, 0, 10}, // past the end from the start: the end
        {3, 2, 7},    // 3 before the end
        {4, 0, 4},
        {2, 1, 6},    // forward from the cursor
        {50, 1, 10},  // not past the end
        {20, 2, 0},   // not before the start
        {5, 3, 0},    // unknown origins do nothing
        {5, 0xFFFF, 0},
    };
    CKEMFile file;
    ASSERT_EQ(file.fopen(kTenBytes), 0);
    for (const Step& s : steps) {
        file.fseek(s.offset, s.origin);
        EXPECT_EQ(file.ftell(), s.position) << "fseek(" << s.offset << ", " << s.origin << ")";
    }
    // From the end, 10 - 3 = 7 bytes in, so the next byte read is '7'.
    file.fseek(3, 2);
    char c = 0;
    EXPECT_EQ(file.fread(&c, 1, 1), 1u);
    EXPECT_EQ(c, '7');
}

TEST(CKEMFile, FileDataCopiesWhatIsLeftButReportsTheWholeSize)
{
    CKEMFile file;
    ASSERT_EQ(file.fopen(kTenBytes), 0);
    char head[3];
    file.fread(head, 1, 3);
    char rest[16] = {};
    // Reading 3 bytes moved the cursor to 3, so only the last 7 bytes are copied, while the return
    // is still the full size of 10.
    EXPECT_EQ(file.GetFileData(rest), 10u);
    EXPECT_STREQ(rest, "3456789");
    EXPECT_EQ(file.IsEOF(), 1);
}

TEST(CKEMFile, HugeRequestsAreBoundedByTheFile)
{
    CKEMFile file;
    ASSERT_EQ(file.fopen(kTenBytes), 0);
    char dst[16] = {};
    // 65536 × 65536 does not fit in 32 bits; the request is still "everything".
    EXPECT_EQ(file.fread(dst, 65536, 65536), 0u);
    // The zero count does not mean nothing was read: all ten bytes were copied and the cursor is
    // at the end.
    EXPECT_EQ(file.ftell(), 10u);
    EXPECT_STREQ(dst, "0123456789");
}

TEST(CKEMFile, FilesThatCannotBeOpenedLeaveTheObjectAsItWas)
{
    CKEMFile file;
    ASSERT_EQ(file.fopen(kTenBytes), 0);
    file.fseek(4, 0);
    const char* bad[] = {"..\\data\\core\\missing.bin", "..\\data\\core", "", nullptr};
    for (const char* path : bad) {
        // The cases are a missing file, a directory, an empty path and a null pointer; each
        // returns E_FAIL without touching the loaded data or the cursor.
        EXPECT_EQ(file.fopen(path), E_FAIL) << (path ? path : "(null)");
        EXPECT_EQ(file.handle, nullptr);
        EXPECT_EQ(file.GetFileSize(), 10u);
        EXPECT_EQ(file.ftell(), 4u);
    }
}

TEST(CKEMFile, EmptyAndClosedFilesReadNothing)
{
    CKEMFile never;
    char dst[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(never.fread(dst, 1, 4), 0u);
    EXPECT_EQ(never.IsEOF(), 1);
    EXPECT_EQ(never.ftell(), 0u);
    never.fseek(5, 1);
    EXPECT_EQ(never.GetFileData(dst), 0u);

    CKEMFile empty;
    ASSERT_EQ(empty.fopen("..\\data\\core\\empty.xml"), 0);
    EXPECT_EQ(empty.GetFileSize(), 0u);
    EXPECT_EQ(empty.IsEOF(), 1);
    EXPECT_EQ(empty.fread(dst, 1, 4), 0u);
    // A read from an empty file leaves the destination untouched.
    EXPECT_EQ(dst[0], 'x');

    CKEMFile file;
    ASSERT_EQ(file.fopen(kTenBytes), 0);
    ASSERT_EQ(file.fopen("..\\data\\core\\truncated.xml"), 0) << "a second file replaces the first";
    EXPECT_EQ(file.GetFileSize(), 26u);
    file.fclose();
    // fclose drops the buffer and the size, after which reads return nothing.
    EXPECT_EQ(file.GetFileSize(), 0u);
    EXPECT_EQ(file.buffer, nullptr);
    EXPECT_EQ(file.fread(dst, 1, 4), 0u);
}
