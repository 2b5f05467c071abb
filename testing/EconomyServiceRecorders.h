/*
 * Gives economy code a set of services that a test can script and observe. The recording classes
 * turn calls into lines of an EconomyJournal, while the scripted ones answer from public fields
 * and write no line. EconomyServices builds them on one journal and registers them through scoped
 * objects, so a test creates it first, sets the fields, runs the code and then checks the lines.
 * The recorders hold the journal by reference and must not be used after it is gone.
 */
#pragma once
// Recording and scriptable stand-ins for the services the economy reaches through the game's service
// seam: triggers, quests, the save manager, statistics, the map's chest and boosters, the hint code
// and the info window. Every recorder appends to one shared journal, so a test can check the order
// of calls across services. Header-only: tests that use it link game_services.

#include "Game/Services/EconomyHints.h"
#include "Game/Services/EconomyMap.h"
#include "Game/Services/EconomyWindows.h"
#include "Game/Services/QuestManager.h"
#include "Game/Services/SaveManager.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/Statistics.h"
#include "Game/Services/TriggerManager.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace testing_support
{

// The calls seen, one line each ("save", "get_resource wood 10", "stat artifacts q1 idol 3 0" ...).
struct EconomyJournal
{
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    // Matches whole lines: counting "get_resource wood 1" does not take in "get_resource wood 10".
    size_t Count(const std::string& line) const
    {
        size_t n = 0;
        for (const std::string& l : lines)
            n += l == line;
        return n;
    }
    // Lines starting with the prefix, in order.
    std::vector<std::string> With(const std::string& prefix) const
    {
        // The match is plain text, so the prefix "get_resource wood 1" also takes "get_resource
        // wood 10". A line shorter than the prefix compares unequal and is left out.
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.compare(0, prefix.size(), prefix) == 0)
                out.push_back(l);
        return out;
    }
};

// The amount ends the line, so OnGetResource("wood", 10) adds "get_resource wood 10";
// OnArtefactCollected has no amount and ends with the name.
class EconomyRecordingTriggers final : public game::ITriggerManager
{
public:
    explicit EconomyRecordingTriggers(EconomyJournal& journal) : m_Journal(journal) {}
    void OnGetResource(std::string_view name, int amount) override
    {
        m_Journal.Add("get_resource " + std::string(name) + " " + std::to_string(amount));
    }
    void OnGetArtifact(std::string_view name, int amount) override
    {
        m_Journal.Add("get_artifact " + std::string(name) + " " + std::to_string(amount));
    }
    void OnArtefactCollected(std::string_view name) override
    {
        m_Journal.Add("collected " + std::string(name));
    }

private:
    EconomyJournal& m_Journal;
};

// The available and complete sets are not linked, so a test that wants a quest in both adds it to
// both. Ids are turned into std::string because lookup in these sets does not take a string_view.
class EconomyScriptedQuests final : public game::IQuestManager
{
public:
    bool IsQuestAvailable(std::string_view id) const override
    {
        return available.count(std::string(id)) != 0;
    }
    bool IsQuestComplete(std::string_view id) const override { return complete.count(std::string(id)) != 0; }
    std::string GetCurrentStoryQuestId() const override { return storyQuest; }
    std::set<std::string> GetBalanceModeArtefacts(std::string_view scene) const override
    {
        // Uses find because operator[] would not compile in a const method; a scene without an
        // entry gives an empty set.
        auto it = balanceDrops.find(std::string(scene));
        return it != balanceDrops.end() ? it->second : std::set<std::string>{};
    }
    int GetRewardedHearts() const override { return rewardedHearts; }

    std::set<std::string> available;
    std::set<std::string> complete;
    std::string storyQuest = "no_quest";
    std::map<std::string, std::set<std::string>> balanceDrops;
    int rewardedHearts = 0;
};

class EconomyRecordingSaves final : public game::ISaveManager
{
public:
    explicit EconomyRecordingSaves(EconomyJournal& journal) : m_Journal(journal) {}
    void StoreSessionSaveId() override { m_Journal.Add("save"); }

private:
    EconomyJournal& m_Journal;
};

