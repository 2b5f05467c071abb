#pragma once
// What the map model needs of subsystems that are built beside it, each for exactly the operations it
// calls: the player's crystals and resource capacities, the trigger manager's feeds and unlock
// triggers, the statistics senders, the quest manager's story quest, the save manager, the local
// setting "proof_purchase", the bank options and the game's message box. Each has an inert default (nothing
// owned, nothing fed, reports dropped); the subsystems install theirs when they start.

#include "Game/Services/ServiceRegistry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

class CTriggerState;
class IWindowHandle;

// The player's funds.
class IMapFunds
{
public:
    struct GemPayment
    {
        bool m_Paid = false; // the whole price was taken; nothing is taken otherwise
        int m_Gems = 0;      // taken from "gems"
        int m_RealGems = 0;  // taken from "real_gems"
    };

    virtual ~IMapFunds() = default;
    // "gems" plus "real_gems".
    virtual int GetGems() const = 0;
    // Checks and takes the whole price or nothing; the caller grants what was bought and saves.
    virtual GemPayment PayGems(int price) = 0;
    // Whether the artefact of the player's collections is a hint item.
    virtual bool IsHintItem(const std::string& artefact) const = 0;
    // The base capacity of the player's resource of that name; none when the holder has no such resource.
    virtual std::optional<int> GetBaseCapacity(const std::string& resource) const = 0;
    // Removes the artefact's count from the player's collections (never below 0).
    virtual void RemoveArtefact(const std::string& artefact, int count) = 0;
    virtual void EmitFundsChanged() = 0;

    // No funds: 0 crystals, nothing paid, no resources.
    static std::shared_ptr<IMapFunds> CreateDouble();
    inline static const CServiceDeclaration<IMapFunds> kServiceDeclaration{};
};

// A trigger built from a configuration element and bound to its saved state.
class IMapTrigger
{
public:
    virtual ~IMapTrigger() = default;
    virtual bool IsComplete() const = 0;
    virtual void CheckConditions() = 0;
    // Called once the trigger completes (main thread, after its actions). The caller guards its own
    // lifetime: the trigger may outlive it. A trigger that cannot tell drops the handler.
    virtual void ConnectCompleted(std::function<void()> /*handler*/) {}
};

// The trigger manager.
class IMapTriggers
{
public:
    virtual ~IMapTriggers() = default;
    virtual void OnOpenCluster(const std::string& cluster) = 0;
    virtual void OnUnlockHouse(const std::string& building, const std::string& occupier) = 0;
    // The building kinds' feeds; a manager that does not take them drops them.
    // "start_upgrade_house" with the id and the new level (also saves the game).
    virtual void OnStartUpgradeHouse(const std::string& /*id*/, int /*level*/) {}
    // "upgrade_house" with the id and the level.
    virtual void OnUpgradeHouse(const std::string& /*id*/, int /*level*/) {}
    // "upgrade_house" with the object name followed by the house type, then OnUpgradeHouse(type).
    virtual void OnUpgradeHouseNamed(const std::string& /*object*/, const std::string& /*houseType*/,
                                     int /*level*/)
    {
    }
    // "boost_house" with the object name followed by the type, then with the type alone.
    virtual void OnBoostHouse(const std::string& /*houseType*/, const std::string& /*object*/) {}
    virtual void OnPassBlocker(const std::string& /*object*/) {}
    // "hog_search" with the scene id.
    virtual void OnHogSearch(const std::string& /*sceneId*/) {}
    // A value event (such as "hog_level" with the scene id and the new level) to the triggers.
    virtual void FeedValueEvent(const std::string& /*name*/, const std::string& /*id*/, int /*value*/) {}
    // A trigger for an "unlock_trigger" element; null when triggers cannot be built.
    virtual std::shared_ptr<IMapTrigger> CreateTrigger(const ob::core::CSettingsGroup& element,
                                                       CTriggerState& state) = 0;
    virtual void AddTrigger(std::shared_ptr<IMapTrigger> trigger) = 0;

