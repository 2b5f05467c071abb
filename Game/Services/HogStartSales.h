#pragma once
// The sales manager as the start window of a hidden-object round uses it: the running sale of a
// resource, and the sale window for one sale or for several. Sales are shared records, so a window
// opened for them keeps them whatever the manager does meanwhile. The inert default runs no sales
// and opens nothing.

#include "Game/Services/ServiceRegistry.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ob::gui
{
class CWindow;
}

namespace game
{

// One running sale as the sales manager hands it out; the manager's own sales derive from it.
struct HogSale
{
    virtual ~HogSale() = default;
    std::string id;
    std::string resource; // the resource the sale offers
};

using HogSalePtr = std::shared_ptr<const HogSale>;

class IHogStartSales
{
public:
    virtual ~IHogStartSales() = default;
    // The running sale that offers the resource; null when there is none.
    virtual HogSalePtr FindSaleForResource(std::string_view resource) const = 0;
    // The sale window of one sale, or the one of several, as the parent's modal child; onClosed gets
    // its result (0 when nothing was bought). False when nothing opened.
    virtual bool OpenSaleWindow(ob::gui::CWindow& parent, const std::vector<HogSalePtr>& sales,
                                std::function<void(int result)> onClosed) = 0;

    static std::shared_ptr<IHogStartSales> CreateDouble();
    inline static const CServiceDeclaration<IHogStartSales> kServiceDeclaration{};
};

} // namespace game
