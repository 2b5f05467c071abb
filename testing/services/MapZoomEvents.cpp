#include "Game/Services/MapZoomEvents.h"

namespace game
{

namespace
{

class CInertMapZoomEvents : public IMapZoomEvents
{
public:
    void OnZoomDoubleClick() override {}
    void OnZoomScroll() override {}
};

} // namespace

std::shared_ptr<IMapZoomEvents> IMapZoomEvents::CreateInert()
{
    return std::make_shared<CInertMapZoomEvents>();
}

} // namespace game
