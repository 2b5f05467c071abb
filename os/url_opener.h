#pragma once
// Opening a web page in the user's browser. Only absolute http and https URLs are opened (the scheme
// is parsed, not prefix-matched); anything else is refused before it reaches a backend. The default
// backend starts xdg-open with the URL as its one argument, detached and never through a shell.
// Tests replace the backend with a double that records what it was asked to open. Main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace os
{

class IUrlOpener
{
public:
    virtual ~IUrlOpener() = default;
    // Asks the system to open an already checked web URL; false when nothing could be started.
    virtual bool Open(const std::string& url) = 0;
};

// True for an absolute URL whose scheme is http or https (any case) with a non-empty host, and
// without spaces or control characters.
bool IsWebUrl(std::string_view url);

// Checks the URL (IsWebUrl) and hands it to the backend in use; false when refused or not started.
bool OpenUrl(std::string_view url);

// Not owned; null restores the xdg-open backend.
void SetUrlOpenerBackend(IUrlOpener* backend);

// A backend that records each URL it is asked to open.
class RecordingUrlOpener : public IUrlOpener
{
public:
    bool Open(const std::string& url) override
    {
        m_Urls.push_back(url);
        return !m_Fail;
    }

    std::vector<std::string> m_Urls;
    bool m_Fail = false;
};

} // namespace os
