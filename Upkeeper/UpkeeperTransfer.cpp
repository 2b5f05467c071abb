#include "Upkeeper/UpkeeperTransfer.h"

#include "Upkeeper/UpkeeperCommonFunk.h"

#include <curl/curl.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace
{

// Keeps loopback requests off any proxy while honouring the hosts the environment already exempts.
std::string NoProxyList()
{
    std::string list = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"})
    {
        if (const char* value = std::getenv(name); value && *value)
        {
            list += ',';
            list += value;
        }
    }
    return list;
}

struct CurlDeleter
{
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

CurlHandle NewHandle()
{
    EnsureTransferLibrary();
    CurlHandle curl(curl_easy_init());
    if (curl)
        ApplyTransferDefaults(curl.get());
    return curl;
}

// libcurl's current progress interface, handed on to the updater's progress callback.
int TransferInfo(void* data, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t uploadTotal,
                 curl_off_t uploadNow)
{
    return progress_cb_func(data, static_cast<double>(downloadTotal), static_cast<double>(downloadNow),
                            static_cast<double>(uploadTotal), static_cast<double>(uploadNow));
}

void SetStallLimit(CURL* curl, long stallSeconds)
{
    if (stallSeconds <= 0)
        return;
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stallSeconds);
}

TransferResult Perform(CURL* curl, char* errorBuffer, long stallSeconds = 0)
{
    TransferResult result;
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    if (code == CURLE_OPERATION_TIMEDOUT && stallSeconds > 0)
        result.error = "nothing arrived for " + std::to_string(stallSeconds) + " seconds";
    else if (code != CURLE_OK)
        result.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    else if (result.status >= 400)
        result.error = "HTTP status " + std::to_string(result.status);
    else
        result.ok = true;
    return result;
}

struct LimitedBody
{
    std::string* body;
    size_t maxBytes;
};

size_t WriteLimited(void* data, size_t itemSize, size_t itemCount, void* target)
{
    LimitedBody* limited = static_cast<LimitedBody*>(target);
    const size_t length = itemSize * itemCount;
    if (length > limited->maxBytes - limited->body->size())
        return 0; // ends the transfer: more than any signature needs
    limited->body->append(static_cast<const char*>(data), length);
    return length;
}

struct LimitedFile
{
    void* file;
    uint64_t maxBytes; // 0: none
    uint64_t written = 0;
    bool tooLarge = false;
};

size_t WriteLimitedFile(void* data, size_t itemSize, size_t itemCount, void* target)
{
    LimitedFile* limited = static_cast<LimitedFile*>(target);
    const uint64_t length = static_cast<uint64_t>(itemSize) * itemCount;
    if (limited->maxBytes != 0 && length > limited->maxBytes - limited->written)
    {
        limited->tooLarge = true;
        return 0; // ends the transfer before the disk fills
    }
    limited->written += length;
    return WriteToFileCallback(data, itemSize, itemCount, limited->file) * itemSize;
}

} // namespace

void EnsureTransferLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void ApplyTransferDefaults(void* handle)
{
    CURL* curl = static_cast<CURL*>(handle);
    // libcurl copies option strings, so the list may go when this returns.
    const std::string noProxy = NoProxyList();
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, noProxy.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
}

TransferResult DownloadToFile(void* handle, const std::string& url, void* file, ZMQClient* busClient,
                              uint64_t maxBytes, long stallSeconds)
{
    CURL* curl = static_cast<CURL*>(handle);
    ApplyTransferDefaults(curl);
    char errorBuffer[CURL_ERROR_SIZE] = {};
    LimitedFile limited{file, maxBytes};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteLimitedFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &limited);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &TransferInfo);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, busClient);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    SetStallLimit(curl, stallSeconds);
    TransferResult result = Perform(curl, errorBuffer, stallSeconds);
    if (limited.tooLarge)
        result = {false, result.status,
                  "the package is larger than the limit of " + std::to_string(maxBytes) + " bytes"};
    // The buffer goes with this frame; the caller may still use the handle.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    return result;
}

TransferResult FetchBytes(const std::string& url, std::string& body, size_t maxBytes, long stallSeconds)
{
    body.clear();
    char errorBuffer[CURL_ERROR_SIZE] = {}; // outlives the handle
    CurlHandle curl = NewHandle();
    if (!curl)
        return {false, 0, "no transfer handle"};
    LimitedBody limited{&body, maxBytes};
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &WriteLimited);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &limited);
    SetStallLimit(curl.get(), stallSeconds);
    return Perform(curl.get(), errorBuffer, stallSeconds);
}

double GetDownloadSize(const std::string& url)
{
    char errorBuffer[CURL_ERROR_SIZE] = {}; // outlives the handle
    CurlHandle curl = NewHandle();
    if (!curl)
        return -1;
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_HEADER, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_NOBODY, 1L);
    const TransferResult result = Perform(curl.get(), errorBuffer);
    if (!result.ok)
        return -1;
    curl_off_t length = -1;
    if (curl_easy_getinfo(curl.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0)
        return -1;
    return static_cast<double>(length);
}
