#pragma once
// What the game's avatar widgets need of the persons registry of the online services: showing a
// person's avatar in a widget. Its test double (testing/services): nothing is shown
// beyond the placeholder.

#include "Game/Services/ServiceRegistry.h"

#include <memory>

namespace game
{

class CPerson;
class CAvatarImageWidget;

class IPersonAvatars
{
public:
    virtual ~IPersonAvatars() = default;
    virtual void ShowAvatar(CPerson& person, CAvatarImageWidget& widget) = 0;

    static std::shared_ptr<IPersonAvatars> CreateDouble();
    inline static const CServiceDeclaration<IPersonAvatars> kServiceDeclaration{};
};

} // namespace game
