#pragma once
// A picture from the web for a picture widget: fetched from an http(s) address and cached under a
// name (sanitised by the fetch), then handed over as a local file path on the main thread. The
// inert default fetches nothing: the widget keeps its placeholder.

#include <functional>
#include <memory>
#include <string>

namespace game
{

class IPictureFetch
{
public:
    virtual ~IPictureFetch() = default;
    static std::shared_ptr<IPictureFetch> CreateInert();

    // `done` gets the cached file's path; it is not called when the picture cannot be had.
    virtual void Fetch(const std::string& url, const std::string& cacheName,
                       std::function<void(const std::string& path)> done) = 0;
};

} // namespace game
