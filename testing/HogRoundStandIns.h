#pragma once
// Stand-ins for a hidden-object round's score and mechanics (built on their base classes; the real
// ones replace them in the harness), and recording stand-ins of the windows, levels and booster
// tutorial a round reaches through its seams. Header-only: tests that use it link game_hog.

#include "Game/Hog/CHogInterfaceChanger.h"
#include "Game/Hog/CHogMechanicsController.h"
#include "Game/Hog/CHogScore.h"
#include "Game/Services/HogBoosterTutorial.h"
#include "Game/Services/HogRoundLevels.h"
#include "Game/Services/HogRoundWindows.h"

#include <string>
#include <vector>

namespace testing_support
{

// A score whose numbers the test sets. Like the real scores, its gold start lets the changer play
// the intro first, and its gold mode switch tells the changer.
class CHogRoundTestScore : public game::CHogScore
{
public:
    using CHogScore::CHogScore;

    int32_t GetScore() const override { return score; }
    int32_t GetTimeBonus() const override { return timeBonus; }
    int32_t GetMapBoosterBonus() const override { return mapBoosterBonus; }
    int32_t GetMultiplier() const override { return multiplier; }
    float GetComboFraction() const override { return comboFraction; }

    void StartGoldMode(const game::HogGoldMode& settings) override
    {
        goldStarts.push_back(settings);
        if (Changer() == nullptr)
        {
            SetGoldMode(true, settings);
            return;
        }
        Changer()->PlayGoldModeIntro([this, settings] { SetGoldMode(true, settings); });
    }
    void SetGoldMode(bool on, const game::HogGoldMode& settings) override
    {
        CHogScore::SetGoldMode(on, settings);
        if (Changer() != nullptr)
            Changer()->SetGoldMode(on);
    }

    int32_t score = 0;
    int32_t timeBonus = 0;
    int32_t mapBoosterBonus = 0;
    int32_t multiplier = 1;
    float comboFraction = 0.0f;
    std::vector<game::HogGoldMode> goldStarts;
};

// Mechanics that record what boosters ask of them.
class CHogRoundTestMechanics : public game::CHogMechanicsController
{
public:
    void Update(int32_t elapsedMs) override { clockMs += elapsedMs; }
    bool OnTap(const ob::misc::IntVector& point) override
    {
        taps.push_back(point);
        return false;
    }
    bool IsTargetAt(const ob::misc::IntVector&) const override { return false; }
    bool IsFinished() const override { return finished; }
    void ApplyMagnet(game::HogMagnet& magnet) override
    {
        magnetsAtMs.push_back(clockMs);
        magnetTargets.push_back(magnet.targetScreenPoint);
        magnetCounts.push_back(magnet.objectCount);
    }
    void FindAll() override { finished = true; }
    int32_t GetRemainingCount() const override { return finished ? 0 : 1; }
    int32_t GetInitialCount() const override { return 1; }

    int32_t clockMs = 0;
    bool finished = false;
    std::vector<ob::misc::IntVector> taps;
    std::vector<int32_t> magnetsAtMs;
    std::vector<ob::misc::IntVector> magnetTargets;
    std::vector<int32_t> magnetCounts;
};

// Keeps every window the round opens, with its close callback, for the test to close.
class CHogRoundTestWindows : public game::IHogRoundWindows
{
public:
    struct Opened
    {
        std::string kind; // "time", "hint", "booster"
        int level = 0;
        bool flag = false;  // event round (time), decoration quest (hint), chest round (booster)
        bool flag2 = false; // decoration quest (booster)
        std::string name;   // the hint's or the booster's
        Closed closed;
    };

    void OpenTimePurchase(ob::gui::CBaseWidget&, int level, bool eventRound, Closed closed) override
    {
        opened.push_back({"time", level, eventRound, false, {}, std::move(closed)});
    }
    void OpenHintPurchase(ob::gui::CBaseWidget&, const std::string& hintName, bool decorQuest,
                          Closed closed) override
    {
        opened.push_back({"hint", 0, decorQuest, false, hintName, std::move(closed)});
    }
    void OpenBoosterPurchase(ob::gui::CBaseWidget&, game::CHogBooster&, bool chestRound, bool decorQuest,
                             Closed closed) override
    {
        opened.push_back({"booster", 0, chestRound, decorQuest, {}, std::move(closed)});
    }

    // Closes the newest window with the result.
    void CloseLast(int result)
    {
        Closed closed = std::move(opened.back().closed);
        opened.back().closed = nullptr;
        if (closed)
            closed(result);
    }

    std::vector<Opened> opened;
};

class CHogRoundTestLevels : public game::IHogRoundLevels
{
public:
    int GetEventLevelForScore(int total) override
    {
        totals.push_back(total);
        return eventLevel;
    }
    int GetDecorQuestLevelForScore(int total) override
    {
        totals.push_back(total);
        return decorLevel;
    }
    int eventLevel = 0;
    int decorLevel = 0;
    std::vector<int> totals;
};

class CHogRoundTestBoosterTutorial : public game::IHogBoosterTutorial
{
public:
    void Reset() override { log.push_back("reset"); }
    void Start(ob::gui::CBaseWidget& view) override
    {
        log.push_back("start " + std::string(view.GetName().View()));
    }
    void OnViewShown(ob::gui::CBaseWidget& view, ob::gui::CBaseWidget*) override
    {
        log.push_back("shown " + std::string(view.GetName().View()));
    }
    std::vector<std::string> log;
};

} // namespace testing_support
