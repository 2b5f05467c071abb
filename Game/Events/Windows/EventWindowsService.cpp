/*
 * Shows the completion, reload, reminder and description windows of events. The first three need a
 * map window as parent, which MapWindow looks up anew on each call; the description is handed on
 * to OpenEventDescriptionWindow, which is given no parent here.
 */
#include "Game/Events/Windows/EventWindowsService.h"

#include "Game/Events/Windows/CEventCompleteWindow.h"
#include "Game/Events/Windows/CEventDescriptionWindow.h"
#include "Game/Events/Windows/CEventNoticeWindows.h"
#include "Game/Map/Windows/CMapWindow.h"
#include "Game/Services/CollectionsScreen.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/MessageBoxes.h"

#include <utility>

namespace game
{

namespace
{

// The current CMapWindow comes first, and only without one is the collections screen asked for its
// map window. The result can be null, which callers must check.
CWindow* MapWindow()
{
    if (CMapWindow* map = CMapWindow::Current())
        return map;
    return AsGameWindow(Service<ICollectionsScreen>()->GetMapWindow());
}

class CEventWindows final : public IEventWindows
{
public:
    void QueueEventComplete(const std::string& eventId, const std::u16string& eventName, const CFund& rewards,
                            int place, std::function<void()> onClosed) override
    {
        CWindow* map = MapWindow();
        if (map == nullptr)
        {
            if (onClosed)
                onClosed();
            return;
        }
        const auto window = ob::misc::MakeRef<CEventCompleteWindow>(eventId, eventName, rewards, place);
        // The closed signal carries an int result that the caller's callback does not take, so a
        // small adapter drops it. It is connected before the window enters the queue.
        if (onClosed)
            window->closed.Connect([onClosed = std::move(onClosed)](int) { onClosed(); });
        map->QueueWindow(window);
    }
    void OpenEventReload() override
    {
        if (CWindow* map = MapWindow())
            OpenCenteredWindow<CEventReloadWindow>(*map);
    }
    void OpenEventReminder(const EventData& description, int position) override
    {
        if (CWindow* map = MapWindow())
            QueueCenteredNotice<CEventRemindWindow>(*map, description, position);
    }
    void OpenEventDescription(const EventData& description, int position, bool queued) override
    {
        OpenEventDescriptionWindow(description, position, queued);
    }
};

} // namespace

std::shared_ptr<IEventWindows> MakeEventWindows()
{
    return std::make_shared<CEventWindows>();
}

} // namespace game
