#include "kesh/EntryImpl.h"
#include "kesh/log/Log.h"

#include <mutex>

namespace kesh
{

namespace
{

std::mutex& FactoriesMutex()
{
    static std::mutex mutex;
    return mutex;
}

ServiceFactories& Factories()
{
    static ServiceFactories factories;
    return factories;
}

template <class F> void SetIfGiven(F& slot, const F& given)
{
    if (given)
        slot = given;
}

} // namespace

void RegisterServiceFactories(const ServiceFactories& factories)
{
    std::lock_guard<std::mutex> lock(FactoriesMutex());
    ServiceFactories& f = Factories();
    SetIfGiven(f.netlibGlobalContext, factories.netlibGlobalContext);
    SetIfGiven(f.sessionManager, factories.sessionManager);
    SetIfGiven(f.fileDownloader, factories.fileDownloader);
    SetIfGiven(f.downloadManager, factories.downloadManager);
    SetIfGiven(f.leaderboard, factories.leaderboard);
    SetIfGiven(f.syncServerClient, factories.syncServerClient);
    SetIfGiven(f.envInfo, factories.envInfo);
}

void ClearServiceFactories()
{
    std::lock_guard<std::mutex> lock(FactoriesMutex());
    Factories() = ServiceFactories();
}

ServiceFactories GetServiceFactories()
{
    std::lock_guard<std::mutex> lock(FactoriesMutex());
    return Factories();
}

namespace detail
{

KeshEntryHolder::KeshEntryHolder()
{
    // The log core is made first, so it is destroyed after the holder, whose destructor may log.
    (void)log::Logger::Instance();
}

KeshEntryHolder::~KeshEntryHolder()
{
    std::shared_ptr<Entry> entry = m_Entry.load();
    if (!entry)
        return;
    m_CreateCount.store(0);
    KESH_LOG(log::kError) << "Kesh was not destroyed properly. Destroying it now";
    if (auto* impl = dynamic_cast<EntryImpl*>(entry.get()))
        impl->Shutdown();
    m_Entry.store(nullptr);
}

KeshEntryHolder& GetEntryHolder()
{
    static KeshEntryHolder holder;
    return holder;
}

void CreateKesh()
{
    KeshEntryHolder& holder = GetEntryHolder();
    if (holder.m_CreateCount.fetch_add(1) + 1 != 1)
        return;
    if (holder.m_Entry.load())
    {
        KESH_LOG(log::kError) << "Creating Kesh while holding pointer on it. Returning";
        return;
    }
    holder.m_Entry.store(std::make_shared<EntryImpl>());
    // A slot left empty would only show as an empty service on first use, far from the cause.
    const ServiceFactories factories = GetServiceFactories();
    const std::pair<const char*, bool> slots[] = {
        {"netlibGlobalContext", static_cast<bool>(factories.netlibGlobalContext)},
        {"sessionManager", static_cast<bool>(factories.sessionManager)},
        {"fileDownloader", static_cast<bool>(factories.fileDownloader)},
        {"downloadManager", static_cast<bool>(factories.downloadManager)},
        {"leaderboard", static_cast<bool>(factories.leaderboard)},
        {"syncServerClient", static_cast<bool>(factories.syncServerClient)},
    };
    for (const auto& [slot, set] : slots)
        if (!set)
            KESH_LOG(log::kError) << std::string("No service factory registered in the slot ") + slot +
                                         "; kesh::RegisterAllServiceFactories fills every slot";
}

} // namespace detail

std::shared_ptr<Entry> GetEntry()
{
    return detail::GetEntryHolder().m_Entry.load();
}

void DestroyKesh()
{
    detail::KeshEntryHolder& holder = detail::GetEntryHolder();
    if (holder.m_CreateCount.load() <= 0)
        KESH_LOG(log::kError) << "DestroyKesh() was called more times than CreateKesh()";
    if (holder.m_CreateCount.fetch_sub(1) - 1 != 0)
        return;
    {
        std::shared_ptr<Entry> entry = holder.m_Entry.load();
        // Besides the holder's own reference and this one.
        if (!entry || entry.use_count() > 2)
            KESH_LOG(log::kError) << "Destroying Kesh while holding pointer on it. Instance of Kesh "
                                     "will not be valid after this moment";
        if (auto* impl = dynamic_cast<EntryImpl*>(entry.get()))
            impl->Shutdown();
    }
    holder.m_Entry.store(nullptr);
}

} // namespace kesh
