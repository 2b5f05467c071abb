/*
 * Gives a game window its dark layer, animated opening and closing, queues of child windows, and
 * overlays. ReadTemplate builds the dark layer that later fades work on. Fades and closing effects
 * are actions in m_Actions, which Update advances, so their completions depend on the window still
 * getting frames. Closing ends by flagging the window for removal, not by deleting it. Most input
 * is offered to the tutorial overlay before the rest of the window, unless a modal child is open.
 */
#include "Game/Windows/Base/CWindow.h"

#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/WindowActions.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CRenderPipelineControl.h"
#include "engine/gui/CLayoutBox.h"
#include "engine/gui/KeyCodes.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CResourceManager.h"
#include "qe/actions/Actions.h"

#include <algorithm>
#include <memory>

namespace game
{

namespace
{

constexpr int32_t kTapGuardMs = 100;
constexpr int32_t kOwnerFadeMs = 10;
constexpr int kTutorialFrame = 4;

// One creator is shared by all windows. While it is empty, ShowNetworkPending does nothing.
CWindow::NetworkPendingCreator& PendingCreator()
{
    static CWindow::NetworkPendingCreator creator;
    return creator;
}

// The whole value "true", case-sensitive; absent leaves the flag.
void ReadFlag(const ob::core::CSettingsGroup& element, const char* key, bool& flag)
{
    if (const auto* attribute = element.FindAttribute(ob::ShortString(key)))
        flag = attribute->Value() == "true";
}

bool Unusable(const ob::gui::CBaseWidget& widget)
{
    return widget.HasFlags(ob::gui::kWidgetDisabled | ob::gui::kWidgetPendingRemoval);
}

} // namespace

// Null for a null pointer and for an engine window that is not a game window; the walks up the
// owner chain end on that null.
CWindow* AsGameWindow(ob::gui::CWindow* window)
{
    return dynamic_cast<CWindow*>(window);
}

CWindow::CWindow() : m_Settings(GetGuiEffectSettings())
{
    // OnTap swallows taps until Update has counted these 100 ms down, so a quick second tap meant
    // for the previous screen does not press something here.
    m_TapGuard.Reset(kTapGuardMs);
}

CWindow::~CWindow()
{
    // Listeners hear of the closing when the object dies, not when Close is called. The parts of a
    // derived class are already gone by then, so they should rely on the result alone.
    closed.Emit(m_Result);
    // The window can go without CloseFullscreen having run; an owner hidden for it would then stay
    // invisible.
    if (m_Fullscreen)
        if (ob::gui::CWindow* owner = GetOwner())
            owner->ClearFlags(ob::gui::kWidgetHidden);
}

void CWindow::SetNetworkPendingCreator(NetworkPendingCreator creator)
{
    PendingCreator() = std::move(creator);
}

bool CWindow::LoadWindowTemplate(const char* assetId, const char* templateId)
{
    // A failed load only means that the look-up below finds nothing.
    if (ob::res::CResourceManager* manager = ob::res::CResourceManager::Instance())
        manager->LoadAsset(ob::ShortString(assetId));
    ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    if (factory != nullptr && factory->ApplyTemplate(ob::ShortString(templateId), this))
        return true;
    // A missing factory ends here as well, with the same message as a missing template.
    ob::diag::ShowMessage(1, "game", "Window template '%s' of asset '%s' is missing or does not read",
                          templateId, assetId);
    return false;
}

// ---- Template ----

void CWindow::ReadTemplate(const ob::core::CSettingsGroup& element, const ob::core::CSettingsGroup& templates)
{
    ob::gui::CWindow::ReadTemplate(element, templates);
    ReadFlag(element, "fullscreen", m_Fullscreen);
    ReadFlag(element, "hide_parent", m_HideParent);
    // Without the attribute the alpha taken from the general effect settings stays in force.
    if (element.FindAttribute(ob::ShortString("parent_alpha")) != nullptr)
        m_Settings.parentAlpha = element.GetAttributeInt(ob::ShortString("parent_alpha"));

    const ob::misc::IntVector screen = GetScreenSize();
    const float screenW = static_cast<float>(screen.x);
    const float screenH = static_cast<float>(screen.y);
    if (m_Fullscreen)
    {
        // A template without a layout box is only sized to the screen.
        if (const LayoutBoxPtr box = GetLayoutBox())
        {
            const ob::misc::FloatVector min{std::max(box->GetMinSize().x, screenW),
                                            std::max(box->GetMinSize().y, screenH)};
            box->SetMinSize(min);
            const ob::misc::FloatVector current = GetSize();
            // The box only grows. With a minimum of 800x600, a 1024x768 screen and a current size
            // of 1280x700, the minimum becomes 1024x768 and the box 1280x768. The window itself is
            // then set to exactly the screen.
            const ob::misc::FloatVector wanted{std::max(min.x, current.x), std::max(min.y, current.y)};
            if (wanted.x != box->GetBoxSize().x || wanted.y != box->GetBoxSize().y)
                box->SetBoxSize(wanted.x, wanted.y);
        }
        // Arranged as well: what the template anchors to an edge follows the screen's.
        SetSize(screenW, screenH, true);
    }

    // A template can be read more than once; without this, a second layer would pile up on the
    // first and darken twice.
    if (m_DarkLayer)
        RemoveChild(m_DarkLayer);
    m_DarkLayer = ob::misc::MakeRef<CDarkWidget>();
    // Show centres the layer on the window, so twice the screen covers everything as long as the
    // window's centre is on screen. On a screen 1000 wide with the centre at 200, it spans from
    // -800 to 1200.
    m_DarkLayer->SetSize(2.0f * screenW, 2.0f * screenH);
    m_DarkLayer->SetLayer(-1);
    AddChild(m_DarkLayer);

    ob::diag::CLog::Instance().Write("game", 3, "Window %s opened", GetName().c_str());
}

// ---- Showing and dimming ----

void CWindow::Show()
{
    ob::gui::CWindow::Show();
    if (m_DarkLayer)
        CenterInParent(*m_DarkLayer, *this);
    if (m_HideParent)
        DimOwner();
}

void CWindow::StartDarkAction(const ob::misc::CRefPtr<CDarkAction>& action, std::function<void()> completion)
{
    // The action's constructor has already started the fade; the runner only watches for its end.
    // Connecting before Add means the completion cannot be missed, however short the fade.
    if (completion)
        action->finished.Connect([completion = std::move(completion)] { completion(); });
    m_Actions.Add(*action, nullptr, nullptr, true);
}

void CWindow::FadeDarkLayerTo(int32_t durationMs, int32_t alpha, std::function<void()> completion)
{
    // Before a template has been read there is no layer to wait for, yet the completion still
    // runs.
    StartDarkAction(ob::misc::MakeRef<CDarkAction>(m_DarkLayer, alpha, durationMs), std::move(completion));
}

void CWindow::FadeDarkLayerOut(int32_t durationMs, std::function<void()> completion)
{
    StartDarkAction(ob::misc::MakeRef<CDarkAction>(m_DarkLayer, durationMs), std::move(completion));
}

void CWindow::DimOwner()
{
    CWindow* owner = AsGameWindow(GetOwner());
    if (owner == nullptr)
        return;
    std::function<void()> completion;
    if (m_Fullscreen)
    {
        // Held until the fade ends: the owner's runner may outlast this window's place as its child.
        const GameWindowPtr self(this);
        completion = [self]
        {
            // The owner is asked for again when the fade ends, since this window may have been
            // taken off it meanwhile.
            if (ob::gui::CWindow* currentOwner = self->GetOwner())
                SetOwnerSnapshot(*currentOwner, true);
        };
    }
    owner->FadeDarkLayerTo(kOwnerFadeMs, m_Settings.parentAlpha, std::move(completion));
    // Only the nearest owner stays dimmed; the walk stops at the first full-screen window.
    for (CWindow* w = owner; w != nullptr && !w->m_Fullscreen;)
    {
        CWindow* next = AsGameWindow(w->GetOwner());
        if (next == nullptr)
            break;
        // If w hides its parent, it dimmed next when it was shown. Say B lies over A and C over B,
        // both hiding their parent: opening B dimmed A, and opening C dims B and lights A up
        // again, so the darkness does not add up.
        if (w->m_HideParent)
            next->FadeDarkLayerOut(kOwnerFadeMs);
        w = next;
    }
}

// ---- Closing ----

void CWindow::Close()
{
    // During a tutorial the request is dropped, not postponed. PlayCloseEffect and CloseFullscreen
    // do not ask, so calling them directly closes the window regardless.
    if (!Service<ITutorial>()->IsActive())
        PlayCloseEffect();
}

void CWindow::PlayCloseEffect()
{
    // A root window has nothing to return to, so it skips the effect and goes at once.
    if (GetOwner() == nullptr)
    {
        SetFlags(ob::gui::kWidgetPendingRemoval);
        return;
    }
    const qe::actions::ActionPtr scale(new CScaleWidgetAction(this, m_Settings.stretchTime));
    const qe::actions::ActionPtr alpha(new CWindowAlphaAction(this, 1.0f, 0.0f, m_Settings.alphaTime));
    const qe::actions::ActionPtr effect(new qe::actions::CParallelAction(scale, alpha));
    // The window stays in place while it shrinks and fades; only the callback flags it for
    // removal.
    m_Actions.Add(*effect, &CWindow::OnCloseEffectDone, this, true);
}

void CWindow::OnCloseEffectDone(void* window, qe::actions::CAction&)
{
    // The runner hands back the untyped pointer given to Add. It was made from a CWindow pointer,
    // so it must be cast back to exactly that type.
    static_cast<CWindow*>(window)->OnCloseEffectFinished();
}

// Undoes what DimOwner did: the owner loses its render effect and brightens again.
void CWindow::OnCloseEffectFinished()
{
    SetFlags(ob::gui::kWidgetPendingRemoval);
    ob::gui::CWindow* owner = GetOwner();
    if (owner == nullptr)
        return;
    if (m_Fullscreen)
        SetOwnerSnapshot(*owner, false);
    if (!m_HideParent)
        return;
    CWindow* gameOwner = AsGameWindow(owner);
    if (gameOwner == nullptr)
        return;
    gameOwner->FadeDarkLayerOut(kOwnerFadeMs);
    CWindow* next = AsGameWindow(gameOwner->GetOwner());
    // The reverse of the walk in DimOwner. With A, B and C stacked and both upper windows hiding
    // their parent, closing C lights up B and must dim A again, because B still lies over it. A
    // full-screen B ended that walk, so A is then left alone.
    if (next != nullptr && gameOwner->m_HideParent && !gameOwner->m_Fullscreen)
        next->FadeDarkLayerTo(kOwnerFadeMs, m_Settings.parentAlpha);
}

// ---- Full-screen transitions ----

void CWindow::ShowModalFullscreen(const GameWindowPtr& child)
{
    if (!child)
        return;
    // No modal child exists yet during the first half, so this flag is what keeps Update from
    // showing a queued window in the middle of the transition.
    m_Transition = true;
    // Half the time darkens this window, the other half lights up the child: 600 ms gives 300 and
    // 300.
    const int32_t half = m_Settings.transitionTime / 2;
    FadeDarkLayerTo(half, 255,
                    [this, child, half]
                    {
                        ShowModal(child);
                        // A fade-out starts from the layer's target, not from what is shown.
                        // Setting both to 255 makes the child begin fully black, so the switch
                        // between windows is not seen.
                        if (CDarkWidget* layer = child->GetDarkLayer())
                            layer->SetState(255, 255, true, true);
                        child->FadeDarkLayerOut(half);
                        // Hidden only now that the screen is black. Unless the child dims its
                        // owner itself, this window's layer stays at 255 until the child's
                        // CloseFullscreen fades it out.
                        SetFlags(ob::gui::kWidgetHidden);
                        // From here on the modal child itself holds the queue back.
                        m_Transition = false;
                    });
}

void CWindow::CloseFullscreen()
{
    if (GetOwner() == nullptr)
    {
        // Nothing to return to: closed at once, as a root window is.
        SetFlags(ob::gui::kWidgetDisabled | ob::gui::kWidgetPendingRemoval);
        return;
    }
    const int32_t half = m_Settings.transitionTime / 2;
    FadeDarkLayerTo(half, 255,
                    [this, half]
                    {
                        // Disabled as well as flagged, so the window takes no more input while it
                        // waits to be removed.
                        SetFlags(ob::gui::kWidgetDisabled | ob::gui::kWidgetPendingRemoval);
                        ob::gui::CWindow* owner = GetOwner();
                        if (owner == nullptr)
                            return;
                        // The owner has to be visible before its layer fades out, or the second
                        // half of the transition would show nothing.
                        owner->ClearFlags(ob::gui::kWidgetHidden);
                        if (CWindow* gameOwner = AsGameWindow(owner))
                            gameOwner->FadeDarkLayerOut(half);
                        SetOwnerSnapshot(*owner, false);
                    });
}

void CWindow::SetOwnerSnapshot(ob::gui::CWindow& window, bool on)
{
    // Swapping the effect between its Begin and its End would end a capture that never began.
    if (const ob::graphics::CRenderPipelineControl* current = window.GetRenderEffect();
        current && current->m_Active)
        return;
    if (!on)
    {
        window.SetRenderEffect(nullptr);
        return;
    }
    auto effect = std::make_unique<ob::graphics::CRenderPipelineControl>(
        ob::graphics::CRenderPipelineControl::kModeOnce);
    effect->SetClearColor(ob::misc::Color{0, 0, 0, 255});
    effect->SetBlendMode(1);
    // The window owns the effect from here on; each switching on builds a new one.
    window.SetRenderEffect(std::move(effect));
}

// ---- Queue and frame ----

void CWindow::QueueWindow(const ob::gui::WindowPtr& window)
{
    // Null is dropped here because Update shows whatever it takes from the queue without checking.
    if (window)
        m_Queue.push_back(window);
}

// Notices have the lower rank: Update turns to them only when m_Queue is empty and CanShowNotice
// agrees.
void CWindow::QueueNotice(const ob::gui::WindowPtr& window)
{
    if (window)
        m_Notices.push_back(window);
}

void CWindow::Update()
{
    ob::gui::CWindow::Update();
    // At most one queued window opens per frame, and none while a child is open or a full-screen
    // transition is under way.
    if (!GetModalChild() && !m_Transition && CanShowQueued())
    {
        std::deque<ob::gui::WindowPtr>* queue = nullptr;
        if (!m_Queue.empty())
            queue = &m_Queue;
        else if (!m_Notices.empty() && CanShowNotice())
            queue = &m_Notices;
        if (queue != nullptr)
        {
            // Taken out before it is shown, because showing it may run code that queues further
            // windows. The local handle keeps the window alive after the pop.
            const ob::gui::WindowPtr next = queue->front();
            queue->pop_front();
            ShowModal(next);
        }
    }
    m_Actions.Update();
    m_TapGuard.Update(GetFrameStepMs());
    // The counter stops at 4, so the overlay is asked for just once, in the fourth Update.
    if (m_FrameCount < kTutorialFrame && ++m_FrameCount == kTutorialFrame)
        CreateTutorialWidget();
}

void CWindow::CreateTutorialWidget()
{
    ob::misc::CRefPtr<ITutorialWidget> widget =
        Service<ITutorial>()->CreateTutorialWidget(ob::ShortString(GetName().c_str()), *this);
    // No overlay is a normal answer; input then goes straight to the window.
    if (!widget)
        return;
    const ob::misc::FloatVector size = GetSize();
    widget->SetSize(size.x, size.y);
    widget->SetLayer(-1);
    AddChild(widget);
    m_TutorialWidget = widget;
}

void CWindow::ForgetTutorialWidget()
{
    if (!m_TutorialWidget)
        return;
    // Flagged instead of removed on the spot, since the overlay may be in the middle of handling
    // an event. Resetting the pointer stops further events from reaching it.
    m_TutorialWidget->SetFlags(ob::gui::kWidgetPendingRemoval);
    m_TutorialWidget.reset();
}

// ---- Events and input ----

void CWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    if (sender == nullptr || name == nullptr)
        return;
    event.Emit(this, name, sender);
    // Looked at after the listeners have run, as one of them may have dropped the overlay.
    if (!m_TutorialWidget || std::string_view(name) != "pressed")
        return;
    const ob::misc::FloatVector size = sender->GetSize();
    const ob::misc::FloatVector senderAt = sender->GetAbsolutePosition(true);
    const ob::misc::FloatVector windowAt = GetAbsolutePosition(true);
    // The overlay fills the window, so the centre is given relative to the window. A 100x60 button
    // at (300, 200) in a window at (40, 10) gives (310, 220).
    const ob::misc::IntVector centre{static_cast<int32_t>(size.x / 2.0f + senderAt.x - windowAt.x),
                                     static_cast<int32_t>(size.y / 2.0f + senderAt.y - windowAt.y)};
    // Held: the overlay may drop itself from the window while it handles the press.
    const ob::misc::CRefPtr<ITutorialWidget> overlay = m_TutorialWidget;
    overlay->OnButtonPressed(centre);
}

