/*
 * Lets a dragged torch burn away round objects that are not being looked for. The constructor
 * lists those objects with their rectangles. MoveTorch keeps the torch and its flame in screen
 * points, and BurnCheck turns the flame into a circle in the scene and moves each visible object
 * it touches from m_Burnable to m_Burning. Update fades the burning objects and steps m_Phase
 * through kShow, kBurning, kDissolve and kEnding; Finish or a lifetime of 0 starts the dissolve
 * from either of the first two.
 */
#include "Game/Hog/Hints/CHogHintTorchView.h"

#include "Game/Hog/CHogMechanicsController.h"
#include "Game/Hog/CHogView.h"
#include "Game/Hog/Hints/HintViewHelpers.h"
#include "Game/Hog/HogObjects.h"
#include "Game/Hog/IHogWindow.h"
#include "Game/Misc/Misc.h"

#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CViewCamera.h"
#include "engine/misc/anim/CClipObject.h"
#include "qe/CSceneObject.h"

#include <algorithm>
#include <cmath>

namespace game
{

using ob::misc::FloatVector;
using ob::misc::IntVector;

// Finds the point of the segment nearest to the centre and compares squared distances, so no root
// is needed. For a (0, 0), b (10, 0) and centre (5, 4), t is 0.5 and the nearest point is (5, 0):
// the squared distance 16 misses radius 3 (9) but touches radius 4 (16).
bool CircleTouchesSegment(const FloatVector& centre, float radius, const FloatVector& a, const FloatVector& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length2 = dx * dx + dy * dy;
    float t = 0.0f;
    // Clamping t keeps the point between a and b. A segment of no length would divide by zero, so
    // it keeps t at 0 and is tested as the point a.
    if (length2 > 0.0f)
        t = std::clamp(((centre.x - a.x) * dx + (centre.y - a.y) * dy) / length2, 0.0f, 1.0f);
    const float px = a.x + t * dx - centre.x;
    const float py = a.y + t * dy - centre.y;
    return px * px + py * py <= radius * radius;
}

CHogHintTorchView::CHogHintTorchView(const ParamsT& params) : CHogHintView(params)
{
    Play(kShowClip);
    m_ShowLength = GetClipLength(m_Torch);
    const FloatVector screen = ScreenSize();
    // m_LastPointer gets a value too, since OnCameraChanged can repeat the move before the first
    // drag.
    m_Position =
        m_LastPointer = {static_cast<int32_t>(screen.x / 2.0f), static_cast<int32_t>(screen.y / 2.0f)};
    m_Flame = {static_cast<float>(m_Position.x) + m_FlameOffset.x,
               static_cast<float>(m_Position.y) + m_FlameOffset.y};

    // What is still to be found never burns; what is left of the round does, once.
    std::vector<qe::CSceneObject*> remaining;
    if (m_Mechanics != nullptr)
        m_Mechanics->GetRemainingObjects(remaining);
    for (qe::CSceneObject* object : m_RoundObjects)
    {
        // The list is made just once, so an object found later in the view's life does not become
        // burnable.
        if (object == nullptr || std::find(remaining.begin(), remaining.end(), object) != remaining.end())
            continue;
        qe::CSceneObject* part = GetHogObjectPart(object);
        if (part == nullptr)
            continue;
        const FloatVector centre = part->GetPosition();
        const FloatVector size = part->GetSize();
        Burnable burnable;
        burnable.object = object;
        burnable.part = part;
        burnable.w = std::fabs(size.x);
        burnable.h = std::fabs(size.y);
        // The part's position is its centre. With centre.x 500 and size.x -120, w is 120 and x is
        // 440.
        burnable.x = centre.x - burnable.w / 2.0f;
        burnable.y = centre.y - burnable.h / 2.0f;
        m_Burnable.push_back(burnable);
    }

    const IntVector search = HintPanelCorner(m_Window, "search_panel", "torch");
    const IntVector buttons = HintPanelCorner(m_Window, "buttons_panel", "torch");
    // These constants undo m_FlameOffset: a torch at search.y + 425 has its flame's top at
    // search.y, and one at buttons.x + 175 has the flame's left edge at buttons.x.
    m_SearchLimitY = search.y + 425;
    m_ButtonsLimitX = buttons.x + 175;
    m_ButtonsLimitY = buttons.y + 425;
    m_EffectShown = true;
}

CHogHintTorchView::~CHogHintTorchView() = default;

FloatVector CHogHintTorchView::ScreenSize() const
{
    return m_SceneView != nullptr ? m_SceneView->GetCamera().m_ViewSize : FloatVector{2732.0f, 1536.0f};
}

void CHogHintTorchView::Play(const char* clip)
{
    m_Torch.ClearAll();
    m_Torch.Load(ob::ShortString(clip));
    m_Torch.ResumeAll();
    m_Torch.SetPosition({static_cast<float>(m_Position.x), static_cast<float>(m_Position.y)});
}

void CHogHintTorchView::MoveTorch(const IntVector& pointer)
{
    m_LastPointer = pointer;
    const int32_t x = pointer.x + m_GrabOffset.x;
    const int32_t y = pointer.y + m_GrabOffset.y;
    const FloatVector screen = ScreenSize();
    m_Position.x = std::clamp(x, 0, static_cast<int32_t>(screen.x));
    m_Position.y = std::clamp(y, 0, static_cast<int32_t>(screen.y));
    // The flame's top edge never goes below the top of the panel under it.
    if (y > m_SearchLimitY && x < m_ButtonsLimitX)
        m_Position.y = m_SearchLimitY;
    if (y > m_ButtonsLimitY && x >= m_ButtonsLimitX)
        m_Position.y = m_ButtonsLimitY;
    m_Flame = {static_cast<float>(m_Position.x) + m_FlameOffset.x,
               static_cast<float>(m_Position.y) + m_FlameOffset.y};
}

void CHogHintTorchView::BurnCheck()
{
    if (m_SceneView == nullptr)
        return;
    const FloatVector centre =
        m_SceneView->ScreenToSceneF({m_Flame.x + m_FlameSize.x / 2.0f, m_Flame.y + m_FlameSize.y / 2.0f});
    const float zoom = m_SceneView->GetCamera().m_Zoom.value.x;
    // The rectangles are in scene units, so the radius is divided by the zoom: a 300 x 300 flame
    // has radius 150 on the screen and 75 in the scene at zoom 2. A zoom of 0 or less counts as 1.
    const float radius = std::min(m_FlameSize.x / 2.0f, m_FlameSize.y / 2.0f) / (zoom > 0.0f ? zoom : 1.0f);
    for (auto it = m_Burnable.begin(); it != m_Burnable.end();)
    {
        const Burnable& b = *it;
        // A hidden or fully transparent object is passed over but stays listed, so it can still
        // burn if it shows again.
        const bool visible = b.object->m_Alpha != 0.0f && !b.object->IsHidden();
        const FloatVector topLeft{b.x, b.y}, topRight{b.x + b.w, b.y};
        const FloatVector bottomLeft{b.x, b.y + b.h}, bottomRight{b.x + b.w, b.y + b.h};
        const bool touches = CircleTouchesSegment(centre, radius, topLeft, topRight) ||
                             CircleTouchesSegment(centre, radius, bottomLeft, bottomRight) ||
                             CircleTouchesSegment(centre, radius, topLeft, bottomLeft) ||
                             CircleTouchesSegment(centre, radius, topRight, bottomRight);
        if (visible && touches)
        {
            // b refers into m_Burnable, so it must be used before erase makes it dangle. erase
            // returns the next element, hence no step in the loop header.
            SetOnFire(b);
            it = m_Burnable.erase(it);
        }
        else
            ++it;
    }
}

void CHogHintTorchView::SetOnFire(const Burnable& burnable)
{
    Burning burning;
    burning.object = burnable.object;
    burning.clip = std::make_unique<ob::misc::anim::CClip>();
    burning.clip->Load(ob::ShortString(kCombustionClip));
    burning.clip->ResumeAll();
    burning.clip->SetPosition(burnable.part->GetPosition());
    const FloatVector size = burnable.part->GetSize();
    burning.clip->SetScale({size.x * 1.3f, size.y * 1.3f});
    m_Burning.push_back(std::move(burning));
}

bool CHogHintTorchView::IsBurning(const qe::CSceneObject* object) const
{
    // Fires that have gone out stay in m_Burning, so this remains true for a burnt object.
    return std::any_of(m_Burning.begin(), m_Burning.end(),
                       [object](const Burning& burning) { return burning.object == object; });
}

bool CHogHintTorchView::AllFiresOut() const
{
    return std::all_of(m_Burning.begin(), m_Burning.end(),
                       [](const Burning& burning) { return burning.done; });
}

bool CHogHintTorchView::OnDragBegin(const IntVector& point)
{
    if (m_Phase != kShow && m_Phase != kBurning)
        return false;
    if (!IsPlacedClipHit(m_Torch, {static_cast<float>(point.x), static_cast<float>(point.y)}))
        return false;
    // Keeps the torch from jumping to the pointer: position (1366, 768) grabbed at (1400, 800)
    // gives (-34, -32), which MoveTorch adds back to each pointer position.
    m_GrabOffset = {m_Position.x - point.x, m_Position.y - point.y};
    m_Dragging = true;
    MoveTorch(point);
    return true;
}

bool CHogHintTorchView::OnDragMove(const IntVector& point)
{
    if (!m_Dragging)
        return false;
    MoveTorch(point);
    BurnCheck();
    return true;
}

bool CHogHintTorchView::OnDragEnd(const IntVector&)
{
    m_Dragging = false;
    return true;
}

void CHogHintTorchView::OnCameraChanged()
{
    // The torch stands still on the screen while the scene moves beneath it, so the flame may now
    // touch other objects. No phase is checked, so this can light objects even during the
    // dissolve.
    MoveTorch(m_LastPointer);
    BurnCheck();
}

void CHogHintTorchView::Finish()
{
    // Without this check a second call would restart the dissolve.
    if (m_Phase != kDissolve && m_Phase != kEnding)
        StartDissolve();
}

void CHogHintTorchView::StartDissolve()
{
    Play(kDissolveClip);
    m_DissolveLength = GetClipLength(m_Torch);
    m_Phase = kDissolve;
    // Drops a drag under way: OnDragMove now refuses further moves, and OnDragBegin takes no new
    // drag in this phase.
    m_Dragging = false;
    m_PhaseTime = 0;
}

void CHogHintTorchView::Update()
{
    const int32_t step = FrameStepMs();
    for (Burning& burning : m_Burning)
    {
        if (burning.done)
            continue;
        burning.clip->Update();
        burning.elapsed += static_cast<float>(step);
        // Alpha falls evenly from 1 to 0 over the duration, to 0.75 after 250 of 1000 ms; the min
        // keeps a long frame from taking it below 0.
        burning.object->m_Alpha = 1.0f - std::min(burning.elapsed, burning.duration) / burning.duration;
        if (burning.elapsed >= burning.duration)
        {
            burning.done = true;
            burning.clip->ClearAll();
        }
    }
    if (m_Phase != kDissolve && m_Phase != kEnding && m_Lifetime == 0)
        StartDissolve();
    if (m_Phase == kShow)
    {
        m_PhaseTime += step;
        if (m_PhaseTime > m_ShowLength)
        {
            m_Phase = kBurning;
            Play(kIdleClip);
        }
    }
    if (m_Phase == kDissolve)
    {
        m_PhaseTime += step;
        // A fire may outlast the dissolve clip, so both must be over; the test below then finishes
        // the view in the same frame.
        if (m_PhaseTime > m_DissolveLength && AllFiresOut())
            m_Phase = kEnding;
    }
    if (m_Phase == kEnding && AllFiresOut())
        m_Finished = true;
    m_Torch.SetPosition({static_cast<float>(m_Position.x), static_cast<float>(m_Position.y)});
    m_Torch.Update();
}

void CHogHintTorchView::Draw(ob::graphics::CRenderer& renderer)
{
    // The torch is in screen points and is drawn before the scene transform; the fires belong to
    // scene objects and come after it, over the torch.
    m_Torch.Draw(renderer);
    if (!PushSceneTransform(renderer))
        return;
    for (Burning& burning : m_Burning)
        if (!burning.done)
            burning.clip->Draw(renderer);
    renderer.PopTransform();
}

} // namespace game
