/*
 * Keeps a draggable glass on the screen and draws the scene so that its lens cuts away round
 * objects not asked for. The shared state is m_Lens, whose corner is in screen units and whose
 * size is in scene units: MoveTo sets the corner, Update sets the size from the camera zoom, and
 * DrawAroundLens reads both. MoveTo also creates and drops the shines as objects enter and leave
 * the lens. Update starts the fade-out when the lifetime is 0, and the fade's callback ends the
 * view and gives the drawing back to the scene view.
 */
#include "Game/Hog/Hints/CHogHintGlassView.h"

#include "Game/Economy/CHogHint.h"
#include "Game/Hog/Hints/HintViewHelpers.h"
#include "Game/Hog/HogObjects.h"
#include "Game/Misc/Misc.h"

#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CViewCamera.h"
#include "engine/misc/anim/CClipObject.h"
#include "qe/CSceneObject.h"
#include "qe/actions/Actions.h"

#include <algorithm>
#include <cmath>

namespace game
{

using ob::misc::FloatVector;
using ob::misc::IntVector;

namespace
{

int32_t HintLevel(const CHogHint* hint)
{
    return hint != nullptr ? hint->GetUpgradeLevel() : 0;
}

} // namespace

CHogHintGlassView::CHogHintGlassView(const ParamsT& params) : CHogHintView(params)
{
    m_EffectShown = true;
    m_Clip.Load(MakeHintUpgradeName(ob::ShortString(kGlassClip), HintLevel(m_Hint)));
    m_Clip.ResumeAll();
    if (const ob::misc::anim::CClipObject* lens = m_Clip.FindObject(kLensObject))
    {
        // Corners 0 to 1 span the lens's width, 1 to 2 its height. The offset is the lens's
        // top-left corner within the clip; MoveTo adds it to the clip's own top-left corner.
        const ob::misc::anim::Corners corners = lens->GetTransform().GetCorners();
        m_LensSize = {corners[1].x - corners[0].x, corners[2].y - corners[1].y};
        const FloatVector at = lens->GetPosition();
        m_LensOffset = {at.x - m_LensSize.x * 0.5f, at.y - m_LensSize.y * 0.5f};
    }
    m_Lens = {0.0f, 0.0f, m_LensSize.x, m_LensSize.y};
    const FloatVector screen = ScreenSize();
    MoveTo({static_cast<int32_t>(screen.x) / 2, static_cast<int32_t>(screen.y) / 2});
    for (qe::CSceneObject* object : m_RoundObjects)
        if (object != nullptr)
            m_RoundObjectSet.insert(object);
    if (m_SceneView != nullptr)
    {
        m_SceneView->SetCustomRenderer(this);
        m_RendererInstalled = true;
    }
    m_Actions.Enqueue(new qe::actions::CAlphaAction(&m_Clip, 0.0f, 1.0f, kFadeMs), nullptr, nullptr, true);
}

CHogHintGlassView::~CHogHintGlassView()
{
    // The scene view holds this view by address: it must not draw through it once it is gone.
    RemoveRenderer();
    // A queued fade holds the address of m_Clip, and the fade-out holds this view too, so none may
    // outlive them.
    m_Actions.AbortAll();
}

// The flag makes a second call do nothing: after the fade-out has removed the renderer, the
// destructor does not clear one that was installed since.
void CHogHintGlassView::RemoveRenderer()
{
    if (m_RendererInstalled && m_SceneView != nullptr)
        m_SceneView->SetCustomRenderer(nullptr);
    m_RendererInstalled = false;
}

FloatVector CHogHintGlassView::ScreenSize() const
{
    return m_SceneView != nullptr ? m_SceneView->GetCamera().m_ViewSize : FloatVector{2732.0f, 1536.0f};
}

void CHogHintGlassView::MoveTo(const IntVector& position)
{
    const FloatVector screen = ScreenSize();
    const FloatVector scale = m_Clip.m_Size;
    FloatVector to = m_Clip.m_Position;
    const auto x = static_cast<float>(position.x);
    const auto y = static_cast<float>(position.y);
    // Each axis is judged alone, and a refused one keeps its old value. With a glass 400 wide on a
    // screen 2732 wide, x is taken from 100 to 2632; at x = 50 only y can still follow.
    if (scale.x * 0.25f <= x && x <= screen.x - scale.x * 0.25f)
        to.x = x;
    if (scale.y * 0.25f <= y && y <= screen.y - scale.y * 0.25f)
        to.y = y;
    m_Clip.SetPosition(to);
    m_Lens.x = to.x - scale.x * 0.5f + m_LensOffset.x;
    m_Lens.y = to.y - scale.y * 0.5f + m_LensOffset.y;
    if (m_SceneView == nullptr)
        return;

    const FloatVector corner = m_SceneView->ScreenToSceneF({m_Lens.x, m_Lens.y});
    const int32_t level = HintLevel(m_Hint);
    for (qe::CSceneObject* object : m_RoundObjectSet)
    {
        qe::CSceneObject* part = GetHogObjectPart(object);
        if (part == nullptr)
            part = object;
        const FloatVector at = part->GetPosition();
        const bool inside = corner.x <= at.x && at.x < corner.x + m_Lens.width && corner.y <= at.y &&
                            at.y < corner.y + m_Lens.height;
        const auto shine = m_Shines.find(object);
        // A shine is made for a round object in the lens whether it is asked for or not;
        // DrawObject decides if it is seen. One that stays inside keeps its clip, so the animation
        // does not start over.
        if (inside && shine == m_Shines.end())
        {
            auto clip = std::make_shared<ob::misc::anim::CClip>();
            clip->Load(MakeHintUpgradeName(ob::ShortString(kShineClip), level));
            clip->ResumeAll();
            clip->SetPosition(at);
            m_Shines.emplace(object, std::move(clip));
        }
        else if (!inside && shine != m_Shines.end())
        {
            shine->second->StopAll();
            m_Shines.erase(shine);
        }
    }
}

IntVector CHogHintGlassView::GetPosition() const
{
    return {static_cast<int32_t>(m_Clip.m_Position.x), static_cast<int32_t>(m_Clip.m_Position.y)};
}

bool CHogHintGlassView::HasShine(const qe::CSceneObject* object) const
{
    return m_Shines.find(const_cast<qe::CSceneObject*>(object)) != m_Shines.end();
}

void CHogHintGlassView::OnCameraChanged()
{
    // The glass stays where it is on the screen, but the scene has moved under it, so the lens
    // contents are worked out again.
    MoveTo(GetPosition());
}

void CHogHintGlassView::Draw(ob::graphics::CRenderer& renderer)
{
    m_Clip.Draw(renderer);
}

bool CHogHintGlassView::OnDragBegin(const IntVector& point)
{
    // Turns the point into the clip's own coordinates: with a glass 400 wide centred at x = 1000,
    // a touch at 900 becomes 100.
    const FloatVector local{static_cast<float>(point.x) - m_Clip.m_Position.x + m_Clip.m_Size.x * 0.5f,
                            static_cast<float>(point.y) - m_Clip.m_Position.y + m_Clip.m_Size.y * 0.5f};
    if (!IsClipHit(m_Clip, local))
        return false;
    m_Drag.OnTouchDown(point);
    return true;
}

bool CHogHintGlassView::OnDragMove(const IntVector& point)
{
    if (m_Drag.GetState() != CDragHandler::State::kDragging)
        return false;
    m_Drag.OnTouchMove(point);
    return true;
}

bool CHogHintGlassView::OnDragEnd(const IntVector& point)
{
    if (m_Drag.GetState() != CDragHandler::State::kDragging)
        return false;
    m_Drag.OnTouchUp(point);
    return true;
}

void CHogHintGlassView::OnFadedOut(void* self, qe::actions::CAction&)
{
    auto* view = static_cast<CHogHintGlassView*>(self);
    view->m_Finished = true;
    view->RemoveRenderer();
}

void CHogHintGlassView::Update()
{
    if (m_SceneView != nullptr)
    {
        // Zooming in makes the lens cover less of the scene: 300 wide at zoom 2 covers 150 units.
        // A zoom of 0 keeps the unscaled size instead of dividing by it.
        const FloatVector zoom = m_SceneView->GetCamera().m_Zoom.value;
        m_Lens.width = zoom.x != 0.0f ? m_LensSize.x / zoom.x : m_LensSize.x;
        m_Lens.height = zoom.y != 0.0f ? m_LensSize.y / zoom.y : m_LensSize.y;
    }
    m_Drag.Update();
    m_Clip.Update();
    m_Actions.Update();
    // m_FadingOut lets the fade-out be queued once, even if the lifetime is still 0 in later
    // frames.
    if (m_Lifetime == 0 && !m_FadingOut)
    {
        m_FadingOut = true;
        m_Actions.Enqueue(new qe::actions::CAlphaAction(&m_Clip, 1.0f, 0.0f, kFadeMs),
                          &CHogHintGlassView::OnFadedOut, this, true);
    }
    for (auto& [object, shine] : m_Shines)
        shine->Update();
}

void CHogHintGlassView::DrawObject(ob::graphics::CRenderer& renderer, qe::CSceneObject& object)
{
    if (m_RoundObjectSet.count(&object) != 0)
    {
        const std::vector<qe::CSceneObject*> asked = AskedSingleObjects(m_Mechanics);
        if (std::find(asked.begin(), asked.end(), &object) == asked.end())
        {
            // Each visible child is cut by its own bounds, last child first. Returning here also
            // leaves out the group's shine.
            if (object.GetType() == qe::kTypeGroup)
            {
                const auto& children = static_cast<qe::CGroupObject&>(object).Children();
                for (auto it = children.rbegin(); it != children.rend(); ++it)
                    if (!(*it)->IsHidden())
                        DrawAroundLens(renderer, **it);
                return;
            }
            if (object.GetType() == qe::kTypeImage)
            {
                DrawAroundLens(renderer, object);
                return;
            }
        }
    }
    object.Draw(renderer);
    if (const auto shine = m_Shines.find(&object); shine != m_Shines.end())
        shine->second->Draw(renderer);
}

void CHogHintGlassView::DrawAroundLens(ob::graphics::CRenderer& renderer, qe::CSceneObject& object)
{
    const FloatVector at = object.GetPosition();
    const FloatVector size = object.GetSize();
    const auto width = static_cast<int32_t>(size.x);
    const auto height = static_cast<int32_t>(size.y);
    const HintRect bounds{static_cast<int32_t>(at.x) - width / 2, static_cast<int32_t>(at.y) - height / 2,
                          width, height};
    HintRect lens;
    if (m_SceneView != nullptr)
    {
        const IntVector corner =
            m_SceneView->ScreenToSceneI({static_cast<int32_t>(m_Lens.x), static_cast<int32_t>(m_Lens.y)});
        lens = {corner.x, corner.y, static_cast<int32_t>(m_Lens.width), static_cast<int32_t>(m_Lens.height)};
    }
    const HintRect overlap = IntersectHintRects(bounds, lens);
    if (overlap.width == 0 || overlap.height == 0)
    {
        object.Draw(renderer);
        return;
    }
    // The object is drawn once per piece, clipped to it: with bounds from x 150 to 250 and a lens
    // from 200 on, 150 to 200 remains. Pushing and popping the state keeps one piece's clip from
    // cutting the next.
    for (const HintRect& piece : RectsAround(bounds, overlap))
    {
        const auto left = static_cast<float>(piece.x);
        const auto top = static_cast<float>(piece.y);
        const float right = left + static_cast<float>(piece.width);
        const float bottom = top + static_cast<float>(piece.height);
        const FloatVector quad[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        renderer.PushState();
        renderer.StateStack().PushClipQuad(quad);
        object.Draw(renderer);
        renderer.PopState();
    }
}

} // namespace game
