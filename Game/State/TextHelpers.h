#pragma once
// Text helpers of the game's online and event code: local times shown to the player, and the
// percent-encoding of URL components sent to and received from the game servers.

#include <cstdint>
#include <string>

namespace game
{

// The local time of seconds since 1970-01-01 UTC as "%Y-%m-%d %H:%M:%S"; empty when the time has no
// calendar form.
std::string FormatLocalTime(int64_t unixSeconds);

// Keeps ASCII letters and digits; every other byte (also "-", ".", "_", "~" and the space) becomes
// "%" and two upper-case hexadecimal digits.
std::string UrlEncode(const std::string& text);

// Turns "%" and two hexadecimal digits (either case) into that byte; everything else, including a
// "%" without two digits after it, is copied as it is.
std::string UrlDecode(const std::string& text);

} // namespace game
