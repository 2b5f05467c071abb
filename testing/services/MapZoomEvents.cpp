/*
 * Supplies a listener that ignores double clicks and scrolling, so zooming has no effect through
 * it.
 */
#include "Game/Services/MapZoomEvents.h"

namespace game
{

namespace
{

class CMapZoomEventsDouble : public IMapZoomEvents
{
public:
    void OnZoomDoubleClick() override {}
    void OnZoomScroll() override {}
};

} // namespace

std::shared_ptr<IMapZoomEvents> IMapZoomEvents::CreateDouble()
{
    return std::make_shared<CMapZoomEventsDouble>();
}

} // namespace game
