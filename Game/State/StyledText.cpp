/*
 * Writes text in the layout of jsoncpp's styled writer straight into one buffer. Members and Value
 * walk savable objects and Json values, and both come back here for whatever is nested. While an
 * inline array is open, m_Inline is not negative and each scalar goes into a slot of its own;
 * EndInline then picks one line or one element per line by total length. Take closes the text and
 * leaves the writer ready for another.
 */
#include "Game/State/StyledText.h"

#include "Game/State/ISavable.h"

#include <json/writer.h>

#include <algorithm>
#include <cassert>
#include <charconv>

namespace gamestate
{

namespace
{

// jsoncpp's quoted form: printable ASCII as it stands, anything else escaped.
void Quote(std::string& out, std::string_view text)
{
    const bool plain = std::all_of(text.begin(), text.end(),
                                   [](char c)
                                   {
                                       // char may be signed; without the cast, bytes from 0x80 up
                                       // could compare as negative.
                                       const auto byte = static_cast<unsigned char>(c);
                                       return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
                                   });
    if (plain)
    {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    // The library's own escaping (\u forms, U+FFFD for ill-formed UTF-8). Its C-string entry
    // stops at a NUL, which a string value keeps as \u0000.
    if (text.find('\0') == std::string_view::npos)
    {
        out += Json::valueToQuotedString(std::string(text).c_str());
        return;
    }
    std::string written = Json::StyledWriter().write(Json::Value(text.data(), text.data() + text.size()));
    written.pop_back(); // its final line break
    out += written;
}

} // namespace

std::string StyledText::Take()
{
    m_Text += '\n';
    // A moved-from string has no promised content, so it is cleared before the next text.
    std::string text = std::move(m_Text);
    m_Text.clear();
    m_Indent.clear();
    return text;
}

// Inside an inline array each call takes the next slot, so an element must be written by exactly
// one call. Slots are reused, not freed, between arrays.
std::string& StyledText::Target()
{
    if (m_Inline < 0)
        return m_Text;
    const auto slot = static_cast<size_t>(m_Inline++);
    if (slot == m_Slots.size())
        m_Slots.emplace_back();
    m_Slots[slot].clear();
    return m_Slots[slot];
}

void StyledText::WriteIndent()
{
    if (!m_Text.empty())
    {
        const char last = m_Text.back();
        // After a key the text ends in " : ", so an opening bracket stays on the key's line.
        if (last == ' ') // already indented
            return;
        if (last != '\n')
            m_Text += '\n';
    }
    m_Text += m_Indent;
}

void StyledText::Int(int64_t value)
{
    // Room for the longest value, a sign and 19 digits, so the conversion cannot fail.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    Push(std::string_view(digits, static_cast<size_t>(end - digits)));
}

void StyledText::UInt(uint64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    Push(std::string_view(digits, static_cast<size_t>(end - digits)));
}

void StyledText::Real(double value)
{
    Push(Json::valueToString(value));
}

void StyledText::String(std::string_view value)
{
    Quote(Target(), value);
}

void StyledText::Key(std::string_view name)
{
    // A member name is written as a C string.
    WriteIndent();
    // Goes to the text itself, not to a slot: keys occur only in non-empty objects, which are
    // never inline.
    Quote(m_Text, name.substr(0, name.find('\0')));
    m_Text += " : ";
}

void StyledText::Members(std::span<const ISavable* const> members)
{
    if (members.empty())
    {
        Push("{}");
        return;
    }
    assert(m_Inline < 0 && "an inline array holds no non-empty object");
    // m_Order serves as a stack for nested calls: this call owns the entries from first on. Nested
    // calls may make it grow and move, so the loop below uses indexes, not iterators.
    const size_t first = m_Order.size();
    for (const ISavable* member : members)
        m_Order.emplace_back(member->GetName(), member);
    const auto begin = m_Order.begin() + static_cast<std::ptrdiff_t>(first);
    // Stability keeps equal names in the order given: a, b, a sorts to a, a, b, and the second a
    // is the one kept.
    std::stable_sort(begin, m_Order.end(),
                     [](const auto& a, const auto& b) { return a.first.View() < b.first.View(); });
    // Of equal names only the last written stays.
    size_t kept = first;
    for (size_t i = first; i < m_Order.size(); ++i)
    {
        if (i + 1 < m_Order.size() && m_Order[i + 1].first.View() == m_Order[i].first.View())
            continue;
        if (kept != i)
            m_Order[kept] = m_Order[i];
        ++kept;
    }
    // Nested calls start at this end and cut back to it, so they leave the entries still to be
    // written alone.
    m_Order.resize(kept);

    WriteWithIndent("{");
    Indent();
    for (size_t i = first; i < kept; ++i)
    {
        Key(m_Order[i].first.View());
        m_Order[i].second->WriteStyled(*this);
        if (i + 1 < kept)
            m_Text += ',';
    }
    m_Order.resize(first);
    Unindent();
    WriteWithIndent("}");
}

void StyledText::EndInline()
{
    const auto count = static_cast<size_t>(m_Inline);
    // Closed before anything is written, so the array itself goes into the text.
    m_Inline = -1;
    // For 1, 2 and 3 this is 4 + 4 + 3 = 11, the length of "[ 1, 2, 3 ]".
    size_t length = 4 + (count - 1) * 2; // "[ ", ", " between, " ]"
    for (size_t i = 0; i < count; ++i)
        length += m_Slots[i].size();
    if (length >= kRightMargin)
    {
        WriteWithIndent("[");
        Indent();
        for (size_t i = 0; i < count; ++i)
        {
            WriteWithIndent(m_Slots[i]);
            if (i + 1 < count)
                m_Text += ',';
        }
        Unindent();
        WriteWithIndent("]");
        return;
    }
    m_Text += "[ ";
    for (size_t i = 0; i < count; ++i)
    {
        if (i > 0)
            m_Text += ", ";
        m_Text += m_Slots[i];
    }
    m_Text += " ]";
}

void StyledText::Value(const Json::Value& value)
{
    switch (value.type())
    {
    case Json::nullValue:
        Null();
        break;
    case Json::intValue:
        Int(value.asLargestInt());
        break;
    case Json::uintValue:
        UInt(value.asLargestUInt());
        break;
    case Json::realValue:
        Real(value.asDouble());
        break;
    case Json::stringValue:
    {
        const char* begin = nullptr;
        const char* end = nullptr;
        // Begin and end are used so that a NUL inside the string does not cut it short.
        if (value.getString(&begin, &end))
            String(std::string_view(begin, static_cast<size_t>(end - begin)));
        else
            Push("");
        break;
    }
    case Json::booleanValue:
        Bool(value.asBool());
        break;
    case Json::arrayValue:
    {
        // Empty arrays and objects do not count as compound, as each is a single short piece.
        const bool compound =
            std::any_of(value.begin(), value.end(),
                        [](const Json::Value& v) { return (v.isArray() || v.isObject()) && !v.empty(); });
        Array(value.size(), compound, [&](size_t i) { Value(value[static_cast<Json::ArrayIndex>(i)]); });
        break;
    }
    case Json::objectValue:
    {
        if (value.empty())
        {
            Push("{}");
            break;
        }
        assert(m_Inline < 0 && "an inline array holds no non-empty object");
        WriteWithIndent("{");
        Indent();
        // jsoncpp keeps members sorted with unique names, so the ordering done in Members is not
        // needed.
        for (auto it = value.begin(); it != value.end();)
        {
            const std::string name = it.name();
            Key(name);
            Value(*it);
            if (++it != value.end())
                m_Text += ',';
        }
        Unindent();
        WriteWithIndent("}");
        break;
    }
    }
}

} // namespace gamestate
