/*
 * Turns the points of finished rounds into levels for one hidden-object scene and picks the search
 * mode of the next round. Level costs and modes are looked up through the scene's id on each call,
 * so the state keeps no copy of the description. Difficulty links the two halves: AddScore raises
 * it, and GetAvailableModes reads it to decide which modes are open.
 */
#include "Game/State/Classes/CHogState.h"

#include "Game/Data/CMasterParser.h"
#include "Game/Data/HogDescription.h"
#include "engine/diag/CLog.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace game
{

namespace
{

constexpr int kLastLevelIndex = 9;

int ClampIndex(int64_t index)
{
    return static_cast<int>(std::clamp<int64_t>(index, 0, kLastLevelIndex));
}

int LevelScore(const HogDescription& hog, int64_t index)
{
    return static_cast<int>(hog.GetNeededScoreForDifficulty(static_cast<uint32_t>(ClampIndex(index))));
}

int ClampToInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

} // namespace

CHogState::CHogState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_HogId(this, "hog_id"), m_Difficulty(this, "difficulty"),
      m_Level(this, "level", -1), m_Score(this, "score"), m_ScoreRecord(this, "score_record"),
      m_Mode(this, "mode", kNoMode), m_RelaxingHiddenObjects(this, "relaxing_hidden_objects"),
      m_HogAwards(this, "hog_awards")
{
}

HogDescription CHogState::Description() const
{
    return FindHogDescription(m_HogId.Get());
}

int CHogState::GetLevelScore(int index) const
{
    const HogDescription hog = Description();
    return hog ? LevelScore(hog, index) : 0;
}

int CHogState::GetNextLevelScore() const
{
    // Widening before the addition keeps a damaged difficulty of INT_MAX from overflowing; the
    // result is clamped to 9.
    return GetLevelScore(ClampIndex(static_cast<int64_t>(m_Difficulty.Get()) + 1));
}

void CHogState::AddScore(int points)
{
    if (points > m_ScoreRecord.Get())
        m_ScoreRecord.Set(points);
    const int64_t score = static_cast<int64_t>(m_Score.Get()) + points;
    // Stored before the description is looked up, so the points are kept even if there is none.
    // The unclamped 64-bit sum goes on to pay for levels.
    m_Score.Set(ClampToInt(score));

    const HogDescription hog = Description();
    if (!hog)
        return;

    const int level = m_Level.Get();
    // While level is -1, difficulty stands in as the starting level: difficulty 3 with one level
    // gained gives level 4, not 0.
    const int base = level == -1 ? m_Difficulty.Get() : level;
    int next = ClampIndex(static_cast<int64_t>(std::min(base, 8)) + 1);
    int64_t consumed = 0;
    int64_t gained = 0;
    // For example, at level -1, difficulty 0 and score 50, adding 300 points makes 350. With
    // entries 1 to 3 at 100, 200 and 400, the loop pays 100 and 200, then stops because 350 is
    // below 700. Level and difficulty become 2 and the score 50.
    for (;;)
    {
        const int needed = LevelScore(hog, next);
        if (needed <= 0)
        {
            // A table entry of 0 would give levels for nothing, without end.
            ob::diag::CLog::Instance().Write("game", 3,
                                             "Hidden-object scene '%s': needed score of level %d is %d; no "
                                             "level gained there",
                                             m_HogId.Get().c_str(), next, needed);
            break;
        }
        if (score < consumed + needed)
            break;
        if (next == kLastLevelIndex)
        {
            // From here every level costs the same entry: take all of them at once.
            const int64_t levels = (score - consumed) / needed;
            // With 950 points left and entry 9 at 300, this takes 3 levels and leaves 50.
            gained += levels;
            consumed += levels * needed;
            break;
        }
        consumed += needed;
        ++gained;
        next = std::min(next, 8) + 1;
    }
    if (gained == 0)
        return;

    const int64_t newLevel = static_cast<int64_t>(level == -1 ? base : level) + gained;
    m_Level.Set(ClampToInt(newLevel));
    m_Difficulty.Set(ClampIndex(newLevel));
    m_Score.Set(ClampToInt(score - consumed));
}

std::vector<int> CHogState::GetAvailableModes() const
{
    std::vector<int> modes;
    const HogDescription hog = Description();
    if (!hog)
        return modes;
    const CCollectionHandle table = hog.GetAvailableSearchModes();
    const uint32_t count = table.GetSize();
    CCollectionElementIter entry(table);
    for (uint32_t i = 0; i < count && entry.Advance(i); ++i)
    {
        const HogAvailableSearchModeDescription mode(entry.Current());
        // The comparison is unsigned, so a negative mode level counts as a huge one and stays
        // closed at difficulties 0 to 9.
        if (static_cast<uint32_t>(mode.GetLevel()) <= static_cast<uint32_t>(m_Difficulty.Get()) &&
            mode.GetSearchMode() != kNightTextMode)
            modes.push_back(mode.GetSearchMode());
    }
    return modes;
}

int CHogState::PickNextMode() const
{
    std::vector<int> modes = GetAvailableModes();
    if (modes.empty())
        return kNoMode;
    const int current = m_Mode.Get();
    // Two modes are required so that the erase can't empty the list, which would make the modulo
    // below divide by zero. A single open mode is simply repeated.
    if (modes.size() >= 2 && current != kNoMode)
    {
        const auto at = std::find(modes.begin(), modes.end(), current);
        if (at != modes.end())
            modes.erase(at);
    }
    return modes[static_cast<size_t>(std::rand()) % modes.size()];
}

void CHogState::Reset()
{
    // PickNextMode reads both difficulty and mode, so difficulty must be 0 before the pick, while
    // the old mode must still be in place to be avoided.
    m_Difficulty.Set(0);
    m_Level.Set(0);
    m_Score.Set(0);
    m_ScoreRecord.Set(0);
    m_Mode.Set(PickNextMode());
    m_RelaxingHiddenObjects.Clear();
    m_HogAwards.Clear();
    m_PlayMode = 0;
}

ob::ShortString CHogState::GetModeName() const
{
    switch (m_Mode.Get())
    {
    case 0:
        return "text";
    case 1:
        return "shape";
    case 2:
        return "group";
    default:
        return ob::ShortString();
    }
}

} // namespace game
