/*
 * Connects the visit manager to the service interfaces through which the map, the rewards and the
 * online start-up reach a visit. The adapters keep no visit state of their own: they ask the
 * manager afresh on each call, so a visit or window that comes or goes shows at once. The rewards
 * and start-up classes are layers that answer for the friend's map and pass the rest to the object
 * they wrap. Queries test Exists() first, because Instance() would create a manager merely to
 * answer them.
 */
#include "Game/Visits/VisitServices.h"

#include "Game/Online/OnlineStartupChain.h"
#include "Game/Services/MapFrameServices.h"
#include "Game/Services/MapVisit.h"
#include "Game/Services/RewardsMap.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Visits/CVisit.h"
#include "Game/Visits/CVisitManager.h"
#include "Game/Visits/CVisitMapWindow.h"

namespace game
{

namespace
{

// The visit as the map sees it. Clicked houses are the visit's help records; their value is not a
// production time, so a helped house shows no production of its own.
class CMapVisit final : public IMapVisit, public IMapVisitTick
{
public:
    // Both parts are needed: the visit stays current after its window closes, so a visit alone
    // does not mean a friend's map is on screen.
    bool IsVisitInProgress() const override
    {
        return CVisitManager::Exists() && CVisitManager::Instance().GetVisitMapWindow() != nullptr &&
               CVisitManager::Instance().GetCurrentVisit() != nullptr;
    }
    // Gives the stored expiry without comparing it with the clock. Empty means there is no visit
    // or the house has no entry.
    std::optional<int64_t> FindHelpEnd(const std::string& house) const override
    {
        const CVisit* visit = Visit();
        const CVisit::ClickedHouse* entry = visit != nullptr ? visit->FindClickedHouse(house) : nullptr;
        return entry != nullptr ? std::optional<int64_t>(entry->expiry) : std::nullopt;
    }
    bool IsHelpedByVisitor(const std::string& house) const override
    {
        const CVisit* visit = Visit();
        return visit != nullptr && visit->IsHouseClicked(house);
    }
    int GetProductionSeconds() const override { return 0; }
    // Reads as 0 without a visit, as does the allowed count, so callers then see 0 of 0.
    int GetHelpsDone() const override
    {
        const CVisit* visit = Visit();
        return visit != nullptr ? visit->m_Used : 0;
    }
    int GetHelpsAllowed() const override
    {
        const CVisit* visit = Visit();
        return visit != nullptr ? visit->m_Limit : 0;
    }
    const void* GetCurrentVisitWindow() const override
    {
        return CVisitManager::Exists() ? CVisitManager::Instance().GetVisitMapWindow() : nullptr;
    }
    // Converts the manager's name-to-amount map into a reward list, which comes out in name order.
    // The reply is captured by value because the server's answer arrives in a later Tick, after
    // this call has returned. Without a current visit the reply never runs.
    void ClickLocation(const std::string& house, HelpReply reply) override
    {
        CVisitManager::Instance().ClickHouse(house,
                                             [reply](bool ok, const std::map<std::string, int>& rewards)
                                             {
                                                 if (!reply)
                                                     return;
                                                 std::vector<Reward> list;
                                                 for (const auto& [name, amount] : rewards)
                                                     list.push_back({name, amount});
                                                 reply(ok, list);
                                             });
    }
    bool IsErrorShown() const override { return false; }
    void VisitRandomFriend() override { CVisitManager::Instance().VisitRandomFriend(); }

    void Tick() override
    {
        // The per-frame tick must not bring a manager into being, so it does nothing until one
        // exists.
        if (CVisitManager::Exists())
            CVisitManager::Instance().Tick();
    }

private:
    // The pointer is the manager's, not the caller's; the methods above use it within one call and
    // do not keep it.
    static const CVisit* Visit()
    {
        return CVisitManager::Exists() ? CVisitManager::Instance().GetCurrentVisit() : nullptr;
    }
};

// The friend's map screen; everything else is the seam below.
class CVisitRewardsLayer final : public IRewardsMap
{
public:
    // The wrapped object is called without a null test, so rest must not be null.
    explicit CVisitRewardsLayer(std::shared_ptr<IRewardsMap> rest) : m_Rest(std::move(rest)) {}

