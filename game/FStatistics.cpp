/*
 * Keeps the counters of FStatistics and scores removed groups. AddGroup plays the click and size
 * sounds and records the group in both lists. It then either scores a board clear or lets
 * ScoreChain judge the colour chain and move the multiplier. Last, it adds base points scaled by 1
 * plus the multiplier. Write and Read share ForEachStored, so the file order is set in one place;
 * grows, clicks, the multiplier and the lists are not stored. The chain code and AddTime share
 * decayActive: a chain holds the multiplier, and a broken chain lets it fall.
 */
#include "game/FStatistics.h"

#include "game/FColors.h"
#include "game/FModelBase.h"
#include "game/FGameSound.h"
#include "game/FGameText.h"
#include "game/FMath.h"
#include "game/FRandom.h"
#include "game/FScoringRules.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// 31 values of 4 bytes each: twelve counters, the time and three arrays of six.
constexpr size_t kStoredSize = 124;

// N comes from the array's type, so a name added to a list can be picked with no other change.
template <size_t N>
void PlayOneOf(const char* const (&names)[N])
{
    PlayGameSound(names[RandomInt(0, int32_t(N))]);
}

// Whether the group emptied its board; without a board nothing is cleared.
bool BoardCleared(FModelBase* board)
{
    return board && !board->HasCubes();
}

// The byte order is fixed little-endian, independent of the host's byte order.
void PutLE(unsigned char* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = (unsigned char)(value >> (8 * i));
}

uint32_t GetLE(const unsigned char* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

uint32_t Bits(int32_t value) { return uint32_t(value); }
// The Bits and FromBits overloads are chosen by the field's type, so one lambda in Write and one
// in Read handle both the int and the float fields.
uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}
void FromBits(uint32_t bits, int32_t& value) { value = int32_t(bits); }
void FromBits(uint32_t bits, float& value) { std::memcpy(&value, &bits, 4); }

} // namespace

// Every stored value in the stored order; Write and Read share it.
template <typename Self, typename Field>
void FStatistics::ForEachStored(Self& self, Field field)
{
    // Every pointer in one braced list must share a type, so the float time is handled separately
    // after them.
    for (auto* v : {&self.score, &self.reserved1, &self.reserved2, &self.reserved3, &self.cubes, &self.lines,
                    &self.perfects, &self.biggestGroup, &self.longestCombo, &self.combos, &self.panics,
                    &self.misses})
        field(*v);
    field(self.time);
    for (auto* array : {&self.cubesByColor, &self.biggestGroupByColor, &self.longestComboByColor})
        for (auto& v : *array)
            field(v);
}

FStatistics::FStatistics()
    : decayActive(1)
{
    Reset();
}

void FStatistics::Reset()
{
    score = reserved1 = reserved2 = reserved3 = 0;
    cubes = lines = perfects = biggestGroup = longestCombo = combos = 0;
    panics = misses = grows = clicks = 0;
    std::fill(std::begin(cubesByColor), std::end(cubesByColor), 0);
    std::fill(std::begin(biggestGroupByColor), std::end(biggestGroupByColor), 0);
    std::fill(std::begin(longestComboByColor), std::end(longestComboByColor), 0);
    multiplier = 0.0f;
    time = 0.0f;
}

void FStatistics::Assign(const FStatistics& other)
{
    score = other.score;
    reserved1 = other.reserved1;
    reserved2 = other.reserved2;
    reserved3 = other.reserved3;
    cubes = other.cubes;
    std::copy(std::begin(other.cubesByColor), std::end(other.cubesByColor), cubesByColor);
    lines = other.lines;
    perfects = other.perfects;
    biggestGroup = other.biggestGroup;
    std::copy(std::begin(other.biggestGroupByColor), std::end(other.biggestGroupByColor), biggestGroupByColor);
    longestCombo = other.longestCombo;
    std::copy(std::begin(other.longestComboByColor), std::end(other.longestComboByColor), longestComboByColor);
    combos = other.combos;
    panics = other.panics;
    misses = other.misses;
    grows = other.grows;
    clicks = other.clicks;
}

void FStatistics::Accumulate(const FStatistics& other)
{
    // A profile's totals stop at the 32-bit limits instead of wrapping.
    const std::pair<int32_t*, int32_t> sums[] = {
        {&score, other.score}, {&reserved1, other.reserved1}, {&reserved2, other.reserved2},
        {&reserved3, other.reserved3}, {&cubes, other.cubes}, {&lines, other.lines},
        {&perfects, other.perfects}, {&combos, other.combos}, {&panics, other.panics},
        {&misses, other.misses}, {&grows, other.grows}, {&clicks, other.clicks}};
    for (auto [total, part] : sums)
        *total = SaturatingAdd(*total, part);
    time += other.time;
    biggestGroup = std::max(biggestGroup, other.biggestGroup);
    longestCombo = std::max(longestCombo, other.longestCombo);
    for (int i = 0; i < FCOLOR_COUNT; ++i) {
        cubesByColor[i] = SaturatingAdd(cubesByColor[i], other.cubesByColor[i]);
        biggestGroupByColor[i] = std::max(biggestGroupByColor[i], other.biggestGroupByColor[i]);
        longestComboByColor[i] = std::max(longestComboByColor[i], other.longestComboByColor[i]);
    }
}

