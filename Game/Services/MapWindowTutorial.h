#pragma once
// What the map window needs of the tutorial beyond its overlay: its level updated every frame, the
// "enable_tutorial" message, the saved tutorial version, the intro quest and whether a step runs.
// Its test double (testing/services): no level, nothing sent, version 0, no step, the intro quest
// not complete.

#include "Game/Services/ServiceRegistry.h"

#include <memory>

namespace game
{

class IMapWindowTutorial
{
public:
    virtual ~IMapWindowTutorial() = default;
    static std::shared_ptr<IMapWindowTutorial> CreateDouble();
    inline static const CServiceDeclaration<IMapWindowTutorial> kServiceDeclaration{};

    // Makes the tutorial exist and updates its level when it has one.
    virtual void UpdateLevel() = 0;
    virtual void SendEnableTutorial() = 0;
    // The game state's "tutorial_state" version; 0 without a game state.
    virtual int GetVersion() = 0;
    virtual void SetVersion(int version) = 0;
    virtual bool IsIntroQuestComplete() = 0;
    // A step runs and the tutorial is not cancelled.
    virtual bool IsRunning() = 0;
};

} // namespace game
