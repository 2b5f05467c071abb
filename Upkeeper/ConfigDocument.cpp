/*
 * Reads and changes values in configuration documents that GetConfigDocument loads once per file
 * name and keeps.
 */
#include "Upkeeper/ConfigDocument.h"

#include <map>
#include <memory>

std::string ConfigDocument::GetValue(std::string_view path) const
{
    const XmlElement* element = m_Root;
    if (!element)
        return {};
    size_t start = 0;
    for (;;)
    {
        // For "a/b" the slash is at 1: the first round steps to child a, the second finds no
        // slash, takes "b" to the end and leaves the loop.
        const size_t slash = path.find('/', start);
        const std::string_view piece =
            path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        const int index = element->FindChild(piece);
        if (index < 0)
            return {};
        element = element->Child(static_cast<size_t>(index));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return element->GetText();
}

int ConfigDocument::SetValue(std::string_view name, std::string_view value)
{
    if (!m_Root)
        return -1;
    XmlElement* element = nullptr;
    const int index = m_Root->FindChild(name);
    if (index < 0)
    {
        element = m_Root->AddChild(EncodeEntities(name));
    }
    else
    {
        element = m_Root->Child(static_cast<size_t>(index));
        element->m_Texts.clear();
    }
    element->SetText(value);
    return 0;
}

ConfigDocument& GetConfigDocument(const std::string& fileName)
{
    static std::map<std::string, std::unique_ptr<ConfigDocument>> cache;
    // A first request adds an empty pointer to the map, which is then filled. The pointer keeps
    // the document at one address, so references handed out, and m_Root into m_Document, stay
    // valid as the map grows.
    std::unique_ptr<ConfigDocument>& entry = cache[fileName];
    if (!entry)
    {
        entry = std::make_unique<ConfigDocument>();
        entry->m_FileName = fileName;
        entry->m_Document.Load(fileName);
        entry->m_Root = entry->m_Document.Root();
    }
    return *entry;
}
