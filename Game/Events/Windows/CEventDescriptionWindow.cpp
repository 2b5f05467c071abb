/*
 * Fills the event description window from its own copy of the event data and opens it over a
 * suitable parent. The constructor loads the layout, asks for the top players, then fills the
 * header and the two lists; the leaderboard reply fills its rows whenever it arrives. The list
 * rows point into the window's copy of the data instead of holding their own. Drag and wheel input
 * that the base window does not take goes to the list of the selected tab. The opener picks the
 * parent, connects the result callback and shows or queues the window.
 */
#include "Game/Events/Windows/CEventDescriptionWindow.h"

#include "Game/Decor/CDecorStore.h"
#include "Game/Decor/DecorMapDecorations.h"
#include "Game/Events/CEventClient.h"
#include "Game/Events/EventReplies.h"
#include "Game/Events/Running/CEventsSchedule.h"
#include "Game/Events/Running/CGameEvent.h"
#include "Game/Events/Windows/CEventWindow.h"
#include "Game/Events/Windows/CStandardEventCollectionsWindow.h"
#include "Game/Events/Windows/EventWindowParts.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/EventScreen.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Social/CAllianceScrollWidget.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/diag/CLog.h"
#include "engine/gui/CToolTipHelperWidget.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CStringsFactory.h"
#include "netlib/converters/JsonObject.h"
#include "os/text.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game
{

namespace
{

void ApplyRowTemplate(ob::gui::CBaseWidget& widget, const char* name)
{
    // A failure is only reported: the row stays in the list without the template's children.
    ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    if (factory == nullptr || !factory->ApplyTemplate(ob::ShortString(name), &widget))
        ob::diag::ShowMessage(1, "game", "Widget template '%s' is missing or does not read", name);
}

// The gift strip of a row's fund, in the row's "gifts_area".
void AddGifts(ob::gui::CBaseWidget& row, CWindow& window, const CFund& fund)
{
    ob::gui::CBaseWidget* area = FindChildWidget(row, "gifts_area");
    if (area == nullptr)
        return;
    // The strip is added before the layout pass, so the pass covers it too.
    area->AddChild(ob::misc::MakeRef<CEventArtefactsWidget>(window, fund));
    LayOut(*area);
}

int32_t RunningScore()
{
    // With no running event the score is 0, so only checkpoints with a threshold of 0 or less
    // count as reached.
    const std::shared_ptr<CGameEvent> event = RunningEvent();
    return event != nullptr ? event->GetScore() : 0;
}

// The root of the window tree: the top window followed back through its owners.
ob::gui::CWindow* RootWindow()
{
    ob::gui::CWindow* window = ob::core::GetTopWindow();
    while (window != nullptr)
    {
        // The walk ends at a window with no owner, or with an owner that is not a window. Without
        // a top window the result is null.
        auto* owner = dynamic_cast<ob::gui::CWindow*>(window->GetOwner());
        if (owner == nullptr)
            break;
        window = owner;
    }
    return window;
}

} // namespace

ob::WString FormatPlaceRange(int32_t from, int32_t to)
{
    if (to < 1)
        return u"> " + ToWStringInt(from - 1);
    // A single place prints both ends: from 4 to 4 gives "4 - 4".
    return ToWStringInt(from) + u" - " + ToWStringInt(to);
}

// ---- the window

CEventDescriptionWindow::CEventDescriptionWindow(const EventData& description, int position)
    : m_Description(description), m_Position(position)
{
    m_Tabs.SetTabCount(kTabCount);
    LoadWindowTemplate(kLayout, kLayout);
    // Needs the loaded template, as do the steps below: they all look up parts of the layout by
    // name.
    m_Tabs.Init(this);
    RequestTopPlayers();
    FillHeader();
    FillCheckpoints();
    FillRewards();
    LayOut(*this);
    // Only direct children are searched. OnDrag uses the container to convert points, and does
    // without the conversion when none is found.
    for (const ob::gui::WidgetPtr& child : GetChildren())
        if (child != nullptr && child->GetName().View() == "main_container")
        {
            m_MainContainer = child.get();
            break;
        }
}

CEventDescriptionWindow::~CEventDescriptionWindow() = default;

void CEventDescriptionWindow::RequestTopPlayers()
{
    // Without a client nothing is asked, and the top player rows stay as laid out.
    CEventClient* client = ScheduleEventClient();
    if (client == nullptr)
        return;
    const EventRequestPtr request =
        client->GetLeaderboard(CEventsSchedule::Active()->GetFrontScheduleId(), m_Position == 1 ? "2" : "1");
    request->SetMaxAttempts(CEventRequest::kUnlimitedAttempts);
    // A retry copies these subscribers, so only the token (not a disconnect) keeps a late reply out.
    const std::weak_ptr<char> life = m_Life;
    request->Succeeded.Connect(this,
                               [this, life](int status, const netlib::converters::JsonObject& reply)
                               {
                                   // The token must be tested before `this` is touched, since the
                                   // window may already be destroyed.
                                   if (!life.expired())
                                       OnTopPlayers(status, reply);
                               });
    request->Failed.Connect(this,
                            [this, life](int, const netlib::converters::JsonObject&)
                            {
                                if (!life.expired())
                                    OnTopPlayersFailed();
                            });
    // Comes after both handlers are connected, so a reply delivered here finds them.
    request->DeliverCannedReply();
}

void CEventDescriptionWindow::OnTopPlayers(int status, const netlib::converters::JsonObject& reply)
{
    const Json::Value& response = reply.GetJsonValue();
    // A reply with a non-zero status or without "users" changes nothing on screen.
    if (status != 0 || !response.isObject() || !response.isMember("users"))
        return;
    std::vector<EventLeaderboardUser> users = ReadLeaderboardUsers(response["users"]);
    // Entries without a name go first, so the size checks below count named players only: three
    // entries with one nameless are handled as two.
    std::erase_if(users, [](const EventLeaderboardUser& user) { return user.m_Name.empty(); });

    // Row numbers are part of the widget names: row 2 writes "place_gamer_event2",
    // "name_gamer_event2" and "score_gamer_event2".
    const auto showRow = [this](int row, const EventLeaderboardUser& user)
    {
        const std::string suffix = std::to_string(row);
        SetPartText(*this, ("place_gamer_event" + suffix).c_str(), ToWStringInt(user.m_Position));
        SetPartText(*this, ("name_gamer_event" + suffix).c_str(),
                    TruncateWithEllipsis(user.m_Name, kNameLength));
        SetPartText(*this, ("score_gamer_event" + suffix).c_str(), ToWStringInt(user.m_Score));
    };
    if (users.empty())
    {
        SetPartText(*this, "score_gamer_event2", u"0");
        return;
    }
    // A lone player goes into row 2, not row 1. Row 1 is revealed only for two or more players, or
    // to show a failed request.
    if (users.size() == 1)
    {
        showRow(2, users.front());
        return;
    }
    SetWidgetHidden(FindChildWidget(*this, "up_gamer_rating1"), false);
    showRow(1, users[0]);
    // From the second player on, a score below 1 earns no row. Scores 90, 40 and 0 fill rows 1 and
    // 2 and remove row 3.
    if (users[1].m_Score < 1)
        SetWidgetHidden(FindChildWidget(*this, "up_gamer_rating2"), true);
    else
        showRow(2, users[1]);
    if (users.size() < 3 || users[2].m_Score < 1)
        RemoveChildWidget(*this, "up_gamer_rating3");
    else
    {
        SetWidgetHidden(FindChildWidget(*this, "up_gamer_rating3"), false);
        showRow(3, users[2]);
    }
}

void CEventDescriptionWindow::OnTopPlayersFailed()
{
    // Row 1 has to be revealed first, as it carries the error text.
    SetWidgetHidden(FindChildWidget(*this, "up_gamer_rating1"), false);
    SetPartText(*this, "name_gamer_event1", u"Error");
}

void CEventDescriptionWindow::FillHeader()
{
    SetPartText(*this, "event_name", m_Description.m_Name);
    // The image name is built from the event id: an id "abc" asks for "100_abc".
    SetPartImage(*this, "event_banner",
                 ob::ShortString(("100_" + std::string(m_Description.m_Id.c_str())).c_str()));

    for (const EventRewardData& reward : m_Description.m_Rewards)
    {
        // Only the first decoration among a reward's resources is used. The loop goes on through
        // the other rewards, and each further one with a decoration replaces m_Decoration.
        const auto found =
            std::find_if(reward.m_Reward.m_Resources.begin(), reward.m_Reward.m_Resources.end(),
                         [](const CGameResource& resource) { return IsDecorResource(resource); });
        if (found == reward.m_Reward.m_Resources.end())
            continue;
        ShowDecorationReward(reward, *found);
    }

    // Still null when a reward names a decoration that the store does not know, so that case also
    // continues below with the hints and the text for no decoration.
    if (m_Decoration != nullptr)
    {
        RemoveChildWidget(*this, "hints_widget");
        SetPartImage(
            *this, "banner_decoration",
            ob::ShortString(("banner_decoration_" + std::string(m_Decoration->GetId().c_str())).c_str()));
        return;
    }
    RemoveChildWidget(*this, "decor_icon");
    SetWidgetHidden(FindChildWidget(*this, "hints_widget"), false);
    // Without a reward there is no place bound to show: the texts stay as laid out.
    if (m_Description.m_Rewards.empty())
        return;
    // Both texts take the last place of the first reward: if it covers places 1 to 3, "%i" becomes
    // "3".
    const ob::WString to = ToWStringInt(m_Description.m_Rewards.front().m_End);
    SetPartText(*this, "places_label", ReplaceAll(PartText(*this, "places_label"), u"%i", to));
    if (ob::res::CStringsFactory* strings = ob::res::CStringsFactory::Instance())
        if (const ob::WChar* text = strings->GetString(kNoDecorText))
            SetPartText(*this, "desc_decor", ReplaceAll(ob::WString(text), u"%i", to));
}

// Sets the icon, the info button's id and the place texts for one decoration reward. The
// availability mark stays only when the front entry has a place and the player's position lies
// within 1 and the reward's last place. With a last place of 10, position 7 keeps the mark, while
// 12 and kNoPosition lose it.
void CEventDescriptionWindow::ShowDecorationReward(const EventRewardData& reward, const CGameResource& decor)
{
    const CDecorStore* store = CurrentDecorStore();
    m_Decoration = store != nullptr ? store->FindDecor(decor.GetName().c_str()) : nullptr;
    if (m_Decoration != nullptr)
        SetPartImage(*this, "decor_icon", m_Decoration->GetImage());
    // What the decoration's info button opens.
    if (ob::gui::CBaseWidget* button = FindChildWidget(*this, "artefact_button"))
        SetPartText(*button, "artefact_id", os::Utf8ToUtf16(decor.GetName().c_str()));
    // Place 0 is no place, so it never makes a reward available.
    if (!(FrontEntryHasPlace() && m_Position > 0 && m_Position <= reward.m_End))
        RemoveChildWidget(*this, "check_availability");
    const ob::WString to = ToWStringInt(reward.m_End);
    SetPartText(*this, "places_label", ReplaceAll(PartText(*this, "places_label"), u"%i", to));
    // The title goes in last, so a "%i" inside a title would not be replaced by the place.
    SetPartText(*this, "desc_decor",
                ReplaceAll(ReplaceAll(PartText(*this, "desc_decor"), u"%i", to), u"%s", decor.GetTitle()));
}

void CEventDescriptionWindow::FillCheckpoints()
{
    m_Checkpoints = dynamic_cast<CAllianceScrollWidget*>(FindChildWidget(*this, "checkpoints_scroll_area"));
    if (m_Checkpoints == nullptr)
        return;
    const int32_t score = RunningScore();
    // Indexed like the checkpoints, although the rows are added in reverse, so a checkpoint's
    // index finds its row.
    std::vector<CEventCheckpointWidget*> rows(m_Description.m_Checkpoints.size(), nullptr);
    // Counts down without the unsigned index passing below zero: three checkpoints are added as 2,
    // 1, 0, and an empty list skips the loop.
    for (size_t i = m_Description.m_Checkpoints.size(); i-- > 0;)
    {
        // The row keeps a pointer to this element, so the vector must not be changed while the
        // rows live.
        const auto row = ob::misc::MakeRef<CEventCheckpointWidget>(*this, m_Description.m_Checkpoints[i]);
        // The raw pointer outlives this scope because the list takes the row as its child on the
        // next line.
        rows[i] = row.get();
        m_Checkpoints->AddChild(row);
    }
    m_Checkpoints->ArrangeItems(1);
    if (rows.empty())
        return;
    // Finds the first checkpoint not yet reached, in stored order. With thresholds 100, 200, 300
    // and a score of 200 it is the third, as an equal score counts as reached. At 300 none is left
    // and the last row is taken.
    const auto next = std::find_if(m_Description.m_Checkpoints.begin(), m_Description.m_Checkpoints.end(),
                                   [score](const EventCheckpointData& checkpoint)
                                   { return checkpoint.m_Threshold > score; });
    const size_t target = next != m_Description.m_Checkpoints.end()
                              ? static_cast<size_t>(next - m_Description.m_Checkpoints.begin())
                              : rows.size() - 1;
    m_ScrolledTo = rows[target];
    // Done after ArrangeItems, when the rows have their positions.
    m_Checkpoints->ScrollToItem(*rows[target]);
}

void CEventDescriptionWindow::FillRewards()
{
    m_Rewards = dynamic_cast<CAllianceScrollWidget*>(FindChildWidget(*this, "rewards_scroll_area"));
    if (m_Rewards == nullptr)
        return;
    // Added last to first like the checkpoints, and these rows too point into m_Description.
    for (size_t i = m_Description.m_Rewards.size(); i-- > 0;)
        m_Rewards->AddChild(ob::misc::MakeRef<CEventRewardWidget>(*this, m_Description.m_Rewards[i]));
    m_Rewards->ArrangeItems(1);
}

CAllianceScrollWidget* CEventDescriptionWindow::SelectedList() const
{
    // Tabs count from 0, and tab 0 has no list. The result can also be null on tabs 1 and 2 if the
    // layout lacks the scroll area, so callers have to check it.
    switch (m_Tabs.GetCurrentTab())
    {
    case 1:
        return m_Checkpoints;
    case 2:
        return m_Rewards;
    default:
        return nullptr;
    }
}

void CEventDescriptionWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    // The tabs see each press before the names are compared, so a tab button needs no branch here.
    m_Tabs.OnButtonPressed(sender);
    const std::string_view id = sender->GetName().View();
    if (id == "close_button")
    {
        // Set before Close, so that the code is in place when the window closes.
        SetResult(0);
        Close();
    }
    else if (id == "go_to_event_button")
    {
        SetResult(Service<IEventScreen>()->IsEventWindowOpen() ? 0 : 1);
        Close();
    }
    else if (id == "artefact_button")
    {
        // The id is the label text that ShowDecorationReward put inside this button.
        const std::string decorId = os::Utf16ToUtf8(PartText(*sender, "artefact_id"));
        if (const CDecorStore* store = CurrentDecorStore())
            ShowDecorInfoWindow(*store, decorId);
    }
}

