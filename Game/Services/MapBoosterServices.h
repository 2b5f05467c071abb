#pragma once
// What the map boosters need of the events and of the statistics senders: the energy booster asks the
// running event to send its start request again, and each start of a booster is reported. The inert
// defaults request and report nothing.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string>

namespace game
{

class IGameEvent;

class IMapBoosterEvents
{
public:
    virtual ~IMapBoosterEvents() = default;
    // The running event sends its "start-event" request again, "boosted" as given.
    virtual void RequestStart(IGameEvent& event, bool boosted) = 0;

    static std::shared_ptr<IMapBoosterEvents> CreateDouble();
    inline static const CServiceDeclaration<IMapBoosterEvents> kServiceDeclaration{};
};

class IMapBoosterStatistics
{
public:
    virtual ~IMapBoosterStatistics() = default;
    // "use" in category "boosters" with the booster's id.
    virtual void SendBoosterUse(const std::string& boosterId) = 0;

    static std::shared_ptr<IMapBoosterStatistics> CreateDouble();
    inline static const CServiceDeclaration<IMapBoosterStatistics> kServiceDeclaration{};
};

} // namespace game
