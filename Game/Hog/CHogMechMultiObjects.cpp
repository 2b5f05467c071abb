/*
 * Runs the search in which several objects make up one task and count only together. m_Tasks and
 * m_TaskObjects are parallel lists, and m_Current is an index into both, or -1 when no task is
 * begun. Taps, the magnet and FindAll all go through Select, which collects objects of one task
 * until CheckTaskComplete finds them complete, scores them and erases the task from both lists.
 * Since erasing shifts the later tasks, no index or reference into the lists may be kept across a
 * Select.
 */
#include "Game/Hog/CHogMechMultiObjects.h"

#include "Game/Hog/CHogSceneEffects.h"
#include "Game/Hog/CHogScore.h"
#include "Game/Hog/CHogView.h"
#include "Game/Hog/HogObjects.h"
#include "Game/Hog/PassingListGenerators.h"

#include <algorithm>
#include <utility>

namespace game
{

CHogMechMultiObjects::CHogMechMultiObjects(const std::vector<HogTask>& tasks, CHogSingleObjectsScore& score,
                                           CHogView* view, IHogHudPairsTitles* hud, CHogSceneEffects* effects)
    : m_Hud(hud), m_View(view), m_Score(score), m_Effects(effects)
{
    for (const HogTask& task : tasks)
    {
        std::vector<qe::CSceneObject*> objects = FindTargets(task.names, view);
        // The same object twice would never let the selection reach the count.
        std::vector<qe::CSceneObject*> unique;
        for (qe::CSceneObject* object : objects)
            if (std::find(unique.begin(), unique.end(), object) == unique.end())
                unique.push_back(object);
        // A task with no object in the scene could never be completed and would keep the round
        // from ending.
        if (unique.empty())
            continue;
        m_Tasks.push_back({static_cast<int32_t>(task.titleId), task.names});
        m_TaskObjects.push_back(std::move(unique));
    }
    // Counted after the skipping, so it covers only tasks that can be found.
    m_InitialCount = static_cast<int32_t>(m_Tasks.size());
    m_Finished = m_Tasks.empty();
}

bool CHogMechMultiObjects::OnTap(const ob::misc::IntVector& scenePoint)
{
    const size_t visible = VisibleCount();
    // Where objects of two tasks overlap, the task earlier in the list takes the tap.
    for (size_t task = 0; task < visible; ++task)
    {
        for (qe::CSceneObject* object : m_TaskObjects[task])
        {
            if (!HogObjectHitTest(object, scenePoint))
                continue;
            Select(task, object, nullptr);
            if (m_Tasks.empty())
                m_Finished = true;
            // The loops must end here: Select may have erased the very list they run over. A tap
            // on an object already selected changes nothing but still counts as taken.
            return true;
        }
    }
    return false;
}

// The same search as OnTap without its effects; objects already selected count as well.
bool CHogMechMultiObjects::IsTargetAt(const ob::misc::IntVector& scenePoint) const
{
    const size_t visible = VisibleCount();
    for (size_t task = 0; task < visible; ++task)
        for (qe::CSceneObject* object : m_TaskObjects[task])
            if (HogObjectHitTest(object, scenePoint))
                return true;
    return false;
}

void CHogMechMultiObjects::Select(size_t task, qe::CSceneObject* object, HogMagnet* magnet)
{
    const bool gold = m_Score.IsGoldMode();
    if (m_Current == static_cast<int32_t>(task))
    {
        // Completion is judged by the number of selected objects, so one object entered twice
        // would complete a task too early.
        if (IsSelected(object))
            return;
        m_Selection.push_back(object);
        // Objects picked by the magnet get no selection marker; they fly away as soon as their
        // task is complete.
        if (magnet == nullptr && m_Effects != nullptr)
            m_Effects->ShowObjectEffect(object, CHogSceneEffects::kSelectMarker, gold);
        CheckTaskComplete(magnet);
        return;
    }
    // An object of another task drops the selection so far, markers included, and starts anew with
    // this one object.
    ClearSelection(true);
    m_Selection.push_back(object);
    if (magnet == nullptr && m_Effects != nullptr)
        m_Effects->ShowObjectEffect(object, CHogSceneEffects::kSelectMarker, gold);
    m_Current = static_cast<int32_t>(task);
    if (m_Hud != nullptr)
        m_Hud->SetSelectedTitle(m_Tasks[task].titleId);
    // A task with a single object is complete at its first tap, so the check is needed here too.
    CheckTaskComplete(magnet);
}

void CHogMechMultiObjects::ClearSelection(bool removeEffects)
{
    if (removeEffects && m_Effects != nullptr)
        for (qe::CSceneObject* object : m_Selection)
            m_Effects->RemoveObjectEffect(object);
    m_Selection.clear();
}

bool CHogMechMultiObjects::CheckTaskComplete(HogMagnet* magnet)
{
    // Comparing sizes is enough, because the selection holds distinct objects of the current task
    // only.
    if (m_Current < 0 || m_Selection.size() != m_TaskObjects[static_cast<size_t>(m_Current)].size())
        return false;
    const auto index = static_cast<size_t>(m_Current);
    // The score reads the names from the list, so this has to come before the task is moved out
    // and erased.
    m_Score.AddFoundGroup(m_Tasks[index].objects, m_Effects);
    if (magnet == nullptr && m_Effects != nullptr)
        for (qe::CSceneObject* object : m_Selection)
            m_Effects->RemoveObjectEffect(object);
    // Moved out before the erase so that OnTaskDone still gets the finished task while the lists
    // already show what remains.
    const HogPairsTask done = std::move(m_Tasks[index]);
    m_Tasks.erase(m_Tasks.begin() + static_cast<std::ptrdiff_t>(index));
    m_TaskObjects.erase(m_TaskObjects.begin() + static_cast<std::ptrdiff_t>(index));

    int32_t delay = 0;
    if (magnet != nullptr)
    {
        // Asked once per task, so all its objects leave together.
        delay = NextMagnetDelay(*magnet);
        for (qe::CSceneObject* object : m_Selection)
        {
            const ob::misc::FloatVector point = m_View != nullptr
                                                    ? m_View->ScreenToScene(magnet->targetScreenPoint)
                                                    : ob::misc::FloatVector{};
            if (m_Effects != nullptr)
                m_Effects->ShowMagnetGlow(object, delay);
            FlyAway(object, delay, point);
        }
    }
    else if (m_Effects != nullptr)
    {
        for (qe::CSceneObject* object : m_Selection)
            m_Effects->ShowObjectEffect(object, CHogSceneEffects::kFoundEffect, m_Score.IsGoldMode());
    }
    // Called before the selection is cleared, since the pairs version goes through m_Selection to
    // hide the objects.
    OnTaskDone(magnet, done, delay);
    m_Current = -1;
    m_Selection.clear();
    if (m_Hud != nullptr)
        m_Hud->SetSelectedTitle(0);
    return true;
}

void CHogMechMultiObjects::ApplyMagnet(HogMagnet& magnet)
{
    m_Current = -1;
    ClearSelection(true);
    if (m_Hud != nullptr)
        m_Hud->SetSelectedTitle(0);
    size_t n = VisibleCount();
    // n is counted down instead of being asked again, which keeps the magnet to tasks visible at
    // the start. With 3 of 8 tasks visible, the first completion leaves the other two at 0 and 1;
    // the one that moved up to 2 is out of reach.
    for (int32_t i = 0; i < magnet.objectCount && n > 0; ++i, --n)
    {
        const size_t task = RandomIndex(n);
        // Set beforehand so that Select takes its branch for the current task and sets no title on
        // the HUD.
        m_Current = static_cast<int32_t>(task);
        // A copy, because the last Select of the task erases the original list. FindAll copies for
        // the same reason.
        const std::vector<qe::CSceneObject*> objects = m_TaskObjects[task];
        for (qe::CSceneObject* object : objects)
            Select(task, object, &magnet);
    }
    if (m_Tasks.empty())
        m_Finished = true;
}

void CHogMechMultiObjects::FindAll()
{
    m_Current = -1;
    // Markers of an earlier selection stay for now; those objects are selected again below and
    // lose them when their task completes.
    ClearSelection(false);
    const size_t steps = m_Tasks.size();
    // Takes the first task each time, as a completed one is erased and the next moves up. This
    // covers tasks not yet visible too, and the fixed number of steps ends the loop even if a task
    // did not complete.
    for (size_t step = 0; step < steps && !m_Tasks.empty(); ++step)
    {
        const std::vector<qe::CSceneObject*> objects = m_TaskObjects.front();
        for (qe::CSceneObject* object : objects)
            Select(0, object, nullptr);
    }
    if (m_Tasks.empty())
        m_Finished = true;
}

void CHogMechMultiObjects::GetRemainingObjects(std::vector<qe::CSceneObject*>& out) const
{
    out.clear();
    // Includes tasks not yet visible and objects already selected in the current task.
    for (const auto& objects : m_TaskObjects)
        out.insert(out.end(), objects.begin(), objects.end());
}

bool CHogMechMultiObjects::IsSelected(const qe::CSceneObject* object) const
{
    return std::find(m_Selection.begin(), m_Selection.end(), object) != m_Selection.end();
}

// ---- pairs

CHogMechPairsObjects::CHogMechPairsObjects(const std::vector<HogTask>& tasks, CHogSingleObjectsScore& score,
                                           CHogView* view, IHogHudPairsTitles* hud, CHogSceneEffects* effects)
    : CHogMechMultiObjects(tasks, score, view, hud, effects)
{
    // Done here and not in the base constructor, where a virtual VisibleCount would not yet reach
    // this class.
    RefreshHud();
    if (m_Hud != nullptr)
        m_Hud->SetPairsMechanics(this);
}

size_t CHogMechPairsObjects::VisibleCount() const
{
    return std::min(m_Tasks.size(), kVisibleCount);
}

void CHogMechPairsObjects::RefreshHud()
{
    // The pointers lead into m_Tasks, whose entries move with each completed task. With no tasks
    // left the range is empty.
    if (m_Hud != nullptr)
        m_Hud->SetTitles(m_Tasks.data(), m_Tasks.data() + VisibleCount());
}

void CHogMechPairsObjects::OnTaskDone(HogMagnet* /*magnet*/, const HogPairsTask& task, int32_t delayMs)
{
    if (m_View != nullptr)
        for (qe::CSceneObject* object : m_Selection)
            m_View->HideLater(object, nullptr, delayMs);
    // The finished task is already erased, so the last visible place holds the task that just
    // moved up. If 3 were visible and 4 remain, entry 2 is the new one; if only 2 remain, there is
    // no replacement.
    const HogPairsTask* replacement = m_Tasks.size() >= kVisibleCount ? &m_Tasks[kVisibleCount - 1] : nullptr;
    if (m_Hud != nullptr)
        m_Hud->ReplaceTitle(task, replacement);
}

bool CHogMechPairsObjects::CheckTaskComplete(HogMagnet* magnet)
{
    // Read first, because a completing base call erases the task and sets m_Current to -1.
    const int32_t title = m_Current >= 0 ? m_Tasks[static_cast<size_t>(m_Current)].titleId : 0;
    if (!CHogMechMultiObjects::CheckTaskComplete(magnet))
        return false;
    // Stored before the signal, so a listener already finds the title in the list.
    m_CompletedTitles.push_back(title);
    pairFoundSignal.Emit(title);
    return true;
}

} // namespace game