bool FStatistics::Write(FILE* file) const
{
    if (!file)
        return false;
    unsigned char block[kStoredSize];
    unsigned char* at = block;
    auto put = [&at](auto value) {
        PutLE(at, Bits(value));
        at += 4;
    };
    ForEachStored(*this, put);
    return fwrite(block, 1, sizeof block, file) == sizeof block;
}

bool FStatistics::Read(FILE* file)
{
    unsigned char block[kStoredSize];
    if (!file || fread(block, 1, sizeof block, file) != sizeof block)
        return false;
    const unsigned char* at = block;
    auto get = [&at](auto& value) {
        FromBits(GetLE(at), value);
        at += 4;
    };
    ForEachStored(*this, get);
    return true;
}

int32_t FStatistics::AddPanics(int32_t n)
{
    return panics = SaturatingAdd(panics, n);
}

int32_t FStatistics::RaiseBiggestGroup(int32_t n)
{
    return biggestGroup = std::max(biggestGroup, n);
}

int32_t FStatistics::RaiseLongestCombo(int32_t n)
{
    return longestCombo = std::max(longestCombo, n);
}

float FStatistics::AddMultiplier(float delta)
{
    // Only a fall is blocked by a holding chain; a rise always applies.
    if (delta < 0.0f && decayActive == 0)
        return multiplier;
    multiplier = std::clamp(multiplier + delta, 0.0f, maxMultiplier);
    return multiplier;
}

void FStatistics::AddTime(float dt, const FScoringRules& rules)
{
    time += dt;
    // With configDecSpeed 0.5 and dt 0.02, the multiplier drops by 0.01 unless a chain holds it.
    AddMultiplier(-rules.configDecSpeed * dt);
}

int32_t FStatistics::GetCubes(int32_t colour) const
{
    if (colour == FCOLOR_ANY)
        return cubes;
    // IsCubeColor guards the array index, so other colours read 0 instead of reading past the
    // arrays.
    return IsCubeColor(colour) ? cubesByColor[colour] : 0;
}

int32_t FStatistics::GetBiggestGroupByColor(int32_t colour) const
{
    if (colour == FCOLOR_ANY)
        return biggestGroup;
    return IsCubeColor(colour) ? biggestGroupByColor[colour] : 0;
}

int32_t FStatistics::GetLongestComboByColor(int32_t colour) const
{
    if (colour == FCOLOR_ANY)
        return longestCombo;
    return IsCubeColor(colour) ? longestComboByColor[colour] : 0;
}

int32_t FStatistics::CountGroups(int32_t minSize, int32_t colour) const
{
    // Counts over allGroups, which is never trimmed, so groups from before a trim of recentGroups
    // still count.
    return int32_t(std::count_if(allGroups.begin(), allGroups.end(), [&](const FGroupRecord& g) {
        return g.size >= minSize && (colour == FCOLOR_ANY || g.colour == colour);
    }));
}

bool FStatistics::MatchesColorSequence(const std::vector<int32_t>& colours) const
{
    // More colours than removals can never match; an empty colour list always matches.
    if (colours.size() > allGroups.size())
        return false;
    // With removals red, green, blue and colours green, blue, first is 1 and both compare equal.
    const size_t first = allGroups.size() - colours.size();
    for (size_t i = 0; i < colours.size(); ++i)
        if (allGroups[first + i].colour != colours[i])
            return false;
    return true;
}

int32_t FStatistics::ChainLength() const
{
    // recentGroups must not be empty. ScoreChain, the only caller, runs just after AddGroup pushes
    // the new group.
    const int32_t colour = recentGroups.back().colour;
    int32_t chain = 1;
    // Walks back from the record before the newest. Colours green, red, red, red give 3, and the
    // walk stops at 8 however long the run is.
    for (size_t i = recentGroups.size() - 1; i-- > 0 && chain < maxChain;) {
        if (recentGroups[i].colour != colour)
            break;
        ++chain;
    }
    return chain;
}

