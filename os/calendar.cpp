/*
 * Wraps the C library's calendar calls so that a failed conversion returns false, with zeros in
 * the tm where a tm is the result.
 */
#include "os/calendar.h"

#include <cctype>
#include <cerrno>
#include <locale.h>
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
    // timegm normalises the tm it is given, so it gets a copy and the caller's fields stay as they
    // were.
    std::tm copy = utc;
    // -1 is also a valid answer (1969-12-31 23:59:59); it fails only when the fields changed nothing.
    errno = 0;
    const time_t t = ::timegm(&copy);
    if (t == static_cast<time_t>(-1) && errno != 0)
        return false;
    unixSeconds = static_cast<int64_t>(t);
    return true;
}

bool ParseCalendarTime(const char* text, const char* format, std::tm& out)
{
    // Done before the null checks so that a null argument leaves zeros too, and because strptime
    // sets just the fields its format names.
    out = std::tm{};
    if (text == nullptr || format == nullptr)
        return false;
    // Made once and never freed: the C locale does not change.
    static const locale_t s_CLocale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (s_CLocale == static_cast<locale_t>(0))
        return false;
    const char* end = ::strptime_l(text, format, &out, s_CLocale);
    // With "%Y-%m-%d", "2024-05-01 " passes because the blank is skipped up to the terminator,
    // while "2024-05-01x" fails.
    if (end != nullptr)
        while (std::isspace(static_cast<unsigned char>(*end)))
            ++end;
    if (end == nullptr || *end != '\0')
    {
        // strptime may have filled some fields before it met the mismatch.
        out = std::tm{};
        return false;
    }
    return true;
}

void ReloadTimeZone()
{
    ::tzset();
}

} // namespace os
