/*
 * Runs both effects as chains of actions, where the callback of one stage enqueues the next and
 * the last stage emits finished. The callbacks are static and get their effect back through the
 * self pointer given to Enqueue. Nothing advances without Update, and m_Current holds the stage in
 * progress so that an abort can mark it.
 */
#include "Game/Windows/Rewards/DropEffects.h"

#include "engine/gui/CBaseWidget.h"
#include "qe/CSceneObject.h"

#include <cmath>
#include <cstdlib>

namespace game
{

using ob::misc::FloatVector;
using namespace qe::actions;

namespace
{

std::function<int()>& RandomSource()
{
    static std::function<int()> source;
    return source;
}

} // namespace

int DropRandom()
{
    // Draws of a replaced source are passed on as they are, so it must itself keep to 0 to
    // kDropRandomMax.
    if (RandomSource())
        return RandomSource()();
    // The throws and waits are scaled for draws of 0 to 32767; the C library's here reaches 2^31 - 1,
    // which threw drops millions of units off the map to lie there for hours.
    return std::rand() % (kDropRandomMax + 1);
}

void SetDropRandomSource(std::function<int()> source)
{
    RandomSource() = std::move(source);
}

void CDropEffect::Start(qe::CSceneObject* item, const FloatVector& from, const FloatVector& to)
{
    m_Target = item;
    if (item != nullptr && item->m_Flags != 0)
        item->m_Flags &= static_cast<uint16_t>(~(qe::kFlagHidden | qe::kFlagNoInput));
    // A throw from (0, 0) to (100, -160) touches down at (50, -80) after 700 ms and lands 500 ms
    // later.
    const FloatVector mid{(from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f};
    ActionPtr throwArc = new CMoveAction(item, from, mid, kThrowMs);
    ActionPtr bounce = new CMoveAction(item, mid, to, kBounceMs);
    m_Current = new CSequenceAction(throwArc, bounce);
    m_Runner.Enqueue(m_Current.get(), &CDropEffect::OnArcsDone, this, true);
}

void CDropEffect::OnArcsDone(void* self, CAction&)
{
    auto& effect = *static_cast<CDropEffect*>(self);
    // A draw of 0 waits 2000 ms, 16384 waits 2500 ms and 32767 about 3000 ms.
    const auto wait = static_cast<uint32_t>(
        std::trunc(static_cast<float>(DropRandom()) * (1.0f / 32767.0f) * 1000.0f + 2000.0f));
    effect.m_Current = new CDelayAction(wait);
    effect.m_Runner.Enqueue(effect.m_Current.get(), &CDropEffect::OnWaitDone, self, true);
}

void CDropEffect::OnWaitDone(void* self, CAction&)
{
    auto& effect = *static_cast<CDropEffect*>(self);
    // Cleared before the signal, so that a listener calling AbortCurrent finds nothing to mark,
    // and a Start made by a listener is not wiped afterwards.
    effect.m_Current.reset();
    effect.finished.Emit();
}

void CDropEffect::AbortCurrent()
{
    if (m_Current)
    {
        m_Current->m_Aborted = true;
        m_Current.reset();
    }
}

void CCollectEffect::Start(ob::gui::CBaseWidget* target, const FloatVector& from, const FloatVector& to,
                           const FloatVector& size)
{
    m_Target = target;
    const WidgetRef widget(target);
    if (widget && widget->GetFlags() != 0)
        widget->ClearFlags(ob::gui::kWidgetHidden);
    const float height = widget ? widget->GetSize().y : 0.0f;
    // Only the height counts: a 240 high icon flying to a 40 high target shrinks to a sixth. A
    // missing widget or one without height gives 0.
    const float factor = height != 0.0f ? size.y / height : 0.0f;
    ActionPtr move = new CMoveAction(widget, from, to);
    ActionPtr scale = new CScaleAction(widget, factor, kFlightMs);
    m_Current = new CParallelAction(move, scale);
    m_Runner.Enqueue(m_Current.get(), &CCollectEffect::OnFlightDone, this, true);
}

void CCollectEffect::OnFlightDone(void* self, CAction&)
{
    auto& effect = *static_cast<CCollectEffect*>(self);
    // From here m_Current is the fade, so an abort during the last 300 ms stops that and not the
    // flight already done.
    effect.m_Current = new CAlphaAction(WidgetRef(effect.m_Target), 1.0f, 0.0f, kFadeMs);
    effect.m_Runner.Enqueue(effect.m_Current.get(), &CCollectEffect::OnFadeDone, self, true);
}

void CCollectEffect::OnFadeDone(void* self, CAction&)
{
    auto& effect = *static_cast<CCollectEffect*>(self);
    effect.m_Current.reset();
    effect.finished.Emit();
}

void CCollectEffect::AbortCurrent()
{
    if (m_Current)
    {
        m_Current->m_Aborted = true;
        m_Current.reset();
    }
}

} // namespace game

namespace game
{

// AbortCurrent only marks the action and leaves it in the runner until the next Update; this
// empties the runner within the call.
void CCollectEffect::Release()
{
    if (m_Current)
    {
        m_Current->m_Aborted = true;
        m_Current.reset();
    }
    // Aborted actions, pending or running, leave at this update without a report.
    m_Runner.Update();
    m_Runner.AbortAll();
}

} // namespace game
