#pragma once
// What the events need of the event tutorial: the stage to show, the step the server keeps, and
// whether it is showing a step now. Its test double (testing/services): never active.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string>

namespace game
{

class IEventTutorial
{
public:
    virtual ~IEventTutorial() = default;
    static std::shared_ptr<IEventTutorial> CreateDouble();
    inline static const CServiceDeclaration<IEventTutorial> kServiceDeclaration{};

    // "stage_1a" once the event is announced.
    virtual void SetStage(const std::string& stage) = 0;
    // The start reply's "tutorialStep" (empty when absent).
    virtual void SetServerStep(const std::string& step) = 0;
    // The tutorial leads the player now (reminders wait).
    virtual bool IsActive() = 0;
    // A step is on screen now (stage rewards wait).
    virtual bool IsShowingStep() = 0;
};

} // namespace game
