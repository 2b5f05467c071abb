#pragma once
// The base through which an object that needs whole packages (a window, a quest scene) gets them
// loaded: it names its packages, loads them at once or over the following frames, and learns
// through OnLoaded when all are loaded. It never unloads: releasing forgets its pending loads only.

#include "engine/ObString.h"
#include "engine/res/CResourceManager.h"

#include <vector>

namespace ob::res
{

class CPackagesHolder
{
public:
    CPackagesHolder();
    virtual ~CPackagesHolder();
    CPackagesHolder(const CPackagesHolder&) = delete;
    CPackagesHolder& operator=(const CPackagesHolder&) = delete;

    virtual void OnLoadStarted(bool incremental);
    virtual void OnBeforeRelease();
    virtual void OnLoaded();
    virtual void OnActivated();
    virtual void OnDeactivated();

    // Adds the space-separated names not held yet; true when something was added.
    bool AddPackages(const char* text);
    void LoadPackages(bool incremental);
    void FinishLoading();
    void ReleasePackages();
    // The manager's per-frame poll while the holder is active.
    void CheckLoads();
    // The manager's UnloadAll: the packages go away, the pending loads are dropped.
    void DropPendingForUnload();

    const std::vector<ob::ShortString>& GetPackageNames() const { return m_PackageNames; }
    const std::vector<ob::ShortString>& GetMissingPackages() const { return m_MissingPackages; }
    bool IsLoaded() const { return m_Loaded; }
    bool HasPending() const { return m_Pending != nullptr; }

protected:
    std::vector<ob::ShortString> m_PackageNames;
    std::vector<ob::ShortString> m_MissingPackages;
    PendingPackagesPtr m_Pending;
    bool m_Loaded = false;

private:
    void ResolvePackages();
    bool AllPendingLoaded() const;
    void CompletePending();
    void UpdateActivation();
};

} // namespace ob::res
