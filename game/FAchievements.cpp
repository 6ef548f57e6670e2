/*
 * Reads award definitions from an ini file into two static tables filled side by side: entries
 * holds each award object with its checker, and criteria holds its thresholds under the same id,
 * which is the award's index. CheckAll runs the checker of each award a profile lacks. Check finds
 * that award's criteria, and Holds compares the profile's totals, counters and position with every
 * condition present. Load must run before any check, and Clear frees the award objects.
 */
#include "game/FAchievements.h"

#include "engine/FIniFile.h"
#include "game/FIniValues.h"
#include "game/FProfile.h"

#include <algorithm>
#include <string>

namespace {

// Far more awards than any screen shows; a larger count in a damaged file
// would only exhaust the memory.
constexpr int32_t kMaxAchievements = 10000;

// The keys of the "present" bits, in bit order.
const char* const kKeys[FAchievementCriteria::BIT_COUNT] = {
    "level", "world", "tries", "tries_win", "scores", "cubes",
    "cubes0", "cubes1", "cubes2", "cubes3", "cubes4", "cubes5",
    "gold_cubes", "perfects", "max_match",
    "max_match0", "max_match1", "max_match2", "max_match3", "max_match4", "max_match5",
    "max_x", "max_x0", "max_x1", "max_x2", "max_x3", "max_x4", "max_x5",
    "combo", "time", "gold_pedistals", "panic",
};
const char* const kKeys2[FAchievementCriteria::BIT2_COUNT] = {"cur_level", "cur_world"};

} // namespace

std::vector<FAchievements::Entry> FAchievements::entries;
std::vector<FAchievementCriteria> FAchievements::criteria;

void FAchievements::Load(const char* path)
{
    Clear();
    FIniFile ini;
    if (!ini.Load(path))
        return;
    // A missing count gives no awards, and a negative one runs no loop.
    const int32_t count = std::min(ini.GetInt("params", "achiev_count", 0), kMaxAchievements);
    for (int32_t i = 0; i < count; ++i) {
        // Sections are read as achiev0 to achievN-1; a section without condition keys gives an
        // award with nothing to test, which Holds grants.
        const std::string section = "achiev" + std::to_string(i);
        const char* s = section.c_str();
        FAchievement* achievement = new FAchievement();
        achievement->section = section;
        achievement->desc = ini.GetString(s, "desc", "");
        achievement->name = ini.GetString(s, "name", "");
        achievement->image = ini.GetString(s, "image", "");
        // The id is the award's index, so GetAchievement and the criteria search use the same
        // number.
        achievement->id = int32_t(entries.size());

        FAchievementCriteria record;
        record.id = achievement->id;
        for (int32_t bit = 0; bit < FAchievementCriteria::BIT_COUNT; ++bit) {
            if (!ini.HasKey(s, kKeys[bit]))
                continue;
            // Absent keys leave their bit clear, so Holds never tests them.
            record.present |= 1u << bit;
            if (bit == FAchievementCriteria::TIME)
                record.time = IniFloat(ini, s, kKeys[bit], 0.0f);
            else
                record.thresholds[bit] = ini.GetInt(s, kKeys[bit], 0);
        }
        for (int32_t bit = 0; bit < FAchievementCriteria::BIT2_COUNT; ++bit) {
            if (!ini.HasKey(s, kKeys2[bit]))
                continue;
            record.present2 |= 1u << bit;
            record.thresholds2[bit] = ini.GetInt(s, kKeys2[bit], 0);
        }
        criteria.push_back(record);
        entries.push_back({achievement, &FAchievements::Check});
    }
}

void FAchievements::Clear()
{
    // Criteria hold no pointers, so only the award objects need deleting.
    for (Entry& entry : entries)
        delete entry.achievement;
    entries.clear();
    criteria.clear();
}

int32_t FAchievements::GetAchievementCount()
{
    return int32_t(entries.size());
}

FAchievement* FAchievements::GetAchievement(int32_t id)
{
    return id >= 0 && id < GetAchievementCount() ? entries[size_t(id)].achievement : nullptr;
}

void FAchievements::CheckAll(FProfile* profile, const void* context)
{
    if (!profile)
        return;
    // Held awards are skipped, so a checker runs only until its award is granted.
    for (int32_t id = 0; id < GetAchievementCount(); ++id)
        if (!profile->HasAchievement(id))
            entries[size_t(id)].checker(profile, context, id);
}

void FAchievements::Check(FProfile* profile, const void* context, int32_t id)
{
    (void)context;
    // An id with no criteria grants nothing.
    auto record = std::find_if(criteria.begin(), criteria.end(), [id](const FAchievementCriteria& c) { return c.id == id; });
    if (profile && record != criteria.end() && Holds(profile, *record))
        profile->GrantAchievement(id);
}

bool FAchievements::Holds(FProfile* profile, const FAchievementCriteria& c)
{
    using B = FAchievementCriteria;
    const FStatistics& total = *profile->GetTotalStatistics();
    int32_t furthestWorld, furthestLevel;
    profile->GetFurthestLevel(&furthestWorld, &furthestLevel);

    // The profile's value for each condition that compares with "at least".
    auto value = [&](int32_t bit) -> int32_t {
        // The six colour conditions map by offset: cubes2 is bit CUBES0 + 2 and reads GetCubes(2).
        if (bit >= B::CUBES0 && bit < B::CUBES0 + 6)
            return total.GetCubes(bit - B::CUBES0);
        if (bit >= B::MAX_MATCH0 && bit < B::MAX_MATCH0 + 6)
            return total.GetBiggestGroupByColor(bit - B::MAX_MATCH0);
        if (bit >= B::MAX_X0 && bit < B::MAX_X0 + 6)
            return total.GetLongestComboByColor(bit - B::MAX_X0);
        switch (bit) {
        case B::LEVEL: return furthestLevel;
        case B::WORLD: return furthestWorld;
        case B::TRIES: return profile->GetTries();
        case B::TRIES_WIN: return profile->GetWins();
        case B::SCORES: return total.GetScore();
        case B::CUBES: return total.GetCubes(7);
        case B::GOLD_CUBES: return profile->CountFullLevels();
        case B::PERFECTS: return total.GetPerfects();
        case B::MAX_MATCH: return total.GetBiggestGroup();
        case B::MAX_X: return total.GetLongestCombo();
        case B::COMBO: return total.GetCombos();
        case B::GOLD_PEDISTALS: return profile->CountGoldPedestals();
        // TIME and PANIC fall here; the loop below handles them itself.
        default: return 0;
        }
    };

    for (int32_t bit = 0; bit < B::BIT_COUNT; ++bit) {
        // PANIC is read from the file but never tested.
        if (!(c.present & (1u << bit)) || bit == B::PANIC)
            continue;
        if (bit == B::TIME) {
            // Written as a negation so a NaN time fails the condition.
            if (!(total.GetTime() >= c.time))
                return false;
        } else if (value(bit) < c.thresholds[bit]) {
            return false;
        }
    }
    int32_t world, level;
    // The current position must equal its thresholds exactly, unlike the at-least conditions
    // above.
    profile->GetPosition(&world, &level, nullptr);
    if ((c.present2 & (1u << B::CUR_LEVEL)) && level != c.thresholds2[B::CUR_LEVEL])
        return false;
    if ((c.present2 & (1u << B::CUR_WORLD)) && world != c.thresholds2[B::CUR_WORLD])
        return false;
    return true;
}
