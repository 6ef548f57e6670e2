// The profile list of a save folder ("profiles") beside two profile files,
// read as the game reads it at start: every profile it keeps has a name, the
// list written back reads whole, and reading it again keeps the same profiles.
#include "FuzzInput.h"

#include "game/FProfile.h"
#include "game/FProfileFolder.h"
#include "game/FProfileList.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> NamesOf(const FProfileFolder::Contents& contents)
{
    std::vector<std::string> names;
    for (const FProfile* p : contents.profiles)
        names.push_back(p->GetName());
    return names;
}

void Free(FProfileFolder::Contents& contents)
{
    for (FProfile* p : contents.profiles)
        delete p;
    contents.profiles.clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string folder = FuzzFolder() + "/save";
    static const bool made = [&] {
        std::filesystem::create_directories(folder);
        for (const char* name : {"Ann", "Bob"}) {
            FProfile profile;
            profile.SetName(name);
            profile.SetPath((folder + "/profile" + (name[0] == 'A' ? "0" : "7")).c_str());
            profile.Save();
        }
        return true;
    }();
    (void)made;
    std::filesystem::remove(folder + "/profiles");
    FuzzWrite("save/profiles", data, size);

    const FProfileFolder save(folder);
    FProfileFolder::Contents first = save.Load();
    for (const FProfile* p : first.profiles)
        if (!p->GetName()[0])
            __builtin_trap();
    if (first.current < -1 || first.current >= int32_t(first.profiles.size()))
        __builtin_trap();
    const FProfile* current = first.current >= 0 ? first.profiles[size_t(first.current)] : nullptr;
    if (save.WriteList(first.profiles, current)) {
        std::vector<std::string> paths;
        int32_t index;
        bool whole;
        FProfileList::Read(save.GetListPath().c_str(), &paths, &index, &whole);
        FProfileFolder::Contents second = save.Load();
        if (!whole || NamesOf(second) != NamesOf(first) || second.current != first.current)
            __builtin_trap();
        Free(second);
    }
    Free(first);
    return 0;
}
