#pragma once
// game::CEventLeaderboardWindowPC ("leaderboard_pc_window"): the running event's leaderboard in two
// panels of ten fixed rows, the players around the player ("leaderboard_my_place_widget", rows
// "panel1" to "panel10", the player's own row lit by "glow_panel_pc") and the ten best
// ("leaderboard_top_10_widget", rows "panel_top_1" to "panel_top_10"). Both lists are asked once, at
// construction, without an attempt limit; a failure of either shows "$108" and closes the window
// with the box. The window cancels the event client's requests when it goes, and its handlers hold
// it only through its life token. Main thread only.

#include "Game/Windows/Base/CWindow.h"

#include <memory>
#include <string>

namespace netlib::converters
{
class JsonObject;
}

namespace game
{

class CEventClient;

class CEventLeaderboardWindowPC : public CWindow
{
public:
    static constexpr const char* kLayout = "leaderboard_pc_window";
    static constexpr int kRows = 10;
    // Names longer than this are cut and get "...".
    static constexpr size_t kNameLength = 15;

    enum class Panel
    {
        kAroundPlayer,
        kTop,
    };

    CEventLeaderboardWindowPC();
    ~CEventLeaderboardWindowPC() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;

    const std::string& GetEventName() const { return m_EventName; }
    ob::gui::CBaseWidget* GetPanel(Panel panel) const
    {
        return panel == Panel::kAroundPlayer ? m_MyPlace : m_Top;
    }

    // Fills the panel's rows from a reply: one row per leading object of "users"; a record without a
    // name leaves its row as it is.
    void FillRows(Panel panel, int status, const netlib::converters::JsonObject& reply);
    // "$108" over this window; this window closes with the box.
    void ShowLoadError();

private:
    void Request(Panel panel);

    std::string m_EventName;
    ob::gui::CBaseWidget* m_MyPlace = nullptr;
    ob::gui::CBaseWidget* m_Top = nullptr;
    // The schedule's client the requests went to; the destructor only touches it while that
    // schedule still has it.
    CEventClient* m_Client = nullptr;
    std::shared_ptr<char> m_Life = std::make_shared<char>();
};

} // namespace game
