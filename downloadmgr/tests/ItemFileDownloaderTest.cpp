// The item file downloader over a scripted file download manager: request names, records, the hash
// check and its restarts, and the files it hands out.

#include "downloadmgr/src/ItemFileDownloader.h"

#include "kesh/Entry.h"
#include "kesh/log/Level.h"
#include "netlib/Digests.h"
#include "netlib/NetworkData.h"
#include "testing/KeshLogCapture.h"
#include "testing/TempDir.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace
{

using downloadmgr::ItemFileDownloader;
using filedownloader::DownloadState;
using kesh::filesystem::Path;
using testing::ElementsAre;

// Hex SHA-1 of the text's bytes. It serves two purposes here: the hash a download is expected to
// have, and the temporary file name that FakeManager derives from a request URL.
std::string Sha1Hex(const std::string& text)
{
    return netlib::ToHexString(netlib::Sha1::Calculate(text.data(), static_cast<unsigned int>(text.size())));
}

// A transfer that moves no bytes: a test writes the temporary file itself and then calls Set to
// say how the transfer ended. The listener is passed a shared pointer to this object, so an
// instance must be owned by a shared_ptr, as QueueDownload makes it.
class FakeFile : public filedownloader::IDownloadingFile, public std::enable_shared_from_this<FakeFile>
{
public:
    // These three tests depend on the order of the enum: every value above kSucceededDownloadState
    // counts as failed, and success or failure both count as finished.
    bool IsFinished() const override { return state >= filedownloader::kSucceededDownloadState; }
    bool IsSucceeded() const override { return state == filedownloader::kSucceededDownloadState; }
    bool IsFailed() const override { return state > filedownloader::kSucceededDownloadState; }
    const filedownloader::DownloadRequest& GetRequest() const override { return request; }
    DownloadState GetState() const override { return state; }
    netlib::HttpProgress GetProgress() const override { return progress; }
    filedownloader::DownloadError GetError() const override { return filedownloader::kNoDownloadError; }
    Path GetTempFilePath() const override { return temp; }
    Path GetFileName() const override { return {}; }
    bool Wait(uint64_t) override { return IsFinished(); }
    // Acts only on a finished file. A call on a running or dropped file leaves `restarts` and the
    // state alone, so the counter holds the restarts that took effect, not the calls.
    void Restart() override
    {
        if (!IsFinished() || dropped)
            return; // a dropped downloader restarts nothing
        ++restarts;
        if (!finishesAtOnce)
        {
            Set(filedownloader::kConnectingDownloadState);
            return;
        }
        // The transfer ends before the start's announcement reaches the listener, which then reads
        // the finished state.
        state = filedownloader::kSucceededDownloadState;
        listener(shared_from_this());
    }
    // Goes on through Restart, so a revalidation that takes effect raises both counters. Four of
    // them after one plain restart give revalidations 4 and restarts 5.
    void RestartIfChanged() override
    {
        ++revalidations;
        Restart();
    }
    std::string GetValidator() const override { return validator; }
    bool IsUnchanged() const override { return unchanged; }
    // The flag is recorded on each call, even for a finished file, which keeps its state. The
    // state is assigned directly and not through Set, so the listener hears nothing of a cancel.
    void Cancel(bool deleteFile) override
    {
        cancels.push_back(deleteFile);
        if (!IsFinished())
            state = filedownloader::kCanceledDownloadState;
    }
    // The file downloader's state change, with the listener called as it would be.
    void Set(DownloadState s)
    {
        // Stored before the listener runs, because the listener may ask this object for its state.
        state = s;
        if (listener && s != filedownloader::kCanceledDownloadState)
            listener(shared_from_this());
    }

    filedownloader::DownloadRequest request;
    DownloadState state = filedownloader::kQueuedDownloadState;
    netlib::HttpProgress progress;
    Path temp;
    filedownloader::DownloadListener listener;
    bool dropped = false;
    bool finishesAtOnce = false;
    int restarts = 0;
    int revalidations = 0;
    std::string validator;
    bool unchanged = false;
    std::vector<bool> cancels;
};

// Keeps the settings and requests it is given for the tests to inspect. Files stay in queue order,
// so `files.back()` is the latest accepted request; a refused one adds nothing.
class FakeManager : public filedownloader::IDownloadManager
{
public:
    void SetMaxParallelDownloads(unsigned int count) override { parallel = count; }
    void SetDefaultParameters(const filedownloader::DownloadParameters& p) override { defaults = p; }
    std::shared_ptr<filedownloader::IDownloadingFile>
    QueueDownload(filedownloader::DownloadRequest request,
                  const filedownloader::DownloadListener& listener) override
    {
        if (refuse)
            return nullptr;
        auto file = std::make_shared<FakeFile>();
        // The request is stored as it came, without merging the defaults, so a test can tell what
        // was set on the request from what was set on the manager.
        file->request = request;
        file->listener = listener;
        // The path uses the default directory, so SetDefaultParameters must have run first. The
        // name depends on the URL alone: two requests for one URL share one temporary file.
        file->temp = defaults.tempDirectory / GetTempFileName(request.url);
        files.push_back(file);
        // The listener is called inside QueueDownload, before the caller has the returned pointer
        // and could have stored it.
        if (completeOnQueue) // a resume that finds every byte present
            file->Set(filedownloader::kSucceededDownloadState);
        return file;
    }
    kesh::common::ThreadPriority GetThreadPriority() override { return {}; }
    void SetThreadPriority(const kesh::common::ThreadPriority&) override {}
    Path GetTempFileName(const std::string& url) override { return Path(Sha1Hex(url)); }
    void EnableBackgroundDownloading(bool enable) override { background = enable; }

    unsigned int parallel = 0;
    filedownloader::DownloadParameters defaults;
    bool background = true;
    bool refuse = false;
    bool completeOnQueue = false;
    std::vector<std::shared_ptr<FakeFile>> files;
};

class ItemFileDownloaderTest : public testing_support::TempTreeTest
{
protected:
    void SetUp() override
    {
        TempTreeTest::SetUp();
        kesh::ServiceFactories f;
        // Returns the fixture's own fake rather than a new one, so what the downloader does to its
        // manager can be read through m_Manager. It is registered before Kesh is created and
        // before Init runs.
        f.fileDownloader = [this] { return m_Manager; };
        kesh::RegisterServiceFactories(f);
        kesh::detail::CreateKesh();
        m_Downloader.Init(4, Path(m_Dir / "dl"));
    }
    void TearDown() override
    {
        kesh::DestroyKesh();
        kesh::ClearServiceFactories();
    }

    // Queues `url`, expecting `body`, and lets its file arrive with `actual` (under `validator`).
    std::shared_ptr<FakeFile> Arrive(const std::string& url, const std::string& body,
                                     const std::string& actual, const std::string& validator = "")
    {
        // The steps are ordered: the validator and the bytes must be in place before Set, since
        // the hash check runs inside the listener call. An `actual` that differs from `body`
        // therefore leaves a file with a mismatch already found.
        m_Downloader.DownloadFile(url, Sha1Hex(body));
        auto file = m_Manager->files.back();
        file->validator = validator;
        m_Dir.Write("dl/" + file->temp.GetFileName().GetUtf8(), actual);
        file->Set(filedownloader::kSucceededDownloadState);
        return file;
    }

    // Declared before m_Downloader, so it is built first and destroyed last.
    std::shared_ptr<FakeManager> m_Manager = std::make_shared<FakeManager>();
    ItemFileDownloader m_Downloader;
};

TEST_F(ItemFileDownloaderTest, RequestsCarryTheDeviceIdAndTakeTheDefaults)
{
    // These values come from the Init call in SetUp; no download has been requested yet.
    EXPECT_EQ(m_Manager->parallel, 2u);
    EXPECT_EQ(m_Manager->defaults.tempDirectory, Path(m_Dir / "dl"));
    EXPECT_EQ(m_Manager->defaults.connectTimeout, 50000000u);
    EXPECT_EQ(m_Manager->defaults.maxBlocks, 4u);
    EXPECT_TRUE(m_Manager->defaults.confirmCompletion);

    const std::string url = "http://h/a.bin?v=1";
    const Path temp = m_Downloader.DownloadFile(url, "ab");
    ASSERT_EQ(m_Manager->files.size(), 1u);
    const auto& request = m_Manager->files[0]->request;
    // The URL has a query of its own, and the id still goes at the very end. Forty hex digits is
    // the length of a SHA-1 written in hex.
    EXPECT_THAT(request.url, testing::MatchesRegex("http://h/a\\.bin\\?v=1\\?hashed_uid=[0-9a-f]{40}"));
    // The directory and timeout stay unset on the request, while the manager's defaults hold the
    // real values checked above.
    EXPECT_TRUE(request.parameters.tempDirectory.IsEmpty());
    EXPECT_EQ(request.parameters.connectTimeout, 0u);
    EXPECT_EQ(request.parameters.maxBlocks, 1u);
    EXPECT_FALSE(request.parameters.confirmCompletion);
    EXPECT_EQ(temp, m_Manager->files[0]->temp);

    // Changed after the request was queued, so the next line shows that progress is read from the
    // live file and not from a copy taken at the start. An unknown URL gives zeros.
    m_Manager->files[0]->progress.downloaded = 7;
    EXPECT_EQ(m_Downloader.GetProgress(url).downloaded, 7u); // kept under the URL as given
    EXPECT_EQ(m_Downloader.GetProgress("http://h/other").downloaded, 0u);
    EXPECT_EQ(m_Downloader.GetProgress("http://h/other").expected, 0u);
}

TEST_F(ItemFileDownloaderTest, VerifiedFilesAreHandedOutOnce)
{
    auto good = Arrive("http://h/good", "content", "content");
    EXPECT_THAT(m_Downloader.GetWithError(), ElementsAre());
    EXPECT_THAT(m_Downloader.GetDownloadedFiles(), ElementsAre(good->temp));
    // The first call hands the file over and forgets it, so a second call finds nothing.
    EXPECT_THAT(m_Downloader.GetDownloadedFiles(), ElementsAre());
}

TEST_F(ItemFileDownloaderTest, MismatchRestartsFiveTimesThenFails)
{
    testing_support::KeshLogCapture log;
    auto file = Arrive("http://h/bad", "expected", "something else");
    // Each round finds no failure yet, restarts the file, and ends the attempt with the same wrong
    // bytes still on disk, which makes the next check fail too.
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_THAT(m_Downloader.GetWithError(), ElementsAre()) << i;
        m_Downloader.RestartPending();
        EXPECT_EQ(file->restarts, i + 1);
        file->Set(filedownloader::kSucceededDownloadState);
    }
    // The five restarts are used up, so this call starts nothing and the count stays at 5.
    m_Downloader.RestartPending();
    EXPECT_EQ(file->restarts, 5);
    EXPECT_THAT(m_Downloader.GetDownloadedFiles(), ElementsAre());
    EXPECT_THAT(m_Downloader.GetWithError(), ElementsAre(file->temp));
    // The file is given up with a single cancel that does not ask for its deletion.
    EXPECT_THAT(file->cancels, ElementsAre(false));
    EXPECT_THAT(m_Downloader.GetWithError(), ElementsAre());
    // Six errors for five restarts: the first arrival in Arrive is checked as well, 1 + 5 = 6.
    EXPECT_EQ(log.Texts(kesh::log::kError).size(), 6u);
    EXPECT_THAT(log.Texts(kesh::log::kError)[0], testing::HasSubstr("Hash invalid"));
}

