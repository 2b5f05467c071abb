/*
 * Shows one decor at one map place by switching named child clips and fading them between four
 * states: empty, shown, preview and effect. Bind must run first, since it finds the clips and the
 * area point that the other steps use. Timed steps go into the m_Actions queue, which Update
 * drives, and static callbacks finish them. A callback whose action was aborted returns at once,
 * so code that aborts must tidy up by itself. The bubble and the flying icon keep their own flags
 * beside the state, and widgets are hung on the decor screen's window.
 */
#include "Game/Decor/CDecorPlace.h"

#include "Game/Decor/CDecorStore.h"
#include "Game/Map/Building.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/DecorScreen.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/ServiceRegistry.h"
#include "engine/diag/CLog.h"
#include "engine/gui/CImageWidget.h"
#include "qe/SceneObjects.h"
#include "qe/actions/Actions.h"

#include <algorithm>

namespace game
{

namespace
{

constexpr const char* kChannel = "CDecorPlace";

// One slot serves all places. As a local static it is ready on first use, whatever the order in
// which other statics are built.
CDecorPlace::ButtonsFactory& ButtonsFactorySlot()
{
    static CDecorPlace::ButtonsFactory factory = nullptr;
    return factory;
}

// The line goes in as an argument to "%s", so a percent sign in it is not read as a format.
void Log(const char* line)
{
    ob::diag::CLog::Instance().Write(kChannel, 1, "%s", line);
}

uint32_t ClipMs(const qe::CClipObject* clip)
{
    return static_cast<uint32_t>(qe::ClipObjectLength(clip));
}

} // namespace

// The factory is read each time buttons are shown, so a change takes effect at the next preview;
// null turns the buttons off.
void CDecorPlace::SetButtonsFactory(ButtonsFactory factory)
{
    ButtonsFactorySlot() = factory;
}

CDecorPlace::CDecorPlace(qe::CScene* scene) : qe::CGroupObject(scene) {}

// Only the group is copied. The clip pointers stay null and the state empty, because the
// original's pointers name its own children; the copy needs its own Bind.
CDecorPlace::CDecorPlace(const CDecorPlace& other) : qe::CGroupObject(other) {}

CDecorPlace::~CDecorPlace()
{
    // Completions that name this object must not run once it is gone.
    m_Actions.AbortAll();
    if (m_Buttons)
        m_Buttons->SetFlags(ob::gui::kWidgetPendingRemoval);
    if (m_FlyingIcon)
    {
        // The aborted flight never reaches OnFlightDone, so the icon is removed and the input
        // turned back on here.
        m_FlyingIcon->SetFlags(ob::gui::kWidgetPendingRemoval);
        Service<IDecorScreen>()->SetInputOff(false);
    }
}

// A child with the right name but another type counts as missing, which keeps the static cast
// valid.
qe::CClipObject* CDecorPlace::FindClipChild(const char* name) const
{
    qe::CSceneObject* child = FindChild(ob::ShortString(name));
    return child != nullptr && child->GetType() == qe::kTypeClip ? static_cast<qe::CClipObject*>(child)
                                                                 : nullptr;
}

void CDecorPlace::Bind(CDecorItem* decor, const ob::ShortString& placeId)
{
    m_Decor = decor;
    m_PlaceId = placeId;
    m_Start = FindClipChild("start");
    m_Idle = FindClipChild("idle");
    m_End = FindClipChild("end");
    m_Effect = FindClipChild("effect");
    m_PreviewEnable = FindClipChild("preview_enable");
    m_PreviewDisable = FindClipChild("preview_disable");
    m_PreviewUsed = FindClipChild("preview_used");
    m_BubbleStart = FindClipChild("bubble_start");
    m_BubbleLoop = FindClipChild("bubble_loop");
    m_BubbleEnd = FindClipChild("bubble_end");
    m_Back1 = FindClipChild("back_1");
    m_Back2 = FindClipChild("back_2");
    // Without an "area" child the place's own position serves. Fractions are cut toward zero, so
    // 12.7 becomes 12.
    const qe::CSceneObject* area = FindChild(ob::ShortString("area"));
    const ob::misc::FloatVector at = area != nullptr ? area->GetPosition() : GetPosition();
    m_Area = {static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)};
}

