#pragma once
// Downloads one file for one DownloadingFile: the main request, its headers (length, ranges, redirect,
// file name, disk space, the temporary file), the split into byte ranges fetched in parallel by blocks,
// buffered in-place writes, progress and speed, the hand-over of a slow block's range to a finished
// one, block restarts, the resume state and the completion (optionally confirmed by a HEAD "?ok").
//
// Every callback but the start, cancel and restart runs on the transfer worker of the manager's pool.
// Lock order: this downloader's lock, then the file's state lock, then the manager's queue lock (only
// tried). Cancel and restart cancel the block transfers before taking the lock, so a callback that is
// running finishes first.

#include "filedownloader/IDownloadManager.h"
#include "filedownloader/src/Block.h"
#include "filedownloader/src/ContinueManager.h"
#include "filedownloader/src/DownloadingFile.h"
#include "kesh/filesystem/File.h"
#include "netlib/SessionManager.h"

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace filedownloader
{

// Header readers of the main block, by exact name: "Content-Length", the total after the first '/' of
// "Content-Range" (0 when missing, without '/', or "*"), and the URL path (after the first '/' behind
// "://", up to '?' or '#'; empty when there is none or it ends the URL).
uint64_t ParseContentLength(const netlib::HttpHeaders& headers);
uint64_t ParseContentRangeTotal(const netlib::HttpHeaders& headers);
std::string GetUrlPath(const std::string& url);
// What identifies this version of the file: a strong "ETag", else "Last-Modified" (a weak tag cannot
// be sent as If-Range); "" when the reply has neither.
std::string ValidatorOf(const netlib::HttpHeaders& headers);

class IFileDownloader
{
public:
    // Unless completed or stopped, cancels the transfer of every block first.
    virtual ~IFileDownloader() = default;
    virtual void SetMaxBlocks(unsigned int count) = 0;
    virtual void SetConfirmCompletion(bool confirm) = 0;
    virtual void StartDownload(const std::shared_ptr<DownloadingFile>& file) = 0;
    virtual void Cancel(bool deleteFile) = 0;
    virtual void Restart() = 0;
    // Keeps the temporary file and asks the server whether its file changed since (the validator).
    virtual void RestartIfChanged() = 0;
    virtual const std::shared_ptr<DownloadingFile>& GetDownloadingFile() const = 0;
    virtual bool IsStopped() const = 0;
};

class FileDownloader : public IFileDownloader, public std::enable_shared_from_this<FileDownloader>
{
public:
    enum State : int
    {
        kMainHeadersState = 0,
        kSingleBlockState = 1,
        kMultiBlockState = 2,
        kRestartState = 3,
        kConfirmState = 4,
        kCompletedState = 5,
        kStoppedState = 6,
    };
    static constexpr unsigned int kMainBlockN = 0;
    static constexpr uint64_t kMinBlockSize = 16384;
    static constexpr uint64_t kMinSplitRemainder = 32768;
    static constexpr int kMaxErrors = 10;
    static constexpr int64_t kTicksPerSecond = 10000000;
    // The resume state is saved at most this often while blocks end and data arrives, and always
    // once every byte is written.
    static constexpr int64_t kStateSaveInterval = kTicksPerSecond / 2;
    // The blocks' speeds and latencies (the reported speed, the averages a split is weighed against)
    // are gathered at most this often: gathering asks every block's transfer.
    static constexpr int64_t kSpeedInterval = kTicksPerSecond / 10;

    // The key of the transfer pool of the blocks' sessions (the owning manager's address).
    explicit FileDownloader(netlib::PoolKey poolKey);
    ~FileDownloader() override;
    FileDownloader(const FileDownloader&) = delete;
    FileDownloader& operator=(const FileDownloader&) = delete;

    void SetMaxBlocks(unsigned int count) override;
    void SetConfirmCompletion(bool confirm) override { m_ConfirmCompletion = confirm; }
    void StartDownload(const std::shared_ptr<DownloadingFile>& file) override;
    void Cancel(bool deleteFile) override;
    void Restart() override;
    void RestartIfChanged() override;
    const std::shared_ptr<DownloadingFile>& GetDownloadingFile() const override { return m_DownloadingFile; }
    bool IsStopped() const override;

    int GetState() const { return m_State; }

    // The file-name rules of the main headers, open for tests: the URL path, "index.html" when empty,
    // and the media type's extension (or "bin") when the path has none.
    static kesh::filesystem::Path FileNameFor(const std::string& url, const netlib::HttpHeaders& headers);
    // Where later requests go after a "Location": the value resolved against the request URL
    // (netlib::ResolveUrl); "" when it does not resolve to an http or https URL.
    static std::string ResolveLocation(const std::string& url, const std::string& location);
    // The ranges of a fresh split: min(maxBlocks, length / 16384) pieces of length / count bytes, the
    // last one taking the remainder; one range [0, length) when that count is 0 or 1.
    static std::vector<std::pair<uint64_t, uint64_t>> PlanBlocks(uint64_t length, unsigned int maxBlocks);
    // Whether a new block fetching half of `remainder` (average speed, plus the average latency in
    // 100-ns ticks) would finish before the block alone does.
    static bool IsWorthSplitting(uint64_t remainder, float blockSpeed, float averageSpeed,
                                 uint64_t averageLatency);

private:
    friend class ContinueManager;

    // Transfer callbacks (worker thread).
    bool OnHeaders(unsigned int blockN, int code, const netlib::HttpHeaders& headers);
    bool OnReceive(unsigned int blockN, uint64_t generation, const void* data, unsigned int size);
    // The block still serves the transfer of that generation.
    bool IsCurrent(const Block& block, uint64_t generation) const;
    void OnBlockStateChange(unsigned int blockN, const std::shared_ptr<netlib::IHttpOperation>& operation);
    void OnError(unsigned int blockN, netlib::HttpError error);

    bool OnMainBlockHeaders(const netlib::HttpHeaders& headers);
    // The reply of a resumed main request shows that the served file is no longer the one the resume
    // state describes (another validator than the recorded one).
    bool ChangedSinceResumeState(const netlib::HttpHeaders& headers) const;
    // The file changed on the server while its ranges were fetched: every block is dropped and the
    // download starts over.
    void StartOverAfterChange(unsigned int blockN);
    void SetWorkingDownloadState();
    void SplitIntoBlocks();
    void SplitBiggestBlock(unsigned int freedBlockN);
    bool FlushDataAndCalcSpeed();
    // Gathers the speed figures again when they are older than kSpeedInterval, when `force`, or when
    // no block had a speed and a latency yet.
    void UpdateSpeeds(int64_t now, bool force);
    // Writes the resume state captured by the last flush; called once the downloader's lock is released.
    class CapturedStateWriter;
    bool CheckCompletion();
    void StartFromScratch();
    void RestartDownload(bool ifChanged);
    // The server's "not modified" to a RestartIfChanged: the kept temporary file is the download.
    void CompleteUnchanged();
    void StartBlock(unsigned int blockN, uint64_t start, uint64_t end);
    // Writes the block's buffer; on failure stops the download with error 1 and returns false.
    bool WriteBlockBuffer(unsigned int blockN, Block& block);
    void Stop(DownloadError error);
    // Cancels every block's transfer; takes only the blocks' own lock.
    void CancelBlocks();

    // Main headers (the header rules).
    bool CheckHttpCode(int code);
    void ReadLengthAndRanges(const netlib::HttpHeaders& headers);
    void ReadLocation(const netlib::HttpHeaders& headers);
    void DetermineFileName(const netlib::HttpHeaders& headers);
    bool IsEnoughDiskFreeSpace();
    bool OpenFile();

    Block& GetBlock(unsigned int blockN);
    kesh::filesystem::Path TempPath() const;
    static int64_t Now();

    const netlib::PoolKey m_PoolKey;
    ContinueManager m_ContinueManager;
    std::atomic<int> m_State{kMainHeadersState};
    int m_ErrorCount = 0;
    // Holds m_Lock for a scope; the file's state announcements made meanwhile wait until it is
    // released (file: the one the scope starts downloading, else the current one).
    class Locked
    {
    public:
        explicit Locked(FileDownloader& owner, std::shared_ptr<DownloadingFile> file = nullptr);
        ~Locked();
        Locked(const Locked&) = delete;
        Locked& operator=(const Locked&) = delete;

    private:
        FileDownloader& m_Owner;
        std::shared_ptr<DownloadingFile> m_File;
    };
    mutable std::recursive_mutex m_Lock;
    std::shared_ptr<kesh::filesystem::File> m_File;
    std::shared_ptr<DownloadingFile> m_DownloadingFile;
    DownloadRequest m_Request;
    uint64_t m_Length = 0;
    uint64_t m_Written = 0;
    float m_Speed = 0;
    struct Speeds
    {
        float sum = 0;
        unsigned count = 0; // blocks with a speed
        uint64_t latencySum = 0;
        unsigned latencyCount = 0;
        int64_t time = 0;
        bool valid = false;
    } m_Speeds;
    // Entries are made under m_Lock and m_BlocksLock and never removed; the operations are swapped
    // under m_BlocksLock, so a cancel can collect them without the downloader's lock.
    std::map<unsigned int, std::unique_ptr<Block>> m_Blocks;
    mutable std::mutex m_BlocksLock;
    unsigned int m_MaxBlocks = 1;
    std::string m_Location;
    // The validator of the file being fetched (ValidatorOf the first reply, or the resume state's);
    // every ranged request carries it as If-Range, so a changed file is answered whole, not mixed.
    std::string m_Validator;
    // While a RestartIfChanged waits for its main headers: the validator of the kept temporary file.
    std::string m_KeptValidator;
    const int64_t m_FlushInterval = kTicksPerSecond;
    int64_t m_LastFlushTime = 0;
    int64_t m_LastSaveTime = 0;
    bool m_ConfirmCompletion = false;
    bool m_PlanSaved = false; // the opening of a fresh file saved the planned ranges as the state
    int m_MainCode = 0;       // HTTP code of the accepted main headers
};

} // namespace filedownloader
