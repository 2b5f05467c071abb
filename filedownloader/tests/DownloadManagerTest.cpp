// The queue: parallel maximum, cancel, restart, wait, defaults, temporary names, the entry's slot.

#include "filedownloader/tests/DownloadFixture.h"
#include "kesh/log/Level.h"
#include "testing/KeshLogCapture.h"
#include <future>

namespace fdtest
{
namespace
{

using namespace filedownloader;

struct EventLog
{
    std::mutex mutex;
    std::vector<std::pair<int, DownloadState>> events;

    DownloadListener For(int index)
    {
        return [this, index](const std::shared_ptr<IDownloadingFile>& file)
        {
            std::lock_guard lock(mutex);
            events.emplace_back(index, file->GetState());
        };
    }
    std::vector<std::pair<int, DownloadState>> Events()
    {
        std::lock_guard lock(mutex);
        return events;
    }
};

TEST_F(DownloadTest, WithAMaximumOfOneFilesDownloadOneAfterAnother)
{
    m_Manager->SetMaxParallelDownloads(1);
    EventLog log;
    std::vector<std::shared_ptr<IDownloadingFile>> files;
    std::vector<std::string> contents;
    // The first file's reply waits until all three are queued, so the others cannot start early
    // however slowly the test itself runs.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    for (int i = 0; i < 3; ++i)
    {
        contents.push_back(Pattern(30000, i + 1));
        const std::string route = "/seq" + std::to_string(i);
        HttpReply reply;
        reply.file = m_Dir.Write("served" + route, contents.back());
        reply.chunkSize = 10000;
        reply.chunkDelayMs = 20;
        if (i == 0)
            m_Server.Route(route,
                           [reply, released](const HttpLoggedRequest&)
                           {
                               released.wait();
                               return reply;
                           });
        else
            m_Server.Route(route, reply);
        files.push_back(Queue(m_Server.Url(route), 1, false, log.For(i)));
    }
    EXPECT_EQ(files[1]->GetState(), kQueuedDownloadState);
    EXPECT_EQ(files[2]->GetState(), kQueuedDownloadState);
    release.set_value();
    for (auto& f : files)
        ASSERT_TRUE(WaitDone(f));
    using E = std::pair<int, DownloadState>;
    const std::vector<E> expected = {
        E{0, kConnectingDownloadState}, E{0, kDownloadingDownloadState}, E{0, kSucceededDownloadState},
        E{1, kConnectingDownloadState}, E{1, kDownloadingDownloadState}, E{1, kSucceededDownloadState},
        E{2, kConnectingDownloadState}, E{2, kDownloadingDownloadState}, E{2, kSucceededDownloadState}};
    EXPECT_EQ(log.Events(), expected);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(SameBytes(ReadFile(TempFileOf(m_Server.Url("/seq" + std::to_string(i)))), contents[i]));
}

TEST_F(DownloadTest, AFileCompletedWhileStartingTakesNoSlot)
{
    // With a maximum of 1, the end of the first file starts the second, which its resume state
    // completes at once; the third must start all the same.
    m_Manager->SetMaxParallelDownloads(1);
    const std::string content = Pattern(20000);
    HttpReply slow;
    slow.file = m_Dir.Write("served/first", Pattern(20000, 5));
    slow.chunkSize = 5000;
    slow.chunkDelayMs = 50;
    m_Server.Route("/first", slow);
    const std::string done = Serve("/done", content);
    WriteFile(TempFileOf(done), content);
    WriteFile(TempFileOf(done) + ".fdstate",
              R"({"blocks":[],"length":20000,"url":")" + done + R"(","version":1,"written":20000})");
    const std::string third = Serve("/third", Pattern(1000));
    auto a = Queue(m_Server.Url("/first"));
    auto b = Queue(done);
    auto c = Queue(third);
    ASSERT_TRUE(WaitDone(a));
    ASSERT_TRUE(WaitDone(b));
    EXPECT_EQ(b->GetState(), kSucceededDownloadState);
    ASSERT_TRUE(WaitDone(c, 10));
    EXPECT_EQ(c->GetState(), kSucceededDownloadState);
}

TEST_F(DownloadTest, CancelGivesStateFiveWithoutListenerAndFreesTheSlot)
{
    m_Manager->SetMaxParallelDownloads(1);
    // A first piece (the headers are read with the first body byte), then a long pause.
    HttpReply stalled;
    stalled.file = m_Dir.Write("served/stall", Pattern(50000));
    stalled.chunkSize = 1000;
    stalled.chunkDelayMs = 20000;
    m_Server.Route("/stall", stalled);
    const std::string next = Serve("/next", Pattern(20000));
    EventLog log;
    auto running = Queue(m_Server.Url("/stall"), 4, false, log.For(0));
    auto queued = Queue(m_Server.Url("/other"), 1, false, log.For(1));
    auto third = Queue(next, 1, false, log.For(2));
    // The stalled file has its headers: state 2, its file allocated.
    for (int i = 0; i < 500 && running->GetState() != kDownloadingDownloadState; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(running->GetState(), kDownloadingDownloadState);

    queued->Cancel(false);
    EXPECT_EQ(queued->GetState(), kCanceledDownloadState);
    EXPECT_TRUE(queued->IsFailed());
    EXPECT_TRUE(queued->Wait(0));
    EXPECT_EQ(third->GetState(), kQueuedDownloadState);

    running->Cancel(true);
    EXPECT_EQ(running->GetState(), kCanceledDownloadState);
    EXPECT_FALSE(FileExists(TempFileOf(m_Server.Url("/stall"))));
    EXPECT_FALSE(FileExists(TempFileOf(m_Server.Url("/stall")) + ".fdstate"));
    ASSERT_TRUE(WaitDone(third));
    EXPECT_EQ(third->GetState(), kSucceededDownloadState);
    for (const auto& [index, state] : log.Events())
    {
        EXPECT_NE(index, 1) << "the cancelled queued file reaches no listener";
        EXPECT_NE(state, kCanceledDownloadState);
    }
    // Cancelling a finished file changes nothing.
    third->Cancel(true);
    EXPECT_EQ(third->GetState(), kSucceededDownloadState);
    EXPECT_TRUE(FileExists(TempFileOf(next)));
}

TEST_F(DownloadTest, RestartOfAFailedFileStartsOverAndShowsStateOne)
{
    m_Server.Route("/later", HttpReply(404, "not yet"));
    EventLog log;
    auto file = Queue(m_Server.Url("/later"), 1, false, log.For(0));
    ASSERT_TRUE(WaitDone(file));
    ASSERT_EQ(file->GetError(), kNotFoundDownloadError);

    const std::string content = Pattern(25000);
    HttpReply reply;
    reply.file = m_Dir.Write("served/later", content);
    m_Server.Route("/later", reply);
    file->Restart();
    ASSERT_TRUE(WaitDone(file));
    EXPECT_EQ(file->GetState(), kSucceededDownloadState);
    EXPECT_EQ(file->GetError(), kNoDownloadError);
    EXPECT_TRUE(SameBytes(ReadFile(TempFileOf(m_Server.Url("/later"))), content));
    using E = std::pair<int, DownloadState>;
    const std::vector<E> expected = {E{0, kConnectingDownloadState}, E{0, kFailedDownloadState},
                                     E{0, kConnectingDownloadState}, E{0, kDownloadingDownloadState},
                                     E{0, kSucceededDownloadState}};
    EXPECT_EQ(log.Events(), expected);
}

TEST_F(DownloadTest, RestartWhileRunningChangesNothing)
{
    HttpReply stalled;
    stalled.file = m_Dir.Write("served/stall", Pattern(50000));
    stalled.stall = true;
    m_Server.Route("/stall", stalled);
    auto file = Queue(m_Server.Url("/stall"), 1);
    testing_support::KeshLogCapture capture;
    file->Restart();
    EXPECT_FALSE(file->IsFinished());
    const auto checks = capture.Texts(kesh::log::kFailedCheck);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0], "Can't restart download while it is in progress (Expected: IsFinished())");
    // Waiting with a limit on a running file gives up.
    EXPECT_FALSE(file->Wait(200000));
    file->Cancel(true);
}

TEST_F(DownloadTest, MaximumZeroStartsNothingUntilTheNextPass)
{
    m_Manager->SetMaxParallelDownloads(0);
    const std::string url = Serve("/z", Pattern(20000));
    auto a = Queue(url, 1);
    auto b = Queue(url, 1);
    EXPECT_EQ(a->GetState(), kQueuedDownloadState);
    EXPECT_EQ(a->GetTempFilePath(), b->GetTempFilePath()) << "the same URL, the same temporary file";
    m_Manager->SetMaxParallelDownloads(1);
    EXPECT_EQ(a->GetState(), kQueuedDownloadState) << "no pass of its own";
    b->Cancel(false);
    auto c = Queue(Serve("/z2", Pattern(100)), 1);
    ASSERT_TRUE(WaitDone(a));
    EXPECT_EQ(a->GetState(), kSucceededDownloadState);
    ASSERT_TRUE(WaitDone(c));
    EXPECT_EQ(m_Server.RequestCount(), 2u);
}

TEST_F(DownloadTest, RequestsTakeTheDefaultsByTheirMarkers)
{
    DownloadParameters defaults;
    defaults.tempDirectory = kesh::filesystem::Path(m_Dir / "made/on/demand");
    defaults.connectTimeout = 50000000;
    defaults.maxBlocks = 3;
    defaults.confirmCompletion = true;
    m_Manager->SetDefaultParameters(defaults);
    m_Manager->SetMaxParallelDownloads(0);
    DownloadRequest request;
    request.url = "http://127.0.0.1:1/x";
    auto file = m_Manager->QueueDownload(request, {});
    ASSERT_TRUE(file);
    const auto& p = file->GetRequest().parameters;
    EXPECT_EQ(p.tempDirectory, defaults.tempDirectory);
    EXPECT_EQ(p.connectTimeout, 50000000u);
    EXPECT_EQ(p.maxBlocks, 3u);
    EXPECT_TRUE(p.confirmCompletion);
    EXPECT_TRUE(FileExists(m_Dir / "made/on/demand/."));
    EXPECT_EQ(file->GetTempFilePath(), defaults.tempDirectory / m_Manager->GetTempFileName(request.url));

    request.parameters.maxBlocks = 2;
    request.parameters.connectTimeout = 7;
    auto own = m_Manager->QueueDownload(request, {});
    EXPECT_EQ(own->GetRequest().parameters.maxBlocks, 2u);
    EXPECT_EQ(own->GetRequest().parameters.connectTimeout, 7u);
}

TEST_F(DownloadTest, FilesOfADestroyedManagerEndCancelledAndKeepTheirState)
{
    HttpReply slow;
    slow.file = m_Dir.Write("served/slow", Pattern(200000));
    slow.chunkSize = 60000;
    slow.chunkDelayMs = 20000;
    m_Server.Route("/slow", slow);
    m_Manager->SetMaxParallelDownloads(1);
    ListenerLog listener;
    auto running = Queue(m_Server.Url("/slow"), 2, false, listener.Listener());
    auto queued = Queue(m_Server.Url("/never"), 1, false, listener.Listener());
    for (int i = 0; i < 500 && running->GetState() != kDownloadingDownloadState; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(running->GetState(), kDownloadingDownloadState);
    m_Manager.reset();
    EXPECT_TRUE(running->Wait(0));
    EXPECT_EQ(running->GetState(), kCanceledDownloadState);
    EXPECT_EQ(queued->GetState(), kCanceledDownloadState);
    EXPECT_TRUE(FileExists(TempFileOf(m_Server.Url("/slow")) + ".fdstate")) << "resumable later";
    for (auto state : listener.States())
        EXPECT_NE(state, kCanceledDownloadState);
}

TEST_F(DownloadTest, ThreadPriorityIsThatOfTheManagersTransferWorker)
{
    m_Manager->SetThreadPriority({-1});
    EXPECT_EQ(m_Manager->GetThreadPriority().value, -1);
    auto other = std::make_shared<DownloadManager>();
    EXPECT_EQ(other->GetThreadPriority().value, 0) << "a pool of its own";
}

TEST(DownloadManagerNames, TemporaryNameIsTheSha1OfTheUrl)
{
    DownloadManager manager;
    EXPECT_EQ(manager.GetTempFileName("abc").GetUtf8(), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(manager.GetTempFileName("").GetUtf8(), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(DownloadManagerEntry, TheEntrySlotGivesAFreshManagerPerPrivateCall)
{
    CreateEntry();
    auto entry = kesh::GetEntry();
    ASSERT_TRUE(entry);
    auto a = entry->GetFileDownloader(false);
    auto b = entry->GetFileDownloader(false);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(std::dynamic_pointer_cast<DownloadManager>(a));
    auto shared = entry->GetFileDownloader(true);
    EXPECT_EQ(shared, entry->GetFileDownloader(true));
    a.reset();
    b.reset();
    shared.reset();
    entry.reset();
    DestroyEntry();
}

} // namespace
} // namespace fdtest
