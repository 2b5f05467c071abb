// A reply's "Location" resolved against the request URL (the input: the value, a line feed, then the
// request URL; without a line feed a fixed one). What comes out is empty or an http(s) URL without
// fragment that libcurl reads back as itself; an absolute target resolves to itself. The server
// address reader gives a host, an IPv6 one without its brackets.

#include "filedownloader/src/FileDownloader.h"
#include "fuzz/FuzzCheck.h"
#include "netlib/Url.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\n');
    const std::string location = input.substr(0, cut);
    const std::string base = cut == std::string::npos ? "http://h:8080/a/b/c.bin?x=1" : input.substr(cut + 1);

    const std::string target = filedownloader::FileDownloader::ResolveLocation(base, location);
    if (!target.empty())
    {
        FUZZ_CHECK(target.find('#') == std::string::npos);
        const auto address = netlib::ParseUrlAddress(target);
        FUZZ_CHECK(address && (address->scheme == "http" || address->scheme == "https"));
        FUZZ_CHECK(netlib::ResolveUrl(target, "") == target);
        FUZZ_CHECK(filedownloader::FileDownloader::ResolveLocation(base, target) == target);
    }
    for (const std::string& url : {location, base})
        if (const auto address = netlib::ParseUrlAddress(url))
        {
            FUZZ_CHECK(!address->host.empty());
            FUZZ_CHECK(!address->ipv6 || address->host.find_first_of("[]") == std::string::npos);
        }
    return 0;
}
