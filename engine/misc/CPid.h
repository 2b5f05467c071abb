#pragma once
// ob::misc::CPid: a PID controller on its own engine timer. The view camera, the game's carousel and
// the GUI drag box smooth their glides with it. Header only: the one instantiation the engine uses
// is CPid<float>, and it needs nothing beyond the time system.

#include "engine/core/CTimeSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ob::misc
{

// Seven 32-bit values, in this order; a maximum step of 0 or below means no limit.
struct CPidParameters
{
    float kp = 0.0f;
    float ki = 0.0f;
    float kd = 0.0f;
    float error = 0.0f; // tolerance for settling
    float minimum = 0.0f;
    float maximum = 0.0f;
    int32_t maxStep = 0; // milliseconds
};

static_assert(sizeof(CPidParameters) == 28);

template <typename T> class CPid
{
public:
    // The timer lives in the root group of the given time system (the process-wide one unless a test
    // passes its own).
    CPid(const CPidParameters& params, T setPoint, T initial,
         core::CTimeSystem& system = core::CTimeSystem::Instance())
        : m_Params(params), m_Timer(system.CreateTimer(nullptr)), m_SetPoint(setPoint), m_Output(initial),
          m_Integral(initial)
    {
    }

    // Copies share nothing: the copy's timer is a clone with the same elapsed time.
    CPid(const CPid&) = default;
    CPid& operator=(const CPid&) = default;

    void Update(T measured)
    {
        const int32_t now = m_Timer ? m_Timer->m_Elapsed : 0;
        int32_t dt = now - m_LastTime;
        if (dt == 0)
            return;
        if (m_Params.maxStep > 0 && dt > m_Params.maxStep)
            dt = m_Params.maxStep;
        const T e = m_SetPoint - measured;
        const T fdt = static_cast<T>(dt);
        const T integral = m_Integral + m_Params.ki * fdt * e;
        const T derivative = (e - m_PrevError) * (m_Params.kd / fdt);
        T output = m_Params.kp * e + integral + derivative;
        if (m_Params.minimum != 0 || m_Params.maximum != 0)
        {
            const T lo = std::min<T>(m_Params.minimum, m_Params.maximum);
            const T hi = std::max<T>(m_Params.minimum, m_Params.maximum);
            output = std::clamp(output, lo, hi);
        }
        m_Output = output;
        m_Integral = integral; // the unclamped sum
        m_PrevError = e;
        m_LastTime = now;
        m_Settled = m_Params.error >= std::abs(e);
    }

    void SetTarget(T value)
    {
        m_SetPoint = value;
        m_Settled = false;
    }

    T GetSetPoint() const { return m_SetPoint; }
    T GetOutput() const { return m_Output; }
    bool IsSettled() const { return m_Settled; }
    const CPidParameters& GetParameters() const { return m_Params; }
    core::CTimer* GetTimer() const { return m_Timer.Get(); }

private:
    CPidParameters m_Params;
    core::CTimerHandle m_Timer;
    T m_SetPoint;
    T m_Output;
    T m_PrevError = 0;
    T m_Integral;
    int32_t m_LastTime = 0;
    bool m_Settled = false;
};

} // namespace ob::misc
