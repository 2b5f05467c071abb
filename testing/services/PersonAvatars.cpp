/*
 * Leaves the avatar widget untouched, so whatever it showed before ShowAvatar is still there
 * afterwards.
 */
#include "Game/Services/PersonAvatars.h"

namespace game
{

namespace
{

class CPersonAvatarsDouble : public IPersonAvatars
{
public:
    void ShowAvatar(CPerson&, CAvatarImageWidget&) override {}
};

} // namespace

std::shared_ptr<IPersonAvatars> IPersonAvatars::CreateDouble()
{
    return std::make_shared<CPersonAvatarsDouble>();
}

} // namespace game
