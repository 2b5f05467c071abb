/*
 * Turns touches into tap, double-tap and drag events. The list passes touches to its recognizers;
 * the two tap kinds leave the judging to an inner CTapRecognizer that calls back, while drag
 * tracks the points itself. Double tap only sets flags in its callbacks, and Update turns them
 * into states and events, so Update must be called regularly. A finished recognizer stays out
 * until the next touch begins and resets it.
 */
#include "engine/core/app/GestureRecognizers.h"

#include "engine/core/CTimeSystem.h"
#include "engine/core/app/CSystemIntegration.h"

#include <algorithm>
#include <cmath>

namespace ob::gui::gestures
{

namespace
{

int64_t DistanceSquared(const misc::IntVector& a, const misc::IntVector& b)
{
    // Widened before subtracting, so distant points cannot overflow. Callers compare with squared
    // limits, which saves the root: offsets 3 and 4 give 25.
    const int64_t dx = static_cast<int64_t>(a.x) - b.x;
    const int64_t dy = static_cast<int64_t>(a.y) - b.y;
    return dx * dx + dy * dy;
}

} // namespace

CTapGestureRecognizer::CTapGestureRecognizer()
    : CEngineGestureRecognizer("CTapGestureRecognizer", kGestureTap), m_Tap(this)
{
    m_Tap.SetMaxDuration(100);
    m_Tap.SetMaxDistanceSquared(100);
}

void CTapGestureRecognizer::Reset()
{
    CBaseGestureRecognizer::Reset();
    m_Tap.Reset();
    m_Tap.SetTapState(kGestureIdle);
}

void CTapGestureRecognizer::OnTapRecognized(_private::CTapRecognizer&, const TouchPoints& startPoints,
                                            int32_t)
{
    // Reports where the touch started, not where it was released. Without a sink, the states below
    // still advance.
    if (m_Events != nullptr && !startPoints.empty())
        m_Events->OnTap(startPoints.front());
    SetState(kGestureRecognized);
    SetState(kGestureEnded);
    m_Tap.SetTapState(kGestureEnded);
}

CDoubleTapGestureRecognizer::CDoubleTapGestureRecognizer(core::CTimeSystem* clock)
    : CEngineGestureRecognizer("CDoubleTapGestureRecognizer", kGestureDoubleTap), m_Tap(this),
      m_Clock(clock != nullptr ? clock : &core::CTimeSystem::Instance())
{
    m_Tap.SetMaxDuration(100);
    m_Tap.SetMaxDistanceSquared(100);
}

int32_t CDoubleTapGestureRecognizer::Now() const
{
    return static_cast<int32_t>(m_Clock->Now());
}

// The first tap opens the wait and the second one decides. Taps at 1000 and 1250 with offsets 20
// and 20 pass, since 250 <= 300 and 800 <= 1000; an offset of 40 and 0 gives 1600 and fails.
void CDoubleTapGestureRecognizer::OnTapRecognized(_private::CTapRecognizer&, const TouchPoints& startPoints,
                                                  int32_t)
{
    if (startPoints.empty())
        return;
    const int32_t now = Now();
    const misc::IntVector point = startPoints.front();
    if (GetState() != kGestureBegan)
    {
        SetState(kGestureBegan);
        m_FirstTapTime = now;
    }
    else if (m_FirstTapTime != 0 && now - m_FirstTapTime <= kMaxInterval &&
             DistanceSquared(m_LastTapPoint, point) <= kMaxDistanceSquared)
    {
        m_DoubleDetected = true;
    }
    else
    {
        // Too late or too far: this tap may start the next double tap.
        m_FailPending = true;
        m_FirstTapTime = now;
    }
    // Updated after the comparison, so the double tap is later reported at its second point.
    m_LastTapPoint = point;
}

void CDoubleTapGestureRecognizer::OnTapStateChanged(_private::CTapRecognizer& recognizer)
{
    if (recognizer.GetTapState() == kGestureFailed)
    {
        // A failed touch also drops the first tap, so Update ends in the failed state without
        // beginning again.
        m_FailPending = true;
        m_FirstTapTime = 0;
    }
}

void CDoubleTapGestureRecognizer::Update()
{
    if (m_DoubleDetected)
    {
        SetState(kGestureRecognized);
        if (m_Events != nullptr)
            m_Events->OnDoubleTap(m_LastTapPoint);
        SetState(kGestureEnded);
        m_DoubleDetected = false;
        m_FirstTapTime = 0;
    }
    else if (m_FailPending)
    {
        SetState(kGestureFailed);
        // A tap that came too late or too far has left its own time here, so the wait starts again
        // with it as the first tap.
        if (m_FirstTapTime != 0)
            SetState(kGestureBegan);
        m_FailPending = false;
    }
    else if (m_FirstTapTime != 0 && Now() - m_FirstTapTime > kMaxInterval)
    {
        SetState(kGestureFailed);
        m_FirstTapTime = 0;
    }
}

void CDoubleTapGestureRecognizer::Reset()
{
    CBaseGestureRecognizer::Reset();
    m_Tap.Reset();
    m_Tap.SetTapState(kGestureIdle);
    m_FirstTapTime = 0;
    m_FailPending = false;
    m_DoubleDetected = false;
}

CDragGestureRecognizer::CDragGestureRecognizer()
    : CEngineGestureRecognizer("CDragGestureRecognizer", kGestureDrag)
{
}

// Sends phase 1 for a begun drag, 2 while it moves and 3 at its end; a failed one gives 0.
void CDragGestureRecognizer::Notify()
{
    if (m_Events == nullptr)
        return;
    int32_t phase = 0;
    switch (GetState())
    {
    case kGestureBegan:
        phase = 1;
        break;
    case 2:
    case kGestureRecognized:
        phase = 2;
        break;
    case kGestureEnded:
        phase = 3;
        break;
    default:
        break;
    }
    m_Events->OnDrag(m_LastPoint, m_Speed, phase);
}

void CDragGestureRecognizer::Track(const misc::IntVector& point, int32_t time)
{
    // Two points with the same time keep the previous speed, which avoids dividing by zero. A move
    // of 30 and 40 in 10 time units gives 50 / 10 = 5.
    if (time != m_LastTime)
    {
        const float dx = static_cast<float>(point.x - m_LastPoint.x);
        const float dy = static_cast<float>(point.y - m_LastPoint.y);
        const float dt = static_cast<float>(time - m_LastTime);
        m_Speed = std::sqrt((dx * dx + dy * dy) / (dt * dt));
    }
    m_LastPoint = point;
    m_LastTime = time;
}

void CDragGestureRecognizer::TouchesBegan(const TouchPoints& points, int32_t time)
{
    // A drag takes exactly one finger and starts only from idle, so a second touch during a drag
    // fails it.
    if (points.size() != 1 || GetState() != kGestureIdle)
    {
        SetState(kGestureFailed);
        return;
    }
    m_StartPoint = m_LastPoint = points.front();
    m_LastTime = time;
    m_Speed = 0.0f;
    SetState(kGestureBegan);
    Notify();
}

void CDragGestureRecognizer::TouchesMoved(const TouchPoints& points, int32_t time)
{
    if (points.size() != 1)
    {
        SetState(kGestureFailed);
        return;
    }
    // Measured from the start point, so slow drift adds up. Offsets 6 and 8 give exactly 100 and
    // are not enough; 8 and 7 give 113 and are. Once recognized, moving back does not undo it.
    if (GetState() == kGestureBegan && DistanceSquared(m_StartPoint, points.front()) > kThresholdSquared)
        SetState(kGestureRecognized);
    Track(points.front(), time);
    if (GetState() != kGestureIdle && GetState() != kGestureBegan)
        Notify();
}

void CDragGestureRecognizer::TouchesEnded(const TouchPoints& points, int32_t time)
{
    // Kept because the state is overwritten below. The end is reported for any touch that had
    // begun, even one that never passed the threshold, so a receiver of phase 1 also hears of the
    // release.
    const int32_t old = GetState();
    if (points.size() != 1)
    {
        SetState(kGestureFailed);
    }
    else
    {
        SetState(kGestureEnded);
        // Tracked before Notify, so the last event carries the release point.
        Track(points.front(), time);
    }
    if (old != kGestureIdle)
        Notify();
}

void CDragGestureRecognizer::Reset()
{
    CBaseGestureRecognizer::Reset();
    m_StartPoint = m_LastPoint = {};
    m_LastTime = 0;
    m_Speed = 0.0f;
}

CGestureRecognizerList::CGestureRecognizerList(IGestureEvents* events, core::CSystemIntegration* shell)
    : m_Events(events), m_Shell(shell)
{
}

void CGestureRecognizerList::Add(const RecognizerPtr& recognizer)
{
    if (!recognizer)
        return;
    if (std::find(m_Recognizers.begin(), m_Recognizers.end(), recognizer) == m_Recognizers.end())
        m_Recognizers.push_back(recognizer);
    // Runs for a recognizer already in the list too, which refreshes its sink. Recognizers of
    // other kinds have no sink to set.
    if (auto* engine = dynamic_cast<CEngineGestureRecognizer*>(recognizer.get()))
        engine->SetEvents(m_Events);
    if (m_Shell != nullptr)
        m_Shell->ConfigureGesture(recognizer->GetGestureType(), false);
}

void CGestureRecognizerList::TouchesBegan(const TouchPoints& points, int32_t time)
{
    // A copy: a handler may add recognizers while the touches are delivered.
    const auto recognizers = m_Recognizers;
    for (const auto& r : recognizers)
    {
        // Only finished recognizers are reset; one in the middle of a gesture gets the new touch
        // in its present state.
        if (r->IsFinished())
            r->Reset();
        if (!r->IsFinished())
            r->TouchesBegan(points, time);
    }
}

void CGestureRecognizerList::TouchesMoved(const TouchPoints& points, int32_t time)
{
    const auto recognizers = m_Recognizers;
    for (const auto& r : recognizers)
        if (!r->IsFinished())
            r->TouchesMoved(points, time);
}

void CGestureRecognizerList::TouchesEnded(const TouchPoints& points, int32_t time)
{
    const auto recognizers = m_Recognizers;
    for (const auto& r : recognizers)
        if (!r->IsFinished())
            r->TouchesEnded(points, time);
}

// Of the recognizers here only the double tap overrides Update; it needs these calls for its
// timeout even when no touches arrive.
void CGestureRecognizerList::Update()
{
    const auto recognizers = m_Recognizers;
    for (const auto& r : recognizers)
        if (!r->IsFinished())
            r->Update();
}

} // namespace ob::gui::gestures