    // Feeds nothing and builds no trigger.
    static std::shared_ptr<IMapTriggers> CreateDouble();
    inline static const CServiceDeclaration<IMapTriggers> kServiceDeclaration{};
};

// The statistics senders.
class IMapStatistics
{
public:
    virtual ~IMapStatistics() = default;
    virtual void SendOpenCluster(const std::string& cluster) = 0;
    virtual void SendBoostGemsSpent(const std::string& questId, const std::string& item,
                                    const std::string& product, int promo, int real) = 0;

    // Drops every report.
    static std::shared_ptr<IMapStatistics> CreateDouble();
    inline static const CServiceDeclaration<IMapStatistics> kServiceDeclaration{};
};

// The quest manager.
class IMapQuests
{
public:
    virtual ~IMapQuests() = default;
    // The active story quest's id, "no_quest" without one.
    virtual std::string GetCurrentStoryQuestId() const = 0;

    static std::shared_ptr<IMapQuests> CreateDouble();
    inline static const CServiceDeclaration<IMapQuests> kServiceDeclaration{};
};

// The save manager.
class IMapSaveManager
{
public:
    virtual ~IMapSaveManager() = default;
    // Copies the session save id into the game state and saves it when the tutorial allows.
    virtual void StoreSessionSaveId() = 0;

    static std::shared_ptr<IMapSaveManager> CreateDouble();
    inline static const CServiceDeclaration<IMapSaveManager> kServiceDeclaration{};
};

// The local settings.
class IMapLocalSettings
{
public:
    virtual ~IMapLocalSettings() = default;
    // "proof_purchase": crystal purchases ask for confirmation first.
    virtual bool IsProofPurchase() const = 0;

    // "proof_purchase" at its default, on.
    static std::shared_ptr<IMapLocalSettings> CreateDouble();
    inline static const CServiceDeclaration<IMapLocalSettings> kServiceDeclaration{};
};

// The bank options of the map and the purchase items made for them.
class IMapBank
{
public:
    virtual ~IMapBank() = default;
    // Loads the group's "BankOption" children into the map's bank and answers the purchase id of
    // every option, in key order.
    virtual std::vector<std::string> LoadBankOptions(const ob::core::CSettingsGroup& group) = 0;
    // Makes the purchase item of the product id and sets its property "purchaseId" to the id.
    virtual void CreatePurchaseItem(const std::string& productId) = 0;

    // No bank: no options, no items.
    static std::shared_ptr<IMapBank> CreateDouble();
    inline static const CServiceDeclaration<IMapBank> kServiceDeclaration{};
};

// What the map objects ask of the tutorial.
class IMapTutorial
{
public:
    virtual ~IMapTutorial() = default;
    // A step is set and the tutorial is not cancelled.
    virtual bool IsActive() const = 0;
    // A step runs and the tutorial is not suspended.
    virtual bool IsRunning() const = 0;
    // The current step's name; empty when none runs.
    virtual std::string GetCurrentStep() const = 0;
    // Whether the introduction quest ("q00_orange") is complete.
    virtual bool IsIntroQuestComplete() const = 0;
    // A message {"type": event, "id": id} to the tutorial's scripts (and the map level's); a
    // tutorial that has no scripts drops it.
    virtual void SendEvent(const std::string& /*event*/, const std::string& /*id*/) {}

    // No step, no introduction quest.
    static std::shared_ptr<IMapTutorial> CreateDouble();
    inline static const CServiceDeclaration<IMapTutorial> kServiceDeclaration{};
};

// The game's message box over a window (the map window for null).
class IMapMessageBox
{
public:
    virtual ~IMapMessageBox() = default;
    // Template 0 "message_box_ok", 1 "message_box_ok_cancel", 2 "message_box_yes_no"; without green
    // the child "green" is hidden.
    virtual void ShowMessageBox(IWindowHandle* parent, const std::u16string& title,
                                const std::u16string& message, int templateIndex, bool green) = 0;

    static std::shared_ptr<IMapMessageBox> CreateDouble();
    inline static const CServiceDeclaration<IMapMessageBox> kServiceDeclaration{};
};

} // namespace game
