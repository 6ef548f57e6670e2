// The statistics of one level attempt and, summed, of a player profile:
// score, cubes, groups, combos, perfects, rows, panics, misses, clicks and
// play time. The running level owns the record of its attempt; the board's
// removal scores every group through AddGroup, which also keeps the combo
// chain, its multiplier and the "BIG!", "HUGE!" and "CLEARED!" texts. Tasks
// and achievements read it; the profile keeps two and stores the total with
// Write and Read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class FModelBase;
class FScoringRules;

// One removed group.
struct FGroupRecord {
    int32_t size;
    int32_t colour; // 0..5
};

class FStatistics {
public:
    // Everything 0, empty lists and text, the multiplier free to fall.
    FStatistics();
    FStatistics(const FStatistics& other) = default;
    FStatistics& operator=(const FStatistics& other) = default;
    ~FStatistics() = default;

    // Counters, per-colour arrays, multiplier and time to 0; the lists,
    // decayActive and comboText stay.
    void Reset();
    // Copies the 32-bit counters (score to clicks) only.
    void Assign(const FStatistics& other);
    // Adds the counters, cubes per colour and time; keeps the larger of each
    // biggest group and longest combo.
    void Accumulate(const FStatistics& other);

    // The stored form: 31 little-endian 4-byte values, no header. false when
    // the file takes or gives fewer bytes; a short read changes nothing.
    bool Write(FILE* file) const;
    bool Read(FILE* file);

    // Scores one removed group of size cubes of colour (0..5) from board under
    // rules, plays its sounds and writes "BIG!", "HUGE!", "CLEARED!" or
    // nothing to text; returns the points added.
    int32_t AddGroup(FModelBase* board, int32_t size, int32_t colour, std::string* text, FScoringRules& rules);
    void AddScore(int32_t n) { score += n; }
    int32_t AddLines(int32_t n) { return lines += n; }
    int32_t AddPerfect() { return ++perfects; }
    int32_t RaiseBiggestGroup(int32_t n);
    int32_t RaiseLongestCombo(int32_t n);
    // Held within the 32-bit range: a profile's totals add every attempt's panics.
    int32_t AddPanics(int32_t n);
    int32_t AddMisses(int32_t n) { return misses += n; }
    void AddGrows(int32_t n) { grows += n; }
    void AddClicks(int32_t n) { clicks += n; }
    // Changes the multiplier within 0..7.5; a fall is ignored while a chain
    // holds it (decayActive 0). Returns the multiplier.
    float AddMultiplier(float delta);
    float AddRawTime(float dt) { return time += dt; }
    // Play time, and the multiplier's fall with it (rules' configDecSpeed)
    // once a chain is broken.
    void AddTime(float dt, const FScoringRules& rules);

    int32_t GetScore() const { return score; }
    int32_t GetLines() const { return lines; }
    int32_t GetPerfects() const { return perfects; }
    int32_t GetBiggestGroup() const { return biggestGroup; }
    int32_t GetLongestCombo() const { return longestCombo; }
    int32_t GetCombos() const { return combos; }
    int32_t GetPanics() const { return panics; }
    int32_t GetMisses() const { return misses; }
    int32_t GetGrows() const { return grows; }
    int32_t GetClicks() const { return clicks; }
    float GetMultiplier() const { return multiplier; }
    float GetTime() const { return time; }
    const char* GetComboText() const { return comboText.c_str(); }
    bool IsDecayActive() const { return decayActive != 0; }

    // Per colour 0..5; 7 gives the all-colours value, any other colour 0.
    int32_t GetCubes(int32_t colour) const;
    int32_t GetBiggestGroupByColor(int32_t colour) const;
    int32_t GetLongestComboByColor(int32_t colour) const;

    int32_t GetGroupCount() const { return int32_t(allGroups.size()); }
    // Removed groups of at least minSize cubes of colour (7: any colour).
    int32_t CountGroups(int32_t minSize, int32_t colour) const;
    // True when the last removals, oldest first, have exactly these colours.
    bool MatchesColorSequence(const std::vector<int32_t>& colours) const;

    const std::vector<FGroupRecord>& GetRecentGroups() const { return recentGroups; }
    const std::vector<FGroupRecord>& GetAllGroups() const { return allGroups; }

    // recentGroups is trimmed by trimBy of its oldest records once it holds
    // more than recentLimit, so the chain walk stays short.
    static constexpr size_t recentLimit = 1024;
    static constexpr size_t trimBy = 512;
    static constexpr int32_t maxChain = 8;
    static constexpr float maxMultiplier = 7.5f;

private:
    // The chain that the newest record closes: 1 plus the records of its
    // colour right before it, at most maxChain.
    int32_t ChainLength() const;
    void ScoreChain(int32_t colour, FScoringRules& rules);
    template <typename Self, typename Field>
    static void ForEachStored(Self& self, Field field);

    int32_t score;
    int32_t reserved1, reserved2, reserved3; // nothing sets them; kept and stored like the others
    int32_t cubes;
    int32_t cubesByColor[6];
    int32_t lines;
    int32_t perfects;
    int32_t biggestGroup;
    int32_t biggestGroupByColor[6];
    int32_t longestCombo;
    int32_t longestComboByColor[6];
    int32_t combos;
    int32_t panics;
    int32_t misses;
    int32_t grows;
    int32_t clicks;
    std::vector<FGroupRecord> recentGroups;
    std::vector<FGroupRecord> allGroups;
    float multiplier;
    int32_t decayActive;
    float time;
    std::string comboText;
};

// Base points of a group of size cubes: each further cube is worth 1 up to 3
// cubes, then 3, 7, 13, 23, 38, 68 and from 50 cubes on 118.
int64_t GroupBasePoints(int32_t size);
