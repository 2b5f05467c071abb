#include "os/calendar.h"

#include <cerrno>
#include <time.h>

namespace os
{

bool LocalCalendarTime(int64_t unixSeconds, std::tm& out)
{
    const time_t t = static_cast<time_t>(unixSeconds);
    if (::localtime_r(&t, &out))
        return true;
    out = std::tm{};
    return false;
}

bool UtcCalendarTime(int64_t unixSeconds, std::tm& out)
{
    const time_t t = static_cast<time_t>(unixSeconds);
    if (::gmtime_r(&t, &out))
        return true;
    out = std::tm{};
    return false;
}

bool UtcCalendarSeconds(const std::tm& utc, int64_t& unixSeconds)
{
    std::tm copy = utc;
    // -1 is also a valid answer (1969-12-31 23:59:59); it fails only when the fields changed nothing.
    errno = 0;
    const time_t t = ::timegm(&copy);
    if (t == static_cast<time_t>(-1) && errno != 0)
        return false;
    unixSeconds = static_cast<int64_t>(t);
    return true;
}

void ReloadTimeZone()
{
    ::tzset();
}

} // namespace os
