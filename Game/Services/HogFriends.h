#pragma once
// The persons registry as the start window of a hidden-object round reads it: the player's friends in
// registry order, the friend whose hint was borrowed last, and the cooldown between two borrowed
// hints of one friend. Friends are handed out as copies, so a window keeps what it showed however
// the registry is rebuilt meanwhile. The inert default knows no persons.

#include "Game/Services/ServiceRegistry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game
{

class CAvatarImageWidget;

struct HogFriend
{
    std::string guid;
    int friendStatus = 0;     // 1 for a friend
    int64_t lastHintTime = 0; // seconds since 1970 when the friend's hint was last used
    std::u16string name;      // the display name
};

class IHogFriends
{
public:
    virtual ~IHogFriends() = default;
    // Empties the registry and fills it again from the saved alliance state.
    virtual void Rebuild() = 0;
    // The persons whose friend status is 1, in registry order.
    virtual std::vector<HogFriend> GetFriends() const = 0;
    // The person the saved "last_hog_friend" names; none when it names nobody.
    virtual std::optional<HogFriend> GetLastHogFriend() const = 0;
    virtual void SetLastHogFriend(const std::string& guid) = 0;
    // Seconds: the "hog_friend" cooldown of the manager settings.
    virtual int64_t GetHogFriendCooldown() const = 0;
    // The friend's picture in the widget, as the persons registry shows a person's avatar (the
    // built-in friend its own icon, another the default icon until its picture has arrived through
    // the avatar pictures); nothing for a friend the registry no longer knows.
    virtual void ShowAvatar(const HogFriend& person, CAvatarImageWidget& widget) const = 0;

    // A friend's hint is ready once more than the cooldown has passed since it was last used.
    bool IsHogHintReady(const HogFriend& person, int64_t nowSeconds) const
    {
        return nowSeconds - person.lastHintTime > GetHogFriendCooldown();
    }

    static std::shared_ptr<IHogFriends> CreateDouble();
    inline static const CServiceDeclaration<IHogFriends> kServiceDeclaration{};
};

} // namespace game
