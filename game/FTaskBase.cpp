#include "game/FTaskBase.h"

#include "engine/CKEMFont.h"
#include "engine/CKEMResourceManager.h"
#include "engine/FIniFile.h"
#include "game/FColors.h"
#include "game/FCombosTask.h"
#include "game/FCubeTask.h"
#include "game/FGameText.h"
#include "game/FLinesTask.h"
#include "game/FMatchCountTask.h"
#include "game/FMatchTask.h"
#include "game/FPerfectsTask.h"
#include "game/FScoresTask.h"
#include "game/FSequenceTask.h"
#include "game/FTimeTask.h"
#include "game/FXComboTask.h"

#include <algorithm>
#include <cmath>

FTaskBase::FTaskBase(int32_t type, int32_t colour)
    : colour(colour)
    , type(type)
{
}

void FTaskBase::Reset()
{
    progress = 0.0f;
    done = 0;
    expired = 0;
}

int32_t FTaskBase::DrawProgress(float x, float y, int32_t alignment)
{
    // The line is made even when it cannot be drawn: making it is what
    // notices a time that has run out.
    std::string line;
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
    while (GetParam(count, &param))
        ++count;
    return count;
}

void FTaskBase::StepParam(int32_t index, int32_t direction)
{
    Param p;
    if (!GetParam(index, &p))
        return;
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
        FormatGameString(out, "time_frm_p", Whole(*p.seconds));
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
    optional = ini.GetBool(section, "optional", 0);
    dialog = ini.GetString(section, "dialog", "");
    dialogBefore = ini.GetString(section, "dialog_before", "");
    dialogAfter = ini.GetString(section, "dialog_after", "");
    return 1;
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

int32_t FTaskBase::Whole(float v)
{
    if (!(v > -2147483648.0f))
        return v != v ? 0 : INT32_MIN;
    if (v >= 2147483648.0f)
        return INT32_MAX;
    return int32_t(v);
}

std::string FTaskBase::NumberText(int32_t n)
{
    return FormatText("%d", n);
}

bool FTaskBase::HasCurrentProfile()
{
    // Players always play under a profile; the profile list is not kept yet.
    return true;
}

FTaskBase* CreateTask(int32_t type)
{
    switch (type) {
    case FTASK_TIME:
        return new FTimeTask();
    case FTASK_CUBES:
        return new FCubeTask();
    case FTASK_SCORES:
        return new FScoresTask();
    case FTASK_LINES:
        return new FLinesTask();
    case FTASK_PERFECTS:
        return new FPerfectsTask();
    case FTASK_MATCH:
        return new FMatchTask();
    case FTASK_COMBOS:
        return new FCombosTask();
    case FTASK_XCOMBO:
        return new FXComboTask();
    case FTASK_MATCH_COUNT:
        return new FMatchCountTask();
    case FTASK_SEQUENCE:
        return new FSequenceTask();
    default:
        return nullptr;
    }
}

FTaskBase* ReadTask(const char* section, FIniFile& ini)
{
    FTaskBase* task = CreateTask(ini.GetInt(section, "task_type", FTASK_TIME));
    if (task)
        task->Load(section, ini);
    return task;
}
