/*
 * Shows the result of a won event round and lets the player page through the artefacts and open
 * their descriptions. The constructor fills everything once: threshold labels, the score
 * breakdown, the two fire clips and the award list. After that Update only advances the breakdown
 * and sets the state of the paging buttons. Each award widget carries its artefact's name in a
 * label, and OnEvent reads that label back to find the artefact in m_Artefacts, so the list must
 * stay as it was when the widgets were made.
 */
#include "Game/Hog/Finish/CHogFinishEventWindow.h"

#include "Game/Hog/Finish/HogFinishParts.h"
#include "Game/Hog/HogWidgetParts.h"
#include "Game/Hog/Windows/HogWindowParts.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/IEventsSchedule.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CClipWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/res/CResourceManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace game
{

namespace
{

constexpr char kLayout[] = "hog_finish_event_window";

// Accepts a null a, which matches nothing; b must not be null.
bool Is(const char* a, const char* b)
{
    return a != nullptr && std::strcmp(a, b) == 0;
}

// Plays the clip widget's clip from 0 to t over t ms; t is capped at the clip's length, so the clip
// never asks for a time past its end.
int32_t PlayFireClip(CWindow& window, const char* name, int32_t length, int32_t t)
{
    auto* widget = FindWindowPart<ob::gui::CClipWidget>(window, name);
    if (widget == nullptr || length <= 0)
        return 0;
    // The capped time is returned and kept by the caller, so the getters report what is really
    // played. With a length of 8000, a request for 8400 plays and returns 8000.
    t = std::clamp(t, 0, length);
    window.Actions().Enqueue(
        MakeTimedClipAction(ClipWidgetRef(widget), 0.0f, static_cast<uint32_t>(t), HogFraction(t, length)),
        nullptr, nullptr, true);
    return t;
}

// A missing clip gives -1, which makes PlayFireClip return 0 without queuing anything.
int32_t ClipLengthOf(const CWindow& window, const char* name)
{
    const auto* widget = dynamic_cast<const ob::gui::CClipWidget*>(FindChildWidget(window, name));
    return widget != nullptr ? GetClipLength(widget->GetClip()) : -1;
}

} // namespace

CHogFinishEventWindow::CHogFinishEventWindow(int32_t roundScore, int32_t timeBonus, int32_t boosterBonus,
                                             int32_t firePercent, const ResourceList& earned,
                                             std::vector<CEventArtefact> artefacts)
    : m_Artefacts(std::move(artefacts)), m_RoundScore(roundScore), m_TimeBonus(timeBonus),
      m_BoosterBonus(boosterBonus)
{
    if (ob::res::CResourceManager* manager = ob::res::CResourceManager::Instance())
        manager->LoadAsset(ob::ShortString(kLayout));
    LoadWindowTemplate(kLayout, kLayout);
    SetPartText(*this, "title_label", u"$3775");
    FitLabelBoxToText(*this, "title_image");
    ShowThresholds();
    m_Breakdown.Start(*this, roundScore, timeBonus, boosterBonus, u"0",
                      CHogScoreBreakdown::HogScoreBoosterPercent());
    PlayFires(earned, firePercent);
    // Works on m_Artefacts, since the artefacts parameter was moved from in the initializer list.
    FillAwardList();
    m_ListLeft = ob::misc::CRefPtr<ob::gui::CButtonWidget>(
        FindWindowPart<ob::gui::CButtonWidget>(*this, "list_button_left"));
    m_ListRight = ob::misc::CRefPtr<ob::gui::CButtonWidget>(
        FindWindowPart<ob::gui::CButtonWidget>(*this, "list_button_right"));
    LayOut(*this);
}

CHogFinishEventWindow::~CHogFinishEventWindow() = default;

void CHogFinishEventWindow::ShowThresholds()
{
    // Stays empty when no event is running, and then all the labels show 0. A short list leaves 0
    // in the remaining labels, and entries past kMaxFires are ignored.
    std::vector<int32_t> thresholds;
    if (const std::shared_ptr<IGameEvent> event = Service<IEventsSchedule>()->GetCurrentEvent())
        thresholds = event->GetHogFireThresholds();
    for (int32_t i = 1; i <= kMaxFires; ++i)
    {
        const std::string name = "blue_progress_lables_0" + std::to_string(i);
        const size_t index = static_cast<size_t>(i - 1);
        SetPartText(*this, name.c_str(), ToWStringInt(index < thresholds.size() ? thresholds[index] : 0));
    }
}

void CHogFinishEventWindow::PlayFires(const ResourceList& earned, int32_t firePercent)
{
    const CGameResource* fire = FindResource(earned, ob::ShortString("eventfire"));
    // A missing "eventfire" entry and a count of 0 are different cases below: without the entry
    // the fires clip stays at 0, with a count of 0 it still plays half a segment.
    const int32_t fires = fire != nullptr ? std::clamp(fire->GetCount(), 0, kMaxFires) : 0;

    const int32_t firesLength = ClipLengthOf(*this, "only_fire_clip");
    // The clip is treated as eight equal segments, and the stop lies in the middle of the segment
    // for the number of fires. With a length of 8000 and 3 fires, the segment is 1000 and the time
    // is 3 * 1000 + 500 = 3500.
    const auto firesSegment = static_cast<int32_t>(static_cast<float>(firesLength) * 0.125f);
    const int32_t firesTime = fire != nullptr ? fires * firesSegment + firesSegment / 2 : 0;
    m_FiresTime = PlayFireClip(*this, "only_fire_clip", firesLength, firesTime);

    // Capped at 99 so that progress towards the next fire never fills its whole segment.
    const int32_t percent = std::clamp(firePercent, 0, 99);
    const int32_t length = ClipLengthOf(*this, "fire_progress_clip");
    const auto segment = static_cast<int32_t>(static_cast<float>(length) * 0.125f);
    // Full segments for the fires reached, then a share of the next one. With a length of 8000, 3
    // fires and 40 percent, the time is 3000 + 400 = 3400. At kMaxFires the base is already the
    // whole clip, and PlayFireClip cuts off what the percentage adds.
    const int32_t base = fire == nullptr ? 0 : fires == kMaxFires ? length : fires * segment;
    const int32_t time =
        base + static_cast<int32_t>(static_cast<float>(segment) * static_cast<float>(percent) * 0.01f);
    m_ProgressTime = PlayFireClip(*this, "fire_progress_clip", length, time);
}

void CHogFinishEventWindow::FillAwardList()
{
    m_AwardList = ob::misc::CRefPtr<CScrolledList>(FindWindowPart<CScrolledList>(*this, "award_list"));
    if (!m_AwardList)
        return;
    for (const CEventArtefact& artefact : m_Artefacts)
    {
        // Every artefact uses the same template, so the loop ends at the first failure; widgets
        // already added stay in the list.
        const ob::gui::WidgetPtr widget = MakeTemplateWidget("hog_finish_award_widget");
        if (!widget)
            break;
        // This text is the key by which OnEvent finds the artefact again, so it must be the name
        // and not the title.
        SetPartText(*widget, "artefact_id", ob::Utf8ToWide(artefact.GetName().c_str()));
        SetStretchedImage(*widget, "icon", artefact.GetImage());
        // A single artefact keeps the count circle as the template has it.
        if (artefact.GetCount() > 1)
        {
            if (ob::gui::CBaseWidget* circle = FindWindowPart<ob::gui::CBaseWidget>(*widget, "count_circle"))
                circle->ClearFlags(ob::gui::kWidgetHidden);
            SetPartText(*widget, "count", ToWStringInt(artefact.GetCount()));
        }
        LayOut(*widget);
        m_AwardList->AddChild(widget);
    }
    m_AwardList->Arrange();
}

void CHogFinishEventWindow::Update()
{
    CWindow::Update();
    m_Breakdown.Update();
    if (!m_AwardList)
        return;
    // The left button moves to the next page and the right one to the previous page. These checks
    // must match the scroll calls in OnEvent.
    if (m_ListLeft)
        m_ListLeft->SetDisabled(!m_AwardList->HasNextPage());
    if (m_ListRight)
        m_ListRight->SetDisabled(!m_AwardList->HasPreviousPage());
}

void CHogFinishEventWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    // The event signal stays quiet for this window.
    if (sender == nullptr || !Is(name, "pressed"))
        return;
    const char* id = sender->GetName().c_str();
    if (Is(id, "list_button_left"))
    {
        if (m_AwardList)
            m_AwardList->ScrollToNextPage();
    }
    else if (Is(id, "list_button_right"))
    {
        if (m_AwardList)
            m_AwardList->ScrollToPreviousPage();
    }
    else if (Is(id, "artefact_button"))
    {
        // The label is looked up below the pressed button, so each award widget leads to its own
        // artefact. Without a label or a matching name the press does nothing and the window stays
        // open.
        const auto* label =
            dynamic_cast<const ob::gui::CLabelWidget*>(FindChildWidget(*sender, "artefact_id"));
        if (label == nullptr)
            return;
        const std::string wanted = ob::WideToUtf8(label->GetText());
        for (const CEventArtefact& artefact : m_Artefacts)
            if (wanted == artefact.GetName().c_str())
            {
                ShowInfoWindow(*this, artefact.GetTitle(), artefact.GetImage(), artefact.GetDescription());
                return;
            }
    }
    else
    {
        SetResult(kResultClosed);
        PlayCloseEffect();
    }
}

CHogFinishEventWindow* OpenHogFinishEventWindow(CWindow& parent, int32_t roundScore, int32_t timeBonus,
                                                int32_t boosterBonus, int32_t firePercent,
                                                const ResourceList& earned,
                                                std::vector<CEventArtefact> artefacts)
{
    // The returned pointer does not own the window; the local reference is gone once this function
    // returns.
    const auto window = ob::misc::MakeRef<CHogFinishEventWindow>(roundScore, timeBonus, boosterBonus,
                                                                 firePercent, earned, std::move(artefacts));
    LayOut(*window);
    CenterChild(parent, *window);
    parent.ShowModal(window);
    return window.get();
}

} // namespace game
