#pragma once
// The occupation window ("occupier_info_window"): an occupier sits on a house of the player's map and
// is driven off with what its current level requires (resources such as fire, and artefacts). The
// window shows the first required artefact with the player's progress towards it and offers: confirm
// when everything is there ("ok_button", result 1), where the artefact comes from ("get_button"),
// the artefact's info window ("patch_button"), or buying what is missing for gems ("buy_button",
// result 1 once paid). "close_button" and Escape give 0.

#include "Game/Economy/CFund.h"
#include "Game/Windows/Base/CWindow.h"
#include "engine/WChar.h"

#include <memory>

namespace game
{

// An occupier as the window reads it; the map model's occupiers provide it.
class IOccupier
{
public:
    virtual ~IOccupier() = default;
    virtual ob::WString GetTitle() const = 0;
    virtual ob::WString GetDescription() const = 0;
    // The requirement of the occupier's current level, copied.
    virtual CFundRates GetCurrentLevelRequirement() const = 0;
};

class COccupationWindow : public CWindow
{
public:
    explicit COccupationWindow(std::shared_ptr<const IOccupier> occupier);
    ~COccupationWindow() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;

    // Re-evaluates the requirement against the player's funds and sets the widgets.
    void Refresh();
    // The crystals bank when the gems fall short, else the confirmation (when asked for) or the
    // purchase at once.
    void Buy();
    // Pays the price; when paid, reports it, grants what the requirement lacks and closes with 1.
    // When the gems fall short the crystals bank opens and the window stays.
    void CompletePurchase();

    // Null when the requirement names no artefact the player's collections know.
    const CGameArtefact* GetRequiredArtefact() const { return m_HasArtefact ? &m_RequiredArtefact : nullptr; }
    int32_t GetPrice() const { return m_Price; }

private:
    std::shared_ptr<const IOccupier> m_Occupier;
    CFundRates m_Requirement;
    CGameArtefact m_RequiredArtefact; // the first required artefact, copied
    bool m_HasArtefact = false;
    int32_t m_Price = 0;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

} // namespace game
