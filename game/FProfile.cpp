/*
 * Keeps a player's progress in memory and moves it to and from one binary file. Save hands Write
 * to WriteFileReplacing; Load reads the same fields in the same order through an FBinaryReader and
 * stops at the first read that fails. The record helpers pair one field-order function per record
 * type with either a put or a get callback, so Write and Load share each record's layout. Level,
 * puzzle and zen records live in maps keyed by (world, level), and the furthest-level, per-world
 * and previous/next lookups rely on that map order.
 */
#include "game/FProfile.h"

#include "core/CKEMLog.h"
#include "game/FBinaryFile.h"
#include "game/FMath.h"
#include "platform/win32/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iterator>

namespace {

// A profile of every quest, puzzle and zen record is a few KB.
constexpr uint64_t kMaxProfileBytes = 16u << 20;

// Stored bytes per item, given to GetCount so that a count the remaining bytes cannot hold is
// refused. A level record is 8 bytes of world and level plus 10 task slots of 8 bytes (best,
// done), so 88. Puzzle and zen records are five ints, 20. A task key is three ints, 12.
constexpr size_t kLevelRecordSize = 88;
constexpr size_t kPuzzleRecordSize = 20;
constexpr size_t kZenRecordSize = 20;
constexpr size_t kTaskKeySize = 12;
// The fixed size of the statistics block that follows the name.
constexpr size_t kStatisticsSize = 124;

// Writes a count, then three ints per key in set order, which is ascending (world, level, task).
void PutTaskKeys(FBinaryWriter& out, const std::set<FProfile::TaskKey>& keys)
{
    out.PutI32(int32_t(keys.size()));
    for (const auto& [world, level, task] : keys) {
        out.PutI32(world);
        out.PutI32(level);
        out.PutI32(task);
    }
}

bool GetTaskKeys(FBinaryReader& in, std::set<FProfile::TaskKey>* keys)
{
    int32_t count;
    // Each key takes 12 bytes, so a count larger than the rest of the file can hold fails here. A
    // short read later returns false and keeps the keys already inserted; duplicate keys collapse
    // in the set.
    if (!in.GetCount(&count, kTaskKeySize))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t world, level, task;
        if (!in.GetI32(&world) || !in.GetI32(&level) || !in.GetI32(&task))
            return false;
        keys->insert({world, level, task});
    }
    return true;
}

// Reads a stored count, then that many integers, each handed to add.
template <typename Add>
bool GetIntList(FBinaryReader& in, Add add)
{
    int32_t count;
    if (!in.GetCount(&count, 4))
        return false;
    for (int32_t i = 0, v; i < count; ++i) {
        if (!in.GetI32(&v))
            return false;
        add(v);
    }
    return true;
}

// Reads a stored count, then that many records keyed by their world and level.
template <typename Record, typename Fields>
bool GetRecordMap(FBinaryReader& in, std::map<FProfile::Key, Record>* records, size_t recordSize, Fields fields)
{
    int32_t count;
    if (!in.GetCount(&count, recordSize))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        Record record;
        bool read = true;
        // Once read is false, the && skips every later GetI32, so a failed record stops reading at
        // its first missing field and is then dropped.
        fields(record, [&in, &read](int32_t& v) { read = read && in.GetI32(&v); });
        if (!read)
            return false;
        // insert keeps any entry already under this key, so a record present before Load, or an
        // earlier duplicate in the file, wins.
        records->insert({{record.world, record.level}, record});
    }
    return true;
}

template <typename Record, typename Fields>
void PutRecordMap(FBinaryWriter& out, const std::map<FProfile::Key, Record>& records, Fields fields)
{
    out.PutI32(int32_t(records.size()));
    for (const auto& entry : records) {
        // This is a copy because the field functions take a non-const reference and the map here
        // is const.
        Record record = entry.second;
        fields(record, [&out](int32_t& v) { out.PutI32(v); });
    }
}

// Every field of a record in its stored order.
template <typename Field>
void LevelFields(FProfileLevelRecord& r, Field field)
{
    // This order is the file layout, and both Write and Load go through it. Reordering these
    // fields changes the format that existing files were written in.
    field(r.world);
    field(r.level);
    for (FProfileTaskResult& t : r.tasks) {
        field(t.best);
        field(t.done);
    }
}

