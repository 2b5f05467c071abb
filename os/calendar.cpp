#include "os/calendar.h"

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

void ReloadTimeZone()
{
    ::tzset();
}

} // namespace os
