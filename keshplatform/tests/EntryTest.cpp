/*
 * Tests the life of the shared entry: counted creation, services made on request, and what
 * shutdown releases and reports. The fixture registers factories whose Probe objects note "made"
 * and "released" events in m_Events, and tests compare those events and the captured log texts
 * with the expected order. The entry holder and the registered factories outlive a single test, so
 * SetUp and TearDown reset them.
 */
#include "kesh/Entry.h"
#include "kesh/EntryImpl.h"

#include "kesh/log/Level.h"
#include "testing/KeshLogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>

namespace
{

using testing_support::KeshLogCapture;

// Stands in for a service of a library above the platform: the entry only holds, counts and
// compares its services, so a probe is presented by address under the service's type.
struct Probe
{
    // Runs when the last owner lets go of the probe; may be empty.
    std::function<void()> onDestroy;
    ~Probe()
    {
        if (onDestroy)
            onDestroy();
    }
};

template <class T> std::shared_ptr<T> AsService(const std::shared_ptr<Probe>& probe)
{
    // The aliasing constructor shares the probe's reference count, so dropping the last T pointer
    // destroys the Probe and use_count works as for a real service. No T exists at that address,
    // so a test must not call through the pointer.
    return std::shared_ptr<T>(probe, reinterpret_cast<T*>(probe.get()));
}

// Keeps order and duplicates, so the size of the result tells how often a message was logged.
std::vector<std::string> Matching(const std::vector<std::string>& texts, const std::string& part)
{
    std::vector<std::string> out;
    for (const auto& t : texts)
        if (t.find(part) != std::string::npos)
            out.push_back(t);
    return out;
}

class KeshEntry : public testing_support::TempTreeTest
{
protected:
    void SetUp() override
    {
        TempTreeTest::SetUp();
        ResetHolder();
        kesh::ServiceFactories f;
        f.netlibGlobalContext = Factory<netlib::CurlGlobalContext>("global context");
        f.sessionManager = Factory<netlib::ISessionManager>("session manager");
        f.fileDownloader = Factory<filedownloader::IDownloadManager>("FileDownloader");
        f.downloadManager = Factory<downloadmgr::IDownloadManager>("DownloadManager");
        f.leaderboard = Factory<leaderboard::ILeaderboardClient>("Leaderboard");
        f.syncServerClient = Factory<profilelib::ISyncServerClient>("ProfileLib");
        kesh::RegisterServiceFactories(f);
    }
    void TearDown() override
    {
        // Services left in the holder's entry are released here, while the fixture still exists:
        // their callbacks use its mutex and event list.
        ResetHolder();
        kesh::ClearServiceFactories();
    }
    static void ResetHolder()
    {
        auto& holder = kesh::detail::GetEntryHolder();
        // The cast gives null for an empty holder, and then there is nothing to shut down.
        if (auto entry = std::dynamic_pointer_cast<kesh::EntryImpl>(holder.m_Entry.load()))
            entry->Shutdown();
        // The count is reset as well, since some tests end with it at 1.
        holder.m_Entry.store(nullptr);
        holder.m_CreateCount.store(0);
    }

    // A factory whose objects record when they are made and destroyed, and run `m_OnDestroy`.
    template <class T> std::function<std::shared_ptr<T>()> Factory(std::string name)
    {
        // The name is captured by value because the returned function outlives this call.
        return [this, name]
        {
            Note("made " + name);
            auto probe = std::make_shared<Probe>();
            // Captures the fixture and the name but not the probe, which would otherwise own
            // itself and never be destroyed.
            probe->onDestroy = [this, name]
            {
                // Note has released m_Mutex by the time m_OnDestroy runs, so the callback may take
                // its time or note events itself.
                Note("released " + name);
                if (m_OnDestroy)
                    m_OnDestroy(name);
            };
            return AsService<T>(probe);
        };
    }
    void Note(const std::string& event)
    {
        // Factories can run on several threads at once, as in the racing requests below.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Events.push_back(event);
    }
    std::vector<std::string> Events(const std::string& prefix)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        std::vector<std::string> out;
        // Picks the events that start with the prefix and cuts it off: with "made ", the event
        // "made ProfileLib" gives "ProfileLib".
        for (const auto& e : m_Events)
            if (e.compare(0, prefix.size(), prefix) == 0)
                out.push_back(e.substr(prefix.size()));
        return out;
    }

