// The platform's side of a notice: one signed POST.
#include "outside/sales/SaleNotice.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace outside
{

namespace
{

constexpr long kConnectTimeoutMs = 2000;
constexpr long kTimeoutMs = 5000;

size_t Discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

} // namespace

int PostSaleNotice(const std::string& url, const std::string& secret, const std::string& body,
                   std::string& error)
{
    static std::once_flag s_Init;
    std::call_once(s_Init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    const std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
    {
        error = "no curl handle";
        return 0;
    }
    const std::string signature = std::string(kSaleSignatureHeader) + ": " + SignSaleNotice(body, secret);
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    headers = curl_slist_append(headers, signature.c_str());
    const std::unique_ptr<curl_slist, void (*)(curl_slist*)> owned(headers, curl_slist_free_all);
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, kTimeoutMs);
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Discard);
    const CURLcode code = curl_easy_perform(curl.get());
    if (code != CURLE_OK)
    {
        error = curl_easy_strerror(code);
        return 0;
    }
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    return static_cast<int>(status);
}

} // namespace outside
