#pragma once
// The user's interface language, what the system's locale settings say.

#include <string>

namespace os
{

// The ISO 639 part of the first set of LC_ALL, LC_MESSAGES and LANG ("de_DE.UTF-8" gives "de");
// empty for "C", "POSIX" or when none is set.
std::string UiLanguageCode();

} // namespace os
