#pragma once
// Stand-ins for the rewards' seams (Game/Services/RewardsMap.h, RewardsEvent.h): scripted
// answers set by the test, and a journal of every change they are asked to make. Header-only.

#include "Game/Economy/CFundElement.h"
#include "Game/Events/CEventArtefact.h"
#include "Game/Services/RewardsEvent.h"
#include "Game/Services/RewardsMap.h"
#include "Game/Services/ServiceRegistry.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace testing_support
{

struct RewardsJournal
{
    void Add(std::string line) { lines.push_back(std::move(line)); }
    std::vector<std::string> lines;
};

class RewardsScriptedMap final : public game::IRewardsMap
{
public:
    explicit RewardsScriptedMap(RewardsJournal& journal) : m_Journal(journal) {}

    game::CDropManager* GetCurrentMapDropManager() override { return mapManager; }
    const ob::gui::CBaseWidget* GetMapWindow() override { return mapWindow; }
    // A flag is true simply by being in the set; names the test didn't insert read as false.
    bool GetMapStateFlag(std::string_view name) override { return flags.count(std::string(name)) != 0; }
    bool IsVisitShown() override { return visitShown; }
    game::CDropManager* GetFriendMapDropManager() override { return friendManager; }
    const ob::gui::CBaseWidget* GetFriendMapScreen() override { return friendScreen; }
    // Succeeds just for names listed in decors. A refused name leaves no journal line, so a test
    // can tell a grant from an attempt by the journal as well as by the result.
    bool GrantDecor(std::string_view resourceName) override
    {
        const bool known = decors.count(std::string(resourceName)) != 0;
        if (known)
            m_Journal.Add("grant_decor " + std::string(resourceName));
        return known;
    }
    ob::gui::WidgetPtr GetDecorDropSlot() override { return decorSlot; }
    ob::gui::WidgetPtr FindQuestWidgetSpendingArtefact(std::string_view artefact) override
    {
        auto it = questWidgets.find(std::string(artefact));
        return it != questWidgets.end() ? it->second : ob::gui::WidgetPtr();
    }
    // Uses the same table as the widget lookup above, but tests for the key alone, so an entry
    // holding a null widget still accepts progress. With "key" listed, a count of 2 writes
    // "quest_progress key 2" and returns true; an unlisted artefact returns false and writes
    // nothing.
    bool AddQuestConditionProgress(std::string_view artefact, int32_t count) override
    {
        if (questWidgets.count(std::string(artefact)) == 0)
            return false;
        m_Journal.Add("quest_progress " + std::string(artefact) + " " + std::to_string(count));
        return true;
    }
    std::optional<ob::misc::FloatVector> GetMapBoosterTargetPosition(std::string_view booster) override
    {
        auto it = boosters.find(std::string(booster));
        // An unlisted booster gives nullopt, which differs from a listed one placed at the origin.
        return it != boosters.end() ? std::optional(it->second) : std::nullopt;
    }

    // The raw pointers among these fields are not owned: the test keeps their targets alive for as
    // long as code may ask for them. Null is the default answer.
    game::CDropManager* mapManager = nullptr;
    const ob::gui::CBaseWidget* mapWindow = nullptr;
    std::set<std::string> flags;
    bool visitShown = false;
    game::CDropManager* friendManager = nullptr;
    const ob::gui::CBaseWidget* friendScreen = nullptr;
    std::set<std::string> decors;
    ob::gui::WidgetPtr decorSlot;
    std::map<std::string, ob::gui::WidgetPtr> questWidgets;
    std::map<std::string, ob::misc::FloatVector> boosters;

private:
    RewardsJournal& m_Journal;
};

class RewardsRecordingEvent final : public game::IRewardsRunningEvent
{
public:
    explicit RewardsRecordingEvent(RewardsJournal& journal) : m_Journal(journal) {}
    void AddResource(const game::CGameResource& resource) override
    {
        // Name and count are copied into the line at the call, so later changes to the resource
        // don't alter the journal: "wood" with count 5 gives "event_resource wood 5".
        m_Journal.Add("event_resource " + std::string(resource.GetName().c_str()) + " " +
                      std::to_string(resource.GetCount()));
    }
    void AddScore(int32_t amount) override { m_Journal.Add("event_score " + std::to_string(amount)); }
    void AddArtefact(const game::CEventArtefact& artefact) override
    {
        m_Journal.Add("event_artefact " + std::string(artefact.GetName().c_str()) + " " +
                      std::to_string(artefact.GetCount()));
    }

private:
    RewardsJournal& m_Journal;
};

class RewardsScriptedEvents final : public game::IRewardsEvent
{
public:
    explicit RewardsScriptedEvents(RewardsJournal& journal) : m_Journal(journal) {}
    const ob::gui::CBaseWidget* GetEventScreen() override { return screen; }
    game::CDropManager* GetEventScreenDropManager() override { return screenManager; }
    void RefreshEventScreen() override { m_Journal.Add("event_screen_refresh"); }
    // Null stands for no running event; callers share ownership of the one returned.
    std::shared_ptr<game::IRewardsRunningEvent> GetRunningEvent() override { return running; }

    const ob::gui::CBaseWidget* screen = nullptr;
    game::CDropManager* screenManager = nullptr;
    std::shared_ptr<game::IRewardsRunningEvent> running;

private:
    RewardsJournal& m_Journal;
};

// Both stand-ins, installed for the life of the object.
struct RewardsServices
{
    RewardsJournal journal;
    std::shared_ptr<RewardsScriptedMap> map = std::make_shared<RewardsScriptedMap>(journal);
    std::shared_ptr<RewardsScriptedEvents> events = std::make_shared<RewardsScriptedEvents>(journal);

    // Calling it again swaps in a new event object but keeps the same journal, so earlier lines
    // remain. Code that holds on to the event must not use it once this struct is gone, since the
    // journal goes with it.
    void StartEvent() { events->running = std::make_shared<RewardsRecordingEvent>(journal); }

    // Placed after map and events because it is initialised from them, and therefore torn down
    // before them.
    game::CScopedService<game::IRewardsMap> mapScope{map};
    game::CScopedService<game::IRewardsEvent> eventsScope{events};
};

} // namespace testing_support
