/*
 * Builds the friend's map screen from a saved state, keeps it in step with the visit and takes it
 * apart in a fixed order. The constructor does the setup in sequence: map, camera, template,
 * buildings, decor, signals, camera position. From then on the visit's Changed signal refreshes
 * the counter and the houses, a change of funds refreshes the resource panel, and Update hands the
 * scene's position and zoom to the drop manager. The visit is held weakly, so the code that uses
 * it copes with its being gone.
 */
#include "Game/Visits/CVisitMapWindow.h"

#include "Game/Decor/CDecorStore.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Map/Building.h"
#include "Game/Map/CHouse.h"
#include "Game/Map/CMap.h"
#include "Game/Map/Windows/CMapCamera.h"
#include "Game/Map/Windows/CMapWindow.h"
#include "Game/Misc/Misc.h"
#include "Game/Online/CStatistics.h"
#include "Game/State/Root/CGameState.h"
#include "Game/Visits/CVisit.h"
#include "Game/Visits/CVisitManager.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Widgets/CustomWidgets.h"

#include "engine/core/CSettingsGroup.h"
#include "engine/gui/CLabelWidget.h"

#include <string_view>

namespace game
{

CVisitMapWindow::CVisitMapWindow(std::shared_ptr<CGameState> friendState, MapOptions options)
    : m_DropManager(std::make_unique<CDropManager>()), m_FriendState(std::move(friendState))
{
    m_Map = std::make_unique<CVisitMap>(options);
    CVisitMap::SetCurrent(m_Map.get());

    OwnCamera(*m_Map);

    LoadWindowTemplate(kTemplate, kTemplate);
    if (GetLayoutBox())
        LayOut(*this);
    const ob::misc::IntVector screen = GetScreenSize();
    SetSize(static_cast<float>(screen.x), static_cast<float>(screen.y), true);

    const ob::core::CSettingsGroup* root = m_Map->GetConfigRoot();
    const ob::core::CSettingsGroup* mapGroup =
        root != nullptr ? root->FindGroup(ob::ShortString("Map")) : nullptr;
    // With a null friend state the window still opens, but no buildings are bound and no decor
    // store is made.
    CMapState* state = m_FriendState != nullptr ? &m_FriendState->m_MapState : nullptr;
    if (state != nullptr)
        m_Map->BindBuildings(mapGroup, state);

    if (state != nullptr)
        m_DecorStore = std::make_unique<CDecorStore>(m_Map->GetMapScene(), *state);

    if (CFundsHolder* holder = CFundsHolder::Instance())
        holder->GetFundsChanged().Connect(this, [this] { UpdateHud(); });

    m_DropManager->SetScene(m_Map->GetMapScene());
    m_DropManager->SetWindow(this);

    RefreshFriendLabels();
    // m_Visit is not set yet at this point, so the sign falls back to the manager's current visit.
    RefreshSign();
    RefreshHouses();

    if (const std::shared_ptr<CVisit> visit = CVisitManager::Instance().GetCurrentVisitShared())
    {
        m_Visit = visit;
        visit->Changed().Connect(this, [this] { OnVisitChanged(); });
    }

    // The camera of the screen this one replaces: a friend's map shown before, else the player's.
    const CSceneView* previous = nullptr;
    if (const CVisitMapWindow* shown = CVisitManager::Instance().GetVisitMapWindow();
        shown != nullptr && shown != this)
        previous = shown->GetSceneView();
    else if (const CMapWindow* map = CMapWindow::Current())
        previous = map->GetSceneView();
    if (previous != nullptr)
    {
        m_SceneView->SetZoom(previous->GetZoom());
        m_SceneView->MoveTo(previous->GetPosition());
    }
    // Gives the drop manager the position and zoom just copied, so it need not wait for the first
    // Update.
    m_DropManager->SetSceneView(
        {m_SceneView->GetPosition().x, m_SceneView->GetPosition().y, m_SceneView->GetZoom()});

    CStatistics::SendVisitDropIn();
}

CVisitMapWindow::~CVisitMapWindow()
{
    // Outstanding drops are finished first, while the map, its scene and the decor store still
    // exist.
    if (!m_DropManager->DroppedItems().empty() || !m_DropManager->FlyingItems().empty())
        m_DropManager->FinishAll();
    // Undoes the flag Show set on the owner; without this the player's map would stay hidden after
    // the window is gone.
    if (ob::gui::CWindow* owner = GetOwner())
        owner->ClearFlags(ob::gui::kWidgetHidden);
    // Instance() would make a new manager when none exists, so a window that outlives the manager
    // asks Exists() first.
    if (CVisitManager::Exists())
        CVisitManager::Instance().ForgetVisitMapWindow(this);

    // The decor store was built on the map's scene and the camera was taken over from the map, so
    // both go before the map does.
    m_DecorStore.reset();
    ReleaseCamera();
    m_Map.reset();

    // The connected handlers capture this, so they must not stay connected past the destructor.
    if (CFundsHolder* holder = CFundsHolder::Instance())
        holder->GetFundsChanged().Disconnect(this);
    // A visit that was replaced went with its signal.
    if (const std::shared_ptr<CVisit> visit = m_Visit.lock())
        visit->Changed().Disconnect(this);
    m_DropManager.reset();
}

bool CVisitMapWindow::OnKeyDown(int32_t key, uint32_t modifiers, intptr_t systemData, bool flag)
{
    if (ob::gui::CWindow::OnKeyDown(key, modifiers, systemData, flag))
        return true;
    if (flag)
        return false;
    if (key == kEscape)
    {
        // Close() is an empty override in this class, so the key is consumed without closing
        // anything.
        Close();
        return true;
    }
    if (key == kKeyR && !IsDebugDisabled())
        CVisitManager::Instance().RemoveLimitersCheat();
    return false;
}

void CVisitMapWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CMapWindowBase::OnEvent(name, sender);
    // The button goes to the manager because Close() does nothing here. The null test on sender
    // must come before its name is read.
    if (sender != nullptr && std::string_view(name) == "pressed" &&
        sender->GetName().View() == "close_button")
        CVisitManager::Instance().CloseVisitMapWindow();
}

