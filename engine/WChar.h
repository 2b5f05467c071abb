#pragma once
// Wide text of the engine. Stored records and the engine's wide strings use 16-bit UTF-16 units
// (what wchar_t is where the data was made); wchar_t is 32-bit here, so it is never used for them.

#include <string>
#include <string_view>

namespace ob
{

using WChar = char16_t;
using WString = std::u16string;
using WStringView = std::u16string_view;

} // namespace ob
