#include "Game/Services/AvatarPictures.h"

namespace game
{

namespace
{

class CInertAvatarPictures final : public IAvatarPictures
{
public:
    void Fetch(const std::string&, const std::string&, std::function<void(Picture)>) override {}
};

} // namespace

std::shared_ptr<IAvatarPictures> IAvatarPictures::CreateInert()
{
    return std::make_shared<CInertAvatarPictures>();
}

} // namespace game
