#pragma once
// game::CHogState: the saved progress of one hidden-object scene as a place on the map plays it
// (the chest, the decoration quest, each hidden-object entry, the standard event): its difficulty,
// level, collected score and next search mode. Level scores and search modes come from the scene's
// description ("hog_id" in the hidden-object descriptions of the current static data).

#include "Game/State/CSavable.h"
#include "Game/State/CSavableGameState.h"
#include "Game/State/CSavableMap.h"

#include <vector>

namespace game
{

class HogDescription;

class CHogState : public gamestate::CSavableGameState
{
public:
    static constexpr int kNoMode = 5;
    // Search mode that is never offered as the next mode.
    static constexpr int kNightTextMode = 3;

    CHogState(gamestate::ISavable* parent, const ob::ShortString& name);

    ob::ShortString GetHogId() const { return m_HogId.Get(); }

    // Entry index of the scene's needed_score_for_difficulty table; 0 without a description. A
    // damaged index is clamped to 0-9.
    int GetLevelScore(int index) const;
    // The level score at "difficulty" + 1, at most index 9.
    int GetNextLevelScore() const;
    // Adds a finished round's points: keeps the largest single addition, then turns as many
    // levels' worth of score as the table allows into levels. "level" is not capped; "difficulty"
    // follows it up to 9, where every further level costs entry 9 again. An entry of 0 or less
    // gains nothing and is logged. Without a description only the score and record change.
    void AddScore(int points);
    // The search modes of the description open at the current difficulty, in table order, never
    // mode 3.
    std::vector<int> GetAvailableModes() const;
    // A random open mode other than the current one when there is a choice; 5 when none is open.
    int PickNextMode() const;
    // Back to difficulty, level and score 0 with a new mode, the maps emptied and play mode 0.
    void Reset();
    // "text", "shape", "group" for modes 0 to 2; "" for any other.
    ob::ShortString GetModeName() const;

    // The play mode of the round being opened (not saved): the chest sets 4, the hidden-object
    // window reads it.
    int GetPlayMode() const { return m_PlayMode; }
    void SetPlayMode(int mode) { m_PlayMode = mode; }

    gamestate::CSavable<ob::ShortString> m_HogId; // "hog_id"
    gamestate::CSavable<int> m_Difficulty;        // "difficulty": 0-9
    gamestate::CSavable<int> m_Level;             // "level": -1 before the first level-up
    gamestate::CSavable<int> m_Score;             // "score": towards the next level
    gamestate::CSavable<int> m_ScoreRecord;       // "score_record"
    gamestate::CSavable<int> m_Mode;              // "mode": 5 none chosen
    gamestate::CSavableMap<ob::ShortString, int> m_RelaxingHiddenObjects; // "relaxing_hidden_objects"
    gamestate::CSavableMap<ob::ShortString, int> m_HogAwards;             // "hog_awards"

private:
    HogDescription Description() const;

    int m_PlayMode = 0;
};

} // namespace game