    CDropManager* GetCurrentMapDropManager() override { return m_Rest->GetCurrentMapDropManager(); }
    const ob::gui::CBaseWidget* GetMapWindow() override { return m_Rest->GetMapWindow(); }
    bool GetMapStateFlag(std::string_view name) override { return m_Rest->GetMapStateFlag(name); }
    bool IsVisitShown() override { return Window() != nullptr; }
    // The drop manager belongs to the friend's window and dies with it, so the pointer should be
    // fetched again, not stored.
    CDropManager* GetFriendMapDropManager() override
    {
        CVisitMapWindow* window = Window();
        return window != nullptr ? &window->GetDropManager() : nullptr;
    }
    const ob::gui::CBaseWidget* GetFriendMapScreen() override { return Window(); }
    bool GrantDecor(std::string_view resourceName) override { return m_Rest->GrantDecor(resourceName); }
    ob::gui::WidgetPtr GetDecorDropSlot() override { return m_Rest->GetDecorDropSlot(); }
    ob::gui::WidgetPtr FindQuestWidgetSpendingArtefact(std::string_view artefact) override
    {
        return m_Rest->FindQuestWidgetSpendingArtefact(artefact);
    }
    bool AddQuestConditionProgress(std::string_view artefact, int32_t count) override
    {
        return m_Rest->AddQuestConditionProgress(artefact, count);
    }
    std::optional<ob::misc::FloatVector> GetMapBoosterTargetPosition(std::string_view booster) override
    {
        return m_Rest->GetMapBoosterTargetPosition(booster);
    }

private:
    static CVisitMapWindow* Window()
    {
        return CVisitManager::Exists() ? CVisitManager::Instance().GetVisitMapWindow() : nullptr;
    }
    std::shared_ptr<IRewardsMap> m_Rest;
};

// Finishes the drops of the friend's window when one is shown and reports true, even if there was
// nothing to finish. Without a window the question goes on to the wrapped layer.
class CVisitsOnlineStartup final : public COnlineStartupLayer
{
public:
    using COnlineStartupLayer::COnlineStartupLayer;
    bool FinishVisitDrops() override
    {
        CVisitMapWindow* window =
            CVisitManager::Exists() ? CVisitManager::Instance().GetVisitMapWindow() : nullptr;
        if (window == nullptr)
            return COnlineStartupLayer::FinishVisitDrops();
        window->GetDropManager().FinishAll();
        return true;
    }
};

template <class I> void InstallUnlessPresent(std::shared_ptr<I> impl)
{
    if (!CServiceRegistry::Instance().IsInstalled<I>())
        InstallService<I>(std::move(impl));
}

} // namespace

// The rewards layer wraps whatever Service<IRewardsMap>() returns at the moment of the call, so
// the order of installation matters. Unlike the two map services it is installed without asking
// whether one is present.
void InstallVisitServices()
{
    // One object serves both interfaces, so the map's queries and its tick go through the same
    // adapter.
    const auto visit = std::make_shared<CMapVisit>();
    InstallUnlessPresent<IMapVisit>(visit);
    InstallUnlessPresent<IMapVisitTick>(visit);
    // Over the map windows' one, which has no map until the map window opens over both.
    InstallService<IRewardsMap>(std::make_shared<CVisitRewardsLayer>(Service<IRewardsMap>()));
}

std::shared_ptr<IOnlineStartup> CreateVisitsOnlineStartup(std::shared_ptr<IOnlineStartup> rest)
{
    return std::make_shared<CVisitsOnlineStartup>(std::move(rest));
}

} // namespace game