bool CWindow::OnKeyDown(int32_t key, uint32_t modifiers, intptr_t systemData, bool flag)
{
    // The base class comes first, so Escape closes this window only if nothing else took the key.
    if (ob::gui::CWindow::OnKeyDown(key, modifiers, systemData, flag))
        return true;
    if (flag || key != ob::gui::kKeyEscape)
        return false;
    // The key counts as taken even when a running tutorial makes Close do nothing.
    Close();
    return true;
}

namespace
{

// The overlay is offered the event first; while the rest of the window gets it, the overlay is held
// out (disabled children take no input) so that it is not offered the event twice.
template <typename Overlay, typename Rest>
bool OverlayFirst(const ob::misc::CRefPtr<ITutorialWidget>& overlay, bool modal,
                  const ob::misc::IntVector& point, bool broadcast, const Overlay& toOverlay,
                  const Rest& rest)
{
    // A broadcast, or an event while a modal child is open, goes through the ordinary dispatch
    // alone.
    if (!overlay || modal || broadcast ||
        overlay->HasFlags(ob::gui::kWidgetDisabled | ob::gui::kWidgetPendingRemoval))
        return rest();
    // Held: the overlay may drop itself from the window while it handles the event.
    const ob::misc::CRefPtr<ITutorialWidget> held = overlay;
    // The overlay is a child of this window, so the point must be converted before the hit test
    // and the handler.
    const ob::misc::IntVector local = held->ParentToLocal(point);
    if (held->HitTest(local) && toOverlay(*held, local))
        return true;
    held->SetFlags(ob::gui::kWidgetDisabled);
    const bool taken = rest();
    // Goes through the held handle, because the dispatch may have dropped the overlay from the
    // window in the meantime.
    held->ClearFlags(ob::gui::kWidgetDisabled);
    return taken;
}

} // namespace

