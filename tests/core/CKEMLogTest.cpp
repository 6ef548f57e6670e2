/*
 * Checks CKEMLog, the program's log, through its singleton registration, its output modes and the
 * exact text of each line. A fixture pins the local time through the Win32 test hooks and works in
 * a scratch folder, so every stamp reads the same and gamelog.log can be compared byte for byte.
 * The tests show the order the log needs: nothing is written before Init, Init recreates the file,
 * CloseFile silences it and OpenFile sends later lines elsewhere. A plug-in DLL and a class with
 * the singleton as its second base check that registration gives one shared pointer to the whole
 * object.
 */
#include "core/CKEMCore.h"
#include "platform/win32/TestHooks.h"
#include "platform/win32/Win32.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <fcntl.h>

namespace {

// Sets only the date and time fields; the weekday and milliseconds stay zero.
SYSTEMTIME LocalTime(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    SYSTEMTIME t = {};
    t.wYear = year;
    t.wMonth = month;
    t.wDay = day;
    t.wHour = hour;
    t.wMinute = minute;
    t.wSecond = second;
    return t;
}

// Each log test writes in a scratch folder at a fixed local time.
class CKEMLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SYSTEMTIME t = LocalTime(2007, 1, 31, 17, 45, 9);
        Win32Hook_SetLocalTime(&t);
        // Taking the debug output here empties it, so each test sees only what it writes itself.
        Win32Hook_TakeDebugOutput();
    }
    // A null time hands the clock back to the system for the next test.
    void TearDown() override { Win32Hook_SetLocalTime(nullptr); }

    static std::string LogFile() { return ScratchFolder::Read("gamelog.log"); }
    static bool LogExists() { return std::filesystem::exists("gamelog.log"); }

    ScratchFolder scratch;
};

} // namespace

TEST_F(CKEMLogTest, SingletonPointerFollowsTheLogsLife)
{
    // The constructor sets the pointer and the destructor clears it, so it is null outside the
    // block.
    EXPECT_EQ(CKEMSingleton<CKEMLog>::GetSingletonPtr(), nullptr);
    {
        CKEMLog log;
        EXPECT_EQ(CKEMSingleton<CKEMLog>::GetSingletonPtr(), &log);
        EXPECT_EQ(&CKEMSingleton<CKEMLog>::GetSingleton(), &log);
    }
    EXPECT_EQ(CKEMSingleton<CKEMLog>::GetSingletonPtr(), nullptr);
}

TEST_F(CKEMLogTest, NothingIsWrittenBeforeInit)
{
    CKEMLog log;
    log.Print("early %d", 1);
    log.PrintLog("early");
    log.PrintWarning("early");
    log.PrintError("early %s", "text");
    EXPECT_FALSE(LogExists());
    EXPECT_EQ(Win32Hook_TakeDebugOutput(), "");
}

TEST_F(CKEMLogTest, InitRecreatesTheFile)
{
    ScratchFolder::Write("gamelog.log", "a line of the last run\r\n");
    CKEMLog log;
    // Init(1) writes to gamelog.log; the file left by an earlier run is emptied, not appended to.
    log.Init(1);
    EXPECT_EQ(LogFile(), "");
    log.PrintLog("first");
    log.Init(1);
    EXPECT_EQ(LogFile(), "") << "a second Init starts the file again";
}

TEST_F(CKEMLogTest, LinesCarryStampAndAlignedTag)
{
    CKEMLog log;
    log.Init(1);
    log.PrintLog("[GAME] Create window: %s", "OK");
    log.PrintWarning("Low memory: %d KB", 512);
    log.PrintError("Failed start frame. Error desc: %s", CKEMGetErrorDescription(CKEM_3DDEVICE_LOST));
    log.Print("plain %c", 'x');
    // Each tag and its padding fill 11 characters: "[LOG]" takes 6 spaces, "[WARNING]" 2 and
    // "[ERROR]" 4. Print adds neither stamp nor tag but still ends the line with \r\n.
    EXPECT_EQ(LogFile(),
              "2007-01-31 17:45:09 - [LOG]      [GAME] Create window: OK\r\n"
              "2007-01-31 17:45:09 - [WARNING]  Low memory: 512 KB\r\n"
              "2007-01-31 17:45:09 - [ERROR]    Failed start frame. Error desc: CKEM_3DDEVICE_LOST\r\n"
              "plain x\r\n");
}

TEST_F(CKEMLogTest, StampPadsEveryFieldButTheYear)
{
    // Year 999 is printed with three digits, while month 3, day 5, hour 4 and second 2 each get a
    // leading zero.
    SYSTEMTIME t = LocalTime(999, 3, 5, 4, 0, 2);
    Win32Hook_SetLocalTime(&t);
    CKEMLog log;
    log.Init(1);
    log.PrintLog("x");
    EXPECT_EQ(LogFile(), "999-03-05 04:00:02 - [LOG]      x\r\n");
}

TEST_F(CKEMLogTest, PercentInsideAnArgumentIsWrittenAsItStands)
{
    CKEMLog log;
    log.Init(1);
    const char* name = "media\\100%s_%d%n%%.xml";
    // The percent signs in the argument are copied as they are, not read as format codes, so the
    // text is formatted only once.
    log.PrintLog("Loading %s", name);
    log.PrintError("%s", "50% done");
    log.Print("%s", "%x%p");
    EXPECT_EQ(LogFile(),
              "2007-01-31 17:45:09 - [LOG]      Loading media\\100%s_%d%n%%.xml\r\n"
              "2007-01-31 17:45:09 - [ERROR]    50% done\r\n"
              "%x%p\r\n");
}

