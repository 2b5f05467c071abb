#pragma once
// ob::gui::gestures::CBaseGestureRecognizer: the base of the recognizers that turn pointer input
// into taps, double taps and drags. The input manager holds them by shared pointer, feeds them the
// touches and delivers what they recognize to the root window.
//
// One recognizer may wait for another to fail before it delivers: the one waited for holds a weak
// `dependent` link to the waiting one and tells it through SetState (failed: OnDependencyFailed, so
// it may deliver what it held back; recognized: Reset, so it drops it). The waiting one names the
// gesture type it waits for in `waitsFor`; when the one it waits for is destroyed it stops waiting.

#include "engine/graphics/Vectors.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ob::gui::gestures
{

// Points of one touch event, in logical screen coordinates (one point for the mouse).
using TouchPoints = std::vector<misc::IntVector>;

enum GestureState : int32_t
{
    kGestureIdle = 0,
    kGestureBegan = 1,
    kGestureEnded = 3, // finished delivering
    kGestureFailed = 5,
    kGestureRecognized = 6,
};

enum GestureType : int32_t
{
    kGestureNone = -1, // the value of waitsFor when a recognizer waits for nothing
    kGestureTap = 2,
    kGestureDoubleTap = 3,
    kGestureDrag = 4,
};

class CBaseGestureRecognizer
{
public:
    CBaseGestureRecognizer(std::string name, int32_t gestureType);
    CBaseGestureRecognizer(const CBaseGestureRecognizer&) = delete;
    CBaseGestureRecognizer& operator=(const CBaseGestureRecognizer&) = delete;

    // A live dependent stops waiting (its waitsFor becomes -1).
    virtual ~CBaseGestureRecognizer();

    // Slots called by the input manager: on a left press or double click, every pointer move, a left
    // release (times are platform message times in milliseconds), once per frame, and before new
    // touches for a finished recognizer. The base does nothing but Reset, which goes back to idle.
    virtual void TouchesBegan(const TouchPoints& points, int32_t time);
    virtual void TouchesMoved(const TouchPoints& points, int32_t time);
    virtual void TouchesEnded(const TouchPoints& points, int32_t time);
    virtual void Update();
    virtual void Reset();
    // The recognizer this one waits for has failed.
    virtual void OnDependencyFailed();

    // Stores the state; failed (5) and recognized (6) are passed on to a live dependent.
    void SetState(int32_t state);
    int32_t GetState() const { return m_State; }
    // 3, 4 and 5: the input manager resets the recognizer before the next touches and feeds it
    // nothing until then.
    bool IsFinished() const { return m_State >= 3 && m_State <= 5; }

    const std::string& GetName() const { return m_Name; }
    int32_t GetGestureType() const { return m_GestureType; }
    int32_t GetWaitsFor() const { return m_WaitsFor; }
    void SetWaitsFor(int32_t gestureType) { m_WaitsFor = gestureType; }
    std::shared_ptr<CBaseGestureRecognizer> GetDependent() const { return m_Dependent.lock(); }
    void SetDependent(const std::weak_ptr<CBaseGestureRecognizer>& dependent) { m_Dependent = dependent; }

private:
    int32_t m_State = kGestureIdle;
    std::string m_Name;
    int32_t m_GestureType;
    int32_t m_WaitsFor = kGestureNone;
    std::weak_ptr<CBaseGestureRecognizer> m_Dependent;
};

} // namespace ob::gui::gestures
