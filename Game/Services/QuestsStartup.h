#pragma once
// What the start-up chain and the saved game need of the quests, triggers and tutorial. Its test double
// (testing/services): no script commands, no tutorial level, no triggers or quests; no tutorial step runs and
// the intro quest is not complete (so the everyday save is refused).

#include "Game/Services/ServiceRegistry.h"

#include <memory>

namespace game
{

class IQuestsStartup
{
public:
    virtual ~IQuestsStartup() = default;
    static std::shared_ptr<IQuestsStartup> CreateDouble();
    inline static const CServiceDeclaration<IQuestsStartup> kServiceDeclaration{};

    // The game's script commands into the quest engine's command registry.
    virtual void RegisterScriptCommands() = 0;
    // Constructs the tutorial once and loads its level.
    virtual void LoadTutorialLevel() = 0;
    virtual void LoadTriggers() = 0;
    // Constructs the quest manager once and loads the quests.
    virtual void LoadQuests() = 0;
    // Activates the active quests, then re-checks every incomplete trigger.
    virtual void StartQuests() = 0;
    virtual void CheckAllTriggers() = 0;

    // The save gate: a tutorial step runs and the tutorial is not suspended.
    virtual bool IsTutorialActive() = 0;
    // The intro quest "q00_orange" is complete.
    virtual bool IsIntroQuestComplete() = 0;
};

} // namespace game