// Lines "stat <sender> <arguments...>" with the parts last.
class EconomyRecordingStatistics final : public game::IStatistics
{
public:
    explicit EconomyRecordingStatistics(EconomyJournal& journal) : m_Journal(journal) {}
    void SendGemsSpent(std::string_view c, std::string_view k, std::string_view e, int promo,
                       int real) override
    {
        Add("gems", {c, k, e}, promo, real);
    }
    void SendItemGemsSpent(std::string_view e, int promo, int real) override
    {
        Add("item", {e}, promo, real);
    }
    void SendDecorGemsSpent(std::string_view e, std::string_view k, int promo, int real) override
    {
        Add("decor", {e, k}, promo, real);
    }
    void SendArtifactsGemsSpent(std::string_view c, std::string_view e, int promo, int real) override
    {
        Add("artifacts", {c, e}, promo, real);
    }
    void SendArtefactUpgradeGemsSpent(std::string_view c, std::string_view e, int promo, int real) override
    {
        Add("art_upgrade", {c, e}, promo, real);
    }
    void SendHintArtifactsGemsSpent(std::string_view c, bool upgraded, std::string_view e, int promo,
                                    int real) override
    {
        // The flag becomes a word between the texts: ("q1", true, "idol", 3, 0) gives "stat
        // hint_artifacts q1 upgraded idol 3 0".
        Add("hint_artifacts", {c, upgraded ? "upgraded" : "plain", e}, promo, real);
    }
    void SendOccupiersGemsSpent(std::string_view c, std::string_view e, int promo, int real) override
    {
        Add("occupiers", {c, e}, promo, real);
    }
    void SendGemsSpentDetailed(std::string_view c1, std::string_view c2, std::string_view e, int promo,
                               int real) override
    {
        Add("detailed", {c1, c2, e}, promo, real);
    }
    void SendBoosterGemsSpent(std::string_view e, int promo, int real) override
    {
        Add("booster", {e}, promo, real);
    }
    void SendHogBoostersGemsSpent(std::string_view c, std::string_view e, int promo, int real) override
    {
        Add("hog_boosters", {c, e}, promo, real);
    }
    void SendLackResource(std::string_view detail) override
    {
        // This sender has no amounts, so it bypasses Add, which would end the line with two
        // numbers.
        m_Journal.Add("stat lack_resource_adv " + std::string(detail));
    }

private:
    // Writes the sender word, the texts in the order listed, then promo and real:
    // SendDecorGemsSpent("chair", "room", 2, 5) gives "stat decor chair room 2 5". An empty text
    // still adds its space, so the line then has two in a row. The views are copied into the line
    // before the call returns, so the caller's text need not live longer.
    void Add(const char* sender, std::initializer_list<std::string_view> args, int promo, int real)
    {
        std::string line = std::string("stat ") + sender;
        for (std::string_view a : args)
            line += " " + std::string(a);
        m_Journal.Add(line + " " + std::to_string(promo) + " " + std::to_string(real));
    }
    EconomyJournal& m_Journal;
};

class EconomyScriptedMapBoosters final : public game::IEconomyMapBoosters
{
public:
    std::shared_ptr<const game::MapBoosterRecord> FindActiveByType(int type) const override
    {
        // The first active record of the type in list order wins, so the order in records matters
        // when several match. Entries must not be null, since they are dereferenced here.
        for (const auto& record : records)
            if (record->type == type && record->active)
                return record;
        return nullptr;
    }
    std::shared_ptr<const game::MapBoosterRecord> FindBooster(std::string_view id) const override
    {
        // Unlike FindActiveByType this also returns inactive records, so the caller has to look at
        // the active flag itself.
        for (const auto& record : records)
            if (record->id == id)
                return record;
        return nullptr;
    }
    // Lookups hand out pointers to these same records, so a change the test makes here shows in a
    // record the code already holds.
    std::vector<std::shared_ptr<game::MapBoosterRecord>> records;
};

class EconomyScriptedMap final : public game::IEconomyMap
{
public:
    std::optional<game::EconomyChestView> GetCurrentChest() const override { return chest; }
    std::set<std::string> GetChestDropArtefacts(std::string_view scene) const override
    {
        // Drops depend on the chest: with no chest, or one in another mode, the set is empty even
        // if chestDrops lists the scene.
        if (!chest || chest->mode != game::kChestModeOpen)
            return {};
        auto it = chestDrops.find(std::string(scene));
        return it != chestDrops.end() ? it->second : std::set<std::string>{};
    }
    // Returns the shared boosters object and not a new one per call, so records the test puts
    // there are what the economy finds.
    std::shared_ptr<game::IEconomyMapBoosters> CreateMapBoosterManager() override { return boosters; }

