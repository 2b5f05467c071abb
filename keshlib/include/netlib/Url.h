#pragma once
// URLs as libcurl reads them, so that what the code resolves or checks is what its transfers use.

#include <cstdint>
#include <optional>
#include <string>

namespace netlib
{

// `reference` (such as a "Location" header) resolved against the absolute URL `base` (RFC 3986,
// section 5): a relative path replaces the base's last segment, dot segments are removed, a query
// alone keeps the base's path, "//host/..." keeps the base's scheme, the scheme is lower-cased and the
// fragment dropped (it is never sent). An empty reference, or a fragment alone, is the base. Empty
// when either does not parse (such as "https:other", or a port out of range).
std::string ResolveUrl(const std::string& base, const std::string& reference);

struct UrlAddress
{
    std::string scheme; // lower case
    std::string host;   // an IPv6 address without its brackets
    uint16_t port = 0;  // the one named, else the scheme's default (0 when it has none)
    bool portNamed = false;
    bool ipv6 = false;
};

// Scheme, host and port of an absolute URL; user info, path, query and fragment are not looked at.
// Empty when it does not parse or has no host.
std::optional<UrlAddress> ParseUrlAddress(const std::string& url);

} // namespace netlib
