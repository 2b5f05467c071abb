#include "netlib/Url.h"

#include <curl/curl.h>

#include <charconv>
#include <memory>

namespace netlib
{

namespace
{

struct UrlDeleter
{
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// A part of the URL; empty when it has none.
std::string Part(CURLU* url, CURLUPart part, unsigned int flags = 0)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK || text == nullptr)
        return {};
    std::string value(text);
    curl_free(text);
    return value;
}

UrlHandle Parse(const std::string& url)
{
    UrlHandle handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return nullptr;
    return handle;
}

} // namespace

std::string ResolveUrl(const std::string& base, const std::string& reference)
{
    UrlHandle url = Parse(base);
    if (!url)
        return {};
    // libcurl takes an empty reference, or a fragment alone, for a relative path; RFC 3986 for the
    // base itself. The fragment is dropped in any case.
    const std::string target = reference.substr(0, reference.find('#'));
    if (!target.empty() && curl_url_set(url.get(), CURLUPART_URL, target.c_str(), 0) != CURLUE_OK)
        return {};
    if (curl_url_set(url.get(), CURLUPART_FRAGMENT, nullptr, 0) != CURLUE_OK)
        return {};
    // Read once more: a host that came from the reference in percent-encoding (such as "//%35") is
    // only normalised ("0.0.0.5") when the whole URL is parsed, as the transfer will parse it.
    UrlHandle normal = Parse(Part(url.get(), CURLUPART_URL));
    return normal ? Part(normal.get(), CURLUPART_URL) : std::string();
}

std::optional<UrlAddress> ParseUrlAddress(const std::string& url)
{
    UrlHandle handle = Parse(url);
    if (!handle)
        return std::nullopt;
    UrlAddress address;
    address.scheme = Part(handle.get(), CURLUPART_SCHEME);
    address.host = Part(handle.get(), CURLUPART_HOST);
    if (address.host.size() >= 2 && address.host.front() == '[' && address.host.back() == ']')
    {
        address.host = address.host.substr(1, address.host.size() - 2);
        address.ipv6 = true;
    }
    if (address.host.empty())
        return std::nullopt;
    address.portNamed = !Part(handle.get(), CURLUPART_PORT).empty();
    const std::string port = Part(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!port.empty())
    {
        const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), address.port);
        if (ec != std::errc() || end != port.data() + port.size())
            return std::nullopt;
    }
    return address;
}

} // namespace netlib
