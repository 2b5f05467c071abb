/*
 * Provides, through CreateDouble, an IUserIdentity whose user id is always the empty string.
 */
#include "Game/Services/UserIdentity.h"

namespace game
{
namespace
{

class CNoUser final : public IUserIdentity
{
public:
    std::string GetUserId() const override { return {}; }
};

} // namespace

std::shared_ptr<IUserIdentity> IUserIdentity::CreateDouble()
{
    return std::make_shared<CNoUser>();
}

} // namespace game
