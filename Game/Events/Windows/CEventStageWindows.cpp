#include "Game/Events/Windows/CEventStageWindows.h"

#include "Game/Events/EventData.h"
#include "Game/Events/Running/CGameEvent.h"
#include "Game/Events/Running/CStandardEvent.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "os/text.h"

#include <cstdio>
#include <string_view>

namespace game
{

namespace
{

ob::WString ScoreOf(int32_t score, int32_t threshold)
{
    char text[256];
    std::snprintf(text, sizeof text, "%d/%d", score, threshold);
    return os::Utf8ToUtf16(text);
}

// Both reward windows: an artefact's button informs and the window stays; anything else, a reward
// resource's button too (it stands for no artefact), closes it. True when the press informed.
bool ShowRewardArtefact(CWindow& window, const RewardButtonMap& buttons, const ob::gui::CBaseWidget& sender)
{
    if (sender.GetName().View() != "reward_artefact_button")
        return false;
    const auto found = buttons.find(&sender);
    if (found == buttons.end())
        return false;
    ShowArtefactInfoWindow(window, found->second);
    return true;
}

} // namespace

// ---- the next reward

CStandardEventNextRewardWindow::CStandardEventNextRewardWindow(const std::shared_ptr<CStandardEvent>& event)
    : m_Event(event)
{
    LoadWindowTemplate(kLayout, kLayout);
    m_RewardButtons.clear();
    if (event == nullptr)
        return;
    SetPartText(*this, "title", event->GetDescription().m_Name);
    const EventCheckpointData* next = event->FindNextStage(event->GetScore());
    if (next == nullptr)
    {
        // Its opener never opens it then; the title alone is left.
        if (ob::gui::CBaseWidget* score = FindChildWidget(*this, "score_fest"))
            score->SetFlags(ob::gui::kWidgetPendingRemoval);
        FillRewardList(*this, CFund(), kRewardPlaces, m_RewardButtons);
        return;
    }
    SetPartText(*this, "score_fest", ScoreOf(event->GetScore(), next->m_Threshold));
    FillRewardList(*this, next->m_Rewards, kRewardPlaces, m_RewardButtons);
}

CStandardEventNextRewardWindow::~CStandardEventNextRewardWindow() = default;

void CStandardEventNextRewardWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    if (sender->GetName().View() == "goto_button")
    {
        PlayCloseEffect();
        if (const std::shared_ptr<CStandardEvent> event = m_Event.lock())
            event->PointAtEntityPlaces();
        return;
    }
    if (!ShowRewardArtefact(*this, m_RewardButtons, *sender))
        Close();
}

// ---- no reward left

CEventNoRewardWindow::CEventNoRewardWindow()
{
    LoadWindowTemplate(kLayout, kTemplate);
}

CEventNoRewardWindow::~CEventNoRewardWindow() = default;

bool CEventNoRewardWindow::OnTap(const ob::misc::IntVector& point, bool broadcast)
{
    // The base swallows taps during the opening guard and passes them to a modal child; a tap that
    // neither that nor a widget of the window takes closes the window, on the first of its two
    // deliveries.
    const bool taken = CWindow::OnTap(point, broadcast);
    if (!taken && !broadcast)
        PlayCloseEffect();
    return taken;
}

// ---- a stage reached

CStandardEventStageCompleteWindow::CStandardEventStageCompleteWindow(const CGameEvent& event,
                                                                     const CFund& rewards, int score)
{
    LoadWindowTemplate(kLayout, kLayout);
    m_RewardButtons.clear();
    SetPartText(*this, "title", event.GetDescription().m_Name);
    SetPartText(*this, "score_fest", ScoreOf(score, score));
    FillRewardList(*this, rewards, kRewardPlaces, m_RewardButtons);
}

CStandardEventStageCompleteWindow::~CStandardEventStageCompleteWindow() = default;

void CStandardEventStageCompleteWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    if (!ShowRewardArtefact(*this, m_RewardButtons, *sender))
        Close();
}

} // namespace game