template <typename Field>
void PuzzleFields(FProfilePuzzleRecord& r, Field field)
{
    // Five ints in stored order; the list holds pointers so that field can read into the record.
    for (int32_t* v : {&r.world, &r.level, &r.bestScore, &r.referenceScore, &r.completed})
        field(*v);
}

template <typename Field>
void ZenFields(FProfileZenRecord& r, Field field)
{
    for (int32_t* v : {&r.world, &r.level, &r.scoreSum, &r.spare1, &r.spare2})
        field(*v);
}

} // namespace

int32_t FProfileLevelRecord::CountTasksDone() const
{
    // Counts over all 10 slots, so the result is between 0 and 10.
    return int32_t(std::count_if(std::begin(tasks), std::end(tasks), [](const FProfileTaskResult& t) { return t.done != 0; }));
}

FProfile::FProfile()
{
    // Every flag starts unset at -1, the same value GetFlag gives for an index out of range.
    std::fill(std::begin(flags), std::end(flags), -1);
}

void FProfile::SetPosition(int32_t world, int32_t level, int32_t task)
{
    positionWorld = world;
    positionLevel = level;
    positionTask = task;
}

void FProfile::GetPosition(int32_t* world, int32_t* level, int32_t* task) const
{
    if (world)
        *world = positionWorld;
    if (level)
        *level = positionLevel;
    if (task)
        *task = positionTask;
}

void FProfile::SetLastZenLevel(int32_t world, int32_t level)
{
    lastZenWorld = world;
    lastZenLevel = level;
}

void FProfile::GetLastZenLevel(int32_t* world, int32_t* level) const
{
    *world = lastZenWorld;
    *level = lastZenLevel;
}

void FProfile::GetMapSelection(int32_t* world, int32_t* level, int32_t* task) const
{
    if (world)
        *world = mapSelectionWorld;
    if (level)
        *level = mapSelectionLevel;
    if (task)
        *task = mapSelectionTask;
}

void FProfile::SetMapSelection(int32_t world, int32_t level, int32_t task)
{
    mapSelectionWorld = world;
    mapSelectionLevel = level;
    mapSelectionTask = task;
}

void FProfile::SetFlag(int32_t index, int32_t value)
{
    // An out-of-range index is ignored without any report.
    if (index >= 0 && index < kFlagCount)
        flags[index] = value;
}

int32_t FProfile::GetFlag(int32_t index) const
{
    return index >= 0 && index < kFlagCount ? flags[index] : -1;
}

FProfileWorldRecord* FProfile::GetWorldRecord(int32_t index)
{
    // Index 0..7 selects one of the eight entries in worlds.
    return index >= 0 && index < kWorldCount ? &worlds[index] : nullptr;
}

void FProfile::AddLevelResult(int32_t world, int32_t level, int32_t won, const FStatistics& stats,
                              const FLevelSettings* settings)
{
    (void)world;
    (void)level;
    (void)settings;
    lastStats = stats;
    tries = SaturatingAdd(tries, 1);
    // lastStats is replaced on every attempt. Only won attempts add their full statistics to the
    // totals, so totals other than time and panics reflect wins only.
    if (won) {
        totalStats.Accumulate(stats);
        wins = SaturatingAdd(wins, 1);
    } else {
        totalStats.AddRawTime(stats.GetTime());
        totalStats.AddPanics(stats.GetPanics());
    }
}

FProfileLevelRecord* FProfile::FindLevelRecord(int32_t world, int32_t level)
{
    auto it = levelRecords.find({world, level});
    return it == levelRecords.end() ? nullptr : &it->second;
}

FProfileLevelRecord* FProfile::AddLevelRecord(int32_t world, int32_t level)
{
    FProfileLevelRecord record;
    record.world = world;
    record.level = level;
    // When the key already exists, insert returns that record unchanged and the new all-zero one
    // is dropped.
    return &levelRecords.insert({{world, level}, record}).first->second;
}

void FProfile::GetFurthestLevel(int32_t* world, int32_t* level) const
{
    *world = *level = -1;
    // The map orders keys by world, then by level, so rbegin gives the highest world and the
    // highest level in it. For example, records (1,5) and (2,0) give (2,0).
    if (!levelRecords.empty()) {
        *world = levelRecords.rbegin()->first.first;
        *level = levelRecords.rbegin()->first.second;
    }
}

