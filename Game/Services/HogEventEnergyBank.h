#pragma once
// The running event's energy bank ("store_energy_window") as the event's round start window opens
// it. Its test double (testing/services): nothing opens.

#include "Game/Services/ServiceRegistry.h"

#include <functional>
#include <memory>

namespace ob::gui
{
class CWindow;
}

namespace game
{

class IHogEventEnergyBank
{
public:
    virtual ~IHogEventEnergyBank() = default;
    // Opens the bank centred over the parent as its modal child; onClosed gets its result (1 when a
    // pack was bought, 0 when it was closed). False when nothing opened.
    virtual bool Open(ob::gui::CWindow& parent, std::function<void(int result)> onClosed) = 0;

    static std::shared_ptr<IHogEventEnergyBank> CreateDouble();
    inline static const CServiceDeclaration<IHogEventEnergyBank> kServiceDeclaration{};
};

} // namespace game