bool CEventDescriptionWindow::OnDrag(const ob::misc::IntVector& point, float velocity, int32_t phase,
                                     bool broadcast)
{
    // A broadcast drag is left to the base class and never moves a list.
    if (broadcast)
        return CWindow::OnDrag(point, velocity, phase, true);
    if (CWindow::OnDrag(point, velocity, phase, false))
        return true;
    // The list gets the point in the main container's coordinates.
    if (CAllianceScrollWidget* list = SelectedList())
        list->OnGesture(m_MainContainer != nullptr ? m_MainContainer->ParentToLocal(point) : point, phase);
    // Reported as handled even when the selected tab has no list.
    return true;
}

bool CEventDescriptionWindow::OnMouseWheel(const ob::misc::IntVector& point, int32_t notches,
                                           uint32_t modifiers, bool broadcast)
{
    if (broadcast)
        return CWindow::OnMouseWheel(point, notches, modifiers, true);
    if (CWindow::OnMouseWheel(point, notches, modifiers, false))
        return true;
    CAllianceScrollWidget* list = SelectedList();
    // A hidden or locked list does not scroll, yet the wheel event still counts as handled.
    if (list == nullptr || list->HasFlags(ob::gui::kWidgetHidden) || list->IsScrollLocked())
        return true;
    // Plays the notch as a touch drag. At y 300, one notch goes down at 380 and up at 460, a drag
    // of 80 downwards; minus one notch goes from 220 to 140, the same distance upwards.
    const ob::misc::IntVector start{point.x, point.y + kWheelDragStart * notches};
    if (list->HitTestVisibleArea(start))
        list->GetDragHandler().OnTouchDown(start);
    list->GetDragHandler().OnTouchUp({point.x, point.y + kWheelDragEnd * notches});
    return true;
}

