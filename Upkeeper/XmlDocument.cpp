#include "Upkeeper/XmlDocument.h"

#include "os/file.h"
#include "os/text.h"

#include <cstdint>

const char* const kXmlStandardDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";

namespace
{

constexpr std::string_view kWhite = " \t\r\n";
constexpr std::string_view kCDataOpen = "<![CDATA[";
constexpr std::string_view kCommentOpen = "<!--";
// An element deeper than this counts as unclosed (load state 2) rather than risking the stack.
constexpr int kMaxDepth = 256;

std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(kWhite);
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(kWhite);
    return text.substr(first, last - first + 1);
}

// Position just after the markup that starts at text[lt] ("<"), or npos. Tags end at the first
// ">" outside a double-quoted value; an unclosed quote falls back to the first ">".
size_t FindMarkupEnd(std::string_view text, size_t lt)
{
    const std::string_view rest = text.substr(lt);
    if (rest.starts_with(kCDataOpen))
    {
        const size_t end = text.find("]]>", lt + kCDataOpen.size());
        return end == std::string_view::npos ? end : end + 3;
    }
    if (rest.starts_with(kCommentOpen))
    {
        const size_t end = text.find("-->", lt + kCommentOpen.size());
        return end == std::string_view::npos ? end : end + 3;
    }
    for (size_t i = lt + 1; i < text.size(); ++i)
    {
        if (text[i] == '>')
            return i + 1;
        if (text[i] == '"')
        {
            const size_t close = text.find('"', i + 1);
            if (close == std::string_view::npos)
            {
                const size_t gt = text.find('>', i + 1);
                return gt == std::string_view::npos ? gt : gt + 1;
            }
            i = close;
        }
    }
    return std::string_view::npos;
}

bool IsNameEnd(char c)
{
    return c == '\t' || c == ' ' || c == '"' || c == '/' || c == '>' || c == '\r' || c == '\n';
}

// The name of a start or end tag as written.
std::string_view RawTagName(std::string_view markup)
{
    size_t start = 1;
    if (start < markup.size() && markup[start] == '/')
        ++start;
    size_t end = start;
    while (end < markup.size() && !IsNameEnd(markup[end]))
        ++end;
    return markup.substr(start, end - start);
}

// The element name of a tag; stray "<" characters are dropped from it.
std::string TagName(std::string_view markup)
{
    std::string name;
    for (char c : RawTagName(markup))
        if (c != '<')
            name += c;
    return name;
}

bool IsEmptyElementTag(std::string_view markup)
{
    return markup.size() >= 3 && markup[markup.size() - 2] == '/';
}

// Markup that neither opens nor closes an element.
bool IsSpecialMarkup(std::string_view markup)
{
    return markup.starts_with("<!") || markup.starts_with("<?");
}

struct ElementEnd
{
    size_t endTagStart = std::string_view::npos;
    size_t after = std::string_view::npos;
};

ElementEnd FindEnd(std::string_view text, size_t start)
{
    ElementEnd result;
    size_t pos = FindMarkupEnd(text, start);
    if (pos == std::string_view::npos)
        return result;
    const std::string_view name = RawTagName(text.substr(start, pos - start));
    int depth = 1;
    for (;;)
    {
        const size_t lt = text.find('<', pos);
        if (lt == std::string_view::npos)
            return result;
        const size_t end = FindMarkupEnd(text, lt);
        if (end == std::string_view::npos)
            return result;
        const std::string_view markup = text.substr(lt, end - lt);
        pos = end;
        if (IsSpecialMarkup(markup))
            continue;
        if (markup.starts_with("</"))
        {
            if (RawTagName(markup) == name && --depth == 0)
            {
                result.endTagStart = lt;
                result.after = end;
                return result;
            }
        }
        else if (!IsEmptyElementTag(markup) && RawTagName(markup) == name)
        {
            ++depth;
        }
    }
}

// A name that the writer would turn into other markup: none at all, or one that starts a
// processing instruction, a comment or declaration, or an end tag once its stray "<" are gone.
bool NameSurvivesSaving(std::string_view name)
{
    return !name.empty() && name[0] != '?' && name[0] != '!' && name[0] != '/';
}

