#pragma once
// Where the avatar widgets get players' pictures: an address and a file name in, a picture out
// once it is at hand (from the picture cache, or fetched first). The answer comes on the main
// thread, at once for a cached picture, else from a later frame; a caller that has gone by then
// must not be touched, so callers hand in a callback that checks its own lifetime. The inert
// default never answers: the widgets keep their placeholder.

#include "Game/Services/ServiceRegistry.h"

#include <functional>
#include <memory>
#include <string>

namespace ob::graphics
{
class CTexture;
}

namespace game
{

class IAvatarPictures
{
public:
    using Picture = std::shared_ptr<ob::graphics::CTexture>;

    virtual ~IAvatarPictures() = default;
    // Either text may be the http(s) address; the other names the cached file.
    virtual void Fetch(const std::string& address, const std::string& fileName,
                       std::function<void(Picture)> done) = 0;

    static std::shared_ptr<IAvatarPictures> CreateDouble();
    inline static const CServiceDeclaration<IAvatarPictures> kServiceDeclaration{};
};

} // namespace game
