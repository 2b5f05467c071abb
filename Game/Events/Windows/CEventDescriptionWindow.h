#pragma once
// game::CEventDescriptionWindow ("event_description_window"): an event before and while it runs, in
// three tabs: the description (name, banner, the decoration the place rewards grant, the top
// players), the score checkpoints and the place rewards, each with their gifts. The lists of the
// two last tabs are game::CEventCheckpointWidget and game::CEventRewardWidget rows. The result code
// is 1 when the player asked to go to the event while no event window is open, else 0.
//
// The top players are asked once, without an attempt limit; the reply may come after the window
// has gone, so the handlers hold the window only through its life token. Main thread only.

#include "Game/Events/EventData.h"
#include "Game/Windows/Base/CWindow.h"
#include "Game/Windows/Widgets/CTabSwitcher.h"
#include "engine/gui/CWidget.h"

#include <functional>
#include <memory>

namespace netlib::converters
{
class JsonObject;
}

namespace game
{

class CAllianceScrollWidget;
class CDecorItem;
class CGameResource;
class CEventCheckpointWidget;

class CEventDescriptionWindow : public CWindow
{
public:
    static constexpr const char* kLayout = "event_description_window";
    static constexpr int32_t kTabCount = 3;
    // The reward banner's text when no reward grants a decoration.
    static constexpr int32_t kNoDecorText = 6382;
    // Names longer than this are cut and get "...".
    static constexpr size_t kNameLength = 20;
    // A wheel notch becomes a drag of the selected list from y + 80 n to y + 160 n.
    static constexpr int32_t kWheelDragStart = 80;
    static constexpr int32_t kWheelDragEnd = 160;
    // The position of a player who has no place yet (an event that has not started).
    static constexpr int kNoPosition = 2147483647;

    // Not laid out by the opener: the constructor runs the layout pass itself.
    CEventDescriptionWindow(const EventData& description, int position);
    ~CEventDescriptionWindow() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    bool OnMouseWheel(const ob::misc::IntVector& point, int32_t notches, uint32_t modifiers,
                      bool broadcast) override;
    bool OnDrag(const ob::misc::IntVector& point, float velocity, int32_t phase, bool broadcast) override;

    const EventData& GetDescription() const { return m_Description; }
    const CTabSwitcher& GetTabs() const { return m_Tabs; }
    // The decoration of the last reward that grants one; null when none does or the store lacks it.
    const CDecorItem* GetDecoration() const { return m_Decoration; }
    CAllianceScrollWidget* GetCheckpointsList() const { return m_Checkpoints; }
    CAllianceScrollWidget* GetRewardsList() const { return m_Rewards; }
    // The checkpoint row the list was scrolled to; null without checkpoints.
    const CEventCheckpointWidget* GetScrolledTo() const { return m_ScrolledTo; }

private:
    void RequestTopPlayers();
    void OnTopPlayers(int status, const netlib::converters::JsonObject& reply);
    void OnTopPlayersFailed();
    void FillHeader();
    void ShowDecorationReward(const EventRewardData& reward, const CGameResource& decor);
    void FillCheckpoints();
    void FillRewards();
    // The list of the selected tab; null on tab 0.
    CAllianceScrollWidget* SelectedList() const;

    CTabSwitcher m_Tabs;
    EventData m_Description;
    CAllianceScrollWidget* m_Checkpoints = nullptr;
    CAllianceScrollWidget* m_Rewards = nullptr;
    ob::gui::CBaseWidget* m_MainContainer = nullptr;
    const CDecorItem* m_Decoration = nullptr;
    int m_Position = 0;
    const CEventCheckpointWidget* m_ScrolledTo = nullptr;
    // The reply handlers hold it weakly: once the window has gone they do nothing.
    std::shared_ptr<char> m_Life = std::make_shared<char>();
};

// A checkpoint row: the threshold or the reached mark, and the checkpoint's gifts.
class CEventCheckpointWidget : public ob::gui::CWidget
{
public:
    static constexpr const char* kTemplate = "event_description_checkpoint";

    // The window holds the row in its tree and the checkpoint in its description.
    CEventCheckpointWidget(CEventDescriptionWindow& window, const EventCheckpointData& checkpoint);

    const EventCheckpointData& GetCheckpoint() const { return *m_Checkpoint; }

private:
    const EventCheckpointData* m_Checkpoint;
    CEventDescriptionWindow* m_Window;
};

// A place reward row: the place range and the reward's gifts.
class CEventRewardWidget : public ob::gui::CWidget
{
public:
    static constexpr const char* kTemplate = "event_description_reward";

    CEventRewardWidget(CEventDescriptionWindow& window, const EventRewardData& reward);

    const EventRewardData& GetReward() const { return *m_Reward; }

private:
    const EventRewardData* m_Reward;
    CEventDescriptionWindow* m_Window;
};

// "1 - 3" for places 1 to 3; "> 10" for an open range from place 11 ("to" below 1).
ob::WString FormatPlaceRange(int32_t from, int32_t to);

// Opens the description window over the event window when one is open, else over the root window
// (or over `parent` when given): centred and queued on it, or at once as its modal child. `closed`
// gets the result code. Null when there is no window to open it over.
CEventDescriptionWindow* OpenEventDescriptionWindow(const EventData& description, int position, bool queued,
                                                    ob::gui::CWindow* parent = nullptr,
                                                    std::function<void(int result)> closed = {});

} // namespace game
