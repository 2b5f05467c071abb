/*
 * Runs the draggable amulet as a small state machine: the intro clip plays out, ready and dragging
 * alternate, and the break clip ends the view. Update advances clips and timers, while the
 * mechanic's pair signal, connected in the constructor, moves the view from one pair to the next.
 * Both routes meet in NextPair, which spends the pair budget and either chooses new objects or
 * starts the break. MoveTo recalculates positions, glows and shines, so it has to run after a
 * change of place, clip, camera or chosen objects. Ray geometry is instead worked out on each draw
 * from m_Position and m_PairObjects.
 */
#include "Game/Hog/Hints/CHogHintAmuletView.h"

#include "Game/Economy/CHogHint.h"
#include "Game/Hog/CHogMechMultiObjects.h"
#include "Game/Hog/CHogView.h"
#include "Game/Hog/HogObjects.h"
#include "Game/Hog/IHogWindow.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/RandomSource.h"
#include "Game/Services/ServiceRegistry.h"

#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CViewCamera.h"
#include "engine/gui/CBaseWidget.h"
#include "qe/CSceneObject.h"

#include <algorithm>
#include <cmath>

namespace game
{

using ob::misc::FloatVector;
using ob::misc::IntVector;

// Rotates first and translates last, so the ray's own x axis runs from the origin towards the
// target. At a quarter turn c is 0 and s is 1, and the ray point (100, 0) lands at (origin.x,
// origin.y + 100).
AmuletRayPlacement PlaceAmuletRay(const FloatVector& origin, float angle, float length,
                                  const FloatVector& clipSize)
{
    AmuletRayPlacement placement;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    ob::misc::FloatMatrix& m = placement.transform;
    m.SetIdentity();
    // Row vectors: x' = x m00 + y m10 + m20.
    m.m00 = c;
    m.m01 = s;
    m.m10 = -s;
    m.m11 = c;
    m.m20 = origin.x;
    m.m21 = origin.y;
    // Keeps the picture's far end at the target and lets the surplus hang behind the origin, where
    // the quad cuts it off. A clip 800 wide with length 300 is centred at -100 and spans -500 to
    // 300, of which 0 to 300 shows.
    placement.clipCentre = {length - clipSize.x * 0.5f, 0.0f};
    const float h = clipSize.y * 0.5f;
    placement.quad[0] = {0.0f, -h};
    placement.quad[1] = {length, -h};
    placement.quad[2] = {length, h};
    placement.quad[3] = {0.0f, h};
    return placement;
}

// No pair is chosen yet, so the MoveTo call here only places clips; glows and shines stay stopped
// until NextPair has filled m_PairObjects.
CHogHintAmuletView::CHogHintAmuletView(const ParamsT& params) : CHogHintView(params)
{
    const int32_t level = Level();
    for (size_t i = 0; i < 2; ++i)
    {
        m_Rays[i].Load(MakeHintUpgradeName(ob::ShortString(kRayClips[i]), level));
        m_Rays[i].ResumeAll();
        m_GemBreaks[i].Load(ob::ShortString(kGemBreakClips[i]));
        m_GemBreaks[i].ResumeAll();
        m_Glows[i].clip.Load(ob::ShortString(kGlowClips[i]));
        m_Glows[i].clip.StopAll();
        m_Shines[i].clip.Load(MakeHintUpgradeName(ob::ShortString(kShineClip), level));
        m_Shines[i].clip.StopAll();
    }
    // Without a hint the budget stays 0, and the first NextPair goes straight to the break.
    if (m_Hint != nullptr)
        m_PairsLeft = HintParamToInt(m_Hint->GetParam(ob::ShortString("obj_count"), level));
    m_Amulet.Load(MakeHintUpgradeName(ob::ShortString(kShowClip), level));
    m_Amulet.ResumeAll();
    m_ClipTime = GetClipLength(m_Amulet);
    const FloatVector screen = ScreenSize();
    MoveTo({static_cast<int32_t>(screen.x) / 2, static_cast<int32_t>(screen.y) / 2});
    if (CHogMechPairsObjects* pairs = Pairs())
    {
        // The lambda captures this, so the connection must not outlive the view; m_Connected tells
        // the destructor that there is one to remove.
        pairs->pairFoundSignal.Connect(this, [this](int32_t titleId) { OnPairFound(titleId); });
        m_Connected = true;
    }
    m_EffectShown = true;
}

CHogHintAmuletView::~CHogHintAmuletView()
{
    if (m_Connected)
        if (CHogMechPairsObjects* pairs = Pairs())
            pairs->pairFoundSignal.Disconnect(this);
}

int32_t CHogHintAmuletView::Level() const
{
    return m_Hint != nullptr ? m_Hint->GetUpgradeLevel() : 0;
}

CHogMechPairsObjects* CHogHintAmuletView::Pairs() const
{
    // Gives null when the round's mechanic is of another kind or absent, which is why the callers
    // test the result.
    return dynamic_cast<CHogMechPairsObjects*>(m_Mechanics);
}

FloatVector CHogHintAmuletView::ScreenSize() const
{
    return m_SceneView != nullptr ? m_SceneView->GetCamera().m_ViewSize : FloatVector{2732.0f, 1536.0f};
}

void CHogHintAmuletView::SetHintedPair(int32_t titleId)
{
    if (CHogMechPairsObjects* pairs = Pairs())
        pairs->SetHintedPair(titleId);
}

// Needs i below m_PairObjects.size(); the callers check that. Aims at the object's part if it has
// one, otherwise at the object itself, and converts the scene position to the screen, where the
// amulet lives.
FloatVector CHogHintAmuletView::ObjectPoint(size_t i) const
{
    qe::CSceneObject* object = m_PairObjects[i];
    qe::CSceneObject* part = GetHogObjectPart(object);
    if (part == nullptr)
        part = object;
    const FloatVector at = part->GetPosition();
    return m_SceneView != nullptr ? m_SceneView->SceneToScreenF(at) : at;
}

FloatVector CHogHintAmuletView::RayOrigin(size_t i) const
{
    // With the amulet at x 1366 the two rays start at 1297 and 1435.
    const auto offset = static_cast<float>(i == 0 ? -kGemOffset : kGemOffset);
    return {static_cast<float>(m_Position.x) + offset, static_cast<float>(m_Position.y)};
}

float CHogHintAmuletView::RayAngle(size_t i) const
{
    // A pair may hold fewer than two objects, so a missing one yields a neutral 0 instead of an
    // out-of-range read.
    if (i >= m_PairObjects.size())
        return 0.0f;
    const FloatVector origin = RayOrigin(i);
    const FloatVector target = ObjectPoint(i);
    return std::atan2(target.y - origin.y, target.x - origin.x);
}

float CHogHintAmuletView::RayDistance(size_t i) const
{
    if (i >= m_PairObjects.size())
        return 0.0f;
    const FloatVector origin = RayOrigin(i);
    const FloatVector target = ObjectPoint(i);
    return std::hypot(target.x - origin.x, target.y - origin.y);
}

// Shifts the point to the clip's top left corner, as m_Position is the centre: for a 400 by 400
// clip centred at (1366, 768), the point (1366, 768) becomes (200, 200).
bool CHogHintAmuletView::HitsAmulet(const FloatVector& point) const
{
    const FloatVector local{point.x - (static_cast<float>(m_Position.x) - m_Amulet.m_Size.x / 2.0f),
                            point.y - (static_cast<float>(m_Position.y) - m_Amulet.m_Size.y / 2.0f)};
    return IsClipHit(m_Amulet, local);
}

void CHogHintAmuletView::MoveTo(const IntVector& p)
{
    const FloatVector screen = ScreenSize();
    // Each axis is judged alone, edges included, so a drag past one border still slides along it.
    // On a 2732 by 1536 screen, (3000, 500) changes only y.
    if (0 <= p.x && p.x <= static_cast<int32_t>(screen.x))
        m_Position.x = p.x;
    if (0 <= p.y && p.y <= static_cast<int32_t>(screen.y))
        m_Position.y = p.y;
    const FloatVector at{static_cast<float>(m_Position.x), static_cast<float>(m_Position.y)};
    m_Amulet.SetPosition(at);
    for (size_t i = 0; i < 2; ++i)
    {
        m_GemBreaks[i].SetPosition(at);
        m_Glows[i].clip.SetPosition(at);
    }
    for (size_t i = 0; i < m_PairObjects.size() && i < 2; ++i)
    {
        const FloatVector target = ObjectPoint(i);
        const bool over = HitsAmulet(target);
        // Glow clips are started and stopped only when the object goes under the amulet or leaves
        // it, so moving on with the object still covered does not touch them.
        if (over && !m_Glows[i].shown)
        {
            m_Glows[i].shown = true;
            m_Glows[i].clip.ResumeAll();
        }
        else if (!over && m_Glows[i].shown)
        {
            m_Glows[i].shown = false;
            m_Glows[i].clip.StopAll();
        }
        ShownClipT& shine = m_Shines[i];
        // The object shines while the ray can reach it. The limit is the width of the first ray's
        // clip, for both rays.
        if (RayDistance(i) <= GetRayReach())
        {
            shine.shown = true;
            shine.clip.Play(0);
            shine.clip.ResumeAll();
        }
        else
        {
            shine.shown = false;
            shine.clip.StopAll();
        }
        shine.clip.SetPosition(target);
    }
}

bool CHogHintAmuletView::OnDragBegin(const IntVector& point)
{
    // Dragging starts only from the ready phase, so the amulet cannot be picked up during its
    // intro or break.
    if (m_Phase != kReady || !HitsAmulet({static_cast<float>(point.x), static_cast<float>(point.y)}))
        return false;
    m_Phase = kDragging;
    m_Drag.OnTouchDown(point);
    return true;
}

bool CHogHintAmuletView::OnDragMove(const IntVector& point)
{
    if (m_Phase != kDragging)
        return false;
    m_Drag.OnTouchMove(point);
    return true;
}

bool CHogHintAmuletView::OnDragEnd(const IntVector& point)
{
    // If a found pair starts the break in the middle of a drag, the phase is no longer kDragging.
    // Without this test the release would set kReady again and the break would never run out.
    if (m_Phase != kDragging)
        return false;
    m_Phase = kReady;
    m_Drag.OnTouchUp(point);
    return true;
}

bool CHogHintAmuletView::OnTap(const IntVector& point, int32_t)
{
    return HitsAmulet({static_cast<float>(point.x), static_cast<float>(point.y)});
}

void CHogHintAmuletView::Finish()
{
    SetHintedPair(0);
    m_Finished = true;
}

// Resets the choice first, so with no asked pair the id is 0, the object list is empty and the
// call at the end clears the mark on the HUD.
void CHogHintAmuletView::ChoosePair()
{
    m_ChosenPair = 0;
    m_PairObjects.clear();
    CHogMechPairsObjects* pairs = Pairs();
    const size_t count = pairs != nullptr ? pairs->AskedPairCount() : 0;
    if (count >= 1)
    {
        // The cast comes before the remainder, which keeps the index in range for a negative
        // number too. With 3 asked pairs, a draw of 7 picks index 1.
        const size_t index = static_cast<size_t>(Service<IRandomSource>()->Next()) % count;
        // Tasks() and TaskObjects() are read with the same index and must stay parallel.
        m_ChosenPair = pairs->Tasks()[index].titleId;
        m_PairObjects = pairs->TaskObjects()[index];
        const auto x = [](qe::CSceneObject* object)
        {
            qe::CSceneObject* part = GetHogObjectPart(object);
            return (part != nullptr ? part : object)->GetPosition().x;
        };
        // Ray i serves object i, so sorting by x gives the left gem the left object: objects at x
        // 900 and 300 end up as 300, 900. Equal x keeps the mechanic's order.
        std::stable_sort(m_PairObjects.begin(), m_PairObjects.end(),
                         [&x](qe::CSceneObject* a, qe::CSceneObject* b) { return x(a) < x(b); });
    }
    SetHintedPair(m_ChosenPair);
}

void CHogHintAmuletView::NextPair()
{
    // Tests the count from before the decrement: a budget of 2 allows two choices, and the third
    // call starts the break.
    const int32_t old = m_PairsLeft;
    --m_PairsLeft;
    if (old < 1)
    {
        StartBreak();
        return;
    }
    ChoosePair();
    // MoveTo visits only indices that have an object, so a glow left from the previous pair would
    // stay lit if the new pair were shorter.
    for (ShownClipT& glow : m_Glows)
    {
        glow.shown = false;
        glow.clip.StopAll();
    }
    MoveTo({static_cast<int32_t>(m_Amulet.m_Position.x), static_cast<int32_t>(m_Amulet.m_Position.y)});
}

void CHogHintAmuletView::StartReady()
{
    m_Phase = kReady;
    m_Amulet.Load(MakeHintUpgradeName(ob::ShortString(kReadyClip), Level()));
    m_Amulet.ResumeAll();
    m_ClipTime = GetClipLength(m_Amulet);
    // Places the newly loaded clip at the kept position and repeats the hit tests, whose outcome
    // depends on the clip now in m_Amulet.
    MoveTo(m_Position);
}

void CHogHintAmuletView::StartBreak()
{
    m_Phase = kBreaking;
    m_Amulet.Load(MakeHintUpgradeName(ob::ShortString(kBreakClip), Level()));
    m_Amulet.ResumeAll();
    // Update counts this down and finishes the view when it runs out; the hinted pair is cleared
    // at that point.
    m_ClipTime = GetClipLength(m_Amulet);
    MoveTo(m_Position);
}

void CHogHintAmuletView::OnPairFound(int32_t titleId)
{
    CHogMechPairsObjects* pairs = Pairs();
    const size_t asked = pairs != nullptr ? pairs->AskedPairCount() : 0;
    // Finding a pair other than the chosen one changes nothing while pairs are still asked. Once
    // none is left the view ends at once, without the break clip.
    if (asked > 0 && titleId == m_ChosenPair)
        NextPair();
    else if (asked == 0)
    {
        SetHintedPair(0);
        m_Finished = true;
    }
}

void CHogHintAmuletView::Update()
{
    const int32_t d = FrameStepMs();
    m_Amulet.Update();
    // Advances what Draw shows: a glow replaces both the ray and the gem clip of its side.
    if (m_Phase == kReady || m_Phase == kDragging)
        for (size_t i = 0; i < 2; ++i)
        {
            m_Shines[i].clip.Update();
            if (m_Glows[i].shown)
                m_Glows[i].clip.Update();
            else
            {
                m_Rays[i].Update();
                m_GemBreaks[i].Update();
            }
        }
    if (m_Phase == kIntro)
    {
        if (ob::gui::CBaseWidget* button = m_Window != nullptr ? m_Window->GetPressedHintButton() : nullptr)
            if (const ob::gui::WidgetPtr timer = button->FindChild(ob::ShortString("timer_image"), true))
                timer->SetFlags(ob::gui::kWidgetHidden);
        m_ClipTime -= d;
        if (m_ClipTime <= 0)
        {
            // StartReady must come first: with the budget spent, NextPair enters the break, and a
            // later StartReady would overwrite that phase.
            StartReady();
            NextPair();
        }
    }
    else if (m_Phase == kBreaking)
    {
        m_ClipTime -= d;
        if (m_ClipTime <= 0)
        {
            SetHintedPair(0);
            m_Finished = true;
        }
    }
}

void CHogHintAmuletView::DrawRay(ob::graphics::CRenderer& renderer, size_t i)
{
    ob::misc::anim::CClip& ray = m_Rays[i];
    // Beyond the clip's width the ray stops short of the object: at distance 1200 a clip 800 wide
    // is drawn whole, 800 long.
    const float length = std::min(RayDistance(i), ray.m_Size.x);
    const AmuletRayPlacement placement = PlaceAmuletRay(RayOrigin(i), RayAngle(i), length, ray.m_Size);
    renderer.PushState();
    // The transform goes on before the clip quad because the quad is given in the ray's own space.
    // PopState takes both off again.
    renderer.StateStack().MultiplyTransform(placement.transform);
    renderer.StateStack().PushClipQuad(placement.quad);
    ray.SetPosition(placement.clipCentre);
    ray.Draw(renderer);
    renderer.PopState();
}

void CHogHintAmuletView::Draw(ob::graphics::CRenderer& renderer)
{
    m_Amulet.Draw(renderer);
    if (m_Phase != kReady && m_Phase != kDragging)
        return;
    for (ShownClipT& shine : m_Shines)
        shine.clip.Draw(renderer);
    const float angle = RayAngle(0);
    // Decides which side ends up on top. If the first ray points rightwards, within about a
    // quarter turn of the x axis, it is drawn last and covers the second: an angle of 0.3 gives
    // the order 1, 0, and 3.0 gives 0, 1.
    const bool reversed = angle > -1.57f && angle < 1.57f;
    for (size_t k = 0; k < 2; ++k)
    {
        const size_t i = reversed ? 1 - k : k;
        if (i >= m_PairObjects.size())
            continue;
        if (m_Glows[i].shown)
            m_Glows[i].clip.Draw(renderer);
        else
        {
            DrawRay(renderer, i);
            m_GemBreaks[i].Draw(renderer);
        }
    }
}

} // namespace game
