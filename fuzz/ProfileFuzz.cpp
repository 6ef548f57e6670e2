// A profile file: loaded, its counters moved on, saved under a new name and
// loaded again, so what a damaged file leaves in the profile must also write
// out whole.
#include "FuzzInput.h"

#include "game/FProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzWrite("profile0", data, size);
    FProfile profile;
    profile.SetPath(path.c_str());
    profile.Load();
    // Every counter moves on as the game moves it, wherever the file left it.
    FStatistics attempt;
    attempt.AddPanics(1);
    profile.AddLevelResult(1, 1, 1, attempt, nullptr);
    profile.AddLevelResult(1, 1, 0, attempt, nullptr);
    profile.GetZenScoreTotal();
    profile.CountFullLevels();
    profile.CountGoldPedestals();
    int32_t one, two, three;
    profile.CountLevelsByTasksDone(&one, &two, &three);
    for (int32_t w = 0; w < FProfile::kWorldCount; ++w) {
        profile.CountTasksDoneInWorld(w + 1);
        profile.UpdateWorldPedestal(w);
    }
    const std::string copyPath = FuzzFolder() + "/profile1";
    profile.SetPath(copyPath.c_str());
    profile.Save();
    FProfile copy;
    copy.SetPath(copyPath.c_str());
    copy.Load();
    return 0;
}
