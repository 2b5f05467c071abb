/*
 * Wraps a libcurl easy handle that is kept between transfers and told again just what differs.
 * Init makes the handle or refreshes its trust store, the setters record or apply one request's
 * options, and SetGet, SetHead or SetPost comes last because it ends in ApplyPendingOptions, which
 * hands over time-outs and header lines. During a transfer libcurl calls the trampolines, which
 * forward to the std::function members the handle points at. The Applied records, m_Url, m_Range
 * and m_AppliedHeaders mirror what the handle holds, so an option changed directly through
 * GetHandle would go unnoticed here.
 */
#include "netlib/src/CurlRequest.h"

#include "kesh/Version.h"
#include "kesh/log/Log.h"
#include "netlib/HttpSettings.h"

#include <cstring>

namespace netlib
{
namespace
{

// Both pass (buffer, bytes) on and return the callback's byte count; without a callback all is taken.
size_t ReadTrampoline(char* buffer, size_t size, size_t count, void* userData)
{
    const size_t bytes = size * count;
    if (!userData)
        return bytes;
    return (*static_cast<CurlRequest::ReadCallback*>(userData))(buffer, static_cast<unsigned>(bytes));
}

// libcurl takes a count other than the offered one as a failed write, so a callback ends the
// transfer by returning, say, size + 1. CURL_WRITEFUNC_PAUSE passes through the same way.
size_t WriteTrampoline(char* buffer, size_t size, size_t count, void* userData)
{
    const size_t bytes = size * count;
    if (!userData)
        return bytes;
    return (*static_cast<CurlRequest::WriteCallback*>(userData))(buffer, static_cast<unsigned>(bytes));
}

size_t HeaderTrampoline(char* buffer, size_t size, size_t count, void* userData)
{
    const size_t bytes = size * count;
    if (!userData)
        return bytes;
    auto* fn = static_cast<CurlRequest::HeaderCallback*>(userData);
    // A refusal must differ from the offered count; bytes + 1 does so even for zero bytes, where
    // returning 0 would read as success.
    return (*fn)(std::string_view(buffer, bytes)) ? bytes : bytes + 1;
}

int ProgressTrampoline(void* userData, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t,
                       curl_off_t)
{
    if (!userData)
        return 0;
    auto* fn = static_cast<CurlRequest::ProgressCallback*>(userData);
    // Zero lets the transfer go on; a value such as 1 makes libcurl stop it with
    // CURLE_ABORTED_BY_CALLBACK.
    return (*fn)(static_cast<unsigned>(downloadTotal), static_cast<unsigned>(downloadNow));
}

} // namespace

CurlRequest::~CurlRequest()
{
    // The handle still refers to the header list, so it is cleaned up before the list is freed.
    if (m_Handle)
        curl_easy_cleanup(m_Handle);
    curl_slist_free_all(m_Headers);
}

// curl_easy_setopt reads numbers from its varargs as long, which this overload guarantees. Callers
// write 1L or 0L, since a plain 0 would be ambiguous with the pointer overload.
CURLcode CurlRequest::Set(CURLoption option, long value)
{
    return m_LastResult = curl_easy_setopt(m_Handle, option, value);
}

// libcurl copies string options, so a temporary's c_str() will do. The header list and callback
// data are kept as pointers and must stay alive while the handle uses them.
CURLcode CurlRequest::Set(CURLoption option, const void* value)
{
    return m_LastResult = curl_easy_setopt(m_Handle, option, value);
}

CURLcode CurlRequest::SetChanged(CURLoption option, long value, Applied& applied)
{
    if (applied.value == value)
        return m_LastResult = CURLE_OK;
    // A failed set leaves the handle's value in doubt, so the record becomes unknown and the next
    // call tries again. With 30000 applied, a second 30000 returns above without touching libcurl.
    applied.value = Set(option, value) == CURLE_OK ? value : Applied::kUnknown;
    return m_LastResult;
}

std::string CurlRequest::UserAgent()
{
    // Built once, on the first call; the language makes this initialization thread-safe.
    static const std::string agent = []
    {
        static const char kRemoved[] = "()<>@,;:\\\"/[]?={}";
        std::string out;
        // The loop ends at NUL before strchr sees it, which matters because strchr would find the
        // terminator of kRemoved. "Ab (c; d)" becomes "Ab c d".
        for (const char* p = kesh::GetVersionString(); *p; ++p)
            if (!std::strchr(kRemoved, *p))
                out += *p;
        return out;
    }();
    return agent;
}

bool CurlRequest::Init()
{
    if (m_Handle)
    {
        // Every option a request sets is set again by the next one (the method, range, headers and
        // time-outs), so no reset is needed. The trust store may have been changed since.
        const unsigned long generation = TrustStoreGeneration();
        if (generation == m_TrustStoreGeneration)
            return true;
        m_TrustStoreGeneration = generation;
        return Set(CURLOPT_CAINFO, GetTrustStorePath().c_str()) == CURLE_OK;
    }
    m_Handle = curl_easy_init();
    if (!m_Handle)
        return false;
    // The system's bundle (or the configured one) is the only trust store; no CA folder beside it.
    m_TrustStoreGeneration = TrustStoreGeneration();
    // The path is read after the generation. If the store changes in between, a newer path is kept
    // under an older number and the next Init just sets it again; the other order could keep an
    // old path under the new number.
    const std::string trustStore = GetTrustStorePath();
    const std::string agent = UserAgent();
    // The function pointers go to curl_easy_setopt directly because they do not convert to the
    // const void* that Set takes. The chain stops at the first option that fails.
    const bool ok =
        curl_easy_setopt(m_Handle, CURLOPT_READFUNCTION, ReadTrampoline) == CURLE_OK &&
        curl_easy_setopt(m_Handle, CURLOPT_WRITEFUNCTION, WriteTrampoline) == CURLE_OK &&
        curl_easy_setopt(m_Handle, CURLOPT_HEADERFUNCTION, HeaderTrampoline) == CURLE_OK &&
        curl_easy_setopt(m_Handle, CURLOPT_XFERINFOFUNCTION, ProgressTrampoline) == CURLE_OK &&
        // The progress meter runs only for a request that sets a progress callback.
        Set(CURLOPT_NOPROGRESS, 1L) == CURLE_OK && Set(CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
        Set(CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK && Set(CURLOPT_SSLCERTTYPE, "PEM") == CURLE_OK &&
        Set(CURLOPT_CAINFO, trustStore.c_str()) == CURLE_OK && Set(CURLOPT_CAPATH, nullptr) == CURLE_OK &&
        Set(CURLOPT_USERAGENT, agent.c_str()) == CURLE_OK &&
        // Worker threads must not get SIGALRM from name resolution.
        Set(CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        // A redirect loop ends as a transfer error instead of running forever.
        Set(CURLOPT_MAXREDIRS, 30L) == CURLE_OK &&
        // Loopback never goes through a proxy from the environment.
        Set(CURLOPT_NOPROXY, "127.0.0.1,localhost,::1") == CURLE_OK;
    return ok;
}

CURLcode CurlRequest::SetUrl(const std::string& url)
{
    if (!m_Url.empty() && url == m_Url)
        return m_LastResult = CURLE_OK;
    // Forgotten before the attempt, so that after a failure the old URL cannot match and skip a
    // needed set.
    m_Url.clear();
    if (Set(CURLOPT_URL, url.c_str()) == CURLE_OK)
        m_Url = url;
    return m_LastResult;
}

void CurlRequest::ClearHeaders()
{
    // Just rewinds the cursor; nothing is freed. AddHeader then walks the kept list, and
    // ApplyPendingOptions cuts off what was not reached.
    m_NextHeader = &m_Headers;
}

namespace
{
bool IsHeaderLine(const char* line, const std::string& name, const std::string& value)
{
    const std::string_view text(line);
    // The length is compared first, which keeps the indexing below in range. "Range" with "abc"
    // needs 5 + 1 + 3 + 1 = 10 characters, as in "Range: abc"; with an empty value it needs 6.
    if (text.size() != name.size() + 1 + (value.empty() ? 0 : value.size() + 1) ||
        text.compare(0, name.size(), name) != 0 || text[name.size()] != ':')
        return false;
    return value.empty() || (text[name.size() + 1] == ' ' && text.substr(name.size() + 2) == value);
}
} // namespace

void CurlRequest::AddHeader(const std::string& name, const std::string& value)
{
    // The cursor points at the link to fill: m_Headers itself or the next field of the last
    // accepted node. With A, B, C kept and A, X added, A is matched and stepped over, then B and C
    // are freed and X takes their place. Lines match by position, so the same headers in another
    // order are rebuilt.
    if (*m_NextHeader && IsHeaderLine((*m_NextHeader)->data, name, value))
    {
        m_NextHeader = &(*m_NextHeader)->next;
        return;
    }
    curl_slist_free_all(*m_NextHeader);
    *m_NextHeader = nullptr;
    // Needed besides the pointer comparison in ApplyPendingOptions, since a change behind the
    // first node leaves m_Headers the same, and a new first node may get the freed one's address.
    m_HeadersChanged = true;
    std::string line;
    line.reserve(name.size() + value.size() + 2);
    line.append(name).append(":");
    if (!value.empty())
        line.append(" ").append(value);
    // Appending to null makes a one-node list, which is linked in at the cursor without walking
    // the list. If the allocation fails, the line is left out and the cursor stays.
    if (curl_slist* node = curl_slist_append(nullptr, line.c_str()))
    {
        *m_NextHeader = node;
        m_NextHeader = &node->next;
    }
}

void CurlRequest::SetTimeoutMs(long ms)
{
    // Recorded here and given to libcurl by ApplyPendingOptions, so this must come before SetGet,
    // SetHead or SetPost.
    m_HasTimeout = true;
    m_TimeoutMs = ms;
}

void CurlRequest::SetConnectTimeoutMs(long ms)
{
    m_HasConnectTimeout = true;
    m_ConnectTimeoutMs = ms;
}

void CurlRequest::SetLowSpeed(long bytesPerSecond, long seconds)
{
    m_HasLowSpeed = true;
    m_LowSpeedLimit = bytesPerSecond;
    m_LowSpeedTime = seconds;
}

CURLcode CurlRequest::SetTcpKeepalive(bool enable, unsigned idleDelay, unsigned interval)
{
    // Unlike the time-outs, these go to the handle at once, so Init must have made it.
    CURLcode rc = SetChanged(CURLOPT_TCP_KEEPALIVE, enable ? 1L : 0L, m_AppliedKeepalive);
    KESH_CHECK(rc == CURLE_OK, "Failed to set CURLOPT_TCP_KEEPALIVE")
        << kesh::log::Attribute("enable", enable);
    rc = SetChanged(CURLOPT_TCP_KEEPIDLE, static_cast<long>(idleDelay), m_AppliedKeepIdle);
    KESH_CHECK(rc == CURLE_OK, "Failed to set CURLOPT_TCP_KEEPIDLE")
        << kesh::log::Attribute("idleDelay", idleDelay);
    rc = SetChanged(CURLOPT_TCP_KEEPINTVL, static_cast<long>(interval), m_AppliedKeepInterval);
    KESH_CHECK(rc == CURLE_OK, "Failed to set CURLOPT_TCP_KEEPINTVL")
        << kesh::log::Attribute("interval", interval);
    return rc;
}

std::string CurlRequest::RangeText(int64_t from, int64_t to)
{
    // -1 marks an open end: (0, 99) gives "0-99", (500, -1) gives "500-", and (-1, 500) gives
    // "-500", which HTTP reads as the last 500 bytes.
    if (from == -1 && to == -1)
        return {};
    return (from == -1 ? std::string() : std::to_string(from)) + "-" +
           (to == -1 ? std::string() : std::to_string(to));
}

CURLcode CurlRequest::SetRange(int64_t from, int64_t to)
{
    std::string range = RangeText(from, to);
    // The flag is needed because an empty m_Range alone cannot tell "no range was applied" from
    // "nothing was set yet".
    if (m_RangeApplied && range == m_Range)
        return m_LastResult = CURLE_OK;
    m_Range = std::move(range);
    // Null, not an empty string, removes the range of an earlier request from a kept handle.
    m_RangeApplied = Set(CURLOPT_RANGE, m_Range.empty() ? nullptr : m_Range.c_str()) == CURLE_OK;
    return m_LastResult;
}

CURLcode CurlRequest::SetFollowLocation(bool follow)
{
    return SetChanged(CURLOPT_FOLLOWLOCATION, follow ? 1L : 0L, m_AppliedFollow);
}

CURLcode CurlRequest::SetProgressCallback(ProgressCallback callback)
{
    // The handle gets the address of the member, not of the callback passed in, so this object
    // must stay where it is; a new callback takes over at the same address.
    m_Progress = std::move(callback);
    if (Set(CURLOPT_XFERINFODATA, m_Progress ? static_cast<const void*>(&m_Progress) : nullptr) != CURLE_OK)
        return m_LastResult;
    return Set(CURLOPT_NOPROGRESS, m_Progress ? 0L : 1L);
}

CURLcode CurlRequest::SetHeaderCallback(HeaderCallback callback)
{
    // Without a callback the trampoline receives null and accepts each line.
    m_Header = std::move(callback);
    return Set(CURLOPT_HEADERDATA, m_Header ? static_cast<const void*>(&m_Header) : nullptr);
}

CURLcode CurlRequest::SetWriteCallback(WriteCallback callback)
{
    m_Write = std::move(callback);
    return Set(CURLOPT_WRITEDATA, m_Write ? static_cast<const void*>(&m_Write) : nullptr);
}

CURLcode CurlRequest::SetReadCallback(ReadCallback callback)
{
    m_Read = std::move(callback);
    return Set(CURLOPT_READDATA, m_Read ? static_cast<const void*>(&m_Read) : nullptr);
}

namespace
{
// The method a kept handle was given last, for CurlRequest::m_AppliedMethod.
enum : long
{
    // These are compared just with m_AppliedMethod and never reach libcurl; they must differ from
    // Applied::kUnknown.
    kMethodGet,
    kMethodHead,
    kMethodPost,
};
} // namespace

CURLcode CurlRequest::SetGet()
{
    // CURLOPT_HTTPGET also switches CURLOPT_NOBODY off, which is how a handle last used for HEAD
    // gets bodies again.
    if (m_AppliedMethod.value != kMethodGet)
        m_AppliedMethod.value = Set(CURLOPT_HTTPGET, 1L) == CURLE_OK ? kMethodGet : Applied::kUnknown;
    return ApplyPendingOptions();
}

CURLcode CurlRequest::SetHead()
{
    if (m_AppliedMethod.value != kMethodHead)
        m_AppliedMethod.value = Set(CURLOPT_NOBODY, 1L) == CURLE_OK ? kMethodHead : Applied::kUnknown;
    return ApplyPendingOptions();
}

CURLcode CurlRequest::SetPost(long size)
{
    // A post is set every time, with its size.
    m_AppliedMethod.value = Applied::kUnknown;
    Set(CURLOPT_POST, 1L);
    // The bare "Expect:" line keeps libcurl from sending "Expect: 100-continue" and waiting for
    // the answer before the body. It must be added before ApplyPendingOptions, which ends the list
    // at the cursor.
    AddHeader("Expect", "");
    // No body pointer is set, so libcurl fetches the body through the read callback; this is the
    // length it announces.
    Set(CURLOPT_POSTFIELDSIZE, size);
    return ApplyPendingOptions();
}

CURLcode CurlRequest::ApplyPendingOptions()
{
    // Each group is consumed once: the flag drops before the set, and a request that gives no new
    // value leaves the handle's last one in force.
    if (m_HasTimeout)
    {
        m_HasTimeout = false;
        if (SetChanged(CURLOPT_TIMEOUT_MS, m_TimeoutMs, m_AppliedTimeout) != CURLE_OK)
            return m_LastResult;
    }
    if (m_HasConnectTimeout)
    {
        m_HasConnectTimeout = false;
        if (SetChanged(CURLOPT_CONNECTTIMEOUT_MS, m_ConnectTimeoutMs, m_AppliedConnectTimeout) != CURLE_OK)
            return m_LastResult;
    }
    if (m_HasLowSpeed)
    {
        m_HasLowSpeed = false;
        if (SetChanged(CURLOPT_LOW_SPEED_LIMIT, m_LowSpeedLimit, m_AppliedLowSpeedLimit) != CURLE_OK ||
            SetChanged(CURLOPT_LOW_SPEED_TIME, m_LowSpeedTime, m_AppliedLowSpeedTime) != CURLE_OK)
            return m_LastResult;
    }
    // The kept lines past this request's own.
    if (*m_NextHeader)
    {
        // With three lines kept and two added, the cursor is at the second node's next field and
        // the third is freed. With none added, the whole list goes and m_Headers becomes null.
        curl_slist_free_all(*m_NextHeader);
        *m_NextHeader = nullptr;
        m_HeadersChanged = true;
    }
    // libcurl reads the list at each transfer, so an unchanged list need not be given again.
    if (!m_HeadersChanged && m_AppliedHeaders == m_Headers)
        return m_LastResult = CURLE_OK;
    // Must happen before the transfer starts, because the handle may still point at a freed first
    // node. On failure m_HeadersChanged stays true, so the next request tries again.
    if (Set(CURLOPT_HTTPHEADER, m_Headers) == CURLE_OK)
    {
        m_AppliedHeaders = m_Headers;
        m_HeadersChanged = false;
    }
    return m_LastResult;
}

int CurlRequest::GetResponseCode() const
{
    // 0 stands for no response code, either because none has arrived or because the query failed.
    long code = 0;
    return curl_easy_getinfo(m_Handle, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK ? static_cast<int>(code)
                                                                                  : 0;
}

unsigned CurlRequest::GetContentLength() const
{
    // libcurl reports -1 for an unknown length, which becomes 0 here, so callers cannot tell it
    // from an empty body.
    curl_off_t length = -1;
    curl_easy_getinfo(m_Handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return length < 0 ? 0u : static_cast<unsigned>(length);
}

unsigned CurlRequest::GetDownloadedSize() const
{
    curl_off_t size = 0;
    curl_easy_getinfo(m_Handle, CURLINFO_SIZE_DOWNLOAD_T, &size);
    return static_cast<unsigned>(size);
}

float CurlRequest::GetDownloadSpeed() const
{
    curl_off_t speed = 0;
    curl_easy_getinfo(m_Handle, CURLINFO_SPEED_DOWNLOAD_T, &speed);
    return static_cast<float>(speed);
}

float CurlRequest::GetTimeToFirstByte() const
{
    // Both times count from the start of the transfer, so the difference leaves name resolution
    // out: 250000 - 50000 microseconds gives 0.2 seconds.
    curl_off_t start = 0, lookup = 0; // microseconds
    curl_easy_getinfo(m_Handle, CURLINFO_STARTTRANSFER_TIME_T, &start);
    curl_easy_getinfo(m_Handle, CURLINFO_NAMELOOKUP_TIME_T, &lookup);
    return static_cast<float>(start - lookup) / 1e6f;
}

} // namespace netlib
