/*
 * Keeps the targets of a single-object round as a shrinking list and sends every find, by tap,
 * magnet or FindAll, through TakeTarget. That method removes the target first, then shows the
 * effects, books the score and calls OnTargetTaken, where the derived class updates the view and
 * HUD and relies on the list having already moved up. The derived class also limits taps and
 * magnets to the first six targets.
 */
#include "Game/Hog/CHogMechSingleObjects.h"

#include "Game/Hog/CHogSceneEffects.h"
#include "Game/Hog/CHogScore.h"
#include "Game/Hog/CHogView.h"
#include "Game/Hog/HogHuds.h"
#include "Game/Hog/HogObjects.h"
#include "qe/CSceneObject.h"

#include <algorithm>

namespace game
{

// The initial count is the number of names, not of objects found: five names with one missing from
// the scene start at 5 initial and 4 remaining.
CHogMechSingleObjects::CHogMechSingleObjects(const std::vector<ob::ShortString>& names,
                                             CHogSingleObjectsScore& score, CHogView* view,
                                             CHogSceneEffects* effects)
    : m_InitialCount(names.size()), m_Targets(FindTargets(names, view)), m_View(view), m_Score(score),
      m_Effects(effects)
{
    m_Finished = m_Targets.empty();
}

bool CHogMechSingleObjects::OnTap(const ob::misc::IntVector& scenePoint)
{
    const size_t visible = VisibleCount();
    for (size_t i = 0; i < visible; ++i)
    {
        qe::CSceneObject* target = m_Targets[i];
        if (HogObjectHitTest(target, scenePoint))
        {
            // The list has changed once the target is taken, so the loop must stop here; where
            // targets overlap, the earliest in the list wins.
            TakeTarget(target, nullptr);
            return true;
        }
    }
    return false;
}

bool CHogMechSingleObjects::IsTargetAt(const ob::misc::IntVector& scenePoint) const
{
    const size_t visible = VisibleCount();
    for (size_t i = 0; i < visible; ++i)
        if (HogObjectHitTest(m_Targets[i], scenePoint))
            return true;
    return false;
}

void CHogMechSingleObjects::ApplyMagnet(HogMagnet& magnet)
{
    // n counts only the targets visible at the start. Each take can pull a newcomer in at the end
    // of the range, and the shrinking n keeps the draw off it: with 8 targets the draws are below
    // 6, 5, 4.
    size_t n = VisibleCount();
    for (int32_t i = 0; i < magnet.objectCount && n > 0; ++i, --n)
        TakeTarget(m_Targets[RandomIndex(n)], &magnet);
}

void CHogMechSingleObjects::FindAll()
{
    while (!m_Targets.empty())
        TakeTarget(m_Targets.front(), nullptr);
}

void CHogMechSingleObjects::TakeTarget(qe::CSceneObject* target, HogMagnet* magnet)
{
    auto it = std::find(m_Targets.begin(), m_Targets.end(), target);
    if (it == m_Targets.end())
        return;
    m_Targets.erase(it);
    const int32_t difficulty = ObjectDifficultyFromPrefix(target->GetName().View());
    const bool gold = m_Score.IsGoldMode();
    // The score and multiplier are read before AddFoundObject books this find.
    if (m_Effects != nullptr)
        m_Effects->ShowScorePopup(target, m_Score.GetObjectsScore(difficulty), m_Score.GetMultiplier(), gold);

    int32_t delay = 0;
    if (magnet != nullptr)
    {
        delay = NextMagnetDelay(*magnet);
        const ob::misc::FloatVector point =
            m_View != nullptr ? m_View->ScreenToScene(magnet->targetScreenPoint) : ob::misc::FloatVector{};
        if (m_Effects != nullptr)
            m_Effects->ShowMagnetGlow(target, delay);
        FlyAway(target, delay, point);
    }
    else if (m_Effects != nullptr)
    {
        m_Effects->ShowObjectEffect(target, CHogSceneEffects::kFoundEffect, gold);
    }

    m_Score.AddFoundObject(difficulty);
    OnTargetTaken(target, delay);
    if (m_Targets.empty())
        m_Finished = true;
}

// ---- concrete

CHogMechConcreteObjects::CHogMechConcreteObjects(const std::vector<ob::ShortString>& names,
                                                 CHogSingleObjectsScore& score, CHogView* view,
                                                 IHogHudSceneObjects* hud, CHogSceneEffects* effects)
    : CHogMechSingleObjects(names, score, view, effects), m_Hud(hud)
{
    RefreshHud();
}

size_t CHogMechConcreteObjects::VisibleCount() const
{
    return std::min(m_Targets.size(), kVisibleCount);
}

void CHogMechConcreteObjects::RefreshHud()
{
    if (m_Hud != nullptr)
        m_Hud->SetObjects(m_Targets.data(), m_Targets.data() + VisibleCount());
}

void CHogMechConcreteObjects::OnTargetTaken(qe::CSceneObject* object, int32_t delayMs)
{
    // The list is already one shorter: 7 targets became 6, so index 5 is the newcomer; 6 became 5
    // and nothing moves in.
    qe::CSceneObject* replacement =
        m_Targets.size() >= kVisibleCount ? m_Targets[kVisibleCount - 1] : nullptr;
    if (m_View != nullptr)
        m_View->HideLater(object, replacement, delayMs);
    if (m_Hud != nullptr)
        m_Hud->ReplaceObject(object, replacement);
}

} // namespace game
