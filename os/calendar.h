#pragma once
// Calendar times: seconds since 1970 broken down in the local zone or in UTC (localtime_r, gmtime_r).

#include <cstdint>
#include <ctime>

namespace os
{

// False when the time cannot be represented; out is then zeroed.
bool LocalCalendarTime(int64_t unixSeconds, std::tm& out);
bool UtcCalendarTime(int64_t unixSeconds, std::tm& out);

// Reads the time zone (TZ) again. The C library reads it once; call this after changing it.
void ReloadTimeZone();

} // namespace os
