/*
 * Keeps the package list, the factory table and the holder sets, and moves assets between packages
 * and factories. Packages join the list through Init or the two Register calls, under unique
 * names, and are loaded by LoadPackage or RegisterPackageFile. Update then steps the packages,
 * updates the factories, applies the queued holder changes and lets the active holders check their
 * loads, in that order. HandOverAsset gives one asset to the factory of its type.
 * ReleaseAllResources works through the audio hook, the packages, the holders and finally the
 * factories.
 */
#include "engine/res/CResourceManager.h"

#include "engine/diag/CLog.h"
#include "engine/fs/CFileManager.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CPackage.h"
#include "engine/res/CPackagesHolder.h"
#include "engine/res/CResourceFactory.h"
#include "engine/res/CXmlAssetDesc.h"
#include "engine/res/GamePackConnection.h"
#include "engine/res/ResFiles.h"
#include "engine/res/ResultCodes.h"

#include <atomic>
#include <string_view>

namespace ob::res
{

PendingPackagesPtr g_PendingPackages;

namespace
{

CResourceManager* g_Manager = nullptr;

// Built on first use, so the hook can be set before a manager exists and does not depend on the
// initialization order of other statics.
std::function<void()>& AudioReleaseAllHook()
{
    static std::function<void()> hook;
    return hook;
}

void Log(int level, const char* format, const char* arg)
{
    ob::diag::CLog::Instance().Write("res", level, format, arg);
}

} // namespace

CResourceManager::CResourceManager()
{
    // Set first, so Instance() already answers this object while ConnectGamePacks runs.
    g_Manager = this;
    ConnectGamePacks();
}

CResourceManager::~CResourceManager()
{
    // Releasing has to come before the two containers are cleared, because it walks both of them.
    // Instance() still answers this manager meanwhile, for factories that call back.
    ReleaseAllResources();
    m_Packages.clear();
    m_Factories.clear();
    // A manager constructed later may have taken the slot, and its pointer must stay.
    if (g_Manager == this)
        g_Manager = nullptr;
}

CResourceManager* CResourceManager::Instance()
{
    return g_Manager;
}

void CResourceManager::SetAudioReleaseAllHook(std::function<void()> hook)
{
    AudioReleaseAllHook() = std::move(hook);
}

// Starts over for a profile. Loaded resources are released but the registered packages stay, so
// the folder is searched only when the list is empty. A file that does not open or repeats a known
// package name is logged and skipped, and the result is kResOk all the same.
uint32_t CResourceManager::Init(const ob::ShortString& profile)
{
    ReleaseAllResources();
    m_Profile = profile;
    auto& log = ob::diag::CLog::Instance();
    log.Write("res", 1, "Init resource system for profile '%s'.", m_Profile.c_str());
    log.Write("res", 1, "CResourceManager::SearchForPackages()");
    if (m_Packages.empty())
    {
        log.Write("res", 1, "CResourceManager::SearchForBinPackages()");
        const ob::WString mask = u"*" + kPackageExtension.m_Path;
        const auto entries = EnumerateResourceFiles(kPackagesFolder, mask);
        for (const auto& entry : entries)
        {
            if (entry.m_Flags & 1)
                continue;
            auto package = std::make_shared<CPackage>(m_Profile);
            if (package->Open(entry.m_Path) != kResOk)
            {
                Log(3, "Can not load package from '%s'", entry.m_Path.ToUtf8().c_str());
                continue;
            }
            if (FindPackage(package->GetName()) != m_Packages.end())
            {
                Log(3, "Package '%s' has non unique id", package->GetName().c_str());
                continue;
            }
            m_Packages.push_back(std::move(package));
        }
    }
    log.Write("res", 1, "SearchForPackages returned: 0x%08X", 0u);
    return kResOk;
}

void CResourceManager::Update()
{
    // A step may hand assets to factories that register or unregister packages: walk a copy.
    const Packages packages = m_Packages;
    for (const auto& package : packages)
        package->Step();

    // This walks the table itself and not a copy, so a factory must not unregister from inside its
    // Update.
    for (const auto& [type, factory] : m_Factories)
        factory->Update();

    // The insert reports true only for a holder that was not active yet, and the erase below
    // returns 0 for one that was not active. The hooks therefore run on real changes only: asking
    // twice to activate the same holder calls OnActivated once.
    for (CPackagesHolder* holder : m_HoldersToActivate)
        if (m_ActiveHolders.insert(holder).second)
            holder->OnActivated();
    for (CPackagesHolder* holder : m_HoldersToDeactivate)
        if (m_ActiveHolders.erase(holder) != 0)
            holder->OnDeactivated();
    m_HoldersToActivate.clear();
    m_HoldersToDeactivate.clear();

    // A holder may request its own deactivation (or be destroyed by its hooks): walk a copy and
    // skip holders that left the active set meanwhile.
    const std::set<CPackagesHolder*> active = m_ActiveHolders;
    for (CPackagesHolder* holder : active)
        if (m_ActiveHolders.count(holder) != 0)
            holder->CheckLoads();
}

// The holders give up their pending loads before the packages are unloaded. The first argument of
// Unload is the force flag that UnregisterPackage passes on; the results are ignored and the
// packages stay registered.
uint32_t CResourceManager::UnloadAll()
{
    const std::set<CPackagesHolder*> active = m_ActiveHolders;
    for (CPackagesHolder* holder : active)
        if (m_ActiveHolders.count(holder) != 0)
            holder->DropPendingForUnload();
    for (const auto& package : m_Packages)
        package->Unload(true, false);
    return kResOk;
}

uint32_t CResourceManager::ReleaseAllResources()
{
    ob::diag::CLog::Instance().Write("res", 1, "CResourceManager::ReleaseAllResources()");
    // The hook runs first because it makes the audio side stop and forget its sounds, whose data
    // is about to be released.
    if (const auto& hook = AudioReleaseAllHook())
        hook();
    UnloadAll();
    const std::set<CPackagesHolder*> active = m_ActiveHolders;
    // Emptied before the hooks run, so IsHolderActive already answers false inside OnDeactivated.
    m_ActiveHolders.clear();
    for (CPackagesHolder* holder : active)
        holder->OnDeactivated();
    // A factory registered for several types is asked once per type.
    const auto factories = m_Factories;
    // Unloading has already released assets through the factories, so a factory must accept this
    // call with nothing left to release, as CSoundsFactory does with an empty map.
    for (const auto& [type, factory] : factories)
        factory->ReleaseAllResources();
    return kResOk;
}

// The name is written only once the package is in the list, so a missing, unreadable or duplicate
// file leaves it untouched. A load that fails afterwards does not undo the registration: the
// caller gets the load's error with the name set and the package still listed.
uint32_t CResourceManager::RegisterPackageFile(const ob::fs::CPath& file, ob::ShortString& name, bool load)
{
    // A copy goes to FileExists, so the caller's path is still as given when Open uses it.
    ob::fs::CPath path = file;
    if (!ob::fs::CFileManager::Instance().FileExists(path))
        return kResCannotLoad;
    auto package = std::make_shared<CPackage>(m_Profile);
    if (package->Open(file) != kResOk)
    {
        Log(3, "Can not load package from '%s'", file.ToUtf8().c_str());
        return kResBadData;
    }
    if (FindPackage(package->GetName()) != m_Packages.end())
    {
        Log(3, "Package from '%s' has non unique id", file.ToUtf8().c_str());
        return kResDuplicate;
    }
    m_Packages.push_back(package);
    name = package->GetName();
    if (!load)
        return kResOk;
    // With the start-up list in place the load is only started here and tracked by a weak
    // reference; Update's steps carry it on. Without the list, the result of Load(false) goes
    // straight to the caller.
    if (g_PendingPackages)
    {
        const uint32_t result = package->Load(true);
        if (result == kResOk)
            g_PendingPackages->push_back(package);
        return result;
    }
    return package->Load(false);
}

// Registers without loading; a later LoadPackage with the returned name starts the load. On
// failure the name is left as it was.
uint32_t CResourceManager::RegisterPackageBuffer(const ob::fs::FileBuffer& buffer, ob::ShortString& name)
{
    auto package = std::make_shared<CPackage>(m_Profile);
    if (package->OpenBuffer(buffer) != kResOk)
    {
        ob::diag::CLog::Instance().Write("res", 3, "Can not register package");
        return kResBadData;
    }
    if (FindPackage(package->GetName()) != m_Packages.end())
    {
        Log(3, "Package '%s' has non unique id", package->GetName().c_str());
        return kResDuplicate;
    }
    m_Packages.push_back(package);
    name = package->GetName();
    return kResOk;
}

// A loaded package has to unload before it leaves the list, and if Unload refuses, it stays
// registered and the error is returned. A package in another state has its pending work finished
// instead.
uint32_t CResourceManager::UnregisterPackage(const ob::ShortString& name, bool force)
{
    if (name.Empty())
        return kResNotRegistered;
    auto it = FindPackage(name);
    if (it == m_Packages.end())
    {
        Log(3, "Package '%s' is not registered", name.c_str());
        return kResNotRegistered;
    }
    // This reference keeps the package alive while its own Unload runs and after it is erased from
    // the list.
    std::shared_ptr<CPackage> package = *it;
    if (package->GetState() == CPackage::kLoaded)
    {
        const uint32_t result = package->Unload(force, false);
        if (result != kResOk)
        {
            Log(3, "Can not unregister package '%s'", name.c_str());
            return result;
        }
    }
    else
    {
        package->FinishPending();
    }
    it = FindPackage(name); // releasing assets may have changed the registry
    if (it != m_Packages.end())
        m_Packages.erase(it);
    return kResOk;
}

// Linear search by name. The iterator points into the vector, so it goes stale when a package is
// registered or removed; callers that go on to load or unload take a shared_ptr from it first.
CResourceManager::Packages::iterator CResourceManager::FindPackage(const ob::ShortString& name)
{
    for (auto it = m_Packages.begin(); it != m_Packages.end(); ++it)
        if ((*it)->GetName().Equals(name))
            return it;
    return m_Packages.end();
}

// With loadedOnly set, the end iterator stands both for an unknown name and for a package that is
// registered but not loaded.
CResourceManager::Packages::iterator CResourceManager::FindRegisteredPackage(const ob::ShortString& name,
                                                                             bool loadedOnly)
{
    auto it = FindPackage(name);
    if (it != m_Packages.end() && loadedOnly && (*it)->GetState() != CPackage::kLoaded)
        return m_Packages.end();
    return it;
}

std::vector<ob::ShortString> CResourceManager::GetPackageNames() const
{
    std::vector<ob::ShortString> names;
    names.reserve(m_Packages.size());
    for (const auto& package : m_Packages)
        names.push_back(package->GetName());
    return names;
}

// Starts a load without waiting for it. The caller's list is required, since it is how the load is
// followed afterwards, and it gains an entry only when the start succeeds.
uint32_t CResourceManager::LoadPackage(const ob::ShortString& name, const PendingPackagesPtr& pending)
{
    if (!pending)
        return kResWrongState;
    auto it = FindPackage(name);
    if (it == m_Packages.end())
    {
        Log(3, "Package '%s' is not registered", name.c_str());
        return kResNotRegistered;
    }
    std::shared_ptr<CPackage> package = *it;
    const uint32_t result = package->Load(true);
    if (result == kResOk)
        pending->push_back(package);
    return result;
}

// Splits the text at each space and starts one load per piece. For "a b" the first find gives 1,
// so the piece is "a" and start becomes 2; the next find gives npos, so "b" is the last piece.
// Null text counts as empty, and an empty text or two spaces in a row yield an empty name that is
// looked up like the others. Results of the single loads are not reported.
uint32_t CResourceManager::LoadPackageList(const char* text, const PendingPackagesPtr& pending)
{
    if (!pending)
        return kResWrongState;
    const std::string_view all = text ? std::string_view(text) : std::string_view();
    size_t start = 0;
    for (;;)
    {
        const size_t space = all.find(' ', start);
        const std::string_view piece =
            all.substr(start, space == std::string_view::npos ? all.npos : space - start);
        LoadPackage(ob::ShortString(piece), pending);
        if (space == std::string_view::npos)
            break;
        // After a trailing space this equals the text's size, which substr still accepts and
        // answers with an empty piece.
        start = space + 1;
    }
    return kResOk;
}

uint32_t CResourceManager::LoadAsset(const ob::ShortString&)
{
    return kResWrongState;
}

uint32_t CResourceManager::FindAssetCollection(const ob::ShortString&, ob::ShortString&)
{
    return kResWrongState;
}

// Fetches an asset's data again from its package, which must be registered and loaded.
// CSoundsFactory::FindSound uses it to rebuild a trimmed sound. The output is nulled first, so the
// early failures cannot leave an old pointer in it.
uint32_t CResourceManager::GetAssetData(const CXmlAssetDesc* desc, CAssetData** out)
{
    if (out)
        *out = nullptr;
    if (desc == nullptr)
        return kResNoPackage;
    auto it = FindRegisteredPackage(desc->m_Package, true);
    if (it == m_Packages.end())
        return kResNoPackage;
    return (*it)->GetAssetData(desc->m_Id, out, desc);
}

uint64_t CResourceManager::NextFactoriesGeneration()
{
    // One sequence for every manager, so a manager made where an earlier one was never repeats it.
    static std::atomic<uint64_t> next{0};
    // The increment comes first, so the sequence starts at 1 and a caller can use 0 for "nothing
    // looked up yet".
    return ++next;
}

// Takes over both arguments. With no factory for the type they are disposed of here; otherwise
// that duty passes to the factory's OnNewResource.
uint32_t CResourceManager::HandOverAsset(CXmlAssetDesc* desc, CAssetData* data)
{
    CResourceFactory* factory = desc ? FindFactory(desc->m_Type) : nullptr;
    if (factory == nullptr)
    {
        if (data)
            data->Destroy(false);
        CXmlAssetDesc::DeleteIfOwned(desc);
        return kResNotFound;
    }
    return factory->OnNewResource(desc, data);
}

void CResourceManager::RegisterFactory(const ob::ShortString& type, CResourceFactory* factory)
{
    ob::ShortString key = type;
    key.UpdateHash();
    m_Factories[key] = factory;
    m_FactoriesGeneration = NextFactoriesGeneration();
}

// The pointer check protects a successor: if A and then B register the same type, A's destructor
// finds B in the table, leaves it there and does not change the generation.
void CResourceManager::UnregisterFactory(const ob::ShortString& type, CResourceFactory* factory)
{
    auto it = m_Factories.find(type);
    if (it != m_Factories.end() && it->second == factory)
    {
        m_Factories.erase(it);
        m_FactoriesGeneration = NextFactoriesGeneration();
    }
}

CResourceFactory* CResourceManager::FindFactory(const ob::ShortString& type) const
{
    auto it = m_Factories.find(type);
    return it == m_Factories.end() ? nullptr : it->second;
}

// The latest request wins. Erasing the opposite request keeps a holder in at most one of the two
// queues, so the order in which Update applies them does not matter for it.
void CResourceManager::RequestActivation(CPackagesHolder* holder)
{
    m_HoldersToDeactivate.erase(holder);
    m_HoldersToActivate.insert(holder);
}

void CResourceManager::RequestDeactivation(CPackagesHolder* holder)
{
    m_HoldersToActivate.erase(holder);
    m_HoldersToDeactivate.insert(holder);
}

// The sets hold raw pointers, so a holder has to leave all three before it is destroyed.
// OnDeactivated is not called on this path.
void CResourceManager::RemoveHolder(CPackagesHolder* holder)
{
    m_HoldersToActivate.erase(holder);
    m_ActiveHolders.erase(holder);
    m_HoldersToDeactivate.erase(holder);
}

} // namespace ob::res
