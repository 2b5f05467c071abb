#pragma once
// game::CHogMechMultiObjects: the mechanics of "pairs" rounds: each task is a titled category whose
// objects must all be tapped (in any order) before it counts. A tap on an object of another task
// starts that task's selection afresh. game::CHogMechPairsObjects: the first min(remaining, 6)
// tasks are the visible range shown by the pairs HUD, and the ids of completed titles are kept.
//
// A task completes once the selection holds every one of its objects that exists in the scene; a
// task none of whose objects exists is left out at construction (each missing name is logged), so
// every task can be completed by taps. Scoring still counts every name of the task. Main thread only.

#include "Game/Hog/CHogMechanicsController.h"
#include "Game/Hog/HogHuds.h"
#include "Game/Windows/Common/CSignal.h"

#include <vector>

namespace game
{

struct HogTask;

class CHogMechMultiObjects : public CHogMechanicsController, public IHogPairsSelection
{
public:
    CHogMechMultiObjects(const std::vector<HogTask>& tasks, CHogSingleObjectsScore& score, CHogView* view,
                         IHogHudPairsTitles* hud, CHogSceneEffects* effects);

    bool OnTap(const ob::misc::IntVector& scenePoint) override;
    bool IsTargetAt(const ob::misc::IntVector& scenePoint) const override;
    bool IsFinished() const override { return m_Finished; }
    void ApplyMagnet(HogMagnet& magnet) override;
    void FindAll() override;
    int32_t GetRemainingCount() const override { return static_cast<int32_t>(m_Tasks.size()); }
    int32_t GetInitialCount() const override { return m_InitialCount; }
    // Every object of every remaining task, task by task.
    void GetRemainingObjects(std::vector<qe::CSceneObject*>& out) const override;

    bool IsSelected(const qe::CSceneObject* object) const override;

    // The task records as the HUD reads them, in task order.
    const std::vector<HogPairsTask>& Tasks() const { return m_Tasks; }
    // The scene objects of each task, parallel to Tasks().
    const std::vector<std::vector<qe::CSceneObject*>>& TaskObjects() const { return m_TaskObjects; }
    const std::vector<qe::CSceneObject*>& Selection() const { return m_Selection; }
    // The index of the task the selection belongs to; -1 for none.
    int32_t CurrentTask() const { return m_Current; }

protected:
    virtual size_t VisibleCount() const = 0;
    virtual void RefreshHud() = 0;
    // After the completed task (a copy) left the list: hide its objects after the delay, replace its
    // title on the HUD.
    virtual void OnTaskDone(HogMagnet* magnet, const HogPairsTask& task, int32_t delayMs) = 0;
    // Completes the current task once its objects are all selected: scores it, plays the found
    // effects (or the magnet's flights), drops it and clears the selection. True when it completed.
    virtual bool CheckTaskComplete(HogMagnet* magnet);

    // A tap's steps on an object of the task: added to the current task's selection, or a new
    // selection for another task; then the completion check. The select effect only without magnet.
    void Select(size_t task, qe::CSceneObject* object, HogMagnet* magnet);
    void ClearSelection(bool removeEffects);

    IHogHudPairsTitles* m_Hud = nullptr;
    CHogView* m_View = nullptr;
    CHogSingleObjectsScore& m_Score;
    // Tapped objects of the current task, in tap order, each once.
    std::vector<qe::CSceneObject*> m_Selection;
    int32_t m_Current = -1;
    // Parallel: the task records (title id and names) and their scene objects.
    std::vector<HogPairsTask> m_Tasks;
    std::vector<std::vector<qe::CSceneObject*>> m_TaskObjects;
    bool m_Finished = false;
    CHogSceneEffects* m_Effects = nullptr;
    int32_t m_InitialCount = 0;
};

class CHogMechPairsObjects : public CHogMechMultiObjects
{
public:
    // Shows the visible tasks on the HUD (not owned, may be null) and hands it the selection; the
    // window drops the HUD with the mechanics.
    CHogMechPairsObjects(const std::vector<HogTask>& tasks, CHogSingleObjectsScore& score, CHogView* view,
                         IHogHudPairsTitles* hud, CHogSceneEffects* effects);

    // Title ids of the completed tasks, in completion order.
    const std::vector<int32_t>& GetCompletedTitles() const { return m_CompletedTitles; }

    // Emitted with a pair's title id when the player (or a magnet) completes it; tagged connections.
    CSignal<int32_t> pairFoundSignal;

    // The visible pairs (at most six), in order.
    size_t AskedPairCount() const { return VisibleCount(); }
    // The pair a hint points out on the HUD; 0 for none.
    void SetHintedPair(int32_t titleId)
    {
        if (m_Hud != nullptr)
            m_Hud->SetHintedPair(titleId);
    }

protected:
    size_t VisibleCount() const override;
    void RefreshHud() override;
    // The replacement title is the task that has just entered the visible range (the 6th), or none.
    void OnTaskDone(HogMagnet* magnet, const HogPairsTask& task, int32_t delayMs) override;
    bool CheckTaskComplete(HogMagnet* magnet) override;

private:
    std::vector<int32_t> m_CompletedTitles;
};

} // namespace game
