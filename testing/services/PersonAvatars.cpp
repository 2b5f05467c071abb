#include "Game/Services/PersonAvatars.h"

namespace game
{

namespace
{

class CInertPersonAvatars : public IPersonAvatars
{
public:
    void ShowAvatar(CPerson&, CAvatarImageWidget&) override {}
};

} // namespace

std::shared_ptr<IPersonAvatars> IPersonAvatars::CreateInert()
{
    return std::make_shared<CInertPersonAvatars>();
}

} // namespace game
