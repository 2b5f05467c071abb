#pragma once
// What the map screens report of the player's zoom gestures to the triggers and quests. Its test double
// (testing/services): the reports are dropped.

#include "Game/Services/ServiceRegistry.h"

#include <memory>

namespace game
{

class IMapZoomEvents
{
public:
    virtual ~IMapZoomEvents() = default;
    // "zoom_double_click": a double-tap zoom ended.
    virtual void OnZoomDoubleClick() = 0;
    // "zoom_scroll": the wheel zoomed by more than a fifth since the last report.
    virtual void OnZoomScroll() = 0;

    static std::shared_ptr<IMapZoomEvents> CreateDouble();
    inline static const CServiceDeclaration<IMapZoomEvents> kServiceDeclaration{};
};

} // namespace game
