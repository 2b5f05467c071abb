#pragma once
// ob::gui::gestures::_private::CTapRecognizer: the tap detector the tap and double-tap recognizers
// are built on. A tap is a press and a release no more than maxDuration (100 ms) apart during which
// no point travelled more than 10 units (squared distance maxDistanceSquared, 100) from the nearest
// point of the press. The owner is its Delegate: it hears every state change and each tap.
//
// tapState belongs partly to the owner: the detector sets 1, 5 and 6; the tap recognizer sets 3
// after delivering a tap, and both owners set 0 when they are reset (Reset here leaves it alone).

#include "engine/gui/CBaseGestureRecognizer.h"

#include <cstdint>

namespace ob::gui::gestures::_private
{

class CTapRecognizer
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        // A tap: the points of the press and the time of the release.
        virtual void OnTapRecognized(CTapRecognizer& recognizer, const TouchPoints& startPoints,
                                     int32_t time) = 0;
        virtual void OnTapStateChanged(CTapRecognizer& recognizer) = 0;
    };

    explicit CTapRecognizer(Delegate* delegate = nullptr) : m_Delegate(delegate) {}
    virtual ~CTapRecognizer() = default;

    // Remembers the press; state 1.
    virtual void Began(const TouchPoints& points, int32_t time);
    // Only while began: too late or too far fails the tap (5).
    virtual void Moved(const TouchPoints& points, int32_t time);
    // In any state: recognized (6) unless too late, without points or too far (5).
    virtual void Ended(const TouchPoints& points, int32_t time);
    // Forgets the press (start time -1, no start points); tapState is the owner's to set.
    virtual void Reset();

    // Whether some current point lies farther than the limit from its nearest start point (the
    // first on ties); false without current points or without start points.
    bool MovedTooFar(const TouchPoints& points) const;

    Delegate* GetDelegate() const { return m_Delegate; }
    void SetDelegate(Delegate* delegate) { m_Delegate = delegate; }
    int32_t GetTapState() const { return m_TapState; }
    void SetTapState(int32_t state) { m_TapState = state; }
    const TouchPoints& GetStartPoints() const { return m_StartPoints; }
    int32_t GetStartTime() const { return m_StartTime; }
    int32_t GetMaxDuration() const { return m_MaxDuration; }
    void SetMaxDuration(int32_t ms) { m_MaxDuration = ms; }
    int32_t GetMaxDistanceSquared() const { return m_MaxDistanceSquared; }
    void SetMaxDistanceSquared(int32_t d2) { m_MaxDistanceSquared = d2; }

private:
    bool TooLate(int32_t time) const;
    void ChangeState(int32_t state);

    Delegate* m_Delegate;
    int32_t m_TapState = kGestureIdle;
    TouchPoints m_StartPoints;
    int32_t m_StartTime = -1;
    int32_t m_MaxDuration = 100;
    int32_t m_MaxDistanceSquared = 100;
};

} // namespace ob::gui::gestures::_private