TEST_F(ItemFileDownloaderTest, ServerThatSendsTheSameBadFileIsOnlyAskedWhetherItChanged)
{
    testing_support::KeshLogCapture log;
    // The validator carries its own quotation marks, as an HTTP entity tag does.
    auto file = Arrive("http://h/stale", "expected", "stale", "\"v1\"");
    // The first retry fetches the file again: the bytes may have been damaged on their way.
    m_Downloader.RestartPending();
    EXPECT_EQ(file->restarts, 1);
    EXPECT_EQ(file->revalidations, 0);
    file->Set(filedownloader::kSucceededDownloadState);
    // The same bytes under the same validator: the server sends them. The other retries only ask.
    for (int i = 0; i < 4; ++i)
    {
        m_Downloader.RestartPending();
        EXPECT_EQ(file->revalidations, i + 1);
        // Set before the state changes, because the check that reads it runs inside Set.
        file->unchanged = true;
        file->Set(filedownloader::kSucceededDownloadState);
    }
    // One full fetch and four revalidations. The file is then reported as failed without a further
    // RestartPending.
    EXPECT_EQ(file->restarts, 5);
    EXPECT_THAT(m_Downloader.GetWithError(), ElementsAre(file->temp));
    int unchanged = 0;
    for (const auto& r : log.Records())
        unchanged += r.text.find("Hash invalid: file unchanged on server") != std::string::npos;
    // Of the six checks only the four that followed a revalidation log this text; the first
    // arrival and the full retry do not.
    EXPECT_EQ(unchanged, 4);
    bool said = false;
    // The text and a non-empty reason must be found on the same record.
    for (const auto& r : log.Records())
        said |=
            r.text.find("restart count reached max value") != std::string::npos && !r.Attr("reason").empty();
    EXPECT_TRUE(said);

    // A file that changed on the server (another validator) is fetched whole again and checked.
    auto moved = Arrive("http://h/moved", "expected", "old", "\"a\"");
    m_Downloader.RestartPending();
    moved->Set(filedownloader::kSucceededDownloadState); // the same bytes again
    // The bytes and the validator "a" have now come twice, so this retry only asks whether the
    // file changed.
    m_Downloader.RestartPending();
    EXPECT_EQ(moved->revalidations, 1);
    moved->validator = "\"b\"";
    moved->unchanged = false;
    // The new content must be written before Set, which checks it at once.
    m_Dir.Write("dl/" + moved->temp.GetFileName().GetUtf8(), "expected");
    moved->Set(filedownloader::kSucceededDownloadState);
    EXPECT_THAT(m_Downloader.GetDownloadedFiles(), ElementsAre(moved->temp));
}

