// The game's installation of the built subsystems: the map pays through the funds holder, bought
// gems reach it, the economy's and the map's events reach the trigger manager, and a service
// installed earlier (a test's stand-in) stays; the events find their folder and the triggers and
// events reach the map model.

#include "Game/App/CGamePaths.h"
#include "Game/App/GameRegistrations.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Quests/CQuestManager.h"
#include "Game/Services/EventsFolder.h"
#include "Game/Services/EventsMapHogs.h"
#include "Game/Services/HogFriends.h"
#include "Game/Services/HogHintReports.h"
#include "Game/Services/MapServices.h"
#include "Game/Services/PurchaseGems.h"
#include "Game/Services/PurchaseSaveManager.h"
#include "Game/Services/QuestManager.h"
#include "Game/Services/SaveManager.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/TriggerMapBuildings.h"
#include "Game/Services/TriggerQuestSink.h"
#include "Game/Social/CPersonsRegistry.h"
#include "Game/State/Classes/CAllianceState.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/State/Classes/CQuestsListState.h"
#include "Game/State/Classes/CTriggerState.h"
#include "Game/Triggers/CTriggerManager.h"

#include "engine/core/CSettingsGroup.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Sums the gems it is handed and touches no funds holder, so a non-zero total proves that a call
// landed here and not in the game's own service.
class StandInGems : public game::IPurchaseGems
{
public:
    void AddRealGems(int amount) override { added += amount; }
    int added = 0;
};

// Counts the save requests. It has to be installed before the subsystems to be the save manager
// they keep.
class CountedSaves : public game::ISaveManager
{
public:
    void StoreSessionSaveId() override { ++stores; }
    int stores = 0;
};

// The registry and the funds holder are process-wide, so the fixture clears the registry on both
// sides of a test and destroys the holder afterwards. It does not reset the trigger manager, the
// quest manager or the persons registry; a test that uses those clears them itself.
class SubsystemServicesTest : public ::testing::Test
{
protected:
    void SetUp() override { game::CServiceRegistry::Instance().Clear(); }
    void TearDown() override
    {
        // Fixture members are destroyed only after TearDown, so the holder goes while the m_Funds
        // it loaded still exists.
        game::CFundsHolder::Destroy();
        game::CServiceRegistry::Instance().Clear();
    }
    // Builds the holder from a one-attribute config and loads the fixture's new funds state, so
    // the balance starts at initial_gems: Holder(10) reports 10 gems.
    game::CFundsHolder& Holder(int gems)
    {
        const std::string xml =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><game initial_gems=\"" + std::to_string(gems) + "\"/>";
        auto config = ob::core::CSettingsGroup::MakeEmpty();
        // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and this
        // function returns a reference.
        EXPECT_TRUE(config->ReadXml(xml.data(), xml.size()));
        game::CFundsHolder& holder = game::CFundsHolder::Create(config);
        holder.Load(m_Funds);
        return holder;
    }

    testing_support::TempDir m_Dir;
    // Must stay below m_Dir: members are built in declaration order and this path comes from
    // m_Dir. Destruction runs in reverse, so the capture ends before its directory object does.
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    game::CFundsState m_Funds{nullptr, ob::ShortString("funds_state")};
};

// Every interface of the game's services has its implementation once the subsystems have installed
// theirs; only the clock and the draws are the entry's, installed before (RunGame).
TEST_F(SubsystemServicesTest, EveryServiceIsInstalledWhenTheSubsystemsAreIn)
{
    game::InstallSubsystemServices();
    std::vector<std::string> missing;
    for (const std::string& name : game::CServiceRegistry::Instance().Uninstalled())
        if (name.rfind("game::", 0) == 0 && name != "game::IGameClock" && name != "game::IRandomSource")
            missing.push_back(name);
    // Comparing with an empty vector makes a failure print the names that lack an implementation.
    EXPECT_EQ(missing, std::vector<std::string>{});
}

