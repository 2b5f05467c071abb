#pragma once
// What the trigger manager needs of the tutorial: game events posted as messages to the tutorial's
// script runners, and whether a tutorial step runs (no condition can be skipped for gems then). The
// tutorial installs its sink when it exists; the inert default drops the messages and runs no step.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game
{

// Name/value pairs in order; the first is "type" with the event name.
using TriggerTutorialMessage = std::vector<std::pair<std::string, std::string>>;

class ITriggerTutorialSink
{
public:
    virtual ~ITriggerTutorialSink() = default;
    // To the script runners that exist (the tutorial level's and the current map's).
    virtual void PostMessage(const TriggerTutorialMessage& message) = 0;
    // Some script runner would hear a message: without one the sender need not build it.
    virtual bool HasListeners() = 0;
    // A tutorial step runs and the tutorial is not suspended.
    virtual bool IsActive() = 0;

    static std::shared_ptr<ITriggerTutorialSink> CreateDouble();
    inline static const CServiceDeclaration<ITriggerTutorialSink> kServiceDeclaration{};
};

} // namespace game
