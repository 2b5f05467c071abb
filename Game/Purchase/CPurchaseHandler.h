#pragma once
// The game's side of the purchase layer. The billing backend reports bought, failed and restored
// purchases and known prices to the handler on its own threads; each report is only queued, and
// Update, once per frame on the main thread, applies the queue in order: grants through the map's
// bank, tells the open bank window and the purchase observers, sends the statistics and saves.
//
// Each purchase token is granted once: the product's item keeps the MD5 digests of its latest
// granted tokens ("grantedTokens") in its purchase file, a new token is granted, recorded, saved
// and then consumed, and a token seen before is only consumed again.
//
// The purchase thread drives the backend's restore pass: at once, then every interval.

#include "Game/Purchase/CPurchaseManager.h"

#include <chrono>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace game
{

class IProductPurchaseObserver
{
public:
    virtual ~IProductPurchaseObserver() = default;
    // Texts are valid for the call only.
    virtual void OnProductPriceAvailable(const char* productId, const char* price, const char* currency) = 0;
    virtual void OnProductPurchased(const char* productId) = 0;
    virtual void OnProductPurchaseFailed(const char* productId, purchase::PurchaseError error) = 0;
};

// Observers by priority (lower first; among equals the newest first). A notification calls each
// observer at most once, even when observers add or remove observers during their call: one removed
// before its turn is skipped, one added is called in it. Main thread only; observers are not owned
// and remove themselves before they go.
template <class T> class CObservable
{
public:
    static constexpr int kDefaultPriority = 100;

    void AddObserver(T* observer, int priority = kDefaultPriority)
    {
        for (const Node& node : m_Nodes)
            if (node.observer == observer)
                return;
        auto it = m_Nodes.begin();
        while (it != m_Nodes.end() && it->priority < priority)
            ++it;
        m_Nodes.insert(it, Node{observer, priority, false});
    }
    void RemoveObserver(T* observer)
    {
        m_Nodes.remove_if([observer](const Node& node) { return node.observer == observer; });
    }
    size_t Size() const { return m_Nodes.size(); }

    template <class Call> void Notify(Call call)
    {
        for (Node& node : m_Nodes)
            node.visited = false;
        for (;;)
        {
            auto it = m_Nodes.begin();
            while (it != m_Nodes.end() && it->visited)
                ++it;
            if (it == m_Nodes.end())
                return;
            it->visited = true;
            // The node may be gone once the call returns; only the observer pointer is used.
            call(*it->observer);
        }
    }

private:
    struct Node
    {
        T* observer;
        int priority;
        bool visited;
    };
    std::list<Node> m_Nodes;
};

class CProductObservers : public CObservable<IProductPurchaseObserver>
{
public:
    void NotifyPriceAvailable(const std::string& productId, const std::string& price,
                              const std::string& currency);
    void NotifyPurchased(const std::string& productId);
    void NotifyPurchaseFailed(const std::string& productId, purchase::PurchaseError error);
};

class CPurchaseHandler : public purchase::IPurchaseCallback
{
public:
    // How many granted tokens an item remembers.
    static constexpr size_t kGrantedTokens = 15;

    // folder holds the purchase files ("" keeps the granted tokens in memory only).
    explicit CPurchaseHandler(std::string itemFolder = std::string());

    // Any thread: queued for Update.
    void OnPurchased(const purchase::PurchaseItemPtr& item) override;
    void OnPurchaseFailed(const purchase::PurchaseItemPtr& item, purchase::PurchaseError error) override;
    void OnRestored(const purchase::PurchaseItemPtr& item) override;
    void OnPriceAvailable(const purchase::PurchaseItemPtr& item) override;

    // Main thread, once per frame: applies what was reported since, in order.
    void Update();
    // Grants the item's bank option, tells the open bank window and sends the statistics.
    void ApplyProduct(const purchase::CPurchaseItem& item);

    CProductObservers& Observers() { return m_Observers; }
    const std::string& ItemFolder() const { return m_ItemFolder; }
    // Reports waiting for Update.
    size_t Queued() const;

    // The digest under which a token is remembered.
    static std::string TokenDigest(const std::string& token);

private:
    enum class Kind
    {
        Purchased,
        Failed,
        Restored,
        Price
    };
    struct Report
    {
        Kind kind;
        // A copy of the item as it was when reported: "purchaseId", "billingData", "price", "currency".
        purchase::PurchaseItemPtr item;
        purchase::PurchaseError error = purchase::kErrorNone;
    };

    void Queue(Kind kind, const purchase::PurchaseItemPtr& item, purchase::PurchaseError error);
    void Apply(const Report& report);
    // Grants a token not granted before, recorded in the game state with the grant; consumes the
    // token once a store holds the grant.
    void GrantOnce(const purchase::CPurchaseItem& reported, bool observed);
    // Adds the digest to the item's "grantedTokens" (the newest kept) and saves its file.
    void RecordInFile(purchase::CPurchaseItem& kept, std::vector<std::string> granted, const std::string& digest);
    purchase::PurchaseItemPtr KeptItem(const purchase::CPurchaseItem& reported);

    const std::string m_ItemFolder;
    CProductObservers m_Observers;
    mutable std::mutex m_QueueLock;
    std::vector<Report> m_Queue;
    // Products whose file was read (main thread only).
    std::set<std::string> m_Loaded;
};

// The purchase thread: the backend's restore pass at once, then every interval, until Stop.
class CPurchasePollThread
{
public:
    static constexpr std::chrono::milliseconds kInterval{300000};

    CPurchasePollThread() = default;
    ~CPurchasePollThread() { Stop(); }
    CPurchasePollThread(const CPurchasePollThread&) = delete;
    CPurchasePollThread& operator=(const CPurchasePollThread&) = delete;

    void Start(std::chrono::milliseconds interval = kInterval);
    // Wakes the thread and joins it; a pass in progress ends first (each shell call is bounded).
    void Stop();
    bool Running() const { return m_Thread.joinable(); }
    // Passes started so far.
    int Passes() const;

private:
    void Run(std::chrono::milliseconds interval);

    std::thread m_Thread;
    mutable std::mutex m_Lock;
    std::condition_variable m_Wake;
    bool m_Stop = false;
    int m_Passes = 0;
};

// What the game application keeps of the purchase layer: started during the game data load, updated
// every frame, shut down with the application.
class CGamePurchases
{
public:
    CGamePurchases() = default;
    ~CGamePurchases() { Shutdown(); }

    // Selects "f2p_ad_billing" with the handler and starts the purchase thread. False when the
    // billing type cannot be selected (the thread is not started then).
    bool Start(const std::string& itemFolder, const std::string& developerPayload = std::string(),
               std::chrono::milliseconds interval = CPurchasePollThread::kInterval);
    void Update();
    // Stops the thread and drops the backend and items.
    void Shutdown();

    const std::shared_ptr<CPurchaseHandler>& Handler() const { return m_Handler; }

private:
    std::shared_ptr<CPurchaseHandler> m_Handler;
    CPurchasePollThread m_Thread;
};

} // namespace game
