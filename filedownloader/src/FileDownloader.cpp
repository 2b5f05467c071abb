#include "filedownloader/src/FileDownloader.h"

#include "filedownloader/src/Services.h"
#include "kesh/log/Log.h"

#include <algorithm>
#include <utility>

namespace filedownloader
{

using kesh::log::Attribute;

// Every message names the request URL and the temporary file.
#define FD_WHERE Attribute("url", m_Request.url) << Attribute("path", TempPath())

FileDownloader::FileDownloader(netlib::PoolKey poolKey) : m_PoolKey(poolKey), m_ContinueManager(*this) {}

FileDownloader::~FileDownloader()
{
    if (!IsStopped())
        CancelBlocks();
}

void FileDownloader::SetMaxBlocks(unsigned int count)
{
    m_MaxBlocks = count == 0 ? 1 : count;
}

bool FileDownloader::IsStopped() const
{
    const int state = m_State;
    return state == kCompletedState || state == kStoppedState;
}

// Declared before a callback takes the downloader's lock, so it runs after the lock is released.
class FileDownloader::CapturedStateWriter
{
public:
    explicit CapturedStateWriter(FileDownloader& owner) : m_Owner(owner) {}
    ~CapturedStateWriter() { m_Owner.m_ContinueManager.WriteCapturedState(); }
    CapturedStateWriter(const CapturedStateWriter&) = delete;
    CapturedStateWriter& operator=(const CapturedStateWriter&) = delete;

private:
    FileDownloader& m_Owner;
};

int64_t FileDownloader::Now()
{
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

kesh::filesystem::Path FileDownloader::TempPath() const
{
    return m_DownloadingFile ? m_DownloadingFile->GetTempFilePath() : kesh::filesystem::Path();
}

Block& FileDownloader::GetBlock(unsigned int blockN)
{
    std::lock_guard blocks(m_BlocksLock);
    auto& slot = m_Blocks[blockN];
    if (!slot)
        slot = std::make_unique<Block>();
    return *slot;
}

FileDownloader::Locked::Locked(FileDownloader& owner, std::shared_ptr<DownloadingFile> file) : m_Owner(owner)
{
    m_Owner.m_Lock.lock();
    m_File = file ? std::move(file) : m_Owner.m_DownloadingFile;
    if (m_File)
        m_File->HoldAnnouncements();
}

FileDownloader::Locked::~Locked()
{
    std::vector<DownloadState> held;
    if (m_File)
        held = m_File->ReleaseAnnouncements();
    m_Owner.m_Lock.unlock();
    // The state handler runs the caller's listener, which may take the caller's locks: never
    // while this downloader's lock is held.
    if (m_File)
        m_File->Announce(held);
}

void FileDownloader::CancelBlocks()
{
    std::vector<std::shared_ptr<netlib::IHttpOperation>> operations;
    {
        std::lock_guard blocks(m_BlocksLock);
        for (auto& [n, block] : m_Blocks)
            if (block->m_Operation)
                operations.push_back(block->m_Operation);
    }
    for (auto& op : operations)
        op->Cancel();
}

void FileDownloader::StartDownload(const std::shared_ptr<DownloadingFile>& file)
{
    const Locked lock(*this, file);
    if (m_DownloadingFile)
        KESH_CHECK(!m_DownloadingFile, "Downloader already in use") << FD_WHERE;
    m_DownloadingFile = file;
    m_Request = file->GetRequest();
    m_ErrorCount = 0;
    if (!m_ContinueManager.LoadStateAndContinue())
        StartFromScratch();
}

void FileDownloader::StartFromScratch()
{
    m_ContinueManager.DeleteState();
    m_File.reset();
    {
        std::lock_guard blocks(m_BlocksLock);
        for (auto& [n, block] : m_Blocks)
            block->m_Used = false;
    }
    m_State = kMainHeadersState;
    m_DownloadingFile->SetState(kConnectingDownloadState);
    m_Length = m_Written = 0;
    m_ErrorCount = 0;
    m_Validator.clear();
    m_KeptValidator.clear();
    StartBlock(kMainBlockN, Block::kNone, Block::kNone);
}

void FileDownloader::StartOverAfterChange(unsigned int blockN)
{
    KESH_LOG(kesh::log::kInfo) << "File changed on server. Starting over" << Attribute("blockN", blockN)
                               << FD_WHERE;
    CancelBlocks();
    StartFromScratch();
}

void FileDownloader::StartBlock(unsigned int blockN, uint64_t start, uint64_t end)
{
    if (m_State == kStoppedState)
        return;
    Block& block = GetBlock(blockN);

    netlib::HttpRequest request;
    request.method = netlib::kGetHttpMethod;
    request.url = m_Location.empty() ? m_Request.url : m_Location;
    const bool confirmation = start == 0 && end == 0;
    if (confirmation)
    {
        // The completion request: the text is appended to the URL as it stands, without a range.
        request.method = netlib::kHeadHttpMethod;
        request.url += "?ok";
    }
    std::weak_ptr<FileDownloader> weak = weak_from_this();
    request.onHeaders = [weak, blockN](int code, const netlib::HttpHeaders& headers)
    {
        auto self = weak.lock();
        return self && self->OnHeaders(blockN, code, headers);
    };
    request.lowSpeedLimit = 1;
    request.lowSpeedTime = 3 * kTicksPerSecond;
    request.connectTimeout = static_cast<int64_t>(m_Request.parameters.connectTimeout);
    request.timeout = 0;
    // Only bytes of the same version of the file may join those already written.
    if (!confirmation && (start != Block::kNone || end != Block::kNone) && !m_Validator.empty())
        request.headers["If-Range"] = m_Validator;
    // The kept file is all there is unless the server's file changed since.
    if (!confirmation && blockN == kMainBlockN && !m_KeptValidator.empty())
        request.headers[m_KeptValidator.front() == '"' ? "If-None-Match" : "If-Modified-Since"] =
            m_KeptValidator;

    if (!block.Init(m_PoolKey))
    {
        KESH_LOG(kesh::log::kError) << "Can't create http session for block. Stopping download"
                                    << Attribute("blockN", blockN) << FD_WHERE;
        Stop(kServerDownloadError);
        return;
    }
    auto callback = [weak, blockN](const std::shared_ptr<netlib::IHttpOperation>& op)
    {
        if (auto self = weak.lock())
            self->OnBlockStateChange(blockN, op);
    };
    uint64_t generation;
    {
        std::lock_guard blocks(m_BlocksLock);
        if (confirmation)
            block.Reset(Block::kNone, Block::kNone);
        else
            block.Reset(start, end);
        generation = block.m_Generation;
    }
    request.onData = [weak, blockN, generation](const void* data, unsigned int size)
    {
        auto self = weak.lock();
        return self && self->OnReceive(blockN, generation, data, size);
    };
    std::shared_ptr<netlib::IHttpOperation> op = block.Start(std::move(request), std::move(callback));
    {
        std::lock_guard blocks(m_BlocksLock);
        block.m_Used = true;
        block.m_Operation = op;
        block.m_LatencyOf = nullptr;
    }
    // A pool that has shut down fails the request inside SendRequest, before the block knew its
    // operation: its end is handled here, or the file would wait for it forever.
    if (op && op->IsFinished())
        OnBlockStateChange(blockN, op);
}

void FileDownloader::Stop(DownloadError error)
{
    m_State = kStoppedState;
    m_File.reset();
    m_DownloadingFile->SetError(error);
    // The other blocks need not run on until their next callback.
    CancelBlocks();
}

bool FileDownloader::OnHeaders(unsigned int blockN, int code, const netlib::HttpHeaders& headers)
{
    const Locked lock(*this);
    if (m_State != kMainHeadersState || blockN != kMainBlockN)
    {
        // Every block request of the multi-block state carries a range: any other answer than a
        // partial one would write its body (an error page, the whole file) over the range.
        if (m_State == kMultiBlockState && (code == 200 || code == 206) && !m_Validator.empty())
        {
            // A server that honours If-Range answers a changed file whole (200); one that does not
            // shows it by the validator of its partial reply.
            const std::string served = ValidatorOf(headers);
            if (!served.empty() && served != m_Validator)
            {
                StartOverAfterChange(blockN);
                return false;
            }
        }
        if (m_State == kMultiBlockState && code != 206)
        {
            Block& block = GetBlock(blockN);
            block.m_State = Block::kRefused;
            KESH_LOG(kesh::log::kInfo) << "Block answer is not partial content" << Attribute("httpCode", code)
                                       << Attribute("blockN", blockN) << FD_WHERE;
            return false;
        }
        return true;
    }
    if (code == 304 && !m_KeptValidator.empty())
    {
        CompleteUnchanged();
        return false;
    }
    if (!CheckHttpCode(code))
        return false;
    m_MainCode = code;
    return OnMainBlockHeaders(headers);
}

bool FileDownloader::OnMainBlockHeaders(const netlib::HttpHeaders& headers)
{
    ReadLengthAndRanges(headers);
    ReadLocation(headers);
    DetermineFileName(headers);
    if (ChangedSinceResumeState(headers))
    {
        KESH_LOG(kesh::log::kInfo) << "File changed on server. Starting over" << FD_WHERE;
        m_State = kRestartState;
        return false;
    }
    // Kept in the resume state from here on (a state without one adopts the server's).
    m_Validator = ValidatorOf(headers);
    if (!std::exchange(m_KeptValidator, std::string()).empty())
    {
        // The server's file changed: the kept one goes, as in a plain restart.
        if (auto files = detail::FileManager(); files && files->Exists(TempPath()))
            files->DeleteFile(TempPath());
    }
    if (!IsEnoughDiskFreeSpace())
    {
        KESH_LOG(kesh::log::kError) << "Not enough free space. Canceling download" << FD_WHERE;
        Stop(kDiskSpaceDownloadError);
        return false;
    }
    if (!OpenFile())
    {
        KESH_LOG(kesh::log::kError) << "Can't open file. Canceling download" << FD_WHERE;
        Stop(kFileDownloadError);
        return false;
    }
    SetWorkingDownloadState();
    if (m_State == kRestartState)
        return false;
    m_DownloadingFile->SetProgress({m_Written, m_Length, 0.0f});
    m_DownloadingFile->SetState(kDownloadingDownloadState);
    return true;
}

bool FileDownloader::ChangedSinceResumeState(const netlib::HttpHeaders& headers) const
{
    if (m_ContinueManager.GetLength() == 0 || m_ContinueManager.GetValidator().empty())
        return false; // nothing resumed, or a state from before validators were kept
    // A reply without a validator cannot show that the kept bytes are still the file's.
    return ValidatorOf(headers) != m_ContinueManager.GetValidator();
}

void FileDownloader::SetWorkingDownloadState()
{
    switch (m_State)
    {
    case kSingleBlockState:
        if (m_ContinueManager.GetLength() != 0)
        {
            // Without ranges the server sends the file from its first byte.
            m_ContinueManager.DeleteState();
            Block& block = GetBlock(kMainBlockN);
            block.m_Start = block.m_CurPos = block.m_End = 0;
        }
        break;
    case kMultiBlockState:
        if (m_ContinueManager.IsSameLength())
            m_ContinueManager.ContinueBlocks();
        else if (m_ContinueManager.IsDifferentLength())
            m_State = kRestartState;
        else
        {
            SplitIntoBlocks();
            // A temporary file without resume state is taken for a complete one: the state exists
            // from before the first byte is written. The split's ranges are the plan the file's
            // opening saved, so that state stands unless it could not be written.
            if (!std::exchange(m_PlanSaved, false) && !m_ContinueManager.SaveState())
                KESH_LOG(kesh::log::kWarning) << "Can't save continue data" << FD_WHERE;
        }
        break;
    default:
        KESH_CHECK(false, "Unknown state") << Attribute("m_State", m_State.load());
        break;
    }
}

std::vector<std::pair<uint64_t, uint64_t>> FileDownloader::PlanBlocks(uint64_t length, unsigned int maxBlocks)
{
    const uint64_t count = std::min<uint64_t>(maxBlocks, length / kMinBlockSize);
    std::vector<std::pair<uint64_t, uint64_t>> ranges;
    if (count <= 1)
    {
        ranges.emplace_back(0, length);
        return ranges;
    }
    const uint64_t size = length / count;
    for (uint64_t i = 0; i < count; ++i)
        ranges.emplace_back(i * size, i + 1 == count ? length : (i + 1) * size);
    return ranges;
}

void FileDownloader::SplitIntoBlocks()
{
    const auto ranges = PlanBlocks(m_Length, m_MaxBlocks);
    // Block 0 keeps its transfer, requested without a range, and stops itself at its end.
    GetBlock(kMainBlockN).m_End = ranges[0].second;
    for (size_t i = 1; i < ranges.size(); ++i)
        StartBlock(static_cast<unsigned int>(i), ranges[i].first, ranges[i].second);
}

bool FileDownloader::WriteBlockBuffer(unsigned int blockN, Block& block)
{
    const uint64_t count = block.WriteBuffer(*m_File);
    if (block.m_State == Block::kWriteFailed)
    {
        KESH_LOG(kesh::log::kError) << "WriteBuffer failed. Canceling download" << Attribute("blockN", blockN)
                                    << FD_WHERE;
        Stop(kFileDownloadError);
        return false;
    }
    m_Written += count;
    return true;
}

bool FileDownloader::IsCurrent(const Block& block, uint64_t generation) const
{
    std::lock_guard blocks(m_BlocksLock);
    return block.m_Generation == generation;
}

bool FileDownloader::OnReceive(unsigned int blockN, uint64_t generation, const void* data, unsigned int size)
{
    if (m_State == kStoppedState || m_State == kCompletedState)
        return false;
    Block* block;
    {
        std::lock_guard blocks(m_BlocksLock);
        auto it = m_Blocks.find(blockN);
        // A cancelled transfer's last bytes, after the block was started anew: not this transfer's.
        if (it == m_Blocks.end() || it->second->m_Generation != generation || !it->second->m_Used)
            return false;
        block = it->second.get();
    }
    if (uint64_t(block->m_BufferFill) + size > Block::kBufferSize + Block::kMaxChunkSize)
    {
        // Never past the buffer: what waits is written out first, and a chunk that alone is larger
        // than the buffer fails the download.
        const Locked lock(*this);
        if (m_State == kStoppedState || !IsCurrent(*block, generation))
            return false;
        KESH_CHECK_LE(uint64_t(block->m_BufferFill) + size, Block::kBufferSize + Block::kMaxChunkSize,
                      "WriteBuffer were not called, buffer overflow");
        if (m_File && block->m_BufferFill > 0 && !WriteBlockBuffer(blockN, *block))
            return false;
        if (block->m_State == Block::kRangeComplete)
            return false;
        if (uint64_t(block->m_BufferFill) + size > Block::kBufferSize + Block::kMaxChunkSize)
        {
            KESH_LOG(kesh::log::kError) << "Received chunk is larger than block buffer. Canceling download"
                                        << Attribute("size", size) << Attribute("blockN", blockN) << FD_WHERE;
            Stop(kFileDownloadError);
            return false;
        }
    }
    {
        // Reset (under this lock and the downloader's) may be preparing the block for a new transfer.
        std::lock_guard blocks(m_BlocksLock);
        if (block->m_Generation != generation)
            return false;
        block->OnReceive(data, size);
    }
    if (!block->NeedsFlush(false))
        return true;

    CapturedStateWriter stateWriter(*this);
    const Locked lock(*this);
    if (m_State == kStoppedState || !IsCurrent(*block, generation))
        return false;
    const bool pastEnd = block->m_End != 0 && block->m_CurPos + block->m_BufferFill > block->m_End;
    if (m_File)
    {
        if (!WriteBlockBuffer(blockN, *block))
            return false;
        m_ErrorCount = 0;
    }
    // How a block stops at the end of its range; a reply that ended right there is let finish.
    if (block->m_State == Block::kRangeComplete && (pastEnd || block->RunsPastEnd()))
        return false;
    if (Now() - m_LastFlushTime >= m_FlushInterval)
        FlushDataAndCalcSpeed();
    return true;
}

void FileDownloader::OnBlockStateChange(unsigned int blockN,
                                        const std::shared_ptr<netlib::IHttpOperation>& operation)
{
    if (!operation->IsFinished())
        return;
    CapturedStateWriter stateWriter(*this);
    const Locked lock(*this);
    Block* block;
    {
        std::lock_guard blocks(m_BlocksLock);
        auto it = m_Blocks.find(blockN);
        // A transfer that a later start of the same block replaced has nothing more to say.
        // A block that a start from scratch dropped is not restarted when its cancelled transfer ends.
        if (it == m_Blocks.end() || it->second->m_Operation != operation || it->second->m_EndHandled ||
            !it->second->m_Used)
            return;
        block = it->second.get();
        block->m_EndHandled = true;
    }
    if (!operation->IsSucceeded() && operation->GetError() != netlib::kAbortedHttpError)
    {
        OnError(blockN, operation->GetError());
        return;
    }
    const int state = m_State;
    if (state == kCompletedState || state == kStoppedState)
        return;
    if (state == kConfirmState && blockN != kMainBlockN)
        return;
    if (state == kRestartState)
    {
        StartFromScratch();
        return;
    }
    if (block->m_State == Block::kRefused)
    {
        OnError(blockN, netlib::kAbortedHttpError);
        return;
    }
    if (m_File && block->NeedsFlush(true) && !WriteBlockBuffer(blockN, *block))
        return;
    if (state == kSingleBlockState)
    {
        KESH_CHECK_EQ(blockN, kMainBlockN, "Incorrect blockN in unsupported range mode");
        m_Length = m_Written; // without ranges the length is what arrived
    }
    FlushDataAndCalcSpeed();
    if (CheckCompletion() || m_State != kMultiBlockState)
        return;
    // A transfer that ended before its range did (a short reply) is restarted like a failed one.
    if (block->m_End != 0 && block->m_CurPos < block->m_End && block->m_State != Block::kRangeComplete)
        OnError(blockN, operation->GetError());
    else
        SplitBiggestBlock(blockN);
}

void FileDownloader::OnError(unsigned int blockN, netlib::HttpError error)
{
    Block* block;
    {
        std::lock_guard blocks(m_BlocksLock);
        auto it = m_Blocks.find(blockN);
        KESH_CHECK(it != m_Blocks.end(), "Block must exist");
        if (it == m_Blocks.end())
            return;
        block = it->second.get();
    }
    const int state = m_State;
    if (state == kStoppedState || state == kCompletedState)
        return;
    if (error != netlib::kTimeoutHttpError)
        KESH_LOG(kesh::log::kInfo) << "Block error. Restarting" << Attribute("httpError", error)
                                   << Attribute("blockN", blockN) << FD_WHERE;
    // The tenth error stops the download; the block is not restarted first (it would be abandoned at
    // its first callback), which also keeps a request that fails at once from recursing.
    if (++m_ErrorCount >= kMaxErrors)
    {
        KESH_LOG(kesh::log::kInfo) << "FileDownloader reached max errors count. Stopping download"
                                   << Attribute("blockN", blockN) << FD_WHERE;
        Stop(kTooManyErrorsDownloadError);
        return;
    }
    if (state == kConfirmState)
        StartBlock(blockN, 0, 0);
    else if (state == kSingleBlockState)
    {
        // Without ranges a restart gets the file from its first byte again.
        m_Written = 0;
        StartBlock(kMainBlockN, Block::kNone, Block::kNone);
    }
    else if (state != kMainHeadersState || block->m_CurPos != 0 || block->m_End != 0)
        StartBlock(blockN, block->m_CurPos, block->m_End != 0 ? block->m_End : Block::kNone);
    else
        StartBlock(kMainBlockN, Block::kNone, Block::kNone);
}

bool FileDownloader::FlushDataAndCalcSpeed()
{
    if (m_File)
        m_File->Flush();
    const int64_t now = Now();
    m_LastFlushTime = now;
    if (m_State == kMultiBlockState && (m_Written == m_Length || now - m_LastSaveTime >= kStateSaveInterval))
    {
        m_ContinueManager.CaptureState();
        m_LastSaveTime = now;
    }
    UpdateSpeeds(now, m_Written == m_Length);
    m_Speed = m_Speeds.sum;
    m_DownloadingFile->SetProgress({m_Written, m_Length, m_Speed});
    return true;
}

void FileDownloader::UpdateSpeeds(int64_t now, bool force)
{
    const bool known = m_Speeds.valid && m_Speeds.count != 0 && m_Speeds.latencyCount != 0;
    if (!force && known && now - m_Speeds.time < kSpeedInterval)
        return;
    // The operations are asked for their speeds once the blocks' lock is released.
    std::vector<const Block*> used;
    {
        std::lock_guard blocks(m_BlocksLock);
        used.reserve(m_Blocks.size());
        for (auto& [n, block] : m_Blocks)
            if (block->m_Used)
                used.push_back(block.get());
    }
    Speeds speeds;
    for (const Block* block : used)
    {
        if (const float speed = block->GetSpeed(); speed != 0)
        {
            speeds.sum += speed;
            ++speeds.count;
        }
        if (const uint64_t latency = block->GetLatency(); latency != 0)
        {
            speeds.latencySum += latency;
            ++speeds.latencyCount;
        }
    }
    speeds.time = now;
    speeds.valid = true;
    m_Speeds = speeds;
}

bool FileDownloader::CheckCompletion()
{
    if (m_State == kCompletedState)
        return true;
    KESH_CHECK_LE(m_Written, m_Length, "Written more than actual length");
    if (m_Written != m_Length)
        return false;
    m_File.reset();
    size_t used = 0;
    {
        std::lock_guard blocks(m_BlocksLock);
        for (auto& [n, block] : m_Blocks)
            used += block->m_Used ? 1 : 0;
    }
    if (used > 1 && m_ConfirmCompletion && m_State == kMultiBlockState)
    {
        m_State = kConfirmState;
        StartBlock(kMainBlockN, 0, 0);
        return false;
    }
    m_ContinueManager.DeleteState();
    m_State = kCompletedState;
    m_DownloadingFile->SetProgress({m_Written, m_Length, m_Speed});
    m_DownloadingFile->SetValidator(m_Validator, false);
    m_DownloadingFile->SetState(kSucceededDownloadState);
    return true;
}

void FileDownloader::CompleteUnchanged()
{
    KESH_LOG(kesh::log::kInfo) << "File unchanged on server. Keeping the downloaded file"
                               << Attribute("validator", m_KeptValidator) << FD_WHERE;
    auto files = detail::FileManager();
    m_Length = m_Written = files ? files->GetFileSize(TempPath()) : 0;
    m_Validator = std::exchange(m_KeptValidator, std::string());
    m_State = kCompletedState;
    m_DownloadingFile->SetProgress({m_Written, m_Length, 0.0f});
    m_DownloadingFile->SetValidator(m_Validator, true);
    m_DownloadingFile->SetState(kSucceededDownloadState);
}

void FileDownloader::SplitBiggestBlock(unsigned int freedBlockN)
{
    UpdateSpeeds(Now(), false);
    if (m_Speeds.count == 0 || m_Speeds.latencyCount == 0)
        return;
    const float averageSpeed = m_Speeds.sum / static_cast<float>(m_Speeds.count);
    const uint64_t averageLatency = m_Speeds.latencySum / m_Speeds.latencyCount;

    // The block with the largest remainder among those worth splitting, the lowest number among
    // equals: candidates are weighed largest first, so only they are asked for their speed.
    struct Candidate
    {
        uint64_t remainder;
        unsigned int n;
        Block* block;
    };
    std::vector<Candidate> candidates;
    {
        std::lock_guard blocks(m_BlocksLock);
        for (auto& [n, block] : m_Blocks)
            if (block->m_Used && n != freedBlockN && block->m_State == Block::kTransferring &&
                block->m_End > block->m_CurPos && block->m_End - block->m_CurPos >= kMinSplitRemainder)
                candidates.push_back({block->m_End - block->m_CurPos, n, block.get()});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b)
              { return a.remainder != b.remainder ? a.remainder > b.remainder : a.n < b.n; });
    for (const Candidate& c : candidates)
    {
        if (!IsWorthSplitting(c.remainder, c.block->GetSpeed(), averageSpeed, averageLatency))
            continue;
        const uint64_t middle = c.block->m_CurPos + c.remainder / 2;
        const uint64_t end = c.block->m_End;
        // The chosen block keeps its transfer and stops itself when it passes its new end.
        c.block->m_End = middle;
        StartBlock(freedBlockN, middle, end);
        return;
    }
}

bool FileDownloader::IsWorthSplitting(uint64_t remainder, float blockSpeed, float averageSpeed,
                                      uint64_t averageLatency)
{
    if (remainder < kMinSplitRemainder)
        return false;
    const float s = blockSpeed != 0 ? blockSpeed : averageSpeed;
    // Speeds below one byte a second would divide by zero: such a block is not split.
    if (s < 1.0f || averageSpeed < 1.0f)
        return false;
    const uint64_t own = static_cast<uint64_t>(s);
    const uint64_t average = static_cast<uint64_t>(averageSpeed);
    const uint64_t alone = remainder * 1000 / own * 10000;
    const uint64_t shared = (remainder / 2) * 1000 / average * 10000 + averageLatency;
    return shared < alone;
}

void FileDownloader::Cancel(bool deleteFile)
{
    CancelBlocks();
    {
        const Locked lock(*this);
        if (IsStopped())
            return;
        m_File.reset();
        if (deleteFile)
        {
            if (auto files = detail::FileManager())
            {
                const auto path = TempPath();
                if (files->Exists(path))
                    files->DeleteFile(path);
            }
            m_ContinueManager.DeleteState();
        }
        m_State = kStoppedState;
        m_DownloadingFile->SetState(kCanceledDownloadState);
    }
    // A block restarted between the first pass and the lock.
    CancelBlocks();
}

void FileDownloader::Restart()
{
    RestartDownload(false);
}

void FileDownloader::RestartIfChanged()
{
    RestartDownload(true);
}

void FileDownloader::RestartDownload(bool ifChanged)
{
    CancelBlocks();
    const Locked lock(*this);
    m_File.reset();
    std::string kept;
    if (auto files = detail::FileManager())
    {
        const auto path = TempPath();
        if (ifChanged && !m_Validator.empty() &&
            files->GetPathType(path) == kesh::filesystem::DirEntry::kFile)
            kept = m_Validator;
        else if (files->Exists(path))
            files->DeleteFile(path);
    }
    m_ContinueManager.DeleteState();
    {
        std::lock_guard blocks(m_BlocksLock);
        for (auto& [n, block] : m_Blocks)
            block->m_Used = false;
    }
    m_State = kMainHeadersState;
    m_DownloadingFile->SetState(kConnectingDownloadState);
    m_Length = m_Written = 0;
    m_ErrorCount = 0;
    m_Validator.clear();
    m_KeptValidator = std::move(kept);
    StartBlock(kMainBlockN, Block::kNone, Block::kNone);
}

} // namespace filedownloader
