#pragma once
// The building windows as the map screen opens them (each built, laid out, centred over the parent
// and opened as its modal child; `closed` gets the result code), and what the start-up installs:
// the statistics senders and the community links over the game's own state and settings, and the
// "requirements_widget" type of the window templates.

#include "engine/WChar.h"

#include <functional>
#include <string>

namespace ob::gui
{
class CWindow;
}

namespace game
{

class Building;
class CFundRates;

using BuildingWindowClosed = std::function<void(int result)>;

void OpenBoostWindow(ob::gui::CWindow& parent, Building& building, BuildingWindowClosed closed);
// Nothing for a building of another kind (logged).
void OpenUpgradeHouseWindow(ob::gui::CWindow& parent, Building& house, BuildingWindowClosed closed);
void OpenUpgradeGoalHouseWindow(ob::gui::CWindow& parent, Building& goalHouse, BuildingWindowClosed closed);
void OpenBlockerDialog(ob::gui::CWindow& parent, const ob::WString& title, const ob::WString& message,
                       const CFundRates& price, bool defaultOkCaption, Building* blocker,
                       BuildingWindowClosed closed);
void OpenBlockerWindow(ob::gui::CWindow& parent, Building& blocker);
void OpenAfterBlockerWindow(ob::gui::CWindow& parent, Building& building);
// Puts the named artefact in front when one is named.
void OpenStoreArtefacts(ob::gui::CWindow& parent, Building& building, const std::string& selectedArtefact);
void OpenCommunityWindow(ob::gui::CWindow& parent);

// Installs the statistics senders and the community links unless a test installed its own.
void InstallBuildingWindowsServices();
// "requirements_widget" for the templates.
void ProvideBuildingWindowsCreators();

} // namespace game
