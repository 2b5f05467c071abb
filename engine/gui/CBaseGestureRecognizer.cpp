/*
 * Supplies gesture recognizers with empty touch handlers and a link by which one can wait for
 * another. SetState drives that link: failure notifies the dependent, and recognition resets it.
 */
#include "engine/gui/CBaseGestureRecognizer.h"

#include <utility>

namespace ob::gui::gestures
{

CBaseGestureRecognizer::CBaseGestureRecognizer(std::string name, int32_t gestureType)
    : m_Name(std::move(name)), m_GestureType(gestureType)
{
}

CBaseGestureRecognizer::~CBaseGestureRecognizer()
{
    // A dependent that is still alive must stop waiting for a recognizer that is going away.
    if (const std::shared_ptr<CBaseGestureRecognizer> dependent = m_Dependent.lock())
        dependent->m_WaitsFor = kGestureNone;
}

void CBaseGestureRecognizer::TouchesBegan(const TouchPoints&, int32_t) {}

void CBaseGestureRecognizer::TouchesMoved(const TouchPoints&, int32_t) {}

void CBaseGestureRecognizer::TouchesEnded(const TouchPoints&, int32_t) {}

void CBaseGestureRecognizer::Update() {}

void CBaseGestureRecognizer::Reset()
{
    m_State = kGestureIdle;
}

void CBaseGestureRecognizer::OnDependencyFailed() {}

void CBaseGestureRecognizer::SetState(int32_t state)
{
    // Stored before the dependent is called, so its handler already finds the new state here.
    m_State = state;
    if (state != kGestureFailed && state != kGestureRecognized)
        return;
    // Held for the call: the dependent's handler may drop the last other reference to it.
    const std::shared_ptr<CBaseGestureRecognizer> dependent = m_Dependent.lock();
    if (!dependent)
        return;
    if (state == kGestureFailed)
        dependent->OnDependencyFailed();
    else
        dependent->Reset();
}

} // namespace ob::gui::gestures
