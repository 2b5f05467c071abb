#pragma once
// The statistics the running event reports: entity announcements, stage steps, the resources and
// artefacts held when a stage ends, and the freezings used in its rounds. The inert default drops them.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game
{

class IEventStatistics
{
public:
    virtual ~IEventStatistics() = default;
    static std::shared_ptr<IEventStatistics> CreateDouble();
    inline static const CServiceDeclaration<IEventStatistics> kServiceDeclaration{};

    // "show" for the event's "event_" name, the stage name and the entity's level name.
    virtual void SendShowEvent(const std::string& eventName, const std::string& stage,
                               const std::string& entityLevel) = 0;
    // A stage's start (true) or end (false).
    virtual void SendStepEvent(const std::string& eventName, const std::string& stage, bool started) = 0;
    // The event resources and owned artefacts (name, count) as the stage ends.
    virtual void SendEventArtAndRes(const std::string& eventName, const std::string& stage,
                                    const std::vector<std::pair<std::string, int>>& items) = 0;
    // An entity destroyed: its level name.
    virtual void SendEventInteraction(const std::string& /*eventName*/, const std::string& /*stage*/,
                                      const std::string& /*entityLevel*/)
    {
    }
    // A round's result: the "eventfire" it won.
    virtual void SendEventHogResult(const std::string& /*eventName*/, const std::string& /*stage*/,
                                    int /*amount*/)
    {
    }
    // A freezing booster started in an event round: at the round's start (true) or after its time ran
    // out (false).
    virtual void SendFreezeUse(const std::string& /*eventName*/, const std::string& /*stage*/,
                               bool /*atStart*/)
    {
    }
};

} // namespace game
