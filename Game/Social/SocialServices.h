#pragma once
// What the social library gives the rest of the game: the persons registry behind IHogFriends and
// IPersonAvatars, the alliance client and its rows behind IHogLeaderboard, the avatar pictures
// behind IAvatarPictures, the friends holder's tick behind IMapFriendsTick, the user manager's
// persons, alliance and friends steps, and the start-up chain's persons calls.

#include "Game/Services/OnlineStartup.h"

#include <functional>
#include <memory>
#include <string>

namespace game
{

class CAvatarPictures;

// Installs the seams above (an implementation installed earlier, a test's, stays). Pictures are kept
// in the folder `pictureFolder` names.
void InstallSocialServices(std::function<std::string()> pictureFolder);
// The pictures InstallSocialServices made (null before).
std::shared_ptr<CAvatarPictures> GetAvatarPictures();

// The start-up chain's persons calls: the registry built once (and the user manager's persons,
// alliance and friends steps filled), the alliance client's and the pictures' deliveries per frame;
// the friends and persons go before the user manager. It goes outside the identity start-up. Every other call
// goes to `rest` (inert when null).
std::shared_ptr<IOnlineStartup> CreateSocialOnlineStartup(std::shared_ptr<IOnlineStartup> rest);

} // namespace game
