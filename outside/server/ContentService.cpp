#include "outside/server/Services.h"

#include <filesystem>

namespace outside
{

namespace
{

// The placeholder that content lists hold in place of the server's own address, so a tree made once
// serves from any port.
constexpr const char* kContentUrlPlaceholder = "$(ContentUrl)";

std::string ContentTypeOf(const std::string& path)
{
    struct Type
    {
        const char* extension;
        const char* type;
    };
    static const Type kTypes[] = {
        {".xml", "application/xml"}, {".json", "application/json"}, {".txt", "text/plain"},
        {".png", "image/png"},       {".jpg", "image/jpeg"},        {".ogg", "audio/ogg"},
        {".zip", "application/zip"}, {".html", "text/html"},
    };
    const std::string extension = std::filesystem::path(path).extension().string();
    for (const Type& t : kTypes)
        if (extension == t.extension)
            return t.type;
    return "application/octet-stream";
}

} // namespace

HttpReply ErrorReply(int httpStatus, const std::string& message)
{
    HttpReply reply(httpStatus, message + "\n");
    reply.Header("Content-Type", "text/plain");
    return reply;
}

HttpReply ContentService::Handle(const HttpLoggedRequest& request, const std::string& relative) const
{
    if (request.method != "GET" && request.method != "HEAD")
        return ErrorReply(405, "only GET and HEAD");
    const std::string root = m_Context.dataFolder + "/content";
    const auto path = SafePathBelow(root, relative);
    if (!path)
        return ErrorReply(400, "bad path");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec))
        return ErrorReply(404, "not found");

    HttpReply reply;
    reply.Header("Content-Type", ContentTypeOf(*path));
    if (relative.rfind("XML/", 0) == 0)
    {
        auto text = ReadFileText(*path);
        if (!text)
            return ErrorReply(500, "cannot read");
        const std::string url = m_Context.baseUrl + "/content";
        const std::string placeholder = kContentUrlPlaceholder;
        for (size_t at = text->find(placeholder); at != std::string::npos;
             at = text->find(placeholder, at + url.size()))
            text->replace(at, placeholder.size(), url);
        reply.body = std::move(*text);
    }
    else
        reply.file = *path;
    return reply;
}

} // namespace outside
