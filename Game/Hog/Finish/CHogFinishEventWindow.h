#pragma once
// game::CHogFinishEventWindow: the result of a won round of a timed event. It shows the event's fire
// thresholds, the score breakdown counting up, the fires reached in the event with the progress
// towards the next one, and the artefacts won. No skip, no leaderboard; any button but the list
// controls closes it with result 1. Main thread only.

#include "Game/Economy/CFund.h"
#include "Game/Events/CEventArtefact.h"
#include "Game/Hog/Windows/CHogScoreBreakdown.h"
#include "Game/Windows/Base/CWindow.h"

#include <cstdint>
#include <vector>

namespace ob::gui
{
class CButtonWidget;
}

namespace game
{

class CScrolledList;

class CHogFinishEventWindow : public CWindow
{
public:
    static constexpr int kResultClosed = 1;
    static constexpr int32_t kMaxFires = 7;

    // earned: the round's resources; the quantity of "eventfire" is the number of fires reached.
    CHogFinishEventWindow(int32_t roundScore, int32_t timeBonus, int32_t boosterBonus, int32_t firePercent,
                          const ResourceList& earned, std::vector<CEventArtefact> artefacts);
    ~CHogFinishEventWindow() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    void Update() override;

    // Where the two fire clips are played to, in ms (tests and the fills).
    int32_t GetFiresTime() const { return m_FiresTime; }
    int32_t GetProgressTime() const { return m_ProgressTime; }
    const CHogScoreBreakdown& GetBreakdown() const { return m_Breakdown; }

private:
    void ShowThresholds();
    void PlayFires(const ResourceList& earned, int32_t firePercent);
    void FillAwardList();

    std::vector<CEventArtefact> m_Artefacts;
    int32_t m_RoundScore = 0;
    int32_t m_TimeBonus = 0;
    int32_t m_BoosterBonus = 0;
    CHogScoreBreakdown m_Breakdown{500};
    ob::misc::CRefPtr<CScrolledList> m_AwardList;
    ob::misc::CRefPtr<ob::gui::CButtonWidget> m_ListLeft;
    ob::misc::CRefPtr<ob::gui::CButtonWidget> m_ListRight;
    int32_t m_FiresTime = 0;
    int32_t m_ProgressTime = 0;
};

// Builds the window, centres it over the parent and opens it as the parent's modal child.
CHogFinishEventWindow* OpenHogFinishEventWindow(CWindow& parent, int32_t roundScore, int32_t timeBonus,
                                                int32_t boosterBonus, int32_t firePercent,
                                                const ResourceList& earned,
                                                std::vector<CEventArtefact> artefacts);

} // namespace game
