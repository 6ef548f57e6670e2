// A profile file: loaded, saved under a new name and loaded again, so what a
// damaged file leaves in the profile must also write out whole.
#include "FuzzInput.h"

#include "game/FProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzWrite("profile0", data, size);
    FProfile profile;
    profile.SetPath(path.c_str());
    profile.Load();
    const std::string copyPath = FuzzFolder() + "/profile1";
    profile.SetPath(copyPath.c_str());
    profile.Save();
    FProfile copy;
    copy.SetPath(copyPath.c_str());
    copy.Load();
    return 0;
}
