#pragma once
// One byte range of a file being downloaded: its HTTP session (created once, in the pool of the
// owning manager), its current transfer and an 81920-byte buffer written in place at the block's
// current position.

#include "kesh/filesystem/File.h"
#include "netlib/HttpOperation.h"
#include "netlib/IHttpSession.h"
#include "netlib/SessionManager.h"

#include <cstdint>
#include <memory>

namespace filedownloader
{

class Block
{
public:
    static constexpr uint32_t kBufferSize = 65536;
    static constexpr uint32_t kMaxChunkSize = 16384;
    static constexpr uint64_t kNone = ~uint64_t(0);

    enum State : int
    {
        kTransferring = 0,
        kRangeComplete = 1, // the transfer is to be stopped
        kWriteFailed = 2,
        kRefused = 3, // its reply was not the partial content asked for; restarted as a block error
    };

    Block() = default;
    // Cancels the transfer, frees the buffer, releases the operation and the session.
    ~Block();
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    // Creates the session and the buffer when missing; false when no session manager is reachable.
    bool Init(netlib::PoolKey key);
    // Makes the block ready for a new transfer of [start, end) (kNone: none) and counts a new
    // generation. Under the downloader's block lock: a late callback of the replaced transfer may
    // still be copying into the buffer on the transfer worker.
    void Reset(uint64_t start, uint64_t end);
    // Sends the block's request for the range Reset set. Returns the new operation.
    std::shared_ptr<netlib::IHttpOperation> Start(netlib::HttpRequest request,
                                                  netlib::HttpStateCallback callback);
    // False (nothing appended) when the bytes do not fit behind what waits in the buffer.
    bool OnReceive(const void* data, uint32_t size);
    bool NeedsFlush(bool final) const;
    // Writes the buffer at the current position; the count written, 0 on failure.
    uint64_t WriteBuffer(kesh::filesystem::File& file);
    float GetSpeed() const;
    uint64_t GetLatency() const; // 100-ns ticks; kept once known, since reading it copies the response
    bool IsComplete() const { return m_End != 0 && m_CurPos == m_End; }
    // The transfer asks for more than the block's range: it must be stopped at the end (a reply that
    // ends there finishes by itself and keeps its connection for the next request).
    bool RunsPastEnd() const { return m_RangeTo != m_End; }
    void Cancel();

    int m_State = kTransferring;
    uint64_t m_Start = 0;
    uint64_t m_CurPos = 0;
    uint64_t m_End = 0; // one past the last byte; 0 open-ended
    uint32_t m_BufferFill = 0;
    uint64_t m_Generation = 0; // counts the transfers; a callback of an earlier one is ignored
    bool m_Used = false;       // started since the download (re)started from scratch
    bool m_EndHandled = false; // the end of the current transfer was handled (under the downloader's lock)
    uint64_t m_RangeFrom = kNone, m_RangeTo = kNone; // the range of the transfer Reset prepared
    std::shared_ptr<netlib::IHttpSession> m_Session;
    std::shared_ptr<netlib::IHttpOperation> m_Operation;
    mutable const netlib::IHttpOperation* m_LatencyOf = nullptr; // the operation m_Latency was read from
    mutable uint64_t m_Latency = 0;

private:
    std::unique_ptr<uint8_t[]> m_Buffer;
};

} // namespace filedownloader