// A missing clip is skipped. The fade reports no completion, so a step that must follow a fade
// enqueues its own action with a callback instead.
void CDecorPlace::Fade(qe::CClipObject* clip, float from, float to, uint32_t ms)
{
    if (clip != nullptr)
        m_Actions.Enqueue(new qe::actions::CAlphaAction(clip, from, to, ms), nullptr, nullptr, true);
}

void CDecorPlace::Update()
{
    qe::CGroupObject::Update();
    m_Attention.Update();
    m_Actions.Update();
    // Repeated on each update because the camera may have scrolled or zoomed, and the buttons live
    // in window coordinates, not map ones.
    if (m_Buttons)
        PlaceButtons();
}

// A tap counts only on a standing decor. While an old preview is still fading out it is refused,
// even if the state is already shown.
bool CDecorPlace::OnClick(const ob::misc::IntVector&)
{
    if (m_State != kShown || m_PreviewClip != nullptr || m_FadingPreview != nullptr || m_Decor == nullptr)
        return false;
    m_Decor->OnPlaceTapped();
    return true;
}

// Works from any state but shown. "Instant" means without the start clip: the idle clip still
// fades in over kFadeMs.
void CDecorPlace::Show(bool instant)
{
    Log("show 1");
    if (m_State == kShown)
        return;
    Log("show 2");
    // HidePreview leaves the state empty, and the rest of this method then sets it to shown.
    if (m_State == kPreview)
        HidePreview();
    qe::ShowAndPlay(m_Idle);
    qe::ShowAndPlay(m_Back1);
    qe::ShowAndPlay(m_Back2);
    if (instant)
    {
        Fade(m_Back1, 0.0f, 1.0f, kFadeMs);
        Fade(m_Back2, 0.0f, 1.0f, kFadeMs);
        Fade(m_Idle, 0.0f, 1.0f, kFadeMs);
        Log("show 3");
    }
    else
    {
        qe::ShowAndPlay(m_Start);
        const uint32_t length = ClipMs(m_Start);
        if (m_Start != nullptr)
            m_Actions.Enqueue(new qe::actions::CPlayClipAction(m_Start, -1), &OnClipStartShown, this, true);
        Fade(m_Back1, 0.0f, 1.0f, kFadeMs);
        Fade(m_Back2, 0.0f, 1.0f, kFadeMs);
        // The idle clip fades in for as long as the start clip plays, so it is fully visible when
        // OnClipStartShown hides the start clip.
        Fade(m_Idle, 0.0f, 1.0f, length);
        Log("show 4");
    }
    m_State = kShown;
    if (Service<IMapScreen>()->IsDecorMode())
        ShowBubble();
}

void CDecorPlace::OnClipStartShown(void* self, qe::actions::CAction& action)
{
    if (action.m_Aborted)
        return;
    qe::HideAndStop(static_cast<CDecorPlace*>(self)->m_Start);
    Log("OnClipStartShown");
}

void CDecorPlace::Hide(bool instant)
{
    Log("hide 1");
    if (m_State == kEmpty)
        return;
    Log("hide 2");
    if (m_State == kPreview)
        HidePreview();
    if (instant)
    {
        Fade(m_Back1, 1.0f, 0.0f, kFadeMs);
        Fade(m_Back2, 1.0f, 0.0f, kFadeMs);
        // The idle fade carries the completion for the backs too: all three fades last kFadeMs,
        // and OnClipEndShown then hides the clips together.
        if (m_Idle != nullptr)
            m_Actions.Enqueue(new qe::actions::CAlphaAction(m_Idle, 1.0f, 0.0f, kFadeMs), &OnClipEndShown,
                              this, true);
        Log("hide 3");
    }
    else
    {
        qe::HideAndStop(m_Idle);
        qe::HideAndStop(m_Back1);
        qe::HideAndStop(m_Back2);
        qe::ShowAndPlay(m_End);
        if (m_End != nullptr)
            m_Actions.Enqueue(new qe::actions::CPlayClipAction(m_End, -1), &OnClipEndShown, this, true);
        Log("hide 4");
    }
    // Set before the queued action ends. OnClipEndShown reads it to tell whether the decor was
    // shown again meanwhile.
    m_State = kEmpty;
    EndBubbleAtOnce();
}

