#pragma once
// ob::fs::CGamePack: one game pack file. Open validates it and takes its id (the file's name);
// the pack is mapped read-only only while something uses it (its packages are registered), and
// only a mapped pack answers look-ups. Entry data is lent out of the mapping (kind 3).

#include "engine/ObString.h"
#include "engine/fs/CFileManager.h"
#include "engine/fs/CPath.h"
#include "engine/fs/FileBuffer.h"
#include "engine/fs/GamePackFormat.h"

#include <deque>
#include <vector>

namespace ob::fs
{

class CGamePack
{
public:
    CGamePack() = default;
    ~CGamePack();
    CGamePack(const CGamePack&) = delete;
    CGamePack& operator=(const CGamePack&) = delete;

    // Validates the file (logging the four "gamepack" lines when it is invalid) and unmaps it.
    bool Open(const CPath& path);
    bool EnsureMapped();
    void Unmap();
    bool IsMapped() const { return m_MappedData != nullptr; }

    // The entry of a name (A to Z are lowered first), or null; null while unmapped.
    const gamepack::Entry* FindEntry(WStringView name) const;
    // The entries whose names match the wildcard ('*' and '?'; see MatchWildcard), in pack order,
    // as paths of location kind 0.
    FileEntryList ListEntries(WStringView wildcard) const;
    // {pack data + offset, size, kind 3}.
    FileBuffer EntryBuffer(const gamepack::Entry& entry) const;

    ob::ShortString m_Id;
    CPath m_Path;
    FileBuffer m_Mapping;
    std::deque<ob::ShortString> m_RegisteredPackages;
    const uint8_t* m_MappedData = nullptr;
    std::vector<gamepack::Entry> m_Entries; // the entry table while mapped

private:
    bool Map(std::vector<gamepack::Entry>* entries, bool log);
};

// The pack matcher, kept exactly as packs were built against it: one pass without backtracking. A
// '*' consumes at least one character and stops at the first following occurrence of the
// character behind it ("*.pkg" matches "gui/main.pkg" but not "gui/main.old.pkg"); a trailing '*'
// also matches nothing; '?' matches exactly one character. '\' counts as '/'.
bool MatchWildcard(WStringView wildcard, WStringView name);

} // namespace ob::fs