    std::optional<game::EconomyChestView> chest;
    std::map<std::string, std::set<std::string>> chestDrops;
    std::shared_ptr<EconomyScriptedMapBoosters> boosters = std::make_shared<EconomyScriptedMapBoosters>();
};

// The hint code: `init` runs for every hint part built (the test sets search mode or level there).
class EconomyScriptedHints final : public game::IEconomyHints
{
public:
    void InitHint(game::CHogHint& hint, const game::HintAdditionalInfoDescr& description) override
    {
        // Counted even when init is empty, so a test can check the number of hint parts without
        // supplying a function.
        ++initCount;
        if (init)
            init(hint, description);
    }
    std::shared_ptr<game::CHogHint> CreateFenrikHint() override
    {
        ++fenrikCount;
        // Without a fenrik function the caller gets a null pointer, and the call is still counted.
        return fenrik ? fenrik() : nullptr;
    }

    std::function<void(game::CHogHint&, const game::HintAdditionalInfoDescr&)> init;
    std::function<std::shared_ptr<game::CHogHint>()> fenrik;
    int initCount = 0;
    int fenrikCount = 0;
};

// The arguments of one ShowInfoWindow call. The image and message are copies, but parent is
// borrowed and may be gone when the test reads it.
struct EconomyInfoWindowCall
{
    ob::gui::CWindow* parent = nullptr;
    int titleId = 0;
    std::string image;
    ob::WString message;
};

class EconomyRecordingWindows final : public game::IEconomyWindows
{
public:
    explicit EconomyRecordingWindows(EconomyJournal& journal) : m_Journal(journal) {}
    ob::gui::CWindow* ShowInfoWindow(ob::gui::CWindow* parent, int titleId, const std::string& image,
                                     const ob::WString& message) override
    {
        // The line leaves out the parent and the message, which a test finds in calls: title 5
        // with image "gem" gives "info_window 5 gem".
        m_Journal.Add("info_window " + std::to_string(titleId) + " " + image);
        calls.push_back({parent, titleId, image, message});
        return answer;
    }
    std::vector<EconomyInfoWindowCall> calls;
    // What ShowInfoWindow returns; null until the test sets it.
    ob::gui::CWindow* answer = nullptr;

private:
    EconomyJournal& m_Journal;
};

// Every stand-in above, installed for the life of the object.
struct EconomyServices
{
    // Must stay the first member: members are built in declaration order and the recorders below
    // bind a reference to it. Destruction runs in reverse, so the journal also outlasts these
    // members. A recorder pointer copied out and kept longer than this object would refer to a
    // dead journal.
    EconomyJournal journal;
    std::shared_ptr<EconomyRecordingTriggers> triggers = std::make_shared<EconomyRecordingTriggers>(journal);
    std::shared_ptr<EconomyScriptedQuests> quests = std::make_shared<EconomyScriptedQuests>();
    std::shared_ptr<EconomyRecordingSaves> saves = std::make_shared<EconomyRecordingSaves>(journal);
    std::shared_ptr<EconomyRecordingStatistics> statistics =
        std::make_shared<EconomyRecordingStatistics>(journal);
    std::shared_ptr<EconomyScriptedMap> map = std::make_shared<EconomyScriptedMap>();
    std::shared_ptr<EconomyScriptedHints> hints = std::make_shared<EconomyScriptedHints>();
    std::shared_ptr<EconomyRecordingWindows> windows = std::make_shared<EconomyRecordingWindows>(journal);

    // The scopes follow the services because each is built from a pointer that must already be
    // set. They are also destroyed first, while the services and the journal still exist.
    game::CScopedService<game::ITriggerManager> triggersScope{triggers};
    game::CScopedService<game::IQuestManager> questsScope{quests};
    game::CScopedService<game::ISaveManager> savesScope{saves};
    game::CScopedService<game::IStatistics> statisticsScope{statistics};
    game::CScopedService<game::IEconomyMap> mapScope{map};
    game::CScopedService<game::IEconomyHints> hintsScope{hints};
    game::CScopedService<game::IEconomyWindows> windowsScope{windows};
};

} // namespace testing_support
