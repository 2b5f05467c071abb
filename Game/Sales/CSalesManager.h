#pragma once
// game::CSalesManager: the player's special offers. It asks the game server for the schedule
// ("get-sales"), downloads the offers' descriptions ("sales.xml") from the resource server, makes a
// sale of every schedule entry, updates them every frame, keeps sales of one pack type apart by
// cooldowns, drops the ones that ended and pops up the windows of in-app sales.
//
// Main thread only: replies and the download are delivered from Update (the client's and the
// downloader's polls), which the map window calls every frame.

#include "Game/Sales/CSale.h"
#include "Game/Windows/Common/CSignal.h"

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

class CFileDownloader;
class CHttpClient;
class CHttpResponse;
class CSalesManagerState;

// Reads a "get-sales" reply's "data" into the schedule: false (schedule untouched) when "data" is not
// an array. Elements and members of the wrong JSON type are skipped; only "less" and "equal" filters
// are kept.
bool ReadSalesSchedule(const Json::Value& response, CSalesManagerState& state);
// The "resource_cooldowns" of sales.xml: pack type to cooldown in ms (a repeated id keeps the last).
std::map<std::string, int64_t> ReadResourceCooldowns(const ob::core::CSettingsGroup& document);

class CSalesManager
{
public:
    // The HTTP client, the downloader and the properties folder are made from the server settings
    // unless given (tests); the state is the game state's "sales" unless given.
    struct Options
    {
        CSalesManagerState* state = nullptr;
        std::string entryUrl;       // empty: the configured entry URL
        std::string resourceUrl;    // empty: the configured resource URL
        std::string propertiesPath; // empty: the game's properties folder
        bool requestAtOnce = true;  // the first "get-sales" from the constructor
    };

    static CSalesManager& Create();
    static CSalesManager& Create(Options options);
    static CSalesManager* Instance();
    static void Destroy();

    explicit CSalesManager(Options options);
    ~CSalesManager();
    CSalesManager(const CSalesManager&) = delete;
    CSalesManager& operator=(const CSalesManager&) = delete;

    // A sale became running and is shown on the map (its button).
    CSignal<const SalePtr&> saleShown;

    void RequestSales();
    void OnSalesReply(const CHttpResponse& response);
    // Reads sales.xml (again only when its CRC changed) and makes the sales of new schedule entries;
    // sales whose schedule id is no longer listed end.
    void LoadSales();
    void Update();
    // Pops up the window of every available in-app sale not shown lately (ISaleWindows).
    void ShowScheduledSales();

    // Available in-app sales (energy or crystal packs), in list order.
    std::list<SalePtr> GetActiveInappSales() const;
    // The first available sale of the pack type that is not in its show cooldown and whose filters
    // pass; null when none.
    SalePtr FindResourceSale(std::string_view packType) const;
    void ShowSale(CSale* sale);
    int64_t GetBlockingCooldown(const CSale& sale) const;
    void OnSaleEnded(CSale* sale);

    const std::list<SalePtr>& GetSales() const { return m_Sales; }
    CSalesManagerState& GetState() const { return State(); }
    const std::map<std::string, int64_t>& GetResourceCooldowns() const { return m_ResourceCooldowns; }
    const std::string& GetSalesPath() const { return m_SalesPath; }
    CHttpClient& Client() const { return *m_Client; }
    // Times the file was read into the tree (a CRC change, or the first load).
    int GetParseCount() const { return m_ParseCount; }

private:
    CSalesManagerState& State() const;
    void ApplyTypeCooldown(const CSale& sale);

    std::unique_ptr<ob::core::CSettingsGroup> m_Tree;
    CSalesManagerState* m_State; // null: the game state's
    std::list<SalePtr> m_Sales;
    std::list<CSale*> m_Ended;
    // Schedule ids that the last reply dropped: their saved states go with the sale.
    std::list<std::string> m_Dropped;
    std::unique_ptr<CHttpClient> m_Client;
    std::unique_ptr<CFileDownloader> m_Downloader;
    std::string m_SalesPath;
    std::string m_PropertiesPath, m_ResourceUrl; // the options' (empty: the game's)
    // The downloader of sales.xml, once the properties folder is known.
    void PrepareDownloader();
    std::map<std::string, int64_t> m_ResourceCooldowns;
    int m_ParseCount = 0;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

} // namespace game
