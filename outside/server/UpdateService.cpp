// The update service. updates/<class>/<code>/chain.json holds the steps
//   {"steps": [{"from": "0.0.0", "version": "1.0", "package": "1.0.zip"}, ...]}
// and the packages with their signature files beside it. "next_update" answers the step whose "from"
// is the asked version (versions compare as exact texts) and an empty object when there is none.

#include "outside/server/Services.h"

#include <filesystem>

namespace outside
{

namespace
{

// Starts at 1 to skip the leading slash and keeps empty segments, the one after a trailing slash
// included. "/app/x/next_update/" gives "app", "x", "next_update" and "", while an empty path
// gives no segments.
std::vector<std::string> Segments(const std::string& path)
{
    std::vector<std::string> out;
    size_t start = 1;
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        out.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

} // namespace

// The query form needs its trailing slash, which is the empty fourth segment. A package path needs
// at least "packages", class, code and file name.
bool UpdateService::Handles(const std::string& path) const
{
    const auto segments = Segments(path);
    if (segments.size() == 4 && segments[2] == "next_update" && segments[3].empty())
        return true;
    return segments.size() >= 4 && segments[0] == "packages";
}

// Relies on Handles having accepted the path: the segments are indexed, and the "/packages/"
// prefix is cut off, without another check of the length.
HttpReply UpdateService::Handle(const HttpLoggedRequest& request) const
{
    if (request.method != "GET" && request.method != "HEAD")
        return ErrorReply(405, "only GET and HEAD");
    const auto segments = Segments(request.path);
    // Tested first, so "packages" cannot serve as a class name for "next_update".
    if (segments[0] == "packages")
    {
        const std::string relative = request.path.substr(std::string("/packages/").size());
        const auto path = SafePathBelow(m_Context.dataFolder + "/updates", relative);
        std::error_code ec;
        if (!path)
            return ErrorReply(400, "bad path");
        // The chain file lies among the packages but is not handed out; it gets the same 404 as a
        // missing file. The manifests and signatures beside it are served like packages.
        if (std::filesystem::path(*path).filename() == "chain.json" ||
            !std::filesystem::is_regular_file(*path, ec))
            return ErrorReply(404, "not found");
        HttpReply reply;
        reply.file = *path;
        reply.Header("Content-Type", "application/octet-stream");
        return reply;
    }
    return NextUpdate(request, segments[0], segments[1]);
}

HttpReply UpdateService::NextUpdate(const HttpLoggedRequest& request, const std::string& appClass,
                                    const std::string& appCode) const
{
    // Class and code come straight from the URL, so the folder is obtained through SafePathBelow,
    // and a refusal answers 400.
    const auto folder = SafePathBelow(m_Context.dataFolder + "/updates", appClass + "/" + appCode);
    const auto query = ParseQuery(request.query);
    if (!folder || !query)
        return ErrorReply(400, "bad class, code or query");
    if (!HasQueryValue(*query, "version"))
        return ErrorReply(400, "\"version\" is required");
    const std::string version = QueryValue(*query, "version");
    const std::string chainPath = *folder + "/chain.json";
    // The chain is read anew for each request, so a step added by AddUpdate counts without a
    // restart.
    const auto text = ReadFileText(chainPath);
    if (!text)
        return ErrorReply(404, "no update chain");
    const auto chain = ParseJson(*text);
    if (!chain || !chain->isObject() || !(*chain)["steps"].isArray())
        return ErrorReply(500, "malformed chain.json");
    // The first matching step ends the scan. A malformed step before it answers 500, while one
    // after it goes unnoticed.
    for (const Json::Value& step : (*chain)["steps"])
    {
        if (!step.isObject() || !step["from"].isString() || !step["version"].isString() ||
            !step["package"].isString())
            return ErrorReply(500, "malformed step in chain.json");
        if (step["from"].asString() != version)
            continue;
        // The link leads back to the packages branch of Handle, which looks below the same updates
        // folder.
        std::string link =
            m_Context.baseUrl + "/packages/" + appClass + "/" + appCode + "/" + step["package"].asString();
        Json::Value reply(Json::objectValue);
        reply["update"]["version"] = step["version"];
        reply["update"]["link"] = link;
        return JsonReply(200, reply);
    }
    // Having no step for this version is a normal answer with status 200, unlike the 404 for a
    // missing chain.
    return JsonReply(200, Json::Value(Json::objectValue));
}

} // namespace outside