// Names are kept as they stand in the file, which is their escaped form: escaping them again
// would add a level of references on every load.
// survives is cleared for an attribute name holding a double quote: written back, it would pair
// with the quotes of the values around it and swallow what follows the tag.
std::unique_ptr<XmlElement> MakeElement(std::string_view markup, XmlElement* parent, bool& survives)
{
    auto element = std::make_unique<XmlElement>(TagName(markup), parent);
    // Between "<" and ">".
    const std::string_view body = markup.substr(1, markup.size() - 2);
    size_t i = 0;
    while (i < body.size() && !IsNameEnd(body[i]))
        ++i;
    while (i < body.size())
    {
        i = body.find_first_not_of(kWhite, i);
        if (i == std::string_view::npos || body[i] == '>' || body[i] == '/')
            break;
        const size_t eq = body.find('=', i);
        if (eq == std::string_view::npos)
            break;
        const size_t open = body.find('"', eq + 1);
        if (open == std::string_view::npos)
            break;
        const size_t close = body.find('"', open + 1);
        if (close == std::string_view::npos)
            break;
        // Spaces before "=" are not part of the name.
        const std::string_view name = Trim(body.substr(i, eq - i));
        if (name.find('"') != std::string_view::npos)
        {
            survives = false;
            break;
        }
        element->m_Attributes.push_back(
            {std::string(name), std::string(body.substr(open + 1, close - open - 1))});
        i = close + 1;
    }
    return element;
}

void WriteItem(std::string& out, const std::string& indent, std::string_view open, const std::string& text,
               std::string_view close)
{
    out += indent;
    out += open;
    out += text;
    out += close;
    out += "\r\n";
}

void WriteElement(std::string& out, const XmlElement& element, size_t depth)
{
    const std::string indent(depth, '\t');
    out += indent;
    out += '<';
    out += element.m_Name;
    for (const XmlAttribute& attribute : element.m_Attributes)
    {
        out += ' ';
        out += attribute.m_Name;
        out += "=\"";
        out += attribute.m_Value;
        out += '"';
    }
    if (element.IsEmpty())
    {
        out += "/>\r\n";
        return;
    }
    out += ">\r\n";

    const std::string inner(depth + 1, '\t');
    std::vector<bool> commentDone(element.m_Comments.size());
    std::vector<bool> textDone(element.m_Texts.size());
    std::vector<bool> cdataDone(element.m_CData.size());
    // Writes the items not yet written whose position is at most limit (all of them for npos).
    auto writeItems = [&](const std::vector<XmlText>& items, std::vector<bool>& done, size_t limit,
                          std::string_view open, std::string_view close)
    {
        for (size_t i = 0; i < items.size(); ++i)
        {
            if (done[i] || (limit != std::string::npos && items[i].m_Position > limit))
                continue;
            done[i] = true;
            WriteItem(out, inner, open, items[i].m_Text, close);
        }
    };
    for (size_t index = 0; index < element.m_Children.size(); ++index)
    {
        writeItems(element.m_Comments, commentDone, index, "<!--", "-->");
        writeItems(element.m_Texts, textDone, index, "", "");
        writeItems(element.m_CData, cdataDone, index, "<![CDATA[", "]]>");
        WriteElement(out, *element.m_Children[index], depth + 1);
    }
    writeItems(element.m_Comments, commentDone, std::string::npos, "<!--", "-->");
    writeItems(element.m_CData, cdataDone, std::string::npos, "<![CDATA[", "]]>");
    writeItems(element.m_Texts, textDone, std::string::npos, "", "");

    // The end tag repeats the start tag's name as stored, so that the next load pairs them.
    out += indent;
    out += "</";
    out += element.m_Name;
    out += ">\r\n";
}

} // namespace

// ---- XmlElement -------------------------------------------------------------------------------

XmlElement::XmlElement(std::string name, XmlElement* parent) : m_Name(std::move(name)), m_Parent(parent) {}

int XmlElement::FindChild(std::string_view name) const
{
    for (size_t i = 0; i < m_Children.size(); ++i)
        if (DecodeEntities(m_Children[i]->m_Name) == name)
            return static_cast<int>(i);
    return -1;
}

XmlElement* XmlElement::AddChild(std::string escapedName)
{
    m_Children.push_back(std::make_unique<XmlElement>(std::move(escapedName), this));
    return m_Children.back().get();
}

std::string XmlElement::GetText() const
{
    for (const XmlAttribute& attribute : m_Attributes)
        if (DecodeEntities(attribute.m_Name) == "value")
            return DecodeEntities(attribute.m_Value);
    std::string text;
    for (const XmlText& item : m_Texts)
        text += item.m_Text;
    return text;
}

void XmlElement::SetText(std::string_view value)
{
    m_Texts.push_back({EncodeEntities(value), m_Children.size()});
}

