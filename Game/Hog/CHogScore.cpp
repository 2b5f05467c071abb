/*
 * Turns reported finds into points and runs the combo from a single clock. Update moves
 * m_ElapsedMs on, finds stamp m_LastFind with it, and the distance between the two decides when
 * the multiplier or gold mode ends. AddFoundObject and AddFoundGroup both count through Score and
 * then push the combo and the total to the changer, which may be null. The bonuses are computed on
 * request from the counters and are not added to m_Total.
 */
#include "Game/Hog/CHogScore.h"

#include "Game/Data/HogDescription.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Hog/CHogHintView.h"
#include "Game/Hog/CHogInterfaceChanger.h"
#include "Game/Hog/CHogSceneEffects.h"
#include "Game/Hog/CHogView.h"
#include "Game/Hog/HogObjects.h"
#include "Game/Services/EconomyMap.h"
#include "qe/CScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace game
{

namespace
{

constexpr int32_t kPlayKindEvent = 1;
constexpr int32_t kPlayKindDecorQuest = 3;

// Guards the four-entry arrays: the 4 of an object without a difficulty must not be used as an
// index.
bool IsScoredDifficulty(int32_t difficulty)
{
    return difficulty >= 0 && difficulty < 4;
}

} // namespace

// Copies the numbers out, so a score does not need the description after its construction.
HogScoreRules HogScoreRules::FromDescription(const HogDescription& description)
{
    HogScoreRules rules;
    for (uint32_t d = 0; d < 4; ++d)
        rules.objectsScore[d] = description.GetObjectsScore(d);
    rules.maxMultiplier = description.GetMaxMultiplicator();
    rules.averageObjTimeMs = description.GetAverageObjTime();
    rules.comboWindowMs = description.GetMultiplicatorDelay();
    rules.pairsComboWindowMs = description.GetMultiplicatorPairsDelay();
    return rules;
}

std::shared_ptr<const MapBoosterRecord> FindActiveHogMapBooster(int type)
{
    CFundsHolder* funds = CFundsHolder::Instance();
    if (funds == nullptr || !funds->GetMapBoosters())
        return nullptr;
    return funds->GetMapBoosters()->FindActiveByType(type);
}

// ---- single objects

CHogSingleObjectsScore::CHogSingleObjectsScore(CHogInterfaceChanger* changer, const HogScoreRules& rules)
    : CHogScore(changer), m_ObjectsScore(rules.objectsScore), m_MaxMultiplier(rules.maxMultiplier),
      m_AverageObjTime(rules.averageObjTimeMs), m_ComboWindow(rules.comboWindowMs),
      m_SavedComboWindow(rules.comboWindowMs)
{
    // Read once, at construction: a booster that starts or ends during the round leaves the
    // maximum as it is.
    if (auto x5 = FindActiveHogMapBooster(kMapBoosterHogX5))
        m_MaxMultiplier = x5->value;
}

CHogSingleObjectsScore::~CHogSingleObjectsScore() = default;

void CHogScore::Update(int32_t elapsedMs)
{
    // The combo and gold windows are measured on this clock too, so a pause freezes them with it.
    if (!m_Paused)
        m_ElapsedMs += elapsedMs;
    // Checked even while paused, and the flag stays set once raised. The hint is not owned, so it
    // must be reset before the view it points to is destroyed.
    if (m_ActiveHint != nullptr && m_ActiveHint->m_EffectShown)
        m_HintUsed = true;
}

void CHogSingleObjectsScore::Update(int32_t elapsedMs)
{
    CHogScore::Update(elapsedMs);
    // With the multiplier at 1 outside gold mode there is nothing to run out.
    if (!m_Gold && m_Multiplier == 1)
        return;
    const int32_t window = GetComboWindow();
    const int32_t since = m_ElapsedMs - m_LastFind;
    // With a window of 5000 ms and 2000 ms since the last find the fraction is 0.6. A window of 0
    // fails this test and expires at once, so the division never sees it.
    if (since < window)
    {
        m_ComboFraction = static_cast<float>(window - since) / static_cast<float>(window);
        if (m_Changer != nullptr)
            m_Changer->SetComboProgress(m_ComboFraction);
        return;
    }
    if (m_Gold)
    {
        SetGoldMode(false, m_GoldSettings);
    }
    else
    {
        m_ComboFraction = 0.0f;
        m_Multiplier = 1;
        ShowCombo();
    }
    // Gives the multiplier restored after gold mode a full normal window. With the old stamp, a
    // gold time longer than that window would drop it to 1 on the next update.
    m_LastFind = m_ElapsedMs;
}

void CHogSingleObjectsScore::SetGoldMode(bool on, const HogGoldMode& settings)
{
    if (on)
    {
        m_GoldSettings = settings;
        // Finds do not move this stamp during gold mode, so the mode lasts comboTimeMs of the
        // round's clock however many objects are found.
        m_LastFind = m_ElapsedMs;
        m_ComboWindow = settings.comboTimeMs;
        m_SavedMultiplier = m_Multiplier;
        m_Gold = true;
        m_Multiplier = settings.multiplier;
        ShowCombo();
        if (m_Changer != nullptr)
            m_Changer->SetGoldMode(true);
        return;
    }
    if (m_Changer != nullptr)
        m_Changer->SetGoldMode(false);
    // A combo of 4 before a gold multiplier of 10 comes back as 4 with a full bar; a saved 1 comes
    // back with an empty one.
    m_Multiplier = m_SavedMultiplier;
    m_Gold = false;
    m_ComboWindow = m_SavedComboWindow;
    m_ComboFraction = m_Multiplier < 2 ? 0.0f : 1.0f;
    ShowCombo();
}

void CHogSingleObjectsScore::StartGoldMode(const HogGoldMode& settings)
{
    if (m_Changer == nullptr)
    {
        SetGoldMode(true, settings);
        return;
    }
    // The callback may run after the score is gone, so it tests this token before touching this.
    // The settings are captured by copy because the caller's reference may have ended by then.
    std::weak_ptr<char> alive = m_Alive;
    m_Changer->PlayGoldModeIntro(
        [this, alive, settings]
        {
            if (!alive.expired())
                SetGoldMode(true, settings);
        });
}

int32_t CHogSingleObjectsScore::GetTimeBonus() const
{
    if (m_ElapsedMs <= 0)
        return 0;
    // Three finds worth 405 points in all, with an average time of 5000 ms and 10000 ms elapsed,
    // give a pace of 1.5 and a bonus of 608, rounded up from 607.5. The 64-bit products keep long
    // rounds from overflowing.
    int64_t points = 0;
    for (size_t d = 0; d < 4; ++d)
        points += static_cast<int64_t>(m_ObjectsScore[d]) * m_FoundPerDifficulty[d];
    // The ceiling is of the whole product: rounding the quotient first would overpay.
    const float pace = static_cast<float>(static_cast<int64_t>(m_Found) * m_AverageObjTime) /
                       static_cast<float>(m_ElapsedMs);
    return static_cast<int32_t>(std::ceil(pace * static_cast<float>(points)));
}

int32_t CHogSingleObjectsScore::GetMapBoosterBonus() const
{
    auto booster = FindActiveHogMapBooster(kMapBoosterHogScore);
    if (!booster)
        return 0;
    // GetTimeBonus is virtual, so a timed round's percent is taken of its own time bonus.
    // Multiplying before dividing keeps the precision: 15 percent of 110 + 200 is 4650 / 100, cut
    // to 46.
    return booster->value * (GetTimeBonus() + GetScore()) / 100;
}

int32_t CHogSingleObjectsScore::GetObjectsScore(int32_t difficulty) const
{
    return IsScoredDifficulty(difficulty) ? m_ObjectsScore[static_cast<size_t>(difficulty)] : 0;
}

int32_t CHogSingleObjectsScore::GetFoundCount(int32_t difficulty) const
{
    return IsScoredDifficulty(difficulty) ? m_FoundPerDifficulty[static_cast<size_t>(difficulty)] : 0;
}

int32_t CHogSingleObjectsScore::Score(int32_t difficulty)
{
    const int32_t points = GetObjectsScore(difficulty);
    // Pays with the multiplier from before this find. Four finds of 100 points with a maximum of 3
    // add 100, 200, 300 and 300.
    m_Total += m_Multiplier * points;
    if (IsScoredDifficulty(difficulty))
    {
        ++m_Found;
        ++m_FoundPerDifficulty[static_cast<size_t>(difficulty)];
    }
    if (!m_Gold)
    {
        if (m_Multiplier < m_MaxMultiplier)
            ++m_Multiplier;
        m_ComboFraction = 1.0f;
    }
    return points;
}

void CHogSingleObjectsScore::AddFoundObject(int32_t difficulty)
{
    Score(difficulty);
    if (!m_Gold)
    {
        m_LastFind = m_ElapsedMs;
        ShowCombo();
    }
    ShowScore();
}

void CHogSingleObjectsScore::AddFoundGroup(std::vector<ob::ShortString> names, CHogSceneEffects* effects)
{
    // The order decides the points, because each object raises the multiplier for the next one.
    // Sorting makes the total independent of the order the caller listed them in.
    std::sort(names.begin(), names.end(),
              [](const ob::ShortString& a, const ob::ShortString& b)
              { return std::strcmp(a.c_str(), b.c_str()) < 0; });
    CHogView* view = effects != nullptr ? effects->GetView() : nullptr;
    qe::CScene* scene = view != nullptr ? view->GetScene() : nullptr;
    for (const ob::ShortString& name : names)
    {
        const int32_t multiplier = m_Multiplier;
        const int32_t points = Score(ObjectDifficultyFromPrefix(name.View()));
        qe::CSceneObject* object = scene != nullptr ? scene->FindObject(name) : nullptr;
        // A found object implies that effects is not null, since the scene was reached through it.
        if (object != nullptr)
            effects->ShowScorePopup(object, points, multiplier, m_Gold);
    }
    // The window restarts once for the whole group; an empty group leaves the running combo alone.
    if (!m_Gold && !names.empty())
    {
        m_LastFind = m_ElapsedMs;
        ShowCombo();
    }
    ShowScore();
}

void CHogSingleObjectsScore::ShowCombo() const
{
    if (m_Changer == nullptr)
        return;
    m_Changer->SetMultiplier(m_Multiplier);
    m_Changer->SetComboProgress(m_ComboFraction);
}

void CHogSingleObjectsScore::ShowScore() const
{
    if (m_Changer != nullptr)
        m_Changer->SetScore(GetScore());
}

// ---- standard and groups

CHogStandardScore::CHogStandardScore(CHogInterfaceChanger* changer, const HogScoreRules& rules,
                                     int32_t timeLimitMs, int32_t timeBonusPerSecond)
    : CHogSingleObjectsScore(changer, rules), m_TimeLimit(timeLimitMs),
      m_TimeBonusPerSecond(timeBonusPerSecond)
{
}

int32_t CHogStandardScore::GetTimeBonus() const
{
    // With a limit of 60000 ms and 58500 ms elapsed, 1.5 s are left and one second is paid. Past
    // the limit the value is negative and pays 0.
    const auto seconds =
        static_cast<int32_t>(std::floor(static_cast<float>(m_TimeLimit - m_ElapsedMs) * 0.001f));
    return seconds >= 1 ? seconds * m_TimeBonusPerSecond : 0;
}

CHogGroupsObjectsScore::CHogGroupsObjectsScore(CHogInterfaceChanger* changer, const HogScoreRules& rules)
    : CHogSingleObjectsScore(changer, rules), m_PairsComboWindow(rules.pairsComboWindowMs)
{
}

std::unique_ptr<CHogSingleObjectsScore> CreateHogScore(int32_t searchMode, int32_t playKind,
                                                       CHogInterfaceChanger* changer,
                                                       const HogDescription& description, int32_t timeLimitMs,
                                                       int32_t timeBonusPerSecond)
{
    const HogScoreRules rules = HogScoreRules::FromDescription(description);
    // Tested before the search mode, so a pairs round of these kinds gets the standard score and
    // with it the ordinary combo window.
    if (playKind == kPlayKindEvent || playKind == kPlayKindDecorQuest)
        return std::make_unique<CHogStandardScore>(changer, rules, timeLimitMs, timeBonusPerSecond);
    if (searchMode == kSearchPairs)
        return std::make_unique<CHogGroupsObjectsScore>(changer, rules);
    return std::make_unique<CHogSingleObjectsScore>(changer, rules);
}

} // namespace game
