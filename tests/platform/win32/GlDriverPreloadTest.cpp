// Where the GL driver is looked for ahead of the first window, and that the
// loading ahead leaves the driver loaded in the process.
#include "GlDriverPreload.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <string>
#include <vector>

TEST(GlDriverPreload, DriverCandidatesFollowTheDriversPathElseTheVendorFolder)
{
    using List = std::vector<std::string>;
    // DriverCandidates splits a set drivers path on colons and drops empty entries, adding
    // /swrast_dri.so to each. A null or empty path falls back to the vendor folder's dri
    // subfolder. An empty vendor folder with no path gives nothing.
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
    for (const Case& c : cases)
        EXPECT_EQ(GlDriverPreload::DriverCandidates(c.driversPath, c.vendorFolder), c.want)
            << (c.driversPath ? c.driversPath : "(unset)") << " | " << c.vendorFolder;
}

TEST(GlDriverPreload, TheDriverIsLoadedOnceTheLoadingEnds)
{
    // The folder of the loaded vendor library, read through RTLD_DI_ORIGIN, is the vendorFolder
    // that DriverCandidates expects.
    void* vendor = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!vendor)
        GTEST_SKIP() << "no GL vendor library on this machine";
    char folder[4096] = {};
    ASSERT_EQ(dlinfo(vendor, RTLD_DI_ORIGIN, folder), 0);
    std::string driver;
    // The first readable candidate, built from the same environment value and folder, is the file
    // whose load is checked after Wait.
    for (const std::string& file : GlDriverPreload::DriverCandidates(getenv("LIBGL_DRIVERS_PATH"), folder))
        if (access(file.c_str(), R_OK) == 0) {
            driver = file;
            break;
        }
    if (driver.empty())
        GTEST_SKIP() << "no software driver file on this machine";

    // RTLD_NOLOAD returns a handle only for a library that is already loaded. An early load would
    // make the final check prove nothing about Start, so the test skips.
    if (dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD))
        GTEST_SKIP() << "the driver was loaded before the test";

    GlDriverPreload::Start();
    GlDriverPreload::Start();  // once per process
    // Wait must come before the checks, because the loading runs ahead and both libGL and the
    // driver must be loaded once it returns.
    GlDriverPreload::Wait();
    EXPECT_NE(dlopen("libGL.so.1", RTLD_NOW | RTLD_NOLOAD), nullptr);
    EXPECT_NE(dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << driver;
}
