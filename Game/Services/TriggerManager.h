#pragma once
// What the economy tells the trigger manager: resources and artefacts the player got, and collection
// members collected while assembling. The trigger manager feeds them to the triggers, the quests and
// the tutorial. The inert default drops them.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string_view>

namespace game
{

class ITriggerManager
{
public:
    virtual ~ITriggerManager() = default;
    // "get_resource" (name, amount).
    virtual void OnGetResource(std::string_view name, int amount) = 0;
    // "get_artifact" (name, amount), then "spend_artifact", then the "use_goal" checks.
    virtual void OnGetArtifact(std::string_view name, int amount) = 0;
    // OnGetArtifact (name, 1), then the collect conditions of the active quests.
    virtual void OnArtefactCollected(std::string_view name) = 0;

    static std::shared_ptr<ITriggerManager> CreateDouble();
    inline static const CServiceDeclaration<ITriggerManager> kServiceDeclaration{};
};

} // namespace game
