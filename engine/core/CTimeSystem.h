#pragma once
// The engine's clock: game time in milliseconds, a tree of time groups and their timers, advanced
// once per frame by Step. Game time stops while the root group is paused and continues afterwards
// without a jump.
//
// Game time is kept in double inside so that a 1 ms frame still counts after days of uptime; what
// users read (current time, deltas, elapsed values, g_FrameTimeMs) stays 32-bit, and each group and
// timer truncates its own scaled delta as before, so slow timers lose fractions every frame.

#include "engine/ObString.h"
#include "os/clock.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace ob::core
{

class CTimeSystem;
class CTimeGroup;

// Game time of the last step in milliseconds; the texture budget stamps uses with it.
extern uint32_t g_FrameTimeMs;

class CTimer
{
public:
    // Users read elapsed and delta and write elapsed and paused directly (a clip rewinds its timer by
    // writing 0 to m_Elapsed). m_Paused counts: non-zero holds the timer, so owners that pause in
    // nested fashion may add and subtract, and true/false still work.
    int32_t m_Elapsed = 0;
    int32_t m_Delta = 0;
    uint8_t m_Paused = 0;
    float m_Speed = 1.0f;
    CTimeGroup* m_Group = nullptr;
};

class CTimeGroup
{
public:
    String<char, 24> m_Name;
    std::set<CTimeGroup*> m_ChildGroups;
    std::set<CTimer*> m_Timers;
    int32_t m_Time = 0;
    int32_t m_Delta = 0;
    uint8_t m_PauseCounter = 0; // non-zero freezes the group, its timers and its whole subtree
    float m_Speed = 1.0f;
    CTimeGroup* m_Parent = nullptr;
    CTimeSystem* m_System = nullptr; // the system that made the group (timer handles destroy through it)

    // Advances this group and its subtree by d milliseconds of the parent's time.
    void Advance(int32_t d);
};

class CTimeSystem
{
public:
    // The process-wide system on os::EngineClock() (the real clock unless a test swaps in a fake),
    // created on first use and never deleted.
    static CTimeSystem& Instance();

    // A system of its own on the given clock (tests pass a fake one). Chooses the clock source and
    // creates the root group.
    explicit CTimeSystem(os::IClock& clock);
    ~CTimeSystem();
    CTimeSystem(const CTimeSystem&) = delete;
    CTimeSystem& operator=(const CTimeSystem&) = delete;

    // A new group under the root group (the root itself while there is none). Groups live as long as
    // the system.
    CTimeGroup* CreateTimeGroup(const char* name);
    // The group registered under the name by CreateTimeGroup (the first when two share it); null for
    // an empty or unknown name.
    CTimeGroup* FindTimeGroup(const char* name) const;
    // A new timer in the group, or in the root group for null.
    CTimer* CreateTimer(CTimeGroup* group = nullptr);
    // Frees a timer made by this system; anything else is ignored.
    void DestroyTimer(CTimer* timer);
    // A new timer in the same group with the same elapsed, delta, paused and speed; null for null.
    CTimer* CloneTimer(const CTimer* timer);
    // Pauses (true) or resumes (false) the root group; pauses nest, a resume without a pause does nothing.
    void SetPaused(bool paused);
    // The per-frame step.
    void Step();
    // Clock milliseconds since the system chose its clock.
    double Now() const;

    bool IsTimer(const CTimer* timer) const { return m_Timers.count(const_cast<CTimer*>(timer)) != 0; }
    CTimeGroup* RootGroup() const { return m_RootGroup; }
    int32_t CurrentTime() const { return static_cast<int32_t>(m_CurrentTime); }
    int32_t FrameDelta() const { return m_FrameDelta; }
    double Offset() const { return m_Offset; }

private:
    os::IClock& m_Clock;
    double m_BaseTime = 0.0;
    std::set<CTimer*> m_Timers;
    std::set<CTimeGroup*> m_Groups;
    std::map<std::string, CTimeGroup*> m_NamedGroups;
    CTimeGroup* m_RootGroup = nullptr;
    double m_CurrentTime = 0.0; // whole milliseconds of game time
    double m_Offset = 20.0;     // clock time excluded from game time
    int32_t m_FrameDelta = 0;
};

// Owns one timer: destroying or reassigning the handle destroys it; copying clones it.
class CTimerHandle
{
public:
    CTimerHandle() = default;
    explicit CTimerHandle(CTimer* timer) : m_Timer(timer) {}
    ~CTimerHandle() { Reset(); }
    CTimerHandle(const CTimerHandle& other);
    CTimerHandle& operator=(const CTimerHandle& other);
    CTimerHandle(CTimerHandle&& other) noexcept : m_Timer(other.m_Timer) { other.m_Timer = nullptr; }
    CTimerHandle& operator=(CTimerHandle&& other) noexcept;

    void Reset();
    void Assign(CTimer* timer);

    CTimer* Get() const { return m_Timer; }
    CTimer* operator->() const { return m_Timer; }
    explicit operator bool() const { return m_Timer != nullptr; }

private:
    CTimer* m_Timer = nullptr;
};

} // namespace ob::core
