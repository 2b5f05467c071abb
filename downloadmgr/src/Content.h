#pragma once
// A content list in memory: what the server's "downloadable_content" document describes.

#include "kesh/filesystem/Path.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>

namespace downloadmgr
{

struct ContentFile
{
    kesh::filesystem::Path rel_path; // folder below the download and install folders
    std::string url;
    std::string hash;        // lower-case hex SHA-1
    uint32_t downloaded = 0; // always 0 in a list
    uint32_t size = 0;
    std::string attr;

    // rel_path joined with the url's last '/'- or '\'-separated segment, query included: the file's
    // place below the download and install folders and its identity across lists.
    kesh::filesystem::Path GetRelativePath() const;
};

struct Content
{
    std::string contentVersion;
    std::string min_client;
    std::string user_data;
    std::map<std::string, std::list<ContentFile>> items;

    void Clear()
    {
        contentVersion.clear();
        min_client.clear();
        user_data.clear();
        items.clear();
    }
};

// Parses a list document into `content` (which it fills partly on failure; callers clear it). A list
// whose file paths could leave the download or install folder is not a valid list.
bool ParseContentList(const std::string& text, Content& content);
// The "value" of the root "version"; empty when the document has none.
std::string ParseContentVersion(const std::string& text);

} // namespace downloadmgr
