/*
 * Gives the hint views their common clock, mark geometry and mark fading. The constructor turns
 * the hint's lifetime into milliseconds, and Tick takes each frame's step off it before handing
 * over to the derived Update. Nothing here sets m_Finished, so a derived view has to end itself,
 * also when its time has run out. Input handlers here decline everything, which leaves drags and
 * taps to the scene unless a view overrides them.
 */
#include "Game/Hog/CHogHintView.h"

#include "Game/Economy/CHogHint.h"
#include "Game/Hog/CHogView.h"
#include "Game/Hog/HogObjects.h"
#include "engine/core/CTimeSystem.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CViewCamera.h"
#include "engine/misc/anim/CClip.h"
#include "qe/CSceneObject.h"

#include <algorithm>
#include <cctype>

namespace game
{

// "12s" gives 12; an empty text, "abc" and "-5" give 0, as a sign is not a digit.
int32_t HintParamToInt(const ob::ShortString& value)
{
    // Leading digits only, saturating rather than overflowing on a long run of them.
    int64_t n = 0;
    for (const char c : value.View())
    {
        // The cast is needed because isdigit is undefined for negative char values.
        if (std::isdigit(static_cast<unsigned char>(c)) == 0)
            break;
        n = std::min<int64_t>(n * 10 + (c - '0'), INT32_MAX);
    }
    return static_cast<int32_t>(n);
}

CHogHintView::CHogHintView(const ParamsT& params)
    : m_Hint(params.hint), m_SearchMode(params.searchMode), m_SceneView(params.sceneView),
      m_Mechanics(params.mechanics), m_Window(params.window), m_RoundObjects(params.roundObjects),
      m_StartPoint(params.startPoint)
{
    if (m_Hint != nullptr)
    {
        const int64_t seconds =
            HintParamToInt(m_Hint->GetParam(ob::ShortString("lifetime"), m_Hint->GetUpgradeLevel()));
        // Capped one below INT32_MAX, since that value is kNoTimer and would make a very long
        // lifetime endless. 30 gives 30000; 3000000 would give 3000000000 and becomes 2147483646.
        m_Lifetime = static_cast<int32_t>(std::min<int64_t>(seconds * 1000, INT32_MAX - 1));
    }
    // 153.6 and 460.8 units at the logical height of 1536.
    m_MinMarkSize = kLogicalScreenHeight * 10.0f * 0.01f;
    m_MaxMarkSize = kLogicalScreenHeight * 30.0f * 0.01f;
}

CHogHintView::~CHogHintView() = default;

bool CHogHintView::OnDragBegin(const ob::misc::IntVector&)
{
    return false;
}

bool CHogHintView::OnDragMove(const ob::misc::IntVector&)
{
    return false;
}

bool CHogHintView::OnDragEnd(const ob::misc::IntVector&)
{
    return false;
}

bool CHogHintView::OnTap(const ob::misc::IntVector&, int32_t)
{
    return false;
}

void CHogHintView::SetPaused(bool) {}

bool CHogHintView::PushSceneTransform(ob::graphics::CRenderer& renderer) const
{
    if (m_SceneView == nullptr)
        return false;
    const ob::graphics::CViewCamera& camera = m_SceneView->GetCamera();
    const ob::misc::FloatMatrix matrix = camera.GetViewMatrix();
    renderer.PushTransform();
    renderer.StateStack().MultiplyTransform(matrix);
    return true;
}

int32_t CHogHintView::FrameStepMs()
{
    // A negative step would make lifetimes and fades grow in Tick and UpdateMarks.
    return std::max(ob::core::CTimeSystem::Instance().FrameDelta(), 0);
}

void CHogHintView::Tick()
{
    // Taking off no more than what is left stops the count at exactly 0: 10 ms left and a step of
    // 16 give 0. Running below it could hit -1, which means no timer.
    if (HasTimer())
        m_Lifetime -= std::min(m_Lifetime, FrameStepMs());
    Update();
}

void CHogHintView::GetObjectMarkFrame(qe::CSceneObject* object, ob::misc::FloatVector& centre,
                                      ob::misc::FloatVector& size) const
{
    // Also the answer for a null object: the origin and the smallest mark.
    centre = {0.0f, 0.0f};
    size = {m_MinMarkSize, m_MinMarkSize};
    if (object == nullptr)
        return;
    qe::CSceneObject* part = GetHogObjectPart(object);
    if (part == nullptr)
        part = object;
    centre = part->GetPosition();
    ob::misc::FloatVector partSize = part->GetSize();
    // The area is looked up on the object itself, not on its part, and replaces both the centre
    // and the size.
    if (qe::CSceneObject* area = GetHogHintArea(object))
    {
        centre = area->GetPosition();
        partSize = area->GetSize();
    }
    // A part of 100 x 60 gets a mark of 175; one of 50 x 40 would get 87.5 and is raised to 153.6;
    // one of 400 x 200 would get 700 and is cut to 460.8.
    float s = kMarkFactor * std::max(partSize.x, partSize.y);
    s = std::max(s, m_MinMarkSize);
    s = std::min(s, m_MaxMarkSize);
    size = {s, s};
}

void CHogHintView::PlaceClipOnObject(ob::misc::anim::CClip& clip, qe::CSceneObject* object) const
{
    ob::misc::FloatVector centre, size;
    GetObjectMarkFrame(object, centre, size);
    // A clip in absolute mode moves its live objects with its position.
    clip.SetPosition(centre);
    clip.SetScale(size);
}

bool CHogHintView::UpdateMarks(std::vector<MarkT>& marks, const std::vector<qe::CSceneObject*>& asked) const
{
    const int32_t d = FrameStepMs();
    bool allGone = true;
    for (MarkT& mark : marks)
    {
        // Only a shown mark is compared with asked, so a fade once begun runs to its end even if
        // the object is asked for again.
        if (mark.state == MarkT::kShown && std::find(asked.begin(), asked.end(), mark.object) == asked.end())
        {
            mark.state = MarkT::kFading;
            mark.fadeLeft = kMarkFadeMs;
        }
        if (mark.state == MarkT::kFading)
        {
            // A fade loses its first step in the pass that starts it: with a step of 16 ms, 500
            // becomes 484 and the alpha 484 * 255 / 500 = 246. At 0 the mark is gone and its clip
            // fully transparent.
            mark.fadeLeft -= d;
            if (mark.fadeLeft <= 0)
            {
                mark.state = MarkT::kGone;
                mark.fadeLeft = 0;
            }
            if (mark.clip)
                mark.clip->m_Color = {255, 255, 255, static_cast<int16_t>(mark.fadeLeft * 255 / kMarkFadeMs)};
        }
        if (mark.clip)
            mark.clip->Update();
        if (mark.state != MarkT::kGone)
            allGone = false;
    }
    // Also true for an empty list. Gone marks stay in the list, so removing them is up to the
    // caller.
    return allGone;
}

} // namespace game
