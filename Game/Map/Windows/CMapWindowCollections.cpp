// The map window behind the collection windows' screen and the occupation window's windows, and the
// map screen's two collection windows.
#include "Game/Map/Windows/CMapWindowCollections.h"

#include "Game/Map/Building.h"
#include "Game/Map/CCluster.h"
#include "Game/Map/CMap.h"
#include "Game/Map/Windows/CMapWindow.h"
#include "Game/Services/EventWindowClose.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/RewardsEvent.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Collections/CArtefactCollectionsWindow.h"
#include "Game/Windows/Collections/CArtefactInfoWindow.h"
#include "Game/Windows/Collections/HintWindows.h"
#include "Game/Windows/Collections/HintsBadge.h"

namespace game
{
namespace
{

// A game window as the map model handles it; the handle holds the window counted.
class CGameWindowHandle final : public IWindowHandle
{
public:
    explicit CGameWindowHandle(ob::gui::CWindow* window) : m_Window(window) {}
    // A window without an owner gives null, and an owner that is the current map window gives the
    // map screen's own handle. For any other owner each call makes a new handle, so two handles to
    // one window can be different objects and must not be compared by pointer.
    std::shared_ptr<IWindowHandle> GetOwner() override
    {
        ob::gui::CWindow* owner = m_Window->GetOwner();
        if (owner == nullptr)
            return nullptr;
        const std::shared_ptr<IWindowHandle> map = Service<IMapScreen>()->Window();
        if (owner == CMapWindow::Current())
            return map;
        return std::make_shared<CGameWindowHandle>(owner);
    }
    void PlayCloseEffect() override
    {
        // A window that is not a game window has no close effect to play, so it is only flagged
        // for removal.
        if (CWindow* window = AsGameWindow(m_Window.get()))
            window->PlayCloseEffect();
        else
            m_Window->SetFlags(ob::gui::kWidgetPendingRemoval);
    }
    void ConnectClosed(std::function<void(int result)> handler) override
    {
        // The closed signal belongs to game windows. With any other window the handler is dropped
        // without being called, so nothing may depend on its call there.
        if (CWindow* window = AsGameWindow(m_Window.get()))
            window->closed.Connect(std::move(handler));
    }
    ob::gui::CWindow* GetWindow() override { return m_Window.get(); }
    // Constness picks between the two getters: a const handle, as ShowArtefactCollections uses,
    // yields the counted pointer, a non-const one the raw pointer.
    const ob::gui::WindowPtr& GetWindow() const { return m_Window; }

private:
    ob::gui::WindowPtr m_Window;
};

// A null window stands for the map window here, and both give the map screen's handle, the same
// rule that GetOwner follows.
std::shared_ptr<IWindowHandle> HandleOf(ob::gui::CWindow* window)
{
    if (window == nullptr || window == CMapWindow::Current())
        return Service<IMapScreen>()->Window();
    return std::make_shared<CGameWindowHandle>(window);
}

} // namespace

CMapWindowCollections::CMapWindowCollections(CMapWindow* window) : m_Window(window) {}

// The object must already be owned by a shared_ptr, because shared_from_this supplies the
// references that the registry keeps. What was installed before is kept for Uninstall, so one
// Install belongs to one Uninstall.
void CMapWindowCollections::Install()
{
    m_PreviousScreen = InstallService<ICollectionsScreen>(shared_from_this());
    m_PreviousWindows = InstallService<IOccupationWindows>(shared_from_this());
}

void CMapWindowCollections::Uninstall()
{
    // Cleared first, so that whoever still holds this service gets the fallback answers from here
    // on instead of reaching a window that is going away.
    m_Window = nullptr;
    CServiceRegistry& registry = CServiceRegistry::Instance();
    // The previous service goes back only while this object is still the installed one. If another
    // has taken its place since, that one stays. The two services are checked separately, as one
    // may have been replaced and the other not.
    if (registry.Get<ICollectionsScreen>() == shared_from_this())
        InstallService<ICollectionsScreen>(std::move(m_PreviousScreen));
    if (registry.Get<IOccupationWindows>() == shared_from_this())
        InstallService<IOccupationWindows>(std::move(m_PreviousWindows));
}

// Null after Uninstall and also while the window has no map, so every caller checks the result.
CMap* CMapWindowCollections::Map() const
{
    return m_Window != nullptr ? m_Window->GetMap() : nullptr;
}

bool CMapWindowCollections::HasArtefactSource(const std::string& artefact)
{
    CMap* map = Map();
    return map != nullptr && !map->FindArtefactSources(artefact, false).empty();
}

void CMapWindowCollections::GoToArtefactSource(const std::string& artefact)
{
    if (CMap* map = Map())
        map->GoToArtefactSource(artefact);
}

void CMapWindowCollections::GoToArtefactSourceAfterClose(const std::string& artefact,
                                                         ob::gui::CWindow* window)
{
    if (CMap* map = Map())
        map->GoToArtefactSourceAfterClose(artefact, HandleOf(window));
}

void CMapWindowCollections::GoToSuggestedHogEntry()
{
    if (CMap* map = Map())
        map->GoToSuggestedHogEntry();
}

int32_t CMapWindowCollections::GetFireCost()
{
    CMap* map = Map();
    return map != nullptr ? map->GetArtefactsLists().m_FireCost : 0;
}

// The result tells whether the building exists, not whether it has a cluster: an unknown building
// returns false and leaves the output untouched, one without a cluster returns true with an empty
// string.
bool CMapWindowCollections::GetBuildingCluster(const std::string& building, std::string& cluster)
{
    CMap* map = Map();
    Building* found = map != nullptr ? map->FindBuilding(ob::ShortString(building.c_str())) : nullptr;
    if (found == nullptr)
        return false;
    cluster =
        found->GetCluster() != nullptr ? std::string(found->GetCluster()->GetName().View()) : std::string();
    return true;
}

ob::gui::CWindow* CMapWindowCollections::GetMapWindow()
{
    return m_Window;
}

void CMapWindowCollections::UpdateArtefactsBadge()
{
    if (m_Window != nullptr)
        m_Window->UpdateHud();
}

void CMapWindowCollections::UpdateHintsCountBadge()
{
    // The namespace must be spelled out, since inside the class the plain name finds this method
    // and hides the free function.
    if (m_Window != nullptr)
        game::UpdateHintsCountBadge(*m_Window);
}

bool CMapWindowCollections::IsEventScreenOpen()
{
    return Service<IRewardsEvent>()->GetEventScreen() != nullptr;
}

void CMapWindowCollections::CloseEventScreen()
{
    Service<IEventWindowClose>()->CloseOpenEventWindow();
}

bool CMapWindowCollections::IsHogRoundOpen()
{
    // The round covers the map window as its full-screen modal child.
    return m_Window != nullptr && m_Window->GetModalChild() != nullptr &&
           m_Window->GetModalChild()->GetName().View() == "hog_window";
}

bool CMapWindowCollections::OpenArtefactInfo(ob::gui::CWindow& parent, const std::string& artefact,
                                             std::function<void(int)> closed)
{
    // The window opens over the caller's parent and not over the map window, so this does not need
    // m_Window and works after Uninstall too.
    CArtefactInfoWindow* window = OpenCenteredWindow<CArtefactInfoWindow>(parent, artefact, false, false);
    // An empty std::function throws when called, so it is never connected.
    if (closed)
        window->closed.Connect(std::move(closed));
    return true;
}

bool CMapWindowCollections::OpenArtefactCollections(ob::gui::CWindow& parent, const std::string& artefact,
                                                    std::function<void(int)> closed)
{
    CArtefactCollectionsWindow* window = OpenCenteredWindow<CArtefactCollectionsWindow>(parent, artefact);
    if (closed)
        window->closed.Connect(std::move(closed));
    return true;
}

void CMapWindowCollections::SetMapWindowHidden(bool hidden)
{
    if (m_Window == nullptr)
        return;
    if (hidden)
        m_Window->SetFlags(ob::gui::kWidgetHidden);
    else
        m_Window->ClearFlags(ob::gui::kWidgetHidden);
}

void CMapWindowCollections::ShowHintCollections(int flag, int tab, const std::string& artefact)
{
    // The integer flag becomes a bool: 0 is false, any other number true.
    if (m_Window != nullptr)
        OpenCenteredWindow<CHintCollectionsWindow>(*m_Window, flag != 0, tab, artefact);
}

void CMapWindowCollections::ShowArtefactCollections(const std::string& artefact,
                                                    const std::shared_ptr<IWindowHandle>& returnWindow)
{
    if (m_Window == nullptr)
        return;
    CArtefactCollectionsWindow* window = OpenCenteredWindow<CArtefactCollectionsWindow>(*m_Window, artefact);
    // Only a handle made in this file can pass the cast, as its class is local to it. A null or
    // any other handle leaves the window without a next window.
    if (const auto* handle = dynamic_cast<const CGameWindowHandle*>(returnWindow.get()))
        window->SetNextWindow(handle->GetWindow());
}

} // namespace game
