#pragma once
// The running system's release: the kernel's release text and its first two numbers.

#include <string>
#include <string_view>

namespace os
{

// The release as uname reports it ("6.1.0-18-amd64"); empty when it cannot be read.
std::string SystemRelease();
// "major.minor" from the release's first two numbers ("6.1.0-18-amd64" -> "6.1"); a missing number
// reads as 0.
std::string MajorMinorVersion(std::string_view release);
// MajorMinorVersion of SystemRelease.
std::string SystemVersion();

} // namespace os
