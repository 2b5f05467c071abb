#pragma once
// game::CArtefactInfoWindow ("artefact_info_window"): one artefact with its title, picture,
// description, owned count and unit price; buy one piece for crystals or go to where it is found.
// A collection's head item only informs ("ok_button"). Closes with 1 after a purchase or a find.

#include "Game/Economy/CFundElement.h"
#include "Game/Windows/Base/CWindow.h"
#include "Game/Windows/Common/CSignal.h"

#include <memory>
#include <string>

namespace game
{

class CArtefactInfoWindow : public CWindow
{
public:
    // findDisabled is also set when the map has no source of the artefact; purchaseFlag goes to the
    // purchase (the statistics of a hint item).
    CArtefactInfoWindow(const std::string& artefact, bool findDisabled, bool purchaseFlag = false);
    ~CArtefactInfoWindow() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;

    // Too few crystals open the bank and the window stays; otherwise one piece is bought: when paid
    // the count is refreshed, bought is emitted, and the window closes with 1 and shows the
    // purchase notice over where it stood.
    void Buy();
    void RefreshCount();

    CSignal<> bought;

private:
    std::string m_Name;
    bool m_PurchaseFlag = false;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

} // namespace game