    std::mutex m_Mutex;
    std::vector<std::string> m_Events;
    std::function<void(const std::string&)> m_OnDestroy;
};

TEST_F(KeshEntry, CountedCreationAndDestruction)
{
    auto& holder = kesh::detail::GetEntryHolder();
    const std::string surplus = "DestroyKesh() was called more times than CreateKesh()";
    EXPECT_FALSE(kesh::GetEntry());

    // Nested pairs share one entry.
    kesh::detail::CreateKesh();
    // This pointer lives to the end of the test, so the first entry's address can't be reused and
    // the later comparison with a fresh entry means something.
    const auto first = kesh::GetEntry();
    ASSERT_TRUE(first);
    kesh::detail::CreateKesh();
    EXPECT_EQ(kesh::GetEntry(), first);
    kesh::DestroyKesh();
    EXPECT_EQ(kesh::GetEntry(), first);
    EXPECT_EQ(holder.m_CreateCount.load(), 1);

    // Surplus destroys are logged and balanced by later creates; only the create that reaches 1 makes.
    struct Step
    {
        bool create;
        int count;
        bool entry;
        bool surplusLogged;
    };
    // The count starts at 1. The first destroy reaches 0 and removes the entry without the surplus
    // message; the next two go to -1 and -2 and log it. Three creates then climb through -1 and 0
    // to 1, where an entry appears again.
    const Step steps[] = {
        {false, 0, false, false}, {false, -1, false, true}, {false, -2, false, true},
        {true, -1, false, false}, {true, 0, false, false},  {true, 1, true, false},
    };
    std::shared_ptr<kesh::Entry> last = first;
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        // A new capture for each step counts only that step's messages. The first destroy also
        // logs that a pointer is still held, which is why the texts are filtered by Matching.
        KeshLogCapture capture;
        steps[i].create ? kesh::detail::CreateKesh() : kesh::DestroyKesh();
        EXPECT_EQ(holder.m_CreateCount.load(), steps[i].count) << i;
        EXPECT_EQ(static_cast<bool>(kesh::GetEntry()), steps[i].entry) << i;
        EXPECT_EQ(Matching(capture.Texts(kesh::log::kError), surplus).size(),
                  steps[i].surplusLogged ? 1u : 0u)
            << i;
    }
    EXPECT_NE(kesh::GetEntry(), first) << "a fresh entry after the last destroy";
    last.reset();
    kesh::DestroyKesh();
    EXPECT_FALSE(kesh::GetEntry());
}

TEST_F(KeshEntry, CreateWhileTheHolderStillHoldsAnEntryKeepsIt)
{
    auto& holder = kesh::detail::GetEntryHolder();
    // The entry is stored without raising the count, so the create below reaches 1 with the holder
    // already filled. It must log the error, keep the entry and still count.
    const auto kept = std::make_shared<kesh::EntryImpl>();
    holder.m_Entry.store(kept);
    KeshLogCapture capture;
    kesh::detail::CreateKesh();
    EXPECT_EQ(capture.Texts(kesh::log::kError),
              std::vector<std::string>{"Creating Kesh while holding pointer on it. Returning"});
    EXPECT_EQ(holder.m_CreateCount.load(), 1);
    EXPECT_EQ(kesh::GetEntry(), kept);
}

TEST_F(KeshEntry, DestroyWhileACopyLivesStillShutsDown)
{
    kesh::detail::CreateKesh();
    auto copy = kesh::GetEntry();
    // The returned pointer dies with this statement, which leaves the entry as the service's only
    // owner.
    ASSERT_TRUE(copy->GetSyncServerClient(true));
    KeshLogCapture capture;
    kesh::DestroyKesh();
    EXPECT_EQ(capture.Texts(kesh::log::kError),
              std::vector<std::string>{"Destroying Kesh while holding pointer on it. Instance of "
                                       "Kesh will not be valid after this moment"});
    EXPECT_FALSE(kesh::GetEntry());
    // The copy still keeps the entry object alive here, so the release comes from the shutdown and
    // not from the entry's destructor.
    EXPECT_EQ(Events("released "), std::vector<std::string>{"ProfileLib"});
}

