/*
 * Turns pointer, wheel, tap, pinch and drag input on a map window into camera movement, steps the
 * map and camera once per update, and draws the scene beneath the window's widgets. Camera input
 * is offered to the child widgets through CWindow first, and reaches the camera only if they
 * decline it and neither the animator nor the mover is busy. OwnCamera must run before any of this
 * takes effect, because until then the camera pointers are null and the handlers skip the camera
 * work. The resource panel at the end shows stored amounts against the map's capacities.
 */
#include "Game/Map/Windows/CMapWindowBase.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Map/CMapBase.h"
#include "Game/Map/Windows/CMapCamera.h"
#include "Game/Services/ITutorial.h"
#include "Game/Services/MapZoomEvents.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Common/CDragHandler.h"
#include "Game/Windows/Common/WidgetHelpers.h"

#include "engine/TextConv.h"
#include "engine/graphics/CRenderPipelineControl.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CProgressBarWidget.h"

#include <algorithm>
#include <cmath>

namespace game
{

CMapWindowBase::~CMapWindowBase()
{
    // Members of a derived class are already destroyed at this point, so a derived class that owns
    // the map must call ReleaseCamera itself if the view is to go before the map. A second call
    // finds null pointers and does nothing.
    ReleaseCamera();
}

// The view comes first because the animator, mover, drag handler and zoom gesture are all given
// its raw address. The map is not owned; only its address is kept, so it has to stay alive until
// ReleaseCamera.
void CMapWindowBase::OwnCamera(CMapBase& map)
{
    m_ViewOwned = std::make_unique<CSceneView>(map.GetMapScene());
    m_AnimatorOwned = std::make_unique<CCameraAnimator>(m_ViewOwned.get());
    m_MoverOwned = std::make_unique<CCameraMover>(m_ViewOwned.get());
    m_DragOwned = std::make_unique<CDragHandler>(m_ViewOwned.get(), 0.004f);
    m_GestureOwned = std::make_unique<CZoomGesture>();
    m_GestureOwned->view = m_ViewOwned.get();
    m_SceneView = m_ViewOwned.get();
    m_Animator = m_AnimatorOwned.get();
    m_Mover = m_MoverOwned.get();
    m_DragHandler = m_DragOwned.get();
    m_ZoomGesture = m_GestureOwned.get();
    m_MapModel = &map;
    m_SceneView->FitToScreen();
}

// Runs in the reverse order of OwnCamera: the helpers that hold the view's address go before the
// view. Each raw pointer is cleared before its object dies, so nothing reached from a destructor
// can find a stale one here.
void CMapWindowBase::ReleaseCamera()
{
    m_ZoomGesture = nullptr;
    m_GestureOwned.reset();
    m_DragHandler = nullptr;
    m_DragOwned.reset();
    m_Mover = nullptr;
    m_MoverOwned.reset();
    m_Animator = nullptr;
    m_AnimatorOwned.reset();
    m_SceneView = nullptr;
    m_ViewOwned.reset();
    m_MapModel = nullptr;
}

bool CMapWindowBase::AnimatorBusy() const
{
    return m_Animator != nullptr && m_Animator->GetState() != CCameraAnimator::kIdle;
}

bool CMapWindowBase::MoverActive() const
{
    return m_Mover != nullptr && m_Mover->IsActive();
}

bool CMapWindowBase::OnMouseMove(const ob::misc::IntVector& point, uint32_t modifiers, bool handled)
{
    if (handled)
        return CWindow::OnMouseMove(point, modifiers, handled);
    if (CWindow::OnMouseMove(point, modifiers, false))
        return true;
    // Drops are gathered by moving over them, with no click. The event counts as handled even when
    // nothing lay under the pointer.
    if (m_MapModel != nullptr && m_SceneView != nullptr)
        m_MapModel->CollectDropsAt(m_SceneView->ScreenToScene(point));
    return true;
}

bool CMapWindowBase::OnDoubleClick(const ob::misc::IntVector& point, uint32_t modifiers, bool handled)
{
    if (m_InputOff)
        return false;
    if (handled || IsEarly())
        return CWindow::OnDoubleClick(point, modifiers, handled);
    if (AnimatorBusy())
        return true;
    // Here the mover is tested before the widgets, while OnDoubleTap tests it after them. A double
    // click on a widget is therefore refused during a mover run.
    if (MoverActive())
        return false;
    if (CWindow::OnDoubleClick(point, modifiers, false))
        return true;
    if (IsOverHud(point))
        return true;
    // Passing false repeats the checks in OnDoubleTap, including the one for drops, so a double
    // click zooms under the same conditions as a double tap.
    return OnDoubleTap(point, false);
}

bool CMapWindowBase::OnDoubleTap(const ob::misc::IntVector& point, bool handled)
{
    if (m_InputOff)
        return false;
    if (handled || IsEarly())
        return CWindow::OnDoubleTap(point, handled);
    if (m_MapModel != nullptr)
    {
        CDropManager& drops = m_MapModel->GetDropManager();
        // While any drop lies on the map or is in flight, the double tap is swallowed before the
        // widgets or the zoom see it.
        if (!drops.DroppedItems().empty() || !drops.FlyingItems().empty())
            return true;
    }
    if (AnimatorBusy())
        return true;
    if (CWindow::OnDoubleTap(point, false))
        return true;
    if (IsOverHud(point))
        return true;
    if (MoverActive())
        return false;
    DoubleTapZoom(point);
    return true;
}

void CMapWindowBase::DoubleTapZoom(const ob::misc::IntVector& point)
{
    if (m_SceneView == nullptr || m_Animator == nullptr)
        return;
    const float zoom = m_SceneView->GetZoom();
    const float cover = m_SceneView->GetMinZoom();
    // Toggles between full size and the minimum zoom, split at their midpoint. With a minimum of
    // 0.5 the midpoint is 0.75: zoom 0.6 goes to 1.0, while 0.75 or more goes to 0.5.
    const float target = zoom < (cover + 1.0f) * 0.5f ? 1.0f : cover;
    m_Animator->StartZoom(zoom, target, m_SceneView->ScreenToScene(point), 500);
    // The callback captures nothing, so it does not depend on this window still existing when it
    // runs.
    m_Animator->QueueCallback([] { Service<IMapZoomEvents>()->OnZoomDoubleClick(); });
}

bool CMapWindowBase::OnMouseWheel(const ob::misc::IntVector& point, int32_t delta, uint32_t modifiers,
                                  bool handled)
{
    if (handled || IsEarly())
        return CWindow::OnMouseWheel(point, delta, modifiers, handled);
    if (AnimatorBusy())
        return true;
    if (CWindow::OnMouseWheel(point, delta, modifiers, false))
        return true;
    if (MoverActive())
        return false;
    WheelZoom(point, delta);
    return true;
}

void CMapWindowBase::WheelZoom(const ob::misc::IntVector& point, int32_t delta)
{
    // During the tutorial the wheel neither zooms nor counts towards the scroll event, yet
    // OnMouseWheel still reports it as handled.
    if (Service<ITutorial>()->IsActive())
        return;
    const float step = static_cast<float>(delta) * 0.1f;
    if (m_ZoomGesture != nullptr && m_SceneView != nullptr)
    {
        // A wheel step has no phases, so it is played as a complete pinch that starts at the
        // current zoom: delta 1 gives scale 1.1, delta -1 gives 0.9.
        m_ZoomGesture->active = true;
        m_ZoomGesture->baseZoom = m_SceneView->GetZoom();
        ZoomMapAt(*m_ZoomGesture, 1.0f + step, point);
        m_ZoomGesture->active = false;
    }
    // Refused steps count too.
    m_WheelAccumulator += step;
    // Steps are signed, so opposite turns cancel out. Single steps of 0.1 reach 0.2 after two,
    // which is not enough; the third reports the scroll and restarts the sum.
    if (std::fabs(m_WheelAccumulator) > 0.2f)
    {
        m_WheelAccumulator = 0.0f;
        Service<IMapZoomEvents>()->OnZoomScroll();
    }
}

bool CMapWindowBase::OnTap(const ob::misc::IntVector& point, bool handled)
{
    if (m_InputOff)
        return false;
    if (handled || IsEarly())
        return CWindow::OnTap(point, handled);
    if (AnimatorBusy())
        return true;
    // Called before the widgets get the tap, so it also hears taps that a button then consumes.
    OnTapAnywhere();
    if (CWindow::OnTap(point, false))
        return true;
    return TapScene(point);
}

bool CMapWindowBase::TapScene(const ob::misc::IntVector& point)
{
    // A tap on the HUD is consumed even if no widget took it, so it cannot select something on the
    // map behind.
    if (IsOverHud(point))
        return true;
    if (MoverActive() || IsEarly() || m_SceneView == nullptr)
        return false;
    return m_SceneView->Click(point);
}

bool CMapWindowBase::OnGesture28(const ob::misc::IntVector& point, float scale, float unused, int32_t phase,
                                 bool handled)
{
    if (m_InputOff)
        return false;
    if (handled || IsEarly())
        return CWindow::OnGesture28(point, scale, unused, phase, handled);
    if (AnimatorBusy())
        return true;
    if (CWindow::OnGesture28(point, scale, unused, phase, false))
        return true;
    if (MoverActive())
        return false;
    // A pinch ends any drag in progress, so the two do not move the view at the same time.
    if (m_DragHandler != nullptr)
        m_DragHandler->Stop();
    if (m_ZoomGesture == nullptr || m_SceneView == nullptr)
        return true;
    // The base zoom is recorded only in phase 1, and later phases pass their scale against that
    // same base. Phase 3 applies its last scale before the gesture is marked inactive.
    switch (phase)
    {
    case 1:
        m_ZoomGesture->active = true;
        m_ZoomGesture->baseZoom = m_SceneView->GetZoom();
        ZoomMapAt(*m_ZoomGesture, scale, point);
        break;
    case 2:
        ZoomMapAt(*m_ZoomGesture, scale, point);
        break;
    case 3:
        ZoomMapAt(*m_ZoomGesture, scale, point);
        m_ZoomGesture->active = false;
        break;
    default:
        break;
    }
    return true;
}

bool CMapWindowBase::OnDrag(const ob::misc::IntVector& point, float value, int32_t phase, bool handled)
{
    if (m_InputOff)
        return false;
    if (handled || IsEarly())
        return CWindow::OnDrag(point, value, phase, handled);
    if (AnimatorBusy())
        return true;
    if (CWindow::OnDrag(point, value, phase, false))
        return true;
    // A derived window may claim the drag here, even while the mover is active.
    if (OnSceneDrag(point, value, phase))
        return true;
    if (MoverActive())
        return false;
    if (m_DragHandler == nullptr)
        return true;
    switch (phase)
    {
    case 1:
        // Only the start of a drag is tested against the HUD, so one begun on the map carries on
        // when the finger crosses the HUD.
        if (!IsOverHud(point))
            m_DragHandler->OnTouchDown(point);
        break;
    case 2:
        m_DragHandler->OnTouchMove(point);
        break;
    case 3:
        m_DragHandler->OnTouchUp(point);
        break;
    default:
        break;
    }
    return true;
}

void CMapWindowBase::Draw(ob::graphics::CRenderer& renderer)
{
    const ob::graphics::CRenderPipelineControl* effect = GetRenderEffect();
    const bool captured = effect != nullptr && effect->m_IsCaptured;
    // The scene is not a child widget, so the hidden flag has to be tested here. It is also
    // skipped once the effect holds a captured image. Drawing it before CWindow keeps the widgets
    // on top.
    if (!HasFlags(ob::gui::kWidgetHidden) && !captured && m_SceneView != nullptr)
        m_SceneView->Draw(renderer);
    ob::gui::CWindow::Draw(renderer);
}

void CMapWindowBase::Update()
{
    // The count stops at 5, so it cannot overflow however long the window stays open.
    if (m_MapFrames <= 4)
        ++m_MapFrames;
    CWindow::Update();
    if (m_MapModel != nullptr)
        m_MapModel->Update();
    if (m_DragHandler != nullptr)
        m_DragHandler->Update();
    if (m_Animator != nullptr)
        m_Animator->Update();
    if (m_Mover != nullptr)
        m_Mover->Update();
}

void CMapWindowBase::Show()
{
    UpdateHud();
    if (GetLayoutBox())
    {
        const ob::misc::FloatVector size = GetSize();
        // The window is given its own present size again, after UpdateHud, so the call acts on the
        // refreshed HUD.
        SetSize(size.x, size.y, true);
    }
}

int CMapWindowBase::GetResourceCapacity(const std::string& resource)
{
    return m_MapModel != nullptr ? m_MapModel->GetResourceCapacity(resource) : 0;
}

int CMapWindowBase::GetResourceAmount(const std::string& resource)
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    // Without a funds holder the amount reads as 0.
    return holder != nullptr ? holder->GetResource(ob::ShortString(resource.c_str())).GetCount() : 0;
}

