// The web-URL check in front of the browser: an accepted text starts with "http://" or "https://"
// (any case), holds no space or control byte and names a host; a refused one never reaches the
// opener.

#include "fuzz/FuzzCheck.h"
#include "os/url_opener.h"

#include <cctype>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    os::RecordingUrlOpener opener;
    os::SetUrlOpenerBackend(&opener);
    const bool accepted = os::IsWebUrl(input);
    FUZZ_CHECK(os::OpenUrl(input) == accepted);
    os::SetUrlOpenerBackend(nullptr);
    FUZZ_CHECK(opener.m_Urls.size() == (accepted ? 1u : 0u));
    if (!accepted)
        return 0;
    std::string lower;
    for (const char c : input.substr(0, 8))
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    FUZZ_CHECK(lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0);
    for (const char c : input)
        FUZZ_CHECK(static_cast<unsigned char>(c) > 0x20 && c != 0x7f);
    const size_t host = input.find("//") + 2;
    FUZZ_CHECK(host < input.size() && input[host] != '/' && input[host] != '?' && input[host] != '#');
    return 0;
}
