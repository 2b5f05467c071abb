#pragma once
// Recording stand-ins for what the trigger manager reaches through the game's service seam: the
// quests (a sink with scriptable quests and quest lines), the tutorial, the current map's buildings,
// the quest statistics and the save manager. Every recorder appends to one shared journal, so a test
// can check the order of calls across them. Header-only: tests that use it link game_services.

#include "Game/Services/SaveManager.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/TriggerMapBuildings.h"
#include "Game/Services/TriggerQuestSink.h"
#include "Game/Services/TriggerStatistics.h"
#include "Game/Services/TriggerTutorialSink.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace testing_support
{

// One line per call: "quest q1 amount get_resource wood 3", "tutorial type=get_resource id=wood", ...
struct TriggerJournal
{
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    // Lines starting with the prefix, in order.
    std::vector<std::string> With(const std::string& prefix) const
    {
        // A plain text prefix, not a word match: "quest q1" also picks up the lines of q10, while
        // "quest q1 " with the trailing space does not. An empty prefix returns every line, and a
        // line shorter than the prefix never matches.
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.compare(0, prefix.size(), prefix) == 0)
                out.push_back(l);
        return out;
    }
};

// A quest or a quest line, told apart only by the flag given at construction. Events are written
// down but change nothing: available and complete keep the values the test gave them, so a quest
// never completes by itself.
class TriggerRecordingQuest final : public game::ITriggerQuest
{
public:
    TriggerRecordingQuest(TriggerJournal& journal, std::string id, std::string lineId = {}, bool line = false)
        : m_Journal(journal), m_Id(std::move(id)), m_LineId(std::move(lineId)), m_Line(line)
    {
    }
    std::string GetId() const override { return m_Id; }
    std::string GetLineId() const override { return m_LineId; }
    bool IsQuestLine() const override { return m_Line; }
    bool IsAvailable() const override { return available; }
    bool IsComplete() const override { return complete; }
    void OnEvent(std::string_view name, std::string_view id) override
    {
        m_Journal.Add("quest " + m_Id + " event " + std::string(name) + " " + std::string(id));
    }
    void OnEventAmount(std::string_view name, std::string_view id, int amount) override
    {
        m_Journal.Add("quest " + m_Id + " amount " + std::string(name) + " " + std::string(id) + " " +
                      std::to_string(amount));
    }
    void OnEventValue(std::string_view name, std::string_view id, int value) override
    {
        m_Journal.Add("quest " + m_Id + " value " + std::string(name) + " " + std::string(id) + " " +
                      std::to_string(value));
    }
    void RefreshCollectConditions() override
    {
        // Recorded before the hook runs, so whatever onRefresh causes appears in the journal after
        // this line. The hook lets a test change state in the middle of a refresh, for example by
        // setting complete.
        m_Journal.Add("quest " + m_Id + " refresh");
        if (onRefresh)
            onRefresh();
    }

    bool available = false;
    bool complete = false;
    std::function<void()> onRefresh;

private:
    // Held by reference: the journal must outlive the quest, including copies of its shared
    // pointer that a test or the code under test keeps.
    TriggerJournal& m_Journal;
    std::string m_Id;
    std::string m_LineId;
    bool m_Line;
};

// Quests and quest lines live in separate lists, and active is a third list that the test fills
// itself. AddQuest and AddQuestLine do not touch active or listChanged, so a quest that should
// count as active has to be pushed there as well. The returned pointer is the same object the sink
// serves, so later changes through it are seen by the code under test.
class TriggerRecordingQuestSink final : public game::ITriggerQuestSink
{
public:
    explicit TriggerRecordingQuestSink(TriggerJournal& journal) : m_Journal(journal) {}

    std::shared_ptr<TriggerRecordingQuest> AddQuest(const std::string& id, const std::string& lineId = {})
    {
        auto quest = std::make_shared<TriggerRecordingQuest>(m_Journal, id, lineId);
        quests.push_back(quest);
        return quest;
    }
    std::shared_ptr<TriggerRecordingQuest> AddQuestLine(const std::string& id)
    {
        // The line id stays empty here, because the quest is itself the line; only the last
        // argument marks it as one.
        auto line = std::make_shared<TriggerRecordingQuest>(m_Journal, id, std::string(), true);
        lines.push_back(line);
        return line;
    }

    std::shared_ptr<game::ITriggerQuest> FindQuest(std::string_view id) override
    {
        // Quests are searched before quest lines, so a quest wins when both use the same id. The
        // braces copy the two lists but only their shared pointers, so the result is still the
        // registered object. The active list is not searched.
        for (const auto& list : {quests, lines})
            for (const auto& quest : list)
                if (quest->GetId() == id)
                    return quest;
        return nullptr;
    }
    game::TriggerQuestList GetQuests() override { return {quests.begin(), quests.end()}; }
    game::TriggerQuestList GetQuestLines() override { return {lines.begin(), lines.end()}; }
    // The recording quests hold no conditions: every one hears every event.
    void ForEachQuestFor(std::string_view, std::string_view,
                         const std::function<void(game::ITriggerQuest&)>& visit) override
    {
        // A snapshot is visited rather than the lists themselves: a visit that adds a quest cannot
        // invalidate this loop, and the added quest is first visited on the next call. Quests come
        // before quest lines, which fixes the order of their journal lines.
        game::TriggerQuestList all(quests.begin(), quests.end());
        all.insert(all.end(), lines.begin(), lines.end());
        for (const auto& quest : all)
            visit(*quest);
    }
    game::TriggerQuestList GetActiveQuests() override { return {active.begin(), active.end()}; }
    bool IsActiveListChanged() override { return listChanged; }
    void SetActiveListChanged(bool changed) override { listChanged = changed; }
    bool IsPromotionPending() override { return promotionPending; }
    void SetPromotionPending(bool pending) override { promotionPending = pending; }
    // Only noted: no quest moves into active and promotionPending keeps its value, so a test that
    // needs the effects of a promotion sets them itself.
    void PromoteWaitingQuests() override { m_Journal.Add("promote"); }

