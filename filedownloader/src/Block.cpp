/*
 * Runs the transfer of one byte range. Init makes the session and buffer once, Reset sets the
 * range, and Start sends the request. Received chunks then collect in memory until NeedsFlush
 * tells the caller to write them out. m_CurPos moves only after a successful write, so it names
 * the first byte not yet in the file. Start only returns the operation: GetSpeed, GetLatency and
 * Cancel work on m_Operation, which the caller sets.
 */
#include "filedownloader/src/Block.h"

#include "filedownloader/src/Services.h"
#include "kesh/log/Log.h"

#include <cstring>

namespace filedownloader
{

Block::~Block()
{
    // Needs m_Operation, so it comes before the resets.
    Cancel();
    m_Buffer.reset();
    m_Operation.reset();
    m_Session.reset();
}

bool Block::Init(netlib::PoolKey key)
{
    if (m_Session)
        return true;
    auto sessions = detail::SessionManager();
    if (!sessions)
        return false;
    m_Session = sessions->CreateHttpSession(std::string(), key);
    if (!m_Session)
        return false;
    // Never read before written: not zeroed (a 512-block download would clear 40 MB first).
    m_Buffer = std::make_unique_for_overwrite<uint8_t[]>(kBufferSize + kMaxChunkSize);
    return true;
}

void Block::Reset(uint64_t start, uint64_t end)
{
    m_State = kTransferring;
    m_RangeFrom = start;
    m_RangeTo = end;
    // Without a start the position is 0, while m_RangeFrom keeps kNone so that Start sends no
    // lower bound.
    m_Start = m_CurPos = start == kNone ? 0 : start;
    m_End = end == kNone ? 0 : end;
    m_BufferFill = 0;
    m_EndHandled = false;
    ++m_Generation;
}

std::shared_ptr<netlib::IHttpOperation> Block::Start(netlib::HttpRequest request,
                                                     netlib::HttpStateCallback callback)
{
    if (m_RangeFrom != kNone)
        request.rangeFrom = static_cast<int64_t>(m_RangeFrom);
    if (m_RangeTo != kNone)
        request.rangeTo = static_cast<int64_t>(m_RangeTo - 1); // HTTP ranges are inclusive
    return m_Session->SendRequest(std::move(request), std::move(callback));
}

bool Block::OnReceive(const void* data, uint32_t size)
{
    // Added in 64 bits so that a huge size cannot wrap around and pass the check.
    if (uint64_t(m_BufferFill) + size > kBufferSize + kMaxChunkSize)
        return false;
    std::memcpy(m_Buffer.get() + m_BufferFill, data, size);
    m_BufferFill += size;
    return true;
}

bool Block::NeedsFlush(bool final) const
{
    // True from 49153 buffered bytes on, when another 16384-byte chunk could pass 65536.
    if (m_BufferFill + kMaxChunkSize > kBufferSize)
        return true;
    if (m_End != 0 && m_CurPos + m_BufferFill > m_End)
        return true;
    // A transfer that runs on past the end (unranged, or a range since halved) stops once it is there.
    if (m_End != 0 && RunsPastEnd() && m_CurPos + m_BufferFill == m_End)
        return true;
    return final && m_BufferFill > 0;
}

uint64_t Block::WriteBuffer(kesh::filesystem::File& file)
{
    if (!file.Seek(static_cast<int64_t>(m_CurPos)))
    {
        m_State = kWriteFailed;
        KESH_LOG(kesh::log::kError) << "Seek failed" << kesh::log::Attribute("pos", m_CurPos);
        return 0;
    }
    // With m_CurPos 900, m_End 1000 and 150 bytes buffered, 100 are written and 50 dropped.
    uint64_t count = m_BufferFill;
    if (m_End != 0 && m_CurPos + count >= m_End)
    {
        // The bytes beyond the end belong to the next range.
        m_State = kRangeComplete;
        count = m_End - m_CurPos;
    }
    if (count > 0 && file.Write(m_Buffer.get(), count) != count)
    {
        m_State = kWriteFailed;
        KESH_LOG(kesh::log::kError) << "Write failed" << kesh::log::Attribute("pos", m_CurPos);
        // m_CurPos and m_BufferFill stay as they were, so the range still counts as missing.
        return 0;
    }
    m_CurPos += count;
    m_BufferFill = 0;
    return count;
}

float Block::GetSpeed() const
{
    return m_Operation ? m_Operation->GetProgress().speed : 0.0f;
}

uint64_t Block::GetLatency() const
{
    if (!m_Operation)
        return 0;
    if (m_LatencyOf == m_Operation.get())
        return m_Latency;
    // A latency of 0 or less is not kept, so the next call asks again.
    const int64_t latency = m_Operation->GetResponse().timeToFirstByte;
    if (latency <= 0)
        return 0;
    // Fixed once the first byte has arrived.
    m_LatencyOf = m_Operation.get();
    m_Latency = static_cast<uint64_t>(latency);
    return m_Latency;
}

void Block::Cancel()
{
    if (m_Operation)
        m_Operation->Cancel();
}

} // namespace filedownloader
