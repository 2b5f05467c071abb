/*
 * Supplies a picture service that drops each request: the callback passed to Fetch is never run,
 * not even with an empty picture.
 */
#include "Game/Services/AvatarPictures.h"

namespace game
{

namespace
{

class CAvatarPicturesDouble final : public IAvatarPictures
{
public:
    void Fetch(const std::string&, const std::string&, std::function<void(Picture)>) override {}
};

} // namespace

std::shared_ptr<IAvatarPictures> IAvatarPictures::CreateDouble()
{
    return std::make_shared<CAvatarPicturesDouble>();
}

} // namespace game