void CDecorPlace::OnClipEndShown(void* self, qe::actions::CAction& action)
{
    if (action.m_Aborted)
        return;
    auto* place = static_cast<CDecorPlace*>(self);
    qe::HideAndStop(place->m_End);
    // An instant hide fades the idle clip out; once faded it is hidden too, unless shown again.
    if (place->m_State != kShown)
    {
        qe::HideAndStop(place->m_Idle);
        qe::HideAndStop(place->m_Back1);
        qe::HideAndStop(place->m_Back2);
    }
    Log("OnClipEndShown");
}

// Clearing the flag also disarms a start fade that is still queued: OnBubbleStarted sees false and
// leaves the loop hidden.
void CDecorPlace::EndBubbleAtOnce()
{
    if (!m_BubbleShown)
        return;
    qe::HideAndStop(m_BubbleStart);
    qe::HideAndStop(m_BubbleLoop);
    qe::ShowAndPlay(m_BubbleEnd);
    m_BubbleShown = false;
}

void CDecorPlace::ShowPreview(int kind)
{
    Log("ShowPreview 1");
    if (m_State == kPreview)
        return;
    // Running fades and clips end where they stand: the preview replaces them.
    m_Actions.AbortAll();
    m_Actions.Update();
    // The aborted fade of an older preview will not call back to hide its clip, so that is done
    // here.
    ClearPreviewClip();
    Log("ShowPreview 2");
    if (m_State == kShown)
    {
        Fade(m_Back1, 1.0f, 0.0f, kFadeMs);
        Fade(m_Back2, 1.0f, 0.0f, kFadeMs);
        Fade(m_Idle, 1.0f, 0.0f, kFadeMs);
        Log("ShowPreview 3");
    }
    else if (m_State == kEffect)
    {
        Fade(m_Back1, 1.0f, 0.0f, kFadeMs);
        Fade(m_Back2, 1.0f, 0.0f, kFadeMs);
        Fade(m_Effect, 1.0f, 0.0f, kFadeMs);
        Log("ShowPreview 4");
    }
    // Any kind other than enable or disable picks the "used" clip, so a value of 7 would show it
    // as well.
    m_PreviewClip = kind == kPreviewEnable    ? m_PreviewEnable
                    : kind == kPreviewDisable ? m_PreviewDisable
                                              : m_PreviewUsed;
    qe::ShowAndPlay(m_PreviewClip);
    Fade(m_PreviewClip, 0.0f, 1.0f, kFadeMs);
    Log("ShowPreview 5");
    // The state becomes preview even if the chosen clip is missing; HidePreview therefore tests
    // the clip separately.
    m_State = kPreview;
    ShowButtons();
    EndBubbleAtOnce();
}

void CDecorPlace::ClearPreviewClip()
{
    if (m_FadingPreview != nullptr)
    {
        qe::HideAndStop(m_FadingPreview);
        m_FadingPreview = nullptr;
    }
}

void CDecorPlace::HidePreview()
{
    Log("HidePreview 1");
    if (m_State != kPreview)
        return;
    Log("HidePreview 2");
    if (m_PreviewClip != nullptr)
    {
        // Only one fading preview is tracked. An earlier one is hidden now, before its pointer is
        // overwritten.
        ClearPreviewClip();
        m_FadingPreview = m_PreviewClip;
        m_PreviewClip = nullptr;
        m_Actions.Enqueue(new qe::actions::CAlphaAction(m_FadingPreview, 1.0f, 0.0f, kFadeMs),
                          &OnClipPreviewHidden, this, true);
        Log("HidePreview 3");
    }
    // The state before the preview is not remembered. To bring a decor back the caller uses Show,
    // which accepts the empty state.
    m_State = kEmpty;
    Log("HidePreview 4");
    if (m_Buttons)
    {
        const ob::gui::BaseWidgetPtr window = Service<IDecorScreen>()->GetWindowWidget();
        // The widget is flagged for removal only while it still hangs under the current window.
        // The reference is dropped either way, so the next preview builds a new one.
        if (window && m_Buttons->GetParent() == window.get())
            m_Buttons->SetFlags(ob::gui::kWidgetPendingRemoval);
        m_Buttons = nullptr;
    }
}

