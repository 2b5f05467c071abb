#include "kesh/filesystem/Path.h"

#include "kesh/log/Log.h"
#include "kesh/unicode/Converters.h"

#include <cstring>

namespace kesh::filesystem
{

Path::Path(const std::string& text) : m_Text(text)
{
    Normalize();
}

Path::Path(const char* text) : m_Text(text ? text : "")
{
    Normalize();
}

Path::Path(std::string&& text, bool normalize) : m_Text(std::move(text))
{
    if (normalize)
        Normalize();
}

// Copies start with empty views: the views are caches of the text, not part of the value.
Path::Path(const Path& other)
    : m_Text(other.m_Text), m_ValidSlash(other.m_ValidSlash), m_InvalidSlash(other.m_InvalidSlash)
{
}

Path::Path(Path&& other) noexcept
    : m_Text(std::move(other.m_Text)), m_ValidSlash(other.m_ValidSlash), m_InvalidSlash(other.m_InvalidSlash)
{
    other.m_Text.clear();
    other.ClearViews();
}

Path& Path::operator=(const Path& other)
{
    if (this != &other)
    {
        m_Text = other.m_Text;
        m_ValidSlash = other.m_ValidSlash;
        m_InvalidSlash = other.m_InvalidSlash;
        ClearViews();
    }
    return *this;
}

Path& Path::operator=(Path&& other) noexcept
{
    if (this != &other)
    {
        m_Text = std::move(other.m_Text);
        m_ValidSlash = other.m_ValidSlash;
        m_InvalidSlash = other.m_InvalidSlash;
        ClearViews();
        other.m_Text.clear();
        other.ClearViews();
    }
    return *this;
}

Path& Path::operator=(const char* utf8)
{
    m_Text = utf8 ? utf8 : "";
    Normalize();
    return *this;
}

Path& Path::operator=(const std::string& utf8)
{
    m_Text = utf8;
    Normalize();
    return *this;
}

Path& Path::operator=(const char16_t* wide)
{
    unicode::WStringToUtf8(wide, m_Text);
    Normalize();
    return *this;
}

Path& Path::operator=(const std::u16string& wide)
{
    return *this = wide.c_str();
}

bool Path::IsAbsolute() const
{
    if (m_Text.size() < 2)
        return false;
    if (m_Text[0] != m_ValidSlash && m_Text[1] == ':')
        return true;
    return m_Text[0] == m_ValidSlash && m_Text[1] == m_ValidSlash;
}

bool Path::StartsWith(const std::string& text) const
{
    return !m_Text.empty() && m_Text.compare(0, text.size(), text) == 0 && m_Text.size() >= text.size();
}

Path Path::GetParent() const
{
    const size_t pos = m_Text.rfind(m_ValidSlash);
    if (pos == std::string::npos)
        return Path();
    if (pos == 0)
        return Path(std::string(1, m_ValidSlash), false);
    return Path(m_Text.substr(0, pos), false);
}

Path Path::GetFileName() const
{
    const size_t pos = m_Text.rfind(m_ValidSlash);
    if (pos == std::string::npos)
        return Path(m_Text);
    return Path(m_Text.substr(pos + 1));
}

Path Path::GetExtension() const
{
    const size_t dot = m_Text.rfind('.');
    if (dot == std::string::npos)
        return Path();
    const size_t slash = m_Text.rfind(m_ValidSlash);
    if (slash != std::string::npos && slash > dot)
        return Path();
    return Path(m_Text.substr(dot + 1));
}

const std::string& Path::GetAnsi() const
{
    if (m_Ansi.empty() && !m_Text.empty())
        unicode::Utf8ToAnsi(m_Text.c_str(), m_Ansi);
    return m_Ansi;
}

const std::u16string& Path::GetWide() const
{
    if (m_Wide.empty() && !m_Text.empty())
        unicode::Utf8ToWString(m_Text.c_str(), m_Wide);
    return m_Wide;
}

std::vector<Path> Path::Split(char separator) const
{
    std::vector<Path> pieces;
    size_t start = 0;
    if (!m_Text.empty() && m_Text[0] == separator)
    {
        pieces.emplace_back(std::string(1, separator));
        start = 1;
    }
    while (start <= m_Text.size())
    {
        size_t end = m_Text.find(separator, start);
        if (end == std::string::npos)
            end = m_Text.size();
        if (end > start)
            pieces.emplace_back(m_Text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

void Path::SetValidSlash(char _validSlash, bool normalize)
{
    KESH_CHECK(_validSlash == SymbSlash || _validSlash == SymbBackSlash, "Use only '\\' or '/'");
    m_ValidSlash = _validSlash;
    m_InvalidSlash = _validSlash == SymbSlash ? SymbBackSlash : SymbSlash;
    if (normalize)
        Normalize();
}

void Path::RemoveExtension()
{
    const size_t dot = m_Text.rfind('.');
    if (dot == std::string::npos)
        return;
    const size_t slash = m_Text.rfind(m_ValidSlash);
    if (slash != std::string::npos && slash > dot)
        return;
    m_Text.resize(dot);
    ClearViews();
}

void Path::Normalize(size_t from)
{
    std::string& t = m_Text;
    const size_t n = t.size();
    if (from > n)
        from = n;
    const auto isSeparator = [&](char c) { return c == m_ValidSlash || c == m_InvalidSlash; };
    size_t w = from;
    size_t r = from;
    while (r < n)
    {
        char c = t[r];
        if (c == m_InvalidSlash)
            c = m_ValidSlash;
        if (c == m_ValidSlash && w > 0)
        {
            // A separator after the first byte swallows the separators that follow it, and is
            // itself dropped when nothing follows.
            ++r;
            while (r < n && isSeparator(t[r]))
                ++r;
            if (r == n)
                break;
            t[w++] = c;
            continue;
        }
        t[w++] = c;
        ++r;
    }
    t.resize(w);
    ClearViews();
}

void Path::Join(const char* text, size_t size)
{
    if (size == 0)
        return;
    const size_t oldSize = m_Text.size();
    if (oldSize != 0 && !(oldSize == 1 && m_Text[0] == m_ValidSlash))
        m_Text.push_back(m_ValidSlash);
    m_Text.append(text, size);
    Normalize(oldSize);
}

Path& Path::operator/=(const char* text)
{
    if (text)
        Join(text, std::strlen(text));
    return *this;
}

Path& Path::operator/=(const std::string& text)
{
    Join(text.data(), text.size());
    return *this;
}

Path& Path::operator/=(const char16_t* text)
{
    return *this /= unicode::WStringToUtf8String(text);
}

Path& Path::operator/=(const std::u16string& text)
{
    return *this /= text.c_str();
}

Path& Path::operator+=(const char* text)
{
    return *this += std::string(text ? text : "");
}

Path& Path::operator+=(const std::string& text)
{
    const size_t oldSize = m_Text.size();
    m_Text += text;
    Normalize(oldSize);
    return *this;
}

void Path::ClearViews()
{
    m_Ansi.clear();
    m_Wide.clear();
}

Path operator/(const Path& left, const Path& right)
{
    Path p(left);
    p /= right;
    return p;
}

Path operator/(const Path& left, const std::string& right)
{
    Path p(left);
    p /= right;
    return p;
}

Path operator/(const Path& left, const char* right)
{
    Path p(left);
    p /= right;
    return p;
}

Path operator/(const Path& left, const char16_t* right)
{
    Path p(left);
    p /= right;
    return p;
}

Path operator/(const Path& left, const std::u16string& right)
{
    Path p(left);
    p /= right;
    return p;
}

Path operator+(const Path& left, const char* right)
{
    Path p(left);
    p += right;
    return p;
}

Path operator+(const Path& left, const std::string& right)
{
    Path p(left);
    p += right;
    return p;
}

} // namespace kesh::filesystem
