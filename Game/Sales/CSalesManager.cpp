/*
 * Turns a server reply into running offers and removes them again when they end. The path runs
 * from the request through the reply, which refills the saved schedule, to the file download,
 * whose completion builds sales by matching schedule entries to elements of the parsed file. The
 * list of sales owns them for the manager; an ended sale is first queued and leaves the list in
 * the per-frame update. That update also polls the network objects, so nothing arrives unless it
 * is called. Schedule, completion marks and the file's CRC live in the game state, while the
 * parsed tree and the cooldown table live in the manager.
 */
#include "Game/Sales/CSalesManager.h"

#include "Game/Online/CFileDownloader.h"
#include "Game/Online/CHttpClient.h"
#include "Game/Online/CHttpRequest.h"
#include "Game/Online/CUserManager.h"
#include "Game/Online/ServerSettings.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/SaleWindows.h"
#include "Game/Services/SaveManager.h"
#include "Game/Services/ScheduleHost.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CSalesManagerState.h"
#include "Game/State/Root/CGameState.h"
#include "engine/TextConv.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/fs/Crc.h"

#include <algorithm>
#include <limits>

namespace game
{

namespace
{

constexpr char kSalesFile[] = "sales.xml";

// A function-local static, built on first use; it holds null when no manager exists.
std::unique_ptr<CSalesManager>& Current()
{
    static std::unique_ptr<CSalesManager> manager;
    return manager;
}

// Drops the milliseconds so times compare in whole seconds: 12345 becomes 12, then 12000.
int64_t Now()
{
    return IGameClock::FloorSeconds(WallClockMs()) * 1000;
}

// Whole seconds of a reply member as ms; members that are not integers read 0.
int64_t SecondsMs(const Json::Value& value)
{
    if (!value.isIntegral())
        return 0;
    // An integral value that is not an int64 lies above its range, so it counts as the maximum.
    // The clamp to 9223372036854775 seconds keeps the product from overflowing; an ordinary 90
    // gives 90000.
    const int64_t seconds = value.isInt64() ? value.asInt64() : std::numeric_limits<int64_t>::max();
    constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() / 1000;
    return std::clamp<int64_t>(seconds, -kLimit, kLimit) * 1000;
}

std::string Text(const Json::Value& value)
{
    return value.isString() ? value.asString() : std::string();
}

// Judges by the pack type, not by the class of the sale.
bool IsPackOfInapp(const CSale& sale)
{
    const std::string_view type = sale.GetPackType().View();
    return type == "energy" || type == "crystal";
}

// Depth first in document order, so with a repeated id the earliest element wins. The group passed
// in is not tested itself. The result points into the tree and dies with it, so it must not be
// kept past a reload.
const ob::core::CSettingsGroup* FindSaleElement(const ob::core::CSettingsGroup& group, std::string_view id)
{
    for (const auto& child : group.GetChildren())
    {
        if (child->GetName().View() == "sale" && child->GetAttributeValue(ob::ShortString("id")) == id)
            return child.get();
        if (const ob::core::CSettingsGroup* found = FindSaleElement(*child, id))
            return found;
    }
    return nullptr;
}

} // namespace

bool ReadSalesSchedule(const Json::Value& response, CSalesManagerState& state)
{
    // The object test comes first because looking up a member by name in a JSON array or a plain
    // value is an error in JsonCpp. A missing member of an object reads as null, which the later
    // type checks turn into an empty text or 0.
    if (!response.isObject() || !response["data"].isArray())
        return false;
    const Json::Value& data = response["data"];
    state.m_Sched.Clear();
    for (const Json::Value& entry : data)
    {
        if (!entry.isObject())
            continue;
        CSaleScheduleState& schedule =
            state.GetScheduleState(ob::ShortString(Text(entry["scheduleId"]).c_str()));
        schedule.m_Id.Set(ob::ShortString(Text(entry["id"]).c_str()));
        schedule.m_Dur.Set(SecondsMs(entry["duration"]));
        schedule.m_Cdn.Set(SecondsMs(entry["cooldown"]));
        const Json::Value& filters = entry["filters"];
        // An entry without a filter array still stays in the schedule, since its id and times are
        // already set.
        if (!filters.isArray())
            continue;
        for (const Json::Value& filter : filters)
        {
            if (!filter.isObject())
                continue;
            const std::string compare = Text(filter["compare"]);
            if (compare != "less" && compare != "equal")
                continue;
            CSaleScheduleFilterState& stored = schedule.GetFilterState(Text(filter["id"]).c_str());
            stored.m_Val.Set(filter["value"].isInt() ? filter["value"].asInt() : 0);
            // Stores the letter's code, 'l' or 'e', which matches kSaleCompareLess and
            // kSaleCompareEqual.
            stored.m_Comp.Set(static_cast<unsigned char>(compare.front()));
        }
    }
    return true;
}

std::map<std::string, int64_t> ReadResourceCooldowns(const ob::core::CSettingsGroup& document)
{
    std::map<std::string, int64_t> cooldowns;
    const ob::core::CSettingsGroup* group = document.FindGroup(ob::ShortString("resource_cooldowns"), true);
    if (group == nullptr)
        return cooldowns;
    for (const auto& child : group->GetChildren())
    {
        int32_t seconds = 0;
        ReadSaleNumber(*child, "cooldown", seconds);
        // Widened before the multiplication: 3000000 seconds make 3000000000 ms, more than an
        // int32_t holds.
        cooldowns[child->GetAttributeString(ob::ShortString("id"))] = static_cast<int64_t>(seconds) * 1000;
    }
    return cooldowns;
}

CSalesManager& CSalesManager::Create()
{
    return Create(Options{});
}

// Replaces any existing manager. Instance() returns null while the new one is being constructed,
// because the pointer is stored after the constructor returns.
CSalesManager& CSalesManager::Create(Options options)
{
    Destroy();
    Current() = std::make_unique<CSalesManager>(std::move(options));
    return *Current();
}

CSalesManager* CSalesManager::Instance()
{
    return Current().get();
}

void CSalesManager::Destroy()
{
    // Moved out first: the destructor may be reached again through the sales' listeners.
    std::unique_ptr<CSalesManager> manager = std::move(Current());
    manager.reset();
}

// The order matters: the client must exist before the first request, and the path options must be
// stored before PrepareDownloader reads them.
CSalesManager::CSalesManager(Options options) : m_State(options.state)
{
    if (m_State == nullptr)
        CGameState::Instance();
    m_Client = std::make_unique<CHttpClient>(options.entryUrl.empty() ? GetEntryUrl() : options.entryUrl,
                                             "sales_client.log");
    m_PropertiesPath = std::move(options.propertiesPath);
    m_ResourceUrl = std::move(options.resourceUrl);
    PrepareDownloader();
    if (options.requestAtOnce)
        RequestSales();
}

void CSalesManager::PrepareDownloader()
{
    if (m_Downloader)
        return;
    // The manager is made before the game installs its folders: until then the properties folder is
    // not known, and the first reply asks again.
    std::string folder =
        m_PropertiesPath.empty() ? Service<IScheduleHost>()->GetPropertiesFolder() : m_PropertiesPath;
    std::replace(folder.begin(), folder.end(), '\\', '/');
    if (folder.empty())
        return;
    // Set together with the downloader, so an empty path means that there is no downloader yet.
    // LoadSales relies on this.
    m_SalesPath = folder + "/" + kSalesFile;
    const std::string resource = m_ResourceUrl.empty() ? GetResourceUrl() : m_ResourceUrl;
    m_Downloader = std::make_unique<CFileDownloader>(resource + "/" + kSalesFile, m_SalesPath);
}

// Windows may keep sales alive after this, so both links back to the manager are cut: the listener
// that captures it and the sale's own pointer.
CSalesManager::~CSalesManager()
{
    for (const SalePtr& sale : m_Sales)
    {
        sale->ended.Disconnect(this);
        sale->ForgetManager();
    }
}

CSalesManagerState& CSalesManager::State() const
{
    // The game state's, looked up each time: the start may replace the game state made at pre-init.
    return m_State != nullptr ? *m_State : CGameState::Get()->m_Sales;
}

void CSalesManager::RequestSales()
{
    auto request = std::make_shared<CHttpRequest>(*m_Client);
    request->SetParam("appid", "fenrik");
    request->SetParam("action", "get-sales");
    if (CUserManager::Exists() && !CUserManager::Instance().GetGuid().empty())
        request->SetParam("guid", CUserManager::Instance().GetGuid());
    // The callback may run after the manager is gone, so it tests this token before touching any
    // member. The token is declared last in the class and so is destroyed first: it has already
    // expired while the downloader and the client are torn down.
    const std::weak_ptr<int> alive = m_Alive;
    request->m_Completed.Connect(
        [this, alive](const CHttpResponse* response)
        {
            if (!alive.expired() && response != nullptr)
                OnSalesReply(*response);
        });
    m_Client->Send(request, "get-sales");
}

void CSalesManager::OnSalesReply(const CHttpResponse& response)
{
    // A failed request leaves the schedule and the sales as they were; sales already loaded may
    // still pop up.
    if (response.GetStatus() != 200)
    {
        ShowScheduledSales();
        return;
    }
    ReadSalesSchedule(response.GetResponseJson(), State());
    PrepareDownloader();
    if (!m_Downloader)
    {
        // With no file path this parses nothing and makes no new sales from an empty tree, but it
        // still ends those the new schedule no longer lists.
        LoadSales();
        ShowScheduledSales();
        return;
    }
    const std::weak_ptr<int> alive = m_Alive;
    // The callback carries no result, so LoadSales works from whatever file is at the path by
    // then.
    m_Downloader->Download(
        [this, alive]
        {
            if (alive.expired())
                return;
            LoadSales();
            ShowScheduledSales();
        });
}

void CSalesManager::LoadSales()
{
    const int32_t crc =
        m_SalesPath.empty()
            ? -1
            : static_cast<int32_t>(ob::fs::ComputeFileCrc(ob::Utf8ToWide(m_SalesPath).c_str()));
    // The CRC is saved with the game state but the tree is not, so after a restart an unchanged
    // file must still be parsed once. With CRC -1 the tree stays empty and every lookup in it
    // fails.
    if (crc != State().m_Crc.Get() || !m_Tree)
    {
        State().m_Crc.Set(crc);
        m_Tree = std::make_unique<ob::core::CSettingsGroup>();
        if (crc != -1)
            m_Tree->LoadXmlFile(ob::fs::CPath::FromUtf8(m_SalesPath));
        ++m_ParseCount;
    }
    // A file without this group leaves the earlier cooldowns in force instead of clearing them.
    if (m_Tree->FindGroup(ob::ShortString("resource_cooldowns"), true) != nullptr)
        m_ResourceCooldowns = ReadResourceCooldowns(*m_Tree);

    const int64_t now = Now();
    for (const auto& schedule : State().m_Sched)
    {
        const ob::ShortString& sid = schedule->m_Sid.Get();
        // A schedule id that already has a sale is skipped, so a new reply does not rebuild a sale
        // in progress.
        if (std::any_of(m_Sales.begin(), m_Sales.end(),
                        [&](const SalePtr& sale) { return sale->GetScheduleId() == sid; }))
            continue;
        const ob::core::CSettingsGroup* element = FindSaleElement(*m_Tree, schedule->m_Id.Get().View());
        if (element == nullptr)
            continue;
        CSaleState& state = State().GetSaleState(sid);
        if (state.m_Compl.Get())
            continue;
        // Time ran out while no sale object existed. A start time of 0 means not started. Started
        // at 1000000 with a duration of 60000, the sale is still made at 1060000 and is marked
        // complete from the next second on.
        if (state.m_StartTime.Get() != 0 && state.m_StartTime.Get() + schedule->m_Dur.Get() < now)
        {
            state.m_Compl.Set(true);
            continue;
        }
        SalePtr sale;
        // Any type other than "resource", a missing one included, makes an in-app sale.
        if (element->GetAttributeValue(ob::ShortString("type")) == "resource")
            sale = std::make_shared<CSale>(*this, *schedule, *element, state);
        else
            sale = std::make_shared<CInappSale>(*this, *schedule, *element, state);
        // Listed and connected before Activate, because ShowSale and the cooldown code search the
        // list, and an end during activation must reach OnSaleEnded.
        m_Sales.push_back(sale);
        sale->ended.Connect(this, [this](CSale* ended) { OnSaleEnded(ended); });
        sale->Activate();
    }

    // Sales the server no longer schedules end now; their saved states go when they are dropped.
    std::vector<SalePtr> dropped;
    // Collected first and ended afterwards, because End calls listeners that may look at or change
    // the list. Completed sales are passed over, as they have ended already.
    for (const SalePtr& sale : m_Sales)
    {
        const bool listed =
            std::any_of(State().m_Sched.begin(), State().m_Sched.end(),
                        [&](const auto& schedule) { return schedule->m_Sid.Get() == sale->GetScheduleId(); });
        if (!listed && !sale->GetState().m_Compl.Get())
            dropped.push_back(sale);
    }
    for (const SalePtr& sale : dropped)
    {
        // Tells Update to delete the saved state as well. Sales that end otherwise keep theirs,
        // and its completed mark stops them from being made again.
        m_Dropped.emplace_back(sale->GetScheduleId().c_str());
        sale->End();
    }
}

// Runs inside the sale's own signal, so the sale is just queued here; erasing it now could destroy
// it in the middle of the call. The raw pointer stays good because the list holds the sale until
// Update.
void CSalesManager::OnSaleEnded(CSale* sale)
{
    if (std::find(m_Ended.begin(), m_Ended.end(), sale) == m_Ended.end())
        m_Ended.push_back(sale);
    ApplyTypeCooldown(*sale);
}

// Writes the type's full cooldown into the saved timer of the other sales of that pack type: 3600
// in the file puts 3600000 there. The ended sale is left alone, and a type without an entry
// changes nothing.
void CSalesManager::ApplyTypeCooldown(const CSale& sale)
{
    const auto found = m_ResourceCooldowns.find(sale.GetPackType().c_str());
    if (found == m_ResourceCooldowns.end())
        return;
    for (const SalePtr& other : m_Sales)
        if (other.get() != &sale && other->GetPackType() == sale.GetPackType())
            other->GetState().m_CTimer.Set(found->second);
}

// Returns the type's whole cooldown, not a remaining time, while another sale of the same pack
// type is available; 0 means nothing blocks.
int64_t CSalesManager::GetBlockingCooldown(const CSale& sale) const
{
    const auto found = m_ResourceCooldowns.find(sale.GetPackType().c_str());
    if (found == m_ResourceCooldowns.end())
        return 0;
    for (const SalePtr& other : m_Sales)
        if (other.get() != &sale && other->GetPackType() == sale.GetPackType() && other->IsAvailable())
            return found->second;
    return 0;
}

void CSalesManager::Update()
{
    // A copy: a sale's update may end it, and its listeners may look at the list.
    const std::list<SalePtr> sales = m_Sales;
    // Skips sales that ended earlier, including those ended by another sale's update in this same
    // pass.
    for (const SalePtr& sale : sales)
        if (std::find(m_Ended.begin(), m_Ended.end(), sale.get()) == m_Ended.end())
            sale->Update();

    const bool anyEnded = !m_Ended.empty();
    for (CSale* ended : m_Ended)
    {
        ended->ended.Disconnect(this);
        const std::string sid = ended->GetScheduleId().c_str();
        if (const auto dropped = std::find(m_Dropped.begin(), m_Dropped.end(), sid);
            dropped != m_Dropped.end())
        {
            m_Dropped.erase(dropped);
            // Must come while the sale is still at hand, as the state is found through it. A
            // window that holds the sale can go on reading the state, since the container keeps
            // removed elements alive.
            State().m_Sales.Remove(&ended->GetState());
        }
        m_Sales.remove_if(
            [ended](const SalePtr& sale)
            {
                if (sale.get() != ended)
                    return false;
                sale->ForgetManager();
                return true;
            });
    }
    // Once per frame, however many sales ended.
    if (anyEnded)
        Service<ISaveManager>()->StoreSessionSaveId();
    // Cleared before the polls: a reply or finished download may run LoadSales and queue new
    // endings, which must survive until the next frame.
    m_Ended.clear();

    m_Client->Poll();
    if (m_Downloader)
        m_Downloader->Poll();
}

void CSalesManager::ShowScheduledSales()
{
    // Walks a separate list, so opening a window may change the manager's own. Availability is
    // tested again because an earlier window in this loop may have altered a later sale.
    for (const SalePtr& sale : GetActiveInappSales())
        if (sale->IsAvailable() && !sale->IsWindowOpen() && !sale->IsInShowCooldown())
            Service<ISaleWindows>()->OpenScheduledSale(sale);
}

std::list<SalePtr> CSalesManager::GetActiveInappSales() const
{
    std::list<SalePtr> active;
    for (const SalePtr& sale : m_Sales)
        if (sale->IsAvailable() && IsPackOfInapp(*sale))
            active.push_back(sale);
    return active;
}

SalePtr CSalesManager::FindResourceSale(std::string_view packType) const
{
    for (const SalePtr& sale : m_Sales)
        if (sale->IsAvailable() && !sale->IsInShowCooldown() && sale->GetPackType().View() == packType &&
            sale->CheckFilters())
            return sale;
    return {};
}

// Finds the shared pointer that belongs to a raw one. The argument is compared but not
// dereferenced, so a sale that is not in the list, or null, emits nothing.
void CSalesManager::ShowSale(CSale* sale)
{
    for (const SalePtr& held : m_Sales)
        if (held.get() == sale)
        {
            // A copy: a listener may drop the sale from the list.
            const SalePtr shown = held;
            saleShown.Emit(shown);
            return;
        }
}

} // namespace game
