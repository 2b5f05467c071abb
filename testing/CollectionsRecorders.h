/*
 * Actions requested by the collection windows become text lines, while questions are answered from
 * public fields the test sets and leave no line. Both classes append to a vector that the test
 * owns and passes in, so screen and statistics calls keep their order relative to each other. That
 * vector must outlive both objects, which hold it by reference.
 */
#pragma once
// Stand-ins for the collection windows' seams: a scripted screen (which artefacts have a source, the
// fire cost, building clusters, the map window, the event screen and the round) that records what it
// is asked to do, and a recording statistics sender. Both write to one journal.

#include "Game/Services/CollectionsScreen.h"
#include "Game/Services/CollectionsStatistics.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace testing_support
{

class CollectionsScreenStandIn final : public game::ICollectionsScreen
{
public:
    explicit CollectionsScreenStandIn(std::vector<std::string>& journal) : m_Journal(journal) {}

    bool HasArtefactSource(const std::string& artefact) override { return sources.count(artefact) != 0; }
    void GoToArtefactSource(const std::string& artefact) override
    {
        m_Journal.push_back("go_to " + artefact);
    }
    void GoToArtefactSourceAfterClose(const std::string& artefact, ob::gui::CWindow* window) override
    {
        // The suffix tells the map window from another one: "idol" with the map gives
        // "go_to_after_close idol map". Two null pointers compare equal, so a null window while
        // mapWindow is unset also reads as the map.
        m_Journal.push_back("go_to_after_close " + artefact + (window == mapWindow ? " map" : " window"));
        lastWindow = window;
    }
    void GoToSuggestedHogEntry() override { m_Journal.push_back("go_to_hog_entry"); }
    int32_t GetFireCost() override { return fireCost; }
    bool GetBuildingCluster(const std::string& building, std::string& cluster) override
    {
        // An unknown building returns false and leaves cluster as the caller had it.
        const auto found = clusters.find(building);
        if (found == clusters.end())
            return false;
        cluster = found->second;
        return true;
    }
    ob::gui::CWindow* GetMapWindow() override { return mapWindow; }
    void UpdateArtefactsBadge() override { m_Journal.push_back("artefacts_badge"); }
    void UpdateHintsCountBadge() override { m_Journal.push_back("hints_badge"); }
    bool IsEventScreenOpen() override { return eventScreen; }
    void CloseEventScreen() override
    {
        m_Journal.push_back("close_event_screen");
        // IsEventScreenOpen answers false from here on, so code that asks again after closing sees
        // the change.
        eventScreen = false;
    }
    bool IsHogRoundOpen() override { return hogRound; }

    std::set<std::string> sources;
    int32_t fireCost = 0;
    std::map<std::string, std::string> clusters;
    ob::gui::CWindow* mapWindow = nullptr;
    // The window from the latest GoToArtefactSourceAfterClose. It is borrowed and may be gone when
    // the test looks, so compare the address and do not dereference it.
    ob::gui::CWindow* lastWindow = nullptr;
    bool eventScreen = false;
    bool hogRound = false;

private:
    std::vector<std::string>& m_Journal;
};

class CollectionsStatisticsRecorder final : public game::ICollectionsStatistics
{
public:
    explicit CollectionsStatisticsRecorder(std::vector<std::string>& journal) : m_Journal(journal) {}
    void SendBlockerGemsSpent(std::string_view q, std::string_view o, std::string_view i, int p,
                              int r) override
    {
        Add("blocker", q, o, i, p, r);
    }
    void SendGoalGemsSpent(std::string_view q, std::string_view o, std::string_view i, int p, int r) override
    {
        Add("goal", q, o, i, p, r);
    }
    void SendHouseGemsSpent(std::string_view q, std::string_view o, std::string_view i, int p, int r) override
    {
        Add("house", q, o, i, p, r);
    }
    void SendLightsBuyEvent(int count, std::string_view place, std::string_view resource) override
    {
        m_Journal.push_back("lights " + std::to_string(count) + " " + std::string(place) + " " +
                            std::string(resource));
    }
    void SendCollectionGemsSpent(std::string_view item, int p, int r) override
    {
        m_Journal.push_back("collection " + std::string(item) + " " + std::to_string(p) + " " +
                            std::to_string(r));
    }
    void SendEventHintGemsSpent(bool upgraded, std::string_view item, int p, int r) override
    {
        // The word "upgraded " carries its own trailing space, so the plain form has no gap:
        // "event hint idol 3 0" against "event hint upgraded idol 3 0".
        m_Journal.push_back(std::string("event hint ") + (upgraded ? "upgraded " : "") + std::string(item) +
                            " " + std::to_string(p) + " " + std::to_string(r));
    }
    void SendHintUpgradeGemsSpent(bool upgraded, std::string_view item, int p, int r) override
    {
        m_Journal.push_back(std::string("hint ") + (upgraded ? "upgraded " : "") + std::string(item) + " " +
                            std::to_string(p) + " " + std::to_string(r));
    }

private:
    // Builds the line for the blocker, goal and house senders with the arguments in the caller's
    // order: SendGoalGemsSpent("q1", "wall", "axe", 3, 0) gives "goal q1 wall axe 3 0". An empty
    // text still gets its separators, which leaves two spaces in a row.
    void Add(const char* kind, std::string_view q, std::string_view o, std::string_view i, int p, int r)
    {
        m_Journal.push_back(std::string(kind) + " " + std::string(q) + " " + std::string(o) + " " +
                            std::string(i) + " " + std::to_string(p) + " " + std::to_string(r));
    }
    std::vector<std::string>& m_Journal;
};

} // namespace testing_support
