/*
 * Turns two downloaded XML texts into plain data: a content list into a Content with its items and
 * their files, and a version document into a string. The list parser works from the root inwards
 * and stops at the first fault, logging the reason and returning false. Each file entry has its
 * size read strictly and its target path checked before it is stored. That check covers the folder
 * and the file name taken from the url, the same two parts that are later joined into the file's
 * relative path.
 */
#include "downloadmgr/src/Content.h"

#include "kesh/log/Log.h"

#include <pugixml.hpp>

#include <charconv>

namespace downloadmgr
{

using kesh::filesystem::Path;

// The folder comes from rel_path and the name from the last part of url: "data/maps" with
// "packs/a.zip" gives "data/maps/a.zip".
Path ContentFile::GetRelativePath() const
{
    return rel_path / Path(url).GetFileName();
}

namespace
{

// A path that stays below the folder it is joined to: not absolute (leading separator or drive
// letter) and without a ".." component. The installer deletes files and folders at these places.
bool IsContained(const Path& path)
{
    const std::string& text = path.GetUtf8();
    if (!text.empty() && (text[0] == '\\' || text[0] == '/'))
        return false;
    // Also refuses a drive-relative path such as "C:maps", which has no leading separator.
    if (text.size() >= 2 && text[1] == ':')
        return false;
    // Whole components are compared, so "a/../b" is refused while "a..b" passes. An empty path
    // passes too and means the folder itself.
    for (const Path& part : path.Split(path.GetValidSlash()))
        if (part.GetUtf8() == "..")
            return false;
    return true;
}

// Accepts decimal digits alone, up to the last character. "12" gives 12; "", "-1", " 1", "12x" and
// "4294967296" fail. The value counts only when the result is true, since "12x" still stores 12
// before failing.
bool ParseUnsigned32(const char* text, uint32_t& value)
{
    const char* end = text + std::char_traits<char>::length(text);
    auto [ptr, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && ptr == end && ptr != text;
}

} // namespace

// Items are added to whatever content already holds. On false, the header fields and earlier items
// may already have been written, so the caller should use content only after true.
bool ParseContentList(const std::string& text, Content& content)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    if (!result)
    {
        KESH_LOG(kesh::log::kError) << "Can't parse content list"
                                    << kesh::log::Attribute("result", result.description());
        return false;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "downloadable_content")
    {
        KESH_LOG(kesh::log::kError) << "Content list has wrong root element:" << root.name();
        return false;
    }
    const pugi::xml_attribute version = root.attribute("version");
    const pugi::xml_attribute minClient = root.attribute("min_client");
    const pugi::xml_attribute userData = root.attribute("user_data");
    // Tests presence alone; an attribute that is there but empty is accepted.
    if (!version || !minClient || !userData)
    {
        KESH_LOG(kesh::log::kError) << "Content list lacks version, min_client or user_data";
        return false;
    }
    content.contentVersion = version.value();
    content.min_client = minClient.value();
    content.user_data = userData.value();

    for (pugi::xml_node item : root.children("item"))
    {
        const pugi::xml_attribute id = item.attribute("id");
        if (!id)
        {
            KESH_LOG(kesh::log::kError) << "Content list item without id";
            return false;
        }
        std::list<ContentFile> files;
        for (pugi::xml_node file : item.children("file"))
        {
            const pugi::xml_attribute relPath = file.attribute("rel_path");
            const pugi::xml_attribute url = file.attribute("url");
            const pugi::xml_attribute hash = file.attribute("hash");
            const pugi::xml_attribute size = file.attribute("size");
            if (!relPath || !url || !hash || !size)
            {
                KESH_LOG(kesh::log::kError)
                    << "Content list file lacks rel_path, url, hash or size in item:" << id.value();
                return false;
            }
            ContentFile f;
            f.rel_path = Path(std::string(relPath.value()));
            f.url = url.value();
            f.hash = hash.value();
            // Optional, unlike the four above: a missing attribute reads as an empty string in
            // pugixml.
            f.attr = file.attribute("attr").value();
            if (!ParseUnsigned32(size.value(), f.size))
            {
                KESH_LOG(kesh::log::kError) << "Content list file has a bad size in item:" << id.value()
                                            << kesh::log::Attribute("size", size.value());
                return false;
            }
            // A file name that names no file ("", ".") would make the target a folder the installer
            // clears before its move.
            const Path fileName = Path(f.url).GetFileName();
            // The name is checked on its own because it comes from url, not from rel_path. A url
            // ending in ".." would otherwise climb out of an acceptable folder.
            if (!IsContained(f.rel_path) || fileName.IsEmpty() || fileName.GetUtf8() == "." ||
                !IsContained(fileName))
            {
                KESH_LOG(kesh::log::kError)
                    << "Content list file path leaves its folder in item:" << id.value()
                    << kesh::log::Attribute("rel_path", f.rel_path) << kesh::log::Attribute("url", f.url);
                return false;
            }
            files.push_back(std::move(f));
        }
        // Reached after all files of the item have passed, so an item is never stored with part of
        // its files.
        content.items.emplace(id.value(), std::move(files)); // a later duplicate id is dropped
    }
    return true;
}

// Unreadable XML, a missing version element and a missing value attribute all give an empty
// string, so the caller cannot tell them apart.
std::string ParseContentVersion(const std::string& text)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size()))
        return {};
    return doc.child("version").attribute("value").value();
}

} // namespace downloadmgr
