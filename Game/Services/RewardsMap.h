#pragma once
// What the rewards on screen (the drop manager, its entries and the music cross-fade) need of the map
// model and the map screens: the current map with its drop manager, its window and its saved cheat
// flag; the friend's map screen of a visit; the decor store and panel; the quests list; the map
// booster panel. The map model owns all of it.
//
// Windows are answered as plain addresses for identity only: callers compare them with the window a
// drop manager hosts its icons in and never use them as pointers. Drop managers are answered as
// addresses that the drop manager's own list of live managers checks before any use. Widgets are
// counted references, read at once.
//
// The inert default has no current map, no visit, no decor store, no quests and no booster panel.

#include "Game/Services/ServiceRegistry.h"
#include "engine/graphics/Vectors.h"
#include "engine/gui/CWidget.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace ob::gui
{
class CBaseWidget;
}

namespace game
{

class CDropManager;

class IRewardsMap
{
public:
    virtual ~IRewardsMap() = default;
    static std::shared_ptr<IRewardsMap> CreateDouble();
    inline static const CServiceDeclaration<IRewardsMap> kServiceDeclaration{};

    // ---- The current map and its window
    virtual CDropManager* GetCurrentMapDropManager() = 0;
    virtual const ob::gui::CBaseWidget* GetMapWindow() = 0;
    // The current map state's saved flag of that name ("cheat_stop_music"); false without a map.
    virtual bool GetMapStateFlag(std::string_view name) = 0;

    // ---- The visit manager and the friend's map screen
    virtual bool IsVisitShown() = 0;
    virtual CDropManager* GetFriendMapDropManager() = 0;
    virtual const ob::gui::CBaseWidget* GetFriendMapScreen() = 0;

    // ---- The map window's decor store and its decor panel
    // Grants the decor whose id is the resource's name (owned, shown in the panel, "get_decor" fed to
    // the triggers); false when the store has no such decor.
    virtual bool GrantDecor(std::string_view resourceName) = 0;
    // The decor panel's "slot_for_drop"; null without a panel.
    virtual ob::gui::WidgetPtr GetDecorDropSlot() = 0;

    // ---- The map's quests list
    // The widget of the first quest of the list that spends the artefact; null when none does.
    virtual ob::gui::WidgetPtr FindQuestWidgetSpendingArtefact(std::string_view artefact) = 0;
    // Adds the count to the progress of that quest's condition for the artefact; false when no quest
    // of the list spends it.
    virtual bool AddQuestConditionProgress(std::string_view artefact, int32_t count) = 0;

    // ---- The map booster panel
    // The absolute position of the widget of that map booster; none when the panel lacks it.
    virtual std::optional<ob::misc::FloatVector> GetMapBoosterTargetPosition(std::string_view booster) = 0;
};

} // namespace game
