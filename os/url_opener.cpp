/*
 * Checks that a URL is an absolute http or https one and passes it to a backend that opens it.
 * OpenUrl runs IsWebUrl first, then uses the backend held by Installed(), or a static XdgOpener
 * when that is null. XdgOpener searches PATH anew on each call and starts the program as a
 * detached process.
 */
#include "os/url_opener.h"

#include "os/process.h"

#include <unistd.h>

#include <cstdlib>

namespace os
{
namespace
{

bool IsAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsSchemeChar(char c)
{
    return IsAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Only a is lowered, so b must already be lower case.
bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        char c = a[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i])
            return false;
    }
    return true;
}

// The first xdg-open on PATH; posix_spawn does not search it.
std::string FindXdgOpen()
{
    // An unset or empty PATH falls back to the usual system directories.
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr && path[0] != '\0' ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty())
    {
        const size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        // Empty and relative entries are skipped, since they would depend on the current
        // directory.
        if (dir.empty() || dir.front() != '/')
            continue;
        const std::string candidate = std::string(dir) + "/xdg-open";
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

class XdgOpener : public IUrlOpener
{
public:
    bool Open(const std::string& url) override
    {
        const std::string program = FindXdgOpen();
        return !program.empty() && StartDetachedProcess(program, {url}) > 0;
    }
};

IUrlOpener*& Installed()
{
    static IUrlOpener* backend = nullptr;
    return backend;
}

} // namespace

bool IsWebUrl(std::string_view url)
{
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return false;
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !IsAlpha(url.front()))
        return false;
    const std::string_view scheme = url.substr(0, colon);
    for (const char c : scheme)
        if (!IsSchemeChar(c))
            return false;
    if (!EqualsNoCase(scheme, "http") && !EqualsNoCase(scheme, "https"))
        return false;
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//")
        return false;
    rest.remove_prefix(2);
    // With no match end is npos, and the authority is all of rest.
    const size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    // User information ends at the last @, so the host test sees only what follows it.
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    return !authority.empty() && authority.front() != ':';
}

bool OpenUrl(std::string_view url)
{
    if (!IsWebUrl(url))
        return false;
    static XdgOpener xdg;
    IUrlOpener& backend = Installed() != nullptr ? *Installed() : xdg;
    return backend.Open(std::string(url));
}

// The pointer is kept as is, so the backend must outlive its use here.
void SetUrlOpenerBackend(IUrlOpener* backend)
{
    Installed() = backend;
}

} // namespace os
