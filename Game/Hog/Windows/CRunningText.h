#pragma once
// game::CRunningText: a number that counts up in a clip text object over a fixed time; the round's
// finish windows count their score breakdown with it. The count's values come from a
// CRunningTextCallback; the text changes at most once per step and the end value is shown once, on
// the first frame after the duration, whatever came before. Main thread only.

#include "Game/Windows/Common/CSignal.h"
#include "engine/ObString.h"

#include <cstdint>
#include <memory>

namespace ob::misc::anim
{
class CTextObject;
}

namespace game
{

class CRunningTextCallback
{
public:
    virtual ~CRunningTextCallback() = default;
    // The text for the elapsed time; true once the duration is reached.
    virtual bool GetText(ob::WString& text, int32_t elapsedMs) = 0;
    virtual void GetFinalText(ob::WString& text) = 0;
    // Value units per millisecond.
    virtual float GetSpeed() const = 0;
    virtual int32_t GetDuration() const = 0;
};

// Counts from start to start + delta in durationMs, in whole numbers (single precision, each step
// truncated toward zero).
class CIntegerRunningTextCallback : public CRunningTextCallback
{
public:
    CIntegerRunningTextCallback(float start, float delta, int32_t durationMs);

    bool GetText(ob::WString& text, int32_t elapsedMs) override;
    void GetFinalText(ob::WString& text) override;
    float GetSpeed() const override { return m_Speed; }
    int32_t GetDuration() const override { return m_Duration; }
    virtual void FormatValue(ob::WString& text, int32_t value);

private:
    float m_Start = 0.0f;
    float m_End = 0.0f;
    float m_Speed = 0.0f;
    int32_t m_Duration = 0;
};

class CRunningText
{
public:
    // Emitted once when a count ends; slots connect with their window as tag.
    CSignal<> finished;

    // Takes over the callback and starts counting now; replaces a count in progress.
    void Start(ob::misc::anim::CTextObject* text, std::unique_ptr<CRunningTextCallback> callback);
    // Called by the owning window every frame.
    void Update();
    void ApplyText(const ob::WString& text);
    bool IsRunning() const { return m_Callback != nullptr; }

private:
    std::unique_ptr<CRunningTextCallback> m_Callback;
    float m_Speed = 0.0f;
    // The clip's text object; the window owns both the clip and this record, so it outlives the count.
    ob::misc::anim::CTextObject* m_Text = nullptr;
    int32_t m_NextUpdate = 0;
    int32_t m_Duration = 0;
    int32_t m_Step = 1;
    int32_t m_StartTime = 0;
};

} // namespace game
