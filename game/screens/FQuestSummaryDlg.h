// The quest attempt's summary: books the attempt, grades it with four
// bonuses (longest combo, biggest group, perfects, time) whose icons fly into
// a filling bar, shows the bronze, silver or gold medal the bar reaches and
// books that medal as the level's task. A failed attempt gets the short
// "TRY AGAIN" form without bar or medal.
#pragma once

#include "game/screens/FConfirmDlg.h"
#include "game/screens/FScreenUtil.h"

#include <memory>

class CKEMUIStatic;
class FAnimationSet;

class FQuestSummaryDlg : public FConfirmDlg {
public:
    // Bonus order of the fills and icons.
    enum Bonus : int32_t { COMBO = 0, GROUP = 1, PERFECT = 2, TIME = 3, BONUS_COUNT = 4 };
    // How far the failed form and the rows move the layout, in pixels.
    static constexpr float kFailedShrink = 190.0f;
    static constexpr float kNoRowShrink = 195.0f;
    static constexpr float kOneLineShrink = 100.0f;
    static constexpr float kLoneRowDrop = 25.0f;

    explicit FQuestSummaryDlg(CKEMUIControl* parent);
    ~FQuestSummaryDlg() override;
    CKEMUI_DECLARE_CLASS();

    // Books and grades the attempt and lays the popup out for it; 0.
    int32_t OnLoaded() override;
    // Runs the bar, the flights and the pulses; a held mouse button skips to the end. 0.
    int32_t OnUpdate(CKEMUIMessage* message) override;
    // The popup frame; 0.
    int32_t OnRedraw(CKEMUIMessage* message) override;
    // The filling bar and the flying icons; 0.
    int32_t OnAfterRedraw(CKEMUIMessage* message) override;
    // "why" acts by its own navigation (1); any other press closes and goes on to the owner.
    int32_t OnPressed(CKEMUIMessage* message) override;
    // A click on a hovered bonus icon opens that bonus's explanation; 0.
    int32_t OnMouseKeyDown(CKEMUIMessage* message) override;
    // The mouse entering and leaving the bonus icons; 0.
    int32_t OnOtherMessage(CKEMUIMessage* message) override;

    float GetFill(int32_t bonus) const { return fill[bonus]; }
    float GetTotal() const { return total; }
    float GetTime() const { return t; }
    float GetLength() const { return length; }
    // The row given to a bonus, -1 for none.
    int32_t GetRow(int32_t bonus) const { return row[bonus]; }
    int32_t GetUsedRows() const { return usedRows; }
    int32_t GetMedal() const { return medal; }
    bool IsCompleted() const { return completed; }
    uint32_t GetBarColor() const { return barColor; }
    CKEMUIControl* GetPulsing() const { return pulsing; }
    // The bar's fill at the current time, 0..total.
    float Progress() const;

private:
    void Build();
    void FindControls();
    void SaveRowPlaces();
    // The texts of the task and the time; the seconds the attempt took.
    int32_t FillTexts(int32_t world, int32_t levelId);
    void LoadFlights();
    // Closes the gap the unused bonus rows leave.
    void CloseUpRows();
    void LayOutFailed();
    void LayOutCompleted();
    void GradeBonuses(int32_t seconds);
    void UseRow(int32_t bonus, const char* textKey, int32_t arg);
    void BookMedal(int32_t world, int32_t levelId);
    void Shrink(float d);
    void Skip();
    void ShowRow(int32_t bonus, bool fly);
    void Fly(int32_t bonus, float p);
    void Pulse(CKEMUIControl* control, float size, float speed);
    void SetPulsing(CKEMUIControl* medal);
    void DrawProgress();
    void UpdateBarColor(float p);
    void StartHover(CKEMUIControl* sender);
    void EndHover();
    void LowerMusic();

    CKEMUIStatic* Label(const char* name);

    CKEMUIStatic* taskState = nullptr;
    CKEMUIStatic* worldLevel = nullptr;
    CKEMUIStatic* taskLevel = nullptr;
    CKEMUIStatic* targetVal = nullptr;
    CKEMUIStatic* curVal = nullptr;
    CKEMUIControl* icons[BONUS_COUNT] = {};
    float basePos[BONUS_COUNT][2] = {};
    // Row labels in row order.
    CKEMUIStatic* rowLabels[BONUS_COUNT] = {};
    int32_t row[BONUS_COUNT] = {-1, -1, -1, -1};
    uint8_t groupHasRow = 0;
    int32_t usedRows = 0;
    CKEMUIControl* bronze = nullptr;
    CKEMUIControl* silver = nullptr;
    CKEMUIControl* gold = nullptr;
    CKEMUIControl* pulsing = nullptr;
    FControlRest pulsingRest;
    CKEMUIControl* hovered = nullptr;
    FControlRest hoveredRest;
    CKEMUIControl* bonusLine = nullptr;
    float bonusLineWidth = 0;
    CKEMUIControl* cubeAward = nullptr;
    int32_t progressTexture = -1;
    int32_t lineTexture = -1;
    float fill[BONUS_COUNT] = {};
    float total = 0;
    float t = 0;
    float length = 0;
    float lastFillSound = 0;
    uint32_t barColor = 0xFF935E26;
    uint8_t fullSoundPlayed = 0;
    bool completed = false;
    int32_t medal = 0;
    float startTime = 0;
    std::unique_ptr<FAnimationSet> flights;
    int32_t flyDefinition = 0;
    int32_t flyDefinitionLong = 0;
};
