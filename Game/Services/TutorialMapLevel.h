#pragma once
// What the tutorial needs of the map screen: its game messages handed to the current map level's
// scripts as well. Its test double (testing/services): there is no map level, the message is
// skipped.

#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/TriggerTutorialSink.h"

#include <memory>

namespace game
{

class ITutorialMapLevel
{
public:
    virtual ~ITutorialMapLevel() = default;
    // To the external-event blocks of the current map level's scene scripts.
    virtual void PostExternalEvent(const TriggerTutorialMessage& message) = 0;

    static std::shared_ptr<ITutorialMapLevel> CreateDouble();
    inline static const CServiceDeclaration<ITutorialMapLevel> kServiceDeclaration{};
};

} // namespace game
