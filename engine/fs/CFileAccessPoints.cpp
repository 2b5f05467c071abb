/*
 * Answers where a relative path is looked up, loaded or listed. LoadFile and Enumerate ask Choose
 * for a single point and walk m_List in order when it calls for a search; EnumerateAt goes
 * straight to the positions it is given. The points do the work by forwarding to CFileManager or
 * to the registered game-pack source. Both sources are plain pointers shared by the file: the
 * folder source is read once, when Instance first builds the list, so it must be set before then,
 * while the game-pack source is asked on each request.
 */
#include "engine/fs/CFileAccessPoints.h"

namespace ob::fs
{
namespace
{

CFileAccessPoints::FolderSource g_FolderSource = nullptr;
CFapGamePackManager::Source g_GamePackSource = nullptr;

IGamePackAccess* GamePacks()
{
    // Asking the source each time lets a manager registered after the table was built still be
    // found. Callers must handle null, which comes from a missing source or from the source
    // itself.
    return g_GamePackSource != nullptr ? g_GamePackSource() : nullptr;
}

} // namespace

// ---- folder points

bool CFapFileManager::Exists(const CPath& path)
{
    return CFileManager::Instance().FileExists(JoinPath(m_BaseFolder, path.m_Path));
}

bool CFapFileManager::Load(const CPath& path, FileBuffer& buffer)
{
    return CFileManager::Instance().Map(JoinPath(m_BaseFolder, path.m_Path), buffer);
}

FileEntryList CFapFileManager::Enumerate(const CPath& folder, WStringView mask, bool recursive)
{
    // The last argument asks for files only, which keeps the promise of
    // CFileAccessProxy::Enumerate that folders are not returned.
    return CFileManager::Instance().Enumerate(JoinPath(m_BaseFolder, folder.m_Path), mask, recursive, true);
}

// ---- game packs

void CFapGamePackManager::SetSource(Source source)
{
    g_GamePackSource = source;
}

bool CFapGamePackManager::Exists(const CPath& path)
{
    IGamePackAccess* packs = GamePacks();
    return packs != nullptr && packs->Exists(path);
}

bool CFapGamePackManager::Load(const CPath& path, FileBuffer& buffer)
{
    IGamePackAccess* packs = GamePacks();
    return packs != nullptr && packs->Load(path, buffer);
}

FileEntryList CFapGamePackManager::Enumerate(const CPath& folder, WStringView mask, bool recursive)
{
    IGamePackAccess* packs = GamePacks();
    return packs != nullptr ? packs->Enumerate(folder, mask, recursive) : FileEntryList();
}

// ---- package points

bool CFapAndroid::Exists(const CPath& path)
{
    return CFileManager::Instance().ExistsInPackage(path, m_Package);
}

bool CFapAndroid::Load(const CPath& path, FileBuffer& buffer)
{
    return CFileManager::Instance().LoadFromPackage(path, buffer, m_Package);
}

FileEntryList CFapAndroid::Enumerate(const CPath& folder, WStringView mask, bool recursive)
{
    return CFileManager::Instance().EnumerateInPackage(folder, mask, recursive, m_Package);
}

// ---- the list

CFileAccessPoints& CFileAccessPoints::Instance()
{
    // The object is never deleted, so code running at process exit can still use it. The folder
    // source runs inside this static's initialization and therefore must not call Instance itself.
    static CFileAccessPoints* const s_Points =
        new CFileAccessPoints(g_FolderSource != nullptr ? g_FolderSource() : AccessPointFolders());
    return *s_Points;
}

void CFileAccessPoints::SetFolderSource(FolderSource source)
{
    g_FolderSource = source;
}

CFileAccessPoints::CFileAccessPoints(const AccessPointFolders& folders)
{
    m_Table[kFapUnspecified] = std::make_shared<CFapUnspecified>();
    m_Table[kFapWorkingDir] = std::make_shared<CFapWorkingDir>();
    m_Table[kFapGamePackManager] = std::make_shared<CFapGamePackManager>();
    m_Table[kFapAppDataDir] = std::make_shared<CFapAppDataDir>(folders.m_UserFolder);
    m_Table[kFapCommonAppDataDir] = std::make_shared<CFapCommonAppDataDir>(folders.m_SharedFolder);
    // Keeps the slot non-null, since no kind has the value 5.
    m_Table[5] = std::make_shared<CFapUnspecified>();
    m_Table[kFapApk] = std::make_shared<CFapApk>();
    m_Table[kFapMainObb] = std::make_shared<CFapMainObb>();
    m_Table[kFapPatchObb] = std::make_shared<CFapPatchObb>();
    // This order is the search priority and defines the list positions: 0 is the shared data
    // folder, 1 the working folder. These differ from the kinds, where the shared folder is 4.
    // Both containers share ownership of the same point.
    for (const size_t position : {size_t{kFapCommonAppDataDir}, size_t{kFapWorkingDir}})
        if (m_Table[position])
            m_List.push_back(m_Table[position]);
}

bool CFileAccessPoints::IsAbsolute(const CPath& path)
{
    return !path.m_Path.empty() && IsSeparator(path.m_Path.front());
}

// With the two-entry list, index 1 gives the working folder, while -1 or 2 falls through to
// m_AccessPoint. There 1 again gives the working folder, 5 gives null without a search, and 0
// gives null with a search. An absolute path wins over both.
CFileAccessProxy* CFileAccessPoints::Choose(const CPath& path, int index, bool& search) const
{
    search = false;
    if (IsAbsolute(path))
        return m_Table[kFapUnspecified].get();
    if (index >= 0 && static_cast<size_t>(index) < m_List.size())
        return m_List[static_cast<size_t>(index)].get();
    // Zero means that no position was named, so list position 0 can be requested through index but
    // not through m_AccessPoint.
    if (path.m_AccessPoint != 0)
    {
        if (path.m_AccessPoint > 0 && static_cast<size_t>(path.m_AccessPoint) < m_List.size())
            return m_List[static_cast<size_t>(path.m_AccessPoint)].get();
        return nullptr;
    }
    search = true;
    return nullptr;
}

// When a single point is chosen its answer is final, with no fallback to the others. In a search,
// a point that reports the file but fails to load it does not end the loop; the next position is
// tried.
bool CFileAccessPoints::LoadFile(const CPath& path, FileBuffer& buffer, int index)
{
    bool search = false;
    if (CFileAccessProxy* point = Choose(path, index, search))
        return point->Load(path, buffer);
    if (!search)
        return false;
    // A position that does not hold the file is passed over without trying to open it: files are
    // normally found in the last position, and each miss would log an open failure as an error.
    for (const auto& point : m_List)
        if (point->Exists(path) && point->Load(path, buffer))
            return true;
    return false;
}

FileEntryList CFileAccessPoints::Enumerate(const CPath& folder, WStringView mask, bool recursive, int index,
                                           bool optional)
{
    // Must stay alive until the function returns: the listings below consult the thread's counter
    // that this object raises.
    const CFileManager::OptionalListing scope(optional);
    bool search = false;
    if (CFileAccessProxy* point = Choose(folder, index, search))
        return point->EnumerateFiles(folder, mask, recursive);
    FileEntryList all;
    if (!search)
        return all;
    for (const auto& point : m_List)
    {
        FileEntryList some = point->EnumerateFiles(folder, mask, recursive);
        all.insert(all.end(), std::make_move_iterator(some.begin()), std::make_move_iterator(some.end()));
    }
    return all;
}

// The unnamed flag has no effect, as the listings are recursive whatever it says. An index given
// twice is listed twice.
FileEntryList CFileAccessPoints::EnumerateAt(const CPath& folder, WStringView mask, bool,
                                             const std::vector<int>& indexes)
{
    FileEntryList all;
    for (const int index : indexes)
    {
        const std::shared_ptr<CFileAccessProxy> point = GetAccessPoint(index);
        if (!point)
            continue;
        FileEntryList some = point->EnumerateFiles(folder, mask, true);
        all.insert(all.end(), std::make_move_iterator(some.begin()), std::make_move_iterator(some.end()));
    }
    return all;
}

std::shared_ptr<CFileAccessProxy> CFileAccessPoints::GetAccessPoint(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_List.size())
        return {};
    return m_List[static_cast<size_t>(index)];
}

