#pragma once
// What the game registers by name during its start: its widget types (during Init, after the
// engine's), and its minigames and map object types (during the game data load, before the map's
// scene exists). Rows whose class belongs to a subsystem that is not built yet take their creator
// from the creator table (Game/Windows/Common/GameCreators.h); a row without one is skipped with
// one log line, so the engine's or the quest engine's own answer for that name stays.

#include <memory>

namespace game
{

class IPurchaseObservers;

// The 20 widget rows. "button_widget" replaces the engine's button only once the game's creator
// exists.
void RegisterGameWidgetCreators();
// The 17 map object types, each stored into the quest engine's slot of its name.
void RegisterMapObjectTypes();
// "building", "hog_entry" and "start" into the minigame registry.
void RegisterGameMinigames();

// Where each later subsystem provides its creators (its own registration function, called from
// here before the application starts).
void ProvideSubsystemCreators();
// Where each subsystem installs the services the others reach it through (Game/Services); one
// installed earlier, such as a test's stand-in, stays. Called before the application starts; every
// interface has its implementation afterwards (the start-up check, ReportUninstalledServices).
void InstallSubsystemServices();

// The purchase observers installed until the application has its purchase handler (nothing to observe
// yet); the application replaces them, and only them, with the handler's.
std::shared_ptr<IPurchaseObservers> NoPurchaseHandlerObservers();

} // namespace game
