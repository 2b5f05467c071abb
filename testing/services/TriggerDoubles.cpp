/*
 * Supplies do-nothing implementations of four trigger interfaces: queries answer null, false or an
 * empty list, and commands discard their arguments. The classes sit in an unnamed namespace, so
 * other code reaches them only through each interface's CreateDouble, which returns a new object
 * by shared pointer. None of the classes adds a data member, so a setter does not change what a
 * later getter answers.
 */
#include "Game/Services/TriggerMapBuildings.h"
#include "Game/Services/TriggerQuestSink.h"
#include "Game/Services/TriggerStatistics.h"
#include "Game/Services/TriggerTutorialSink.h"

namespace game
{
namespace
{

class CTriggerQuestSinkDouble final : public ITriggerQuestSink
{
public:
    // Null is the answer for any argument, so code run against this double takes its not-found
    // path.
    std::shared_ptr<ITriggerQuest> FindQuest(std::string_view) override { return nullptr; }
    TriggerQuestList GetQuests() override { return {}; }
    TriggerQuestList GetQuestLines() override { return {}; }
    // The callback is never invoked, which agrees with the empty lists the other queries return.
    void ForEachQuestFor(std::string_view, std::string_view,
                         const std::function<void(ITriggerQuest&)>&) override
    {
    }
    TriggerQuestList GetActiveQuests() override { return {}; }
    bool IsActiveListChanged() override { return false; }
    // The flag is dropped: IsActiveListChanged still answers false after a call with true.
    void SetActiveListChanged(bool) override {}
    bool IsPromotionPending() override { return false; }
    void SetPromotionPending(bool) override {}
    void PromoteWaitingQuests() override {}
};

class CTriggerTutorialSinkDouble final : public ITriggerTutorialSink
{
public:
    void PostMessage(const TriggerTutorialMessage&) override {}
    bool HasListeners() override { return false; }
    bool IsActive() override { return false; }
};

class CTriggerMapBuildingsDouble final : public ITriggerMapBuildings
{
public:
    std::vector<TriggerHouseView> GetHouses() override { return {}; }
    std::vector<TriggerHouseView> GetGoalHouses() override { return {}; }
    bool IsBlockerUnblocked(const std::string&) override { return false; }
    std::vector<TriggerArtefactRequirement> GetArtefactRequirements() override { return {}; }
    bool HasBuilding(const std::string&) override { return false; }
    bool HasOccupier(const std::string&) override { return false; }
    bool IsOccupied(const std::string&) override { return false; }
    // Nothing is recorded, so IsOccupied and HasOccupier stay false after this call.
    void Occupy(const std::string&, const std::string&) override {}
};

class CTriggerStatisticsDouble final : public ITriggerStatistics
{
public:
    void SendQuestEvent(std::string_view, std::string_view, bool, bool) override {}
};

} // namespace

std::shared_ptr<ITriggerQuestSink> ITriggerQuestSink::CreateDouble()
{
    return std::make_shared<CTriggerQuestSinkDouble>();
}

std::shared_ptr<ITriggerTutorialSink> ITriggerTutorialSink::CreateDouble()
{
    return std::make_shared<CTriggerTutorialSinkDouble>();
}

std::shared_ptr<ITriggerMapBuildings> ITriggerMapBuildings::CreateDouble()
{
    return std::make_shared<CTriggerMapBuildingsDouble>();
}

std::shared_ptr<ITriggerStatistics> ITriggerStatistics::CreateDouble()
{
    return std::make_shared<CTriggerStatisticsDouble>();
}

} // namespace game
