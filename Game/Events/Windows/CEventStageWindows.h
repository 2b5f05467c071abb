#pragma once
// The windows of a standard event's checkpoints (stages):
// - game::CStandardEventNextRewardWindow ("event_next_reward_window"): the next checkpoint above the
//   score, "score/threshold" and its rewards; "goto_button" points at the event's entities;
// - game::CEventNoRewardWindow (template "event_no_reward_window" of the same asset): no checkpoint
//   is left; a tap that nothing in it takes closes it;
// - game::CStandardEventStageCompleteWindow ("event_stage_completion_window"): the rewards of a
//   checkpoint just reached.
// A reward artefact's button opens the artefact's information and the window stays; any other press
// closes it. None of them changes the event or the funds.

#include "Game/Economy/CFund.h"
#include "Game/Quests/Windows/CQuestWindow.h"
#include "Game/Windows/Base/CWindow.h"

#include <memory>

namespace game
{

class CGameEvent;
class CStandardEvent;

class CStandardEventNextRewardWindow : public CWindow
{
public:
    static constexpr const char* kLayout = "event_next_reward_window";
    static constexpr int kRewardPlaces = 4;

    // The running standard event; without a checkpoint above its score only the title is shown.
    explicit CStandardEventNextRewardWindow(const std::shared_ptr<CStandardEvent>& event);
    ~CStandardEventNextRewardWindow() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;

    const RewardButtonMap& GetRewardButtons() const { return m_RewardButtons; }

private:
    std::weak_ptr<CStandardEvent> m_Event;
    RewardButtonMap m_RewardButtons;
};

class CEventNoRewardWindow : public CWindow
{
public:
    static constexpr const char* kLayout = "event_next_reward_window";
    static constexpr const char* kTemplate = "event_no_reward_window";

    CEventNoRewardWindow();
    ~CEventNoRewardWindow() override;

    bool OnTap(const ob::misc::IntVector& point, bool broadcast) override;
};

class CStandardEventStageCompleteWindow : public CWindow
{
public:
    static constexpr const char* kLayout = "event_stage_completion_window";
    static constexpr int kRewardPlaces = 4;

    // Shows the score as "score/score".
    CStandardEventStageCompleteWindow(const CGameEvent& event, const CFund& rewards, int score);
    ~CStandardEventStageCompleteWindow() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;

    const RewardButtonMap& GetRewardButtons() const { return m_RewardButtons; }

private:
    RewardButtonMap m_RewardButtons;
};

} // namespace game
