#pragma once
// game::CHogFinishDecorQuestWindow ("hog_finish_decor_quest_window"): the result of a round of the
// decor quest. It shows the thresholds of the quest's greenfires table in ascending order, the score
// breakdown counting up, the greenfires the round's total earns ("only_fire_clip") and the progress
// towards the next threshold ("fire_progress_clip"). No awards, skip or leaderboard; any button
// closes it with result 1. Main thread only.

#include "Game/Decor/DecorFinishProgress.h"
#include "Game/Hog/Windows/CHogScoreBreakdown.h"
#include "Game/Windows/Base/CWindow.h"

#include <cstdint>
#include <map>

namespace game
{

class CHogFinishDecorQuestWindow : public CWindow
{
public:
    static constexpr int kResultClosed = 1;
    static constexpr int32_t kCountMs = 500;

    // table: the quest's greenfires table (score threshold to greenfires), copied.
    CHogFinishDecorQuestWindow(std::map<int, int> table, int32_t roundScore, int32_t timeBonus,
                               int32_t boosterBonus);
    ~CHogFinishDecorQuestWindow() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    void Update() override;

    int32_t GetTotal() const { return m_Total; }
    const DecorFinishProgress& GetProgress() const { return m_Progress; }
    const CHogScoreBreakdown& GetBreakdown() const { return m_Breakdown; }

private:
    std::map<int, int> m_Table;
    int32_t m_Total = 0;
    DecorFinishProgress m_Progress;
    CHogScoreBreakdown m_Breakdown{kCountMs};
};

// Builds the window, centres it over the parent and opens it as the parent's modal child.
CHogFinishDecorQuestWindow* OpenHogFinishDecorQuestWindow(CWindow& parent, const std::map<int, int>& table,
                                                          int32_t roundScore, int32_t timeBonus,
                                                          int32_t boosterBonus);

} // namespace game
