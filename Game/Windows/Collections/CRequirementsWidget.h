#pragma once
// game::CRequirementsWidget: the strip of requirement rows of a price dialog (blocker dialog, goal
// house and house upgrade windows, chest window). One row ("requirement_widget") per resource and
// artefact of the price: held against needed, a go-to, an info button for artefacts the player's
// collections know, and a skip that pays the missing part in crystals. Owners find it as their
// descendant "requirements".

#include "Game/Economy/CFund.h"
#include "Game/Windows/Base/CWindow.h"
#include "Game/Windows/Rewards/CDropEntry.h"
#include "engine/gui/CWidget.h"

#include <map>
#include <memory>
#include <string>

namespace game
{

class CListBoxWidget;

class CRequirementsWidget : public ob::gui::CWidget
{
public:
    // Which owner the strip serves; it picks the statistics of a skip.
    enum OwnerKind : int32_t
    {
        kNoOwner = 0,
        kBlockerDialog = 1,
        kGoalHouseWindow = 2,
        kHouseWindow = 3,
        kChestWindow = 4,
    };

    CRequirementsWidget();
    // A template copy: the widget without rows.
    CRequirementsWidget(const CRequirementsWidget& other);
    ~CRequirementsWidget() override;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> Clone() override;

    // Rebuilds every row from the price (copied). Plain rows have no skip, check or go-to.
    void Build(const CFundRates& price, const CFundRates& shownPrice, CWindow* owningWindow, bool plain);
    void SetOwnerKind(int32_t kind) { m_OwnerKind = kind; }
    void SetOwnerObjectName(std::string name) { m_OwnerObjectName = std::move(name); }
    // Shows the first "clip_glow_button_for_upgrade" below the strip.
    void ShowUpgradeGlow();
    // The satisfied requirements fly from their rows to the HUD (the first arrival closes the
    // owning window); with nothing satisfied the owning window closes at once.
    void FlySatisfiedItems();

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;

    CListBoxWidget* GetList() const { return m_List.get(); }
    size_t SatisfiedCount() const { return m_Satisfied.size(); }

private:
    struct Satisfied
    {
        ob::gui::CBaseWidget* iconBack = nullptr; // kept alive by the list, replaced with it
        CDropEntry entry;
    };

    void AddRow(const CFundElement& element, const ob::ShortString& artefactId, int32_t needed, int32_t held,
                int32_t skipPrice, bool showIconBack, bool plain, bool fire);
    void Skip(ob::gui::CBaseWidget* row);
    void PayArtefact(const ob::ShortString& name);
    void PayFire();
    void SendSpent(std::string_view item, int32_t earned, int32_t bought);

    CWindow* m_OwningWindow = nullptr;
    std::map<const ob::gui::CBaseWidget*, CGameArtefact> m_MissingArtefacts; // row -> required artefact
    std::vector<Satisfied> m_Satisfied;                                      // in row order
    const ob::gui::CBaseWidget* m_FireRow = nullptr;
    ob::misc::CRefPtr<CListBoxWidget> m_List;
    CFundRates m_Price;
    int32_t m_OwnerKind = kNoOwner;
    std::string m_OwnerObjectName;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

// The owner's descendant "requirements"; null when it has none.
CRequirementsWidget* FindRequirementsWidget(const ob::gui::CBaseWidget& owner);

} // namespace game
