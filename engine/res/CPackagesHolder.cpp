/*
 * Turns a holder's package names into a shared list of weak package references and drives those
 * packages to the loaded state. An incremental load asks the manager to activate the holder, whose
 * CheckLoads then polls the list; a blocking load steps through the list and finishes each package
 * at once. Both paths end in OnLoaded, and UpdateActivation asks for the polling to stop once
 * nothing is left to wait for. The virtual hooks run in the middle of these steps and may drop
 * m_Pending, so it is tested again after them.
 */
#include "engine/res/CPackagesHolder.h"

#include "engine/diag/CLog.h"
#include "engine/res/CPackage.h"

#include <algorithm>
#include <string_view>

namespace ob::res
{

CPackagesHolder::CPackagesHolder() = default;

CPackagesHolder::~CPackagesHolder()
{
    if (CResourceManager* manager = CResourceManager::Instance())
        manager->RemoveHolder(this);
}

void CPackagesHolder::OnLoadStarted(bool) {}
void CPackagesHolder::OnBeforeRelease() {}
void CPackagesHolder::OnLoaded() {}
void CPackagesHolder::OnActivated() {}
void CPackagesHolder::OnDeactivated() {}

bool CPackagesHolder::AddPackages(const char* text)
{
    // Null text counts as empty and adds nothing. In "ui  hud" the pieces are "ui", an empty one
    // that is skipped, and "hud"; start then becomes 8, past the size 7, and the loop ends.
    const std::string_view all = text ? std::string_view(text) : std::string_view();
    bool added = false;
    size_t start = 0;
    while (start <= all.size())
    {
        size_t space = all.find(' ', start);
        if (space == std::string_view::npos)
            space = all.size();
        const std::string_view piece = all.substr(start, space - start);
        start = space + 1;
        if (piece.empty())
            continue;
        const ob::ShortString name(piece); // at most 87 characters of it
        // Names are compared in their shortened form, so two that differ only after the 87th
        // character count as one.
        if (std::none_of(m_PackageNames.begin(), m_PackageNames.end(),
                         [&](const ob::ShortString& held) { return held.Equals(name); }))
        {
            m_PackageNames.push_back(name);
            added = true;
        }
    }
    if (added)
        ResolvePackages();
    return added;
}

void CPackagesHolder::ResolvePackages()
{
    CResourceManager* manager = CResourceManager::Instance();
    for (const auto& name : m_PackageNames)
    {
        // A missing name also stays in m_PackageNames; LoadPackages skips it by looking it up in
        // m_MissingPackages.
        if (!manager || manager->FindPackage(name) == manager->PackagesEnd())
        {
            ob::diag::CLog::Instance().Write("res", 3, "Can not find package '%s'", name.c_str());
            m_MissingPackages.push_back(name);
        }
    }
    // With a load already under way the whole list is rebuilt, so that it covers the new names
    // too.
    if (m_Pending)
        LoadPackages(true);
    // Packages that were already loaded are noticed here, without waiting for the next poll.
    m_Loaded = m_Pending && AllPendingLoaded();
    if (m_Loaded)
        OnLoaded();
    UpdateActivation();
}

// Needs a non-null m_Pending. An empty list counts as loaded, and a package that no longer exists
// is logged but does not hold the others back.
bool CPackagesHolder::AllPendingLoaded() const
{
    bool loaded = true;
    for (const auto& weak : *m_Pending)
    {
        const auto package = weak.lock();
        if (!package)
        {
            ob::diag::CLog::Instance().Write("res", 3, "%s", kAbnormalUsageLine);
            continue;
        }
        if (package->GetState() != CPackage::kLoaded)
            loaded = false;
    }
    return loaded;
}

void CPackagesHolder::CompletePending()
{
    const PendingPackagesPtr pending = m_Pending; // hooks may drop m_Pending
    for (const auto& weak : *pending)
    {
        if (const auto package = weak.lock())
            package->FinishPending();
        else
            ob::diag::CLog::Instance().Write("res", 3, "%s", kAbnormalUsageLine);
    }
}

void CPackagesHolder::LoadPackages(bool incremental)
{
    m_Loaded = false;
    m_Pending = std::make_shared<PendingPackages>();
    if (CResourceManager* manager = CResourceManager::Instance())
        for (const auto& name : m_PackageNames)
            if (std::none_of(m_MissingPackages.begin(), m_MissingPackages.end(),
                             [&](const ob::ShortString& missing) { return missing.Equals(name); }))
                manager->LoadPackage(name, m_Pending);
    OnLoadStarted(incremental);
    if (incremental)
    {
        if (CResourceManager* manager = CResourceManager::Instance())
            manager->RequestActivation(this);
        // m_Loaded stays false here; CheckLoads or FinishLoading sets it later.
        return;
    }
    if (m_Pending)
        CompletePending();
    m_Loaded = true;
    OnLoaded();
}

void CPackagesHolder::FinishLoading()
{
    // Without a pending list this is a full blocking load, which calls OnLoaded itself.
    if (!m_Pending)
    {
        LoadPackages(false);
        return;
    }
    CompletePending();
    m_Loaded = true;
    OnLoaded();
    UpdateActivation();
}

void CPackagesHolder::ReleasePackages()
{
    // The hook runs first, while the pending list can still be read.
    OnBeforeRelease();
    m_Pending.reset();
    UpdateActivation();
}

void CPackagesHolder::DropPendingForUnload()
{
    OnBeforeRelease();
    m_Pending.reset();
    UpdateActivation();
}

void CPackagesHolder::CheckLoads()
{
    CResourceManager* manager = CResourceManager::Instance();
    if (!m_Pending)
    {
        m_Loaded = false;
        if (manager)
            manager->RequestDeactivation(this);
        return;
    }
    if (AllPendingLoaded())
    {
        m_Loaded = true;
        OnLoaded();
        if (manager)
            manager->RequestDeactivation(this);
    }
    else
    {
        m_Loaded = false;
    }
}

void CPackagesHolder::UpdateActivation()
{
    if (!m_Pending || m_Loaded)
        if (CResourceManager* manager = CResourceManager::Instance())
            manager->RequestDeactivation(this);
}

} // namespace ob::res
