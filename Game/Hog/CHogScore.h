#pragma once
// game::CHogScore: the score of a hidden-object round: its clock, points with a combo multiplier,
// the gold mode of the gold booster, and the time and map-booster bonuses read at the end. The
// window owns it, feeds it frame time and pauses it; the mechanics report finds; it shows itself
// through the round's interface changer. This base keeps the clock and the flags; the single,
// groups and standard scores derive from it. Main thread only.
//
// The combo: every find raises the multiplier by 1 up to the maximum and restarts the combo window;
// once a window passes without a find the multiplier drops back to 1. Gold mode fixes the multiplier
// at the booster's value for the booster's combo time, then the multiplier from before returns.

#include "Game/Hog/HogBoosterEffects.h"

#include "engine/ObString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace game
{

class CHogHintView;
class CHogInterfaceChanger;
class CHogSceneEffects;
class HogDescription;
struct MapBoosterRecord;

class CHogScore
{
public:
    explicit CHogScore(CHogInterfaceChanger* changer) : m_Changer(changer) {}
    virtual ~CHogScore() = default;
    CHogScore(const CHogScore&) = delete;
    CHogScore& operator=(const CHogScore&) = delete;

    // Adds to the clock unless paused; notes a hint view whose effect has begun.
    virtual void Update(int32_t elapsedMs);
    virtual void SetActiveHint(CHogHintView* hint) { m_ActiveHint = hint; }
    // Gold mode on with the booster's settings, or off (the settings are then unused).
    virtual void SetGoldMode(bool on, const HogGoldMode& settings)
    {
        (void)settings;
        m_Gold = on;
    }
    // The gold booster's start: here gold mode begins at once; the scores let the changer play its
    // intro first.
    virtual void StartGoldMode(const HogGoldMode& settings) { SetGoldMode(true, settings); }

    virtual int32_t GetScore() const = 0;
    virtual int32_t GetTimeBonus() const = 0;
    virtual int32_t GetMapBoosterBonus() const = 0;
    // The combo state the changer shows: the multiplier and the share of the combo window left.
    virtual int32_t GetMultiplier() const { return 1; }
    virtual float GetComboFraction() const { return 0.0f; }

    int32_t GetElapsedMs() const { return m_ElapsedMs; }
    bool IsPaused() const { return m_Paused; }
    void SetPaused(bool paused) { m_Paused = paused; }
    bool IsGoldMode() const { return m_Gold; }
    CHogHintView* GetActiveHint() const { return m_ActiveHint; }
    // Set once a hint view's effect acted on the round.
    bool IsHintUsed() const { return m_HintUsed; }

protected:
    CHogInterfaceChanger* Changer() const { return m_Changer; }

    CHogInterfaceChanger* m_Changer = nullptr;
    CHogHintView* m_ActiveHint = nullptr;
    int32_t m_ElapsedMs = 0;
    bool m_Paused = false;
    bool m_Gold = false;
    bool m_HintUsed = false;
};

// The numbers of a scene's description that the score reads.
struct HogScoreRules
{
    std::array<int32_t, 4> objectsScore{}; // points per object difficulty ("objects_score")
    int32_t maxMultiplier = 1;             // "max_multiplicator"
    int32_t averageObjTimeMs = 0;          // "average_obj_time"
    int32_t comboWindowMs = 0;             // "multiplicator_delay"
    int32_t pairsComboWindowMs = 0;        // "multiplicator_pairs_delay"

    static HogScoreRules FromDescription(const HogDescription& description);
};

// The first active map booster of the type in the funds holder's map booster manager; null without a
// funds holder or such a booster.
std::shared_ptr<const MapBoosterRecord> FindActiveHogMapBooster(int type);

// Points for single finds; the base of the groups and the standard scores.
class CHogSingleObjectsScore : public CHogScore
{
public:
    // An active "hog_x5" map booster's value replaces the rules' max multiplier.
    CHogSingleObjectsScore(CHogInterfaceChanger* changer, const HogScoreRules& rules);
    ~CHogSingleObjectsScore() override;

    void Update(int32_t elapsedMs) override;
    void SetActiveHint(CHogHintView* hint) override { m_ActiveHint = hint; }
    void SetGoldMode(bool on, const HogGoldMode& settings) override;
    // The changer's intro first; gold mode begins when it reports its end.
    void StartGoldMode(const HogGoldMode& settings) override;
    int32_t GetScore() const override { return m_Total; }
    // The speed bonus: ceil((found x average time) / elapsed x S) in single precision, S the points of
    // the found objects without the multiplier; 0 before the clock moved.
    int32_t GetTimeBonus() const override;
    // An active "hog_score" map booster's percent of score and time bonus.
    int32_t GetMapBoosterBonus() const override;
    int32_t GetMultiplier() const override { return m_Multiplier; }
    float GetComboFraction() const override { return m_ComboFraction; }
    // The window a find must follow the last one within to keep the combo.
    virtual int32_t GetComboWindow() const { return m_ComboWindow; }

    // One find of that object difficulty; an object without a difficulty (4) scores nothing and is
    // not counted, but still raises the multiplier.
    void AddFoundObject(int32_t difficulty);
    // A completed task: its objects in byte order of their names, each scored with a pop-up over it
    // (through the effects, on the object of that name in the effects' view) showing the multiplier
    // from before its own increase. A name with no scene object gets no pop-up; its points count.
    void AddFoundGroup(std::vector<ob::ShortString> names, CHogSceneEffects* effects);

    // Points of difficulty 0 to 3; 0 for any other.
    int32_t GetObjectsScore(int32_t difficulty) const;
    int32_t GetMaxMultiplier() const { return m_MaxMultiplier; }
    int32_t GetFoundCount() const { return m_Found; }
    int32_t GetFoundCount(int32_t difficulty) const;

protected:
    // Points for one object at the current multiplier; raises the counters and, outside gold mode,
    // the multiplier. Answers the points before the multiplier.
    int32_t Score(int32_t difficulty);
    void ShowCombo() const;
    void ShowScore() const;

    std::array<int32_t, 4> m_ObjectsScore{};
    int32_t m_MaxMultiplier = 1;
    int32_t m_AverageObjTime = 0;
    int32_t m_Total = 0;
    int32_t m_Found = 0;
    std::array<int32_t, 4> m_FoundPerDifficulty{};
    int32_t m_ComboWindow = 0;
    int32_t m_SavedComboWindow = 0;
    int32_t m_Multiplier = 1;
    int32_t m_LastFind = 0;
    float m_ComboFraction = 0.0f;
    int32_t m_SavedMultiplier = 1;
    HogGoldMode m_GoldSettings;
    // Expires with the score, so an intro that ends after it calls nothing.
    std::shared_ptr<char> m_Alive = std::make_shared<char>();
};

// Timed rounds (events, decoration quests): the time bonus is for the whole seconds left.
class CHogStandardScore : public CHogSingleObjectsScore
{
public:
    CHogStandardScore(CHogInterfaceChanger* changer, const HogScoreRules& rules, int32_t timeLimitMs,
                      int32_t timeBonusPerSecond);

    // floor((limit - elapsed) x 0.001) in single precision, times the bonus per second; 0 below 1 s.
    int32_t GetTimeBonus() const override;

    int32_t GetTimeLimit() const { return m_TimeLimit; }
    // A freeze adds its time to the round's limit.
    void AddTimeLimit(int32_t ms) { m_TimeLimit += ms; }

private:
    int32_t m_TimeLimit = 0;
    int32_t m_TimeBonusPerSecond = 0;
};

// Pairs rounds: the combo window between tasks is the pairs window, the gold booster's while gold
// mode runs.
class CHogGroupsObjectsScore : public CHogSingleObjectsScore
{
public:
    CHogGroupsObjectsScore(CHogInterfaceChanger* changer, const HogScoreRules& rules);

    int32_t GetComboWindow() const override { return m_Gold ? m_ComboWindow : m_PairsComboWindow; }

private:
    int32_t m_PairsComboWindow = 0;
};

// Play kinds 1 (event) and 3 (decoration quest) get the standard score; otherwise search mode 2
// (pairs) the groups score; anything else the single score.
std::unique_ptr<CHogSingleObjectsScore> CreateHogScore(int32_t searchMode, int32_t playKind,
                                                       CHogInterfaceChanger* changer,
                                                       const HogDescription& description, int32_t timeLimitMs,
                                                       int32_t timeBonusPerSecond);

} // namespace game