int32_t FProfile::CountTasksDoneInWorld(int32_t world) const
{
    int32_t done = 0;
    // lower_bound with INT32_MIN finds the first record of this world, and the loop ends at the
    // first key of another world.
    for (auto it = levelRecords.lower_bound({world, INT32_MIN}); it != levelRecords.end() && it->first.first == world; ++it)
        done += it->second.CountTasksDone();
    return done;
}

void FProfile::CountLevelsByTasksDone(int32_t* one, int32_t* two, int32_t* three) const
{
    int32_t counts[4] = {};
    for (const auto& entry : levelRecords) {
        const int32_t done = entry.second.CountTasksDone();
        // Levels with 0 done tasks, or with more than 3, fall in no count; counts[0] is never
        // read.
        if (done >= 1 && done <= 3)
            ++counts[done];
    }
    *one = counts[1];
    *two = counts[2];
    *three = counts[3];
}

void FProfile::UpdateWorldPedestal(int32_t index)
{
    FProfileWorldRecord* world = GetWorldRecord(index);
    if (!world)
        return;
    int32_t best = 0;
    // best is 1 only when levelsWith2 is greater than levelsWith1, and 2 when levelsWith3 is
    // greater than both. For example, 3,3,4 gives 2, and 2,2,0 gives 0 because ties do not
    // promote.
    if (world->levelsWith2 > world->levelsWith1)
        best = 1;
    if (world->levelsWith3 > std::max(world->levelsWith1, world->levelsWith2))
        best = 2;
    // The pedestal only stays or rises, and only on an enabled world. unchanged records whether
    // the same value was applied again, and lastPedestal keeps the value before it. A lower best
    // changes nothing at all.
    if (best >= world->pedestal && world->enabled) {
        world->unchanged = best == world->pedestal;
        lastPedestal = world->pedestal;
        world->pedestal = best;
    }
}

int32_t FProfile::CountFullLevels() const
{
    int32_t full = 0;
    for (const FProfileWorldRecord& world : worlds)
        full = SaturatingAdd(full, world.levelsWith3);
    return full;
}

int32_t FProfile::CountGoldPedestals() const
{
    // 2 is gold.
    return int32_t(std::count_if(std::begin(worlds), std::end(worlds), [](const FProfileWorldRecord& w) { return w.pedestal == 2; }));
}

FProfilePuzzleRecord* FProfile::FindPuzzleRecord(int32_t world, int32_t level)
{
    auto it = puzzleRecords.find({world, level});
    return it == puzzleRecords.end() ? nullptr : &it->second;
}

FProfileZenRecord* FProfile::FindZenRecord(int32_t world, int32_t level)
{
    auto it = zenRecords.find({world, level});
    return it == zenRecords.end() ? nullptr : &it->second;
}

FProfileZenRecord* FProfile::GetPrevZenRecord(int32_t world, int32_t level)
{
    auto it = zenRecords.lower_bound({world, level});
    // lower_bound finds the first key not less than (world, level), so prev gives the last record
    // strictly before it, whether or not (world, level) itself exists. With records (1,1) and
    // (1,3), both (1,2) and (1,3) give (1,1).
    return it == zenRecords.begin() ? nullptr : &std::prev(it)->second;
}

FProfileZenRecord* FProfile::GetNextZenRecord(int32_t world, int32_t level)
{
    // upper_bound gives the first record strictly after (world, level).
    auto it = zenRecords.upper_bound({world, level});
    return it == zenRecords.end() ? nullptr : &it->second;
}

int32_t FProfile::GetZenScoreTotal() const
{
    int32_t total = 0;
    for (const auto& entry : zenRecords)
        total = SaturatingAdd(total, entry.second.scoreSum);
    return total;
}

void FProfile::AddPuzzleRecord(int32_t world, int32_t level, int32_t reference)
{
    FProfilePuzzleRecord record;
    record.world = world;
    record.level = level;
    record.referenceScore = reference;
    // An existing record keeps its own reference, but the page step and the save below still run.
    puzzleRecords.insert({{world, level}, record});
    if (world == 100)
        return;
    // On a fresh profile the flag is -1, so the page moves. firstUnlockMark is not stored, so each
    // new FProfile object also moves the page on its first unlock. Worlds 3-4 give page 4, 5-6
    // give 8, 7-8 give 12, and any other world leaves the page as it is.
    if (GetFlag(kFlagPuzzleUnlockPage) != 0 || firstUnlockMark == 1) {
        firstUnlockMark = 0;
        if (world == 3 || world == 4)
            puzzleUnlockPage = 4;
        else if (world == 5 || world == 6)
            puzzleUnlockPage = 8;
        else if (world == 7 || world == 8)
            puzzleUnlockPage = 12;
    }
    // With the flag at 0, later unlocks leave the page alone until some other code changes the
    // flag.
    SetFlag(kFlagPuzzleUnlockPage, 0);
    Save();
}

