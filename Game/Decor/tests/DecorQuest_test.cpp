// The decor quest: its configuration, the greenfires table, the mode machine from the schedule to
// the time-out, rounds paying greenfires, the decor earned and dropped, and restarts.

#include "DecorQuestFixture.h"

#include "Game/Hog/HogHistory.h"

#include "Game/Map/CHouse.h"
#include "Game/Map/CMapBoosters.h"
#include "Game/Map/CProgressBar.h"
#include "Game/Services/EconomyMap.h"
#include "Game/State/Classes/CMapState.h"

namespace decor_test
{
namespace
{

TEST_F(DecorQuestTest, ReadsItsConfigurationAndTheGreenfiresTable)
{
    // The default configuration is shared with the other tests here; its play time of 3600 is in
    // seconds, since the saved timer is later set to the current second plus 3600.
    game::CDecorQuest& quest = StartQuest();
    EXPECT_EQ(quest.GetPlayTime(), 3600);
    EXPECT_EQ(quest.GetContinuePrice(), 25);
    EXPECT_EQ(quest.GetShowWindowCooldown(), 14400000) << "0 keeps the default, in ms";
    EXPECT_EQ(m_World.m_Triggers->m_Added.size(), 1u) << "the element is the unlock trigger";
    // Each pair is a score and the greenfires expected for it. A threshold counts as reached when
    // the score equals it: 999 still pays 1, while 1000 pays 3. A score of 0 already pays 1
    // because this table starts at the bottom.
    const std::vector<std::pair<int, int>> table = {{999, 1}, {1000, 3}, {100000, 5}, {0, 1}};
    for (const auto& [score, fires] : table)
        EXPECT_EQ(quest.GetGreenfiresForScore(score), fires) << score;

    // The first quest is destroyed before another one is built from a different configuration.
    m_Quest.reset();
    game::CDecorQuest& other = StartQuest(
        R"(<decor_quest show_window_cooldown="60" play_time="1h"><greenfires><g from="100" value="2"/></greenfires></decor_quest>)");
    EXPECT_EQ(other.GetGreenfiresForScore(50), 0) << "below every threshold";
    // The attribute is given in seconds and kept in milliseconds: 60 becomes 60000.
    EXPECT_EQ(other.GetShowWindowCooldown(), 60000);
    // A value with a unit is not read in part: "1h" gives 0 and not 1, and the message names the
    // file, the attribute, the element and the text.
    EXPECT_EQ(other.GetPlayTime(), 0);
    EXPECT_EQ(m_Log.Count("decor_quest.xml: \"play_time\" of \"decor_quest\" is not a number: '1h'"), 1u);
}

TEST_F(DecorQuestTest, UnlocksAfterMoreThanThreeSecondsThenStartsAnEntryOnce)
{
    game::CDecorQuest& quest = StartQuest();
    // The first step only begins the wait. After the second, 4000 ms have passed in all but the
    // quest has counted 3000, which is not enough; the third step brings it to 4000.
    Step(1000);
    Step(3000);
    EXPECT_EQ(quest.GetMode(), game::CDecorQuest::kLocked) << "3 s is not more than 3 s";
    Step(1000);
    EXPECT_EQ(quest.GetMode(), game::CDecorQuest::kWaiting);
    // Unlocking and starting an entry take two ticks. No time passes here, so the change to active
    // comes from the tick alone.
    Step(0);
    ASSERT_EQ(quest.GetMode(), game::CDecorQuest::kActive);
    EXPECT_STREQ(Saved().m_DecorId.Get().c_str(), "decor_fountain") << "the first known, unowned decor";
    EXPECT_STREQ(Saved().m_QuestId.Get().c_str(), "spring");
    // The timer holds the end of the period in seconds, not the time left.
    EXPECT_EQ(Saved().m_Timer.Get(), Seconds() + 3600);
    // The saved number of the active mode; a save with this value reloads as an active quest.
    EXPECT_EQ(Saved().m_Mode.Get(), 2);
    // The last show time is kept in milliseconds, unlike the timer, hence the factor of 1000.
    EXPECT_EQ(Saved().m_LastShowTime.Get(), Seconds() * 1000);
    EXPECT_STREQ(Saved().m_HogState.GetHogId().c_str(), "hog_a");
    EXPECT_EQ(m_Windows->Count(game::CDecorQuest::kAnnouncement), 1);
    EXPECT_GT(m_World.m_SaveManager->m_Stores, 0);
    EXPECT_EQ(quest.GetDecor(), &Decor("decor_fountain"));

    // The exit code decides what follows the announcement: "go to" also scrolls the map and sets
    // up the arrow, on top of making the place appear.
    ASSERT_TRUE(m_Windows->Close(game::CDecorQuest::kAnnouncement, game::CDecorQuest::kExitGoTo));
    // The place is still appearing right after the close; the tests that need it shown run another
    // 500 ms first.
    EXPECT_EQ(quest.GetPlace()->GetState(), game::CDecorQuestPlace::kAppearing);
    EXPECT_EQ(m_World.m_Screen->m_Calls.back(), "ScrollTo 810,910 500");
    game::CDecorQuestPlace& place = *quest.GetPlace();
    ASSERT_NE(place.GetArrow(), nullptr) << "\"go to\" points the arrow at the place";
    Step(0); // queued insertions join the scene at its update
    const auto& objects = m_Map->GetMapScene()->Objects();
    EXPECT_NE(std::find(objects.begin(), objects.end(), place.GetArrow()), objects.end())
        << "in the scene's list";
    EXPECT_NE(static_cast<qe::CSceneObject*>(place.GetArrow()), place.FindChild(ob::ShortString("arrow")))
        << "a copy";

    // The same entry never starts a second period.
    quest.SetMode(game::CDecorQuest::kWaiting);
    // Only the mode was put back. The start of the entry stays saved as the last schedule time, so
    // this tick finds nothing new to start.
    Step(0);
    EXPECT_EQ(quest.GetMode(), game::CDecorQuest::kWaiting);
}

TEST_F(DecorQuestTest, AnEntryStartingAtTheLastScheduleTimeStartsNothing)
{
    // Saved mode 1 is the waiting mode, so the quest loads past its lock and the three seconds
    // play no part in the result.
    Saved().m_Mode.Set(1);
    // The stated start of "spring", whatever the server's clock says.
    const int64_t stated = kStart - 60;
    // The saved time equals the start of the entry exactly. Equality is enough to count the entry
    // as used, so the quest goes on waiting and opens no window.
    Saved().m_LastScheduleTime.Set(stated);
    game::CDecorQuest& quest = StartQuest(kQuestXml, 1);
    Step(1000);
    EXPECT_EQ(quest.GetMode(), game::CDecorQuest::kWaiting);
    EXPECT_EQ(m_Windows->m_Windows.size(), 0u);
}

TEST_F(DecorQuestTest, ARoundPaysGreenfiresByTheTotalAlsoWhenLost)
{
    game::CDecorQuest& quest = StartQuest();
    RunToActive();
    // Any exit from the announcement lets the place appear, also 0; the 500 ms that follow finish
    // the appearance.
    m_Windows->Close(game::CDecorQuest::kAnnouncement, 0);
    Run(500);
    ASSERT_EQ(quest.GetPlace()->GetState(), game::CDecorQuestPlace::kShown);

    EXPECT_TRUE(quest.GetPlace()->OnClick({0, 0}));
    ASSERT_EQ(m_Windows->m_Rounds.size(), 1u);
    EXPECT_EQ(m_Windows->m_Rounds[0].m_State->GetPlayMode(), 3);
    // The quest passes itself as the observer of the round, so results come back through
    // OnHogCompleted and OnHogFailed. The tests call these directly instead of playing a round.
    EXPECT_EQ(m_Windows->m_Rounds[0].m_Observer, &quest);

    // The three parts add up to 600 + 300 + 99 = 999, one short of the threshold at 1000, so a
    // lost round is still paid, at the lower rate of 1 greenfire.
    quest.OnHogFailed(600, 300, 99);
    ASSERT_EQ(m_Windows->m_Finishes, std::vector<int>{999});
    EXPECT_EQ(Saved().m_HogState.m_Score.Get(), 999);
    // Closing the finish window is what makes the greenfires pending. They are not dropped there:
    // the next tick empties the pending count and creates the drops.
    m_Windows->m_FinishClosed();
    EXPECT_EQ(quest.GetPendingGreenfires(), 1);
    Step(0);
    EXPECT_EQ(quest.GetPendingGreenfires(), 0);
    EXPECT_EQ(m_Map->GetDropManager().DroppedItems().size(), 1u) << "one drop per greenfire";
}

// The round gets the rest counters of its scene: the same counters while the scene stays, new
// ones for a new scene; a finished round lets each resting object rest one round less.
TEST_F(DecorQuestTest, EachRoundGetsTheRestCountersOfItsScene)
{
    game::CDecorQuest& quest = StartQuest();
    RunToActive();
    m_Windows->Close(game::CDecorQuest::kAnnouncement, 0);
    Run(500);
    // Starting the round directly has the same effect here as clicking the shown place.
    quest.StartRound();
    ASSERT_EQ(m_Windows->m_Rounds.size(), 1u);
    game::CRelaxingHiddenObjects* first = m_Windows->m_Rounds[0].m_RestCounters;
    ASSERT_NE(first, nullptr);
    // The lamp is to rest for two rounds. Finishing one round lowers the count from 2 to 1.
    first->GetOrCreate(ob::ShortString("lamp")).Set(2);
    quest.OnHogCompleted(10, 0, 0);
    EXPECT_EQ(first->Counter(ob::ShortString("lamp")), 1);
    m_Windows->m_FinishClosed();

    quest.StartRound();
    ASSERT_EQ(m_Windows->m_Rounds.size(), 2u);
    EXPECT_EQ(m_Windows->m_Rounds[1].m_RestCounters, first) << "the same scene";
    // Changing the saved scene id is all it takes: StartRound compares scenes at each start, so
    // the next round gets another counters object.
    Saved().m_HogState.m_HogId.Set(ob::ShortString("hog_other"));
    quest.StartRound();
    ASSERT_EQ(m_Windows->m_Rounds.size(), 3u);
    ASSERT_NE(m_Windows->m_Rounds[2].m_RestCounters, nullptr);
    EXPECT_NE(m_Windows->m_Rounds[2].m_RestCounters, m_Windows->m_Rounds[1].m_RestCounters)
        << "made for the new scene";
    // The counts themselves are the saved hog state's.
    EXPECT_EQ(m_Windows->m_Rounds[2].m_RestCounters->Counter(ob::ShortString("lamp")), 1);
}

// The round's price: the map's production over "games_per_session", through the map boosters the
// funds holder runs, as every other round's.
TEST_F(DecorQuestTest, TheRoundsPriceIsTheProductionShareThroughTheRunningMapBoosters)
{
    // Stands in for the economy service with no chest and no artefacts; its one job is to supply a
    // booster manager whose catalogue holds a single cost booster of value 50.
    class ScriptedEconomyMap final : public game::IEconomyMap
    {
    public:
        std::optional<game::EconomyChestView> GetCurrentChest() const override { return std::nullopt; }
        std::set<std::string> GetChestDropArtefacts(std::string_view) const override { return {}; }
        std::shared_ptr<game::IEconomyMapBoosters> CreateMapBoosterManager() override
        {
            auto document = ob::core::CSettingsGroup::MakeEmpty();
            const std::string text = "<?xml version=\"1.0\"?><boosters>"
                                     "<b id=\"map_booster_hog_cost\" type=\"hog_cost\" value=\"50\" "
                                     "duration=\"3600\"/></boosters>";
            document->ReadXml(text.data(), text.size());
            return std::make_shared<game::CMapBoosterManager>(*document, nullptr);
        }
    };
    // The replacement service has to be registered before the funds holder is created, because the
    // booster manager looked up further down is the one this service makes. It is withdrawn when
    // the test's scope ends.
    game::CScopedService<game::IEconomyMap> seam{std::make_shared<ScriptedEconomyMap>()};
    // The holder already in use is destroyed first, so that the one created below is built with
    // the replacement service in place.
    game::CFundsHolder::Destroy();
    auto config = ob::core::CSettingsGroup::MakeEmpty();
    const std::string game = "<?xml version=\"1.0\"?><game/>";
    ASSERT_TRUE(config->ReadXml(game.data(), game.size()));
    game::CFundsHolder::Create(config).Load(m_Funds);
    auto* boosters = game::CMapBoosterManager::Current();
    ASSERT_NE(boosters, nullptr);
    boosters->BindState(m_Funds);

    // A sawmill at work producing 91 wood a cycle: 30 a round of three.
    m_Config = ob::core::CSettingsGroup::MakeEmpty();
    // One house of one type with a single level keeps the sum simple: 91 wood shared among three
    // rounds is 30.33, and the fraction is dropped to give 30.
    Config(R"(<Map><S><Buildings><House id="sawmill"/></Buildings></S></Map>
        <Houses><House id="sawmill" type="saw"/></Houses>
        <HouseTypes><HouseType id="saw" product="wood"><Level id="1" time="60000" value="91"/></HouseType></HouseTypes>)");
    MapScene().Add(map_test::MapBuilding("sawmill", "House", 100, 100, {true, true, false, true}));
    // The building has to be enabled, at level 1, working and active to be a producing sawmill;
    // the configuration alone describes only what it could produce.
    game::CHouseState& sawmill = m_State.GetHouseState(ob::ShortString("sawmill"));
    sawmill.m_Enabled.Set(true);
    sawmill.m_Level.Set(1);
    sawmill.m_State.Set(static_cast<game::HouseStateValue>(game::CHouse::kWork));
    sawmill.m_Active.Set(true);

    game::CDecorQuest& quest = StartQuest();
    RunToActive();
    m_Windows->Close(game::CDecorQuest::kAnnouncement, 0);
    Run(500);
    using Amounts = std::vector<std::pair<std::string, int>>;
    quest.StartRound();
    ASSERT_EQ(m_Windows->m_Rounds.size(), 1u);
    // Resources without production stay in the list with 0, so the comparison covers both the
    // order and the zero entries.
    EXPECT_EQ(m_Windows->m_Rounds[0].m_BaseReward, (Amounts{{"wood", 30}, {"food", 0}, {"gold", 0}}));
    EXPECT_EQ(m_Windows->m_Rounds[0].m_Reward, m_Windows->m_Rounds[0].m_BaseReward) << "no booster runs";

    const std::shared_ptr<game::CMapBooster> cost = boosters->Find("map_booster_hog_cost");
    ASSERT_NE(cost, nullptr);
    // The booster is given a quantity of one before it is activated.
    cost->SetQuantity(1);
    cost->Activate();
    quest.StartRound();
    ASSERT_EQ(m_Windows->m_Rounds.size(), 2u);
    // The booster changes only the final reward. The base stays at 30, so the round window
    // receives both the plain and the reduced price.
    EXPECT_EQ(m_Windows->m_Rounds[1].m_BaseReward, m_Windows->m_Rounds[0].m_BaseReward);
    // With a value of 50 the price falls by half: 30 wood becomes 15, and the zero amounts stay
    // zero.
    EXPECT_EQ(m_Windows->m_Rounds[1].m_Reward, (Amounts{{"wood", 15}, {"food", 0}, {"gold", 0}}))
        << "half the price while the cost booster runs";
}

TEST_F(DecorQuestTest, EnoughGreenfiresEarnTheDecorWhichDropsIntoThePanel)
{
    game::CDecorQuest& quest = StartQuest();
    RunToActive();
    m_Windows->Close(game::CDecorQuest::kAnnouncement, 0);
    Run(500);
    Own("decor_statue");
    // One greenfire is already owned, so the 3 paid for a score of 1000 bring the total to the 4
    // that the decor costs.
    game::CFundsHolder::Instance()->AddResource(game::CGameResource(ob::ShortString("greenfire"), 1));
    quest.OnHogCompleted(1000, 0, 0);
    m_Windows->m_FinishClosed();
    Step(0);
    // Greenfires count towards the decor once their drops have finished, so the drops are
    // completed by hand before the window is expected.
    m_Map->GetDropManager().FinishAll();
    m_Map->GetDropManager().RemoveFinishedBatches();
    ASSERT_EQ(m_Windows->Count(game::CDecorQuest::kDecorEarned), 1) << "1 + 3 = fires_for_decor";

    // Closing the window spends the greenfires and ends the period. The decor is kept as pending
    // and dropped by the next tick, in the same way as greenfires are after a round.
    m_Windows->Close(game::CDecorQuest::kDecorEarned, 0);
    EXPECT_EQ(Owned("greenfire"), 0);
    EXPECT_EQ(quest.GetMode(), game::CDecorQuest::kWaiting);
    EXPECT_STREQ(quest.GetPendingDecor().c_str(), "decor_fountain");
    Step(0);
    // The greenfire drops were removed above, so the single item left is the decor.
    ASSERT_EQ(m_Map->GetDropManager().DroppedItems().size(), 1u);
    // The drop system hands the collected decor to its record.
    Decor("decor_fountain").OnCollected();
    EXPECT_TRUE(Decor("decor_fountain").IsAcquired());
    EXPECT_EQ(m_Panel->m_Calls, std::vector<std::string>{"open"});
    EXPECT_EQ(m_DecorScreen->m_Sent, std::vector<std::string>{"get_decor decor_fountain"});
}

TEST_F(DecorQuestTest, TheTimeOutLosesTheGreenfiresOrBuysMoreTime)
{
    game::CDecorQuest& quest = StartQuest();
    RunToActive();
    m_Windows->Close(game::CDecorQuest::kAnnouncement, 0);
    Run(500);
    game::CFundsHolder::Instance()->AddResource(game::CGameResource(ob::ShortString("greenfire"), 2));

    // The full play time passes in one step, on top of the 500 ms already run, so the timer is
    // certainly reached.
    Step(3600 * 1000);
    ASSERT_EQ(m_Windows->Count(game::CDecorQuest::kTimeOut), 1);
    Step(0);
    EXPECT_EQ(m_Windows->Count(game::CDecorQuest::kTimeOut), 1) << "once while it is up";

    // Too few crystals: refused, nothing changes.
    game::CFundsHolder::Instance()->AddGems(20);
    EXPECT_FALSE(quest.PayContinuation());
    // The refused payment took nothing: 20 + 10 = 30 crystals, and the price of 25 leaves 5.
    game::CFundsHolder::Instance()->AddGems(10);
    ASSERT_TRUE(quest.PayContinuation());
    EXPECT_EQ(game::CFundsHolder::Instance()->GetGems(), 5);
    // The new end is counted from the moment of paying, not from the old end: the current second
    // plus 600.
    EXPECT_EQ(Saved().m_Timer.Get(), Seconds() + 600);
    // The timer was extended by the payment itself, so this exit code only tells the quest to
    // carry on.
    m_Windows->Close(game::CDecorQuest::kTimeOut, game::CDecorQuest::kExitContinued);
    EXPECT_EQ(quest.GetMode(), game::CDecorQuest::kActive);
    EXPECT_EQ(Owned("greenfire"), 2) << "paying keeps them";

    Step(600 * 1000);
    // The count covers open windows only. The first time-out window was closed above, so 1 here
    // means that a second one opened when the bought time ran out.
    ASSERT_EQ(m_Windows->Count(game::CDecorQuest::kTimeOut), 1);
    // Leaving without paying ends the period: the mode returns to waiting, the timer is cleared
    // and the greenfires are taken away.
    m_Windows->Close(game::CDecorQuest::kTimeOut, game::CDecorQuest::kExitOk);
    EXPECT_EQ(quest.GetMode(), game::CDecorQuest::kWaiting);
    EXPECT_EQ(Saved().m_Timer.Get(), 0);
    EXPECT_EQ(Owned("greenfire"), 0) << "declining loses them";
}

TEST_F(DecorQuestTest, ThePlaceShowsTheBarOfThePeriodAndTheIconOfItsSearchMode)
{
    game::CDecorQuest& quest = StartQuest();
    game::CDecorQuestPlace& place = *quest.GetPlace();
    auto* bar = dynamic_cast<game::CProgressBar*>(place.GetProgressBar());
    ASSERT_NE(bar, nullptr) << "a copy of the scene's progress bar at the child \"progress\"";
    ASSERT_NE(place.GetHogIcons(), nullptr);
    EXPECT_TRUE(bar->IsHidden());
    EXPECT_TRUE(place.GetHogIcons()->IsHidden()) << "locked: no scene";

    RunToActive();
    EXPECT_FALSE(bar->IsHidden());
    EXPECT_TRUE(place.GetHogIcons()->IsHidden()) << "the test's scene offers no search mode";
    Saved().m_HogState.m_Mode.Set(1);
    // The saved mode was written directly, behind the quest's back, so the icon has to be
    // refreshed by hand.
    quest.UpdateHogIcon();
    EXPECT_FALSE(place.GetHogIcons()->IsHidden());
    // Exactly one of the three icons may be visible, and search mode 1 belongs to "shape"; the
    // other two have to be hidden.
    for (const char* name : {"text", "shape", "group"})
        EXPECT_EQ(
            Shown(dynamic_cast<qe::CGroupObject*>(place.GetHogIcons())->FindChild(ob::ShortString(name))),
            std::string(name) == "shape")
            << name;
    Step(1800 * 1000);
    // The bar shows the share of time used: 1800 s of 3600 s is 0.5. The tolerance leaves room for
    // the little time spent on reaching the active mode.
    EXPECT_NEAR(bar->GetValue(), 0.5f, 0.01f) << "half of the hour gone";

    // The second half hour completes the 3600 s and opens the time-out window, which the next line
    // needs in order to close it.
    Step(1800 * 1000);
    ASSERT_TRUE(m_Windows->Close(game::CDecorQuest::kTimeOut, game::CDecorQuest::kExitOk));
    EXPECT_TRUE(bar->IsHidden());
    EXPECT_TRUE(place.GetHogIcons()->IsHidden());
}

TEST_F(DecorQuestTest, ASavedActiveQuestReloadsShownAndTimesOutWhenPastItsTimer)
{
    // The save describes a period in progress whose end lies 10 s in the past.
    Saved().m_Mode.Set(2);
    Saved().m_Timer.Set(kStart - 10);
    Saved().m_LastScheduleTime.Set(kStart - 60);
    game::CDecorQuest& quest = StartQuest();
    // Loading does not end the expired period at once. The quest comes back active, its place
    // appears as usual, and the time-out window is left to the ticks.
    EXPECT_EQ(quest.GetMode(), game::CDecorQuest::kActive);
    EXPECT_EQ(quest.GetPlace()->GetState(), game::CDecorQuestPlace::kAppearing);
    Run(500);
    // Ticks the quest once more without moving the clock; the window still has to be there only
    // once.
    m_Quest->Tick();
    EXPECT_EQ(m_Windows->Count(game::CDecorQuest::kTimeOut), 1);
}

TEST_F(DecorQuestTest, AWindowClosingAfterTheQuestWentDoesNothing)
{
    StartQuest();
    RunToActive();
    // The quest is destroyed while its announcement is still open, so the close handler outlives
    // the object it was made for.
    m_Quest.reset();
    // The window itself still closes, hence true. The exit code is the one that would normally
    // scroll the map, which makes a handler still acting for the lost quest show up in the calls
    // checked next.
    EXPECT_TRUE(m_Windows->Close(game::CDecorQuest::kAnnouncement, game::CDecorQuest::kExitGoTo));
    EXPECT_EQ(std::count(m_World.m_Screen->m_Calls.begin(), m_World.m_Screen->m_Calls.end(),
                         "ScrollTo 810,910 500"),
              0);
}

} // namespace
} // namespace decor_test

namespace decor_test
{
namespace
{

TEST_F(DecorQuestTest, TheSampleConfigurationsRead)
{
    std::string decors;
    std::string quest;
    ASSERT_TRUE(os::ReadWholeFile(DECOR_SAMPLE_CONFIG, decors));
    ASSERT_TRUE(os::ReadWholeFile(DECOR_QUEST_SAMPLE_CONFIG, quest));
    // Everything before the root element is cut off. Were the element missing, find would give
    // npos and substr would throw, so the test could not pass on a wrong file.
    Start(decors.substr(decors.find("<decorstore")));
    EXPECT_EQ(m_Store->GetDecors().size(), 2u);
    EXPECT_EQ(m_Store->GetConditions().size(), 1u);
    game::CDecorQuest& sample = StartQuest(quest.substr(quest.find("<decor_quest")));
    EXPECT_EQ(sample.GetFiresForDecor(), 3);
    EXPECT_EQ(sample.GetGreenfiresForScore(1000), 3);
    // Messages with this mark are what unreadable values produce, so zero of them means that both
    // samples were read without complaint.
    EXPECT_EQ(m_Log.Count("[message][2]"), 0u) << m_Log.Text();
}

} // namespace
} // namespace decor_test
