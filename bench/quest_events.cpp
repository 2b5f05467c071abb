// 1,000 game events (resources, artefacts and hidden-object searches, in a fixed seeded mix) fed by
// the trigger manager through 200 triggers and 50 quests of the quest manager, the tutorial sink
// empty; against a plain loop over the same conditions that matches each event by type and id and
// advances the progress. Both sides answer the sum of every condition's progress (and the number of
// conditions), taken after the unit outside the timed window. The target is a time ratio of 2 or less.

#include "Game/Quests/CQuestManager.h"
#include "Game/Quests/QuestServices.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/TriggerQuestSink.h"
#include "Game/State/Classes/CQuestsListState.h"
#include "Game/State/Classes/CTriggersState.h"
#include "Game/State/Classes/QuestState.h"
#include "Game/Triggers/CTriggerManager.h"
#include "Game/Triggers/SkipCosts.h"
#include "bench/Interleaved.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr int kTriggers = 200;
constexpr int kQuests = 50;
constexpr int kEvents = 1000;
// Never reached: every condition keeps counting for the whole run.
constexpr int kAmount = 1000000000;

// Conditions and events draw their ids from these same pools, which is why events find conditions
// to advance. The strings also go into XML attributes unescaped, so a new id must not contain
// quotes, ampersands or angle brackets.
const char* const kResources[] = {"wood", "food", "gold", "fire", "energy"};
const char* const kArtefacts[] = {"rake", "trowel", "seed_bag", "lens", "coin", "feather", "can", "key"};
const char* const kPlaces[] = {"hog_library", "hog_garden", "hog_cellar",
                               "hog_tower",   "hog_mill",   "hog_barn"};

// Selects the feeder call on one side and the condition types to match on the other. Both switches
// in main need a case for a new kind.
enum class Kind
{
    Resource,
    Artefact,
    Hog,
};

struct Event
{
    Kind kind;
    std::string id;
    // Ranges from 1 to 5 for resources and 1 to 3 for artefacts. It is 1 for searches, where
    // neither side reads it.
    int amount;
};

// One condition of the plain loop.
struct Plain
{
    std::string type;
    std::string id;
    // The cap that progress is clamped to, not a step.
    int amount;
    int progress = 0;
};

// The common source of both sides: it is written out as XML for the managers and copied into a
// Plain record for the loop, so the two work on identical conditions.
struct ConditionSpec
{
    std::string type;
    std::string id;
};

// The array size is deduced, so the index stays below N when a pool grows or shrinks. The result
// points to a string literal and stays valid for the whole run.
template <size_t N> const char* Pick(const char* const (&names)[N], std::mt19937& random)
{
    return names[random() % N];
}

// Draws the type first, each with about one chance in four, then an id from the pool that suits
// it. The type strings must equal those the plain loop passes to advance, or the two digests drift
// apart.
ConditionSpec RandomCondition(std::mt19937& random)
{
    switch (random() % 4)
    {
    case 0:
        return {"get_resource", Pick(kResources, random)};
    case 1:
        return {"get_artifact", Pick(kArtefacts, random)};
    case 2:
        return {"spend_artifact", Pick(kArtefacts, random)};
    default:
        return {"hog_search", Pick(kPlaces, random)};
    }
}

// Two conditions of distinct types per owner, so no two of one owner share a saved state.
std::vector<ConditionSpec> OwnerConditions(std::mt19937& random)
{
    ConditionSpec first = RandomCondition(random);
    ConditionSpec second = RandomCondition(random);
    // Only the second condition is drawn again. If both come out as hog_search, the second is
    // replaced until its type differs, even when the two places were already different.
    while (second.type == first.type)
        second = RandomCondition(random);
    return {first, second};
}

std::string ConditionsXml(const std::vector<ConditionSpec>& conditions)
{
    std::string xml;
    for (const ConditionSpec& c : conditions)
        xml += "<c type=\"" + c.type + "\" id=\"" + c.id + "\" amount=\"" + std::to_string(kAmount) + "\"/>";
    return xml;
}

boost::shared_ptr<ob::core::CSettingsGroup> Parse(const std::string& xml)
{
    // The declaration is added here, so callers pass just the root element.
    const std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + xml;
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    if (!document->ReadXml(text.data(), text.size()))
        std::fprintf(stderr, "the generated XML does not read\n");
    return document;
}