TEST_F(KeshEntry, SharedAndPrivateInstances)
{
    kesh::detail::CreateKesh();
    auto entry = kesh::GetEntry();
    using Getter = std::shared_ptr<void> (*)(kesh::Entry&, bool);
    // Getters return shared_ptr<void>, so one table covers services of different types. Addresses
    // still compare, and releasing the pointer still destroys the right object.
    struct Case
    {
        const char* message;
        Getter get;
    };
    // The order of the rows matters: it is the order in which the failed checks are expected.
    const Case cases[] = {
        {"ProfileLib instance is not released",
         [](kesh::Entry& e, bool s) -> std::shared_ptr<void> { return e.GetSyncServerClient(s); }},
        {"Leaderboard instance is not released",
         [](kesh::Entry& e, bool s) -> std::shared_ptr<void> { return e.GetLeaderboard(s); }},
        {"DownloadManager instance is not released",
         [](kesh::Entry& e, bool s) -> std::shared_ptr<void> { return e.GetDownloadManager(s); }},
        {"FileDownloader instance is not released",
         [](kesh::Entry& e, bool s) -> std::shared_ptr<void> { return e.GetFileDownloader(s); }},
    };
    std::vector<std::shared_ptr<void>> held;
    for (const Case& c : cases)
    {
        // With true, repeated calls give the same object; with false, each call makes another one.
        const auto shared = c.get(*entry, true);
        EXPECT_EQ(c.get(*entry, true), shared) << c.message;
        const auto a = c.get(*entry, false);
        const auto b = c.get(*entry, false);
        EXPECT_NE(a, b) << c.message;
        EXPECT_NE(a, shared) << c.message;
        // Two private instances of each service stay alive through DestroyKesh, eight in all.
        held.insert(held.end(), {a, b});
    }
    entry->GetSyncServerClient(false); // released at once: not reported
    // Gives up the test's own reference, so that the holder's is the last one.
    entry.reset();

    KeshLogCapture capture;
    kesh::DestroyKesh();
    const auto checks = capture.Texts(kesh::log::kFailedCheck);
    // Four services with two private instances each give eight messages, grouped by service.
    std::vector<std::string> expected;
    for (const Case& c : cases)
        for (int i = 0; i < 2; ++i)
            expected.push_back(std::string(c.message) + " (Expected: itemIter->expired())");
    EXPECT_EQ(checks, expected) << "shared ones released cleanly; both private ones recorded";
    // Thirteen objects were made: four shared, eight private ones in held and the one dropped at
    // once. The eight are still alive, which leaves five releases.
    EXPECT_EQ(Events("released ").size(), 5u) << "the four shared ones and the dropped private one";
}

TEST_F(KeshEntry, ShutdownReleasesInOrderAndFileManagerStaysReachable)
{
    kesh::detail::CreateKesh();
    // Weak pointers watch the objects without raising use_count. A shared one would make shutdown
    // report the object as still held, and this test expects no failed checks.
    std::weak_ptr<kesh::filesystem::FileManagerGeneric> fileManager;
    std::weak_ptr<kesh::EnvInfoGeneric> envInfo;
    {
        // The inner block ends this copy of the entry before DestroyKesh.
        auto entry = kesh::GetEntry();
        entry->GetSyncServerClient(true);
        entry->GetLeaderboard(true);
        entry->GetDownloadManager(true);
        entry->GetFileDownloader(true);
        entry->GetSessionManager();
        fileManager = entry->GetFileManager();
        envInfo = entry->GetEnvInfo();
    }
    // The session manager was the last request, and it had the global context made before itself.
    EXPECT_EQ(Events("made "),
              (std::vector<std::string>{"ProfileLib", "Leaderboard", "DownloadManager", "FileDownloader",
                                        "global context", "session manager"}));
    std::vector<std::string> alive;
    bool reachedFromAnotherThread = false;
    // Called in the middle of DestroyKesh, once for each service released. It refers to locals of
    // this test, so it is unset again after the destroy.
    m_OnDestroy = [&](const std::string& name)
    {
        // "with" means that the file manager and the environment info both still exist at this
        // moment; they must outlive all six services.
        alive.push_back(name + (fileManager.expired() || envInfo.expired() ? " without" : " with"));
        if (name != "DownloadManager")
            return;
        // As the download manager saves its state: through the entry, from a thread of its own,
        // while Shutdown holds the entry's lock.
        std::promise<std::shared_ptr<kesh::filesystem::FileManagerGeneric>> got;
        auto future = got.get_future();
        std::thread worker([&got] { got.set_value(kesh::GetEntry()->GetFileManager()); });
        // Shutdown waits for this callback, so a getter that blocked on the entry's lock would
        // never answer. The limit ends the wait and leaves the flag false.
        if (future.wait_for(std::chrono::seconds(20)) == std::future_status::ready)
        {
            // The pointer from the future is dropped at the end of this statement, so it no longer
            // counts when shutdown checks the file manager's use_count.
            reachedFromAnotherThread = future.get() == fileManager.lock();
            worker.join();
        }
        else
            worker.detach();
    };
    KeshLogCapture capture;
    kesh::DestroyKesh();
    m_OnDestroy = nullptr;
    EXPECT_TRUE(capture.Texts(kesh::log::kFailedCheck).empty());
    // The services go in the order in which they were requested, except that the session manager
    // goes before the global context, which was made first.
    EXPECT_EQ(alive, (std::vector<std::string>{"ProfileLib with", "Leaderboard with", "DownloadManager with",
                                               "FileDownloader with", "session manager with",
                                               "global context with"}));
    EXPECT_TRUE(reachedFromAnotherThread);
    EXPECT_TRUE(fileManager.expired());
    EXPECT_TRUE(envInfo.expired());
}

