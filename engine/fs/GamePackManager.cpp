/*
 * Keeps a table of packs keyed by id, hands the packages of "game.pack" to the resource manager
 * and answers file queries from the packs that are mapped. Init fills the table and leaves the
 * packs unmapped; RegisterGamePackPackages maps "game.pack", which opens its files to FindInPacks
 * and both forms of Enumerate; UnregisterGamePackPackages undoes both steps. The package callbacks
 * live in one process-wide registry shared by all managers, so they have to be set before packages
 * are registered.
 */
#include "engine/fs/GamePackManager.h"

#include "engine/diag/CLog.h"

namespace ob::fs
{

namespace
{

// Built on the first call, so SetPackageRegistry may run before this file's own globals are
// initialised.
PackageRegistry& Registry()
{
    static PackageRegistry registry;
    return registry;
}

GamePackManager* g_Manager = nullptr;

IGamePackAccess* ManagerForAccessPoint()
{
    return &GamePackManager::Instance();
}

// Only separators change: "Gui\a.png" becomes "Gui/a.png". Matching regardless of case is left to
// the pack's look-up.
WString Slashes(WStringView text)
{
    WString out(text);
    for (WChar& c : out)
        if (c == u'\\')
            c = u'/';
    return out;
}

const ob::ShortString kGamePack("game.pack");

} // namespace

GamePackManager& GamePackManager::Instance()
{
    if (g_Manager == nullptr)
    {
        g_Manager = new GamePackManager();
        // Connected only once g_Manager is set, so a call through the access point finds this
        // manager and creates no second one.
        CFapGamePackManager::SetSource(&ManagerForAccessPoint);
    }
    return *g_Manager;
}

void GamePackManager::SetPackageRegistry(PackageRegistry registry)
{
    Registry() = std::move(registry);
}

void GamePackManager::Init()
{
    Init(CFileAccessPoints::Instance());
}

// Adds to what is already in m_Packs: a second call opens the files again, but refuses ids that
// are present.
void GamePackManager::Init(CFileAccessPoints& points)
{
    // The game-pack point is left out because its listing would come from a manager like this one,
    // not from a folder.
    std::vector<std::shared_ptr<CFileAccessProxy>> kept;
    for (size_t i = 0; i < points.Size(); ++i)
    {
        auto point = points.GetAccessPoint(static_cast<int>(i));
        if (point && point->m_Kind != kFapGamePackManager)
            kept.push_back(point);
    }
    for (const auto& point : kept)
    {
        for (const FileEntry& entry : point->EnumerateFiles(CPath(), u"*.pack", false))
        {
            if (entry.IsFolder())
                continue;
            auto pack = std::make_unique<CGamePack>();
            if (!pack->Open(entry.m_Path))
            {
                const std::string path = WideToUtf8(Slashes(entry.m_Path.m_Path));
                ob::diag::CLog::Instance().Write("GamePackManager", 3, "can't init gamepack %s",
                                                 path.c_str());
                continue;
            }
            // The first pack with an id stays, so the order of the access points decides. With
            // "game.pack" in both the shared and the working folder, the one listed first is kept
            // and the other is closed here.
            if (m_Packs.count(pack->m_Id) != 0)
            {
                ob::diag::CLog::Instance().Write("res", 3, "Gamepack '%s' has non unique id",
                                                 pack->m_Id.c_str());
                continue;
            }
            const ob::ShortString id = pack->m_Id;
            m_Packs.emplace(id, std::move(pack));
        }
    }
}

// The manager keeps ownership; the pointer is nullptr for an unknown id.
CGamePack* GamePackManager::FindPack(const ob::ShortString& id)
{
    auto it = m_Packs.find(id);
    return it == m_Packs.end() ? nullptr : it->second.get();
}

// True means that the pack is mapped, not that each package was accepted. Names are appended on
// each call, so pair it with UnregisterGamePackPackages.
bool GamePackManager::RegisterGamePackPackages()
{
    CGamePack* pack = FindPack(kGamePack);
    if (pack == nullptr || !pack->EnsureMapped())
        return false;
    const PackageRegistry& registry = Registry();
    for (const FileEntry& record : pack->ListEntries(u"*.pkg"))
    {
        const gamepack::Entry* entry = pack->FindEntry(Slashes(record.m_Path.m_Path));
        if (entry == nullptr)
            continue;
        ob::ShortString name;
        // A refused package still leaves an empty name in the list, which the unregistering loop
        // skips. The reset drops whatever a failing callback may have written.
        if (!registry.registerBuffer || registry.registerBuffer(pack->EntryBuffer(*entry), name) != 0)
            name = ob::ShortString();
        pack->m_RegisteredPackages.push_back(name);
    }
    return true;
}

// Unmap comes last: the buffers given to registerBuffer point into the mapping, so the packages
// must be withdrawn while it still exists.
void GamePackManager::UnregisterGamePackPackages()
{
    CGamePack* pack = FindPack(kGamePack);
    if (pack == nullptr)
        return;
    const PackageRegistry& registry = Registry();
    while (!pack->m_RegisteredPackages.empty())
    {
        const ob::ShortString name = pack->m_RegisteredPackages.front();
        pack->m_RegisteredPackages.pop_front();
        if (registry.unregister && !name.Empty())
            registry.unregister(name, false);
    }
    pack->Unmap();
}

// Packs are tried in the order of their ids, and the first mapped one that holds the name wins.
const gamepack::Entry* GamePackManager::FindInPacks(const CPath& path, CGamePack*& found)
{
    found = nullptr;
    if (path.m_Path.size() >= gamepack::kNameCapacity)
        return nullptr;
    const WString name = Slashes(path.m_Path);
    for (auto& [id, pack] : m_Packs)
    {
        if (!pack->IsMapped())
            continue;
        if (const gamepack::Entry* entry = pack->FindEntry(name))
        {
            found = pack.get();
            return entry;
        }
    }
    return nullptr;
}

bool GamePackManager::FileExists(const CPath& path)
{
    CGamePack* pack = nullptr;
    return FindInPacks(path, pack) != nullptr;
}

// On success the buffer is lent by the pack and is valid only until the pack is unmapped; on
// failure it is left untouched.
bool GamePackManager::MapFile(const CPath& path, FileBuffer& out)
{
    CGamePack* pack = nullptr;
    const gamepack::Entry* entry = FindInPacks(path, pack);
    if (entry == nullptr)
        return false;
    out = pack->EntryBuffer(*entry);
    return true;
}

void GamePackManager::Enumerate(FileEntryList& out, const CPath& folderPath, WStringView pattern,
                                bool recursive)
{
    if (folderPath.m_Path.size() >= gamepack::kNameCapacity)
        return;
    WString folder = folderPath.m_Path;
    if (!folder.empty() && IsSeparator(folder.back()))
        folder.pop_back();
    folder = Slashes(folder);
    const WString mask = Slashes(pattern);
    if (folder == u".")
        folder.clear();
    const WString wildcard = folder.empty() ? mask : folder + u"/" + mask;
    if (wildcard.size() > gamepack::kMaxNameLength)
        return;
    for (auto& [id, pack] : m_Packs)
    {
        if (!pack->IsMapped())
            continue;
        for (FileEntry& record : pack->ListEntries(wildcard))
        {
            if (!recursive)
            {
                const WString& name = record.m_Path.m_Path;
                size_t cut = 0;
                for (size_t i = 0; i < name.size(); ++i)
                    if (IsSeparator(name[i]))
                        cut = i;
                const bool hasSeparator = name.find_first_of(u"/\\") != WString::npos;
                const WStringView directory = hasSeparator ? WStringView(name).substr(0, cut) : WStringView();
                if (directory != folder)
                    continue;
            }
            out.push_back(std::move(record));
        }
    }
}

FileEntryList GamePackManager::Enumerate(const CPath& folder, WStringView mask, bool recursive)
{
    FileEntryList out;
    Enumerate(out, folder, mask, recursive);
    return out;
}

} // namespace ob::fs
