// Where the GL driver is looked for ahead of the first window, and that the
// loading ahead leaves the driver loaded in the process.
#include "platform/host/GlDriverPreload.h"
#include "platform/host/TestHooks.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <string>
#include <vector>

TEST(GlDriverPreload, DriverCandidatesFollowTheDriversPathElseTheVendorFolder)
{
    using List = std::vector<std::string>;
    struct Case {
        const char* driversPath;
        const char* vendorFolder;
        List want;
    } const cases[] = {
        {nullptr, "/usr/lib/x86_64-linux-gnu", {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}},
        {"", "/usr/lib", {"/usr/lib/dri/swrast_dri.so"}},
        {"/opt/mesa/dri", "/usr/lib", {"/opt/mesa/dri/swrast_dri.so"}},
        {"/a:/b", "/usr/lib", {"/a/swrast_dri.so", "/b/swrast_dri.so"}},
        {"::/a::/b:", "", {"/a/swrast_dri.so", "/b/swrast_dri.so"}},
        {nullptr, "", {}},  // no vendor library: nothing to try
    };
    // Each non-empty entry of the colon-separated path gives one candidate. Empty entries are
    // dropped, as "::/a::/b:" shows. An unset or empty path falls back to the vendor folder's dri
    // subfolder, and with no vendor folder either the list is empty.
    for (const Case& c : cases)
        EXPECT_EQ(GlDriverPreload::DriverCandidates(c.driversPath, c.vendorFolder), c.want)
            << (c.driversPath ? c.driversPath : "(unset)") << " | " << c.vendorFolder;
}

namespace {

// The software driver's file as the preload would find it, or "" (with the reason in skip).
std::string DriverFile(std::string& skip)
{
    // The Mesa GLX vendor library marks where the driver folder lies; RTLD_DI_ORIGIN writes the
    // directory it was loaded from into `folder`.
    void* vendor = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_LOCAL);
    char folder[4096] = {};
    if (!vendor || dlinfo(vendor, RTLD_DI_ORIGIN, folder) != 0) {
        skip = "no GL vendor library on this machine";
        return "";
    }
    // Takes the first readable candidate, in the same order the preload uses.
    for (const std::string& file : GlDriverPreload::DriverCandidates(getenv("LIBGL_DRIVERS_PATH"), folder))
        if (access(file.c_str(), R_OK) == 0) {
            // RTLD_NOLOAD gives a handle only when the library is already in the process. A driver
            // loaded before the test could not show the preload's work, so the test is skipped.
            if (dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
                skip = "the driver was loaded before the test";
                return "";
            }
            return file;
        }
    skip = "no software driver file on this machine";
    return "";
}

} // namespace

TEST(GlDriverPreload, TheDriverIsLoadedOnceTheLoadingEnds)
{
    std::string skip;
    const std::string driver = DriverFile(skip);
    if (driver.empty())
        GTEST_SKIP() << skip;
    GlDriverPreload::Start();
    // A second Start in the same process must add no second load.
    GlDriverPreload::Start();  // once per process
    GlDriverPreload::Wait();
    // Once Wait returns, both libGL and the driver must already be resident.
    EXPECT_NE(dlopen("libGL.so.1", RTLD_NOW | RTLD_NOLOAD), nullptr);
    EXPECT_NE(dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << driver;
}

TEST(GlDriverPreloadDeathTest, WithoutAThreadTheDriverIsLoadedInLine)
{
    std::string skip;
    const std::string driver = DriverFile(skip);
    if (driver.empty())
        GTEST_SKIP() << skip;
    // EXPECT_EXIT runs the body in a child process, so the failing-thread hook and the load stay
    // out of this process. The exit code is 0 only if the driver is loaded by the time Start
    // returns.
    EXPECT_EXIT(
        {
            HostHook_FailThreadStarts(true);
            GlDriverPreload::Start();
            _Exit(dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
