#pragma once
// ob::fs::CPath: a wide path and the index of the file access point it belongs to (0: none).
// Header-only so that the log, which sits below the file manager, can take paths too.

#include "engine/TextConv.h"
#include "engine/WChar.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ob::fs
{

class CPath
{
public:
    CPath() = default;
    CPath(WString path, int32_t accessPoint = 0) : m_Path(std::move(path)), m_AccessPoint(accessPoint) {}
    CPath(const WChar* path, int32_t accessPoint = 0) : m_Path(path ? path : u""), m_AccessPoint(accessPoint)
    {
    }
    static CPath FromUtf8(std::string_view path, int32_t accessPoint = 0)
    {
        return CPath(Utf8ToWide(path), accessPoint);
    }

    // The form used for log lines and for opening streams and files.
    std::string ToUtf8() const { return WideToUtf8(m_Path); }
    bool Empty() const { return m_Path.empty(); }
    bool operator==(const CPath& other) const = default;

    WString m_Path;
    int32_t m_AccessPoint = 0;
};

inline bool IsSeparator(WChar c)
{
    return c == u'/' || c == u'\\';
}

// Joins a folder and a name with one separator. Exactly one trailing separator of the folder is
// dropped first, so "a\\" (two) keeps one of its own; the folder's access point is kept.
inline CPath JoinPath(const CPath& folder, WStringView name)
{
    CPath out = folder;
    if (!out.m_Path.empty() && IsSeparator(out.m_Path.back()))
        out.m_Path.pop_back();
    if (!out.m_Path.empty() && !IsSeparator(out.m_Path.back()))
        out.m_Path.push_back(u'/');
    out.m_Path.append(name);
    return out;
}

} // namespace ob::fs