TEST_F(KeshEntry, ShutdownReportsServicesStillHeldInOrder)
{
    kesh::detail::CreateKesh();
    // Each object held here has a use_count of 2 at shutdown, the entry's reference and this one,
    // so each of the seven is reported.
    std::vector<std::shared_ptr<void>> held;
    {
        auto entry = kesh::GetEntry();
        held = {entry->GetSyncServerClient(true),
                entry->GetLeaderboard(true),
                entry->GetDownloadManager(true),
                entry->GetFileDownloader(true),
                entry->GetSessionManager(),
                entry->GetFileManager(),
                entry->GetEnvInfo()};
    }
    KeshLogCapture capture;
    kesh::DestroyKesh();
    // Follows the release order. The global context is not in the list because nothing outside the
    // entry holds it, and for the same reason it is the one service released at once.
    const std::vector<std::string> expected = {
        "Profilelib singletone is not released (Expected: (m_ProfilelLibSingletone.use_count()) <= "
        "(1), actual: 2 vs 1)",
        "Leaderboard singletone is not released (Expected: (m_LeaderboardSingletone.use_count()) <= "
        "(1), actual: 2 vs 1)",
        "DownloadManager singletone is not released (Expected: (m_DownloadMgrSingletone.use_count()) "
        "<= (1), actual: 2 vs 1)",
        "FileDownloader singletone is not released (Expected: "
        "(m_FileDownloaderSingletone.use_count()) <= (1), actual: 2 vs 1)",
        "NetLib singletone is not released (Expected: (m_NetLibSingletone.use_count()) <= (1), "
        "actual: 2 vs 1)",
        "FileManager singletone is not released (Expected: (m_FileManagerSingletone.use_count()) <= "
        "(1), actual: 2 vs 1)",
        "EnvInfo singletone is not released (Expected: (m_EnvInfoSingletone.use_count()) <= (1), "
        "actual: 2 vs 1)",
    };
    EXPECT_EQ(capture.Texts(kesh::log::kFailedCheck), expected);
    EXPECT_EQ(Events("released "), std::vector<std::string>{"global context"})
        << "the rest live on with their holders";
    held.clear();
    // The five probes in held now go too and, with the global context, make six. The file manager
    // and the environment info don't come from the fixture's factories and leave no events.
    EXPECT_EQ(Events("released ").size(), 6u);
}

TEST_F(KeshEntry, MissingFactoryGivesEmptyAndAFailedCheck)
{
    kesh::ClearServiceFactories();
    kesh::ServiceFactories only;
    only.sessionManager = Factory<netlib::ISessionManager>("session manager");
    kesh::RegisterServiceFactories(only);
    // A local entry keeps the holder out of the test, so it is shut down by hand at the end.
    kesh::EntryImpl entry;
    KeshLogCapture capture;
    // Without a factory both the shared and the private request give an empty pointer and a failed
    // check.
    EXPECT_FALSE(entry.GetSyncServerClient(true));
    EXPECT_FALSE(entry.GetLeaderboard(false));
    EXPECT_TRUE(entry.GetSessionManager()) << "made without the global context";
    EXPECT_EQ(capture.Texts(kesh::log::kFailedCheck),
              (std::vector<std::string>{
                  "No factory registered for profilelib::SyncServerClient (Expected: "
                  "static_cast<bool>(factory))",
                  "No factory registered for leaderboard::Service (Expected: static_cast<bool>(factory))",
                  "No factory registered for netlib::CurlGlobalContext (Expected: "
                  "static_cast<bool>(factory))"}));
    entry.Shutdown();
}

