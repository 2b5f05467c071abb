#pragma once
// What the hidden-object round set-up needs of the tutorial: the current step's name, whether that
// step is paused, and the first-round mark. Its test double (testing/services): no step, no mark.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string>

namespace game
{

class IHogTutorial
{
public:
    virtual ~IHogTutorial() = default;
    static std::shared_ptr<IHogTutorial> CreateDouble();
    inline static const CServiceDeclaration<IHogTutorial> kServiceDeclaration{};

    // Empty when no step runs.
    virtual std::string CurrentStepName() = 0;
    virtual bool IsStepPaused() = 0;
    virtual bool IsFirstRoundMarked() = 0;
};

} // namespace game
