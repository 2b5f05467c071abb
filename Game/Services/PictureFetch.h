#pragma once
// A picture from the web shown in a picture widget: fetched from an http(s) address, cached under a
// name (which the fetch makes safe for a file name) and placed in the widget once it is there. The
// fetch keeps the widget counted until it is done, so a widget that leaves its window meanwhile is
// still valid. The inert default fetches nothing: the widget keeps its placeholder.

#include <memory>
#include <string>

namespace game
{

class CAvatarImageWidget;

class IPictureFetch
{
public:
    virtual ~IPictureFetch() = default;
    static std::shared_ptr<IPictureFetch> CreateInert();

    virtual void ShowPicture(CAvatarImageWidget& widget, const std::string& url,
                             const std::string& cacheName) = 0;
};

} // namespace game
