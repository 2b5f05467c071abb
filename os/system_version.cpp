#include "os/system_version.h"

#include <sys/utsname.h>

namespace os
{

std::string SystemRelease()
{
    utsname names{};
    if (uname(&names) != 0)
        return {};
    return names.release;
}

std::string MajorMinorVersion(std::string_view release)
{
    unsigned long numbers[2] = {0, 0};
    size_t at = 0;
    for (unsigned long& number : numbers)
    {
        bool digits = false;
        while (at < release.size() && release[at] >= '0' && release[at] <= '9')
        {
            digits = true;
            number = number * 10 + static_cast<unsigned long>(release[at++] - '0');
            if (number > 1000000)
                number = 1000000;
        }
        if (!digits || at >= release.size() || release[at] != '.')
            break;
        ++at;
    }
    return std::to_string(numbers[0]) + "." + std::to_string(numbers[1]);
}

std::string SystemVersion()
{
    return MajorMinorVersion(SystemRelease());
}

} // namespace os
