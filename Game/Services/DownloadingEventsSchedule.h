#pragma once
// What the downloadable-content update needs of the events schedule: new event content installed
// while the game runs drops the running event, and a schedule that waits for that content reloads.
//
// Its test double (testing/services): no event to drop, a schedule in state 0 that never reloads.

#include "Game/Services/ServiceRegistry.h"

#include <memory>

namespace game
{

class IDownloadingEventsSchedule
{
public:
    virtual ~IDownloadingEventsSchedule() = default;
    static std::shared_ptr<IDownloadingEventsSchedule> CreateDouble();
    inline static const CServiceDeclaration<IDownloadingEventsSchedule> kServiceDeclaration{};

    // The schedule waiting for event content to arrive.
    static constexpr int kWaitingForContent = 9;

    virtual void DropCurrentEvent() = 0;
    virtual int GetState() = 0;
    virtual void ReloadSchedule() = 0;
};

} // namespace game
