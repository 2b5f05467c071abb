/*
 * Shows a totem that the player places, then spreads a ring from it that marks objects still asked
 * for. Update leaves kIntro when its clip ends, the drag handlers pick the totem up and put it
 * down, and StartEnergy leads into the ring, which an expired lifetime can also start. Taps go
 * unjudged until StartRing and the camera stays locked until OnRingDone; the destructor gives both
 * back if the view goes earlier. m_EffectClip and m_ClipTime are shared by the phases, so each
 * phase sets them anew.
 */
#include "Game/Hog/Hints/CHogHintTotemView.h"

#include "Game/Economy/CHogHint.h"
#include "Game/Hog/CHogHintButton.h"
#include "Game/Hog/CHogView.h"
#include "Game/Hog/Hints/HintViewHelpers.h"
#include "Game/Hog/HogObjects.h"
#include "Game/Hog/IHogWindow.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/RandomSource.h"
#include "Game/Services/ServiceRegistry.h"

#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CViewCamera.h"
#include "engine/gui/CBaseWidget.h"
#include "qe/CSceneObject.h"
#include "qe/actions/Actions.h"

#include <algorithm>

namespace game
{

using ob::misc::FloatVector;
using ob::misc::IntVector;

CHogHintTotemView::CHogHintTotemView(const ParamsT& params) : CHogHintView(params)
{
    const int32_t level = Level();
    if (level == 0)
        m_Image = ob::graphics::CImage(ob::ShortString("totem_lvl02"));
    if (m_Hint != nullptr)
        m_ObjCount = HintParamToInt(m_Hint->GetParam(ob::ShortString("obj_count"), level));
    m_Blackout.Init(MakeHintUpgradeName(ob::ShortString(kBlackoutClip), level),
                    ob::misc::Color{0, 0, 0, 200});
    m_OffClip.Load(MakeHintUpgradeName(ob::ShortString(kOffClip), level));
    m_EffectClip.Load(MakeHintUpgradeName(ob::ShortString(kOnClip), level));
    m_EffectClip.ResumeAll();
    // Must follow the load above. The blackout's fade-in takes the same length, so it lasts as
    // long as the intro.
    m_ClipTime = GetClipLength(m_EffectClip);
    m_Blackout.m_State = CBlackoutClip::kFadingIn;
    m_Blackout.m_Total = m_Blackout.m_Remaining = std::max(m_ClipTime, 0);
    // Half the off clip's height is the ring's full reach in screen pixels; Update converts it to
    // scene units.
    m_RingHalfSize = static_cast<int32_t>(m_OffClip.m_Size.y * 0.5f);

    const FloatVector screen = ScreenSize();
    const IntVector size = GetImageSize();
    const auto sw = static_cast<int32_t>(screen.x);
    const auto sh = static_cast<int32_t>(screen.y);
    // MoveTo works with the image's size, so the image has to be set by now. On a 2732 x 1536
    // screen a 400 x 600 image goes to (1166, 468).
    MoveTo({(sw - size.x) / 2, (sh - size.y) / 2});
    m_EffectClip.SetPosition({screen.x / 2.0f, screen.y / 2.0f});

    if (m_Window != nullptr)
        m_Window->SetTapsNotJudged(true);
    if (m_SceneView != nullptr)
        m_SceneView->ResetAndLockCamera();
}

CHogHintTotemView::~CHogHintTotemView()
{
    // The queued action holds raw pointers to this view and to m_EffectClip, so the queue is
    // emptied before the members go.
    m_Actions.AbortAll();
    // A view that goes before its ring gives the taps and the camera back all the same.
    if (m_Window != nullptr)
    {
        m_Window->SetTapsNotJudged(false);
        ShowTimerImageForActiveView(m_Window);
    }
    // Once OnRingDone has refreshed the lock, it is not touched a second time.
    if (!m_CameraRestored && m_SceneView != nullptr)
        m_SceneView->RefreshCameraLock();
}

int32_t CHogHintTotemView::Level() const
{
    return m_Hint != nullptr ? m_Hint->GetUpgradeLevel() : 0;
}

FloatVector CHogHintTotemView::ScreenSize() const
{
    return m_SceneView != nullptr ? m_SceneView->GetCamera().m_ViewSize : FloatVector{2732.0f, 1536.0f};
}

IntVector CHogHintTotemView::GetImageSize() const
{
    return {static_cast<int32_t>(m_Image.m_DestRect.width), static_cast<int32_t>(m_Image.m_DestRect.height)};
}

IntVector CHogHintTotemView::GetCentre() const
{
    const IntVector size = GetImageSize();
    return {m_Position.x + size.x / 2, m_Position.y + size.y / 2};
}

void CHogHintTotemView::MoveTo(const IntVector& p)
{
    const IntVector size = GetImageSize();
    const IntVector centre{p.x + size.x / 2, p.y + size.y / 2};
    // A centre over a HUD panel drops the whole move, on both axes.
    if (m_Window != nullptr && m_Window->HitsHudPanel(centre))
        return;
    const FloatVector screen = ScreenSize();
    // p is the top left corner, and the limits keep the image's centre on the screen: 400 wide on
    // a 2732 wide screen, x may run from -200 to 2532. Each axis is tested alone, so at x 2600 the
    // totem keeps its old x but can still follow in y.
    if (-size.x / 2 <= p.x && p.x <= static_cast<int32_t>(screen.x) - size.x / 2)
        m_Position.x = p.x;
    if (-size.y / 2 <= p.y && p.y <= static_cast<int32_t>(screen.y) - size.y / 2)
        m_Position.y = p.y;
    // Read back from m_Position rather than taken from p, because one axis of the move may have
    // been refused.
    const IntVector at = GetCentre();
    m_Blackout.m_Clip.SetPosition({static_cast<float>(at.x), static_cast<float>(at.y)});
}

bool CHogHintTotemView::OnDragBegin(const IntVector& point)
{
    if (m_Phase != kWaiting)
        return false;
    const FloatVector local{static_cast<float>(point.x - m_Position.x),
                            static_cast<float>(point.y - m_Position.y)};
    if (!IsImagePixelHit(m_Image, local))
        return false;
    m_Phase = kDragging;
    m_Drag.OnTouchDown(point);
    return true;
}

bool CHogHintTotemView::OnDragMove(const IntVector& point)
{
    if (m_Phase != kDragging)
        return false;
    m_Drag.OnTouchMove(point);
    return true;
}

bool CHogHintTotemView::OnDragEnd(const IntVector& point)
{
    if (m_Phase != kDragging || (point.x == m_Position.x && point.y == m_Position.y))
        return false;
    // m_Drag gets the last touch before StartEnergy, which reads the totem's centre to place the
    // ring.
    m_Drag.OnTouchUp(point);
    StartEnergy();
    return true;
}

void CHogHintTotemView::StartEnergy()
{
    const IntVector centre = GetCentre();
    const FloatVector at{static_cast<float>(centre.x), static_cast<float>(centre.y)};
    m_EffectClip.Load(MakeHintUpgradeName(ob::ShortString(kEnergyClip), Level()));
    // The energy clip's length times the blackout's fade-out below. StartRing then loads its own
    // clip into m_EffectClip and sets kRing within this same call.
    m_ClipTime = GetClipLength(m_EffectClip);
    m_EffectClip.ResumeAll();
    m_EffectClip.SetPosition(at);
    m_Phase = kEnergy;
    if (m_Blackout.m_State != CBlackoutClip::kOff)
    {
        m_Blackout.m_State = CBlackoutClip::kFadingOut;
        m_Blackout.m_Total = m_Blackout.m_Remaining = std::max(m_ClipTime, 0);
    }
    if (const ob::gui::WidgetPtr timer = TimerImage(m_Window))
        timer->SetFlags(ob::gui::kWidgetHidden);
    StartRing();
}

void CHogHintTotemView::StartRing()
{
    m_EffectShown = true;
    m_Phase = kRing;
    const IntVector centre = GetCentre();
    const FloatVector at{static_cast<float>(centre.x), static_cast<float>(centre.y)};
    m_EffectClip.Load(ob::ShortString(kRingClip));
    m_EffectClip.ResumeAll();
    m_EffectClip.SetPosition(at);
    // In the intro this counter ran down as time left; from here it runs up from 0 as the ring's
    // age.
    m_ClipTime = 0;
    // The duration in ms equals the radius in scene units, so the reach grows by one unit per ms.
    // An off clip 1200 high at zoom 1.5 gives 600 / 1.5 = 400, and so 400 ms.
    m_RingDuration = m_RingRadius;
    qe::actions::ActionPtr scale(
        new qe::actions::CScaleAction(&m_EffectClip, static_cast<uint32_t>(std::max(m_RingDuration, 0))));
    qe::actions::ActionPtr fade(new qe::actions::CAlphaAction(&m_EffectClip, 1.0f, 0.0f, kRingFadeMs));
    m_Actions.Enqueue(new qe::actions::CSequenceAction(scale, fade), &CHogHintTotemView::OnRingDone, this,
                      true);
    // Loaded since construction, the off clip is first updated and drawn in kRing, at the ring's
    // place.
    m_OffClip.StopAll();
    m_OffClip.Play(0);
    m_OffClip.ResumeAll();
    m_OffClip.SetPosition(m_EffectClip.m_Position);
    if (m_Window != nullptr)
        m_Window->SetTapsNotJudged(false);
}

void CHogHintTotemView::OnRingDone(void* self, qe::actions::CAction&)
{
    // self is the this pointer that StartRing passed to Enqueue.
    auto* view = static_cast<CHogHintTotemView*>(self);
    if (view->m_SceneView != nullptr)
        view->m_SceneView->RefreshCameraLock();
    view->m_CameraRestored = true;
    view->m_ClipTime = GetClipLength(view->m_EffectClip);
}

void CHogHintTotemView::Mark(qe::CSceneObject* object)
{
    // The ring reaches an object again in each frame that it lies inside, so a second mark is
    // refused here.
    if (std::any_of(m_Marks.begin(), m_Marks.end(),
                    [object](const MarkT& mark) { return mark.object == object; }))
        return;
    MarkT mark;
    mark.object = object;
    mark.clip = std::make_shared<ob::misc::anim::CClip>();
    mark.clip->Load(ob::ShortString(kSelectionClip));
    PlaceClipOnObject(*mark.clip, object);
    mark.clip->ResumeAll();
    m_Marks.push_back(std::move(mark));
}

void CHogHintTotemView::Update()
{
    const int32_t d = FrameStepMs();
    if (m_SceneView != nullptr)
    {
        const float zoom = m_SceneView->GetCamera().m_Zoom.value.x;
        // Dividing by the zoom turns screen pixels into scene units. This runs every frame so that
        // StartRing finds a current radius.
        m_RingRadius = static_cast<int32_t>(static_cast<float>(m_RingHalfSize) / (zoom > 0.0f ? zoom : 1.0f));
    }
    if (m_Phase == kIntro)
    {
        m_ClipTime -= d;
        if (m_ClipTime <= 0)
        {
            m_EffectClip.ClearAll();
            m_Phase = kWaiting;
        }
    }
    else if (m_Phase == kRing)
    {
        m_OffClip.Update();
        // Fetched anew each frame, so an object no longer asked for is neither caught by the ring
        // nor picked below.
        const std::vector<qe::CSceneObject*> asked = AskedSingleObjects(m_Mechanics);
        const bool allGone = UpdateMarks(m_Marks, asked);
        // A ring of no duration (an off clip of no height) catches nothing: the picks mark instead.
        if (m_RingDuration > 0 && m_ClipTime <= m_RingDuration && m_SceneView != nullptr)
        {
            // The reach grows with the ring's age, and the 64-bit product keeps it from
            // overflowing. With radius and duration both 400, r is 100 after 100 ms: an object 60
            // across and 70 down has 3600 + 4900 = 8500, below 10000, and is marked.
            const auto r = static_cast<int64_t>(int64_t{m_RingRadius} * m_ClipTime / m_RingDuration);
            // The ring is placed in screen points and the objects in the scene, so the centre is
            // converted before distances are measured.
            const IntVector centre =
                m_SceneView->ScreenToSceneI({static_cast<int32_t>(m_EffectClip.m_Position.x),
                                             static_cast<int32_t>(m_EffectClip.m_Position.y)});
            for (qe::CSceneObject* object : asked)
            {
                qe::CSceneObject* part = GetHogObjectPart(object);
                // An object without a part is measured by its own position.
                if (part == nullptr)
                    part = object;
                const FloatVector at = part->GetPosition();
                const int64_t dx = static_cast<int32_t>(at.x) - centre.x;
                const int64_t dy = static_cast<int32_t>(at.y) - centre.y;
                if (dx * dx + dy * dy < r * r)
                    Mark(object);
            }
            m_ClipTime += d;
        }
        if (m_RingDuration <= 0 || m_ClipTime > m_RingDuration)
        {
            if (m_Marks.empty())
            {
                std::vector<qe::CSceneObject*> left = asked;
                // With m_ObjCount 3 and 2 objects asked for this is 2, and a negative count gives
                // 0. As picks never exceeds the list, left is not empty when the modulo below
                // divides by its size.
                const size_t picks = std::min(left.size(), static_cast<size_t>(std::max(m_ObjCount, 0)));
                for (size_t i = 0; i < picks; ++i)
                {
                    const size_t pick = static_cast<size_t>(Service<IRandomSource>()->Next()) % left.size();
                    Mark(left[pick]);
                    // Taking the pick out of the list keeps it from being drawn twice.
                    left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
                }
                return;
            }
            if (allGone)
                m_Finished = true;
        }
    }
    // An expired lifetime acts as if the totem had been put down where it stands. kEnergy and
    // kRing are left out so that a running ring is not started over.
    if (HasTimer() && m_Lifetime == 0 && (m_Phase == kIntro || m_Phase == kWaiting || m_Phase == kDragging))
        StartEnergy();
    m_Actions.Update();
    m_EffectClip.Update();
    m_Blackout.Update();
}

void CHogHintTotemView::Draw(ob::graphics::CRenderer& renderer)
{
    // Comes first so that the totem, the clips and the marks lie over the blackout.
    m_Blackout.Draw(renderer);
    if (m_Phase == kWaiting || m_Phase == kDragging)
    {
        const IntVector size = GetImageSize();
        ob::misc::FloatMatrix identity;
        identity.SetIdentity();
        m_Image.Draw(renderer,
                     {static_cast<float>(m_Position.x), static_cast<float>(m_Position.y),
                      static_cast<float>(size.x), static_cast<float>(size.y)},
                     identity);
    }
    if (m_Phase == kRing)
        m_OffClip.Draw(renderer);
    if (m_Phase == kIntro || m_Phase == kWaiting || m_Phase == kRing)
        m_EffectClip.Draw(renderer);
    // The marks sit on scene objects and need the scene transform; what is drawn above is in
    // screen points.
    if (!PushSceneTransform(renderer))
        return;
    for (MarkT& mark : m_Marks)
        if (mark.clip)
            mark.clip->Draw(renderer);
    renderer.PopTransform();
}

void CHogHintTotemView::SetPaused(bool paused)
{
    if (paused)
    {
        m_EffectClip.PauseAll();
        m_OffClip.PauseAll();
        for (MarkT& mark : m_Marks)
            if (mark.clip)
                mark.clip->PauseAll();
        return;
    }
    // The phase decides which clips go on. In kWaiting and kDragging nothing is resumed: the
    // effect clip was cleared at the end of the intro, and the off clip has not begun.
    if (m_Phase == kIntro)
        m_EffectClip.ResumeAll();
    else if (m_Phase == kRing)
    {
        m_OffClip.ResumeAll();
        for (MarkT& mark : m_Marks)
            if (mark.clip)
                mark.clip->ResumeAll();
        m_EffectClip.ResumeAll();
    }
}

} // namespace game
