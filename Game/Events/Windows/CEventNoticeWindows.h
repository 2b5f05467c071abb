#pragma once
// The small event windows of the map screen: the reminder of the running event
// (game::CEventRemindWindow), the notice that the event screen closed for a content update
// (game::CEventReloadWindow) and the wait window shown while no event can be entered
// (game::CWaitEventWindow), which leaves for the event or for an explanatory message as soon as the
// schedule allows.

#include "Game/Windows/Base/CWindow.h"

#include <memory>

namespace ob::gui
{
class CProgressBarWidget;
}

namespace game
{

class CDecorItem;
class CDownloadingItem;
class CInternetMonitor;
class EventData;

class CEventRemindWindow : public CWindow
{
public:
    static constexpr const char* kLayout = "event_banner_window";
    // The reward banner's text when no reward grants a decoration.
    static constexpr int32_t kNoDecorText = 6382;

    // Not laid out: the opener lays it out and centres it.
    CEventRemindWindow(const EventData& description, int position);
    ~CEventRemindWindow() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;

    bool HasDecorationReward() const { return m_DecorReward; }

private:
    void RemindReward(const EventData& description, size_t reward);

    bool m_DecorReward = false;
    int m_Position = 0;
};

class CEventReloadWindow : public CWindow
{
public:
    static constexpr const char* kLayout = "reload_event_window";

    CEventReloadWindow();
    ~CEventReloadWindow() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
};

class CWaitEventWindow : public CWindow
{
public:
    static constexpr const char* kLayout = "wait_event_window";

    // Connectivity comes from `internet`, else from the process's monitor.
    explicit CWaitEventWindow(CInternetMonitor* internet = nullptr);
    ~CWaitEventWindow() override;

    // Null when none is open.
    static CWaitEventWindow* Current();

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    void Update() override;

    bool IsDone() const { return m_Done; }

private:
    bool m_Done = false;
    // Let go (null) when the window does not use them.
    ob::gui::CProgressBarWidget* m_Progress = nullptr;
    ob::gui::CBaseWidget* m_TimerTime = nullptr;
    std::shared_ptr<CDownloadingItem> m_Item;
    CInternetMonitor* m_Internet = nullptr;
};

// The decoration the last "decor_" resource of the description's rewards names, when the map's decor
// store knows it; null otherwise.
const CDecorItem* FindRewardDecoration(const EventData& description);

} // namespace game
