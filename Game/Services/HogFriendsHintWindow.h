#pragma once
// The friends hint window, where the player picks the friend (and the friend's hint) to borrow for a
// round, opened over the round's start window. Its test double (testing/services): nothing opens and
// neither callback runs.

#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/HogFriends.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ob::gui
{
class CWindow;
}

namespace game
{

class IHogFriendsHintWindow
{
public:
    // The friend, the name of the chosen hint, and the number the window reports with it.
    using ChoiceHandler =
        std::function<void(const HogFriend& person, const std::string& hintName, int number)>;

    virtual ~IHogFriendsHintWindow() = default;
    // Opens the window as the parent's modal child with the friend shown now (none when nobody is
    // chosen) and the round's search mode name. onChoice runs for each choice, onClosed once when the
    // window closes. False when nothing opened.
    virtual bool Open(ob::gui::CWindow& parent, const std::optional<HogFriend>& chosen,
                      const std::string& modeName, ChoiceHandler onChoice,
                      std::function<void()> onClosed) = 0;

    static std::shared_ptr<IHogFriendsHintWindow> CreateDouble();
    inline static const CServiceDeclaration<IHogFriendsHintWindow> kServiceDeclaration{};
};

} // namespace game
