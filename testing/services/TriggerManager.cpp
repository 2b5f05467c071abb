/*
 * Provides an ITriggerManager whose handlers for resources and artefacts discard what they are
 * given; CreateDouble returns a new instance as the interface type.
 */
#include "Game/Services/TriggerManager.h"

namespace game
{
namespace
{

class CTriggerManagerDouble final : public ITriggerManager
{
public:
    void OnGetResource(std::string_view, int) override {}
    void OnGetArtifact(std::string_view, int) override {}
    void OnArtefactCollected(std::string_view) override {}
};

} // namespace

std::shared_ptr<ITriggerManager> ITriggerManager::CreateDouble()
{
    return std::make_shared<CTriggerManagerDouble>();
}

} // namespace game
