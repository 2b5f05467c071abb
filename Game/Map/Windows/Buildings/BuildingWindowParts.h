#pragma once
// What the building windows share: the drop manager of the screen that shows, a building's cluster
// name for statistics, and label texts of named parts.

#include "engine/WChar.h"

#include <string>

namespace ob::gui
{
class CBaseWidget;
}

namespace game
{

class Building;
class CDropManager;

namespace building_windows
{

// The event window's while one is open, else the visited friend's map's, else the current map's;
// null without a map.
CDropManager* ActiveDropManager();
// Lands every drop and flight of that manager now, so the funds a window shows are the real ones.
void FinishActiveDrops();
// The building's cluster name; empty without a building or a cluster.
std::string ClusterName(const Building* building);
std::string BuildingName(const Building* building);
// Whether the player holds at least that many hearts.
bool HasHearts(int needed);
// A button's disabled state, another widget's disabled flag; false for null.
bool IsWidgetDisabled(const ob::gui::CBaseWidget* widget);
// The caption of a button: its label child when it has one, else the button's own text.
void SetButtonCaption(ob::gui::CBaseWidget* button, const ob::WString& text);

} // namespace building_windows
} // namespace game