bool XmlElement::IsEmpty() const
{
    return m_Children.empty() && m_Texts.empty() && m_Comments.empty() && m_CData.empty();
}

// ---- XmlDocument ------------------------------------------------------------------------------

XmlDocument::XmlDocument()
{
    Reset();
}

void XmlDocument::Reset()
{
    m_LoadState = kXmlLoaded;
    m_Header = {};
    m_Header.m_Declaration = kXmlStandardDeclaration;
    m_Root = std::make_unique<XmlElement>("root");
    m_TopElementSeen = false;
}

void XmlDocument::Load(const std::string& fileName)
{
    Reset();
    m_FileName = fileName;
    std::string text;
    if (!ReadFileText(fileName, text))
        return;
    Parse(std::move(text));
}

void XmlDocument::Parse(std::string text)
{
    Reset();
    const std::string_view view = text;
    size_t pos = 0;
    const size_t declarationEnd = view.find("?>");
    if (declarationEnd != std::string_view::npos)
    {
        pos = declarationEnd + 2;
        m_Header.m_Declaration = std::string(view.substr(0, pos));
    }
    else
    {
        m_LoadState = kXmlNoDeclaration;
        m_FileName.clear();
        m_Header.m_Declaration = std::string("\xEF\xBB\xBF") + kXmlStandardDeclaration;
    }
    const size_t lt = view.find('<', pos);
    if (lt == std::string_view::npos)
    {
        m_LoadState = kXmlNoDeclaration;
        m_FileName.clear();
        return;
    }
    m_Root.reset();
    m_Refused = false;
    ParseElements(nullptr, view.substr(lt), 0);
    if (m_Refused)
    {
        // Saving it would write a different document (or one that no longer loads): nothing of it
        // is kept, and the file is not written back under its name.
        Reset();
        m_LoadState = kXmlRefused;
        m_FileName.clear();
        return;
    }
    if (!m_Root)
        m_Root = std::make_unique<XmlElement>("root");
}

void XmlDocument::AddTopLevel(std::unique_ptr<XmlElement> element, bool hasEndTag)
{
    m_TopElementSeen = true;
    // The last element with an end tag is the root; the first empty-element tag only when none has one.
    if (hasEndTag)
    {
        m_Root = std::move(element);
    }
    else if (!m_Root)
    {
        m_Root = std::move(element);
    }
}

void XmlDocument::ParseElements(XmlElement* parent, std::string_view text, int depth)
{
    auto addText = [parent](std::string_view raw)
    {
        const std::string_view trimmed = Trim(raw);
        if (parent && !trimmed.empty())
            parent->m_Texts.push_back({std::string(trimmed), parent->m_Children.size()});
    };
    size_t pos = 0;
    while (pos < text.size())
    {
        const size_t lt = text.find('<', pos);
        if (lt == std::string_view::npos)
        {
            addText(text.substr(pos));
            return;
        }
        addText(text.substr(pos, lt - pos));
        const size_t end = FindMarkupEnd(text, lt);
        if (end == std::string_view::npos)
            return;
        const std::string_view markup = text.substr(lt, end - lt);
        pos = end;

        if (markup.starts_with(kCommentOpen) || markup.starts_with("<?"))
        {
            // A processing instruction is kept like a comment: what lies between its first four
            // characters and its closing "?>".
            const bool comment = markup.starts_with(kCommentOpen);
            const size_t cut = comment ? 3 : 2;
            std::string body = markup.size() >= 4 + cut
                                   ? std::string(markup.substr(4, markup.size() - 4 - cut))
                                   : std::string();
            // Written back as a comment, an instruction holding "-->" would end it early.
            if (!comment && body.find("-->") != std::string::npos)
            {
                m_Refused = true;
                return;
            }
            if (parent)
                parent->m_Comments.push_back({std::move(body), parent->m_Children.size()});
            else
                m_Header.m_Comments.push_back({std::move(body), m_TopElementSeen});
            continue;
        }
        if (markup.starts_with(kCDataOpen))
        {
            if (parent)
                parent->m_CData.push_back(
                    {std::string(markup.substr(kCDataOpen.size(), markup.size() - kCDataOpen.size() - 3)),
                     parent->m_Children.size()});
            continue;
        }
        // Closing tags are consumed with their elements below; a stray one, a document type or an
        // unnamed tag carries nothing.
        if (markup.starts_with("</") || markup.starts_with("<!") || RawTagName(markup).empty())
            continue;
        if (!NameSurvivesSaving(TagName(markup)))
        {
            m_Refused = true;
            return;
        }
        if (IsEmptyElementTag(markup))
        {
            bool survives = true;
            auto element = MakeElement(markup, parent, survives);
            if (!survives)
            {
                m_Refused = true;
                return;
            }
            if (parent)
                parent->m_Children.push_back(std::move(element));
            else
                AddTopLevel(std::move(element), false);
            continue;
        }
        const ElementEnd close = depth < kMaxDepth ? FindEnd(text, lt) : ElementEnd{};
        if (close.after == std::string_view::npos)
        {
            m_LoadState = kXmlUnclosedElement;
            return;
        }
        bool survives = true;
        auto element = MakeElement(markup, parent, survives);
        if (!survives)
        {
            m_Refused = true;
            return;
        }
        ParseElements(element.get(), text.substr(end, close.endTagStart - end), depth + 1);
        if (m_Refused)
            return;
        if (parent)
            parent->m_Children.push_back(std::move(element));
        else
            AddTopLevel(std::move(element), true);
        pos = close.after;
    }
}