TEST_F(ItemFileDownloaderTest, SixthDownloadThatMatchesIsDownloaded)
{
    auto file = Arrive("http://h/late", "right", "wrong");
    for (int i = 0; i < 5; ++i)
    {
        m_Downloader.RestartPending();
        // The right bytes arrive only with the fifth and last restart. The sixth check passes, and
        // the used-up restarts do not count against a file that matches.
        if (i == 4)
            m_Dir.Write("dl/" + file->temp.GetFileName().GetUtf8(), "right");
        file->Set(filedownloader::kSucceededDownloadState);
    }
    EXPECT_THAT(m_Downloader.GetWithError(), ElementsAre());
    EXPECT_THAT(m_Downloader.GetDownloadedFiles(), ElementsAre(file->temp));
}

TEST_F(ItemFileDownloaderTest, RestartThatFinishesBeforeItsStartIsAnnouncedIsCheckedNotLost)
{
    auto file = Arrive("http://h/quick", "right", "wrong");
    // Restart now reports success from within the call, and the listener never sees a connecting
    // state for this attempt.
    file->finishesAtOnce = true;
    m_Downloader.RestartPending();
    EXPECT_EQ(file->restarts, 1);
    // The bytes are still wrong, so the file is in neither list: it was checked again and waits
    // for another restart, which the second RestartPending below proves.
    EXPECT_THAT(m_Downloader.GetWithError(), ElementsAre());
    EXPECT_THAT(m_Downloader.GetDownloadedFiles(), ElementsAre());
    // Written before RestartPending, since this time the whole transfer and its check happen
    // inside that call.
    m_Dir.Write("dl/" + file->temp.GetFileName().GetUtf8(), "right");
    m_Downloader.RestartPending();
    EXPECT_EQ(file->restarts, 2);
    EXPECT_THAT(m_Downloader.GetWithError(), ElementsAre());
    EXPECT_THAT(m_Downloader.GetDownloadedFiles(), ElementsAre(file->temp));
}