bool CWindow::OnTap(const ob::misc::IntVector& point, bool broadcast)
{
    // Reported as taken, so the tap does not pass on to whatever lies beneath.
    if (m_TapGuard.IsRunning())
        return true;
    if (const ob::gui::WindowPtr child = GetModalChild())
    {
        if (!Unusable(*child))
            child->OnTap(child->ParentToLocal(point), broadcast);
        // A modal child blocks the window whatever it made of the tap, even if it was unusable and
        // never got it.
        return true;
    }
    return OverlayFirst(
        m_TutorialWidget, false, point, broadcast,
        [&](ITutorialWidget& overlay, const ob::misc::IntVector& local)
        { return overlay.OnTap(local, false); },
        [&] { return DispatchTap(point, broadcast); });
}

bool CWindow::OnMouseDown(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers,
                          bool broadcast)
{
    return OverlayFirst(
        m_TutorialWidget, GetModalChild().get() != nullptr, point, broadcast,
        [&](ITutorialWidget& overlay, const ob::misc::IntVector& local)
        { return overlay.OnMouseDown(local, button, modifiers, false); },
        [&] { return ob::gui::CWindow::OnMouseDown(point, button, modifiers, broadcast); });
}

bool CWindow::OnMouseUp(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers, bool broadcast)
{
    // The release is routed afresh by its own point: a press that began on the overlay may end
    // elsewhere in the window.
    return OverlayFirst(
        m_TutorialWidget, GetModalChild().get() != nullptr, point, broadcast,
        [&](ITutorialWidget& overlay, const ob::misc::IntVector& local)
        { return overlay.OnMouseUp(local, button, modifiers, false); },
        [&] { return ob::gui::CWindow::OnMouseUp(point, button, modifiers, broadcast); });
}

