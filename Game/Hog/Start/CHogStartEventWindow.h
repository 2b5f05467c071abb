#pragma once
// game::CHogStartEventWindow: the start window of a timed event's round. Prices are compared with the
// event's own resources, the rewards are the event's artefacts, and a missing resource is offered as
// energy from the event's energy bank. The first use of "add_resource_button" or a "search_button"
// press without enough marks a resources action; from then on "close_button" closes at once, before
// it the close button offers energy first. The null-price map booster marks no price here.

#include "Game/Events/CEventArtefact.h"
#include "Game/Hog/Start/CHogStartWindow.h"

#include <memory>
#include <vector>

namespace game
{

// What the window reads of the running event.
class IHogStartEvent
{
public:
    virtual ~IHogStartEvent() = default;
    // The event's own resources (energy and the others its prices name).
    virtual ResourceList GetResources() const = 0;
};

class CHogStartEventWindow : public CHogStartWindow
{
public:
    // Copies the artefacts, keeps the event (shared) and fills the window.
    CHogStartEventWindow(const HogDescription& description, CHogState& state, const CFundRates& price,
                         const CFundRates& shownPrice, const std::vector<CEventArtefact>& artefacts,
                         std::shared_ptr<const IHogStartEvent> event);

    // Centred over the parent, the parent's modal child.
    void Open(ob::gui::CWindow& parent);

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;

    bool AllowsNullPrice() const override { return false; }
    bool IsEventWindow() const override { return true; }
    bool IsChestWindow() const override { return false; }
    bool IsDecorQuestWindow() const override { return false; }
    void OnArtefactPressed(const ob::ShortString& artefact) override;
    // The event's energy bank; the price marks are refreshed when it closes.
    void OnAddResource() override;
    void OnNotEnoughResources() override {}
    // "one_fire_progress" collapsed.
    void InitExtra() override;
    void ShowLevel(CHogState&) override {}
    void ShowProgress(CHogState&) override {}
    void ShowProgressLabel(CHogState&) override {}
    ob::WString FormatAmount(const CGameResource& resource) const override;
    void ShowRewards() override;
    ResourceList GetPlayerResources() const override;
    ob::WString GetBoostersTitle() const override { return u"$4979"; }

    // The energy bank over this window: a purchase refreshes the price marks; closed without one and
    // with closeAfter, this window closes too.
    void OfferEnergy(bool closeAfter);

    bool HadResourcesAction() const { return m_ResourcesAction; }

private:
    std::vector<CEventArtefact> m_Artefacts;
    std::shared_ptr<const IHogStartEvent> m_Event;
    bool m_ResourcesAction = false;
};

} // namespace game