// The holder is created after the services are installed, so the installation must not depend on a
// holder already being there.
TEST_F(SubsystemServicesTest, TheMapPaysThroughTheFundsHolder)
{
    game::InstallSubsystemServices();
    game::CFundsHolder& holder = Holder(10);
    const auto funds = game::Service<game::IMapFunds>();
    EXPECT_EQ(funds->GetGems(), 10);
    EXPECT_FALSE(funds->PayGems(11).m_Paid) << "all or nothing";
    EXPECT_EQ(holder.GetGems(), 10);
    const game::IMapFunds::GemPayment paid = funds->PayGems(4);
    EXPECT_TRUE(paid.m_Paid);
    // Only the sum is fixed. How the 4 gems divide between the two kinds is left open, so a change
    // in the spending order does not break this test.
    EXPECT_EQ(paid.m_Gems + paid.m_RealGems, 4);
    EXPECT_EQ(holder.GetGems(), 6);

    // The 6 gems left plus 5 bought make 11, read from the same holder the map paid through.
    game::Service<game::IPurchaseGems>()->AddRealGems(5);
    EXPECT_EQ(holder.GetGems(), 11);
}

// The map's payment for a boost leaves the save to the buyer, which saves once after it granted the
// boost (Buildings.ABoostPaysTheWholePriceOrNothing): a save between the two would hold the spend
// without the boost.
TEST_F(SubsystemServicesTest, TheMapsGemPaymentSavesNothingBeforeTheGrant)
{
    auto saves = std::make_shared<CountedSaves>();
    // This comes before InstallSubsystemServices, which leaves an installed service in place; in
    // the other order the counter would not be the one the subsystems kept.
    game::InstallService<game::ISaveManager>(saves);
    game::InstallSubsystemServices();
    game::CFundsHolder& holder = Holder(10);
    const auto funds = game::Service<game::IMapFunds>();
    EXPECT_TRUE(funds->PayGems(4).m_Paid);
    // After the first payment 6 gems are left, so 7 is refused. The zero count below therefore
    // covers a payment that succeeds and one that is refused.
    EXPECT_FALSE(funds->PayGems(7).m_Paid);
    EXPECT_EQ(holder.GetGems(), 6);
    EXPECT_EQ(saves->stores, 0);
}

// One trigger carries a condition from the economy and two from the map, so it completes only if
// both sources reach the same manager.
TEST_F(SubsystemServicesTest, TheEconomyAndTheMapFeedTheTriggerManager)
{
    game::InstallSubsystemServices();
    // The manager outlives a single test, so triggers left by another one are dropped before this
    // one is added.
    game::CTriggerManager::Instance().Clear();
    const std::string xml = R"(<?xml version="1.0"?><trigger id="t"><complete_conditions>)"
                            R"(<c type="get_resource" id="wood" amount="5"/><c type="open_cluster" id="02"/>)"
                            R"(<c type="pass_blocker" id="rock_01"/>)"
                            R"(</complete_conditions></trigger>)";
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    ASSERT_TRUE(document->ReadXml(xml.data(), xml.size()));
    game::CTriggerState state(nullptr, ob::ShortString("t"));
    const auto triggers = game::Service<game::IMapTriggers>();
    const auto trigger = triggers->CreateTrigger(*document->GetFirstChild(), state);
    ASSERT_NE(trigger, nullptr);
    triggers->AddTrigger(trigger);

    int completions = 0;
    trigger->ConnectCompleted([&] { ++completions; });

    Holder(0).AddResource(game::CGameResource("wood", 5));
    triggers->OnOpenCluster("02");
    // The wood and the cluster satisfy two of the three conditions; the trigger has to wait for
    // the blocker.
    EXPECT_FALSE(trigger->IsComplete());
    triggers->OnPassBlocker("rock_01");
    EXPECT_TRUE(trigger->IsComplete());
    // The handler ran once for the whole trigger, not once for each condition met.
    EXPECT_EQ(completions, 1);
    game::CTriggerManager::Instance().Clear();
}

// Three service interfaces are asked about one loaded document. "q" stands alone while "child"
// sits in a quest line, which tells the story quest apart from an ordinary available one.
TEST_F(SubsystemServicesTest, TheQuestServicesAnswerFromTheQuestManager)
{
    game::InstallSubsystemServices();
    game::CTriggerManager::Instance().Clear();
    const std::string xml = R"(<?xml version="1.0"?><quests><quest id="q"><complete_conditions>)"
                            R"(<c type="get_resource" id="wood" amount="5"/></complete_conditions></quest>)"
                            R"(<quest_line id="line"><quest id="child"/></quest_line></quests>)";
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    ASSERT_TRUE(document->ReadXml(xml.data(), xml.size()));
    game::CQuestsListState states(nullptr, ob::ShortString("quests_state"));
    game::CQuestManager::Instance().LoadQuests(*document, states);

    EXPECT_TRUE(game::Service<game::IQuestManager>()->IsQuestAvailable("q"));
    EXPECT_EQ(game::Service<game::IMapQuests>()->GetCurrentStoryQuestId(), "child");
    ASSERT_NE(game::Service<game::ITriggerQuestSink>()->FindQuest("q"), nullptr);
    // The economy's events reach the quest through the trigger manager.
    Holder(0).AddResource(game::CGameResource("wood", 5));
    EXPECT_TRUE(game::Service<game::IQuestManager>()->IsQuestComplete("q"));
    // Both managers are emptied while the local states and document are still in scope, and
    // nothing is carried into the next test.
    game::CQuestManager::Instance().Clear();
    game::CTriggerManager::Instance().Clear();
}

