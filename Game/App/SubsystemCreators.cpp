// The later subsystems' creators for the game's registrations. Each subsystem that builds a class
// of a registration row provides it from its own registration function, and that function is
// called here, before the application starts:
//
//   game windows core:   "button_widget", "list_box_widget", "scrolled_list", "list_scroll_widget",
//                        "avatar_image_widget", "carousel_widget", "custom_image_widget"; "DroppedItem"
//   hidden-object windows: "hog_hint_button"
//   quests:              "questst_list_widget"
//   map windows:         "house_info_widget_pc", "artefacts_scroll_widget", "requirements_widget"
//   online services:     "alliance_scroll_widget"
//   map model:           the map object types but "DroppedItem" and the events' three; the minigames
//                        "building", "hog_entry", "start"
//   events:              "standard_entity_place", "event_hog_place", "event_energy_house"
//
// docs/game-application.md shows the form of such a function.

#include "Game/App/GameRegistrations.h"

#include "Game/Economy/EconomyStartup.h"
#include "Game/Services/EconomyWindowsSeam.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/EconomyWindows.h"
#include "Game/Windows/Widgets/WidgetRegistrations.h"

namespace game
{

void ProvideSubsystemCreators()
{
    ProvideGenericWidgetCreators();
}

namespace
{

// An implementation installed earlier (a test's stand-in) stays.
template <class I> void InstallUnlessPresent(std::shared_ptr<I> impl)
{
    if (!CServiceRegistry::Instance().IsInstalled<I>())
        InstallService<I>(std::move(impl));
}

} // namespace

void InstallSubsystemServices()
{
    InstallUnlessPresent<IGameDataStartup>(MakeEconomyStartup());
    InstallUnlessPresent<IEconomyWindows>(MakeEconomyWindows());
}

} // namespace game
