/*
 * Connects the sales manager to the online start-up chain and to the map's frame through two small
 * adapters that keep no sales data of their own. The start-up layer wraps the rest of the chain,
 * makes the manager and gives the user manager a hook that requests the schedule. The map adapter
 * and the hook look the manager up on each call, so they do nothing while none exists.
 */
#include "Game/Sales/SalesServices.h"

#include "Game/Online/CUserManager.h"
#include "Game/Online/OnlineStartupChain.h"
#include "Game/Sales/CSalesManager.h"
#include "Game/Services/MapFrameServices.h"
#include "Game/Services/ServiceRegistry.h"

namespace game
{

namespace
{

class CSalesOnlineStartup : public COnlineStartupLayer
{
public:
    using COnlineStartupLayer::COnlineStartupLayer;

    void CreateSalesManager() override
    {
        // The rest of the chain goes first here and last in DestroySalesManager, so teardown
        // mirrors creation.
        m_Rest->CreateSalesManager();
        CSalesManager::Create();
        CUserManager::Instance().Hooks().requestSales = []
        {
            if (CSalesManager* manager = CSalesManager::Instance())
                manager->RequestSales();
        };
    }
    void DestroySalesManager() override
    {
        // The hook is cleared before the manager goes; the Exists check avoids calling Instance
        // when there is no user manager.
        if (CUserManager::Exists())
            CUserManager::Instance().Hooks().requestSales = nullptr;
        CSalesManager::Destroy();
        m_Rest->DestroySalesManager();
    }
};

class CMapSales final : public IMapSales
{
public:
    void Update() override
    {
        if (CSalesManager* manager = CSalesManager::Instance())
            manager->Update();
    }
    void RequestSales() override
    {
        if (CSalesManager* manager = CSalesManager::Instance())
            manager->RequestSales();
    }
};

} // namespace

std::shared_ptr<IOnlineStartup> CreateSalesOnlineStartup(std::shared_ptr<IOnlineStartup> rest)
{
    return std::make_shared<CSalesOnlineStartup>(std::move(rest));
}

std::shared_ptr<IMapSales> MakeMapSales()
{
    return std::make_shared<CMapSales>();
}

} // namespace game
