#pragma once
// Calendar times: seconds since 1970 broken down in the local zone or in UTC (localtime_r, gmtime_r),
// and a broken-down UTC time back to seconds (timegm).

#include <cstdint>
#include <ctime>

namespace os
{

// False when the time cannot be represented; out is then zeroed.
bool LocalCalendarTime(int64_t unixSeconds, std::tm& out);
bool UtcCalendarTime(int64_t unixSeconds, std::tm& out);

// The inverse of UtcCalendarTime (timegm): seconds since 1970 of a broken-down UTC time. Fields out of
// range are carried as timegm carries them; the daylight flag plays no part. False when the time
// cannot be represented.
bool UtcCalendarSeconds(const std::tm& utc, int64_t& unixSeconds);

// Reads the time zone (TZ) again. The C library reads it once; call this after changing it.
void ReloadTimeZone();

} // namespace os
