#pragma once
// One libcurl easy handle with the options every netlib transfer has (callbacks, TLS peer and host
// checks against the trust store, the User-Agent) and the per-request ones the transfer context sets.

#include <curl/curl.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace netlib
{

class CurlRequest
{
public:
    using ReadCallback = std::function<unsigned(void*, unsigned)>;
    using WriteCallback = std::function<unsigned(const void*, unsigned)>;
    using HeaderCallback = std::function<bool(std::string_view)>; // one line, line end included
    using ProgressCallback = std::function<int(unsigned, unsigned)>;

    CurlRequest() = default;
    ~CurlRequest();
    CurlRequest(const CurlRequest&) = delete;
    CurlRequest& operator=(const CurlRequest&) = delete;

    // Makes the handle; a request that already has one (kept from its earlier transfer) keeps it with
    // its options, so connection and DNS caches stay warm and nothing is allocated.
    bool Init();
    CURLcode SetUrl(const std::string& url);
    // Starts the request's header lines again. The lines of the previous request are kept while the
    // new ones equal them, and the rest is dropped when the options are applied.
    void ClearHeaders();
    // "name: value", or "name:" for an empty value (which suppresses libcurl's own header of that name).
    void AddHeader(const std::string& name, const std::string& value);
    void SetTimeoutMs(long ms);
    void SetConnectTimeoutMs(long ms);
    void SetLowSpeed(long bytesPerSecond, long seconds);
    CURLcode SetTcpKeepalive(bool enable, unsigned idleDelay, unsigned interval);
    CURLcode SetRange(int64_t from, int64_t to);
    CURLcode SetFollowLocation(bool follow);
    CURLcode SetProgressCallback(ProgressCallback callback);
    CURLcode SetHeaderCallback(HeaderCallback callback);
    CURLcode SetWriteCallback(WriteCallback callback);
    CURLcode SetReadCallback(ReadCallback callback);
    CURLcode SetGet();
    CURLcode SetHead();
    CURLcode SetPost(long size);
    CURLcode ApplyPendingOptions();

    int GetResponseCode() const;
    unsigned GetContentLength() const;
    unsigned GetDownloadedSize() const;
    float GetDownloadSpeed() const;
    float GetTimeToFirstByte() const; // seconds from the end of name resolution to the first byte

    CURL* GetHandle() const { return m_Handle; }
    CURLcode GetLastResult() const { return m_LastResult; }
    // The header lines as they will be sent (for tests).
    const curl_slist* GetHeaderList() const { return m_Headers; }

    // The platform banner without ( ) < > @ , ; : \ " / [ ] ? = { } and NUL.
    static std::string UserAgent();
    // The range text: "a-b", "a-", "-b", or "" for no range.
    static std::string RangeText(int64_t from, int64_t to);

private:
    CURLcode Set(CURLoption option, long value);
    CURLcode Set(CURLoption option, const void* value);
    // For the per-request options a kept handle mostly has already: set only when the value differs
    // from the one the handle was given.
    struct Applied
    {
        long value = kUnknown;
        static constexpr long kUnknown = -0x7fffffffL;
    };
    CURLcode SetChanged(CURLoption option, long value, Applied& applied);

    CURL* m_Handle = nullptr;
    CURLcode m_LastResult = CURLE_OK;
    curl_slist* m_Headers = nullptr;
    curl_slist** m_NextHeader = &m_Headers;       // where the next line goes
    const curl_slist* m_AppliedHeaders = nullptr; // the list the handle was given
    bool m_HeadersChanged = true;                 // since then
    std::string m_Url;                            // the handle's
    unsigned long m_TrustStoreGeneration = 0;     // of the trust store path the handle was given
    bool m_HasTimeout = false;
    long m_TimeoutMs = 0;
    bool m_HasConnectTimeout = false;
    long m_ConnectTimeoutMs = 0;
    bool m_HasLowSpeed = false;
    long m_LowSpeedLimit = 0;
    long m_LowSpeedTime = 0;
    std::string m_Range;
    bool m_RangeApplied = false; // the handle has m_Range
    Applied m_AppliedTimeout, m_AppliedConnectTimeout, m_AppliedLowSpeedLimit, m_AppliedLowSpeedTime,
        m_AppliedKeepalive, m_AppliedKeepIdle, m_AppliedKeepInterval, m_AppliedFollow, m_AppliedMethod;
    ReadCallback m_Read;
    WriteCallback m_Write;
    HeaderCallback m_Header;
    ProgressCallback m_Progress;
};

} // namespace netlib
