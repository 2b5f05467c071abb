#pragma once
// game::CHouse: the production building of the map ("House"). It is built and upgraded level by
// level; once built it produces its product in cycles the player collects with a tap, finishes
// early for crystals, or slows down while an occupier sits on it. Every timer rests on the saved
// "start_progress" (wall-clock ms since 1970), so production runs on across restarts. On a friend's
// map the same class shows the friend's house, which the visitor may help once.

#include "Game/Map/Building.h"
#include "Game/Map/CHouseBubble.h"
#include "Game/Map/CHouseLevel.h"

#include <cstdint>
#include <vector>

namespace game
{

class CHouseLevelIndicator;
class CHouseState;
class CProgressBar;

class CHouse : public Building
{
public:
    enum HouseState : int
    {
        kDisabled = 0,
        kEnabled = 1,
        kBuilding = 2,
        kWork = 3,
        kIdle = 4,
    };

    explicit CHouse(qe::CScene* scene);
    // A copy of the group and the configuration; no state, bubble or indicator.
    CHouse(const CHouse& other);
    ~CHouse() override;
    qe::CSceneObject* Clone() const override { return new CHouse(*this); }

    // The map hands over the "House" element; the levels and the common configuration come from the
    // "HouseType" it names.
    void LoadConfig(const ob::ShortString& name, CBuildingState* state,
                    const ob::core::CSettingsGroup& houseElement) override;
    const char* GetKindElement() const override { return "House"; }
    void LoadLevels(const ob::core::CSettingsGroup& typeElement);
    void Update() override;
    bool OnClick(const ob::misc::IntVector& point) override;
    bool HitTest(const ob::misc::IntVector& point) override;

    const CFundRates* GetRequirements() const override;
    void ShowWorking(bool working) override;
    void ShowEnabled(bool disabled) override;
    // The next level's icon; none at the last level.
    const ob::ShortString& GetIcon() const override;
    float GetProgress() const override;
    int GetBuildTime() const override;
    // The house prices its boost by what is left of the cycle (GetBoostPrice).
    int GetBoostCost() const override { return GetBoostPrice(); }
    ob::WString GetDescriptionText() const override;

    std::string GetProductName() const override { return m_Product.c_str(); }
    int GetProductionValue() const override;
    int CollectProduct() override { return Collect(); }

    void SetState(int state);
    // ms of one cycle: the level's "time", longer by the occupier's "product_fine" per cent; on a
    // friend's map the visit's time while the house is helped.
    int GetProductionTime() const;
    // The product that fits the player's storage now (capacity - owned - in flight, at least 0),
    // at most what the cycle holds.
    int GetCollectableAmount() const;
    // Drops what fits from the house and restarts the cycle; a partial collection keeps the rest
    // of the cycle done. The amount; 0 shows the storage-full info.
    int Collect();
    int CollectIfActive();
    int GetAccumulatedProduct() const;
    // Crystals to finish now: what is left of the level's "boost_cost", at least 1 while working.
    int GetBoostPrice() const;
    void Boost() override;
    void OpenUpgrade();
    void StartUpgrade();
    void OpenOccupation();
    // The house's unlock window: an occupied house's release; a house its unlock trigger still
    // locks shows its name, icon and what unlocks it ("quest_descr").
    void Unlock();
    // On a friend's map: the invitation bubble and the shown state after the visit data changed.
    void RefreshFriendAssignment();

    int GetLevel() const;
    int GetHouseState() const;
    // The icon of the house's boost (its type's "boost_icon").
    const ob::ShortString& GetBoostIcon() const { return m_BoostIcon; }
    bool IsFull() const;
    int GetLevelCount() const { return static_cast<int>(m_Levels.size()); }
    const HouseLevelTable& GetLevels() const { return m_Levels; }
    const CHouseLevel* GetLevelRecord(int level) const;
    CHouseState* GetHouseStateRecord() const { return m_HouseState; }
    CHouseBubble& GetBubble() { return m_Bubble; }
    CHouseLevelIndicator* GetLevelIndicator() const { return m_LevelIndicator; }
    qe::CSceneObject* GetGreenArrow() const { return m_GreenArrow; }
    bool IsVisitorClicked() const { return m_VisitorClicked; }

    // The house panel opened over the house: the level indicator shows, the production bar hides.
    void OnPanelShown();
    // The panel closed: the indicator hides, and the bar shows again (reset to the cycle's length)
    // while the house works.
    void OnPanelHidden();
    // Each closing panel records itself here (identity only, never used as a pointer).
    void AddReleasedPanel(const void* panel) { m_ReleasedPanels.push_back(panel); }
    const std::vector<const void*>& GetReleasedPanels() const { return m_ReleasedPanels; }

protected:
    CFundRates* GetRequirementsTarget() override;
    void FinishBoost() override;

private:
    void StartWork();
    void SetFull();
    void UpdateProgress();
    void FinishBuild();
    void DropProduct(int amount);
    void ShowStorageFull();
    void OnFriendClick();
    bool IsOnBoostStep() const;
    const CHouseLevel* CurrentLevel() const { return GetLevelRecord(GetLevel()); }
    CProgressBar* Bar() const;
    void ShowBar(bool shown);

    HouseLevelTable m_Levels;
    CHouseState* m_HouseState = nullptr;
    ob::ShortString m_Product;
    ob::ShortString m_BoostIcon;
    CHouseLevelIndicator* m_LevelIndicator = nullptr;
    CHouseBubble m_Bubble;
    qe::CSceneObject* m_GreenArrow = nullptr;
    bool m_VisitorClicked = false;
    bool m_FriendBubbleShown = false;
    std::vector<const void*> m_ReleasedPanels;
    bool m_Helped = false;
    int64_t m_HelpEndSeconds = 0;
};

} // namespace game
