#pragma once
// The two content lists (current and new), their cache files and their transfers.
//
// Requests go through the session "ContentListManager" on a transfer pool of its own (keyed by this
// object's address); their completions run on that pool's worker, which only writes the cache files,
// may send the new-list request, and posts events. Everything else runs on the caller's thread.

#include "downloadmgr/IDownloadManager.h"
#include "downloadmgr/src/Content.h"

#include "netlib/HttpEvents.h"
#include "netlib/TickClock.h"

#include <list>
#include <memory>
#include <mutex>
#include <random>
#include <string>

namespace downloadmgr
{

class ItemManager;

class ContentManager : public netlib::IHttpEventsHandler
{
public:
    static constexpr const char* kSessionName = "ContentListManager";
    static constexpr const char* kCacheFileName = "contentCache.xml";
    static constexpr const char* kNewCacheFileName = "contentCache_tmp.xml";
    static constexpr int64_t kVersionTimeout = 300000000; // 30 s in 100-ns ticks
    // A current list that could not be had is asked for again after a wait that starts at a second
    // and doubles up to a minute while the server gives no answer at all (a server coming back from
    // an outage is not hammered); any answer (even an error status) starts the waits from a second
    // again. Each wait is lengthened by up to a tenth, so that many clients do not ask in step.
    static constexpr int64_t kListRetryFirstWait = 10000000; // 1 s
    static constexpr int64_t kListRetryMaxWait = 600000000;  // 60 s

    // The clock times the version request's limit (null: the monotonic clock).
    explicit ContentManager(ItemManager* owner, std::shared_ptr<netlib::ITickClock> clock = nullptr);
    // Cancels the transfers and waits for a completion still running on the worker.
    ~ContentManager() override;
    ContentManager(const ContentManager&) = delete;
    ContentManager& operator=(const ContentManager&) = delete;

    // Builds the URLs, loads the cached current list, else requests it.
    void Init();
    void Reset();

    void RequestCurrentContentList();
    void RequestNewContentList();
    // Discards a cached new list, then asks for the newest version (30-second limit).
    void RequestContentVersion();
    // On the caller's thread, each time its events are processed: a version request still without
    // an answer when its limit has passed on the clock is cancelled and ends as event 8, even if
    // the transfer's own time-out has not fired yet. Exactly one outcome is posted per request.
    // A current-list request that waits for its retry is sent once its time has come.
    void Update();
    // The wait before the retry now scheduled; 0 when none is.
    int64_t GetListRetryWait() const { return m_ListRetryScheduled ? m_ListRetryWait : 0; }
    bool LoadCurrentContentList();
    bool LoadNewContentList(bool silent);
    // The cached new list becomes current; false (nothing changes) without its cache file.
    bool AdoptNewContentList();
    // The reactions to 3, 26 and 27; always true.
    bool HandleEvent(const Event& event);

    bool IsItemAvailable(const std::string& id, bool fromNewList) const;
    std::list<std::string> GetAvailableItems(bool fromNewList) const;
    unsigned int GetItemSize(const std::string& id) const;
    std::list<kesh::filesystem::Path> GetItemFiles(const std::string& id, bool fromNewList) const;

    const Content& GetContent() const { return m_Content; }
    const Content& GetNewContent() const { return m_NewContent; }
    bool IsLoaded() const { return m_Loaded; }
    // Counts the changes of the current list (loaded, cleared, adopted).
    uint64_t GetListGeneration() const { return m_ListGeneration; }
    const std::string& GetVersionUrl() const { return m_VersionUrl; }
    const std::string& GetListUrl() const { return m_ListUrl; }

    void OnRequestCompleted(const std::shared_ptr<netlib::IHttpOperation>& operation,
                            netlib::IHttpSession* session) override;

private:
    enum class Kind
    {
        kNone,
        kCurrentList,
        kNewList,
        kVersion,
    };

    kesh::filesystem::Path CachePath() const;
    kesh::filesystem::Path NewCachePath() const;
    // Sends a GET through the session and stores the operation under `kind`.
    void SendRequest(Kind kind, const std::string& url, int64_t timeout);
    // The worker reads the current version while the caller's thread may replace the list.
    void PublishCurrentVersion();
    std::string CurrentVersionForWorker() const;
    void PostEvent(const Event& event);
    // After a current list that could not be had: the next request, after the wait.
    void ScheduleListRetry();
    bool StoreBody(const kesh::filesystem::Path& path, const netlib::HttpResponse& response) const;

    void OnCurrentContentListReceived(const std::shared_ptr<netlib::IHttpOperation>& operation);
    void OnContentVersionReceived(const std::shared_ptr<netlib::IHttpOperation>& operation);
    void OnNewContentListReceived(const std::shared_ptr<netlib::IHttpOperation>& operation);

    ItemManager* m_Owner;
    std::shared_ptr<netlib::ITickClock> m_Clock;
    std::string m_VersionUrl;
    std::string m_ListUrl;
    bool m_Loaded = false;
    uint64_t m_ListGeneration = 0;
    Content m_Content;
    Content m_NewContent;

    // Guards the operation pointers and the version copy, which the worker reads. Recursive: a session
    // whose pool has stopped fails a request inside Execute, on this thread, while the lock is held.
    mutable std::recursive_mutex m_Mutex;
    std::shared_ptr<netlib::IHttpOperation> m_CurrentListOperation;
    std::shared_ptr<netlib::IHttpOperation> m_NewListOperation;
    // Cleared by whichever ends it first, the completion or Update's time limit.
    std::shared_ptr<netlib::IHttpOperation> m_VersionOperation;
    int64_t m_VersionDeadline = 0;
    // The last current-list request got an HTTP answer (whatever its status); set by the worker.
    bool m_ListAnswered = false;
    // The caller's thread only: the wait of the last retry (0: none since the last answer) and when
    // the scheduled one is due.
    int64_t m_ListRetryWait = 0;
    int64_t m_ListRetryAt = 0;
    bool m_ListRetryScheduled = false;
    std::minstd_rand m_Jitter{std::random_device{}()};
    std::string m_WorkerCurrentVersion;
    // Last: destroyed first, so no completion runs once the members above are going.
    std::unique_ptr<netlib::HttpSessionEventWrapper> m_Session;
};

} // namespace downloadmgr
