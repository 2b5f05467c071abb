#pragma once
// game::CAttentionEffect: makes a map clip object blink into view, stay and fade away: 250 ms in,
// 3000 ms held at full alpha, 250 ms out, then hidden. A Start while a sequence runs starts a second
// one beside it; both run to their ends. The owner calls Update every frame. Main thread only.

#include "qe/actions/CAction.h"

#include <cstdint>

namespace qe
{
class CClipObject;
}

namespace game
{

class CAttentionEffect
{
public:
    static constexpr uint32_t kFadeMs = 250;
    static constexpr uint32_t kHoldMs = 3000;

    CAttentionEffect() = default;
    virtual ~CAttentionEffect() = default;
    CAttentionEffect(const CAttentionEffect&) = delete;
    CAttentionEffect& operator=(const CAttentionEffect&) = delete;

    // The target is not owned: its scene outlives the effect's owner.
    void Start(qe::CClipObject* target);
    virtual void Update() { m_Runner.Update(); }

    qe::CClipObject* m_Target = nullptr;
    qe::actions::ActionPtr m_Current;
    qe::actions::CActionRunner m_Runner;

private:
    // Each step starts where the one before ended on the level's clock, so the sequence lasts
    // 3500 ms whatever the frame rate.
    void Next(qe::actions::CAction* action, const qe::actions::CAction& previous,
              qe::actions::ActionCallback callback);
    static void OnFadedIn(void* self, qe::actions::CAction& action);
    static void OnHeld(void* self, qe::actions::CAction& action);
    static void OnFadedOut(void* self, qe::actions::CAction& action);
};

} // namespace game
