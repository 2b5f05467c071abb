#pragma once
// Calendar times: seconds since 1970 broken down in the local zone or in UTC (localtime_r, gmtime_r),
// a broken-down UTC time back to seconds (timegm), and texts read into broken-down times (strptime).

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

// Reads the text with a strptime format in the C locale, whatever the process's locale, into a
// zeroed broken-down time. False (out zeroed) when the text does not match the format or anything
// but white space follows what it matched.
bool ParseCalendarTime(const char* text, const char* format, std::tm& out);

// Reads the time zone (TZ) again. The C library reads it once; call this after changing it.
void ReloadTimeZone();

} // namespace os