TEST_F(CKEMLogTest, LongTextsAreWrittenWhole)
{
    CKEMLog log;
    log.Init(1);
    // Ten thousand characters check that a long line is written in full, with its stamp and line
    // end.
    std::string text(10000, 'q');
    log.PrintLog("%s!", text.c_str());
    EXPECT_EQ(LogFile(), "2007-01-31 17:45:09 - [LOG]      " + text + "!\r\n");
}

TEST_F(CKEMLogTest, ModeTwoSendsToTheDebuggerOutput)
{
    CKEMLog log;
    // Mode 2 sends the same lines to the debugger output and creates no file.
    log.Init(2);
    log.PrintWarning("careful %d", 7);
    log.Print("raw");
    EXPECT_EQ(Win32Hook_TakeDebugOutput(), "2007-01-31 17:45:09 - [WARNING]  careful 7\r\nraw\r\n");
    EXPECT_FALSE(LogExists());
}

TEST_F(CKEMLogTest, OtherModesAreActiveButSilent)
{
    // Modes 0, 3 and the largest value all set a file pointer, yet they write nowhere: not to
    // standard output, not to the debugger and not to disk.
    for (uint32_t mode : {0u, 3u, 0xFFFFFFFFu}) {
        CKEMLog log;
        log.Init(mode);
        EXPECT_NE(log.file, nullptr) << mode;
        testing::internal::CaptureStdout();
        log.PrintLog("hidden");
        log.Print("hidden");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << mode;
        EXPECT_EQ(Win32Hook_TakeDebugOutput(), "") << mode;
        EXPECT_FALSE(LogExists()) << mode;
    }
}

TEST_F(CKEMLogTest, ClosingASilentLogLeavesStandardOutputOpen)
{
    {
        CKEMLog log;
        log.Init(0);
        log.CloseFile();
        EXPECT_EQ(log.file, nullptr);
        log.Init(0);
    }
    // fcntl returns -1 for a closed descriptor, so this shows that CloseFile in mode 0 did not
    // close standard output.
    EXPECT_NE(fcntl(fileno(stdout), F_GETFD), -1);
}

TEST_F(CKEMLogTest, CloseFileSilencesAndOpenFileRedirects)
{
    CKEMLog log;
    log.Init(1);
    log.PrintLog("one");
    log.CloseFile();
    // Lines sent between CloseFile and OpenFile are dropped, and OpenFile does not reopen
    // gamelog.log.
    log.PrintLog("dropped");
    log.OpenFile("other.log");
    log.Print("two");
    EXPECT_EQ(LogFile(), "2007-01-31 17:45:09 - [LOG]      one\r\n");
    EXPECT_EQ(ScratchFolder::Read("other.log"), "two\r\n");
}

TEST_F(CKEMLogTest, PlugInLinesLandInTheSameFile)
{
    HMODULE plugin = LoadLibraryA("CorePluginLogger.dll");
    ASSERT_NE(plugin, nullptr);
    auto pluginLog = reinterpret_cast<void (*)(const char*)>(
        reinterpret_cast<void*>(GetProcAddress(plugin, "CorePluginLog")));
    auto pluginInstance = reinterpret_cast<CKEMLog* (*)()>(
        reinterpret_cast<void*>(GetProcAddress(plugin, "CorePluginLogInstance")));
    ASSERT_NE(pluginLog, nullptr);
    ASSERT_NE(pluginInstance, nullptr);

    // The plug-in reads the same singleton as this program: null before the log exists, this log's
    // address while it lives and null again afterward.
    EXPECT_EQ(pluginInstance(), nullptr);
    {
        CKEMLog log;
        EXPECT_EQ(pluginInstance(), &log);
        log.Init(1);
        log.PrintLog("from the program");
        pluginLog("from the plug-in, 100%");
        log.PrintLog("program again");
    }
    EXPECT_EQ(pluginInstance(), nullptr);
    // The plug-in's line lands in order between the program's lines, with a [PLUGIN] prefix ahead
    // of its text and its percent sign written as it stands.
    EXPECT_EQ(LogFile(),
              "2007-01-31 17:45:09 - [LOG]      from the program\r\n"
              "2007-01-31 17:45:09 - [LOG]      [PLUGIN] from the plug-in, 100%\r\n"
              "2007-01-31 17:45:09 - [LOG]      program again\r\n");
    FreeLibrary(plugin);
}

namespace {

struct FirstBase {
    virtual ~FirstBase() = default;
    int value = 7;
};

// A polymorphic class whose singleton base is not its first base: registration must
// give the address of the whole object (and stay clean under the sanitizers).
struct Registered : FirstBase, CKEMSingleton<Registered> {
    virtual int Answer() { return 42; }
};

} // namespace

TEST(CKEMSingleton, RegistersThePolymorphicObjectWhileItIsBuilt)
{
    EXPECT_EQ(CKEMSingleton<Registered>::GetSingletonPtr(), nullptr);
    {
        Registered r;
        // FirstBase holds a virtual table and an int, so the CKEMSingleton<Registered> base sits
        // at a nonzero offset; this equality holds only if registration converts to the address of
        // the derived object.
        ASSERT_EQ(CKEMSingleton<Registered>::GetSingletonPtr(), &r);
        EXPECT_EQ(CKEMSingleton<Registered>::GetSingleton().Answer(), 42);
    }
    EXPECT_EQ(CKEMSingleton<Registered>::GetSingletonPtr(), nullptr);
}
