/*
 * Picks the first non-empty locale variable and cuts it down to its language.
 */
#include "os/locale.h"

#include <cstdlib>

namespace os
{

std::string UiLanguageCode()
{
    const char* value = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* v = std::getenv(name);
        if (v != nullptr && *v != '\0')
        {
            value = v;
            break;
        }
    }
    if (value == nullptr)
        return {};
    std::string text(value);
    // Cutting comes before the comparison so that "C.UTF-8" becomes "C" and gives an empty result
    // too.
    const size_t end = text.find_first_of("_.@");
    if (end != std::string::npos)
        text.resize(end);
    if (text == "C" || text == "POSIX")
        return {};
    return text;
}

} // namespace os
