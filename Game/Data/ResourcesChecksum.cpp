/*
 * Builds one hex checksum over the game's XML data files and compares it with a stored text.
 * CXmlDescriptionFiles walks kFolders, and its Next loads and sorts one folder's listing when the
 * previous one runs out. ComputeResourcesChecksum feeds the files' CRCs to MD5 in that order, so
 * the sorting rules here are part of the result: changing them can change the checksum of
 * unchanged data. The stored text is looked for in two places, and the first that opens is used.
 */
#include "Game/Data/ResourcesChecksum.h"

#include "engine/TextConv.h"
#include "engine/fs/CFileManager.h"
#include "engine/fs/Crc.h"
#include "netlib/Digests.h"

#include <algorithm>
#include <cstring>

namespace game
{

namespace
{

// path is relative to the root. searched is handed to Enumerate and says whether subfolders are
// listed too.
struct DataFolder
{
    const char* path;
    bool searched;
};

// The order of the rows sets the order of the CRCs in the digest, so swapping two rows gives
// another checksum for the same files.
constexpr DataFolder kFolders[] = {
    {"properties/.", false},  {"properties/common", true},  {"properties/hogs", true},
    {"properties/map", true}, {"properties/objects", true}, {"properties/quests", true},
};

// The upper case NTFS gives a unit: ASCII, Latin-1 and the basic Cyrillic and Greek letters, which
// is every letter the game's data file names use; other units compare as they are.
char16_t UpperUnit(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return static_cast<char16_t>(c - 0x20);
    // 0xF7 is the division sign, which has no upper case although it lies inside the letter range.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<char16_t>(c - 0x20);
    // The capital of this letter lies outside Latin-1, so the distance of 0x20 does not hold for
    // it.
    if (c == 0xFF)
        return 0x178;
    if (c >= 0x430 && c <= 0x44F)
        return static_cast<char16_t>(c - 0x20);
    // These letters lie 0x50 above their capitals: 0x451 becomes 0x401.
    if (c >= 0x450 && c <= 0x45F)
        return static_cast<char16_t>(c - 0x50);
    // 0x3C2 is the final sigma; taking 0x20 off it would give 0x3A2, which is no letter.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
        return static_cast<char16_t>(c - 0x20);
    return c;
}

// The parts are views into the text behind path, which must outlive them. "a/b.xml" gives two
// parts, an empty path one empty part.
std::vector<ob::WStringView> SplitComponents(ob::WStringView path)
{
    std::vector<ob::WStringView> parts;
    size_t start = 0;
    while (start <= path.size())
    {
        const size_t slash = path.find(u'/', start);
        const size_t end = slash == ob::WStringView::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        if (slash == ob::WStringView::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

// Depth-first listing order below one folder: at each level the folder's own matches first, then
// the subfolders' contents, each group by NTFS name order.
bool ListingLess(const std::vector<ob::WStringView>& a, const std::vector<ob::WStringView>& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    {
        const bool aLast = i + 1 == a.size();
        const bool bLast = i + 1 == b.size();
        // One path ends here with a file while the other goes on into a subfolder. The file comes
        // first, so "z.xml" sorts before "a/b.xml".
        if (aLast != bLast)
            return aLast;
        if (a[i] == b[i])
            continue;
        if (NtfsNameLess(a[i], b[i]))
            return true;
        if (NtfsNameLess(b[i], a[i]))
            return false;
        return a[i] < b[i]; // names that differ only in case (possible here, not on NTFS)
    }
    return a.size() < b.size();
}

// The names are matched anywhere in the path, in exactly this case.
bool IsExcluded(ob::WStringView path)
{
    return path.find(u"PlayerLevels.xml") != ob::WStringView::npos ||
           path.find(u"OccupierSettings.xml") != ob::WStringView::npos;
}

std::string JoinRoot(const std::string& root, const std::string& relative)
{
    if (root.empty())
        return relative;
    return root.back() == '/' ? root + relative : root + "/" + relative;
}

bool ReadStoredAt(const std::string& path, std::string& text)
{
    auto& files = ob::fs::CFileManager::Instance();
    const int32_t logErrors = files.m_LogErrors;
    files.m_LogErrors = 0; // the first place is often absent
    ob::fs::FileDescription* file = files.Open(ob::fs::CPath::FromUtf8(path), ob::fs::kOpenRead);
    // Restored right after the open, because the setting belongs to the shared file manager and
    // Read and Close should run with the caller's value.
    files.m_LogErrors = logErrors;
    // False means that the file did not open. An empty file gives true and an empty text.
    if (file == nullptr)
        return false;
    char buffer[kResourcesChecksumLength];
    const uint32_t count = files.Read(file, buffer, sizeof buffer);
    files.Close(file);
    text = ParseStoredResourcesChecksum(buffer, std::min<size_t>(count, sizeof buffer));
    return true;
}

} // namespace

bool NtfsNameLess(ob::WStringView a, ob::WStringView b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        const char16_t x = UpperUnit(a[i]);
        const char16_t y = UpperUnit(b[i]);
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

CXmlDescriptionFiles::CXmlDescriptionFiles(std::string root) : m_Root(std::move(root))
{
    if (!m_Root.empty() && m_Root.back() != '/')
        m_Root.push_back('/');
}

void CXmlDescriptionFiles::ListFolder(size_t index)
{
    m_List.clear();
    m_Position = 0;
    const DataFolder& folder = kFolders[index];
    const std::string base = m_Root + folder.path + "/";
    ob::fs::FileEntryList entries;
    {
        // A data folder that does not exist contributes nothing, without an error.
        ob::fs::CFileManager::OptionalListing optional(true);
        entries = ob::fs::CFileManager::Instance().Enumerate(ob::fs::CPath::FromUtf8(base), u"*.xml",
                                                             folder.searched, false);
    }
    const ob::WString wideBase = ob::Utf8ToWide(base);
    const ob::WString wideRoot = ob::Utf8ToWide(m_Root);
    struct Listed
    {
        ob::WString path; // relative to the root
        std::vector<ob::WStringView> parts;
    };
    std::vector<Listed> listed;
    listed.reserve(entries.size());
    for (ob::fs::FileEntry& entry : entries)
    {
        ob::WString path = entry.m_Path.m_Path;
        ob::fs::NormalizeSeparators(path);
        // A path that passes is at least as long as the base, which keeps both substr calls below
        // in range.
        if (path.compare(0, wideBase.size(), wideBase) != 0)
            continue;
        listed.push_back({path.substr(wideRoot.size()), {}});
    }
    // For "properties/hogs/" this is 16, so the compared parts start below the data folder.
    const size_t relativeBase = wideBase.size() - wideRoot.size();
    for (Listed& item : listed)
        item.parts = SplitComponents(ob::WStringView(item.path).substr(relativeBase));
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Listed& a, const Listed& b) { return ListingLess(a.parts, b.parts); });
    for (Listed& item : listed)
        m_List.push_back(std::move(item.path));
}

bool CXmlDescriptionFiles::Next(ob::WString& path)
{
    // This is a loop because a folder without matches leaves the list empty and the next one must
    // be tried. Once the folders are used up, later calls return false as well.
    while (m_Position >= m_List.size())
    {
        if (m_Folder >= std::size(kFolders))
            return false;
        ListFolder(m_Folder++);
    }
    path = m_List[m_Position++];
    return true;
}

std::string ComputeResourcesChecksum(const std::string& root)
{
    netlib::NetworkData context;
    context.Allocate(netlib::Md5::ContextSize());
    if (!netlib::Md5::Init(context))
        return {};
    CXmlDescriptionFiles files(root);
    const ob::WString wideRoot = ob::Utf8ToWide(root.empty() || root.back() == '/' ? root : root + "/");
    ob::WString path;
    while (files.Next(path))
    {
        if (IsExcluded(path))
            continue;
        const ob::WString full = wideRoot + path;
        const uint32_t crc = ob::fs::ComputeFileCrc(full.c_str());
        // The bytes are split by hand so that the digest does not depend on the machine's byte
        // order: 0x12345678 goes in as 78 56 34 12.
        const uint8_t bytes[4] = {static_cast<uint8_t>(crc), static_cast<uint8_t>(crc >> 8),
                                  static_cast<uint8_t>(crc >> 16), static_cast<uint8_t>(crc >> 24)};
        netlib::Md5::Update(context, bytes, sizeof bytes);
    }
    // With no files at all the digest covers the trailer alone, so an empty text is left to mean
    // that Init failed.
    netlib::Md5::Update(context, kResourcesChecksumTrailer, sizeof kResourcesChecksumTrailer);
    return netlib::ToHexString(netlib::Md5::Finish(context));
}

std::string ParseStoredResourcesChecksum(const void* data, size_t size)
{
    const char* text = static_cast<const char*>(data);
    // A line break after a full checksum is cut off here, while one after a shorter text stays in
    // the result.
    size = std::min(size, kResourcesChecksumLength);
    const void* zero = size != 0 ? std::memchr(text, 0, size) : nullptr;
    return std::string(text, zero != nullptr ? static_cast<const char*>(zero) - text : size);
}

std::string ReadStoredResourcesChecksum(const std::string& root, const std::string& sharedFolder)
{
    std::string shared =
        sharedFolder.empty() ? ob::fs::CFileManager::Instance().CommonAppDataFolder().ToUtf8() : sharedFolder;
    if (!shared.empty() && (shared.back() == '/' || shared.back() == '\\'))
        shared.pop_back();
    std::string text;
    // A shared file that opens decides the result even when its text is empty; the copy under the
    // root is then not read.
    if (!shared.empty() && ReadStoredAt(shared + "/" + kResourcesChecksumFile, text))
        return text;
    ReadStoredAt(JoinRoot(root, kResourcesChecksumFile), text);
    return text;
}

bool CheckResourcesChecksum(std::string& text, const std::string& root, const std::string& sharedFolder)
{
    text = ComputeResourcesChecksum(root);
    // The file under the root must exist even when the shared copy is the one compared. The text
    // is computed before this test, so the caller has it on failure too.
    if (text.empty() || !ob::fs::CFileManager::Instance().FileExists(
                            ob::fs::CPath::FromUtf8(JoinRoot(root, kResourcesChecksumFile))))
        return false;
    return ReadStoredResourcesChecksum(root, sharedFolder) == text;
}

} // namespace game
