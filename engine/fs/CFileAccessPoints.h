#pragma once
// ob::fs::CFileAccessPoints: where a relative data path is read from. Engine and game code name
// their files by relative paths and never decide where a file lives; the search list does: the
// installation's shared data folder first, then the working folder, so that a file placed in the
// shared data folder takes the place of the shipped file of the same relative name. Absolute paths
// bypass the list.
//
// Nine access points exist, one per kind (position k holds kind k; position 5 a second unspecified
// point); only the unspecified one and the two listed ones are consulted on this platform.
// Main thread only.

#include "engine/fs/CFileAccessProxy.h"

#include <array>
#include <memory>
#include <vector>

namespace ob::fs
{

// The configuration's two folders, as the folder points take them.
struct AccessPointFolders
{
    CPath m_UserFolder;
    CPath m_SharedFolder;
};

enum AccessPointResult : uint32_t
{
    kAccessPointOk = 0,
    kAccessPointNullBuffer = 0x80000002,
    kAccessPointBadBuffer = 0x80000006,
};

class CFileAccessPoints
{
public:
    using FolderSource = AccessPointFolders (*)();

    // The process-wide list, built on first use from the folder source (the game configuration,
    // which registers itself and is created and loaded by that first use); without a source both
    // folders are empty, so the shared-data position reads from the working folder too.
    static CFileAccessPoints& Instance();
    static void SetFolderSource(FolderSource source);

    // A list of its own on the given folders (tests).
    explicit CFileAccessPoints(const AccessPointFolders& folders);

    // An absolute path loads through position 0 of the table; an index inside the list through
    // that position only; else a non-zero m_AccessPoint through that list position (false when
    // there is none, without a search); else every list position in order, the first load winning.
    bool LoadFile(const CPath& path, FileBuffer& buffer, int index = -1);
    // The same choice; a search joins the listings of every position in list order (a name
    // present in two places is listed twice, once with each base folder).
    // optional: the caller asks for content that may not be there (the packages folders), so a
    // folder that does not exist lists as empty without an error; other failures are still logged.
    FileEntryList Enumerate(const CPath& folder, WStringView mask, bool recursive, int index = -1,
                            bool optional = false);
    // Recursive listings at each of the given list positions in turn, joined in that order; indexes
    // outside the list give nothing.
    FileEntryList EnumerateAt(const CPath& folder, WStringView mask, bool ignored,
                              const std::vector<int>& indexes);
    // The point at that list position; empty outside the list.
    std::shared_ptr<CFileAccessProxy> GetAccessPoint(int index) const;
    size_t Size() const { return m_List.size(); }
    // Position 0 to 8 of the table.
    const std::shared_ptr<CFileAccessProxy>& TablePoint(size_t position) const
    {
        return m_Table.at(position);
    }

    // Releases a loaded buffer by its kind and clears it: 0 done, 0x80000002 null pointer,
    // 0x80000006 a buffer of kind 0 that holds data (left as it is).
    static uint32_t ReleaseBuffer(FileBuffer* buffer);

private:
    static bool IsAbsolute(const CPath& path);
    // The point that serves path alone; null with search set for a search of the whole list, null
    // with search clear when the path names a list position that does not exist.
    CFileAccessProxy* Choose(const CPath& path, int index, bool& search) const;

    std::array<std::shared_ptr<CFileAccessProxy>, 9> m_Table;
    std::vector<std::shared_ptr<CFileAccessProxy>> m_List;
};

} // namespace ob::fs
