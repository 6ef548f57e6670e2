/*
 * Implements the cube-removal task on top of the count task. The base class keeps target, current
 * and done, and this class adds the float shown, which eases the progress figure down toward
 * current. Update must run after the base Update so that shown reacts to the count just taken, and
 * Reset puts shown back to the full target. FormatProgress turns shown into the progress line, and
 * DrawProgress draws it, adding the colour's cube glyph beside it when the task asks for one
 * colour.
 */
#include "game/FCubeTask.h"

#include "engine/CKEMFont.h"
#include "game/FColors.h"
#include "game/FSequenceTask.h"
#include "game/FGameText.h"
#include "game/FMath.h"
#include "game/FStatistics.h"

#include <algorithm>

namespace {

const FTargetTask::Kind kCubes = {
    .title = "task_cubes", .targetKey = "cubes",
    .targetKeeps = false, .colourKey = FTargetTask::COLOUR_KEEPS,
    .goal = "task_cubes_p", .reached = "task_cubes_p2", .descriptionAsText = true,
    .best = "task_best_cubes_p", .bestAsText = true,
    .remaining = "task_rem_cubes_p", .remainingAsText = true,
    .paramName = "task_cubes",
    .step = 100, .lo = 100, .hi = 1000,
};

} // namespace

FCubeTask::FCubeTask()
    : FCountTask(FTASK_CUBES, FCOLOR_ANY, 100, kCubes)
    , shown(float(target))
{
    font = LoadFont("font_14_end.fnt");
    glyphFont = LoadFont("newf_cubes_r.fnt");
}

void FCubeTask::Reset()
{
    FCountTask::Reset();
    shown = float(target);
}

void FCubeTask::Update(float dt, FLevel* level)
{
    // Shown never rises here. Once current is below it, shown drops at countDownPerSecond but
    // stops at current: with shown 500, current 440 and dt 0.5 it becomes 460, and the next half
    // second clamps it at 440.
    FCountTask::Update(dt, level);
    if (done)
        shown = 0.0f;
    else if (float(current) < shown)
        shown = std::max(float(current), shown - dt * countDownPerSecond);
}

int32_t FCubeTask::Counted(const FStatistics& stats) const
{
    return stats.GetCubes(colour);
}

void FCubeTask::GetDescription(std::string* out, FLevel* level)
{
    // Stats may be null; it then chooses the "_p" key instead of "_p2" and is passed to Shown as
    // it is.
    const FStatistics* stats = StatisticsOf(level);
    if (colour == FCOLOR_ANY)
        return FTargetTask::GetDescription(out, level);
    FormatGameString(out, stats ? "task_cubes_color_p2" : "task_cubes_color_p", NumberText(Shown(stats)).c_str(),
                     GetColorName(colour));
}

void FCubeTask::FormatProgress(std::string* out)
{
    // Truncation shows 459.7 as 459, so the figure reaches the real count only once shown has been
    // clamped to it.
    const std::string count = NumberText(TruncToInt(shown));
    if (colour == FCOLOR_ANY)
        FormatGameString(out, "task_rem_cubes_p", count.c_str());
    else
        FormatGameString(out, "task_rem_color_cubes_p", GetColorName(colour), count.c_str());
}

int32_t FCubeTask::DrawProgress(float x, float y, int32_t alignment)
{
    std::string line;
    FormatProgress(&line);
    // This local font pointer named shown hides the float member of the same name inside this
    // method.
    CKEMFont* shown = GetFont(font);
    if (!shown)
        return 1;
    shown->SetAlignment(uint32_t(alignment));
    if (colour == FCOLOR_ANY) {
        shown->DrawAlignedF(x, y, 0xFFFFFFFF, 0, 1.0f, "%s", line.c_str());
        return 1;
    }
    // With one colour the text moves 20 to the right to leave room for the glyph, which is drawn
    // at x + 5, 5 higher and at 1.5 scale.
    shown->DrawAlignedF(x + 20.0f, y, 0xFFFFFFFF, 0, 1.0f, "%s", line.c_str());
    if (CKEMFont* glyphs = GetFont(glyphFont)) {
        // The glyph that the sequence kind uses for the colour, so both show the same cube.
        glyphs->SetAlignment(uint32_t(alignment));
        glyphs->DrawAlignedF(x + 5.0f, y - 5.0f, 0xFFFFFFFF, 0, 1.5f, "%c", CubeGlyphOf(colour));
    }
    // The result is 1 on every path, including when a font is missing.
    return 1;
}