void CVisitMapWindow::Update()
{
    CMapWindowBase::Update();
    if (m_DropManager && m_SceneView != nullptr)
        m_DropManager->SetSceneView(
            {m_SceneView->GetPosition().x, m_SceneView->GetPosition().y, m_SceneView->GetZoom()});
    if (m_DropManager)
        m_DropManager->RemoveFinishedBatches();
}

void CVisitMapWindow::Show()
{
    CMapWindowBase::Show();
    if (ob::gui::CWindow* owner = GetOwner())
        owner->SetFlags(ob::gui::kWidgetHidden);
}

void CVisitMapWindow::CreateTutorialWidget()
{
    CMapWindowBase::CreateTutorialWidget();
    if (m_ShowCallback)
    {
        // Moved out first: the callback may replace itself.
        const std::function<void()> callback = std::move(m_ShowCallback);
        // A moved-from std::function has an unspecified value, so the member is emptied by hand.
        // That makes the callback run once, and a new one set from inside it is kept for the next
        // call.
        m_ShowCallback = nullptr;
        callback();
    }
}

void CVisitMapWindow::RefreshFriendLabels()
{
    const std::shared_ptr<CVisit> visit = CVisitManager::Instance().GetCurrentVisitShared();
    if (!visit)
        return;
    // A widget that the template lacks, or that has another type, makes the cast null and is
    // skipped.
    if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(FindChildWidget(*this, "label_friend")))
        label->SetText(visit->GetFriend().name);
    if (auto* avatar = dynamic_cast<CAvatarImageWidget*>(FindChildWidget(*this, "icon_friend")))
        avatar->SetAvatar(visit->GetFriend().fbid, visit->GetFriend().avatar);
}

void CVisitMapWindow::RefreshSign()
{
    std::shared_ptr<CVisit> visit = m_Visit.lock();
    if (!visit)
        visit = CVisitManager::Instance().GetCurrentVisitShared();
    if (!visit)
        return;
    // The first number is what is left, not what is used: with m_Used 80 and m_Limit 100 it is 100
    // - 80 = 20.
    if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(FindChildWidget(*this, "label_sign")))
        // "20 OF 100": the word stands apart from the numbers, as on the round's score labels.
        label->SetText(ToWStringInt(visit->m_Limit - visit->m_Used) + u" " + MapString(203) + u" " +
                       ToWStringInt(visit->m_Limit));
}

void CVisitMapWindow::RefreshHouses()
{
    if (m_Map == nullptr)
        return;
    for (Building* building : m_Map->GetHouses())
        if (auto* house = dynamic_cast<CHouse*>(building))
            house->RefreshFriendAssignment();
}

void CVisitMapWindow::OnVisitChanged()
{
    RefreshSign();
    RefreshHouses();
}

} // namespace game