void CMapWindowBase::UpdateResourcePanel()
{
    for (const char* resource : {"wood", "food", "gold"})
        SetResourceValue(resource, GetResourceAmount(resource));
}

void CMapWindowBase::SetResourceValue(const std::string& resource, int amount)
{
    const int capacity = GetResourceCapacity(resource);
    // A resource without a capacity (none of its houses works and its description gives no base) has
    // no maximum to show: "50/0" would read as over a limit.
    const std::string text =
        capacity > 0 ? std::to_string(amount) + "/" + std::to_string(capacity) : std::to_string(amount);
    // The resource name is also the name of its panel widget. A missing panel, label or bar is
    // skipped.
    ob::gui::CBaseWidget* panel = FindChildWidget(*this, resource.c_str());
    if (panel == nullptr)
        return;
    if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(FindChildWidget(*panel, "resource_value")))
        label->SetText(ob::Utf8ToWide(text));
    if (auto* bar = dynamic_cast<ob::gui::CProgressBarWidget*>(FindChildWidget(*panel, "progressbar")))
    {
        // Amounts above capacity fill the bar without overrunning it: 60 of 50 reads "60/50" but
        // gives a share of 1.0. The capacity test also prevents a division by zero, and the clamp
        // turns a negative amount into an empty bar.
        const float share =
            capacity > 0 ? static_cast<float>(std::min(amount, capacity)) / static_cast<float>(capacity)
                         : 0.0f;
        bar->SetProgress(std::clamp(share, 0.0f, 1.0f));
    }
}

} // namespace game