// ---- the rows

CEventCheckpointWidget::CEventCheckpointWidget(CEventDescriptionWindow& window,
                                               const EventCheckpointData& checkpoint)
    : ob::gui::CWidget(ob::ShortString(), 0, 0), m_Checkpoint(&checkpoint), m_Window(&window)
{
    ApplyRowTemplate(*this, kTemplate);
    ob::gui::CBaseWidget* check = FindChildWidget(*this, "check_widget");
    ob::gui::CBaseWidget* score = FindChildWidget(*this, "score_widget");
    // A score equal to the threshold counts as reached, matching the strict comparison that
    // FillCheckpoints uses to find the next one. The check mark and the score widget exclude each
    // other.
    const bool reached = RunningScore() >= checkpoint.m_Threshold;
    if (!reached)
        SetPartText(*this, "value", ToWStringInt(checkpoint.m_Threshold));
    SetWidgetHidden(check, !reached);
    SetWidgetHidden(score, reached);
    AddGifts(*this, window, checkpoint.m_Rewards);
}

CEventRewardWidget::CEventRewardWidget(CEventDescriptionWindow& window, const EventRewardData& reward)
    : ob::gui::CWidget(ob::ShortString(), 0, 0), m_Reward(&reward), m_Window(&window)
{
    ApplyRowTemplate(*this, kTemplate);
    // An end below 1 marks an open range, which the formatter writes with ">".
    SetPartText(*this, "value", FormatPlaceRange(reward.m_Start, reward.m_End));
    AddGifts(*this, window, reward.m_Reward);
}