// Folds two numbers into one so that a difference in either shows. A sum of 5 over 3 conditions
// gives 5 * 1000003 + 3 = 5000018. Overflow wraps in unsigned arithmetic, the same way on both
// sides.
uint64_t Mix(uint64_t sum, uint64_t count)
{
    return sum * 1000003u + count;
}

} // namespace

int main(int argc, char** argv)
{
    ob::diag::CLog quiet(ob::fs::CPath::FromUtf8(""));
    ob::diag::CLog::ReplaceInstance(&quiet);
    game::CSkipCosts::Set(game::CSkipCosts());
    const game::CScopedService<game::ITriggerQuestSink> sink(game::MakeTriggerQuestSink());

    // The fixed seed repeats the same workload on each run. Triggers, quests and events draw from
    // this one generator in that order, so an added or moved draw changes everything generated
    // after it.
    std::mt19937 random(20261219);
    std::vector<std::vector<ConditionSpec>> triggerConditions;
    std::vector<std::vector<ConditionSpec>> questConditions;
    std::string triggersXml = "<triggers>";
    for (int t = 0; t < kTriggers; ++t)
    {
        // The specs are kept beside the XML because the baseline is built from them later.
        triggerConditions.push_back(OwnerConditions(random));
        triggersXml += "<trigger id=\"t" + std::to_string(t) + "\"><complete_conditions>" +
                       ConditionsXml(triggerConditions.back()) + "</complete_conditions></trigger>";
    }
    triggersXml += "</triggers>";
    std::string questsXml = "<quests>";
    for (int q = 0; q < kQuests; ++q)
    {
        questConditions.push_back(OwnerConditions(random));
        questsXml += "<quest id=\"q" + std::to_string(q) + "\"><complete_conditions>" +
                     ConditionsXml(questConditions.back()) + "</complete_conditions></quest>";
    }
    questsXml += "</quests>";
    // Parsed once here. Each preparation loads the managers again from these two documents.
    const auto triggersDocument = Parse(triggersXml);
    const auto questsDocument = Parse(questsXml);

    std::vector<Event> events;
    for (int e = 0; e < kEvents; ++e)
    {
        switch (random() % 3)
        {
        case 0:
            // The braces evaluate left to right, so the id is drawn before the amount whatever the
            // compiler. The remainder 0 to 4 plus 1 gives 1 to 5.
            events.push_back({Kind::Resource, Pick(kResources, random), static_cast<int>(random() % 5 + 1)});
            break;
        case 1:
            events.push_back({Kind::Artefact, Pick(kArtefacts, random), static_cast<int>(random() % 3 + 1)});
            break;
        default:
            events.push_back({Kind::Hog, Pick(kPlaces, random), 1});
            break;
        }
    }

    // Ours: fresh states, triggers and quests before each unit; every quest enabled, so all 50 are
    // available and count.
    std::unique_ptr<game::CTriggersState> triggerStates;
    // Held outside the preparation lambda because the managers are loaded with references to these
    // states and need them during the timed unit and the digest.
    std::unique_ptr<game::CQuestsListState> questStates;
    game::CTriggerManager& triggers = game::CTriggerManager::Instance();
    game::CQuestManager& quests = game::CQuestManager::Instance();
    const auto prepare = [&]
    {
        // Clearing comes first: the assignments below destroy the previous states, which the old
        // triggers and quests were loaded with.
        triggers.Clear();
        quests.Clear();
        triggerStates = std::make_unique<game::CTriggersState>(nullptr, ob::ShortString("triggers_state"));
        questStates = std::make_unique<game::CQuestsListState>(nullptr, ob::ShortString("quests_state"));
        // Creates the states q0 to q49 and enables them before LoadQuests is given the list. The
        // ids must match those written into the quest XML.
        for (int q = 0; q < kQuests; ++q)
            questStates->GetQuestState(ob::ShortString(("q" + std::to_string(q)).c_str()))
                .m_Enabled.Set(true);
        triggers.LoadTriggers(*triggersDocument, *triggerStates);
        quests.LoadQuests(*questsDocument, *questStates);
        // Run here so that calls deferred during loading fall into the preparation and not into
        // the timed unit.
        triggers.RunDeferredCalls();
    };
    // Walks the conditions of all loaded triggers and quests. With everything loaded the count is
    // 200 * 2 + 50 * 2 = 500, so a condition lost in loading changes the digest even if its
    // progress would have been 0.
    const auto oursDigest = [&]
    {
        uint64_t sum = 0;
        uint64_t count = 0;
        for (const auto& trigger : triggers.GetTriggers())
            for (const auto& condition : trigger->GetCompleteConditions())
                sum += static_cast<uint64_t>(condition->GetProgress()), ++count;
        for (const auto& quest : quests.GetQuests())
            for (const auto& condition : quest->GetCompleteConditions())
                sum += static_cast<uint64_t>(condition->GetProgress()), ++count;
        return Mix(sum, count);
    };

    // The baseline: the same conditions as plain records.
    std::vector<Plain> plain;
    // Rebuilds the 500 records with progress back at 0, so no unit starts from the counts of the
    // one before. Triggers come before quests, though the sum does not depend on the order.
    const auto preparePlain = [&]
    {
        plain.clear();
        for (const auto* owners : {&triggerConditions, &questConditions})
            for (const auto& owner : *owners)
                for (const ConditionSpec& c : owner)
                    plain.push_back({c.type, c.id, kAmount});
    };
    // "spend_artifact" conditions match the event but only artefacts handed over count for them.
    const auto advance = [&](std::string_view type, std::string_view id, int amount, bool counts)
    {
        // Scans every record, with no index. The flag is tested last, so a call that does not
        // count still pays for the type and id comparisons. Progress cannot overflow: 1,000 events
        // of at most 5 add up to 5,000 at most.
        for (Plain& c : plain)
            if (c.type == type && c.id == id && counts)
                c.progress = std::min(c.amount, c.progress + amount);
    };
    const auto plainDigest = [&]
    {
        uint64_t sum = 0;
        for (const Plain& c : plain)
            sum += static_cast<uint64_t>(c.progress);
        return Mix(sum, plain.size());
    };

    bench::Comparisons comparisons(argc, argv);
    bench::Goal goal;
    goal.wall = 2;
    comparisons.Compare("1,000 game events through 200 triggers and 50 quests vs a plain matching loop",
                        {"CTriggerManager feeders",
                         [&]
                         {
                             // Replays the same event list in the same order as the plain loop.
                             for (const Event& event : events)
                             {
                                 switch (event.kind)
                                 {
                                 case Kind::Resource:
                                     triggers.OnGetResource(event.id, event.amount);
                                     break;
                                 case Kind::Artefact:
                                     triggers.OnGetArtifact(event.id, event.amount);
                                     break;
                                 case Kind::Hog:
                                     triggers.OnHogSearch(event.id);
                                     break;
                                 }
                             }
                             // The constant is only a placeholder answer; the progress itself is
                             // compared through the digest.
                             return uint64_t{0};
                         },
                         prepare,
                         {},
                         oursDigest},
                        {"plain loop",
                         [&]
                         {
                             for (const Event& event : events)
                             {
                                 switch (event.kind)
                                 {
                                 case Kind::Resource:
                                     advance("get_resource", event.id, event.amount, true);
                                     break;
                                 case Kind::Artefact:
                                     advance("get_artifact", event.id, event.amount, true);
                                     // An artefact event therefore costs two passes over the
                                     // records, while a resource or a search costs one.
                                     advance("spend_artifact", event.id, event.amount, false);
                                     break;
                                 case Kind::Hog:
                                     // The literal 1 stands for the single step of a search, as
                                     // OnHogSearch takes no amount.
                                     advance("hog_search", event.id, 1, true);
                                     break;
                                 }
                             }
                             return uint64_t{0};
                         },
                         preparePlain,
                         {},
                         plainDigest},
                        goal);
    // The managers are reached through Instance() and are not locals of main, so they are emptied
    // before the states they were loaded with are destroyed on return.
    triggers.Clear();
    quests.Clear();
    game::CSkipCosts::Reset();
    ob::diag::CLog::ReplaceInstance(nullptr);
    return comparisons.ExitCode();
}
