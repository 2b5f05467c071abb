#include "outside/server/Common.h"

#include "BoundedJson/BoundedJson.h"
#include "kesh/common/GZipUtils.h"
#include "os/file.h"

#include <curl/curl.h>
#include <json/writer.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace outside
{

namespace
{

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

} // namespace

// libcurl decodes; a "%" without two hexadecimal digits, which it would keep as written, makes the
// text bad here.
static std::optional<std::string> Decode(const std::string& text, bool plusIsSpace)
{
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 3))
        if (at + 2 >= text.size() || HexDigit(text[at + 1]) < 0 || HexDigit(text[at + 2]) < 0)
            return std::nullopt;
    if (text.empty())
        return std::string();
    if (text.size() > static_cast<size_t>(INT_MAX))
        return std::nullopt;
    // Spaces before decoding, so that an encoded plus (%2B) stays a plus.
    std::string spaced = text;
    if (plusIsSpace)
        std::replace(spaced.begin(), spaced.end(), '+', ' ');
    int length = 0;
    char* decoded = curl_easy_unescape(nullptr, spaced.data(), static_cast<int>(spaced.size()), &length);
    if (decoded == nullptr)
        return std::nullopt;
    std::string out(decoded, static_cast<size_t>(length));
    curl_free(decoded);
    return out;
}

std::optional<std::string> PercentDecode(const std::string& text)
{
    return Decode(text, true);
}

std::optional<QueryPairs> ParseQuery(const std::string& query)
{
    QueryPairs out;
    if (query.empty())
        return out;
    size_t start = 0;
    for (;;)
    {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string pair = query.substr(start, end - start);
        if (!pair.empty())
        {
            const size_t eq = pair.find('=');
            auto key = PercentDecode(pair.substr(0, eq));
            auto value = PercentDecode(eq == std::string::npos ? std::string() : pair.substr(eq + 1));
            if (!key || !value)
                return std::nullopt;
            out.emplace_back(std::move(*key), std::move(*value));
        }
        if (end == query.size())
            break;
        start = end + 1;
    }
    return out;
}

std::string FileNameFor(const std::string& name)
{
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : name)
    {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
            c == '-')
            out += static_cast<char>(c);
        else
        {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> SafePathBelow(const std::string& folder, const std::string& relative)
{
    if (relative.empty() || relative[0] == '/')
        return std::nullopt;
    std::string path = folder;
    size_t start = 0;
    for (;;)
    {
        size_t end = relative.find('/', start);
        if (end == std::string::npos)
            end = relative.size();
        // A plus is a plus in a path.
        const auto segment = Decode(relative.substr(start, end - start), false);
        if (!segment)
            return std::nullopt;
        const std::string& decoded = *segment;
        if (decoded.empty() || decoded == "." || decoded == ".." || decoded.find('/') != std::string::npos ||
            decoded.find('\\') != std::string::npos || decoded.find('\0') != std::string::npos)
            return std::nullopt;
        path += "/" + decoded;
        if (end == relative.size())
            break;
        start = end + 1;
    }
    // Links inside the data folder must not lead out of it.
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
    {
        const auto root = std::filesystem::weakly_canonical(folder, ec);
        const auto resolved = std::filesystem::weakly_canonical(path, ec);
        if (ec)
            return std::nullopt;
        const auto rel = resolved.lexically_relative(root);
        if (rel.empty() || *rel.begin() == "..")
            return std::nullopt;
    }
    return path;
}

std::string JsonText(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

std::optional<Json::Value> ParseJson(const std::string& text)
{
    Json::Value value;
    if (!bounded_json::ReadJson(text, value))
        return std::nullopt;
    return value;
}

HttpReply JsonReply(int httpStatus, const Json::Value& value)
{
    HttpReply reply(httpStatus, JsonText(value));
    reply.Header("Content-Type", "application/json");
    return reply;
}

std::map<std::string, std::string> ReadSettingsFile(const std::string& path, std::vector<std::string>& errors)
{
    std::map<std::string, std::string> out;
    std::ifstream in(path);
    std::string line;
    int number = 0;
    while (std::getline(in, line))
    {
        ++number;
        const std::string text = Trim(line);
        if (text.empty() || text[0] == '#')
            continue;
        const size_t eq = text.find('=');
        if (eq == std::string::npos || Trim(text.substr(0, eq)).empty())
        {
            errors.push_back(path + ":" + std::to_string(number) + ": expected key = value");
            continue;
        }
        out[Trim(text.substr(0, eq))] = Trim(text.substr(eq + 1));
    }
    return out;
}

std::optional<std::string> ReadFileText(const std::string& path)
{
    std::string text;
    if (!os::ReadWholeFile(path, text))
        return std::nullopt;
    return text;
}

bool WriteFileText(const std::string& path, const std::string& text)
{
    return os::WriteFileAtomic(path, text.data(), text.size());
}

bool MakeFolders(const std::string& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}

std::optional<unsigned long long> ParseUnsigned(const std::string& text)
{
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE)
        return std::nullopt;
    return value;
}

Json::Value ExpandServerUrl(const Json::Value& value, const std::string& baseUrl)
{
    static const std::string kPlaceholder = "$(ServerUrl)";
    if (value.isString())
    {
        std::string text = value.asString();
        for (size_t at = text.find(kPlaceholder); at != std::string::npos;
             at = text.find(kPlaceholder, at + baseUrl.size()))
            text.replace(at, kPlaceholder.size(), baseUrl);
        return text;
    }
    Json::Value expanded = value;
    if (value.isArray())
        for (Json::ArrayIndex i = 0; i < value.size(); ++i)
            expanded[i] = ExpandServerUrl(value[i], baseUrl);
    else if (value.isObject())
        for (const std::string& key : value.getMemberNames())
            expanded[key] = ExpandServerUrl(value[key], baseUrl);
    return expanded;
}

std::optional<std::string> Gunzip(const std::string& data, size_t limit)
{
    if (data.size() > UINT_MAX)
        return std::nullopt;
    const kesh::common::gzip::Result unpacked =
        kesh::common::gzip::Decompress(data.data(), static_cast<unsigned int>(data.size()),
                                       static_cast<uint32_t>(std::min<size_t>(limit, UINT32_MAX)));
    if (!unpacked.success)
        return std::nullopt;
    return std::string(unpacked.data.get(), unpacked.size);
}

} // namespace outside
