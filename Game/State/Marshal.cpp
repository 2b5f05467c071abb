#include "Game/State/Marshal.h"

#include "BoundedJson/BoundedJson.h"
#include "engine/diag/CLog.h"

#include <string>

namespace marshal
{
namespace
{

// jsoncpp's strict features still skip a comment before a member name or after a member value, so
// comments are found here: outside strings, JSON never holds a '/'. Gives the position of the first
// one in the reader's message style, or an empty text.
std::string FindComment(const char* begin, const char* end)
{
    bool inString = false;
    int line = 1;
    const char* lineStart = begin;
    for (const char* p = begin; p < end; ++p)
    {
        if (inString)
        {
            if (*p == '\\')
                ++p;
            else if (*p == '"')
                inString = false;
            continue;
        }
        if (*p == '"')
            inString = true;
        else if (*p == '\n')
        {
            ++line;
            lineStart = p + 1;
        }
        else if (*p == '/')
            return "* Line " + std::to_string(line) + ", Column " + std::to_string(p - lineStart + 1) +
                   "\n  Comments are not allowed in strict mode.\n";
    }
    return {};
}

} // namespace

bool FromData(Json::Value& root, const char* begin, const char* end)
{
    static const char kEmpty[] = "";
    if (!begin || !end || end < begin)
        begin = end = kEmpty;

    Json::Value parsed;
    bool ok = false;
    std::string errors = FindComment(begin, end);
    if (errors.empty())
        ok = bounded_json::ReadJson(begin, end, parsed, &errors, {bounded_json::Grammar::Strict});
    if (!ok)
    {
        ob::diag::CLog::Instance().Write("gamestate", 3, "marshal::FromData %s", errors.c_str());
        return false;
    }
    root = std::move(parsed);
    return true;
}

} // namespace marshal
