#include "outside/server/Common.h"

#include "BoundedJson/BoundedJson.h"
#include "os/file.h"

#include <json/writer.h>

#include <climits>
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

static std::optional<std::string> Decode(const std::string& text, bool plusIsSpace)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '+' && plusIsSpace)
            out += ' ';
        else if (text[i] != '%')
            out += text[i];
        else
        {
            if (i + 2 >= text.size())
                return std::nullopt;
            const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        }
    }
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

} // namespace outside

#include <zlib.h>

namespace outside
{

std::optional<std::string> Gunzip(const std::string& data, size_t limit)
{
    z_stream zs{};
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK)
        return std::nullopt;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    std::string out;
    char buffer[65536];
    int ret = Z_OK;
    while (ret != Z_STREAM_END)
    {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        ret = inflate(&zs, Z_NO_FLUSH);
        if (ret != Z_OK && ret != Z_STREAM_END)
            break;
        out.append(buffer, sizeof buffer - zs.avail_out);
        if (out.size() > limit || (ret == Z_OK && zs.avail_in == 0 && zs.avail_out != 0))
            break;
    }
    inflateEnd(&zs);
    if (ret != Z_STREAM_END || out.size() > limit)
        return std::nullopt;
    return out;
}

} // namespace outside
