#pragma once
// What the map window ticks every frame of the subsystems that come later: the event schedule, the
// sales manager (and its request on every activation), the visit manager, the friends holder and
// the cross-promotion quests. Each is a small interface of its own so that each subsystem installs
// only its part; the inert defaults do nothing and the cross-promotion holder never asks for a check.

#include "Game/Services/ServiceRegistry.h"

#include <memory>

namespace game
{

class IMapEventSchedule
{
public:
    virtual ~IMapEventSchedule() = default;
    static std::shared_ptr<IMapEventSchedule> CreateDouble();
    inline static const CServiceDeclaration<IMapEventSchedule> kServiceDeclaration{};
    virtual void Update() = 0;
};

class IMapSales
{
public:
    virtual ~IMapSales() = default;
    static std::shared_ptr<IMapSales> CreateDouble();
    inline static const CServiceDeclaration<IMapSales> kServiceDeclaration{};
    virtual void Update() = 0;
    // Asks the server for the current sales again.
    virtual void RequestSales() = 0;
};

class IMapVisitTick
{
public:
    virtual ~IMapVisitTick() = default;
    static std::shared_ptr<IMapVisitTick> CreateDouble();
    inline static const CServiceDeclaration<IMapVisitTick> kServiceDeclaration{};
    // The visit client's poll, then the visit record drops the entries whose end has passed.
    virtual void Tick() = 0;
};

class IMapFriendsTick
{
public:
    virtual ~IMapFriendsTick() = default;
    static std::shared_ptr<IMapFriendsTick> CreateDouble();
    inline static const CServiceDeclaration<IMapFriendsTick> kServiceDeclaration{};
    // The time-out countdown, then the friends client's poll.
    virtual void Tick() = 0;
};

class IMapCrossPromotion
{
public:
    virtual ~IMapCrossPromotion() = default;
    static std::shared_ptr<IMapCrossPromotion> CreateDouble();
    inline static const CServiceDeclaration<IMapCrossPromotion> kServiceDeclaration{};
    virtual bool IsCheckRequested() = 0;
    virtual void CheckQuests() = 0;
    virtual void MarkStartedOnMap() = 0;
};

} // namespace game
