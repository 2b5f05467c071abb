/*
 * Runs a fade-in, a hold and a fade-out as a chain in which each finished action's callback
 * creates the next and queues it on the same runner. The effect passes itself as the untyped
 * callback context, so it must outlive the running chain.
 */
#include "Game/Windows/Rewards/CAttentionEffect.h"

#include "qe/SceneObjects.h"
#include "qe/actions/Actions.h"

namespace game
{

using namespace qe::actions;

void CAttentionEffect::Start(qe::CClipObject* target)
{
    m_Target = target;
    if (target == nullptr)
        return;
    // A target without flags is already visible, so its playback is left alone.
    if (target->m_Flags != 0)
    {
        target->m_Flags &= static_cast<uint16_t>(~qe::kFlagHidden);
        target->Play();
    }
    m_Current = new CAlphaAction(target, 0.0f, 1.0f, kFadeMs);
    m_Runner.Enqueue(m_Current.get(), &CAttentionEffect::OnFadedIn, this, true);
}

void CAttentionEffect::Next(CAction* action, const CAction& previous, ActionCallback callback)
{
    m_Current = action;
    action->m_Timer = previous.m_Timer;
    action->Start(previous.m_Start + previous.m_Duration);
    // The action was started above with a back-dated time, so the runner is told not to start it
    // again.
    m_Runner.Enqueue(action, callback, this, false);
}

void CAttentionEffect::OnFadedIn(void* self, CAction& action)
{
    static_cast<CAttentionEffect*>(self)->Next(new CDelayAction(kHoldMs), action, &CAttentionEffect::OnHeld);
}

void CAttentionEffect::OnHeld(void* self, CAction& action)
{
    auto& effect = *static_cast<CAttentionEffect*>(self);
    effect.Next(new CAlphaAction(effect.m_Target, 1.0f, 0.0f, kFadeMs), action,
                &CAttentionEffect::OnFadedOut);
}

void CAttentionEffect::OnFadedOut(void* self, CAction&)
{
    auto& effect = *static_cast<CAttentionEffect*>(self);
    if (effect.m_Target != nullptr)
        effect.m_Target->m_Flags |= qe::kFlagHidden;
    effect.m_Current.reset();
}

} // namespace game