TEST_F(KeshEntry, CreationNamesEveryEmptySlotAtOnce)
{
    // Taken by value, so clearing the registration leaves this copy filled for the second half of
    // the test.
    const kesh::ServiceFactories all = kesh::GetServiceFactories();
    kesh::ClearServiceFactories();
    kesh::ServiceFactories some;
    // Two of the six slots are filled; the other four must be named, one error each, in the order
    // of the list below.
    some.sessionManager = Factory<netlib::ISessionManager>("session manager");
    some.leaderboard = Factory<leaderboard::ILeaderboardClient>("Leaderboard");
    kesh::RegisterServiceFactories(some);
    KeshLogCapture capture;
    kesh::detail::CreateKesh();
    std::vector<std::string> expected;
    for (const char* slot : {"netlibGlobalContext", "fileDownloader", "downloadManager", "syncServerClient"})
        expected.push_back(std::string("No service factory registered in the slot ") + slot +
                           "; kesh::RegisterAllServiceFactories fills every slot");
    EXPECT_EQ(capture.Texts(kesh::log::kError), expected);
    kesh::DestroyKesh();

    // With every slot filled, creation is silent.
    kesh::RegisterServiceFactories(all);
    // The four errors from the first half would otherwise still be in the capture.
    capture.Clear();
    kesh::detail::CreateKesh();
    EXPECT_TRUE(capture.Texts(kesh::log::kError).empty());
    kesh::DestroyKesh();
}

TEST_F(KeshEntry, PlatformServicesOfTheEntry)
{
    kesh::EntryImpl entry;
    const auto fm = entry.GetFileManager();
    ASSERT_TRUE(fm);
    EXPECT_EQ(fm, entry.GetFileManager());
    // Both sides pass through Path, so the kind of slash doesn't affect the comparison.
    EXPECT_EQ(fm->GetUnmappedPath(kesh::filesystem::Path(":tmp\\x")).GetUtf8(),
              kesh::filesystem::Path(m_Temp + "/x").GetUtf8());
    const auto env = entry.GetEnvInfo();
    ASSERT_TRUE(env);
    EXPECT_EQ(env->GetValue(kesh::kEnvPlatform), "win32");

    // Racing first requests make one object.
    std::vector<std::thread> threads;
    // Sized before the threads start: each thread writes only its own element, and the vector
    // never moves them.
    std::vector<std::shared_ptr<profilelib::ISyncServerClient>> got(8);
    for (size_t i = 0; i < got.size(); ++i)
        threads.emplace_back([&, i] { got[i] = entry.GetSyncServerClient(true); });
    for (auto& t : threads)
        t.join();
    // One event for eight requests shows that one object was made.
    EXPECT_EQ(Events("made ").size(), 1u);
    for (const auto& g : got)
        EXPECT_EQ(g, got[0]);
    // The test's pointers go first, or shutdown would report the service as still held.
    got.clear();
    entry.Shutdown();
}

TEST_F(KeshEntry, HolderDestructorShutsDownAForgottenEntry)
{
    KeshLogCapture capture;
    {
        // Declared before the entry pointer, so it is destroyed after it and then holds the last
        // reference. The count of 3 shows that outstanding creates don't stop the holder from
        // shutting the entry down.
        kesh::detail::KeshEntryHolder holder;
        auto entry = std::make_shared<kesh::EntryImpl>();
        entry->GetDownloadManager(true);
        holder.m_Entry.store(entry);
        holder.m_CreateCount.store(3);
    }
    EXPECT_EQ(capture.Texts(kesh::log::kError),
              std::vector<std::string>{"Kesh was not destroyed properly. Destroying it now"});
    EXPECT_EQ(Events("released "), std::vector<std::string>{"DownloadManager"});
}

} // namespace
