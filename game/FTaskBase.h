// A task: the goal of one level attempt (survive a time, remove cubes, reach
// a score, ...). A level owns its tasks, read from its ".lvl" file; the
// running level updates the current one every fixed step, the task reading
// the attempt's statistics from it, and draws its progress line; level control records the best
// value of each in the profile; the screens show titles, descriptions,
// targets and bests; the arcade set-up creates tasks and steps their
// parameters. Every text comes from the string table by key.
#pragma once

#include <cstdint>
#include <string>

class CKEMFont;
class FIniFile;
class FLevel;
class FStatistics;

enum FTaskType : int32_t {
    FTASK_TIME = 0,
    FTASK_CUBES = 1,
    FTASK_SCORES = 2,
    FTASK_LINES = 3,
    FTASK_PERFECTS = 4,
    FTASK_MATCH = 5,
    FTASK_COMBOS = 6,
    FTASK_XCOMBO = 7,
    FTASK_MATCH_COUNT = 8,
    FTASK_SEQUENCE = 9,
    FTASK_TYPE_COUNT = 10,
};

class FTaskBase {
public:
    virtual ~FTaskBase() = default;

    // At the start of each attempt: nothing reached yet.
    virtual void Reset();
    // One fixed step of play in the running level. Only the current task is
    // updated. done, once set, stays until Reset.
    virtual void Update(float dt, FLevel* level) = 0;
    // The in-game progress line at (x, y) in white; nothing is drawn without
    // its font. Always 1.
    virtual int32_t DrawProgress(float x, float y, int32_t alignment);
    virtual const char* GetTitle() = 0;
    // With the running level, what its attempt has reached; with null, the goal.
    virtual void GetDescription(std::string* out, FLevel* level) = 0;
    // "%d" of value, or of the target when value is null.
    virtual void FormatTarget(std::string* out, const int32_t* value);
    // The profile's best value of this task as text.
    virtual void FormatBest(std::string* out, const int32_t* best) = 0;
    // Raises the profile's best value with the level's attempt's.
    virtual void UpdateBest(int32_t* best, FLevel* level) = 0;
    virtual void SetTarget(const int32_t* value) = 0;
    virtual int32_t GetTarget() { return -1; }
    virtual int32_t GetSecondParam() { return -1; }

    // The parameters that the arcade set-up steps; each step stays within
    // the parameter's bounds. An index out of range does nothing.
    virtual int32_t GetParamCount();
    virtual void IncParam(int32_t index) { StepParam(index, +1); }
    virtual void DecParam(int32_t index) { StepParam(index, -1); }
    virtual void GetParamName(int32_t index, std::string* out);
    virtual void GetParamValue(int32_t index, std::string* out);

    // A new task of the same kind with the same goal, texts and progress.
    virtual FTaskBase* Clone() const = 0;
    // The task's keys in section of a level file.
    virtual void Save(const char* section, FIniFile& ini);
    // Missing keys leave the kind's defaults. Always 1.
    virtual int32_t Load(const char* section, FIniFile& ini);

    // The progress line's text. Drawing it is what lets the time kind notice
    // that its time has run out.
    virtual void FormatProgress(std::string* out) = 0;

    int32_t GetType() const { return type; }
    int32_t GetColor() const { return colour; }
    uint32_t GetColorValue() const;
    bool IsDone() const { return done != 0; }
    bool IsOptional() const { return optional != 0; }
    bool IsExpired() const { return expired != 0; }
    float GetProgress() const { return progress; }
    // Developer keys of the build with cheats only.
    void MarkDone() { done = 1; }
    const char* GetDialog() const { return dialog.c_str(); }
    const char* GetDialogBefore() const { return dialogBefore.c_str(); }
    const char* GetDialogAfter() const { return dialogAfter.c_str(); }

protected:
    FTaskBase(int32_t type, int32_t colour);
    FTaskBase(const FTaskBase& other) = default;
    FTaskBase& operator=(const FTaskBase&) = delete;

    // One parameter of the arcade set-up: an integer field or whole seconds.
    struct Param {
        const char* name = nullptr; // string-table key
        bool fixedName = false;     // name is shown as it stands
        int32_t* value = nullptr;
        float* seconds = nullptr;
        int32_t step = 0, lo = 0, hi = 0;
    };
    // A copy of task that has not expired, for Clone.
    template <typename Kind>
    static Kind* CloneTask(const Kind& task)
    {
        Kind* copy = new Kind(task);
        copy->expired = 0;
        return copy;
    }

    // The parameter index; false past the kind's last one.
    virtual bool GetParam(int32_t index, Param* param);
    void StepParam(int32_t index, int32_t direction);

    // The attempt's record of level; null without a level.
    static const FStatistics* StatisticsOf(FLevel* level);
    // A font by name through the resource manager; -1 when it is missing.
    static int32_t LoadFont(const char* name);
    // The font of an id; null when it is missing.
    static CKEMFont* GetFont(int32_t id);
    // The decimal digits of n, for texts that take a number as a string.
    static std::string NumberText(int32_t n);
    // Whether the application has a current profile (the scores kind resets
    // its remainder only then).
    static bool HasCurrentProfile();

    int32_t colour;
    int32_t done = 0;
    int32_t optional = 0;
    int32_t expired = 0;
    int32_t type;
    float progress = 0.0f;
    std::string dialog;
    std::string dialogBefore;
    std::string dialogAfter;
    int32_t font = -1;
};
