/*
 * Reads an XML buffer in one forward pass and reports what it meets through callbacks, building no
 * tree. Run takes the prolog first, which settles how characters are stepped, then goes from one
 * '<' to the next and hands over to ClosingTag or StartTagOrComment. These share the read position
 * and the stack of open elements. An element reports its start, its attributes, the end of its
 * start tag, its text if it has no child or comment, and its end. Decoded texts live in a buffer
 * that the next decoding overwrites, so a callback has to copy what it keeps.
 */
#include "engine/core/XmlParse.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace ob::core
{
namespace
{

constexpr size_t kMaxPrologBytes = 255;
constexpr size_t kMinDecodeBuffer = 128;

// A colon, hyphen, dot or non-ASCII byte ends a name.
bool IsNameChar(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsDecimal(unsigned char c)
{
    return c >= '0' && c <= '9';
}
// Character references take upper-case hexadecimal only.
bool IsUpperHex(unsigned char c)
{
    return IsDecimal(c) || (c >= 'A' && c <= 'F');
}
bool IsAnyHex(unsigned char c)
{
    return IsUpperHex(c) || (c >= 'a' && c <= 'f');
}
// Takes characters that passed IsUpperHex; 'a' would give 97 - 65 + 10 = 42.
unsigned HexValue(unsigned char c)
{
    return IsDecimal(c) ? c - '0' : c - 'A' + 10;
}

// Bytes of the character at p: whole UTF-8 sequences by their lead byte in UTF-8 mode, never past end.
size_t Step(const char* p, const char* end, bool utf8)
{
    // p must be before end, since the lead byte is read. 0xE2 gives 3, or 2 when just two bytes
    // are left; a stray continuation byte gives 1, so the caller always moves on.
    size_t n = 1;
    if (utf8)
    {
        const unsigned char lead = static_cast<unsigned char>(*p);
        if (lead >= 0xC2 && lead <= 0xDF)
            n = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
            n = 3;
        else if (lead >= 0xF0 && lead <= 0xF4)
            n = 4;
    }
    return std::min(n, static_cast<size_t>(end - p));
}

// First occurrence of c in [p, end), stepping by characters; end when absent.
const char* Find(const char* p, const char* end, char c, bool utf8)
{
    while (p < end && *p != c)
        p += Step(p, end, utf8);
    return p;
}

struct Entity
{
    std::string_view text;
    char value;
};
constexpr Entity kEntities[] = {
    {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''},
};

// Decodes the reference at p ('&'), returning its byte count (0 when it is none) and its byte.
// A reference of three or more digits is none, so it stays as written.
size_t DecodeReference(const char* p, const char* end, char& out)
{
    const size_t left = static_cast<size_t>(end - p);
    for (const Entity& e : kEntities)
    {
        if (left >= e.text.size() && std::memcmp(p, e.text.data(), e.text.size()) == 0)
        {
            out = e.value;
            return e.text.size();
        }
    }
    const auto at = [&](size_t i) { return static_cast<unsigned char>(p[i]); };
    if (left >= 4 && at(1) == '#' && at(2) == 'x' && IsUpperHex(at(3)))
    {
        if (left >= 5 && at(4) == ';')
        {
            out = static_cast<char>(HexValue(at(3)));
            return 5;
        }
        // IsAnyHex catches a third digit in either case, so &#x41a; is left as written, while
        // &#x4A; gives 4 * 16 + 10 = 74, the letter J.
        if (left >= 6 && IsUpperHex(at(4)) && !IsAnyHex(at(5)))
        {
            out = static_cast<char>(HexValue(at(3)) * 16 + HexValue(at(4)));
            return 6;
        }
        return 0;
    }
    if (left >= 3 && at(1) == '#' && IsDecimal(at(2)))
    {
        if (left >= 4 && at(3) == ';')
        {
            out = static_cast<char>(at(2) - '0');
            return 4;
        }
        // For &#65; this gives 6 * 10 + 5 = 65, the letter A.
        if (left >= 5 && IsDecimal(at(3)) && !IsDecimal(at(4)))
        {
            out = static_cast<char>((at(2) - '0') * 10 + (at(3) - '0'));
            return 5;
        }
    }
    return 0;
}

class Reader
{
public:
    Reader(const char* buffer, size_t length, void* context, XmlElementStartFn onElementStart,
           XmlAttributeFn onAttribute, XmlStartTagEndFn onStartTagEnd, XmlElementEndFn onElementEnd,
           XmlTextFn onText)
        : m_Pos(buffer), m_End(buffer + length), m_Context(context), m_OnElementStart(onElementStart),
          m_OnAttribute(onAttribute), m_OnStartTagEnd(onStartTagEnd), m_OnElementEnd(onElementEnd),
          m_OnText(onText)
    {
    }

    bool Run()
    {
        if (!ReadProlog())
            return false;
        for (;;)
        {
            // Text is passed over here and measured later, when the closing tag is met. Reaching
            // the end of the buffer in this loop counts as success whatever m_Depth is.
            while (m_Pos < m_End && *m_Pos != '<')
                ++m_Pos;
            if (m_Pos == m_End)
                return true;
            const char* open = m_Pos++;
            if (m_Pos == m_End)
                return false;
            const Result r = (*m_Pos == '/') ? ClosingTag(open) : StartTagOrComment();
            if (r != Result::Continue)
                return r == Result::Stopped;
        }
    }

private:
    enum class Result
    {
        Continue,
        Stopped, // a callback said stop: the reading counts as successful
        Malformed,
    };

    bool ReadProlog()
    {
        // The prolog is everything up to the first '>', so bytes in front of the declaration, such
        // as a byte order mark, are accepted. An empty buffer has no '>' and fails.
        const char* gt =
            static_cast<const char*>(std::memchr(m_Pos, '>', static_cast<size_t>(m_End - m_Pos)));
        if (gt == nullptr)
            return false;
        const size_t size = static_cast<size_t>(gt - m_Pos) + 1;
        if (size > kMaxPrologBytes)
            return false;
        const std::string_view prolog(m_Pos, size);
        if (prolog.find("xml") == std::string_view::npos)
            return false;
        // Just these two spellings switch to UTF-8 stepping; with any other, each byte counts as a
        // character.
        m_Utf8 =
            prolog.find("utf-8") != std::string_view::npos || prolog.find("UTF-8") != std::string_view::npos;
        m_Pos = gt + 1;
        return true;
    }

    // m_Pos is at the '/' after '<'.
    Result ClosingTag(const char* open)
    {
        ++m_Pos;
        if (m_Depth == 0)
            return Result::Malformed; // more closing tags than start tags
        // Lowered before the callbacks, so that m_Depth is the index of the element being closed,
        // the same value its start callback got.
        --m_Depth;
        if (m_Pos < m_End && *m_Pos != '>')
        {
            XmlElementRecord& rec = m_Stack[m_Depth];
            if (m_OnText != nullptr && rec.m_Text != nullptr)
            {
                // The text runs up to the '<' of this closing tag. If that follows the start tag
                // directly, the length is 0 and the text callback still runs.
                rec.m_TextLength = static_cast<uint32_t>(open - rec.m_Text);
                // The record points at the decoded copy just for the text callback. The raw
                // pointer and length come back before the end callback or a stop, so the record
                // does not keep an address in a buffer that a later Decode may move.
                const char* savedText = rec.m_Text;
                const uint32_t savedLength = rec.m_TextLength;
                if (Find(rec.m_Text, open, '&', m_Utf8) != open)
                {
                    rec.m_TextLength = Decode(rec.m_Text, open);
                    rec.m_Text = m_Decoded.data();
                }
                const bool go = m_OnText(m_Context, m_Stack, m_Depth, m_Utf8);
                rec.m_Text = savedText;
                rec.m_TextLength = savedLength;
                if (!go)
                    return Result::Stopped;
            }
            else if (rec.m_Text != nullptr)
            {
                // Without a text callback, the end callback can still read the raw text from the
                // record.
                rec.m_TextLength = static_cast<uint32_t>(open - rec.m_Text);
            }
            if (m_OnElementEnd != nullptr && !m_OnElementEnd(m_Context, m_Stack, m_Depth))
                return Result::Stopped;
        }
        const char* gt = Find(m_Pos, m_End, '>', false);
        if (gt == m_End)
            return Result::Malformed;
        m_Pos = gt + 1;
        return Result::Continue;
    }

    // m_Pos is at the byte after '<' (not '/').
    Result StartTagOrComment()
    {
        if (m_Depth > 0)
            m_Stack[m_Depth - 1].m_Text = nullptr; // an element with a child or a comment has no text
        if (m_End - m_Pos >= 3 && std::memcmp(m_Pos, "!--", 3) == 0)
        {
            const std::string_view rest(m_Pos + 3, static_cast<size_t>(m_End - m_Pos - 3));
            const size_t close = rest.find("-->");
            if (close == std::string_view::npos)
                return Result::Malformed;
            m_Pos += 3 + close + 3;
            return Result::Continue;
        }

        while (m_Pos < m_End && !IsNameChar(static_cast<unsigned char>(*m_Pos)))
            ++m_Pos;
        const char* name = m_Pos;
        while (m_Pos < m_End && IsNameChar(static_cast<unsigned char>(*m_Pos)))
            ++m_Pos;
        if (m_Pos == m_End)
            return Result::Malformed;
        // m_Depth equals kXmlStackDepth once the deepest element is open. Its text and closing tag
        // can still be read, but a child would have no record.
        if (m_Depth >= kXmlStackDepth)
            return Result::Malformed; // deeper than the stack
        XmlElementRecord& rec = m_Stack[m_Depth];
        rec.m_Name = name;
        rec.m_NameLength = static_cast<uint32_t>(m_Pos - name);
        if (m_OnElementStart != nullptr && !m_OnElementStart(m_Context, m_Stack, m_Depth))
            return Result::Stopped;

        for (;;)
        {
            while (m_Pos < m_End && *m_Pos != '/' && *m_Pos != '>' &&
                   !IsNameChar(static_cast<unsigned char>(*m_Pos)))
                ++m_Pos;
            if (m_Pos == m_End)
                return Result::Malformed;
            if (*m_Pos == '/' || *m_Pos == '>')
                break;
            const Result r = Attribute();
            if (r != Result::Continue)
                return r;
        }

        if (m_OnStartTagEnd != nullptr && !m_OnStartTagEnd(m_Context, m_Stack, m_Depth))
            return Result::Stopped;
        // A self-closing element is not pushed: m_Depth stays as it is, and the end callback gets
        // the same index with no text callback before it.
        if (*m_Pos == '/')
        {
            if (m_Pos + 1 >= m_End || m_Pos[1] != '>')
                return Result::Malformed;
            m_Pos += 2;
            if (m_OnElementEnd != nullptr && !m_OnElementEnd(m_Context, m_Stack, m_Depth))
                return Result::Stopped;
            return Result::Continue;
        }
        ++m_Pos;
        rec.m_Text = m_Pos;
        rec.m_TextLength = 0;
        // Clears what an earlier element may have left in the slot of the first child. The deepest
        // level has no slot above it, hence the bound.
        if (m_Depth + 1 < kXmlStackDepth)
            m_Stack[m_Depth + 1].m_Text = nullptr;
        ++m_Depth;
        return Result::Continue;
    }

    // m_Pos is at the first character of an attribute name.
    Result Attribute()
    {
        XmlText name{m_Pos, 0};
        while (m_Pos < m_End && IsNameChar(static_cast<unsigned char>(*m_Pos)))
            ++m_Pos;
        name.m_Length = static_cast<uint32_t>(m_Pos - name.m_Data);
        // Skips the equals sign and blanks up to the opening quote. The value then ends at the
        // same kind of quote, so a value in double quotes may hold single ones.
        while (m_Pos < m_End && *m_Pos != '"' && *m_Pos != '\'')
            ++m_Pos;
        if (m_Pos == m_End)
            return Result::Malformed;
        const char quote = *m_Pos++;
        const char* valueStart = m_Pos;
        const char* valueEnd = Find(valueStart, m_End, quote, m_Utf8);
        if (valueEnd == m_End)
            return Result::Malformed;
        m_Pos = valueEnd + 1;
        XmlText value{valueStart, static_cast<uint32_t>(valueEnd - valueStart)};
        // A value without '&' is passed as it stands in the caller's buffer, uncopied and without
        // a terminator, so the callback has to go by its length.
        if (Find(valueStart, valueEnd, '&', m_Utf8) != valueEnd)
        {
            const uint32_t decoded = Decode(valueStart, valueEnd); // may move the buffer
            value = XmlText{m_Decoded.data(), decoded};
        }
        if (m_OnAttribute != nullptr && !m_OnAttribute(m_Context, m_Stack, m_Depth, name, value, m_Utf8))
            return Result::Stopped;
        return Result::Continue;
    }

    // Decodes [p, end) into m_Decoded, followed by a zero byte; answers the decoded length.
    uint32_t Decode(const char* p, const char* end)
    {
        // Decoding never lengthens a text, as the shortest reference takes four bytes and yields
        // one. The source length plus one for the zero is therefore enough: 200 bytes need 201,
        // while 20 bytes get the minimum of 128.
        const size_t need = std::max(kMinDecodeBuffer, static_cast<size_t>(end - p) + 1);
        if (m_Decoded.size() < need)
            m_Decoded.resize(need);
        char* out = m_Decoded.data();
        while (p < end)
        {
            char byte = 0;
            const size_t ref = (*p == '&') ? DecodeReference(p, end, byte) : 0;
            if (ref != 0)
            {
                *out++ = byte;
                // Reading goes on behind the reference, so its result is not decoded again:
                // &amp;lt; becomes &lt; and not '<'.
                p += ref;
                continue;
            }
            const size_t n = Step(p, end, m_Utf8);
            std::memcpy(out, p, n);
            out += n;
            p += n;
        }
        *out = '\0';
        return static_cast<uint32_t>(out - m_Decoded.data());
    }

    const char* m_Pos;
    const char* const m_End;
    void* m_Context;
    XmlElementStartFn m_OnElementStart;
    XmlAttributeFn m_OnAttribute;
    XmlStartTagEndFn m_OnStartTagEnd;
    XmlElementEndFn m_OnElementEnd;
    XmlTextFn m_OnText;
    bool m_Utf8 = false;
    // Between tags, the number of open elements; the innermost one is m_Stack[m_Depth - 1].
    int m_Depth = 0;
    XmlElementRecord m_Stack[kXmlStackDepth];
    // Shared by attribute values and texts. It grows but never shrinks, and Decode writes from its
    // front each time.
    std::vector<char> m_Decoded;
};

} // namespace

bool XmlParse(const char* buffer, size_t length, void* context, XmlElementStartFn onElementStart,
              XmlAttributeFn onAttribute, XmlStartTagEndFn onStartTagEnd, XmlElementEndFn onElementEnd,
              XmlTextFn onText)
{
    // A null buffer fails at once; a null callback just means that its event is not reported.
    if (buffer == nullptr)
        return false;
    Reader reader(buffer, length, context, onElementStart, onAttribute, onStartTagEnd, onElementEnd, onText);
    return reader.Run();
}

} // namespace ob::core
