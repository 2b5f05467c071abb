/*
 * Turns elapsed time into a displayed number. Start stores the target text and the callback with
 * its duration and start time; Update asks the callback for the current text and writes it through
 * ApplyText. Holding a callback is what counts as running: once the end is reached, the callback
 * is given up and finished is emitted.
 */
#include "Game/Hog/Windows/CRunningText.h"

#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/core/CTimeSystem.h"
#include "engine/misc/anim/CTextObject.h"

#include <string>
#include <utility>

namespace game
{

CIntegerRunningTextCallback::CIntegerRunningTextCallback(float start, float delta, int32_t durationMs)
    : m_Start(start), m_End(start + delta), m_Duration(durationMs)
{
    // A duration of 0 or less must not reach the division; with speed 0, GetText goes straight to
    // the end value.
    m_Speed = durationMs > 0 ? delta / static_cast<float>(durationMs) : 0.0f;
}

bool CIntegerRunningTextCallback::GetText(ob::WString& text, int32_t elapsedMs)
{
    if (elapsedMs >= m_Duration)
    {
        GetFinalText(text);
        return true;
    }
    // The counted part is truncated before the start is added: 7 over 300 ms makes 3.5 at 150 ms,
    // shown as 3.
    const float counted = static_cast<float>(static_cast<int32_t>(static_cast<float>(elapsedMs) * m_Speed));
    FormatValue(text, static_cast<int32_t>(counted + m_Start));
    return false;
}

void CIntegerRunningTextCallback::GetFinalText(ob::WString& text)
{
    FormatValue(text, static_cast<int32_t>(m_End));
}

void CIntegerRunningTextCallback::FormatValue(ob::WString& text, int32_t value)
{
    text = ToWStringInt(value);
}

void CRunningText::Start(ob::misc::anim::CTextObject* text, std::unique_ptr<CRunningTextCallback> callback)
{
    m_Text = text;
    m_Callback = std::move(callback);
    if (m_Callback == nullptr)
        return;
    m_Speed = m_Callback->GetSpeed();
    m_Duration = m_Callback->GetDuration();
    m_Step = 1;
    m_StartTime = ob::core::CTimeSystem::Instance().CurrentTime();
    m_NextUpdate = m_StartTime;
}

void CRunningText::Update()
{
    if (m_Text == nullptr || m_Callback == nullptr)
        return;
    const int32_t now = ob::core::CTimeSystem::Instance().CurrentTime();
    ob::WString text;
    // Strictly past the end: at exactly the duration GetText already yields the end value, and
    // finished follows on a later frame.
    if (m_StartTime + m_Duration < now)
    {
        m_Callback->GetFinalText(text);
        ApplyText(text);
        // Released before the signal so a listener may start the next count.
        std::unique_ptr<CRunningTextCallback> done = std::move(m_Callback);
        finished.Emit();
        return;
    }
    if (now > m_NextUpdate)
    {
        m_Callback->GetText(text, now - m_StartTime);
        ApplyText(text);
        m_NextUpdate = now + m_Step;
    }
}

void CRunningText::ApplyText(const ob::WString& text)
{
    if (m_Text != nullptr)
        m_Text->SetText(text);
}

} // namespace game
