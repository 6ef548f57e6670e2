// The results and awards screen of the current profile: totals, a column per
// cube colour, the award icons (dimmed until earned), the ribbon for
// mastering every level, and the reveal of newly earned awards, which fly in
// one after another, each followed by its description.
#pragma once

#include "engine/ui/CKEMUIDialog.h"
#include "game/screens/FScreen.h"

#include <memory>
#include <string>
#include <vector>

class CKEMUIStatic;
class FAnimationSet;
class FPercentColumn;
class FAchievement;

class FHighScoresDlg : public FScreen<CKEMUIDialog> {
public:
    static constexpr int32_t kColumns = 6;

    explicit FHighScoresDlg(CKEMUIControl* parent);
    ~FHighScoresDlg() override;
    CKEMUI_DECLARE_CLASS();

    int32_t OnLoaded() override;
    int32_t OnAfterRedraw(CKEMUIMessage* message) override;
    int32_t OnGainDraw() override;
    int32_t OnUpdate(CKEMUIMessage* message) override;
    // A click on an earned award opens its description.
    int32_t OnMouseKeyDown(CKEMUIMessage* message) override;
    int32_t OnPressed(CKEMUIMessage* message) override;
    // The mouse entering and leaving an award icon.
    int32_t OnOtherMessage(CKEMUIMessage* message) override;

    // Whole percentages of the six colours; the first largest takes what integer division left over.
    static void Percentages(const int32_t cubes[kColumns], int32_t percent[kColumns]);

    FAchievement* GetHoveredAward() const { return hoveredAward; }
    CKEMUIControl* GetRevealing() const { return revealing; }
    bool IsRevealDone() const { return revealDone; }
    const std::vector<std::string>& GetIconNames() const { return iconNames; }

private:
    void BuildAwardGrid();
    void FillTexts();
    void StartReveal(int32_t index);
    void Sparkle(CKEMUIControl* icon, int32_t count);
    void LoadSparkle();
    void ShowDescription(FAchievement* award);

    CKEMUIControl* back = nullptr;
    CKEMUIStatic* awardDesc = nullptr;
    CKEMUIControl* awardTemplate = nullptr;
    FPercentColumn* columns[kColumns] = {};
    CKEMUIControl* clouds[3] = {};
    std::vector<std::string> iconNames;
    FAchievement* hoveredAward = nullptr;

    int32_t nextReveal = 0;
    CKEMUIControl* revealing = nullptr;
    float revealTimer = 0;
    float home[4] = {};
    bool revealDone = false;
    float sparkleTimer = 0;
    std::unique_ptr<FAnimationSet> sparkles;
    int32_t sparkleDefinition = 0;
    int32_t sparkleTexture = -1;
    bool sparkleLoaded = false;
};
