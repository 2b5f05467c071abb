/*
 * Signs queries and bodies with the hex MD5 of their data followed by a secret, so both ends must
 * hash the same bytes in the same order.
 */
#include "profilelib/RequestSignature.h"

#include "netlib/Digests.h"

#include <algorithm>
#include <vector>

namespace profilelib
{

namespace
{

std::string Md5Hex(const void* head, unsigned int size, const std::string& secret)
{
    netlib::NetworkData state;
    state.Allocate(netlib::Md5::ContextSize());
    netlib::Md5::Init(state);
    netlib::Md5::Update(state, head, size);
    netlib::Md5::Update(state, secret.data(), static_cast<unsigned int>(secret.size()));
    return netlib::ToHexString(netlib::Md5::Finish(state));
}

} // namespace

std::string QuerySignature(const netlib::converters::HttpGetQuery& query, const std::string& secret)
{
    // Values are joined in sorted key order without keys or separators: action=update,
    // appid=fenrik, uid=u1 gives updatefenriku1.
    std::vector<std::string> keys = query.GetKeys();
    std::sort(keys.begin(), keys.end());
    std::string text;
    for (const std::string& key : keys)
        text += query.GetValue(key);
    return Md5Hex(text.data(), static_cast<unsigned int>(text.size()), secret);
}

void SignQuery(netlib::converters::HttpGetQuery& query, const std::string& secret)
{
    // Hashed before "hash" is set, as a value already there would enter the text.
    const std::string hash = QuerySignature(query, secret);
    query["hash"] = hash;
}

std::string BodySignature(const netlib::NetworkData& body, const std::string& secret)
{
    return Md5Hex(body.GetData(), body.GetSize(), secret);
}

} // namespace profilelib
