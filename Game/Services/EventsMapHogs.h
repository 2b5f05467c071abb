#pragma once
// What the events need of the map model: for "start-event" the number of the current map's open
// hidden-object entries (description enabled, state opened, trigger absent or complete); after an
// event round, the map's entry of the round's scene lowers its relaxing counters. The inert default
// has no map: 0, and nothing to lower.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string>

namespace game
{

class IEventsMapHogs
{
public:
    virtual ~IEventsMapHogs() = default;
    static std::shared_ptr<IEventsMapHogs> CreateDouble();
    inline static const CServiceDeclaration<IEventsMapHogs> kServiceDeclaration{};

    virtual int CountOpenHogEntries() = 0;
    virtual void DecrementRelaxing(const std::string& /*hogId*/) {}
};

} // namespace game
