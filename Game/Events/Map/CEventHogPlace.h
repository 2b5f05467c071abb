#pragma once
// game::CEventHogPlace ("event_hog_place"): one hidden-object slot's place on the event scene, named
// like the hog it stands for (the hog id, "_", the slot counted from 1). It shows the round's search
// mode with icons cloned from the scene's "hog_icons", points at itself with an arrow, and opens the
// round's start window when tapped. When the server gives the slot another hog, this place fades out,
// the slot's change clip plays and the new hog's place fades in. The scene's prototype binds
// nothing; its working copy binds to the running event. Main thread only.

#include "Game/Events/Running/CGameEvent.h"
#include "Game/Windows/Rewards/CAttentionEffect.h"

#include "qe/CSceneObject.h"
#include "qe/actions/CAction.h"

#include <memory>

namespace qe
{
class CClipObject;
}

namespace game
{

class CEventHog;
class CGameEvent;

class CEventHogPlace : public qe::CGroupObject, public IEventHogPlace
{
public:
    static constexpr uint32_t kFadeMs = 500;

    explicit CEventHogPlace(qe::CScene* scene);
    CEventHogPlace(const CEventHogPlace& other);
    ~CEventHogPlace() override;
    qe::CSceneObject* Clone() const override { return new CEventHogPlace(*this); }

    void Update() override;
    bool OnClick(const ob::misc::IntVector& point) override;

    std::shared_ptr<CEventHog> GetHog() const { return m_Hog; }
    // The hogs of the running event changed; `instant` without the change fades.
    void Refresh(bool instant);
    void UpdateIcons();
    void ShowArrow() override;
    std::pair<float, float> GetDropPoint() const override
    {
        const ob::misc::FloatVector at = GetPosition();
        return {at.x, at.y};
    }

    qe::CSceneObject* GetIcons() const { return m_Icons; }
    bool IsFading() const { return !m_Actions.IsEmpty() || !m_IconActions.IsEmpty(); }

private:
    void FadeIn();
    static void OnIconsFadedOut(void* self, qe::actions::CAction& action);
    static void OnFadedIn(void* self, qe::actions::CAction& action);

    qe::actions::CActionRunner m_Actions;
    qe::actions::CActionRunner m_IconActions;
    std::weak_ptr<CGameEvent> m_Event;
    std::shared_ptr<CEventHog> m_Hog;
    CAttentionEffect m_Attention;
    qe::CClipObject* m_Arrow = nullptr;  // the scene owns it
    qe::CSceneObject* m_Icons = nullptr; // the scene owns it
    CEventHogPlace* m_NextPlace = nullptr;
    bool m_Bound = false;
};

} // namespace game
