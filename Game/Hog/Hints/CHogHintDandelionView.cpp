/*
 * Shows a dandelion over a darkened screen, then sends two seeds flying to the objects of the
 * first visible pair, and on to further pairs until the allowance is used up. Update drives the
 * phases forward from start through idle, dissolve, brighten and marking to ending, and several
 * tests rely on that order of the enum values. A tap or an expired lifetime starts the dissolve,
 * which already launches the seeds. Each seed has its own state for flight, arrival and fading.
 * Seeds move in scene coordinates, while the dandelion and the darkening are drawn in screen
 * coordinates.
 */
#include "Game/Hog/Hints/CHogHintDandelionView.h"

#include "Game/Economy/CHogHint.h"
#include "Game/Hog/CHogHintButton.h"
#include "Game/Hog/CHogMechMultiObjects.h"
#include "Game/Hog/CHogView.h"
#include "Game/Hog/Hints/HintViewHelpers.h"
#include "Game/Hog/IHogWindow.h"
#include "Game/Misc/Misc.h"

#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CViewCamera.h"
#include "engine/gui/CBaseWidget.h"
#include "qe/CSceneObject.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace game
{

using ob::misc::FloatVector;
using ob::misc::IntVector;

namespace
{

float Length(const FloatVector& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Clamps before narrowing, because fades can overrun their end: 516 ms into a 500 ms fade gives
// -16 * 255 / 500 = -8, which becomes 0.
int16_t Alpha(int64_t value)
{
    return static_cast<int16_t>(std::clamp<int64_t>(value, 0, 255));
}

} // namespace

CHogHintDandelionView::CHogHintDandelionView(const ParamsT& params) : CHogHintView(params)
{
    const int32_t level = m_Hint != nullptr ? m_Hint->GetUpgradeLevel() : 0;
    m_Clip.Load(MakeHintUpgradeName(ob::ShortString(kStartClip), level));
    m_Clip.ResumeAll();
    // A clip without a length leaves the member's earlier value in place.
    if (const int32_t length = GetClipLength(m_Clip); length > 0)
        m_StartLength = length;
    const FloatVector screen = ScreenSize();
    m_Clip.SetPosition({screen.x * 0.5f, screen.y * 0.5f});
    for (SeedT& seed : m_Seeds)
        seed.trail.Load(ob::ShortString(kTrailClip));

    // Ties the speed to the screen diagonal: 2732 by 1536 has a diagonal of about 3134, giving
    // roughly 1.04 units per unit of flight time.
    m_SeedSpeed = std::sqrt(screen.x * screen.x + screen.y * screen.y) / 3000.0f;
    if (m_Hint != nullptr)
        m_PairsAllowed = HintParamToInt(m_Hint->GetParam(ob::ShortString("obj_count"), level));
    // At least one pair is allowed even if the parameter or the hint is absent.
    m_PairsAllowed = std::max(m_PairsAllowed, 1);
    // On a 2732 by 1536 screen this is about (1202, 415). It is converted to the scene because the
    // seeds fly and are drawn there.
    const FloatVector start{screen.x * 0.5f - screen.x * 0.06f, screen.y * 0.5f - screen.y * 0.23f};
    m_SeedStart = m_SceneView != nullptr ? m_SceneView->ScreenToStartSceneF(start) : start;

    // Held until the dissolve is over, when Update switches it off again.
    if (m_Window != nullptr)
        m_Window->SetTapsNotJudged(true);
    if (m_SceneView != nullptr)
        m_SceneView->ResetAndLockCamera();
}

CHogHintDandelionView::~CHogHintDandelionView()
{
    if (m_Window == nullptr)
        return;
    // Repeated here because the view can be destroyed before the dissolve has ended, which would
    // leave the window's flag set.
    m_Window->SetTapsNotJudged(false);
    ShowTimerImageForActiveView(m_Window);
}

FloatVector CHogHintDandelionView::ScreenSize() const
{
    return m_SceneView != nullptr ? m_SceneView->GetCamera().m_ViewSize : FloatVector{2732.0f, 1536.0f};
}

// Returns a copy of the leading task lists, at most kVisibleCount of them. The object pointers
// inside are still the mechanic's. Another kind of mechanic gives an empty list, which
// MarkNextPair takes as the end.
std::vector<std::vector<qe::CSceneObject*>> CHogHintDandelionView::VisiblePairs() const
{
    const auto* pairs = dynamic_cast<const CHogMechMultiObjects*>(m_Mechanics);
    if (pairs == nullptr)
        return {};
    const auto& tasks = pairs->TaskObjects();
    const size_t visible = std::min(tasks.size(), CHogMechanicsController::kVisibleCount);
    return {tasks.begin(), tasks.begin() + static_cast<std::ptrdiff_t>(visible)};
}

// Compares pointers without following them, so a target that has left the task lists can still be
// asked about. A null target counts as no longer asked.
bool CHogHintDandelionView::StillAsked(const qe::CSceneObject* object) const
{
    if (object == nullptr)
        return false;
    for (const auto& pair : VisiblePairs())
        if (std::find(pair.begin(), pair.end(), object) != pair.end())
            return true;
    return false;
}

bool CHogHintDandelionView::HitsDandelion(const IntVector& point) const
{
    return IsPlacedClipHit(m_Clip, {static_cast<float>(point.x), static_cast<float>(point.y)});
}

void CHogHintDandelionView::PlayClip(const char* name)
{
    // Read before the clip is cleared and put back after loading, so the dandelion stays in place
    // from one clip to the next.
    const FloatVector at = m_Clip.m_Position;
    m_Clip.ClearAll();
    const int32_t level = m_Hint != nullptr ? m_Hint->GetUpgradeLevel() : 0;
    m_Clip.Load(MakeHintUpgradeName(ob::ShortString(name), level));
    m_Clip.ResumeAll();
    m_Clip.SetPosition(at);
}

void CHogHintDandelionView::StartDissolve()
{
    m_EffectShown = true;
    if (const ob::gui::WidgetPtr timer = TimerImage(m_Window))
        timer->SetFlags(ob::gui::kWidgetHidden);
    m_Phase = kDissolve;
    m_PhaseTime = 0;
    PlayClip(kDissolveClip);
    if (const int32_t length = GetClipLength(m_Clip); length > 0)
        m_DissolveLength = length;
    // Has to come after the phase is set: with no visible pair it calls End, and a later
    // assignment of kDissolve would undo the ending.
    MarkNextPair();
}

void CHogHintDandelionView::MarkNextPair()
{
    const auto pairs = VisiblePairs();
    if (pairs.empty() || pairs.front().empty())
    {
        End();
        return;
    }
    const std::vector<qe::CSceneObject*>& pair = pairs.front();
    // A pair of one object sends both seeds to it.
    Aim(m_Seeds[0], pair[0]);
    Aim(m_Seeds[1], pair.size() > 1 ? pair[1] : pair[0]);
    SeedT& a = m_Seeds[0];
    SeedT& b = m_Seeds[1];
    // Compares the total path with the goals exchanged against the total as aimed, so that seeds
    // do not cross over needlessly. Seeds at (0, 0) and (100, 0) aimed at (100, 0) and (0, 0) need
    // 200 in all, but 0 when exchanged.
    const float crossed = Length({a.goal.x - b.position.x, a.goal.y - b.position.y}) +
                          Length({b.goal.x - a.position.x, b.goal.y - a.position.y});
    if (crossed < static_cast<float>(a.distance + b.distance))
    {
        // Only the data of the target changes hands; each seed keeps its start, so direction and
        // distance must be computed again.
        std::swap(a.target, b.target);
        std::swap(a.goal, b.goal);
        std::swap(a.targetSize, b.targetSize);
        std::swap(a.hintSize, b.hintSize);
        Aim(a);
        Aim(b);
    }
    // Raised only after both seeds are aimed, because Aim takes a count of 0 as the sign to launch
    // from m_SeedStart.
    ++m_PairsMarked;
    m_FlightTime = 0;
}

void CHogHintDandelionView::Aim(SeedT& seed, qe::CSceneObject* object)
{
    seed.state = SeedT::kFlying;
    seed.target = object;
    // Later pairs start from wherever the seed is now, even if it was still on its way.
    seed.start = seed.position = m_PairsMarked == 0 ? m_SeedStart : seed.position;
    GetObjectMarkFrame(object, seed.goal, seed.hintSize);
    seed.targetSize = object != nullptr ? object->GetSize() : FloatVector{};
    Aim(seed);
    // The flag is read before it is cleared, so a selection left on the previous object fades out
    // instead of vanishing.
    if (seed.selectionShown)
        seed.fadeLeft = kSelectionFadeMs;
    seed.selectionShown = false;
    // Arrival fades the trail's alpha, so it has to be opaque again for the new flight.
    seed.trail.m_Color = {255, 255, 255, 255};
}

void CHogHintDandelionView::Aim(SeedT& seed)
{
    const FloatVector delta{seed.goal.x - seed.start.x, seed.goal.y - seed.start.y};
    const float length = Length(delta);
    // A seed already at its goal gets a zero direction rather than a division by zero, and with
    // distance 0 it arrives on its next update. A delta of (3, 4) gives distance 5 and direction
    // (0.6, 0.8).
    seed.direction = length > 0.0f ? FloatVector{delta.x / length, delta.y / length} : FloatVector{};
    seed.distance = static_cast<int32_t>(length);
}

// Only a selection on show gets a fresh fade. If neither seed has any fade left, the view can
// finish within the same Update.
void CHogHintDandelionView::End()
{
    m_Phase = kEnding;
    for (SeedT& seed : m_Seeds)
    {
        seed.state = SeedT::kFading;
        if (seed.selectionShown)
        {
            seed.fadeLeft = kSelectionFadeMs;
            seed.selectionShown = false;
        }
    }
}

void CHogHintDandelionView::Update()
{
    const int32_t dt = FrameStepMs();
    if (m_Phase == kStart || m_Phase == kDissolve || m_Phase == kBrighten)
        m_PhaseTime += dt;
    if (m_Phase == kStart)
    {
        // The product is taken in 64 bits and the divisor kept at 1 or more. Halfway through the
        // start clip the darkness is half of kDarkAlpha.
        m_DarkAlpha = std::min<int32_t>(
            kDarkAlpha, static_cast<int32_t>(int64_t{kDarkAlpha} * m_PhaseTime / std::max(m_StartLength, 1)));
        if (m_PhaseTime > m_StartLength)
        {
            m_Phase = kIdle;
            m_PhaseTime = 0;
            PlayClip(kIdleClip);
        }
    }
    else if (m_Phase == kIdle)
    {
        // The wait ends here when the lifetime is 0; a tap on the dandelion is the other way out.
        if (m_Lifetime == 0)
            StartDissolve();
    }
    else if (m_Phase == kDissolve)
    {
        if (m_PhaseTime > m_DissolveLength)
        {
            m_Phase = kBrighten;
            m_PhaseTime = 0;
            if (m_Window != nullptr)
                m_Window->SetTapsNotJudged(false);
            if (m_SceneView != nullptr)
                m_SceneView->RefreshCameraLock();
        }
    }
    // A separate test, not part of the chain above, so brightening begins in the very update that
    // ends the dissolve, with m_PhaseTime at 0 and full darkness.
    if (m_Phase == kBrighten)
    {
        m_DarkAlpha = std::max<int32_t>(
            0, kDarkAlpha - static_cast<int32_t>(int64_t{kDarkAlpha} * m_PhaseTime / m_BrightenLength));
        if (m_PhaseTime > m_BrightenLength)
            m_Phase = kMarking;
    }
    // The next pair is due only when both targets have left the visible lists; one remaining
    // target keeps the current marks. This already runs during the dissolve, so a pair solved
    // early is replaced at once.
    if (m_Phase >= kDissolve && m_Phase <= kMarking && !StillAsked(m_Seeds[0].target) &&
        !StillAsked(m_Seeds[1].target))
    {
        if (m_PairsMarked < m_PairsAllowed)
            MarkNextPair();
        else
            End();
    }
    // Checked before the seeds are updated, so a fade that reaches 0 below ends the view one
    // update later.
    if (m_Phase == kEnding && m_Seeds[0].fadeLeft == 0 && m_Seeds[1].fadeLeft == 0)
        m_Finished = true;
    if (m_Phase <= kBrighten)
        m_Clip.Update();
    UpdateSeed(m_Seeds[0], dt);
    UpdateSeed(m_Seeds[1], dt);
}

void CHogHintDandelionView::UpdateSeed(SeedT& seed, int32_t dt)
{
    if (seed.state == SeedT::kFlying)
    {
        m_FlightTime += dt;
        const float travelled = m_SeedSpeed * static_cast<float>(m_FlightTime);
        // Being below the distance also means the distance is above 0, which the division in the
        // scale needs.
        if (travelled < static_cast<float>(seed.distance))
        {
            seed.position = {seed.start.x + seed.direction.x * travelled,
                             seed.start.y + seed.direction.y * travelled};
            seed.trail.SetPosition(seed.position);
            const float s = seed.trail.m_Rect.w;
            // Grows linearly from s to one and a half times the mark's size: with s 1 and
            // hintSize.x 2, halfway gives 1 + (3 - 1) * 0.5 = 2.
            const float scale =
                s + (1.5f * seed.hintSize.x - s) * travelled / static_cast<float>(seed.distance);
            seed.trail.SetScale({scale, scale});
        }
        else
        {
            seed.state = SeedT::kArrived;
            // Snaps to the goal, as the last step usually overshoots it.
            seed.position = seed.goal;
            seed.selection.ClearAll();
            seed.selection.Load(ob::ShortString(kSelectionClip));
            seed.selection.SetPosition(seed.goal);
            seed.selection.SetScale(seed.hintSize);
            seed.selection.ResumeAll();
            // Shorter lengths are not taken over because this value is a divisor in the arrived
            // state.
            if (const int32_t length = GetClipLength(seed.selection); length >= 1)
                m_TrailFadeLength = length;
            seed.arrivedTime = 0;
            seed.selectionShown = true;
        }
    }
    else if (seed.state == SeedT::kArrived)
    {
        seed.arrivedTime += dt;
        // With a fade length of 500, 125 ms after arrival gives 375 * 255 / 500 = 191.
        seed.trail.m_Color.a = Alpha(int64_t{m_TrailFadeLength - seed.arrivedTime} * 255 / m_TrailFadeLength);
        if (seed.arrivedTime > m_TrailFadeLength)
            seed.state = SeedT::kResting;
    }
    if (seed.state == SeedT::kFlying || seed.state == SeedT::kFading)
    {
        // For a flying seed this fades the selection it left behind; for a fading one the trail
        // goes with it. Stopping at exactly 0 matters, since Update waits for that value.
        seed.fadeLeft = std::max(0, seed.fadeLeft - dt);
        // A selection just shown by the arrival above keeps its own colour.
        if (!seed.selectionShown)
            seed.selection.m_Color.a = Alpha(int64_t{seed.fadeLeft} * 255 / kSelectionFadeMs);
        if (seed.state == SeedT::kFading)
            seed.trail.m_Color.a = Alpha(int64_t{seed.fadeLeft} * 255 / kSelectionFadeMs);
    }
    seed.selection.Update();
    seed.trail.Update();
}

void CHogHintDandelionView::Draw(ob::graphics::CRenderer& renderer)
{
    const FloatVector screen = ScreenSize();
    const FloatVector quad[4] = {{0.0f, 0.0f}, {screen.x, 0.0f}, {screen.x, screen.y}, {0.0f, screen.y}};
    // Drawn first, so the darkening lies under the dandelion and the seeds.
    renderer.FillQuad(quad, {0, 0, 0, static_cast<int16_t>(m_DarkAlpha)});
    if (m_Phase <= kBrighten)
        m_Clip.Draw(renderer);
    // PopTransform below pairs with a successful push only, hence the early return.
    if (!PushSceneTransform(renderer))
        return;
    m_Seeds[0].selection.Draw(renderer);
    m_Seeds[1].selection.Draw(renderer);
    if (m_Phase >= kDissolve)
    {
        m_Seeds[0].trail.Draw(renderer);
        m_Seeds[1].trail.Draw(renderer);
    }
    renderer.PopTransform();
}

// Claims every drag until marking begins, on the dandelion or not. A press on the dandelion acts
// as a tap already at touch down.
bool CHogHintDandelionView::OnDragBegin(const IntVector& point)
{
    if (m_Phase == kMarking || m_Phase == kEnding)
        return false;
    if (HitsDandelion(point))
        OnTap(point, 0);
    return true;
}

bool CHogHintDandelionView::OnDragMove(const IntVector&)
{
    return m_Phase != kMarking && m_Phase != kEnding;
}

bool CHogHintDandelionView::OnDragEnd(const IntVector&)
{
    return m_Phase != kMarking && m_Phase != kEnding;
}

bool CHogHintDandelionView::OnTap(const IntVector& point, int32_t)
{
    // Only the idle phase accepts a tap, so when the press has started the dissolve through
    // OnDragBegin, a tap reported for the same touch cannot start it again.
    if (m_Phase != kIdle || !HitsDandelion(point))
        return false;
    StartDissolve();
    return true;
}

} // namespace game
