#pragma once
// Helpers shared by the services of the stand-in server: reading queries, safe names and paths below
// the data folder, JSON replies, the settings file.

#include "testing/httpserver/TestHttpServer.h"

#include <json/value.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace outside
{

using testing_support::HttpLoggedRequest;
using testing_support::HttpReply;

using QueryPairs = std::vector<std::pair<std::string, std::string>>;

// Percent-decodes `text` ("+" is a space); nullopt for a "%" not followed by two hex digits.
std::optional<std::string> PercentDecode(const std::string& text);
// The key=value pairs of a query in order, decoded; nullopt when a pair does not decode.
std::optional<QueryPairs> ParseQuery(const std::string& query);

// A name made safe for one file name: bytes outside [A-Za-z0-9_-] become "%XX", so "." and ".."
// cannot come out and two names never collide. Empty names stay empty (callers refuse them).
std::string FileNameFor(const std::string& name);

// `relative` (a URL path below a route, still percent-encoded) joined to `folder`, or nullopt when it
// is empty, absolute, holds "." or ".." segments, a backslash, a NUL or an empty segment, or when the
// existing file it names resolves (through links) outside `folder`.
std::optional<std::string> SafePathBelow(const std::string& folder, const std::string& relative);

// Compact JSON text of `value`.
std::string JsonText(const Json::Value& value);
// Parses `text` as JSON (bounded_json::ReadJson); nullopt when it does not parse or nests too deep.
std::optional<Json::Value> ParseJson(const std::string& text);

// A JSON reply with the given HTTP status.
HttpReply JsonReply(int httpStatus, const Json::Value& value);

// "key = value" lines; "#" starts a comment line. Unknown keys are kept; malformed lines are reported
// in `errors`.
std::map<std::string, std::string> ReadSettingsFile(const std::string& path,
                                                    std::vector<std::string>& errors);

// Reads and writes whole files; writes go through a temporary file renamed over the old one.
std::optional<std::string> ReadFileText(const std::string& path);
bool WriteFileText(const std::string& path, const std::string& text);
// Creates `folder` and its missing parents.
bool MakeFolders(const std::string& folder);

// Parses an unsigned decimal number (digits only, no sign, fits 64 bits).
std::optional<unsigned long long> ParseUnsigned(const std::string& text);

// Every text of `value` with "$(ServerUrl)" replaced by `baseUrl`, so that scripted data can point at
// this server's own pictures.
Json::Value ExpandServerUrl(const Json::Value& value, const std::string& baseUrl);

// Unpacks gzip data; nullopt when it is not gzip or unpacks to more than `limit` bytes.
std::optional<std::string> Gunzip(const std::string& data, size_t limit);

} // namespace outside
