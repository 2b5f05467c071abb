/*
 * Turns a millisecond clock into game time and spreads it over a tree of groups and timers. Step
 * measures the time since the previous step and gives it to the root group, whose Advance scales
 * it and hands the result down. The system owns the groups and timers it creates; a CTimerHandle
 * holds one timer, clones it when copied and destroys it through the system. Handles must
 * therefore let go of their timers before the system is destroyed.
 */
#include "engine/core/CTimeSystem.h"

#include "engine/diag/CLog.h"

#include <cmath>
#include <limits>

namespace ob::core
{

uint32_t g_FrameTimeMs = 0;

namespace
{

// Truncates toward zero into 32 bits; values beyond the range stop at its ends instead of being
// undefined.
int32_t TruncToInt32(double v)
{
    // Tested first because NaN fails both comparisons below and would reach the cast, which is
    // undefined for it. Otherwise 2.9 gives 2, -2.9 gives -2 and 3e9 gives 2147483647.
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// 32-bit counters wrap after about 24 days of game time, as they did; wrapping is made defined.
int32_t WrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t Scale(int32_t d, float speed)
{
    return TruncToInt32(static_cast<double>(static_cast<float>(d) * speed));
}

CTimeSystem* ResolveSystem(const CTimer* timer)
{
    return (timer != nullptr && timer->m_Group != nullptr) ? timer->m_Group->m_System : nullptr;
}

} // namespace

// Speeds multiply down the tree: 16 ms in a group at speed 0.5 becomes 8, and a timer at 0.5 in
// that group gets 4. A paused group passes 0 to its timers and child groups, so they stand still
// without being paused themselves.
void CTimeGroup::Advance(int32_t d)
{
    if (m_PauseCounter != 0)
    {
        m_Delta = 0;
    }
    else
    {
        m_Delta = Scale(d, m_Speed);
        m_Time = WrapAdd(m_Time, m_Delta);
    }
    for (CTimer* timer : m_Timers)
    {
        if (timer->m_Paused != 0)
        {
            timer->m_Delta = 0;
            continue;
        }
        timer->m_Delta = Scale(m_Delta, timer->m_Speed);
        timer->m_Elapsed = WrapAdd(timer->m_Elapsed, timer->m_Delta);
    }
    for (CTimeGroup* child : m_ChildGroups)
        child->Advance(m_Delta);
}

CTimeSystem& CTimeSystem::Instance()
{
    static CTimeSystem* const s_Instance = new CTimeSystem(os::EngineClock());
    return *s_Instance;
}

CTimeSystem::CTimeSystem(os::IClock& clock) : m_Clock(clock)
{
    // The multimedia timer's stand-in is the monotonic millisecond clock; it never fails, so the
    // time-stamp counter and its one-second calibration are not needed.
    m_BaseTime = static_cast<double>(m_Clock.NowMs());
    diag::CLog::Instance().Write("core", 1, "Time system choose multimedia timer");
    // No root exists yet during this call, so this group gets no parent; groups created later hang
    // directly below it. Its empty name keeps it out of m_NamedGroups.
    m_RootGroup = CreateTimeGroup("");
    m_CurrentTime = std::trunc(Now());
    m_Offset = 20.0;
}

CTimeSystem::~CTimeSystem()
{
    for (CTimer* timer : m_Timers)
        delete timer;
    for (CTimeGroup* group : m_Groups)
        delete group;
}

double CTimeSystem::Now() const
{
    return static_cast<double>(m_Clock.NowMs()) - m_BaseTime;
}

CTimeGroup* CTimeSystem::CreateTimeGroup(const char* name)
{
    auto* group = new CTimeGroup;
    group->m_Name = name != nullptr ? name : "";
    group->m_System = this;
    group->m_Parent = m_RootGroup;
    if (m_RootGroup != nullptr)
        m_RootGroup->m_ChildGroups.insert(group);
    m_Groups.insert(group);
    if (!group->m_Name.Empty())
        m_NamedGroups.emplace(std::string(group->m_Name.View()), group);
    return group;
}

CTimeGroup* CTimeSystem::FindTimeGroup(const char* name) const
{
    if (name == nullptr || name[0] == 0)
        return nullptr;
    const auto it = m_NamedGroups.find(name);
    return it != m_NamedGroups.end() ? it->second : nullptr;
}

CTimer* CTimeSystem::CreateTimer(CTimeGroup* group)
{
    if (group == nullptr)
        group = m_RootGroup;
    auto* timer = new CTimer;
    timer->m_Group = group;
    group->m_Timers.insert(timer);
    m_Timers.insert(timer);
    return timer;
}

void CTimeSystem::DestroyTimer(CTimer* timer)
{
    // Looked up by address before the timer is touched, so null or a timer already destroyed is
    // ignored.
    const auto it = m_Timers.find(timer);
    if (it == m_Timers.end())
        return;
    if (m_Groups.count(timer->m_Group) != 0)
        timer->m_Group->m_Timers.erase(timer);
    delete timer;
    m_Timers.erase(it);
}

CTimer* CTimeSystem::CloneTimer(const CTimer* timer)
{
    if (timer == nullptr)
        return nullptr;
    // The copy joins the same group and starts from the same elapsed time, but runs, pauses and
    // scales on its own from here.
    CTimer* copy = CreateTimer(timer->m_Group);
    copy->m_Elapsed = timer->m_Elapsed;
    copy->m_Delta = timer->m_Delta;
    copy->m_Paused = timer->m_Paused;
    copy->m_Speed = timer->m_Speed;
    return copy;
}

void CTimeSystem::SetPaused(bool paused)
{
    // Pauses are counted: after two of them one resume leaves the root paused. A resume without a
    // pause is ignored.
    uint8_t& counter = m_RootGroup->m_PauseCounter;
    if (counter == 0 && !paused)
        return;
    const uint8_t before = counter;
    counter = static_cast<uint8_t>(paused ? counter + 1 : counter - 1);
    if (before != 0 && counter == 0)
    {
        // The last resume: move the offset so that game time goes on from the current time.
        const double now = Now();
        // The old offset cancels out, leaving now - m_CurrentTime. With a current time of 1000,
        // offset 20 and now 5000, the new offset is 4000 and the next line gives 1000 again, so
        // the wait does not appear as one large delta.
        m_Offset = now - (m_CurrentTime + m_Offset) + m_Offset;
        m_CurrentTime = std::trunc(Now() - m_Offset);
    }
}

void CTimeSystem::Step()
{
    const double x = Now() - m_Offset;
    const double delta = x - m_CurrentTime;
    // Only whole milliseconds are stored while delta uses the full x, so a fraction dropped in
    // this step is counted in the next.
    m_CurrentTime = std::trunc(x);
    // Goes through a signed 64-bit value because converting a negative double directly to an
    // unsigned type is undefined.
    g_FrameTimeMs = static_cast<uint32_t>(static_cast<int64_t>(x));
    m_RootGroup->Advance(TruncToInt32(delta));
    // Taken after Advance, so it includes the root's speed and is 0 while the root is paused.
    m_FrameDelta = m_RootGroup->m_Delta;
}

CTimerHandle::CTimerHandle(const CTimerHandle& other)
{
    // Copying a handle creates a second timer, so each handle destroys only its own. A timer
    // without a group or system cannot be cloned.
    if (CTimeSystem* system = ResolveSystem(other.m_Timer))
        m_Timer = system->CloneTimer(other.m_Timer);
}

CTimerHandle& CTimerHandle::operator=(const CTimerHandle& other)
{
    if (this == &other)
        return *this;
    Reset();
    if (CTimeSystem* system = ResolveSystem(other.m_Timer))
        m_Timer = system->CloneTimer(other.m_Timer);
    return *this;
}

CTimerHandle& CTimerHandle::operator=(CTimerHandle&& other) noexcept
{
    if (this != &other)
    {
        Reset();
        m_Timer = other.m_Timer;
        other.m_Timer = nullptr;
    }
    return *this;
}

void CTimerHandle::Reset()
{
    if (CTimeSystem* system = ResolveSystem(m_Timer))
        system->DestroyTimer(m_Timer);
    m_Timer = nullptr;
}

void CTimerHandle::Assign(CTimer* timer)
{
    // Resetting in this case would destroy the very timer being assigned. Otherwise the handle
    // takes over the timer and destroys the one it held.
    if (timer == m_Timer)
        return;
    Reset();
    m_Timer = timer;
}

} // namespace ob::core
