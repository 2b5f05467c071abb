/*
 * Turns billing reports from other threads into grants on the main thread, checking each purchase
 * token against earlier grants. A report is copied into a locked queue; the frame update swaps the
 * queue out and applies its entries in order. A bought or restored entry passes the check, the
 * grant, the store and last the consuming of its token, and that order must hold: a consumed token
 * cannot be reported again to repair a lost grant. A polling thread updates the backend between
 * waits, and a small owner class brings handler, manager and thread up and down in order.
 */
#include "Game/Purchase/CPurchaseHandler.h"

#include "Game/Purchase/CBank.h"
#include "Game/Services/PurchaseEvents.h"
#include "Game/Services/PurchaseGrants.h"
#include "Game/Services/PurchaseMapBank.h"
#include "Game/Services/PurchaseSaveManager.h"
#include "Game/Services/PurchaseStatistics.h"
#include "Game/Services/ServiceRegistry.h"
#include "engine/diag/CLog.h"
#include "netlib/Digests.h"
#include "netlib/NetworkData.h"
#include "os/folders.h"

#include <algorithm>

namespace game
{

namespace
{

constexpr const char* kChannel = "CPurchaseHandler";

// Cuts at commas and drops empty pieces, so an empty text gives no tokens and "a,,b" gives "a" and
// "b": at the second comma start and end are both 2 and nothing is added.
std::vector<std::string> SplitTokens(const std::string& text)
{
    std::vector<std::string> tokens;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            tokens.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return tokens;
}

// The inverse of SplitTokens as long as no token is empty or holds a comma, which hex digests
// satisfy.
std::string JoinTokens(const std::vector<std::string>& tokens)
{
    std::string text;
    for (const std::string& token : tokens)
        text += (text.empty() ? "" : ",") + token;
    return text;
}

} // namespace

void CProductObservers::NotifyPriceAvailable(const std::string& productId, const std::string& price,
                                             const std::string& currency)
{
    // Capturing by reference is enough, as Notify makes its calls before it returns.
    Notify([&](IProductPurchaseObserver& o)
           { o.OnProductPriceAvailable(productId.c_str(), price.c_str(), currency.c_str()); });
}

void CProductObservers::NotifyPurchased(const std::string& productId)
{
    Notify([&](IProductPurchaseObserver& o) { o.OnProductPurchased(productId.c_str()); });
}

void CProductObservers::NotifyPurchaseFailed(const std::string& productId, purchase::PurchaseError error)
{
    Notify([&](IProductPurchaseObserver& o) { o.OnProductPurchaseFailed(productId.c_str(), error); });
}

CPurchaseHandler::CPurchaseHandler(std::string itemFolder) : m_ItemFolder(std::move(itemFolder)) {}

// The result is compared with digests that earlier runs wrote to item files, so another algorithm
// or hex format here would make granted tokens look new.
std::string CPurchaseHandler::TokenDigest(const std::string& token)
{
    return netlib::ToHexString(netlib::Md5::Calculate(token.data(), static_cast<unsigned int>(token.size())));
}

void CPurchaseHandler::Queue(Kind kind, const purchase::PurchaseItemPtr& item, purchase::PurchaseError error)
{
    // A copy: the kept item may change before the main thread gets to the report.
    auto copy = std::make_shared<purchase::CPurchaseItem>(
        item ? item->ProductId() : std::string(), item ? item->Properties() : purchase::PropertyMap());
    // The copy is built before the lock is taken, so a billing thread holds it only for the push.
    // A null item has by now become one with an empty product id and no properties.
    std::lock_guard lock(m_QueueLock);
    m_Queue.push_back(Report{kind, std::move(copy), error});
}

void CPurchaseHandler::OnPurchased(const purchase::PurchaseItemPtr& item)
{
    Queue(Kind::Purchased, item, purchase::kErrorNone);
}

void CPurchaseHandler::OnPurchaseFailed(const purchase::PurchaseItemPtr& item, purchase::PurchaseError error)
{
    Queue(Kind::Failed, item, error);
}

void CPurchaseHandler::OnRestored(const purchase::PurchaseItemPtr& item)
{
    Queue(Kind::Restored, item, purchase::kErrorNone);
}

void CPurchaseHandler::OnPriceAvailable(const purchase::PurchaseItemPtr& item)
{
    Queue(Kind::Price, item, purchase::kErrorNone);
}

size_t CPurchaseHandler::Queued() const
{
    std::lock_guard lock(m_QueueLock);
    return m_Queue.size();
}

void CPurchaseHandler::Update()
{
    // Swapping under the lock and applying outside it lets reports arrive while grants run; they
    // wait for the next call. Holding the lock through Apply would deadlock as soon as a step
    // there queued a report on this thread.
    std::vector<Report> reports;
    {
        std::lock_guard lock(m_QueueLock);
        reports.swap(m_Queue);
    }
    for (const Report& report : reports)
        Apply(report);
}

void CPurchaseHandler::Apply(const Report& report)
{
    const purchase::CPurchaseItem& item = *report.item;
    switch (report.kind)
    {
    case Kind::Purchased:
        GrantOnce(item, true);
        break;
    case Kind::Restored:
        GrantOnce(item, false);
        break;
    case Kind::Failed:
    {
        // Observers hear of these failures whatever the error, but a cancelled or already owned
        // purchase stops here and leaves the bank window open.
        m_Observers.NotifyPurchaseFailed(item.ProductId(), report.error);
        if (report.error == purchase::kErrorCancelled || report.error == purchase::kErrorAlreadyOwned)
            break;
        if (const std::shared_ptr<CBank> bank = Service<IPurchaseMapBank>()->CurrentBank())
            if (const std::shared_ptr<IPurchaseBankWindow> window = bank->OpenWindow())
                window->ShowErrorAndClose();
        break;
    }
    case Kind::Price:
        m_Observers.NotifyPriceAvailable(item.ProductId(), item.Get("price"), item.Get("currency"));
        if (const std::shared_ptr<CBank> bank = Service<IPurchaseMapBank>()->CurrentBank())
            bank->ShowPrice(item);
        break;
    }
}

// Finds the manager's item for the product and, on first use, merges its file into it, so
// "grantedTokens" from earlier runs is present before it is checked. The insert comes last in the
// condition: a product not kept yet is not marked, and its file is still read once it is kept. The
// mark is set even if the load fails, and it stops a later load from replacing the newer list in
// memory.
purchase::PurchaseItemPtr CPurchaseHandler::KeptItem(const purchase::CPurchaseItem& reported)
{
    purchase::PurchaseItemPtr kept =
        purchase::CPurchaseManager::Instance().FindKeptItem(reported.ProductId());
    if (kept && !m_ItemFolder.empty() && m_Loaded.insert(reported.ProductId()).second)
        kept->Load(m_ItemFolder);
    return kept;
}

// A token counts as granted when either the game state or the item's file knows its digest. The
// returns after an unknown product or a failed store leave the token unconsumed.
void CPurchaseHandler::GrantOnce(const purchase::CPurchaseItem& reported, bool observed)
{
    const std::string productId = reported.ProductId();
    // Taken from the report, not from the kept item, whose "billingData" may have changed since
    // and can be overwritten by the file in KeptItem.
    const std::string token = reported.Get("billingData");
    const purchase::PurchaseItemPtr kept = KeptItem(reported);
    if (!kept)
    {
        ob::diag::CLog::Instance().Write(kChannel, 2, "Purchase of '%s', which is not kept, ignored",
                                         productId.c_str());
        return;
    }
    const std::shared_ptr<IPurchaseGrants> grants = Service<IPurchaseGrants>();
    std::vector<std::string> granted = SplitTokens(kept->Get("grantedTokens"));
    const std::string digest = TokenDigest(token);
    // The saved game's record, or the item file's, which is only written once a store held the grant.
    if (grants->WasGranted(digest) || std::find(granted.begin(), granted.end(), digest) != granted.end())
    {
        // A grant not stored yet keeps its token: consumed, the purchase would live nowhere else.
        if (!grants->Store())
        {
            ob::diag::CLog::Instance().Write(kChannel, 1,
                                             "Purchase of '%s' granted but not stored yet: kept for a later pass",
                                             productId.c_str());
            return;
        }
        ob::diag::CLog::Instance().Write(kChannel, 1, "Purchase of '%s' was granted before: consumed only",
                                         productId.c_str());
        RecordInFile(*kept, granted, digest);
        purchase::CPurchaseManager::Instance().ConsumeToken(productId, token);
        return;
    }

    // The record goes into the game state with the grant, so whichever store lands holds both or
    // neither: a stop before it grants again from the listed token, a stop after it consumes only.
    grants->Record(digest);
    ApplyProduct(reported);
    // Only a fresh purchase reaches the observers and stores the session save id; a restored one
    // is granted without either, though ApplyProduct still tells an open bank window.
    if (observed)
    {
        m_Observers.NotifyPurchased(productId);
        Service<IPurchaseSaveManager>()->StoreSessionSaveId();
    }
    // On failure the digest must stay out of the item's file as well: found there after a restart,
    // it would suppress a grant that no store holds.
    if (!grants->Store())
    {
        ob::diag::CLog::Instance().Write(kChannel, 1,
                                         "Purchase of '%s' granted but not stored yet: kept for a later pass",
                                         productId.c_str());
        return;
    }
    RecordInFile(*kept, granted, digest);
    purchase::CPurchaseManager::Instance().ConsumeToken(productId, token);
}

// Takes the list by value, so the caller's copy stays as it was. A failed save is only logged; the
// digest then remains in the kept item's memory.
void CPurchaseHandler::RecordInFile(purchase::CPurchaseItem& kept, std::vector<std::string> granted,
                                    const std::string& digest)
{
    if (std::find(granted.begin(), granted.end(), digest) != granted.end())
        return;
    granted.push_back(digest);
    // Drops from the front, where the oldest are: a 16th digest removes the first. The limit also
    // keeps the value within one file record: 15 digests of 32 hex digits and 14 commas make 494
    // bytes of the 511 allowed, while 16 would need 527.
    if (granted.size() > kGrantedTokens)
        granted.erase(granted.begin(), granted.end() - kGrantedTokens);
    kept.Set("grantedTokens", JoinTokens(granted));
    if (!m_ItemFolder.empty())
    {
        // Save does not create the folder, so it has to exist first.
        os::CreateFolders(m_ItemFolder, 0700);
        if (!kept.Save(m_ItemFolder))
            ob::diag::CLog::Instance().Write(kChannel, 3, "Purchase of '%s' granted but its file was not saved",
                                             kept.ProductId().c_str());
    }
}

void CPurchaseHandler::ApplyProduct(const purchase::CPurchaseItem& item)
{
    const std::shared_ptr<CBank> bank = Service<IPurchaseMapBank>()->CurrentBank();
    if (!bank)
        return;
    const std::string purchaseId = item.Get("purchaseId");
    // A copy of all options, since the empty prefix matches every key. The option found below
    // stays valid even if the window changes the bank during its calls.
    const CBank::Options options = bank->GetOptions(std::string());
    // The first match in ascending key order wins: were "crystals_a" and "sale_crystals_a" to
    // share a purchase id, the former would be taken.
    const auto found =
        std::find_if(options.begin(), options.end(),
                     [&](const auto& entry) { return entry.second.m_PurchaseId == purchaseId; });
    const std::shared_ptr<IPurchaseBankWindow> window = bank->OpenWindow();
    if (found != options.end())
    {
        const CBankOption& option = found->second;
        // Gems are added before the window is told, so what it shows can include them.
        option.GrantGems();
        if (window)
            window->OnOptionBought(option);
        const std::shared_ptr<IPurchaseStatistics> statistics = Service<IPurchaseStatistics>();
        if (option.m_Group == "crystals")
        {
            statistics->SendPremiumBuying(purchaseId, option.m_CentPrice);
        }
        else if (option.m_Group == "sale_crystals")
        {
            statistics->SendSalePremiumBuying(purchaseId, option.m_CentPrice);
        }
        else if (option.m_Group == "energy" || option.m_Group == "sale_energy")
        {
            // Energy sales are counted per event, so without a current event nothing is sent.
            std::string eventName, stage;
            if (Service<IPurchaseEvents>()->GetCurrentEvent(eventName, stage))
                statistics->SendEventPremiumBuying(eventName, stage, purchaseId, option.m_CentPrice);
        }
    }
    if (window)
        window->UpdateCounters();
}

void CPurchasePollThread::Start(std::chrono::milliseconds interval)
{
    // A second Start while the thread exists does nothing, and its interval is ignored. The thread
    // object is not guarded by m_Lock, so Start and Stop must not run at the same time.
    if (m_Thread.joinable())
        return;
    {
        std::lock_guard lock(m_Lock);
        m_Stop = false;
    }
    m_Thread = std::thread([this, interval] { Run(interval); });
}

void CPurchasePollThread::Stop()
{
    {
        std::lock_guard lock(m_Lock);
        // Set under the lock so the change cannot fall between the waiting thread's test of m_Stop
        // and its sleep, which would lose the wake-up and delay the join by up to a whole
        // interval.
        m_Stop = true;
    }
    m_Wake.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
}

int CPurchasePollThread::Passes() const
{
    std::lock_guard lock(m_Lock);
    return m_Passes;
}

void CPurchasePollThread::Run(std::chrono::milliseconds interval)
{
    std::unique_lock lock(m_Lock);
    while (!m_Stop)
    {
        ++m_Passes;
        // The backend runs without the lock, so Passes, and Stop's setting of the flag, need not
        // wait for a slow pass. The local pointer keeps the backend alive until its pass ends.
        lock.unlock();
        if (const purchase::PurchaseBasePtr backend = purchase::CPurchaseManager::Instance().Backend())
            backend->Update();
        lock.lock();
        // The predicate sends a spurious wake-up back to waiting and ends the wait early on Stop.
        // The interval counts from the end of a pass, so starts lie 300000 ms plus the pass's own
        // duration apart by default.
        m_Wake.wait_for(lock, interval, [this] { return m_Stop; });
    }
}

bool CGamePurchases::Start(const std::string& itemFolder, const std::string& developerPayload,
                           std::chrono::milliseconds interval)
{
    m_Handler = std::make_shared<CPurchaseHandler>(itemFolder);
    if (!purchase::CPurchaseManager::Instance().Init(m_Handler, "f2p_ad_billing", std::string(), 0,
                                                     developerPayload))
        return false;
    // Started only after Init, so the first pass, which runs at once, comes after the billing type
    // was selected.
    m_Thread.Start(interval);
    return true;
}

void CGamePurchases::Update()
{
    if (m_Handler)
        m_Handler->Update();
}

// The thread is joined first, so no polling pass is running when the manager shuts down. The
// destructor may call this again: the thread is then no longer joinable and the empty handler
// skips the manager.
void CGamePurchases::Shutdown()
{
    m_Thread.Stop();
    if (m_Handler)
        purchase::CPurchaseManager::Instance().Shutdown();
    m_Handler.reset();
}

} // namespace game
