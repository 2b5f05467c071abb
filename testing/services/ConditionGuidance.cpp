/*
 * Supplies guidance for a world without buildings: lookups come back empty, and requests to focus,
 * point or show something do nothing.
 */
#include "Game/Services/ConditionGuidance.h"

namespace game
{

namespace
{

class CNoGuidance final : public IConditionGuidance
{
public:
    std::vector<GuidanceBuilding> GetBuildings(Kind) override { return {}; }
    // Agrees with the empty list from GetBuildings: no id is ever found.
    std::optional<GuidanceBuilding> FindBuilding(const std::string&) override { return std::nullopt; }
    std::string GetLevelIcon(const std::string&, int) override { return {}; }
    void FocusObject(const std::string&) override {}
    // The follow-up function is not run, so steps chained after the focus do not happen;
    // ShowMessage drops its function in the same way.
    void FocusObjectThen(const std::string&, std::function<void()>) override {}
    void ShowHouseWidget(const std::string&) override {}
    void ShowArrowHint(const std::string&) override {}
    void PointAtBuildings(const std::vector<std::string>&) override {}
    void GoToArtefactSource(const std::string&) override {}
    void GoToResourceSource(const std::string&) override {}
    void SetPointedArtefact(const std::string&, const std::string&) override {}
    void ShowMessage(const std::u16string&, MessageOver, std::function<void()>) override {}
    void ShowArtefactCollections(const std::string&) override {}
    void ShowHintCollections(int, const std::string&) override {}
};

} // namespace

std::shared_ptr<IConditionGuidance> IConditionGuidance::CreateDouble()
{
    return std::make_shared<CNoGuidance>();
}

} // namespace game
