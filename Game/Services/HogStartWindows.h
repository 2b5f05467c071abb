#pragma once
// What a hidden-object entry needs of the start windows until it opens them itself: the adventure
// start window over the map window. `start` runs once, after the player started the search and the
// start window has closed, with the friend's hint chosen there (null for none). The inert default
// opens nothing, answers false and never calls back.

#include "Game/Services/ServiceRegistry.h"

#include <functional>
#include <memory>
#include <string>

namespace game
{

class CFundRates;
class CHogHint;
class CHogState;
class HogDescription;

struct HogAdventureStart
{
    const HogDescription* description = nullptr;
    CHogState* state = nullptr;
    const CFundRates* price = nullptr;      // after the map boosters
    const CFundRates* shownPrice = nullptr; // before them
    const CFundRates* rewards = nullptr;
    std::string layout;
};

class IHogStartWindows
{
public:
    virtual ~IHogStartWindows() = default;
    // The pointers of the request live as long as the entry, which outlives the window.
    virtual bool OpenAdventureStartWindow(const HogAdventureStart& request,
                                          std::function<void(CHogHint* friendHint)> start) = 0;

    static std::shared_ptr<IHogStartWindows> CreateDouble();
    inline static const CServiceDeclaration<IHogStartWindows> kServiceDeclaration{};
};

} // namespace game
