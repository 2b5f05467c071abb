#pragma once
// ob::fs::GamePackManager: the game packs of the installation. Init finds and validates the packs
// ("*.pack" at the root of each file access point); the packages stored in "game.pack" are
// registered with the resource manager while it is mapped, and the game-pack file access point
// reads, tests and lists files inside the mapped packs.
//
// The resource manager lies above the file layer: it connects itself through SetPackageRegistry.
// Main thread only.

#include "engine/ObString.h"
#include "engine/fs/CFileAccessPoints.h"
#include "engine/fs/CGamePack.h"

#include <functional>
#include <map>
#include <memory>

namespace ob::fs
{

struct ShortStringBytesLess
{
    bool operator()(const ob::ShortString& a, const ob::ShortString& b) const { return a.Compare(b) < 0; }
};

// How packages found in a pack reach the resource manager.
struct PackageRegistry
{
    // RegisterPackageBuffer: 0 and the package's name, or an error.
    std::function<uint32_t(const FileBuffer& buffer, ob::ShortString& name)> registerBuffer;
    // UnregisterPackage (name, force).
    std::function<uint32_t(const ob::ShortString& name, bool force)> unregister;
};

class GamePackManager : public IGamePackAccess
{
public:
    // The process-wide manager, created empty on first use; creating it makes it what the
    // game-pack access point forwards to.
    static GamePackManager& Instance();
    static void SetPackageRegistry(PackageRegistry registry);

    GamePackManager() = default;
    ~GamePackManager() override = default;
    GamePackManager(const GamePackManager&) = delete;
    GamePackManager& operator=(const GamePackManager&) = delete;

    // Scans every access point but the game-pack one, in list order.
    void Init();
    void Init(CFileAccessPoints& points);
    bool RegisterGamePackPackages();
    void UnregisterGamePackPackages();

    bool FileExists(const CPath& path);
    bool MapFile(const CPath& path, FileBuffer& out);
    void Enumerate(FileEntryList& out, const CPath& folder, WStringView pattern, bool recursive);

    // The game-pack access point's side.
    bool Exists(const CPath& path) override { return FileExists(path); }
    bool Load(const CPath& path, FileBuffer& buffer) override { return MapFile(path, buffer); }
    FileEntryList Enumerate(const CPath& folder, WStringView mask, bool recursive) override;

    CGamePack* FindPack(const ob::ShortString& id);
    const std::map<ob::ShortString, std::unique_ptr<CGamePack>, ShortStringBytesLess>& Packs() const
    {
        return m_Packs;
    }

private:
    const gamepack::Entry* FindInPacks(const CPath& path, CGamePack*& pack);

    std::map<ob::ShortString, std::unique_ptr<CGamePack>, ShortStringBytesLess> m_Packs;
};

} // namespace ob::fs
