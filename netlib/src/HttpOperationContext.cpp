#include "netlib/src/HttpOperationContext.h"

#include "netlib/src/CurlPool.h"

#include "kesh/log/Log.h"
#include "netlib/GZip.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace netlib
{
namespace
{

constexpr int64_t kTicksPerMs = 10000;
constexpr int64_t kTicksPerSecond = 10000000;

bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

} // namespace

HttpOperationContext::HttpOperationContext(std::shared_ptr<HttpOperation> op) : m_Op(std::move(op)) {}

HttpOperationContext::~HttpOperationContext() = default;

void HttpOperationContext::Release()
{
    m_Op.reset();
    m_PostData = NetworkData();
    // A large reply's buffer is not kept for the small ones that mostly follow.
    constexpr size_t kKeptBuffer = 64 * 1024;
    if (m_Received.capacity() > kKeptBuffer)
        std::vector<char>().swap(m_Received);
    else
        m_Received.clear();
}

void HttpOperationContext::Reuse(std::shared_ptr<HttpOperation> op)
{
    Release();
    m_Op = std::move(op);
    m_ReadOffset = 0;
    m_Written = m_Expected = 0;
    m_Cancelled = false;
    m_Executing = false;
    m_PendingHeaders.clear();
    m_HeadersPending = m_NewResponse = m_CodePending = false;
    m_ResponseHasHeaders = m_Gzipped = m_LinesHandedOver = false;
    m_Code = 0;
}

bool HttpOperationContext::PrepareOperation()
{
    // The callbacks stay bound to this context for as long as it keeps its handle.
    const bool newHandle = m_Request.GetHandle() == nullptr;
    if (!m_Request.Init())
    {
        // The caller fails the operation once it holds no lock, since that runs the handler.
        KESH_LOG(kesh::log::kError) << "CurlRequest is failed to initialize";
        return false;
    }
    const HttpRequest& r = m_Op->GetRequest();
    m_Request.SetUrl(r.url);

    m_Request.ClearHeaders();
    for (const auto& [name, value] : r.headers)
        m_Request.AddHeader(name, value);
    // A byte range of a gzipped reply would not match the file's offsets, so ranged requests never ask.
    const bool ranged = r.rangeFrom != -1 || r.rangeTo != -1;
    if (r.headers.find("Accept-Encoding") == r.headers.end() && !r.onData && !ranged)
        m_Request.AddHeader("Accept-Encoding", "gzip");

    m_Request.SetTimeoutMs(static_cast<long>(r.timeout / kTicksPerMs));
    m_Request.SetConnectTimeoutMs(static_cast<long>(r.connectTimeout / kTicksPerMs));
    m_Request.SetLowSpeed(r.lowSpeedLimit, static_cast<long>(r.lowSpeedTime / kTicksPerSecond));
    m_Request.SetTcpKeepalive(r.tcpKeepalive.enable,
                              static_cast<unsigned>(r.tcpKeepalive.idleDelay / kTicksPerSecond),
                              static_cast<unsigned>(r.tcpKeepalive.interval / kTicksPerSecond));
    m_Request.SetRange(r.rangeFrom, r.rangeTo);
    m_Request.SetFollowLocation(r.followLocation);

    // No progress callback: the body's writes report progress, and the pool ends a cancelled
    // transfer itself, so libcurl's progress meter is not run for every transfer.
    if (newHandle)
    {
        m_Request.SetHeaderCallback([this](std::string_view line) { return OnHeader(line); });
        m_Request.SetWriteCallback([this](const void* data, unsigned size) { return OnWrite(data, size); });
        m_Request.SetReadCallback([this](void* buffer, unsigned size) { return OnRead(buffer, size); });
    }

    switch (r.method)
    {
    case kPostHttpMethod:
    {
        const long postSize = SetPostData();
        KESH_CHECK_NE(postSize, 0, "Performing POST but postSize is incorrect");
        m_Request.SetPost(postSize);
        break;
    }
    case kHeadHttpMethod:
        m_Request.SetHead();
        break;
    default:
        m_Request.SetGet();
        break;
    }
    return true;
}

long HttpOperationContext::SetPostData()
{
    const HttpRequest& r = m_Op->GetRequest();
    if (r.onReadData)
        return static_cast<long>(r.postDataSize);
    NetworkData body = r.postData;
    if (body.GetSize() > 0 && r.gzipPostData)
    {
        const gzip::Result packed = gzip::Compress(body, 9);
        if (!packed.success)
            KESH_LOG(kesh::log::kError) << "Failed to gzip request";
        else if (packed.data.GetSize() < body.GetSize())
        {
            body = packed.data;
            m_Request.AddHeader("Content-Encoding", "gzip");
        }
    }
    m_PostData = body;
    m_ReadOffset = 0;
    return static_cast<long>(m_PostData.GetSize());
}

bool HttpOperationContext::SetConnectingState()
{
    m_Op->SetState(kConnectingHttpState);
    if (m_Cancelled)
    {
        m_Op->SetState(kCancelledHttpState);
        return false;
    }
    return true;
}

void HttpOperationContext::Cancel()
{
    m_Cancelled = true;
}

bool HttpOperationContext::IsCancelled()
{
    return m_Cancelled;
}

bool HttpOperationContext::OnHeader(std::string_view line)
{
    if (m_Cancelled)
        return false;
    // The lines are gathered here and handed to the response a block at a time.
    m_HeadersPending = true;
    if (StartsWith(line, "HTTP"))
    {
        // A status line starts another response of a redirect chain.
        m_PendingHeaders.clear();
        m_NewResponse = m_CodePending = true;
        return true;
    }
    if (StartsWith(line, "\r\n") || line == "\n")
    {
        m_CodePending = true;
        PublishHeaders();
        return true;
    }
    m_PendingHeaders.append(line);
    if (m_PendingHeaders.back() != '\n')
        m_PendingHeaders.push_back('\n');
    return true;
}

void HttpOperationContext::PublishHeaders()
{
    if (!m_HeadersPending)
        return;
    m_HeadersPending = false;
    if (m_CodePending)
        m_Code = m_Request.GetResponseCode();
    std::lock_guard stateLock(m_Op->StateLock());
    HttpResponse& response = m_Op->MutableResponse();
    if (m_CodePending)
        response.code = m_Code;
    if (m_NewResponse)
    {
        // Only the final response's headers describe the body (a redirect's "Content-Encoding" would
        // make a plain body fail to unpack). The "Location" that led to it stays, unless the final
        // response names its own: callers send their later requests to the redirect target.
        if (m_LinesHandedOver)
            m_Op->TakeInHeaderLines();
        static const std::string kLocation = "Location";
        HttpHeaders& headers = response.headers;
        auto location = headers.find(kLocation);
        std::string target = location != headers.end() ? std::move(location->second) : std::string();
        headers.clear();
        if (!target.empty())
            headers.emplace(kLocation, std::move(target));
        m_ResponseHasHeaders = !headers.empty();
        m_Gzipped = false;
    }
    m_NewResponse = m_CodePending = false;
    // What the end of the transfer needs of the headers is noted here; the map itself is built
    // only when something reads it.
    for (size_t at = 0; at < m_PendingHeaders.size();)
    {
        const size_t next = m_PendingHeaders.find('\n', at) + 1; // every gathered line ends in LF
        const std::string_view line(m_PendingHeaders.data() + at, next - at);
        at = next;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        m_ResponseHasHeaders = true;
        if (colon == 16 && ::strncasecmp(line.data(), "Content-Encoding", 16) == 0)
        {
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
                value.remove_suffix(1);
            m_Gzipped = value.size() == 4 && ::strncasecmp(value.data(), "gzip", 4) == 0;
        }
    }
    if (!m_PendingHeaders.empty())
    {
        m_Op->AddHeaderLines(m_PendingHeaders);
        m_LinesHandedOver = true;
        m_PendingHeaders.clear();
    }
}

bool HttpOperationContext::CallHeadersAndSetExecutingState()
{
    PublishHeaders();
    int code;
    {
        std::lock_guard stateLock(m_Op->StateLock());
        KESH_CHECK(m_Op->m_State == kConnectingHttpState || m_Op->m_State == kExecutingHttpState,
                   "Wrong HttpState in CallHeadersAndSetExecutingState");
        if (m_Op->m_State == kExecutingHttpState)
            return m_Executing = true;
        const int64_t ms = static_cast<int64_t>(m_Request.GetTimeToFirstByte() * 1000.0f);
        m_Op->MutableResponse().timeToFirstByte = ms * kTicksPerMs;
        code = m_Op->MutableResponse().code;
    }
    m_Op->SetState(kExecutingHttpState);
    if (m_Cancelled)
        return false;
    const HttpRequest& r = m_Op->GetRequest();
    if (!r.onHeaders)
        return m_Executing = true;
    // The map only changes on this thread, so the receiver reads it in place.
    m_Op->TakeInHeaderLines();
    const HttpHeaders& headers = m_Op->MutableResponse().headers;
    const bool go = r.onHeaders(code, headers);
    return m_Executing = go && !m_Cancelled;
}

unsigned HttpOperationContext::OnWrite(const void* data, unsigned size)
{
    if (m_Cancelled || (!m_Executing && !CallHeadersAndSetExecutingState()))
        return size + 1;
    // libcurl hands the same bytes over again when the pool resumes the transfer.
    if (CurlPool::PauseForPassBreak(*this))
        return CURL_WRITEFUNC_PAUSE;
    ReportProgress(size);
    const HttpRequest& r = m_Op->GetRequest();
    if (r.onData)
    {
        const bool go = r.onData(data, size);
        return go && !m_Cancelled ? size : size + 1;
    }
    const char* bytes = static_cast<const char*>(data);
    m_Received.insert(m_Received.end(), bytes, bytes + size);
    return size;
}

unsigned HttpOperationContext::OnRead(void* buffer, unsigned size)
{
    if (m_Cancelled)
        return CURL_READFUNC_ABORT;
    const HttpRequest& r = m_Op->GetRequest();
    if (r.onReadData)
    {
        const unsigned n = r.onReadData(buffer, size);
        return m_Cancelled ? CURL_READFUNC_ABORT : n;
    }
    const unsigned left = m_PostData.GetSize() - m_ReadOffset;
    const unsigned n = std::min(size, left);
    if (n > 0)
        std::memcpy(buffer, m_PostData.GetData() + m_ReadOffset, n);
    m_ReadOffset += n;
    return n;
}

void HttpOperationContext::ReportProgress(unsigned written)
{
    if (m_Written == 0)
        m_Expected = m_Request.GetContentLength();
    m_Written += written;
    m_Op->SetProgress(HttpProgress{m_Written, m_Expected, m_Request.GetDownloadSpeed()});
}

void HttpOperationContext::FinishOperation(CURLMcode multiResult, CURLcode transferResult)
{
    PublishHeaders();
    if (m_Cancelled)
    {
        m_Op->SetState(kCancelledHttpState);
        return;
    }
    if (multiResult != CURLM_OK)
    {
        m_Op->SetError(kInternalHttpError);
        return;
    }
    const bool hasHeaders = m_ResponseHasHeaders;
    switch (transferResult)
    {
    case CURLE_OK:
        break;
    case CURLE_WRITE_ERROR:
    case CURLE_ABORTED_BY_CALLBACK:
        if (hasHeaders && !m_Executing)
            CallHeadersAndSetExecutingState();
        m_Op->SetError(kAbortedHttpError);
        return;
    case CURLE_OPERATION_TIMEDOUT:
        m_Op->SetError(kTimeoutHttpError);
        return;
    default:
        m_Op->SetError(kTransferHttpError);
        return;
    }

    // Once executing, the state stays so until this step ends it.
    if (hasHeaders && !m_Executing)
        CallHeadersAndSetExecutingState();
    const HttpProgress progress{m_Request.GetDownloadedSize(), m_Request.GetContentLength(),
                                m_Request.GetDownloadSpeed()};
    NetworkData body;
    if (!m_Received.empty())
    {
        // One block for the bytes and their count.
        const auto size = static_cast<unsigned>(m_Received.size());
        std::shared_ptr<char[]> block = std::make_shared_for_overwrite<char[]>(size);
        std::memcpy(block.get(), m_Received.data(), size);
        body = NetworkData(std::shared_ptr<char>(block, block.get()), size);
    }
    if (body.GetSize() > 0 && m_Gzipped)
    {
        const gzip::Result unpacked = gzip::Decompress(body);
        if (!unpacked.success)
        {
            // A body that cannot be unpacked is not the reply the server meant to send.
            KESH_CHECK(unpacked.success, "GZip decompress failed");
            m_Op->SetProgress(progress);
            m_Op->SetError(kTransferHttpError);
            return;
        }
        body = unpacked.data;
    }
    // The code read at the end of the last header block is the final one.
    const int code = m_Code != 0 ? m_Code : m_Request.GetResponseCode();
    {
        std::lock_guard stateLock(m_Op->StateLock());
        m_Op->SetProgress(progress); // the lock is taken again by the same thread only
        HttpResponse& response = m_Op->MutableResponse();
        response.body = std::move(body);
        if (code)
            response.code = code;
    }
    m_Op->SetState(kSucceededHttpState);
}

} // namespace netlib
