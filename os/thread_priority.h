#pragma once
// Priorities of any thread of the process, in the values Windows code uses (THREAD_PRIORITY_*):
// -15 idle, -2 lowest, -1 below normal, 0 normal, 1 above normal, 2 highest, 15 time critical.
// Each maps onto the thread's own nice value. Raising a priority needs a privilege the player may not
// have; such a refusal is reported by the result.

namespace os
{

// The native handle of a std::thread (pthread_t).
using NativeThreadHandle = unsigned long;

inline constexpr int kThreadPriorityIdle = -15;
inline constexpr int kThreadPriorityLowest = -2;
inline constexpr int kThreadPriorityBelowNormal = -1;
inline constexpr int kThreadPriorityNormal = 0;
inline constexpr int kThreadPriorityAboveNormal = 1;
inline constexpr int kThreadPriorityHighest = 2;
inline constexpr int kThreadPriorityTimeCritical = 15;

// False when the value is not one of the seven above, the thread is gone or the system refused.
bool SetThreadPriorityValue(NativeThreadHandle thread, int priority);
// The value last applied to the thread, 0 for a thread never set. When the nice value was changed
// from outside, the nearest value of the table.
int GetThreadPriorityValue(NativeThreadHandle thread);
NativeThreadHandle CurrentNativeThread();

} // namespace os
