#pragma once
// The data-file checksum: one MD5 over the engine CRC-32 of every XML data file, in a fixed folder
// order, and a fixed two-byte value, compared as 32 lower-case hex characters with the text kept in
// "properties/resources.crc". It tells damaged or incomplete data apart; it is no protection
// against someone who edits files on purpose. tools/resources_crc writes the stored file with this
// same code, so the game and the tool cannot disagree about the order.
//
// Paths are relative to a root folder: empty means the working folder (the game's way).

#include "engine/WChar.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace game
{

// Fed into the digest after the last file's CRC.
constexpr uint8_t kResourcesChecksumTrailer[2] = {0x4f, 0x42};
constexpr size_t kResourcesChecksumLength = 32;
constexpr const char* kResourcesChecksumFile = "properties/resources.crc";

// The game's XML files of the six data folders, one folder after another: "properties/." (its own
// files only), then "properties/common", "hogs", "map", "objects" and "quests", each with its
// subfolders depth first. In a folder its own matches come first, then its subfolders; names are
// ordered as NTFS lists them (ordinal over upper-cased UTF-16 units), so a tree built on Linux lists
// as it does where the data are made. "*.xml" matches in either case, dot-files are hidden, a
// folder whose name matches is listed and searched, and links are never followed.
class CXmlDescriptionFiles
{
public:
    explicit CXmlDescriptionFiles(std::string root = {});

    // The next path (relative to the root, '/' separators), or false when the sixth folder is done.
    bool Next(ob::WString& path);

private:
    void ListFolder(size_t index);

    std::string m_Root;
    size_t m_Folder = 0;
    std::vector<ob::WString> m_List;
    size_t m_Position = 0;
};

// The lower-case hex MD5 over the files' CRCs (least significant byte first; 0xFFFFFFFF for a file
// that does not map, an empty one included) and the trailer. Paths that contain "PlayerLevels.xml"
// or "OccupierSettings.xml" are left out: those files change with play.
std::string ComputeResourcesChecksum(const std::string& root = {});

// The stored text: the first 32 bytes of the file, up to the first zero byte.
std::string ParseStoredResourcesChecksum(const void* data, size_t size);
// Reads "properties/resources.crc" under the shared data folder first (empty: the file manager's
// common data folder), then under the root; empty when neither opens.
std::string ReadStoredResourcesChecksum(const std::string& root = {}, const std::string& sharedFolder = {});

// Computes into text (always), then true exactly when "properties/resources.crc" exists under the
// root and its stored text equals the computed one.
bool CheckResourcesChecksum(std::string& text, const std::string& root = {},
                            const std::string& sharedFolder = {});

// Orders two names as NTFS lists them: ordinal over UTF-16 units after upper-casing.
bool NtfsNameLess(ob::WStringView a, ob::WStringView b);

} // namespace game