// The kind records how the data was obtained and so picks the matching release. A buffer without
// data skips that step, whatever its kind, and is just cleared.
uint32_t CFileAccessPoints::ReleaseBuffer(FileBuffer* buffer)
{
    if (buffer == nullptr)
        return kAccessPointNullBuffer;
    if (buffer->m_Data != nullptr)
    {
        switch (buffer->m_Kind)
        {
        case kFileBufferNone:
            // Returns before the reset, because clearing the buffer would lose the only pointer to
            // data whose origin is unknown.
            return kAccessPointBadBuffer;
        case kFileBufferHeapObject:
            // Single-object delete here and delete[] for arrays must stay paired with how the
            // memory was allocated; mixing them is undefined behaviour.
            delete const_cast<uint8_t*>(buffer->m_Data);
            break;
        case kFileBufferMapping:
            CFileManager::Instance().Unmap(*buffer);
            break;
        case kFileBufferHeapArray:
            delete[] const_cast<uint8_t*>(buffer->m_Data);
            break;
        case kFileBufferPlatform:
            CFileManager::Instance().ReleasePlatformBuffer(*buffer);
            break;
        default: // lent from a game pack: nothing to free
            break;
        }
    }
    *buffer = FileBuffer();
    return kAccessPointOk;
}

} // namespace ob::fs