    std::vector<std::shared_ptr<TriggerRecordingQuest>> quests;
    std::vector<std::shared_ptr<TriggerRecordingQuest>> lines;
    std::vector<std::shared_ptr<TriggerRecordingQuest>> active;
    bool listChanged = false;
    bool promotionPending = false;

private:
    TriggerJournal& m_Journal;
};

class TriggerRecordingTutorial final : public game::ITriggerTutorialSink
{
public:
    explicit TriggerRecordingTutorial(TriggerJournal& journal) : m_Journal(journal) {}
    void PostMessage(const game::TriggerTutorialMessage& message) override
    {
        // Builds one line from the whole message, with the pairs in the message's own iteration
        // order. A message without pairs is recorded as just "tutorial".
        std::string line = "tutorial";
        for (const auto& [name, value] : message)
            line += " " + name + "=" + value;
        m_Journal.Add(line);
    }
    // Fixed to true and independent of active, so listeners are reported even while the tutorial
    // is inactive.
    bool HasListeners() override { return true; }
    bool IsActive() override { return active; }
    bool active = false;

private:
    TriggerJournal& m_Journal;
};

// The queries answer from the public containers and leave no journal line; only Occupy is
// recorded. The containers are not checked against each other, so a building can be occupied
// without being listed in buildings.
class TriggerScriptedMap final : public game::ITriggerMapBuildings
{
public:
    explicit TriggerScriptedMap(TriggerJournal& journal) : m_Journal(journal) {}
    std::vector<game::TriggerHouseView> GetHouses() override { return houses; }
    std::vector<game::TriggerHouseView> GetGoalHouses() override { return goalHouses; }
    bool IsBlockerUnblocked(const std::string& blocker) override { return unblocked.count(blocker) != 0; }
    std::vector<game::TriggerArtefactRequirement> GetArtefactRequirements() override { return requirements; }
    bool HasBuilding(const std::string& building) override { return buildings.count(building) != 0; }
    bool HasOccupier(const std::string& occupier) override { return occupiers.count(occupier) != 0; }
    bool IsOccupied(const std::string& building) override { return occupied.count(building) != 0; }
    void Occupy(const std::string& building, const std::string& occupier) override
    {
        m_Journal.Add("occupy " + building + " " + occupier);
        // Makes IsOccupied true for this building from now on, and a second call replaces the
        // occupier. HasOccupier reads the separate occupiers set, which this does not change.
        occupied[building] = occupier;
    }

    std::vector<game::TriggerHouseView> houses;
    std::vector<game::TriggerHouseView> goalHouses;
    std::set<std::string> unblocked;
    std::vector<game::TriggerArtefactRequirement> requirements;
    std::set<std::string> buildings;
    std::set<std::string> occupiers;
    std::map<std::string, std::string> occupied;

private:
    TriggerJournal& m_Journal;
};

class TriggerRecordingStatistics final : public game::ITriggerStatistics
{
public:
    explicit TriggerRecordingStatistics(TriggerJournal& journal) : m_Journal(journal) {}
    void SendQuestEvent(std::string_view questId, std::string_view lineId, bool isQuestLine,
                        bool started) override
    {
        // A finished quest q1 of line l1 gives "stat quest_end q1 line=l1", and a started quest
        // line gives "stat quest_start l1 line= is_line" when its line id is empty. The "line="
        // part is written even then, so expected texts must include it.
        m_Journal.Add(std::string("stat ") + (started ? "quest_start " : "quest_end ") +
                      std::string(questId) + " line=" + std::string(lineId) +
                      (isQuestLine ? " is_line" : ""));
    }

private:
    TriggerJournal& m_Journal;
};

class TriggerRecordingSaves final : public game::ISaveManager
{
public:
    explicit TriggerRecordingSaves(TriggerJournal& journal) : m_Journal(journal) {}
    void StoreSessionSaveId() override { m_Journal.Add("save"); }

private:
    TriggerJournal& m_Journal;
};

// Every stand-in above, installed for the life of the object.
struct TriggerSinks
{
    TriggerJournal journal;
    std::shared_ptr<TriggerRecordingQuestSink> quests = std::make_shared<TriggerRecordingQuestSink>(journal);
    std::shared_ptr<TriggerRecordingTutorial> tutorial = std::make_shared<TriggerRecordingTutorial>(journal);
    std::shared_ptr<TriggerScriptedMap> map = std::make_shared<TriggerScriptedMap>(journal);
    std::shared_ptr<TriggerRecordingStatistics> statistics =
        std::make_shared<TriggerRecordingStatistics>(journal);
    std::shared_ptr<TriggerRecordingSaves> saves = std::make_shared<TriggerRecordingSaves>(journal);

    game::CScopedService<game::ITriggerQuestSink> questsScope{quests};
    game::CScopedService<game::ITriggerTutorialSink> tutorialScope{tutorial};
    game::CScopedService<game::ITriggerMapBuildings> mapScope{map};
    game::CScopedService<game::ITriggerStatistics> statisticsScope{statistics};
    game::CScopedService<game::ISaveManager> savesScope{saves};
};

} // namespace testing_support