bool CWindow::OnDoubleClick(const ob::misc::IntVector& point, uint32_t modifiers, bool broadcast)
{
    return OverlayFirst(
        m_TutorialWidget, GetModalChild().get() != nullptr, point, broadcast,
        [&](ITutorialWidget& overlay, const ob::misc::IntVector& local)
        { return overlay.OnDoubleClick(local, modifiers, false); },
        [&] { return ob::gui::CWindow::OnDoubleClick(point, modifiers, broadcast); });
}

bool CWindow::OnDoubleTap(const ob::misc::IntVector& point, bool broadcast)
{
    return OverlayFirst(
        m_TutorialWidget, GetModalChild().get() != nullptr, point, broadcast,
        [&](ITutorialWidget& overlay, const ob::misc::IntVector& local)
        { return overlay.OnDoubleTap(local, false); },
        [&] { return ob::gui::CWindow::OnDoubleTap(point, broadcast); });
}

bool CWindow::OnGesture28(const ob::misc::IntVector& point, float a, float b, int32_t value, bool broadcast)
{
    // Only the point is converted for the overlay; the other values pass through unchanged.
    return OverlayFirst(
        m_TutorialWidget, GetModalChild().get() != nullptr, point, broadcast,
        [&](ITutorialWidget& overlay, const ob::misc::IntVector& local)
        { return overlay.OnGesture28(local, a, b, value, false); },
        [&] { return ob::gui::CWindow::OnGesture28(point, a, b, value, broadcast); });
}