std::string XmlDocument::Write()
{
    m_Header.m_Declaration = kXmlStandardDeclaration;
    std::string out = m_Header.m_Declaration;
    out += "\r\n";
    for (const XmlHeader::Comment& comment : m_Header.m_Comments)
        if (!comment.m_AfterRoot)
            WriteItem(out, {}, "<!--", comment.m_Text, "-->");
    if (m_Root)
        WriteElement(out, *m_Root, 0);
    for (const XmlHeader::Comment& comment : m_Header.m_Comments)
        if (comment.m_AfterRoot)
            WriteItem(out, {}, "<!--", comment.m_Text, "-->");
    return out;
}

bool XmlDocument::Save(const std::string& fileName, XmlSaveMode mode)
{
    if (mode != kXmlSaveToFile || fileName.empty())
        return false;
    const std::string bytes = Write();
    // Written beside the target and renamed over it, so a failed write keeps the old settings.
    return os::WriteFileAtomic(fileName, bytes.data(), bytes.size());
}

// ---- free functions ---------------------------------------------------------------------------

bool ReadFileText(const std::string& fileName, std::string& out)
{
    out.clear();
    std::string bytes;
    if (!os::ReadWholeFile(fileName, bytes))
        return false;
    if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xFE)
    {
        // A trailing odd byte is not a whole unit and is dropped.
        std::u16string units(bytes.size() / 2, u'\0');
        for (size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                             (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
        out = os::Utf16ToUtf8(units);
        return true;
    }
    out = std::move(bytes);
    return true;
}

std::string EncodeEntities(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        switch (text[i])
        {
        case '&':
            if (i + 1 < text.size() && text[i + 1] == '#')
                out += '&';
            else
                out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += text[i];
            break;
        }
    }
    return out;
}

std::string DecodeEntities(std::string_view text)
{
    struct Named
    {
        std::string_view reference;
        char character;
    };
    static constexpr Named kNamed[] = {
        {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}};

    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        if (text[i] != '&')
        {
            out += text[i++];
            continue;
        }
        const std::string_view rest = text.substr(i);
        bool done = false;
        for (const Named& named : kNamed)
        {
            if (rest.starts_with(named.reference))
            {
                out += named.character;
                i += named.reference.size();
                done = true;
                break;
            }
        }
        if (done)
            continue;
        if (rest.size() > 1 && rest[1] == '#')
        {
            size_t j = i + 2;
            const bool hex = j < text.size() && text[j] == 'x';
            if (hex)
                ++j;
            const size_t digitsStart = j;
            uint32_t code = 0;
            for (; j < text.size(); ++j)
            {
                const char c = text[j];
                int digit = -1;
                if (c >= '0' && c <= '9')
                    digit = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    digit = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    digit = c - 'A' + 10;
                if (digit < 0)
                    break;
                // The code is a 16-bit unit: higher digits wrap as they would in one.
                code = (code * (hex ? 16 : 10) + static_cast<uint32_t>(digit)) & 0xFFFF;
            }
            if (j > digitsStart)
            {
                os::AppendUtf8(out, code);
                // The character that ends the digits (normally ";") goes with them.
                i = j < text.size() ? j + 1 : j;
                continue;
            }
        }
        out += '&';
        ++i;
    }
    return out;
}

size_t FindElementEnd(std::string_view text, size_t start)
{
    return FindEnd(text, start).after;
}