// ---- the opener

CEventDescriptionWindow* OpenEventDescriptionWindow(const EventData& description, int position, bool queued,
                                                    ob::gui::CWindow* parent,
                                                    std::function<void(int result)> closed)
{
    if (parent == nullptr)
        parent = CEventWindow::Current();
    if (parent == nullptr)
        parent = RootWindow();
    if (parent == nullptr)
    {
        // The callback runs at once with 0, so a caller waiting for the result gets one even
        // though no window opens.
        if (closed)
            closed(0);
        return nullptr;
    }
    const auto window = ob::misc::MakeRef<CEventDescriptionWindow>(description, position);
    // Connected before the window is shown or queued, so its closing cannot be missed.
    if (closed)
        window->closed.Connect(std::move(closed));
    if (queued)
    {
        CenterInParent(*window, *parent);
        // Queueing needs the game's own window class; over any other parent the window is shown as
        // a modal child right away.
        if (auto* gameParent = dynamic_cast<CWindow*>(parent))
            gameParent->QueueWindow(window);
        else
            parent->ShowModal(window);
    }
    else
    {
        CenterOver(*window, *parent);
        parent->ShowModal(window);
    }
    // The local reference ends here, so the pointer is good only as long as the window is held
    // elsewhere.
    return window.get();
}

} // namespace game