TEST_F(ItemFileDownloaderTest, UnreadableFileIsRestartedLikeAMismatch)
{
    testing_support::KeshLogCapture log;
    // Arrive is not used here because it would write the temporary file.
    m_Downloader.DownloadFile("http://h/gone", Sha1Hex("x"));
    auto file = m_Manager->files.back();
    file->Set(filedownloader::kSucceededDownloadState); // no temporary file at all
    EXPECT_THAT(log.Texts(kesh::log::kError),
                testing::Contains(testing::HasSubstr("Can't open file to check hash")));
    m_Downloader.RestartPending();
    EXPECT_EQ(file->restarts, 1);
}

TEST_F(ItemFileDownloaderTest, CompleteResumeIsCheckedWhenItsRecordIsStored)
{
    const std::string url = "http://h/resumed";
    // The name is computed from the request URL, with the id added, because the file must already
    // be there when DownloadFile is called.
    m_Dir.Write("dl/" + Sha1Hex(ItemFileDownloader::RequestUrl(url)), "whole");
    m_Manager->completeOnQueue = true;
    // Success is announced while the request is still being queued, so no later event would
    // trigger the check. The file must still come out as downloaded.
    const Path temp = m_Downloader.DownloadFile(url, Sha1Hex("whole"));
    EXPECT_THAT(m_Downloader.GetDownloadedFiles(), ElementsAre(temp));
}