void CDecorPlace::OnClipPreviewHidden(void* self, qe::actions::CAction& action)
{
    if (action.m_Aborted)
        return;
    auto* place = static_cast<CDecorPlace*>(self);
    Log("OnClipPreviewHidden 1");
    place->ClearPreviewClip();
    Log("OnClipPreviewHidden 2");
}

// Does nothing if buttons are already up. With no factory, no window or a null widget the preview
// simply runs without buttons.
void CDecorPlace::ShowButtons()
{
    if (m_Buttons)
        return;
    const ButtonsFactory factory = ButtonsFactorySlot();
    const ob::gui::BaseWidgetPtr window = Service<IDecorScreen>()->GetWindowWidget();
    if (factory == nullptr || !window)
        return;
    m_Buttons = factory(*this);
    if (!m_Buttons)
        return;
    window->AddChild(m_Buttons);
    PlaceButtons();
}

// Map point times zoom plus the camera offset, cut to whole pixels: x 100 at zoom 1.5 with offset
// -30 gives 120.
ob::misc::FloatVector CDecorPlace::AreaOnScreen() const
{
    const IMapScreen::Camera camera = Service<IMapScreen>()->GetCamera();
    return {static_cast<float>(static_cast<int32_t>(static_cast<float>(m_Area.x) * camera.m_Zoom +
                                                    static_cast<float>(camera.m_OffsetX))),
            static_cast<float>(static_cast<int32_t>(static_cast<float>(m_Area.y) * camera.m_Zoom +
                                                    static_cast<float>(camera.m_OffsetY)))};
}

// Needs m_Buttons to be set. Centres the widget on the area: with the area at x 120 and a width of
// 80, the left edge is at 80.
void CDecorPlace::PlaceButtons()
{
    const ob::misc::FloatVector at = AreaOnScreen();
    const ob::misc::FloatVector size = m_Buttons->GetSize();
    m_Buttons->SetPosition(at.x - size.x / 2.0f, at.y - size.y / 2.0f);
}

void CDecorPlace::PlayEffect()
{
    qe::HideAndStop(m_Idle);
    qe::ShowAndPlay(m_Effect);
    if (m_Effect != nullptr)
        m_Actions.Enqueue(new qe::actions::CPlayClipAction(m_Effect, -1), &OnEffectDone, this, true);
    m_State = kEffect;
    if (m_Effect == nullptr)
    {
        // Nothing to play: the decor stands as it was.
        qe::ShowAndPlay(m_Idle);
        m_State = kShown;
    }
}

void CDecorPlace::OnEffectDone(void* self, qe::actions::CAction& action)
{
    if (action.m_Aborted)
        return;
    auto* place = static_cast<CDecorPlace*>(self);
    qe::HideAndStop(place->m_Effect);
    // If the place was hidden while the effect played, the state is no longer kEffect and the idle
    // clip must stay hidden.
    if (place->m_State == kEffect)
    {
        qe::ShowAndPlay(place->m_Idle);
        place->m_State = kShown;
    }
}

void CDecorPlace::ShowBubble()
{
    if (m_BubbleShown)
        return;
    // The start clip is made visible by hand and played below, while an alpha action brings it in
    // over its own length.
    if (m_BubbleStart != nullptr)
        m_BubbleStart->m_Flags &= static_cast<uint16_t>(~qe::kFlagHidden);
    qe::HideAndStop(m_BubbleLoop);
    qe::HideAndStop(m_BubbleEnd);
    if (m_BubbleStart != nullptr)
    {
        m_BubbleStart->Play();
        m_Actions.Enqueue(new qe::actions::CAlphaAction(m_BubbleStart, 0.0f, 1.0f, ClipMs(m_BubbleStart)),
                          &OnBubbleStarted, this, true);
    }
    else
        qe::ShowAndPlay(m_BubbleLoop);
    m_BubbleShown = true;
}