void FProfile::AddZenRecord(int32_t world, int32_t level)
{
    FProfileZenRecord record;
    record.world = world;
    record.level = level;
    zenRecords.insert({{world, level}, record});
}

bool FProfile::IsNewTaskShown(int32_t world, int32_t level, int32_t task) const
{
    return newTasksShown.count({world, level, task}) != 0;
}

void FProfile::MarkNewTaskShown(int32_t world, int32_t level, int32_t task)
{
    newTasksShown.insert({world, level, task});
}

bool FProfile::IsTaskDialogShown(int32_t world, int32_t level, int32_t task) const
{
    return taskDialogsShown.count({world, level, task}) != 0;
}

void FProfile::MarkTaskDialogShown(int32_t world, int32_t level, int32_t task)
{
    taskDialogsShown.insert({world, level, task});
}

bool FProfile::IsTaskDescShown(int32_t world, int32_t level, int32_t task) const
{
    return taskDescsShown.count({world, level, task}) != 0;
}

void FProfile::MarkTaskDescShown(int32_t world, int32_t level, int32_t task)
{
    taskDescsShown.insert({world, level, task});
}

bool FProfile::IsWorldNoticeShown(int32_t taskType) const
{
    return helpShownTypes.count(taskType) != 0;
}

void FProfile::MarkWorldNoticeShown(int32_t taskType)
{
    helpShownTypes.insert(taskType);
}

void FProfile::GrantAchievement(int32_t id)
{
    // There is no duplicate check, so granting an id twice stores it twice. newAchievements holds
    // ids until ClearNewAchievements.
    achievements.push_back(id);
    newAchievements.push_back(id);
}

bool FProfile::HasAchievement(int32_t id) const
{
    return std::find(achievements.begin(), achievements.end(), id) != achievements.end();
}

int32_t FProfile::GetAchievement(int32_t index) const
{
    return index >= 0 && index < GetAchievementCount() ? achievements[size_t(index)] : -1;
}

int32_t FProfile::GetNewAchievement(int32_t index) const
{
    return index >= 0 && index < GetNewAchievementCount() ? newAchievements[size_t(index)] : -1;
}

int32_t FProfile::Save()
{
    if (name.empty()) {
        if (CKEMLog* log = GetLog())
            log->PrintWarning("[PROFILE] A profile without a name is not written to %s", path.c_str());
        return 0;
    }
    const bool written = WriteFileReplacing(path.c_str(), [this](FBinaryWriter& out) { Write(out); });
    // errno is read right after the write, so saveError holds the failure reason, or 0 on success.
    saveError = written ? 0 : errno;
    return written ? 1 : 0;
}