TEST_F(ItemFileDownloaderTest, RefusedRequestsAndLostRestartsAreFailures)
{
    m_Manager->refuse = true;
    // The caller gets the path the file would have had, although nothing was queued. The short
    // hash does not matter, as no bytes are ever checked.
    const Path refused = m_Downloader.DownloadFile("http://h/refused", "ab");
    EXPECT_EQ(refused, Path(m_Dir / "dl") / Sha1Hex(ItemFileDownloader::RequestUrl("http://h/refused")));
    m_Manager->refuse = false;

    auto lost = Arrive("http://h/lost", "a", "b");
    // Restart will do nothing and the file stays in its finished state, so no further event can
    // come from it. RestartPending has to notice this and count it as failed.
    lost->dropped = true;
    m_Downloader.RestartPending();
    EXPECT_THAT(m_Downloader.GetWithError(), ElementsAre(lost->temp, refused)); // key order
    EXPECT_THAT(m_Downloader.GetWithError(), ElementsAre());
}

TEST_F(ItemFileDownloaderTest, CancelledAndReplacedFilesAreNotReported)
{
    m_Downloader.DownloadFile("http://h/c", Sha1Hex("c"));
    auto cancelled = m_Manager->files.back();
    m_Downloader.Cancel("http://h/c", true);
    EXPECT_THAT(cancelled->cancels, ElementsAre(true));
    // Cancelling a URL that was never requested is harmless.
    m_Downloader.Cancel("http://h/unknown", true);

    m_Downloader.DownloadFile("http://h/twice", Sha1Hex("t"));
    auto first = m_Manager->files.back();
    // The second request for the URL replaces the first one's record. Both fakes have the same
    // temporary path, as it depends on the URL only.
    auto second = Arrive("http://h/twice", "t", "t");
    m_Dir.Write("dl/" + first->temp.GetFileName().GetUtf8(), "t");
    // A late success from the replaced file. It must not add a second entry: the path is expected
    // exactly once below.
    first->Set(filedownloader::kSucceededDownloadState);
    cancelled->state = filedownloader::kCanceledDownloadState;
    EXPECT_THAT(m_Downloader.GetWithError(), ElementsAre());
    EXPECT_THAT(m_Downloader.GetDownloadedFiles(), ElementsAre(second->temp));

    m_Downloader.DownloadFile("http://h/all", "ab");
    m_Downloader.CancelAll(false);
    EXPECT_THAT(m_Manager->files.back()->cancels, ElementsAre(false));
    m_Manager->files.back()->state = filedownloader::kCanceledDownloadState;
    // Cancelled files are not failures, whether they were cancelled one by one or all together.
    EXPECT_THAT(m_Downloader.GetWithError(), ElementsAre());
}

} // namespace
