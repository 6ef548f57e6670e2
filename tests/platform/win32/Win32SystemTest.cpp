// Services of the Win32 stand-in that need no display.
#include "platform/win32/TestHooks.h"
#include "platform/win32/Win32.h"
#include "platform/host/HostProcessors.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh folder under the temp directory, named by process id and test name, so
// concurrent runs and cases never share one. SetUp removes any leftover first, then creates
// Media/Dialogs/Main.XML in mixed case for the path tests to look up under other spellings.
class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("ckem_win32_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an interrupted earlier run would otherwise leak its files into this
        // case.
        fs::remove_all(root);
        fs::create_directories(root / "Media" / "Dialogs");
        std::ofstream(root / "Media" / "Dialogs" / "Main.XML") << "x";
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

} // namespace

TEST_F(ScratchFolder, NativePathResolvesBackslashesAndCase)
{
    std::string base = root.string();
    // NativePath turns backslashes into slashes and replaces each existing part with its spelling
    // on disk. A part that does not exist stays as written, and a trailing separator is kept.
    struct Case {
        std::string in, out;
    } cases[] = {
        {base + "\\media\\dialogs\\main.xml", base + "/Media/Dialogs/Main.XML"},
        {base + "/Media/Dialogs/Main.XML", base + "/Media/Dialogs/Main.XML"},
        // A missing tail stays as written, so files can be created under it.
        {base + "\\media\\new\\file.txt", base + "/Media/new/file.txt"},
        {base + "\\MEDIA\\dialogs\\", base + "/Media/Dialogs/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativePath(c.in), c.out) << c.in;
}

TEST_F(ScratchFolder, NativePathOfRelativePaths)
{
    fs::path old = fs::current_path();
    fs::current_path(root);
    EXPECT_EQ(NativePath("media\\DIALOGS\\main.xml"), "Media/Dialogs/Main.XML");
    // The leading "." part is kept as written; only the parts after it are matched.
    EXPECT_EQ(NativePath(".\\media\\dialogs"), "./Media/Dialogs");
    EXPECT_EQ(NativePath(""), "");
    EXPECT_EQ(NativePath((const char*)nullptr), "");
    fs::current_path(old);
}

TEST(Win32Mutex, SecondHolderSeesItExistsUntilTheFirstCloses)
{
    const char* name = "CKEM_test_mutex_win32";
    HANDLE first = CreateMutexA(nullptr, TRUE, name);
    ASSERT_NE(first, nullptr);
    // GetLastError is read right after the create, before any later call can overwrite it.
    EXPECT_NE(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);

    HANDLE second = CreateMutexA(nullptr, TRUE, name);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    CloseHandle(second);

    CloseHandle(first);
    HANDLE third = CreateMutexA(nullptr, TRUE, name);
    EXPECT_NE(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    CloseHandle(third);
}

TEST(Win32Clock, ManualClockMovesOnlyWhenTold)
{
    LARGE_INTEGER f, a, b;
    ASSERT_TRUE(QueryPerformanceFrequency(&f));
    EXPECT_GT(f.QuadPart, 0);
    Win32Hook_SetManualClock(true);
    QueryPerformanceCounter(&a);
    QueryPerformanceCounter(&b);
    // Under the manual clock the counter stands still between readings.
    EXPECT_EQ(a.QuadPart, b.QuadPart);
    Win32Hook_AdvanceClock(0.25);
    QueryPerformanceCounter(&b);
    // Advancing by 0.25 s moves the counter by exactly a quarter of the frequency; at 10,000,000
    // ticks per second that is 2,500,000 ticks.
    EXPECT_EQ(b.QuadPart - a.QuadPart, f.QuadPart / 4);
    Win32Hook_SetManualClock(false);

    // The hook makes the frequency query fail; it is turned off again so later tests see a working
    // clock.
    Win32Hook_SetFrequencyFails(true);
    EXPECT_FALSE(QueryPerformanceFrequency(&f));
    Win32Hook_SetFrequencyFails(false);
}

TEST(Win32Time, FixedLocalTime)
{
    SYSTEMTIME fixed = {2007, 1, 3, 31, 17, 45, 9, 0};
    Win32Hook_SetLocalTime(&fixed);
    SYSTEMTIME t;
    GetLocalTime(&t);
    EXPECT_EQ(t.wYear, 2007);
    EXPECT_EQ(t.wSecond, 9);
    // nullptr brings back the real local time; the year check only shows that the fixed value no
    // longer applies.
    Win32Hook_SetLocalTime(nullptr);
    GetLocalTime(&t);
    EXPECT_GE(t.wYear, 2024);
}

TEST(Win32MessageBox, HeadlessReturnsAtOnceAndIsRecorded)
{
    // The run must set CKEM_HEADLESS to 1, or the case stops here instead of showing a box.
    ASSERT_STREQ(getenv("CKEM_HEADLESS"), "1");
    // The count is read first, so the check holds whatever earlier tests recorded.
    int before = Win32Hook_LastMessageBox().count;
    EXPECT_EQ(MessageBoxA(nullptr, "text", "Caption", MB_ICONHAND | MB_SYSTEMMODAL), IDOK);
    Win32HookMessageBox box = Win32Hook_LastMessageBox();
    EXPECT_EQ(box.count, before + 1);
    EXPECT_EQ(box.text, "text");
    EXPECT_EQ(box.caption, "Caption");
    EXPECT_EQ(box.type, (UINT)(MB_ICONHAND | MB_SYSTEMMODAL));
}

TEST(Win32Modules, LoadLibraryMapsDllNamesToSharedObjects)
{
    // The stand-in itself sits beside the test program.
    HMODULE m = LoadLibraryA("platform_win32.dll");
    ASSERT_NE(m, nullptr);
    // Exports are looked up by the symbol the shared object exports, so a C++ function needs its
    // mangled name.
    EXPECT_NE(GetProcAddress(m, "_Z12GetLastErrorv"), nullptr);
    EXPECT_EQ(GetProcAddress(m, "NoSuchExport"), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PROC_NOT_FOUND);

    EXPECT_EQ(LoadLibraryA("NoSuchModule.dll"), nullptr);
    // The hook makes loading this module fail even though the file exists; nullptr clears it.
    Win32Hook_FailLoadLibrary("platform_win32.dll");
    EXPECT_EQ(LoadLibraryA("platform_win32.dll"), nullptr);
    Win32Hook_FailLoadLibrary(nullptr);
}

TEST(Win32Geometry, AdjustWindowRectAndPtInRect)
{
    RECT r = {0, 0, 0, 0};
    // An empty client rectangle grows by the frame, to the left and, further still, upward for the
    // caption.
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    EXPECT_LT(r.left, 0);
    EXPECT_LT(r.top, r.left); // the caption is above
    EXPECT_GT(r.right, 0);

    RECT clip = {0, 0, 800, 600};
    // PtInRect counts the left and top edges as inside and the right and bottom edges as outside:
    // (799,599) is in, (800,0) and (0,600) are out.
    struct Case {
        POINT p;
        BOOL inside;
    } cases[] = {{{0, 0}, TRUE}, {{799, 599}, TRUE}, {{800, 0}, FALSE}, {{0, 600}, FALSE}, {{-1, 5}, FALSE}};
    for (const Case& c : cases)
        EXPECT_EQ(PtInRect(&clip, c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST_F(ScratchFolder, CreateDirectoryReportsWhatWindowsWould)
{
    std::string dir = (root / "save").string();
    // A trailing backslash is accepted. A second create fails with ERROR_ALREADY_EXISTS, and a
    // missing parent fails with ERROR_PATH_NOT_FOUND instead of being made.
    EXPECT_TRUE(CreateDirectoryA((dir + "\\").c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryA(dir.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectoryA((root / "missing" / "deeper").string().c_str(), nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
}

TEST_F(ScratchFolder, AppDataFolder)
{
    char path[MAX_PATH];
    std::string data = (root / "xdg").string();
    // The hook chooses the folder, and CSIDL_FLAG_CREATE makes it exist. An empty folder makes the
    // call return a negative result, and nullptr restores the default.
    Win32Hook_SetAppDataFolder(data.c_str());
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
    EXPECT_EQ(std::string(path), data);
    EXPECT_TRUE(fs::is_directory(data));
    Win32Hook_SetAppDataFolder("");
    EXPECT_LT(SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, path), 0);
    Win32Hook_SetAppDataFolder(nullptr);
}

TEST(Win32Shell, OpenIsRecordedNotRunWhenHeadless)
{
    // Spaces and a command separator in the target must reach the record unchanged. A result above
    // 32 is what callers take as success.
    const char* url = "http://example.invalid/a b;rm -rf x";
    EXPECT_GT((intptr_t)ShellExecuteA(nullptr, "open", url, nullptr, nullptr, SW_SHOWNORMAL), 32);
    EXPECT_EQ(Win32Hook_LastShellExecute(), std::string("open ") + url);
}

TEST(Win32Messages, PostedMessagesComeBackInOrderAndQuitLast)
{
    // The quit is posted first but comes back last, after the user message, and carries its code 3
    // in wParam.
    PostQuitMessage(3);
    PostMessageA(nullptr, WM_USER, 1, 2);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, (UINT)WM_USER);
    EXPECT_EQ(m.wParam, 1u);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, (UINT)WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

namespace {

// Collects the set bits in ascending order, so the list's index n is the n-th processor in the
// set.
std::vector<int> Processors(const cpu_set_t& set)
{
    std::vector<int> list;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
            list.push_back(cpu);
    return list;
}

// The processors this thread may run on.
std::vector<int> ThreadProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(pthread_getaffinity_np(pthread_self(), sizeof(set), &set), 0);
    return Processors(set);
}

// The processors the process was given (taskset).
std::vector<int> GivenProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // pid 0 reads the calling thread's mask. The test's main thread has never pinned itself, so
    // that mask is the set the process started with.
    EXPECT_EQ(sched_getaffinity(0, sizeof(set), &set), 0);
    return Processors(set);
}

} // namespace

// Processor n of a mask is the n-th processor the process was given, so a process started on a
// few processors (taskset) stays on them when it pins itself to "the first processor".
TEST(Win32Affinity, MaskBitsCountTheProcessorsTheProcessWasGiven)
{
    const std::vector<int> given = GivenProcessors();
    if (given.size() < 2)
        GTEST_SKIP() << "needs two processors";
    std::thread([&] {
        // A mask with one bit per given processor: with 4 given that is 15. From 64 up all bits
        // are set, since a shift by 64 would be undefined.
        const DWORD_PTR all = given.size() >= 64 ? ~(DWORD_PTR)0 : ((DWORD_PTR)1 << given.size()) - 1;
        // Bit 1 selects given[1], not processor number 1. The call returns the fresh thread's
        // previous mask, which covers every given processor.
        EXPECT_EQ(SetThreadAffinityMask(GetCurrentThread(), 2), all);
        EXPECT_EQ(ThreadProcessors(), std::vector<int>{given[1]});
        EXPECT_EQ(SetThreadAffinityMask(GetCurrentThread(), 1), (DWORD_PTR)2);
        EXPECT_EQ(ThreadProcessors(), std::vector<int>{given[0]});
        // A mask of processors the process was not given fails and changes nothing.
        if (given.size() < 64) {
            // Bit given.size() lies one past the last given processor, so the call returns 0 and
            // the thread stays on given[0].
            EXPECT_EQ(SetThreadAffinityMask(GetCurrentThread(), (DWORD_PTR)1 << given.size()), (DWORD_PTR)0);
            EXPECT_EQ(ThreadProcessors(), std::vector<int>{given[0]});
        }
    }).join();
}

// A thread pinned to one processor starts a driver's threads inside the scope: they, and the
// thread while the scope lasts, may use every processor the process was given; after it the
// thread is pinned again.
TEST(Win32Affinity, AllProcessorsLendsThePinnedThreadEveryProcessorForItsScope)
{
    const std::vector<int> given = GivenProcessors();
    if (given.size() < 2)
        GTEST_SKIP() << "needs two processors";
    std::thread([&] {
        // Pins the thread to given[0], the case the scope has to widen.
        SetThreadAffinityMask(GetCurrentThread(), 1);
        std::vector<int> started;
        {
            // While the scope lasts the thread may run on every given processor, and a thread
            // started inside takes that wider set.
            HostProcessors::DriverScope scope;
            EXPECT_EQ(ThreadProcessors(), given);
            // Joined inside the scope, so started is written before it is read and before the pin
            // is restored.
            std::thread([&] { started = ThreadProcessors(); }).join();
        }
        EXPECT_EQ(started, given);
        EXPECT_EQ(ThreadProcessors(), std::vector<int>{given[0]});
    }).join();
}
