#pragma once
// The windows the events schedule and the running event open: the completion window with the
// player's place and rewards, the reload window after a content update, the reminder and the
// description. Its test double (testing/services): nothing opens, and a completion window that
// cannot open counts as closed at once so that its rewards are still collected.

#include "Game/Services/ServiceRegistry.h"

#include <functional>
#include <memory>
#include <string>

namespace game
{

class CFund;
class EventData;

class IEventWindows
{
public:
    virtual ~IEventWindows() = default;
    static std::shared_ptr<IEventWindows> CreateDouble();
    inline static const CServiceDeclaration<IEventWindows> kServiceDeclaration{};

    // Queued on the map window; onClosed runs when it closes.
    virtual void QueueEventComplete(const std::string& eventId, const std::u16string& eventName,
                                    const CFund& rewards, int place, std::function<void()> onClosed) = 0;
    // Centred over the map window.
    virtual void OpenEventReload() = 0;
    // The map window's event reminder for the description and the player's position.
    virtual void OpenEventReminder(const EventData& description, int position) = 0;
    // The description window over the event window (else the root window): queued on it, or opened
    // at once as its modal child.
    virtual void OpenEventDescription(const EventData& description, int position, bool queued) = 0;
};

} // namespace game