TEST_F(SubsystemServicesTest, AServiceInstalledEarlierStays)
{
    auto gems = std::make_shared<StandInGems>();
    game::InstallService<game::IPurchaseGems>(gems);
    game::InstallSubsystemServices();
    game::Service<game::IPurchaseGems>()->AddRealGems(3);
    EXPECT_EQ(gems->added, 3);
}

TEST_F(SubsystemServicesTest, OneSaveManagerFillsEverySaveInterface)
{
    game::InstallSubsystemServices();
    const auto saves = game::Service<game::ISaveManager>();
    // The services come back as pointers to different interfaces, which cannot be compared
    // directly. Casting each to ISaveManager gives the same address only when one object stands
    // behind them; a separate object would give another address or null.
    EXPECT_EQ(dynamic_cast<game::ISaveManager*>(game::Service<game::IMapSaveManager>().get()), saves.get());
    EXPECT_EQ(dynamic_cast<game::ISaveManager*>(game::Service<game::IPurchaseSaveManager>().get()),
              saves.get());
}

// The events folder follows from the game path set here. Only the path is compared, and the test
// does not create the folder.
TEST_F(SubsystemServicesTest, TheEventsFindTheirFolderAndTheMapModelAnswersTriggersAndEvents)
{
    game::CGamePaths::Instance().Init(ob::fs::CPath::FromUtf8(m_Dir.Path()));
    game::InstallSubsystemServices();
    EXPECT_EQ(game::Service<game::IEventsFolder>()->GetEventsFolder(), m_Dir / "properties/events");
    game::CServiceRegistry& registry = game::CServiceRegistry::Instance();
    EXPECT_TRUE(registry.IsInstalled<game::ITriggerMapBuildings>());
    EXPECT_TRUE(registry.IsInstalled<game::IEventsMapHogs>());
    // No map is current here: the map model answers "no map".
    EXPECT_TRUE(game::Service<game::ITriggerMapBuildings>()->GetHouses().empty());
    EXPECT_EQ(game::Service<game::IEventsMapHogs>()->CountOpenHogEntries(), 0);
}

// The round stamps the friend whose hint it used, the one the start window chose: that friend's
// cooldown starts, so the next start window offers it as waiting.
TEST_F(SubsystemServicesTest, AFriendsHintStartsThatFriendsCooldown)
{
    game::InstallSubsystemServices();
    // Drops the shared registry, so a hint time stamped by an earlier test cannot make the friend
    // start on cooldown.
    game::CPersonsRegistry::DestroyInstance();
    const auto friends = game::Service<game::IHogFriends>();
    friends->Rebuild();
    friends->SetLastHogFriend(game::kFakeFriendId);
    const int64_t now = 1'800'000'000;
    ASSERT_TRUE(friends->GetLastHogFriend().has_value());
    // Readiness is checked before the stamp too; otherwise the final check could pass for a friend
    // that was never ready.
    ASSERT_TRUE(friends->IsHogHintReady(*friends->GetLastHogFriend(), now));

    // The call passes a time but no friend, so the report has to take the friend from the last one
    // set above.
    game::Service<game::IHogHintReports>()->StampFriendHint(now);
    // The friend is fetched again after the stamp, because the new hint time is expected in what
    // the service returns now.
    const std::optional<game::HogFriend> stamped = friends->GetLastHogFriend();
    ASSERT_TRUE(stamped.has_value());
    EXPECT_EQ(stamped->lastHintTime, now);
    EXPECT_FALSE(friends->IsHogHintReady(*stamped, now));
    // The stamp must also reach the person's own record, not just the friend list's entry.
    EXPECT_EQ(game::CPersonsRegistry::Instance().GetFakePerson()->Record().m_HintTime.Get(), now)
        << "the saved \"hint_time\"";
    game::CPersonsRegistry::DestroyInstance();
}

} // namespace
