#pragma once
// The actions: moves, fades and scales of scene objects, widgets and engine clips, clip playing,
// delays, and parallel and sequential runs of other actions.
//
// Scene-object actions run on their level's time group; widget, engine-clip and delay actions on
// "qe_actions". Scene objects and engine clips are held by address: their owner (the scene, the
// widget or window holding the clip) runs the runner and outlives it. Widgets are held counted.

#include "engine/graphics/Vectors.h"
#include "qe/actions/CAction.h"

#include <vector>

namespace ob::gui
{
class CBaseWidget;
}
namespace ob::misc::anim
{
class CClip;
}

namespace qe
{
class CSceneObject;
class CClipObject;
} // namespace qe

namespace qe::actions
{

using WidgetRef = ob::misc::CRefPtr<ob::gui::CBaseWidget>;

// The level time group of a scene object; null for an object outside a level.
ob::core::CTimeGroup* LevelTimeGroup(const CSceneObject& object);

class CMoveAction : public CAction
{
public:
    // Ballistic: acceleration (0, 0.001) per ms² (downward), reaching `to` exactly at the end.
    CMoveAction(CSceneObject* object, const ob::misc::FloatVector& from, const ob::misc::FloatVector& to,
                uint32_t duration);
    // Straight from the current position over 600 ms.
    CMoveAction(CSceneObject* object, const ob::misc::FloatVector& to);
    // Straight over 377 ms.
    CMoveAction(const WidgetRef& widget, const ob::misc::FloatVector& from, const ob::misc::FloatVector& to);
    // Straight from the current position over the duration.
    CMoveAction(const WidgetRef& widget, const ob::misc::FloatVector& to, uint32_t duration);

    void ApplyEnd() override;

    CSceneObject* m_Object = nullptr;
    WidgetRef m_Widget;
    ob::misc::FloatVector m_From;
    ob::misc::FloatVector m_To;
    ob::misc::FloatVector m_Current;
    ob::misc::FloatVector m_Velocity;     // per ms
    ob::misc::FloatVector m_Acceleration; // per ms²

protected:
    void ApplyStart() override;
    void ApplyAt(uint32_t t) override;

private:
    void Place(const ob::misc::FloatVector& point);
};

class CAlphaAction : public CAction
{
public:
    CAlphaAction(CSceneObject* object, float from, float to, uint32_t duration);
    CAlphaAction(const WidgetRef& widget, float from, float to, uint32_t duration);
    CAlphaAction(ob::misc::anim::CClip* clip, float from, float to, uint32_t duration);

    void ApplyEnd() override;

    WidgetRef m_Widget;
    CSceneObject* m_Object = nullptr;
    ob::misc::anim::CClip* m_Clip = nullptr;
    float m_From = 0.0f;
    float m_To = 0.0f;

protected:
    void ApplyStart() override;
    void ApplyAt(uint32_t t) override;

private:
    void SetAlpha(float value);
};

class CScaleAction : public CAction
{
public:
    // From the widget's current size (nothing for a widget marked for removal) to size × factor.
    CScaleAction(const WidgetRef& widget, float factor, uint32_t duration);
    // The clip grows from nothing to its current scale.
    CScaleAction(ob::misc::anim::CClip* clip, uint32_t duration);

    void ApplyEnd() override;

    WidgetRef m_Widget;
    ob::misc::anim::CClip* m_Clip = nullptr;
    CSceneObject* m_Object = nullptr; // part of the form; no constructor fills it
    float m_Factor = 1.0f;
    ob::misc::FloatVector m_StartSize;
    ob::misc::FloatVector m_Rate; // per ms

protected:
    void ApplyStart() override;
    void ApplyAt(uint32_t t) override;

private:
    void SetSize(const ob::misc::FloatVector& size);
};

class CPlayClipAction : public CAction
{
public:
    // A negative duration lasts the clip's length.
    CPlayClipAction(CClipObject* clip, int32_t duration);

    void Start(uint32_t time) override;
    void OnAbort() override;

    CClipObject* m_ClipObject = nullptr;
};

class CDelayAction : public CAction
{
public:
    explicit CDelayAction(uint32_t duration);
};

class CParallelAction : public CAction
{
public:
    // Lasts as long as the longest child.
    CParallelAction(const ActionPtr& a, const ActionPtr& b, const ActionPtr& c = {});

    void Start(uint32_t time) override;
    void Update() override;
    void OnAbort() override;

    std::vector<ActionPtr> m_Children;
    CActionRunner m_Runner;

private:
    static void OnChildDone(void* self, CAction& child);
};

class CSequenceAction : public CAction
{
public:
    // Lasts the sum of the children; each child starts where the previous one's time ended.
    CSequenceAction(const ActionPtr& a, const ActionPtr& b, const ActionPtr& c = {});

    void Start(uint32_t time) override;
    void Update() override;
    void OnAbort() override;

    std::vector<ActionPtr> m_Children;
    size_t m_Index = 0;
    CActionRunner m_Runner;

private:
    void StartNext();
    static void OnChildDone(void* self, CAction& child);
};

} // namespace qe::actions
