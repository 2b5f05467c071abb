/*
 * Loads two leaderboard lists for the running event and writes them into rows the layout already
 * has. The constructor takes the event name and client, sends one request per panel and then
 * follows the client's busy signal to show or hide the network indicator. Successful replies go
 * through FillRows, failures through ShowLoadError, which ties the window's closing to the message
 * box. Handlers that may outlast the window test a weak copy of m_Life before touching it.
 */
#include "Game/Events/Windows/CEventLeaderboardWindowPC.h"

#include "Game/Events/CEventClient.h"
#include "Game/Events/EventReplies.h"
#include "Game/Events/Running/CEventsSchedule.h"
#include "Game/Events/Running/CGameEvent.h"
#include "Game/Events/Windows/CEventTutorial.h"
#include "Game/Events/Windows/EventWindowParts.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/EventScreen.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/UserIdentity.h"
#include "Game/State/TextHelpers.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "netlib/converters/JsonObject.h"
#include "os/text.h"

#include <string_view>
#include <vector>

namespace game
{

CEventLeaderboardWindowPC::CEventLeaderboardWindowPC()
{
    LoadWindowTemplate(kLayout, kLayout);
    m_MyPlace = FindChildWidget(*this, "leaderboard_my_place_widget");
    m_Top = FindChildWidget(*this, "leaderboard_top_10_widget");
    if (const std::shared_ptr<CGameEvent> event = RunningEvent())
        m_EventName = event->GetName();

    // The event name has to be set before the requests below, because Request passes m_EventName
    // to the client.
    m_Client = ScheduleEventClient();
    Request(Panel::kAroundPlayer);
    Request(Panel::kTop);
    LayOut(*this);
    if (m_Client != nullptr)
        m_Client->BusyChanged.Connect(this,
                                      [this](bool busy)
                                      {
                                          if (busy)
                                              ShowNetworkPending();
                                          else
                                              HideNetworkPending();
                                      });

    // The tutorial first moves past "stage_4", then is asked for "stage_5" on this window; the
    // order follows the stages.
    CEventTutorial& tutorial = CEventTutorial::Instance();
    tutorial.AdvanceIfNext("stage_4");
    tutorial.RequestStep(*this, "stage_5");
    LayOut(*this);
}

CEventLeaderboardWindowPC::~CEventLeaderboardWindowPC()
{
    // No reply reaches the window after it is gone; a client its schedule dropped is not touched.
    if (m_Client != nullptr && m_Client == ScheduleEventClient())
    {
        // Disconnecting comes first, so a busy change raised by the cancelling cannot call back
        // into a window being destroyed.
        m_Client->BusyChanged.Disconnect(this);
        m_Client->CancelAll();
    }
}

// Builds the request for one panel and wires both outcomes. Without a client nothing is asked and
// the rows stay as the layout has them.
void CEventLeaderboardWindowPC::Request(Panel panel)
{
    if (m_Client == nullptr)
        return;
    const EventRequestPtr request = panel == Panel::kAroundPlayer
                                        ? m_Client->GetLeaderboardOfNine(m_EventName)
                                        : m_Client->GetLeaderboardWithoutGuid(m_EventName);
    request->SetMaxAttempts(CEventRequest::kUnlimitedAttempts);
    // The handlers must capture the weak pointer: a shared copy would keep the token alive and the
    // expiry test would never report that the window is gone.
    const std::weak_ptr<char> life = m_Life;
    request->Succeeded.Connect(this,
                               [this, life, panel](int status, const netlib::converters::JsonObject& reply)
                               {
                                   if (!life.expired())
                                       FillRows(panel, status, reply);
                               });
    request->Failed.Connect(this,
                            [this, life](int, const netlib::converters::JsonObject&)
                            {
                                if (!life.expired())
                                    ShowLoadError();
                            });
    // Comes after both handlers are connected, so a reply delivered during this call already finds
    // them.
    request->DeliverCannedReply();
}

// Accepts a reply only with status 0, an existing panel widget and an object that has "users";
// otherwise the rows are left untouched.
void CEventLeaderboardWindowPC::FillRows(Panel panel, int status, const netlib::converters::JsonObject& reply)
{
    const Json::Value& response = reply.GetJsonValue();
    ob::gui::CBaseWidget* root = GetPanel(panel);
    if (status != 0 || root == nullptr || !response.isObject() || !response.isMember("users"))
        return;
    const std::vector<EventLeaderboardUser> users = ReadLeaderboardUsers(response["users"]);
    const std::string player = Service<IUserIdentity>()->GetUserId();
    const char* prefix = panel == Panel::kAroundPlayer ? "panel" : "panel_top_";
    // Extra users are dropped and missing ones leave the remaining rows alone: 12 users fill ten
    // rows, 4 users fill the first four.
    for (size_t i = 0; i < users.size() && i < static_cast<size_t>(kRows); ++i)
    {
        const EventLeaderboardUser& user = users[i];
        // The row number comes from the index in the list, so a skipped user leaves a gap and the
        // following ones do not move up.
        if (user.m_Name.empty())
            continue;
        // Row names count from 1: index 0 is "panel1" around the player and "panel_top_1" in the
        // top list.
        ob::gui::CBaseWidget* row = FindChildWidget(*root, (prefix + std::to_string(i + 1)).c_str());
        if (row == nullptr)
            continue;
        SetPartText(*row, "position", ToWStringInt(user.m_Position));
        SetPartText(*row, "name", TruncateWithEllipsis(user.m_Name, kNameLength));
        SetPartText(*row, "score", ToWStringInt(user.m_Score));
        // A player the server has not identified yet has no row of their own.
        if (panel == Panel::kAroundPlayer && !player.empty() && UrlDecode(user.m_Guid) == player)
            SetWidgetHidden(FindChildWidget(*row, "glow_panel_pc"), false);
    }
}

void CEventLeaderboardWindowPC::ShowLoadError()
{
    CMessageBox* box = ShowMessageBox(*this, ob::WString(), u"$108", 0, true);
    if (box == nullptr)
        return;
    // The box's signal can fire after this window has gone, so its handler needs the life token as
    // well.
    const std::weak_ptr<char> life = m_Life;
    box->closed.Connect(
        [this, life](int)
        {
            if (!life.expired())
                Close();
        });
}

void CEventLeaderboardWindowPC::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    const std::string_view id = sender->GetName().View();
    if (id == "close_button")
    {
        // Closing by the button also asks the event screen service to request the position again;
        // closing through the error box does not.
        Service<IEventScreen>()->RequestPosition();
        Close();
    }
    else if (id == "network_pending_cancel_button")
    {
        // Cancelling a pending network wait leaves the event through the schedule; this handler
        // does not close the window itself.
        if (CEventsSchedule* schedule = CEventsSchedule::Active())
            schedule->Leave(true);
    }
}

} // namespace game
