#pragma once
// The hub of the resource system: the registry of packages, the table of factories by asset type
// and the bookkeeping of the packages holders. All assets reach the game through packages: loading
// a package hands each asset to the factory of its type, unloading asks the factories to release
// them. Main thread only; loading is spread over frames instead of threads.
//
// One manager per process: construction makes it the one that Instance() answers (and that the
// factories register with), destruction clears that again.

#include "engine/ObString.h"
#include "engine/fs/CPath.h"
#include "engine/fs/FileBuffer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace ob::res
{

class CPackage;
class CPackagesHolder;
class CResourceFactory;
class CXmlAssetDesc;
struct CAssetData;

// Loads started without waiting: weak references, so that a package unregistered meanwhile shows.
using PendingPackages = std::vector<std::weak_ptr<CPackage>>;
using PendingPackagesPtr = std::shared_ptr<PendingPackages>;

// Filled by the game's start-up code; RegisterPackageFile appends its loads to it when it exists.
extern PendingPackagesPtr g_PendingPackages;

// Logged for every pending reference that no longer resolves.
inline constexpr const char* kAbnormalUsageLine = "Abnormal usage of resources subsystem. One of your "
                                                  "objects has link to the package which had been deleted";

// Byte-wise order of the characters (case-sensitive).
struct ShortStringLess
{
    bool operator()(const ob::ShortString& a, const ob::ShortString& b) const { return a.Compare(b) < 0; }
};

class CResourceManager
{
public:
    using Packages = std::vector<std::shared_ptr<CPackage>>;

    CResourceManager();
    ~CResourceManager();
    CResourceManager(const CResourceManager&) = delete;
    CResourceManager& operator=(const CResourceManager&) = delete;

    // The manager of the process, or null.
    static CResourceManager* Instance();

    // The audio manager registers how to stop and forget all sounds (its ReleaseAll) while it
    // exists, and clears it (an empty function) when it goes away.
    static void SetAudioReleaseAllHook(std::function<void()> hook);

    uint32_t Init(const ob::ShortString& profile);
    void Update();
    uint32_t UnloadAll();
    uint32_t ReleaseAllResources();

    uint32_t RegisterPackageFile(const ob::fs::CPath& file, ob::ShortString& name, bool load);
    uint32_t RegisterPackageBuffer(const ob::fs::FileBuffer& buffer, ob::ShortString& name);
    uint32_t UnregisterPackage(const ob::ShortString& name, bool force);
    Packages::iterator FindPackage(const ob::ShortString& name);
    Packages::iterator FindRegisteredPackage(const ob::ShortString& name, bool loadedOnly);
    Packages::iterator PackagesEnd() { return m_Packages.end(); }
    std::vector<ob::ShortString> GetPackageNames() const;
    uint32_t LoadPackage(const ob::ShortString& name, const PendingPackagesPtr& pending);
    uint32_t LoadPackageList(const char* text, const PendingPackagesPtr& pending);

    // Single assets are only available through their packages: both answer 0x80000007.
    uint32_t LoadAsset(const ob::ShortString& id);
    uint32_t FindAssetCollection(const ob::ShortString& id, ob::ShortString& collection);
    uint32_t GetAssetData(const CXmlAssetDesc* desc, CAssetData** out);
    uint32_t HandOverAsset(CXmlAssetDesc* desc, CAssetData* data);

    // The factory table (filled by the factory base).
    void RegisterFactory(const ob::ShortString& type, CResourceFactory* factory);
    void UnregisterFactory(const ob::ShortString& type, CResourceFactory* factory);
    CResourceFactory* FindFactory(const ob::ShortString& type) const;
    // Changes whenever a factory is registered or unregistered, so a caller may keep an answer of
    // FindFactory while it stays the same.
    uint64_t GetFactoriesGeneration() const { return m_FactoriesGeneration; }

    // Holder bookkeeping: requests take effect at the next Update; removal is immediate.
    void RequestActivation(CPackagesHolder* holder);
    void RequestDeactivation(CPackagesHolder* holder);
    void RemoveHolder(CPackagesHolder* holder);
    bool IsHolderActive(CPackagesHolder* holder) const { return m_ActiveHolders.count(holder) != 0; }

    const ob::ShortString& GetProfile() const { return m_Profile; }
    const Packages& GetPackages() const { return m_Packages; }

private:
    ob::ShortString m_Profile;
    Packages m_Packages;
    std::map<ob::ShortString, CResourceFactory*, ShortStringLess> m_Factories;
    static uint64_t NextFactoriesGeneration();
    uint64_t m_FactoriesGeneration = NextFactoriesGeneration();
    std::set<CPackagesHolder*> m_ActiveHolders;
    std::set<CPackagesHolder*> m_HoldersToActivate;
    std::set<CPackagesHolder*> m_HoldersToDeactivate;
};

} // namespace ob::res
