/*
 * Connects the names of widgets, map objects and minigames to the code that creates them. Each of
 * the three functions walks a fixed list of names, asks CGameCreators for a creator and stores it
 * in the matching registry, or logs the name through Skipped and goes on. The creator table must
 * therefore be filled before they run: a row looked up too early is passed over and not tried
 * again.
 */
#include "Game/App/GameRegistrations.h"

#include "Game/Windows/Common/GameCreators.h"

#include "engine/diag/CLog.h"
#include "engine/gui/CWidget.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "qe/CMinigame.h"
#include "qe/CSceneObject.h"

#include <string>

namespace game
{

namespace
{

void Skipped(const char* kind, const char* name)
{
    ob::diag::CLog::Instance().Write("game", 1, "%s '%s' not registered: its class is not built yet", kind,
                                     name);
}

// The class built here; every other row comes from the creator table.
GameWidgetCreator OwnWidget(const std::string& name)
{
    if (name == "widget")
        return [] { return new ob::gui::CWidget(ob::ShortString(), 0, 0); };
    // An empty creator tests false in RegisterGameWidgetCreators, which sends that name on to the
    // creator table.
    return {};
}

} // namespace

void RegisterGameWidgetCreators()
{
    // Each string is the key for both the creator table and the registry, so its spelling must
    // agree with both.
    static const char* const kRows[] = {
        "button_widget",
        "hog_hint_button",
        "resource_view_widget",
        "resource_v_view_widget",
        "hog_boosters_list_widget",
        "hog_booster_widget",
        "gui_hog_panel_list_widget",
        "reward_view_widget",
        "questst_list_widget",
        "widget",
        "list_box_widget",
        "house_info_widget_pc",
        "scrolled_list",
        "artefacts_scroll_widget",
        "list_scroll_widget",
        "avatar_image_widget",
        "requirements_widget",
        "carousel_widget",
        "alliance_scroll_widget",
        "custom_image_widget",
    };
    ob::gui::CWidgetTypeFactory& registry = ob::gui::WidgetTypeRegistry::Instance();
    for (const char* row : kRows)
    {
        const std::string name = row;
        GameWidgetCreator creator = OwnWidget(name);
        if (!creator)
            creator = CGameCreators::Instance().Widget(name);
        // Has to come before the Unregister call: a missing "button_widget" creator would
        // otherwise remove the engine's button and put nothing in its place.
        if (!creator)
        {
            Skipped("widget type", row);
            continue;
        }
        // The engine registered its own button; the first registration of a name wins.
        if (name == "button_widget")
            registry.Unregister(ob::ShortString(row));
        // For "button_widget" this takes effect only because the name was freed just above; any
        // other name that is already registered keeps its earlier creator.
        registry.Register(ob::ShortString(row), ob::gui::WidgetCreator(creator));
    }
}

void RegisterMapObjectTypes()
{
    static const char* const kRows[] = {
        "Building",
        "cluster",
        "HogEntry",
        "House",
        "GoalHouse",
        "Blocker",
        "HogLevelIndicator",
        "HouseLevelIndicator",
        "progress_bar",
        "Occupier",
        "standard_entity_place",
        "DroppedItem",
        "Chest",
        "event_hog_place",
        "event_energy_house",
        "Decoration",
        "DecorQuest",
    };
    for (const char* row : kRows)
    {
        // The slot is fetched only once a factory is found, so a skipped row leaves it untouched.
        // Assignment replaces what the slot held, so here the last writer wins, unlike the widget
        // registry.
        if (GameObjectFactory factory = CGameCreators::Instance().MapObject(row))
            qe::CObjectTypeRegistry::GetFactorySlot(row) = factory;
        else
            Skipped("map object type", row);
    }
}

void RegisterGameMinigames()
{
    for (const char* row : {"building", "hog_entry", "start"})
    {
        // Each row stands alone: if "hog_entry" has no factory, "building" and "start" are still
        // registered.
        if (GameMinigameFactory factory = CGameCreators::Instance().Minigame(row))
            qe::CMinigameRegistry::Instance().Register(row, factory);
        else
            Skipped("minigame", row);
    }
}

} // namespace game
