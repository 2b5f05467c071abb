#pragma once
// The gesture recognizers the input manager feeds with single-finger touches made from the left
// mouse button and the pointer: tap, double tap and drag, and the list that holds them. Each works
// on its own; none waits for another. Their events go to the list's IGestureEvents (the input
// manager), which converts the window point and delivers it to the root window.
//
// Main thread only.

#include "engine/gui/CBaseGestureRecognizer.h"
#include "engine/gui/CTapRecognizer.h"

#include <memory>
#include <vector>

namespace ob::core
{
class CSystemIntegration;
class CTimeSystem;
} // namespace ob::core

namespace ob::gui::gestures
{

// Where recognized gestures go; points are in window pixels.
class IGestureEvents
{
public:
    virtual ~IGestureEvents() = default;
    virtual void OnTap(const misc::IntVector& point) = 0;
    virtual void OnDoubleTap(const misc::IntVector& point) = 0;
    virtual void OnDrag(const misc::IntVector& point, float speed, int32_t phase) = 0;
};

// A recognizer of this engine: it sends its events to the sink the list gives it.
class CEngineGestureRecognizer : public CBaseGestureRecognizer
{
public:
    using CBaseGestureRecognizer::CBaseGestureRecognizer;
    void SetEvents(IGestureEvents* events) { m_Events = events; }

protected:
    IGestureEvents* m_Events = nullptr;
};

class CTapGestureRecognizer : public CEngineGestureRecognizer, public _private::CTapRecognizer::Delegate
{
public:
    CTapGestureRecognizer();

    void TouchesBegan(const TouchPoints& points, int32_t time) override { m_Tap.Began(points, time); }
    void TouchesMoved(const TouchPoints& points, int32_t time) override { m_Tap.Moved(points, time); }
    void TouchesEnded(const TouchPoints& points, int32_t time) override { m_Tap.Ended(points, time); }
    void Reset() override;

    void OnTapRecognized(_private::CTapRecognizer& recognizer, const TouchPoints& startPoints,
                         int32_t time) override;
    void OnTapStateChanged(_private::CTapRecognizer&) override {}

    const _private::CTapRecognizer& Tap() const { return m_Tap; }

private:
    _private::CTapRecognizer m_Tap;
};

class CDoubleTapGestureRecognizer : public CEngineGestureRecognizer, public _private::CTapRecognizer::Delegate
{
public:
    static constexpr int32_t kMaxInterval = 300;
    static constexpr int32_t kMaxDistanceSquared = 1000;

    // Times the taps on the engine clock (CTimeSystem::Instance unless a test gives its own).
    explicit CDoubleTapGestureRecognizer(core::CTimeSystem* clock = nullptr);

    void TouchesBegan(const TouchPoints& points, int32_t time) override { m_Tap.Began(points, time); }
    void TouchesMoved(const TouchPoints& points, int32_t time) override { m_Tap.Moved(points, time); }
    void TouchesEnded(const TouchPoints& points, int32_t time) override { m_Tap.Ended(points, time); }
    void Update() override;
    void Reset() override;

    void OnTapRecognized(_private::CTapRecognizer& recognizer, const TouchPoints& startPoints,
                         int32_t time) override;
    void OnTapStateChanged(_private::CTapRecognizer& recognizer) override;

private:
    int32_t Now() const;

    _private::CTapRecognizer m_Tap;
    core::CTimeSystem* m_Clock;
    misc::IntVector m_LastTapPoint;
    int32_t m_FirstTapTime = 0; // 0: none
    bool m_FailPending = false;
    bool m_DoubleDetected = false;
};

class CDragGestureRecognizer : public CEngineGestureRecognizer
{
public:
    static constexpr int32_t kThresholdSquared = 100;

    CDragGestureRecognizer();

    void TouchesBegan(const TouchPoints& points, int32_t time) override;
    void TouchesMoved(const TouchPoints& points, int32_t time) override;
    void TouchesEnded(const TouchPoints& points, int32_t time) override;
    void Reset() override;

    float Speed() const { return m_Speed; }

private:
    void Track(const misc::IntVector& point, int32_t time);
    void Notify();

    misc::IntVector m_StartPoint;
    misc::IntVector m_LastPoint;
    int32_t m_LastTime = 0;
    float m_Speed = 0.0f;
};

class CGestureRecognizerList
{
public:
    using RecognizerPtr = std::shared_ptr<CBaseGestureRecognizer>;

    // events receives what the recognizers recognize; shell (may be null) hears ConfigureGesture.
    CGestureRecognizerList(IGestureEvents* events, core::CSystemIntegration* shell);

    void SetShell(core::CSystemIntegration* shell) { m_Shell = shell; }
    // Appends the recognizer unless it is in the list already, then ConfigureGesture(kind, false).
    void Add(const RecognizerPtr& recognizer);
    // Finished recognizers are reset first; the others (and the reset ones) get the touches.
    void TouchesBegan(const TouchPoints& points, int32_t time);
    // These reach only the recognizers that are not finished.
    void TouchesMoved(const TouchPoints& points, int32_t time);
    void TouchesEnded(const TouchPoints& points, int32_t time);
    void Update();

    const std::vector<RecognizerPtr>& Recognizers() const { return m_Recognizers; }

private:
    IGestureEvents* m_Events;
    core::CSystemIntegration* m_Shell;
    std::vector<RecognizerPtr> m_Recognizers;
};

} // namespace ob::gui::gestures
