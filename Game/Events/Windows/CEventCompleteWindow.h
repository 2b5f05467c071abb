#pragma once
// game::CEventCompleteWindow ("event_complete_window"): the event is over; the player's final place
// and the rewards won, one tile each ("event_complete_rewards_widget") in a horizontally paged list
// with a left and a right button. Artefacts and decorations get a tile with an info button; any
// other press closes the window with 0, and its opener then drops the rewards.

#include "Game/Economy/CFund.h"
#include "Game/Windows/Base/CWindow.h"
#include "engine/WChar.h"

#include <string>

namespace game
{

class CScrolledList;

class CEventCompleteWindow : public CWindow
{
public:
    static constexpr const char* kLayout = "event_complete_window";
    static constexpr const char* kTileTemplate = "event_complete_rewards_widget";

    CEventCompleteWindow(const std::string& eventId, const ob::WString& eventName, const CFund& rewards,
                         int place);
    ~CEventCompleteWindow() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    // The list buttons follow the list's pages.
    void Update() override;

    const ob::ShortString& GetEventId() const { return m_EventId; }
    const ob::WString& GetEventName() const { return m_EventName; }
    int GetPlace() const { return m_Place; }
    CScrolledList* GetRewardsList() const { return m_List.get(); }

private:
    void BuildTile(const CFundElement& element);
    void ShowDecorationInfo(const std::string& id);

    ob::ShortString m_EventId;
    ob::WString m_EventName;
    int m_Place = 0;
    // Held so that a part the layout drops later is not freed under the window.
    ob::misc::CRefPtr<CScrolledList> m_List;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> m_Left;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> m_Right;
};

} // namespace game