bool CWindow::OnDrag(const ob::misc::IntVector& point, float velocity, int32_t phase, bool broadcast)
{
    // Each drag event is offered anew, so the overlay and the window can each get part of one
    // drag.
    return OverlayFirst(
        m_TutorialWidget, GetModalChild().get() != nullptr, point, broadcast,
        [&](ITutorialWidget& overlay, const ob::misc::IntVector& local)
        { return overlay.OnDrag(local, velocity, phase, false); },
        [&] { return ob::gui::CWindow::OnDrag(point, velocity, phase, broadcast); });
}

// ---- Overlays and layout ----

void CWindow::ShowNetworkPending()
{
    // Calls are not counted: showing twice keeps the one overlay, and a single HideNetworkPending
    // takes it away.
    if (m_NetworkPending || !PendingCreator())
        return;
    ob::gui::WidgetPtr overlay = PendingCreator()(*this);
    // The creator may decline by returning null; the next call then asks it again.
    if (!overlay)
        return;
    const ob::misc::FloatVector size = GetSize();
    overlay->SetSize(size.x, size.y);
    overlay->SetLayer(-1);
    AddChild(overlay);
    m_NetworkPending = overlay;
}

void CWindow::HideNetworkPending()
{
    if (!m_NetworkPending)
        return;
    m_NetworkPending->SetFlags(ob::gui::kWidgetPendingRemoval);
    // Forgotten at once, so a new overlay can be shown even before the old one has been removed.
    m_NetworkPending.reset();
}

ob::gui::CBaseWidget* CWindow::FindNetworkPendingWidget() const
{
    // Searched by name and not through m_NetworkPending, so a widget of that name from elsewhere
    // in the window is found too.
    return FindChildWidget(*this, "network_pending_widget");
}

void CWindow::CenterMainContainer()
{
    ob::gui::CBaseWidget* container = FindChildWidget(*this, "main_container");
    if (container == nullptr)
        return;
    const float screen = static_cast<float>(GetScreenSize().x);
    const float own = GetSize().x;
    // The window's own width counts only when it is above 0 and below the screen's. On a screen
    // 1000 wide, a window of 800 puts a container of 300 at x 250; a window of 0 or 1400 falls
    // back to the screen and gives 350.
    const float across = own > 0.0f && own < screen ? own : screen;
    container->SetPosition((across - container->GetSize().x) * 0.5f, 0.0f);
    // Enabled after it has been placed, so a container that the template starts out disabled takes
    // input only in its final position.
    container->ClearFlags(ob::gui::kWidgetDisabled);
}

} // namespace game
