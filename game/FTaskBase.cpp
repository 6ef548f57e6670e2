/*
 * Holds what every task kind shares: progress, the done and expired flags, dialog keys, the font
 * and the arcade parameter machinery. Kinds describe their parameters only through GetParam, and
 * the counting, stepping, naming and formatting here all go back to it by index. Save and Load
 * handle only the shared keys; kinds call them first and then add their own.
 */
#include "game/FTaskBase.h"

#include "engine/CKEMFont.h"
#include "engine/CKEMResourceManager.h"
#include "engine/FIniFile.h"
#include "game/Brevant.h"
#include "game/FColors.h"
#include "game/FGameText.h"
#include "game/FLevel.h"
#include "game/FMath.h"

#include <algorithm>
#include <cmath>

FTaskBase::FTaskBase(int32_t type, int32_t colour)
    : colour(colour)
    , type(type)
{
}

void FTaskBase::Reset()
{
    // Only the per-attempt state is cleared; target, colour, dialogs and optional stay as loaded.
    progress = 0.0f;
    done = 0;
    expired = 0;
}

int32_t FTaskBase::DrawProgress(float x, float y, int32_t alignment)
{
    // The line is made even when it cannot be drawn: making it is what
    // notices a time that has run out.
    std::string line;
    // The line is formatted before the font is checked, so a time task can still mark itself
    // expired without a font.
    FormatProgress(&line);
    if (CKEMFont* shown = GetFont(font)) {
        shown->SetAlignment(uint32_t(alignment));
        shown->DrawTextF(x, y, 0xFFFFFFFF, "%s", line.c_str());
    }
    return 1;
}

void FTaskBase::FormatTarget(std::string* out, const int32_t* value)
{
    if (out)
        *out = FormatText("%d", value ? *value : GetTarget());
}

uint32_t FTaskBase::GetColorValue() const
{
    return ::GetColorValue(colour);
}

bool FTaskBase::GetParam(int32_t index, Param* param)
{
    (void)index;
    (void)param;
    return false;
}

int32_t FTaskBase::GetParamCount()
{
    Param param;
    int32_t count = 0;
    // Counting stops at the first index GetParam refuses, so indices must run from 0 without gaps.
    // A kind with one parameter gives 1; the base gives 0.
    while (GetParam(count, &param))
        ++count;
    return count;
}

void FTaskBase::StepParam(int32_t index, int32_t direction)
{
    Param p;
    if (!GetParam(index, &p))
        return;
    // An integer field takes precedence over seconds. For example, a seconds parameter of 120 with
    // step 10 and bounds 10..240 goes to 130 on an increase and stays at 240 once there.
    if (p.value)
        *p.value = std::clamp(*p.value + direction * p.step, p.lo, p.hi);
    else if (p.seconds)
        *p.seconds = std::clamp(*p.seconds + float(direction * p.step), float(p.lo), float(p.hi));
}

void FTaskBase::GetParamName(int32_t index, std::string* out)
{
    Param p;
    if (!out)
        return;
    if (!GetParam(index, &p))
        out->clear();
    else
        *out = p.fixedName ? p.name : GetGameString(p.name);
}

void FTaskBase::GetParamValue(int32_t index, std::string* out)
{
    Param p;
    if (!out)
        return;
    if (!GetParam(index, &p))
        out->clear();
    else if (p.seconds)
        FormatGameString(out, "time_frm_p", TruncToInt(*p.seconds));
    else
        *out = FormatText("%d", p.value ? *p.value : 0);
}

void FTaskBase::Save(const char* section, FIniFile& ini)
{
    ini.SetString(section, "optional", optional ? "true" : "false");
    ini.SetString(section, "dialog", dialog.c_str());
    ini.SetString(section, "dialog_before", dialogBefore.c_str());
    ini.SetString(section, "dialog_after", dialogAfter.c_str());
}

int32_t FTaskBase::Load(const char* section, FIniFile& ini)
{
    // Missing keys give false and empty dialogs, so Load overwrites whatever the task held before.
    optional = ini.GetBool(section, "optional", 0);
    dialog = ini.GetString(section, "dialog", "");
    dialogBefore = ini.GetString(section, "dialog_before", "");
    dialogAfter = ini.GetString(section, "dialog_after", "");
    return 1;
}

const FStatistics* FTaskBase::StatisticsOf(FLevel* level)
{
    return level ? level->GetStatistics() : nullptr;
}

int32_t FTaskBase::LoadFont(const char* name)
{
    // Without the resource manager (or the file) there is no font, and
    // progress lines are made but not drawn.
    int32_t id = -1;
    if (g_pResourceManager)
        g_pResourceManager->LoadFont(name, &id);
    return id;
}

CKEMFont* FTaskBase::GetFont(int32_t id)
{
    return g_pResourceManager ? g_pResourceManager->GetFont(id) : nullptr;
}

std::string FTaskBase::NumberText(int32_t n)
{
    return FormatText("%d", n);
}

bool FTaskBase::HasCurrentProfile()
{
    // Without the application (tests, tools) the level plays as a player's would.
    Brevant* app = Brevant::GetSingletonPtr();
    // Returns true when no application object exists, and otherwise only when it has a profile.
    return !app || app->GetProfile();
}
