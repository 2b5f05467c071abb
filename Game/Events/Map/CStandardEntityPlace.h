#pragma once
// game::CStandardEntityPlace ("standard_entity_place"): where an entity of the standard event stands
// on the event scene. It plays the entity's appear clip, then its clip; a disappear clip when it goes;
// a three-part highlight (start, loop, end, the children named by the place's name and "_start",
// "_loop", "_end") while the entity can be restored; and a pointer arrow. A tap on a present place
// asks the event to open the entity's window. Main thread only.

#include "Game/Events/Running/CStandardEventEntity.h"
#include "Game/Windows/Rewards/CAttentionEffect.h"

#include "qe/CSceneObject.h"
#include "qe/actions/CAction.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace qe
{
class CClipObject;
}

namespace game
{

class CGameEvent;

class CStandardEntityPlace : public qe::CGroupObject, public IStandardEntityPlace
{
public:
    enum Presence
    {
        kPresent = 0,
        kDisappearing = 1,
        kAbsent = 2,
    };
    enum Highlight
    {
        kHighlightNone = 0,
        kHighlightStart = 1,
        kHighlightLoop = 2,
    };

    explicit CStandardEntityPlace(qe::CScene* scene);
    CStandardEntityPlace(const CStandardEntityPlace& other);
    ~CStandardEntityPlace() override;
    qe::CSceneObject* Clone() const override { return new CStandardEntityPlace(*this); }

    void Update() override;
    bool OnClick(const ob::misc::IntVector& point) override;

    // IStandardEntityPlace
    void Show() override;
    void Hide(std::function<void()> onHidden) override;
    void SetHighlight(bool on) override;
    void SetEntity(CStandardEventEntity* entity) override { m_Entity = entity; }
    std::string GetObjectName() const override { return GetName().c_str(); }
    bool FindChildPosition(const std::string& child, float& x, float& y) const override;

    void ShowArrow() override;

    int GetPresence() const { return m_Presence; }
    int GetHighlight() const { return m_Highlight; }
    int32_t GetAppearTime() const { return m_AppearTime; }
    CStandardEventEntity* GetEntity() const { return m_Entity; }

private:
    void FindParts();
    void SwitchToLoop();
    void OnHidden();
    static void OnStartPlayed(void* self, qe::actions::CAction& action);
    static void OnHideClipPlayed(void* self, qe::actions::CAction& action);

    int m_Presence = kAbsent;
    int m_Highlight = kHighlightNone;
    CStandardEventEntity* m_Entity = nullptr; // the entity releases it before it goes
    std::weak_ptr<CGameEvent> m_Event;
    qe::actions::CActionRunner m_Actions;
    qe::actions::CActionRunner m_HighlightActions;
    qe::CClipObject* m_Clip = nullptr;
    qe::CClipObject* m_ShowClip = nullptr;
    qe::CClipObject* m_HideClip = nullptr;
    qe::CSceneObject* m_Start = nullptr;
    qe::CSceneObject* m_Loop = nullptr;
    qe::CSceneObject* m_End = nullptr;
    std::function<void()> m_OnHidden;
    int32_t m_AppearTime = 0;
    bool m_Appearing = false;
    // Disappearances under way, and how many of them a later Show cancelled (they end in order).
    int m_PendingHides = 0;
    int m_IgnoredHides = 0;
    qe::CClipObject* m_Arrow = nullptr; // the scene owns it
    CAttentionEffect m_Attention;
};

} // namespace game