void FProfile::Write(FBinaryWriter& out) const
{
    // The length is followed by the raw bytes with no terminator. Load reads this with 1 byte per
    // item, so the length cannot exceed what remains.
    out.PutI32(int32_t(name.size()));
    out.PutBytes(name.data(), name.size());
    // The statistics are written through the FILE itself, and only while the writer is still good.
    // Their failure marks the writer failed, like a failed put.
    if (out.IsGood() && !totalStats.Write(out.GetFile()))
        out.Fail();
    out.PutI32(positionWorld);
    out.PutI32(positionLevel);
    // These nine values follow the position in the same order as the list Load reads. positionTask
    // is not stored.
    for (int32_t v : {lastZenWorld, lastZenLevel, tries, wins, mapSelectionWorld, mapSelectionLevel, mapSelectionTask,
                      puzzlePage, puzzleUnlockPage})
        out.PutI32(v);
    out.PutF32(soundVolume);
    out.PutF32(musicVolume);
    PutRecordMap(out, levelRecords, [](FProfileLevelRecord& r, auto field) { LevelFields(r, field); });
    PutRecordMap(out, puzzleRecords, [](FProfilePuzzleRecord& r, auto field) { PuzzleFields(r, field); });
    PutRecordMap(out, zenRecords, [](FProfileZenRecord& r, auto field) { ZenFields(r, field); });
    PutTaskKeys(out, newTasksShown);
    PutTaskKeys(out, taskDialogsShown);
    PutTaskKeys(out, taskDescsShown);
    out.PutI32(int32_t(helpShownTypes.size()));
    for (int32_t type : helpShownTypes)
        out.PutI32(type);
    // Exactly 26 flags are written, with no count before them.
    for (int32_t flag : flags)
        out.PutI32(flag);
    out.PutI32(int32_t(achievements.size()));
    for (int32_t id : achievements)
        out.PutI32(id);
    // Each world takes 18 bytes: two bytes, then four ints. In the file the pedestal comes before
    // the level counts, unlike its place in the struct.
    for (const FProfileWorldRecord& world : worlds) {
        out.PutU8(world.enabled);
        out.PutU8(world.unchanged);
        for (int32_t v : {world.pedestal, world.levelsWith1, world.levelsWith2, world.levelsWith3})
            out.PutI32(v);
    }
}

void FProfile::Load()
{
    // With no path there is no file, and so nothing is loaded.
    FILE* file = path.empty() ? nullptr : OpenRegularFile(path.c_str(), kMaxProfileBytes);
    if (!file)
        return;
    FBinaryReader in(file);
    // The lambda lets each failed read return straight to the fclose below. Fields read so far
    // stay, and the rest keep their previous values.
    [&] {
        int32_t nameLength;
        std::string readName;
        if (!in.GetCount(&nameLength, 1) || !in.GetBytes(&readName, size_t(nameLength)))
            return;
        name = readName;
        // The remaining-size check comes first, so a file shorter than the 124-byte block stops
        // before totalStats.Read touches it.
        if (in.GetRemaining() < kStatisticsSize || !totalStats.Read(file) || !in.Skip(kStatisticsSize))
            return in.Stop();
        for (int32_t* v : {&positionWorld, &positionLevel, &lastZenWorld, &lastZenLevel, &tries, &wins,
                           &mapSelectionWorld, &mapSelectionLevel, &mapSelectionTask, &puzzlePage, &puzzleUnlockPage})
            if (!in.GetI32(v))
                return;
        if (!in.GetF32(&soundVolume) || !in.GetF32(&musicVolume))
            return;
        // The maps are not cleared first. Records already present stay and take priority over the
        // file's records with the same key, and records read before a failure are kept.
        if (!GetRecordMap(in, &levelRecords, kLevelRecordSize, [](FProfileLevelRecord& r, auto field) { LevelFields(r, field); }) ||
            !GetRecordMap(in, &puzzleRecords, kPuzzleRecordSize, [](FProfilePuzzleRecord& r, auto field) { PuzzleFields(r, field); }) ||
            !GetRecordMap(in, &zenRecords, kZenRecordSize, [](FProfileZenRecord& r, auto field) { ZenFields(r, field); }))
            return;
        if (!GetTaskKeys(in, &newTasksShown) || !GetTaskKeys(in, &taskDialogsShown) || !GetTaskKeys(in, &taskDescsShown))
            return;
        if (!GetIntList(in, [this](int32_t type) { helpShownTypes.insert(type); }))
            return;
        for (int32_t& flag : flags)
            if (!in.GetI32(&flag))
                return;
        if (!GetIntList(in, [this](int32_t id) { achievements.push_back(id); }))
            return;
        // Each world is read into a temporary and copied only when all six fields were read, so a
        // truncated world keeps its previous values instead of half-read ones.
        for (FProfileWorldRecord& world : worlds) {
            FProfileWorldRecord read;
            if (!in.GetU8(&read.enabled) || !in.GetU8(&read.unchanged) || !in.GetI32(&read.pedestal) ||
                !in.GetI32(&read.levelsWith1) || !in.GetI32(&read.levelsWith2) || !in.GetI32(&read.levelsWith3))
                return;
            world = read;
        }
    }();
    fclose(file);
    // This overrides the stored position, even after an early stop, and sets (-1, -1) when there
    // is no level record.
    GetFurthestLevel(&positionWorld, &positionLevel);
}
