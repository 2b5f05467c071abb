/*
 * Stands in for the services a map calls on: funds, triggers, statistics, quests, tutorial,
 * visits, saving, settings, bank and message boxes. The objects hold no data, so writes are
 * dropped and reads give the same answers throughout. Most answers mean nothing is there, but a
 * few are chosen with care: free purchases succeed, the quest id is not empty, and a location
 * click still gets its reply.
 */
#include "Game/Services/MapServices.h"

#include "Game/Services/MapVisit.h"

namespace game
{

namespace
{

class CNoFunds final : public IMapFunds
{
public:
    int GetGems() const override { return 0; }
    // With no gems, only a price of zero or less can be met: PayGems(0) gives {true, 0, 0} and
    // PayGems(5) gives {false, 0, 0}. This keeps the result in line with GetGems.
    GemPayment PayGems(int price) override { return {price <= 0, 0, 0}; }
    bool IsHintItem(const std::string&) const override { return false; }
    // Nullopt says that no capacity is known, which a caller can tell apart from a capacity of 0.
    std::optional<int> GetBaseCapacity(const std::string&) const override { return std::nullopt; }
    void RemoveArtefact(const std::string&, int) override {}
    void EmitFundsChanged() override {}
};

class CNoTriggers final : public IMapTriggers
{
public:
    void OnOpenCluster(const std::string&) override {}
    void OnUnlockHouse(const std::string&, const std::string&) override {}
    // Returns null for any settings and leaves the trigger state alone, so the result must be
    // checked before it is used.
    std::shared_ptr<IMapTrigger> CreateTrigger(const ob::core::CSettingsGroup&, CTriggerState&) override
    {
        return nullptr;
    }
    // The pointer is taken by value and not kept, so this object does not prolong the trigger's
    // life beyond the call.
    void AddTrigger(std::shared_ptr<IMapTrigger>) override {}
};

class CNoStatistics final : public IMapStatistics
{
public:
    void SendOpenCluster(const std::string&) override {}
    void SendBoostGemsSpent(const std::string&, const std::string&, const std::string&, int, int) override {}
};

class CNoQuests final : public IMapQuests
{
public:
    // A non-empty placeholder, so a test for an empty id does not detect that there is no quest.
    std::string GetCurrentStoryQuestId() const override { return "no_quest"; }
};

class CNoTutorial final : public IMapTutorial
{
public:
    bool IsActive() const override { return false; }
    bool IsRunning() const override { return false; }
    std::string GetCurrentStep() const override { return {}; }
    bool IsIntroQuestComplete() const override { return false; }
};

class CNoVisit final : public IMapVisit
{
public:
    bool IsVisitInProgress() const override { return false; }
    // Nullopt for any location, consistent with IsHelpedByVisitor answering false.
    std::optional<int64_t> FindHelpEnd(const std::string&) const override { return std::nullopt; }
    bool IsHelpedByVisitor(const std::string&) const override { return false; }
    int GetProductionSeconds() const override { return 0; }
    int GetHelpsDone() const override { return 0; }
    int GetHelpsAllowed() const override { return 0; }
    const void* GetCurrentVisitWindow() const override { return nullptr; }
    // Replies with failure before returning, so a caller waiting for the visit result is not left
    // hanging. The reply is skipped if it is empty.
    void ClickLocation(const std::string&, HelpReply reply) override
    {
        if (reply)
            reply(false, {});
    }
    bool IsErrorShown() const override { return false; }
};

class CNoSaveManager final : public IMapSaveManager
{
public:
    void StoreSessionSaveId() override {}
};

class CDefaultLocalSettings final : public IMapLocalSettings
{
public:
    // True matches the answer of the IGameSession double, so code that asks either one gets the
    // same result.
    bool IsProofPurchase() const override { return true; }
};

// The unnamed namespace keeps this class apart from the CNoBank that implements IEconomyBank in
// another file, so the two can share a name.
class CNoBank final : public IMapBank
{
public:
    std::vector<std::string> LoadBankOptions(const ob::core::CSettingsGroup&) override { return {}; }
    void CreatePurchaseItem(const std::string&) override {}
};

class CNoMessageBox final : public IMapMessageBox
{
public:
    // Returns without waiting for a button or reporting one, so callers cannot learn a choice from
    // it.
    void ShowMessageBox(IWindowHandle*, const std::u16string&, const std::u16string&, int, bool) override {}
};

} // namespace

std::shared_ptr<IMapFunds> IMapFunds::CreateDouble()
{
    return std::make_shared<CNoFunds>();
}
std::shared_ptr<IMapTriggers> IMapTriggers::CreateDouble()
{
    return std::make_shared<CNoTriggers>();
}
std::shared_ptr<IMapStatistics> IMapStatistics::CreateDouble()
{
    return std::make_shared<CNoStatistics>();
}
std::shared_ptr<IMapQuests> IMapQuests::CreateDouble()
{
    return std::make_shared<CNoQuests>();
}
std::shared_ptr<IMapSaveManager> IMapSaveManager::CreateDouble()
{
    return std::make_shared<CNoSaveManager>();
}
std::shared_ptr<IMapLocalSettings> IMapLocalSettings::CreateDouble()
{
    return std::make_shared<CDefaultLocalSettings>();
}
std::shared_ptr<IMapBank> IMapBank::CreateDouble()
{
    return std::make_shared<CNoBank>();
}
std::shared_ptr<IMapVisit> IMapVisit::CreateDouble()
{
    return std::make_shared<CNoVisit>();
}
std::shared_ptr<IMapTutorial> IMapTutorial::CreateDouble()
{
    return std::make_shared<CNoTutorial>();
}
std::shared_ptr<IMapMessageBox> IMapMessageBox::CreateDouble()
{
    return std::make_shared<CNoMessageBox>();
}

} // namespace game
