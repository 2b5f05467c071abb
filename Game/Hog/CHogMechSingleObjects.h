#pragma once
// game::CHogMechSingleObjects: the mechanics of the single-object search modes ("text", "shape",
// "night_text"): every target of the passing list's first task is found by one tap.
// game::CHogMechConcreteObjects: the first min(remaining, 6) targets are the visible range, the
// only ones the HUD shows and taps can take; a find moves the next target into it. Main thread only.

#include "Game/Hog/CHogMechanicsController.h"

#include "engine/ObString.h"

#include <vector>

namespace game
{

class IHogHudSceneObjects;

class CHogMechSingleObjects : public CHogMechanicsController
{
public:
    // The scene objects of the first task's names, in order; a missing one is logged and skipped. A
    // round left with nothing to find is finished at once.
    CHogMechSingleObjects(const std::vector<ob::ShortString>& names, CHogSingleObjectsScore& score,
                          CHogView* view, CHogSceneEffects* effects);

    bool OnTap(const ob::misc::IntVector& scenePoint) override;
    bool IsTargetAt(const ob::misc::IntVector& scenePoint) const override;
    bool IsFinished() const override { return m_Finished; }
    void ApplyMagnet(HogMagnet& magnet) override;
    void FindAll() override;
    int32_t GetRemainingCount() const override { return static_cast<int32_t>(m_Targets.size()); }
    int32_t GetInitialCount() const override { return m_InitialCount; }
    void GetRemainingObjects(std::vector<qe::CSceneObject*>& out) const override { out = m_Targets; }

    const std::vector<qe::CSceneObject*>& Targets() const { return m_Targets; }

protected:
    // How many of the first targets can be tapped.
    virtual size_t VisibleCount() const = 0;
    // The HUD shows the visible range.
    virtual void RefreshHud() = 0;
    // After the target left the list: hide it after the delay and replace it on the HUD.
    virtual void OnTargetTaken(qe::CSceneObject* object, int32_t delayMs) = 0;

    // Takes the target out with its pop-up, its found effect or magnet flight, its score.
    void TakeTarget(qe::CSceneObject* target, HogMagnet* magnet);

    size_t m_InitialCount = 0;
    std::vector<qe::CSceneObject*> m_Targets;
    CHogView* m_View = nullptr;
    bool m_Finished = false;
    CHogSingleObjectsScore& m_Score;
    CHogSceneEffects* m_Effects = nullptr;
};

class CHogMechConcreteObjects : public CHogMechSingleObjects
{
public:
    // The HUD (not owned, may be null) shows the visible range from the start.
    CHogMechConcreteObjects(const std::vector<ob::ShortString>& names, CHogSingleObjectsScore& score,
                            CHogView* view, IHogHudSceneObjects* hud, CHogSceneEffects* effects);

protected:
    size_t VisibleCount() const override;
    void RefreshHud() override;
    // The replacement is the target that has just entered the visible range (the 6th), or none.
    void OnTargetTaken(qe::CSceneObject* object, int32_t delayMs) override;

private:
    IHogHudSceneObjects* m_Hud = nullptr;
};

} // namespace game
