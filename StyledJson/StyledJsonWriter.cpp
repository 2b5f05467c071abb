/*
 * Builds the styled text by walking the Json::Value tree recursively and appending to one string.
 * WriteValue picks the form by type; an array is first tried on one line and falls back to the
 * layout objects use. WriteContainer deepens the indentation, calls WriteValue for its members and
 * restores it, so a call leaves the indentation as it found it.
 */
#include "StyledJson/StyledJsonWriter.h"

#include <cstdio>

namespace
{

// Good for one text: Write moves m_Text out at the end. m_Indent holds one tab per open container.
class Writer
{
public:
    std::string Write(const Json::Value& root)
    {
        WriteValue(root);
        m_Text += '\n';
        return std::move(m_Text);
    }

private:
    void NewLine() { m_Text += '\n' + m_Indent; }

    void WriteValue(const Json::Value& value)
    {
        switch (value.type())
        {
        case Json::nullValue:
            m_Text += "null";
            break;
        case Json::intValue:
            m_Text += std::to_string(value.asLargestInt());
            break;
        case Json::uintValue:
            m_Text += std::to_string(value.asLargestUInt());
            break;
        case Json::realValue:
        {
            char number[32];
            // 17 significant digits are enough to read the same double back. A whole number loses
            // its point, so 2.0 is written as 2.
            std::snprintf(number, sizeof number, "%.17g", value.asDouble());
            m_Text += number;
            break;
        }
        case Json::booleanValue:
            m_Text += value.asBool() ? "true" : "false";
            break;
        case Json::stringValue:
        {
            const char* begin = nullptr;
            const char* end = nullptr;
            value.getString(&begin, &end);
            m_Text += QuoteStyledJsonString(begin, end);
            break;
        }
        case Json::arrayValue:
            if (!WriteOneLineArray(value))
                WriteContainer(value, '[', ']');
            break;
        case Json::objectValue:
            WriteContainer(value, '{', '}');
            break;
        }
    }

    // A short array of plain values stays on one line: "[ a, b ]" when no element is a non-empty
    // array or object and the whole text is shorter than the right margin of 74 characters.
    bool WriteOneLineArray(const Json::Value& value)
    {
        constexpr size_t kRightMargin = 74;
        const size_t size = value.size();
        // Each element takes at least one character and a two-character separator, so 25 elements
        // (75) are refused without being written, while 24 (72) go on to the exact count. An empty
        // array goes to WriteContainer, which writes "[]".
        if (size == 0 || size * 3 >= kRightMargin)
            return false;
        for (const Json::Value& element : value)
            if ((element.isArray() || element.isObject()) && !element.empty())
                return false;
        std::string line = "[ ";
        for (Json::ArrayIndex i = 0; i < size; ++i)
        {
            if (i > 0)
                line += ", ";
            // A separate writer keeps m_Text untouched if the line turns out too long halfway.
            Writer element;
            element.WriteValue(value[i]);
            line += element.m_Text;
            // The 2 stands for the closing " ]": 71 characters so far give 73 and fit, 72 give 74
            // and do not.
            if (line.size() + 2 >= kRightMargin)
                return false;
        }
        m_Text += line + " ]";
        return true;
    }

    // Objects (members in key order) and longer arrays share one layout.
    void WriteContainer(const Json::Value& value, char open, char close)
    {
        if (value.empty())
        {
            m_Text += open;
            m_Text += close;
            return;
        }
        NewLine();
        m_Text += open;
        m_Indent += '\t';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it)
        {
            if (!first)
                m_Text += ',';
            first = false;
            NewLine();
            if (value.isObject())
            {
                const char* end = nullptr;
                const char* begin = it.memberName(&end);
                m_Text += QuoteStyledJsonString(begin, end);
                m_Text += " : ";
            }
            WriteValue(*it);
        }
        // The tab goes before the line break, so the closing bracket lines up with the opening
        // one.
        m_Indent.pop_back();
        NewLine();
        m_Text += close;
    }

    std::string m_Text;
    std::string m_Indent;
};

} // namespace

std::string QuoteStyledJsonString(const char* begin, const char* end)
{
    std::string out = "\"";
    // A null begin gives an empty quoted string.
    for (const char* c = begin; c && c != end && *c != '\0'; ++c)
    {
        switch (*c)
        {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // Without the cast, bytes from 0x80 up would be negative where char is signed and
            // would be escaped too.
            if (static_cast<unsigned char>(*c) < 0x20)
            {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04X",
                              static_cast<unsigned>(static_cast<unsigned char>(*c)));
                out += escape;
            }
            else
                out += *c;
        }
    }
    out += '"';
    return out;
}

std::string WriteStyledJson(const Json::Value& value)
{
    return Writer().Write(value);
}
