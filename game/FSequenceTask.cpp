/*
 * A target task won by removing groups in a colour sequence a given number of times. The sequence
 * is stored as letters, mapped through kLetters into colours to match and cube-font glyphs to
 * show. Update compares the statistics' recent groups with the colours and counts a match at most
 * once per run of groups. Save and Load keep the letters beside the base task's settings.
 */
#include "game/FSequenceTask.h"

#include "engine/FIniFile.h"
#include "game/FColors.h"
#include "game/FGameText.h"
#include "game/FStatistics.h"

#include <algorithm>

namespace {

const FTargetTask::Kind kSequence = {
    .title = "task_seq_count", .targetKey = "count",
    .targetKeeps = true, .colourKey = FTargetTask::NO_COLOUR_KEY,
    .goal = "task_seq_p", .reached = "task_seq_p2", .descriptionAsText = false,
    .best = "task_seq_best_p", .bestAsText = false,
    .remaining = nullptr, .remainingAsText = false,
    .paramName = "task_seq",
    .step = 1, .lo = 1, .hi = 100,
};

struct Letter {
    char letter;
    int32_t colour;
    unsigned char glyph; // the cube font's character of the colour
};

// Each row maps a sequence letter to its colour and the cube-font glyph drawn for it.
const Letter kLetters[] = {
    {'b', FCOLOR_BLUE, 127},   {'r', FCOLOR_RED, 128}, {'y', FCOLOR_YELLOW, 129},
    {'w', FCOLOR_WHITE, 130},  {'m', FCOLOR_MAGENTA, 131}, {'g', FCOLOR_GREEN, 132},
};

} // namespace

// Colours not in the table give '\0'.
char CubeGlyphOf(int32_t colour)
{
    for (const Letter& l : kLetters)
        if (l.colour == colour)
            return char(l.glyph);
    return '\0';
}

// Bases initialise before members, so current takes the target the base has just set.
FSequenceTask::FSequenceTask()
    : FTargetTask(FTASK_SEQUENCE, FCOLOR_ANY, 3, kSequence)
    , current(target)
{
    font = LoadFont("newf_cubes_r.fnt");
    SetSequence("rgb");
}

void FSequenceTask::SetSequence(const char* newLetters)
{
    // A null sequence becomes empty, so no colours are matched.
    letters = newLetters ? newLetters : "";
    text.clear();
    colours.clear();
    for (char c : letters) {
        const Letter* found = std::find_if(std::begin(kLetters), std::end(kLetters),
                                           [c](const Letter& l) { return l.letter == c; });
        const bool known = found != std::end(kLetters);
        // An unknown letter counts as green but is shown as itself: "rxb" matches red, green,
        // blue.
        colours.push_back(known ? found->colour : FCOLOR_GREEN);
        text.push_back(known ? char(found->glyph) : c);
    }
}

void FSequenceTask::Reset()
{
    FTargetTask::Reset();
    current = target;
    matched = 0;
    nextCheck = 0;
}

void FSequenceTask::Update(float dt, FLevel* level)
{
    const FStatistics* stats = StatisticsOf(level);
    (void)dt;
    if (!stats)
        return;
    const int32_t n = stats->GetGroupCount();
    // After a match at 10 groups with "rgb", checks pause until 13 groups, so one removal cannot
    // match twice.
    if (nextCheck > n || !stats->MatchesColorSequence(colours))
        return;
    ++matched;
    // The remainder stops at 0 even if matches go on.
    current = std::max(0, current - 1);
    nextCheck = n + int32_t(colours.size());
    if (current == 0)
        done = 1;
    // A target of 0 or less shows the task as complete.
    progress = target > 0 ? std::min(1.0f, Part(matched)) : 1.0f;
}

int32_t FSequenceTask::Counted(const FStatistics& stats) const
{
    (void)stats;
    return matched;
}

void FSequenceTask::GetDescription(std::string* out, FLevel* level)
{
    const FStatistics* stats = StatisticsOf(level);
    // Inside a running level it shows the matches so far; otherwise it shows the target.
    FormatGameString(out, stats ? "task_seq_p2" : "task_seq_p", stats ? matched : target, text.c_str());
}

void FSequenceTask::FormatProgress(std::string* out)
{
    FormatGameString(out, done ? "task_seq_cmpl_p" : "task_seq_rem_p", done ? target : current, text.c_str());
}

void FSequenceTask::Save(const char* section, FIniFile& ini)
{
    FTargetTask::Save(section, ini);
    ini.SetString(section, "seq", letters.c_str());
}

int32_t FSequenceTask::Load(const char* section, FIniFile& ini)
{
    FTargetTask::Load(section, ini);
    // GetString may return the default pointer into letters, which SetSequence overwrites, so the
    // text is copied first.
    SetSequence(std::string(ini.GetString(section, "seq", letters.c_str())).c_str());
    // Always reports success, even when the section holds no sequence.
    return 1;
}
