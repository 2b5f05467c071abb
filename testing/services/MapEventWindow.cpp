/*
 * Models a map with no scheduled event: state, time left and notices read as zero or false, and
 * wait windows and reminders do not appear.
 */
#include "Game/Services/MapEventWindow.h"

namespace game
{

namespace
{

class CNoMapEventWindow final : public IMapEventWindow
{
public:
    int GetScheduleState() override { return 0; }
    int64_t GetScheduleTimeLeftMs() override { return 0; }
    bool IsCurrentEventContentComplete() override { return false; }
    bool HasCurrentEventNotice() override { return false; }
    // Drops the callback and returns false, whereas OpenEventInfo has no return value and reports
    // through closed(0) instead.
    bool OpenEventWindow(CWindow&, std::function<void()>) override { return false; }
    void OpenWaitWindow(CWindow&) override {}
    void CloseWaitWindow() override {}
    void ShowReminder(CWindow&) override {}
    void OpenEventInfo(CWindow&, std::function<void(int)> closed) override
    {
        if (closed)
            closed(0);
    }
};

} // namespace

std::shared_ptr<IMapEventWindow> IMapEventWindow::CreateDouble()
{
    return std::make_shared<CNoMapEventWindow>();
}

} // namespace game
