#pragma once
// Reading signed request queries in tests: the key=value pairs in order with their values decoded, and
// MD5 computed with OpenSSL directly. Header-only; the test program links OpenSSL's libcrypto and netlib
// (with libcurl).

#include "netlib/NetworkData.h"

#include <curl/curl.h>
#include <openssl/evp.h>

#include <string>
#include <utility>
#include <vector>

namespace testing_support
{

inline std::string Md5HexForTest(const std::string& text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
    return netlib::ToHexString(digest, size);
}

// As the peers' servers read a value: libcurl's decoding, "+" left as it is.
inline std::string PercentDecode(const std::string& text)
{
    if (text.empty())
        return {};
    int length = 0;
    char* decoded = curl_easy_unescape(nullptr, text.data(), static_cast<int>(text.size()), &length);
    if (decoded == nullptr)
        return text;
    std::string out(decoded, static_cast<size_t>(length));
    curl_free(decoded);
    return out;
}

using QueryPairs = std::vector<std::pair<std::string, std::string>>;

// Key and decoded value of each pair, in order; a bare key has the empty value.
inline QueryPairs ParseQuery(const std::string& query)
{
    QueryPairs out;
    if (query.empty())
        return out;
    size_t start = 0;
    while (start <= query.size())
    {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string pair = query.substr(start, end - start);
        const size_t equals = pair.find('=');
        if (equals == std::string::npos)
            out.emplace_back(pair, "");
        else
            out.emplace_back(pair.substr(0, equals), PercentDecode(pair.substr(equals + 1)));
        start = end + 1;
    }
    return out;
}

inline std::string QueryValue(const std::string& query, const std::string& key)
{
    for (const auto& [k, v] : ParseQuery(query))
        if (k == key)
            return v;
    return {};
}

} // namespace testing_support
