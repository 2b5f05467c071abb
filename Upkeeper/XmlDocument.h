#pragma once
// The updater's small XML reader and writer. It keeps texts, comments and character-data sections
// with their places among the child elements, and writes documents back with tab indentation and
// CR LF line ends, so that a configuration file keeps the exact bytes other tools expect of it.
// Element and attribute names are held as written, which is their escaped form; texts and
// attribute values too. Whatever loads writes back to a text that loads to the same document; a
// text that would not is refused at load (kXmlRefused).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A text, comment or character-data section of an element.
struct XmlText
{
    std::string m_Text;
    // How many child elements stood before the item when it was read.
    size_t m_Position = 0;
};

struct XmlAttribute
{
    std::string m_Name;  // escaped
    std::string m_Value; // as written
};

class XmlElement
{
public:
    explicit XmlElement(std::string name = {}, XmlElement* parent = nullptr);

    // Index of the first child whose decoded name equals name exactly, or -1.
    int FindChild(std::string_view name) const;
    XmlElement* Child(size_t index) const { return m_Children[index].get(); }
    // Appends a child with the given (already escaped) name and returns it.
    XmlElement* AddChild(std::string escapedName);

    // The decoded "value" attribute if there is one, otherwise all texts joined as stored.
    std::string GetText() const;
    // Appends one text item holding the escaped value, placed after the current children.
    void SetText(std::string_view value);
    bool IsEmpty() const;

    std::string m_Name; // escaped
    std::vector<XmlAttribute> m_Attributes;
    std::vector<std::unique_ptr<XmlElement>> m_Children;
    std::vector<XmlText> m_Texts;
    std::vector<XmlText> m_Comments;
    std::vector<XmlText> m_CData;
    XmlElement* m_Parent = nullptr;
};

struct XmlHeader
{
    struct Comment
    {
        std::string m_Text;
        bool m_AfterRoot = false;
    };
    std::string m_Declaration;
    std::vector<Comment> m_Comments;
};

enum XmlLoadState
{
    kXmlLoaded = 0,
    kXmlNoDeclaration = 1,   // no declaration, or no "<" after it
    kXmlUnclosedElement = 2, // a start tag without its end tag
    kXmlRefused = 3,         // saved, the text would read back differently: nothing of it is kept
};

// Where Save writes; this port writes files only.
enum XmlSaveMode
{
    kXmlSaveToFile = 0,
};

class XmlDocument
{
public:
    XmlDocument();

    // Reads and parses the file. A file that cannot be read gives a fresh document whose root is
    // an empty "root" element.
    void Load(const std::string& fileName);
    // Parses text already in memory (what Load does after reading the file).
    void Parse(std::string text);
    // Writes the document with the standard declaration; false when the file cannot be written.
    bool Save(const std::string& fileName, XmlSaveMode mode = kXmlSaveToFile);
    // The bytes Save writes.
    std::string Write();

    int LoadState() const { return m_LoadState; }
    // The file the document came from; empty once a load found no declaration.
    const std::string& FileName() const { return m_FileName; }
    XmlElement* Root() const { return m_Root.get(); }
    XmlHeader& Header() { return m_Header; }
    const XmlHeader& Header() const { return m_Header; }

private:
    void Reset();
    void ParseElements(XmlElement* parent, std::string_view text, int depth);
    void AddTopLevel(std::unique_ptr<XmlElement> element, bool hasEndTag);

    std::string m_FileName;
    int m_LoadState = kXmlLoaded;
    XmlHeader m_Header;
    std::unique_ptr<XmlElement> m_Root;
    // While parsing the top level: whether an element has been read (header comments after it
    // stand after the root).
    bool m_TopElementSeen = false;
    bool m_Refused = false;
};

// The declaration Load and Save use when the file gives none.
extern const char* const kXmlStandardDeclaration;

// The whole file as narrow text; a file that starts with FF FE is UTF-16LE and is converted, mark
// included, to UTF-8. False when the file cannot be read.
bool ReadFileText(const std::string& fileName, std::string& out);

// "&" (unless "#" follows), "<", ">", '"' and "'" become references.
std::string EncodeEntities(std::string_view text);
// The five named references and numeric ones ("&#65;", "&#x41;") become characters, written in
// UTF-8; an "&" that starts none of them is copied.
std::string DecodeEntities(std::string_view text);

// Finds the end of the element whose start tag begins at text[start] ("<"): counts nested start
// tags of the same name up and their end tags down, passing over quoted values, comments,
// processing instructions and character-data sections. Returns the position just after the
// matching end tag, or npos.
size_t FindElementEnd(std::string_view text, size_t start);
