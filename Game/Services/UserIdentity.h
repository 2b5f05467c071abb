#pragma once
// The player's game-server user id, as the user manager knows it. The bank sells nothing to a player
// the game server does not know. The inert default knows no id.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string>

namespace game
{

class IUserIdentity
{
public:
    virtual ~IUserIdentity() = default;
    // Empty while the game server has not identified the player.
    virtual std::string GetUserId() const = 0;

    static std::shared_ptr<IUserIdentity> CreateDouble();
    inline static const CServiceDeclaration<IUserIdentity> kServiceDeclaration{};
};

} // namespace game