void CDecorPlace::OnBubbleStarted(void* self, qe::actions::CAction& action)
{
    if (action.m_Aborted)
        return;
    auto* place = static_cast<CDecorPlace*>(self);
    // The bubble may have been ended during the start clip; showing the loop now would leave it up
    // with the flag false.
    if (!place->m_BubbleShown)
        return;
    qe::HideAndStop(place->m_BubbleStart);
    qe::ShowAndPlay(place->m_BubbleLoop);
    qe::HideAndStop(place->m_BubbleEnd);
}

void CDecorPlace::HideBubble()
{
    EndBubbleAtOnce();
}

void CDecorPlace::FlyIcon(const ob::gui::WidgetPtr& icon, std::function<void()> done)
{
    const ob::gui::BaseWidgetPtr window = Service<IDecorScreen>()->GetWindowWidget();
    auto* image = dynamic_cast<ob::gui::CImageWidget*>(icon.get());
    if (m_FlyingIcon || !window || image == nullptr)
    {
        // No flight: the completion runs at once rather than being lost.
        if (done)
            done();
        return;
    }
    m_FlyDone = std::move(done);
    ob::misc::FloatVector from = icon->GetPosition();
    // The icon's position is relative to its parent, but the copy becomes a child of the window,
    // so the parent's absolute position is added.
    if (const ob::gui::CBaseWidget* parent = icon->GetParent())
    {
        const ob::misc::FloatVector base = parent->GetAbsolutePosition(false);
        from = {from.x + base.x, from.y + base.y};
    }
    const ob::misc::FloatVector size = icon->GetSize();
    const ob::misc::FloatVector at = AreaOnScreen();
    // The icon ends at half size, so a quarter of its full size is half of what remains: an 80
    // wide icon ends 40 wide and is shifted by 20.
    const ob::misc::FloatVector to = {at.x - size.x * 0.25f, at.y - size.y * 0.25f};

    auto* flying = new ob::gui::CImageWidget(image->GetImage(), ob::ShortString());
    flying->SetStretchType(image->GetStretchType());
    const ob::gui::WidgetPtr copy(flying);
    window->AddChild(copy);
    copy->SetPosition(from.x, from.y);
    copy->SetSize(size.x, size.y);
    m_FlyingIcon = copy;

    const qe::actions::WidgetRef ref(copy.get());
    qe::actions::ActionPtr scale(new qe::actions::CScaleAction(ref, 0.5f, kFlightMs));
    qe::actions::ActionPtr move(new qe::actions::CMoveAction(ref, to, kFlightMs));
    m_Actions.Enqueue(new qe::actions::CParallelAction(scale, move), &OnFlight, this, true);
    Service<IDecorScreen>()->SetInputOff(true);
}

void CDecorPlace::OnFlight(void* self, qe::actions::CAction& action)
{
    if (action.m_Aborted)
        return;
    static_cast<CDecorPlace*>(self)->OnFlightDone();
}

void CDecorPlace::OnFlightDone()
{
    const ob::gui::BaseWidgetPtr window = Service<IDecorScreen>()->GetWindowWidget();
    if (m_FlyingIcon && window && m_FlyingIcon->GetParent() == window.get())
        m_FlyingIcon->SetFlags(ob::gui::kWidgetPendingRemoval);
    // The icon, the input and m_FlyDone are all reset before the completion runs, so that it may
    // start another flight.
    m_FlyingIcon = nullptr;
    Service<IDecorScreen>()->SetInputOff(false);
    if (auto done = std::exchange(m_FlyDone, nullptr))
        done();
}

// Passes the area in map coordinates, not the screen point from AreaOnScreen.
void CDecorPlace::ScrollToArea()
{
    Service<IMapScreen>()->ScrollTo(static_cast<float>(m_Area.x), static_cast<float>(m_Area.y), kScrollMs,
                                    [] {});
}

// The new place has no decor and no clips until Bind is called.
qe::CSceneObject* CreateDecorPlaceObject(qe::CScene* scene)
{
    return new CDecorPlace(scene);
}

void RegisterDecorPlaceType()
{
    qe::CObjectTypeRegistry::GetFactorySlot(kDecorPlaceType) = &CreateDecorPlaceObject;
}

} // namespace game
