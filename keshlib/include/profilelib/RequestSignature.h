#pragma once
// The request signing shared by the sync and leaderboard clients.
//
// A query's "hash" is the lower-case hex MD5 of the raw (unescaped) values of the parameters already
// present, taken in ascending byte order of their keys, followed by the secret; it is appended as the
// last parameter. A body's signature is the lower-case hex MD5 of its bytes followed by the secret.
// The secret and the text it is hashed with never leave these functions.

#include "netlib/NetworkData.h"
#include "netlib/converters/HttpGetQuery.h"

#include <string>

namespace profilelib
{

std::string QuerySignature(const netlib::converters::HttpGetQuery& query, const std::string& secret);
// Appends "hash" = QuerySignature(query, secret).
void SignQuery(netlib::converters::HttpGetQuery& query, const std::string& secret);
std::string BodySignature(const netlib::NetworkData& body, const std::string& secret);

} // namespace profilelib
