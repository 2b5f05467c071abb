#pragma once
// The windows the hidden-object round opens over its window: the time purchase when a timed round
// runs out, the hint purchase of a hint button, and the booster purchase of a booster view. Each
// reports its closed result (0 declined, non-zero bought) to the callback, later, on the main
// thread. The inert default opens nothing and reports 0 at once.

#include "Game/Services/ServiceRegistry.h"

#include <functional>
#include <memory>
#include <string>

namespace ob::gui
{
class CBaseWidget;
}

namespace game
{

class CHogBooster;

class IHogRoundWindows
{
public:
    virtual ~IHogRoundWindows() = default;
    using Closed = std::function<void(int result)>;

    // `CPurchaseFreezingWindow` (level reached, event round), centred over parent as its modal child.
    virtual void OpenTimePurchase(ob::gui::CBaseWidget& parent, int level, bool eventRound,
                                  Closed closed) = 0;
    // `CHintBuyingHogWindow` (1, hint name, decoration-quest round).
    virtual void OpenHintPurchase(ob::gui::CBaseWidget& parent, const std::string& hintName, bool decorQuest,
                                  Closed closed) = 0;
    // `CHogBoosterPurchaseWindow` (booster, chest round, decoration-quest round) over its owner.
    virtual void OpenBoosterPurchase(ob::gui::CBaseWidget& owner, CHogBooster& booster, bool chestRound,
                                     bool decorQuest, Closed closed) = 0;

    static std::shared_ptr<IHogRoundWindows> CreateDouble();
    inline static const CServiceDeclaration<IHogRoundWindows> kServiceDeclaration{};
};

} // namespace game
