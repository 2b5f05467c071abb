// The save synchronisation server: "get_save" answers the player's whole document, "update" applies
// the body's "$set" when the client's "version" is the stored one and answers the conflict (500, with
// the stored data and version) otherwise. Every query is signed with the sync secret, the update body
// carries its signature in "X-Content-DSA", and every reply is signed the same way.

#include "outside/server/Services.h"

#include "netlib/NetworkData.h"
#include "netlib/converters/HttpGetQuery.h"
#include "profilelib/RequestSignature.h"

namespace outside
{

namespace
{

// These values go into the body's "status" and are separate from the HTTP status. A conflict and a
// missing save both travel with HTTP 200, a bad signature pairs 401 with HTTP 403, and a failed
// store pairs 503 with HTTP 500.
constexpr int kOkStatus = 0;
constexpr int kConflictStatus = 500;
constexpr int kNoPackageStatus = 501;
constexpr int kBadRequestStatus = 400;
constexpr int kBadSignatureStatus = 401;
constexpr int kStoreFailedStatus = 503;
// The limit handed to Gunzip: 64 << 20 is 67,108,864 bytes.
constexpr size_t kMaxUnpackedBody = 64u << 20;

// Builds only the inner object; Answer puts it under "Response" and signs it.
Json::Value Failure(int status, const std::string& message)
{
    Json::Value response(Json::objectValue);
    response["status"] = status;
    response["message"] = message;
    return response;
}

// A "package_versions" value: package id -> device id -> unsigned version.
bool IsPackageVersions(const Json::Value& value)
{
    // Empty objects pass at both levels, so {} and {"pkg": {}} are accepted, while a device value
    // of -1, 1.5 or "3" fails.
    if (!value.isObject())
        return false;
    for (const auto& name : value.getMemberNames())
    {
        const Json::Value& devices = value[name];
        if (!devices.isObject())
            return false;
        for (const auto& device : devices.getMemberNames())
            if (!devices[device].isUInt64())
                return false;
    }
    return true;
}

} // namespace

// The query's pairs, checked: no key twice, "hash" last and equal to the signature of the others.
// On success `out` holds the pairs without "hash".
bool CheckSignedQuery(const std::string& queryText, const std::string& secret, QueryPairs& out,
                      std::string& problem)
{
    // `out` must come in empty, because the duplicate check below searches it. After a failure it
    // may still hold the pairs read so far.
    const auto pairs = ParseQuery(queryText);
    if (!pairs)
    {
        problem = "malformed query";
        return false;
    }
    netlib::converters::HttpGetQuery query;
    std::string hash;
    bool hasHash = false;
    for (const auto& [key, value] : *pairs)
    {
        // Tested before the key is looked at, so a second "hash" is refused here as well. In
        // "a=1&hash=X&b=2" the pair b=2 triggers it.
        if (hasHash)
        {
            problem = "\"hash\" must be the last parameter";
            return false;
        }
        if (key == "hash")
        {
            hasHash = true;
            hash = value;
            continue;
        }
        // QueryValue returns the first match, so a repeated key would carry a signed value that no
        // reader sees.
        for (const auto& seen : out)
            if (seen.first == key)
            {
                problem = "parameter \"" + key + "\" given twice";
                return false;
            }
        query.SetValue(key, value);
        out.emplace_back(key, value);
    }
    // A missing hash and a wrong one give the same text. Handle compares `problem` with exactly
    // this text to choose its status, so the two places must change together.
    if (!hasHash || hash != profilelib::QuerySignature(query, secret))
    {
        problem = "invalid hash";
        return false;
    }
    return true;
}

// An absent key and a key with an empty value both give an empty string. Callers that must tell
// them apart ask HasQueryValue first.
std::string QueryValue(const QueryPairs& pairs, const std::string& key)
{
    for (const auto& [k, v] : pairs)
        if (k == key)
            return v;
    return {};
}

bool HasQueryValue(const QueryPairs& pairs, const std::string& key)
{
    for (const auto& p : pairs)
        if (p.first == key)
            return true;
    return false;
}

// The signature is taken over the serialised body, so the body must not change after this point.
// Handle, GetSave and Update build their replies here, errors included, which is what keeps them
// all signed.
HttpReply SyncService::Answer(int httpStatus, const Json::Value& response) const
{
    Json::Value root(Json::objectValue);
    root["Response"] = response;
    HttpReply reply = JsonReply(httpStatus, root);
    reply.Header("X-Content-DSA",
                 profilelib::BodySignature(netlib::NetworkData(reply.body), m_Context.syncSecret));
    return reply;
}

// One folder per application and one file per player. Update creates the folder part with the same
// expression before it writes, so a change of layout has to be made in both places.
std::string SyncService::DocumentPath(const std::string& appId, const std::string& uid) const
{
    return m_Context.dataFolder + "/sync/" + FileNameFor(appId) + "/" + FileNameFor(uid) + ".json";
}

HttpReply SyncService::Handle(const HttpLoggedRequest& request)
{
    QueryPairs query;
    std::string problem;
    // Nothing is read from the query until its signature has been checked. A bad hash answers HTTP
    // 403, and the other query problems answer 400.
    if (!CheckSignedQuery(request.query, m_Context.syncSecret, query, problem))
        return Answer(problem == "invalid hash" ? 403 : 400,
                      Failure(problem == "invalid hash" ? kBadSignatureStatus : kBadRequestStatus, problem));
    const std::string action = QueryValue(query, "action");
    const std::string appId = QueryValue(query, "appid");
    const std::string uid = QueryValue(query, "uid");
    // An empty value counts as missing, since QueryValue does not distinguish the two.
    if (appId.empty() || uid.empty())
        return Answer(400, Failure(kBadRequestStatus, "\"appid\" and \"uid\" are required"));
    if (action == "get_save" && request.method == "GET")
        return GetSave(appId, uid);
    if (action == "update" && request.method == "POST")
    {
        if (!HasQueryValue(query, "version"))
            return Answer(400, Failure(kBadRequestStatus, "\"version\" is required"));
        return Update(request, appId, uid, QueryValue(query, "version"));
    }
    return Answer(400, Failure(kBadRequestStatus, "unknown action \"" + action + "\" for " + request.method));
}

HttpReply SyncService::GetSave(const std::string& appId, const std::string& uid)
{
    std::optional<Json::Value> document;
    {
        // Update holds the same mutex while it writes, so a half-written document is not read
        // here. The reply is built after the lock is released.
        std::lock_guard lock(m_Mutex);
        if (auto text = ReadFileText(DocumentPath(appId, uid)))
            document = ParseJson(*text);
    }
    // A player without a save is a normal case: the reply is HTTP 200 with 501 in the body.
    if (!document || !(*document)["data"].isObject())
        return Answer(200, Failure(kNoPackageStatus, "no saved data"));
    Json::Value response(Json::objectValue);
    response["status"] = kOkStatus;
    response["data"] = (*document)["data"];
    response["version_info"]["version"] = (*document)["version"].asUInt64();
    return Answer(200, response);
}

HttpReply SyncService::Update(const HttpLoggedRequest& request, const std::string& appId,
                              const std::string& uid, const std::string& versionText)
{
    // The checks run from cheap to costly, and none of them touches the stored document. The mutex
    // is taken only once the request is known to be well formed.
    const auto version = ParseUnsigned(versionText);
    if (!version)
        return Answer(400, Failure(kBadRequestStatus, "\"version\" is not an unsigned number"));
    // The signature covers the body as it was received, so for gzip it is taken over the
    // compressed bytes. It must therefore be checked before the body is unpacked.
    if (!request.HasHeader("X-Content-DSA") ||
        request.Header("X-Content-DSA") !=
            profilelib::BodySignature(netlib::NetworkData(request.body), m_Context.syncSecret))
        return Answer(403, Failure(kBadSignatureStatus, "invalid body signature"));
    std::string body = request.body;
    const std::string encoding = request.Header("Content-Encoding");
    if (encoding == "gzip")
    {
        auto unpacked = Gunzip(body, kMaxUnpackedBody);
        if (!unpacked)
            return Answer(400, Failure(kBadRequestStatus, "body does not unpack"));
        body = std::move(*unpacked);
    }
    else if (!encoding.empty())
        return Answer(400, Failure(kBadRequestStatus, "unsupported Content-Encoding"));
    const auto parsed = ParseJson(body);
    // An empty "$set" is refused, so the version does not advance for an update that carries
    // nothing.
    if (!parsed || !parsed->isObject() || !(*parsed)["$set"].isObject() || (*parsed)["$set"].empty())
        return Answer(400, Failure(kBadRequestStatus, "the body must be {\"$set\": {...}}"));
    const Json::Value& set = (*parsed)["$set"];
    // Only this member has its shape checked; the other members of "$set" are stored as they come.
    if (set.isMember("package_versions") && !IsPackageVersions(set["package_versions"]))
        return Answer(400, Failure(kBadRequestStatus, "malformed \"package_versions\""));

    // The lock spans reading, comparing and writing. If two clients both send version 4, the first
    // stores 5 and the second then finds 5 and gets the conflict; with a shorter lock both could
    // pass the comparison.
    std::lock_guard lock(m_Mutex);
    const std::string path = DocumentPath(appId, uid);
    Json::Value document(Json::objectValue);
    if (auto text = ReadFileText(path))
        if (auto stored = ParseJson(*text); stored && stored->isObject())
            document = *stored;
    if (!document["data"].isObject())
        document["data"] = Json::Value(Json::objectValue);
    // A player with no document yet has version 0, so the first update must carry "version=0".
    const unsigned long long stored = document["version"].isUInt64() ? document["version"].asUInt64() : 0;
    if (*version != stored)
    {
        Json::Value response(Json::objectValue);
        response["status"] = kConflictStatus;
        response["data"] = document["data"];
        response["version_info"]["version"] = static_cast<Json::UInt64>(stored);
        return Answer(200, response);
    }
    // The merge is one level deep: a named member is replaced whole and the rest stay. With data
    // {"a": {"x": 1}, "b": 2}, a "$set" of {"a": {"y": 3}} leaves {"a": {"y": 3}, "b": 2}.
    for (const auto& name : set.getMemberNames())
        document["data"][name] = set[name];
    document["version"] = static_cast<Json::UInt64>(stored + 1);
    if (!MakeFolders(m_Context.dataFolder + "/sync/" + FileNameFor(appId)) ||
        !WriteFileText(path, JsonText(document)))
        return Answer(500, Failure(kStoreFailedStatus, "cannot store the document"));
    // Success returns the new version without the data; the client sends this number with its next
    // update.
    Json::Value response(Json::objectValue);
    response["status"] = kOkStatus;
    response["version_info"]["version"] = static_cast<Json::UInt64>(stored + 1);
    return Answer(200, response);
}

} // namespace outside