void FStatistics::ScoreChain(int32_t colour, FScoringRules& rules)
{
    static const char* const kComboSounds[] = {"combo0", "combo1", "combo2", "combo3",
                                               "combo4", "combo5", "combo6", "combo7"};
    const int32_t chain = ChainLength();

    // A multiplier under 0.5 jumps straight to 1.5 on any chain of two. From 0.5 up, a chain needs
    // three to add 1, within the 7.5 cap.
    if (multiplier + 1.0 < 1.5) {
        if (chain >= 2)
            multiplier = 1.5f;
    } else if (chain >= 3) {
        AddMultiplier(1.0f);
    }
    rules.NoteRemovedColor(colour);

    if (chain < 2) {
        // Decay is switched on before the drop because AddMultiplier ignores a fall while it is
        // off.
        decayActive = 1;
        // A level drop-down of 0 or more takes precedence; a negative level value selects the
        // configured one.
        const float drop = rules.levelDropDawn > -0.00001f ? rules.levelDropDawn : rules.configDropDawn;
        AddMultiplier(-drop);
        return;
    }
    decayActive = 0;
    longestCombo = std::max(longestCombo, chain);
    if (IsCubeColor(colour))
        longestComboByColor[colour] = std::max(longestComboByColor[colour], chain);
    comboText = chain >= maxChain ? std::string(" X8") : FormatText(" X%d", chain);
    // Chains reach here only from 2 up, so the sounds used are combo2 to combo7, and chains of 7
    // and 8 share combo7.
    PlayGameSound(kComboSounds[std::min(chain, maxChain - 1)]);
    ++combos;
}

int32_t FStatistics::AddGroup(FModelBase* board, int32_t size, int32_t colour, std::string* text,
                              FScoringRules& rules)
{
    static const char* const kClickSounds[] = {"click0", "click1", "click2", "click3", "click4", "click5"};
    static const char* const kPerfectSounds[] = {"perfect0", "perfect1"};
    std::string ignored;
    // Callers may pass null; the texts then go to a local string.
    if (!text)
        text = &ignored;

    text->clear();
    PlayOneOf(kClickSounds);
    if (size > rules.bigGroup) {
        const bool huge = size > rules.hugeGroup;
        *text = huge ? "HUGE!" : "BIG!";
        PlayGameSound(huge ? "big_group1" : "big_group0");
    }
    comboText.clear();
    // Sounds and texts come before this check, so a size under 1 still plays them but records and
    // scores nothing.
    if (size < 1)
        return 0;

    // Colours outside the board's six count in the totals only.
    const bool known = IsCubeColor(colour);
    biggestGroup = std::max(biggestGroup, size);
    if (known)
        biggestGroupByColor[colour] = std::max(biggestGroupByColor[colour], size);

    allGroups.push_back({size, colour});
    recentGroups.push_back({size, colour});
    if (recentGroups.size() > recentLimit)
        recentGroups.erase(recentGroups.begin(), recentGroups.begin() + trimBy);

    int32_t bonus = 0;
    // A clear adds a bonus of five times minScoreFx and replaces BIG!/HUGE! with CLEARED!, and it
    // leaves the chain and the multiplier unchanged. With a single record there is no chain to
    // judge, so ScoreChain is skipped.
    if (BoardCleared(board) && rules.perfectsEnabled) {
        ++perfects;
        bonus = 5 * rules.minScoreFx;
        *text = "CLEARED!";
        PlayOneOf(kPerfectSounds);
        ++combos;
    } else if (recentGroups.size() > 1) {
        ScoreChain(colour, rules);
    }

    cubes += size;
    if (known)
        cubesByColor[colour] += size;

    // Uses the multiplier after ScoreChain has changed it, so the group that extends a chain
    // already gets the raise. Size 5 has base 9; with multiplier 1.5, 9 × 2.5 = 22.5 truncates to
    // 22.
    const double product = std::trunc(double(GroupBasePoints(size)) * (multiplier + 1.0));
    // Clamped into the int32 range so that the returned points fit the return type.
    const double points = std::clamp(product + bonus, double(std::numeric_limits<int32_t>::min()),
                                     double(std::numeric_limits<int32_t>::max()));
    score += int32_t(points);
    return int32_t(points);
}

int64_t GroupBasePoints(int32_t size)
{
    // Computed in 64 bits so large sizes do not overflow before the caller's clamp. Each threshold
    // adds the extra worth per cube above it. Size 7 gives 3 × 7 - 6 = 15 plus 4 × 7 - 24 = 4, so
    // 19; size 10 gives 46.
    const int64_t s = size;
    int64_t b = s;
    if (s > 3)
        b = 3 * s - 6;
    if (s > 6)
        b += 4 * s - 24;
    if (s > 9)
        b += 2 * (3 * s - 27);
    if (s > 14)
        b += 2 * (5 * s - 70);
    if (s > 19)
        b += 15 * (s - 19);
    if (s > 29)
        b += 30 * (s - 29);
    if (s > 49)
        b += 50 * (s - 49);
    return b;
}
