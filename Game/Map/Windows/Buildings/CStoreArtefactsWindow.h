#pragma once
// game::CStoreArtefactsWindow ("store_artefacts_window"): the artefacts one building sells for fire,
// in a carousel. For the artefact in front: the fire it needs (N), what the player can pay of it (P),
// what is missing (M = N - P) and the crystals that buy the missing fire (S = M x "fire_cost").
// Paying takes the fire, flies it out of the window and drops the artefact out of the building.
//
// N = trunc(price / fire_cost + 0.5) in single precision, at least 1. A "fire_cost" of 0 or below
// would divide by zero: N is then 1 and the missing fire cannot be bought (S 0, no skip).

#include "Game/Economy/CFund.h"
#include "Game/Windows/Base/CWindow.h"

#include <memory>
#include <string>
#include <vector>

namespace game
{

class Building;
class CArtefactWidget;
class CCarouselWidget;

class CStoreArtefactsWindow : public CWindow
{
public:
    static constexpr char kTemplate[] = "store_artefacts_window";

    explicit CStoreArtefactsWindow(Building& building);
    ~CStoreArtefactsWindow() override;

    // Puts the first item holding the named artefact in front; nothing without one.
    void SelectArtefact(const std::string& name);

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    bool OnMouseWheel(const ob::misc::IntVector& point, int32_t notches, uint32_t modifiers,
                      bool broadcast) override;
    void Update() override;
    void Show() override;

    void RefreshPayButton();
    void RefreshNames();
    void RefreshScore();
    void PayFire();
    // N for an artefact of that crystal price.
    static int NeededFire(int price, int fireCost);
    // N, P, M and S of the selected artefact; 0 without one.
    int GetNeededFire() const;
    int GetPayableFire() const;
    int GetMissingFire() const { return GetNeededFire() - GetPayableFire(); }
    int GetSkipPrice() const;
    // Pays the crystals for the missing fire and grants it; short crystals open the bank.
    void BuyMissingFire(int crystals);

    const CGameArtefact* GetSelectedArtefact() const { return m_HasSelected ? &m_Selected : nullptr; }
    const ArtefactList& GetStoreArtefacts() const { return m_StoreArtefacts; }
    CCarouselWidget* GetCarousel() const { return m_Carousel; }

private:
    void AskToBuyMissingFire();
    static int FireCost();

    CCarouselWidget* m_Carousel = nullptr;         // held by the widget tree
    ob::gui::CBaseWidget* m_LeftButton = nullptr;  // held by the widget tree
    ob::gui::CBaseWidget* m_RightButton = nullptr; // held by the widget tree
    ArtefactList m_StoreArtefacts;
    std::vector<ob::misc::CRefPtr<CArtefactWidget>> m_ArtefactWidgets;
    CGameArtefact m_Selected;
    bool m_HasSelected = false;
    const ob::gui::CWidget* m_SelectedItem = nullptr; // identity only
    Building* m_Building;                             // not owned
    std::weak_ptr<char> m_BuildingAlive;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

} // namespace game
