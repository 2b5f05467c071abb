#pragma once
// What the blocker window and the community window need to send the player to the game's community
// pages: the page addresses of the server settings, and the saved game's one-time reward flag
// ("community_reward"). The building windows' library installs the game's own; the inert default
// has no addresses and keeps the flag for the run only.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string>
#include <string_view>

namespace game
{

class ICommunityLinks
{
public:
    virtual ~ICommunityLinks() = default;
    // The server setting of that name ("facebook_url", "odnoklassniki_url", "vk_url"); empty when unset.
    virtual std::string GetUrl(std::string_view setting) = 0;
    virtual bool IsRewardTaken() = 0;
    // Marks the reward taken in the saved game (saved with the gems the follow grants).
    virtual void SetRewardTaken() = 0;

    static std::shared_ptr<ICommunityLinks> CreateDouble();
    inline static const CServiceDeclaration<ICommunityLinks> kServiceDeclaration{};
};

} // namespace game
