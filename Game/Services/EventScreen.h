#pragma once
// What the events schedule and the running event need of the event screen and of the map window's event
// parts: whether the event window is open, closing it with its full-screen fade, finishing its drops, the
// event button in the map's services column and the way back to the map; and what the event's map objects,
// rounds and entities use of the open event window: its drop manager, the centre of its scene, clips played
// over it, the leaderboard position and the info panel, its message box and the window itself as parent of
// the windows they open. Its test double (testing/services): no event window is ever open, and the map keeps
// no event button.

#include "Game/Services/ServiceRegistry.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace game
{

class CDropManager;
class CFund;
class CWindow;

class IEventScreen
{
public:
    virtual ~IEventScreen() = default;
    static std::shared_ptr<IEventScreen> CreateDouble();
    inline static const CServiceDeclaration<IEventScreen> kServiceDeclaration{};

    virtual bool IsEventWindowOpen() = 0;
    // Closes the event window with its full-screen fade; onClosed runs once it has closed (at once
    // when none is open).
    virtual void CloseEventWindow(std::function<void()> onClosed) = 0;
    // The event window's drop manager finishes every drop and flight at once.
    virtual void FinishEventWindowDrops() = 0;
    // Drops the fund at the screen centre with the event window's drop manager, else the visited
    // friend's map's, else the map's, and throws every dropped item not thrown yet.
    virtual void DropFundAtScreenCentre(const CFund& fund) = 0;
    // True while the event window's drop manager has drops or flights under way.
    virtual bool HasDropsInFlight() = 0;

    // The map window's event screen.
    virtual void OpenEventWindow() = 0;
    // Back from the event screen to the map; silent: without the message on the way.
    virtual void ReturnFromEvent(bool silent) = 0;
    // The event button of the map's services column (key 1) for the event id; removal of it.
    virtual void AddEventButton(const std::string& eventId) = 0;
    virtual void RemoveEventButton() = 0;

    // The open event window's drop manager; null without one.
    virtual CDropManager* GetDropManager() { return nullptr; }
    // Half the width and height of the event's scene.
    virtual std::pair<float, float> GetSceneCentre() { return {0.0f, 0.0f}; }
    // Plays the clip at a point of the screen, its text object (when named) showing the text.
    virtual void PlayClipAt(const std::string& /*clip*/, float /*x*/, float /*y*/,
                            const std::string& /*textObject*/, const std::u16string& /*text*/)
    {
    }
    // Asks at once for the player's leaderboard position ("get-user-score").
    virtual void RequestPosition() {}
    // Shows the event's resources and score again.
    virtual void UpdateInfo() {}
    // The message box (no title, "message_box_ok") over the event window.
    virtual void ShowMessage(const std::u16string& /*message*/) {}
    // The parent of the windows the event opens; null when no event window is open.
    virtual CWindow* GetEventWindow() { return nullptr; }
};

} // namespace game
