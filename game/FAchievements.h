// The awards defined in "achiev.ini": each has a name, a description, a
// picture and conditions on a profile's totals, counters and quest progress.
// The tables are read once at start-up and kept for the whole run; at the end
// of every quest attempt level control checks the awards a profile lacks and
// grants those whose conditions all hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class FProfile;

class FAchievement {
public:
    const char* GetDesc() const { return desc.c_str(); }
    const char* GetName() const { return name.c_str(); }
    const char* GetImage() const { return image.c_str(); }
    // The award's section of "achiev.ini" ("achiev%d"), which names its icon on the results screen.
    const char* GetSection() const { return section.c_str(); }
    int32_t GetId() const { return id; }

private:
    friend class FAchievements;

    std::string section;
    std::string desc;
    std::string image;
    std::string name;
    int32_t id = 0;
};

// The thresholds of one award; a condition whose key is missing is not tested.
struct FAchievementCriteria {
    // Condition bits of "present", in key order.
    enum Bit : int32_t {
        LEVEL, WORLD, TRIES, TRIES_WIN, SCORES, CUBES, CUBES0, GOLD_CUBES = CUBES0 + 6, PERFECTS, MAX_MATCH,
        MAX_MATCH0, MAX_X = MAX_MATCH0 + 6, MAX_X0, COMBO = MAX_X0 + 6, TIME, GOLD_PEDISTALS, PANIC,
        BIT_COUNT
    };
    // Bits of "present2".
    enum Bit2 : int32_t { CUR_LEVEL, CUR_WORLD, BIT2_COUNT };

    int32_t id = 0;
    uint32_t present = 0;
    uint32_t present2 = 0;
    int32_t thresholds[BIT_COUNT] = {}; // TIME's slot unused: see time
    float time = 0.0f;
    int32_t thresholds2[BIT2_COUNT] = {};
};

class FAchievements {
public:
    using Checker = void (*)(FProfile* profile, const void* context, int32_t id);

    struct Entry {
        FAchievement* achievement;
        Checker checker;
    };

    // Reads "achiev.ini" from the working directory in place of the tables
    // held; a file that cannot be read defines no award.
    static void Load(const char* path = "achiev.ini");
    // Deletes every award (application shutdown).
    static void Clear();

    static int32_t GetAchievementCount();
    // Null outside 0..count-1.
    static FAchievement* GetAchievement(int32_t id);

    // Runs the checker of every award the profile does not hold, in id
    // order. The context is passed on.
    static void CheckAll(FProfile* profile, const void* context);
    // Grants award id when every present condition holds.
    static void Check(FProfile* profile, const void* context, int32_t id);

private:
    static bool Holds(FProfile* profile, const FAchievementCriteria& criteria);

    static std::vector<Entry> entries;
    static std::vector<FAchievementCriteria> criteria;
};
