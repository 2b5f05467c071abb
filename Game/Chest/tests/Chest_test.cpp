// The chest on the map: reading its configuration, the mode machine from the schedule to the
// cooldown, the rounds' score, the prize, the time-out and its extension, and restarts.

#include "ChestFixture.h"

#include "Game/Map/CMapBoosterWindows.h"
#include "Game/Windows/Base/CWindow.h"
#include "os/file.h"
#include "qe/SceneObjects.h"

namespace chest_test
{
namespace
{

// A null pointer counts as not visible, so EXPECT_TRUE on this checks existence and visibility
// together, while EXPECT_FALSE also passes when the object is gone.
bool Visible(const qe::CSceneObject* object)
{
    return object != nullptr && !object->IsHidden();
}

TEST_F(ChestTest, ReadsItsConfigurationAndLogsValuesThatAreNoNumbers)
{
    // Three rules meet in this text: "1h" is refused as a whole and gives 0 instead of 1, a 0 for
    // show_window_cooldown leaves the 14400 s default, and the hogs are listed b before a to show
    // that the set's order decides and not the file's. The child tags x, y and b differ, because
    // the ids come from the id attribute.
    game::CChest& chest =
        Start(R"(<chests play_time="1h" cooldown="60" continue_price="25" show_window_cooldown="0">
        <hogs><x id="hog_b"/><y id="hog_a"/></hogs><boosters><b id="map_booster_hog_cost"/></boosters></chests>)");
    EXPECT_EQ(chest.GetPlayTime(), 0);
    EXPECT_EQ(chest.GetCooldown(), 60);
    EXPECT_EQ(chest.GetContinuePrice(), 25);
    EXPECT_EQ(chest.GetShowWindowCooldown(), 14400) << "absent or 0 keeps the default";
    EXPECT_EQ(
        m_Log.Count(
            "[CChest][3]: properties/map/Chests.xml: \"play_time\" of \"chests\" is not a number: '1h'"),
        1u);
    ASSERT_EQ(chest.GetHogIds().size(), 2u);
    EXPECT_EQ(std::string(chest.GetHogIds().begin()->c_str()), "hog_a") << "an ordered set";
    EXPECT_EQ(std::string(Saved().m_HogState.GetHogId().c_str()), "hog_a") << "the first scene is picked";
    EXPECT_TRUE(chest.GetCollectionIds().empty());
    EXPECT_TRUE(chest.GetRequirements().GetBaseArtefacts().empty());
    EXPECT_EQ(m_World.m_Triggers->m_Added.size(), 1u) << "the chests element is the unlock trigger";
}

TEST_F(ChestTest, TheSampleConfigurationReads)
{
    std::string text;
    ASSERT_TRUE(os::ReadWholeFile(CHEST_SAMPLE_CONFIG, text));
    // The text is cut at the first "<chests", so anything the sample has in front of that element
    // does not reach Start.
    game::CChest& chest = Start(text.substr(text.find("<chests")));
    EXPECT_EQ(chest.GetPlayTime(), 3600);
    EXPECT_EQ(chest.GetContinuePrice(), 25);
    EXPECT_EQ(chest.GetScoreForChest(), 500);
    EXPECT_EQ(chest.GetHogIds().size(), 1u);
    EXPECT_EQ(chest.GetCollectionIds().size(), 2u);
    EXPECT_EQ(chest.GetRequirements().GetBaseResources().size(), 2u);
    // The same message prefix is logged for a malformed number, so a count of 0 shows that the
    // sample's values were accepted as well as read.
    EXPECT_EQ(m_Log.Count("[CChest][3]"), 0u) << m_Log.Text();
}

TEST_F(ChestTest, StartsMoreThanThreeSecondsAfterItIsReadyAndOncePerEntry)
{
    game::CChest& chest = Start();
    EXPECT_EQ(chest.GetMode(), game::CChest::kIdle);
    // The first step lets the chest see the entry as ready. The second ends exactly 3 s after
    // that, which a strict "more than" still refuses, and the third makes it 4 s.
    After(1000);
    After(3000);
    EXPECT_EQ(chest.GetMode(), game::CChest::kIdle) << "3 s after first seen ready is not yet more than 3 s";
    After(1000);
    ASSERT_EQ(chest.GetMode(), game::CChest::kSearching) << "through mode 1";
    EXPECT_EQ(std::string(Saved().m_Id.Get().c_str()), "spring");
    EXPECT_EQ(std::string(Saved().m_Booster.Get().c_str()), "map_booster_hog_score") << "the entry's booster";
    // The timer holds an absolute deadline in seconds, here now plus 3600 s of play time, and not
    // the time left. Time therefore goes on counting while the game is closed.
    EXPECT_EQ(Saved().m_Timer.Get(), Seconds() + 3600);
    EXPECT_EQ(Saved().m_Mode.Get(), 2);
    EXPECT_EQ(m_Windows->Count("start"), 1);
    EXPECT_EQ(Saved().m_LastShownTime.Get(), Seconds());
    EXPECT_EQ(m_World.m_Screen->m_ServiceButtons.count(&chest), 1u);
    EXPECT_EQ(m_World.m_Screen->m_ServiceButtons[&chest],
              std::make_pair(std::string("chest_button_widget"), 4));
    EXPECT_TRUE(Visible(chest.GetMainClip()));
    EXPECT_EQ(std::string(chest.GetMainClip()->GetName().c_str()), "hog_a_show");
    EXPECT_TRUE(Visible(chest.GetProgressBar()));
    EXPECT_TRUE(Visible(chest.GetHogIcons()));
    EXPECT_GE(m_Saves->m_Stores, 0);
    EXPECT_GT(m_World.m_SaveManager->m_Stores, 0) << "each mode change is saved";

    // The start window's "go" focuses the camera on the chest's area.
    ASSERT_TRUE(m_Windows->Close("start", 1));
    // The whole call list is searched, so other screen calls before or after the scroll do not
    // matter.
    EXPECT_NE(
        std::find(m_World.m_Screen->m_Calls.begin(), m_World.m_Screen->m_Calls.end(), "ScrollTo 510,510 500"),
        m_World.m_Screen->m_Calls.end())
        << ::testing::PrintToString(m_World.m_Screen->m_Calls);
}

TEST_F(ChestTest, ARoundAddsOnlyTheMissingScoreAndTheFoundChestPlantsItsPieces)
{
    game::CChest& chest = Start();
    RunToSearching();

    // The round's price: capacity / games_for_chest of each, after the running price booster.
    EXPECT_TRUE(chest.OnClick({0, 0}));
    ASSERT_EQ(m_Rounds->m_Rounds.size(), 1u);
    EXPECT_EQ(m_Rounds->m_Rounds[0].m_PlayMode, 4);
    const std::vector<std::pair<std::string, int>> price = {{"wood", 100}, {"food", 200}, {"gold", 300}};
    EXPECT_EQ(m_Rounds->m_Rounds[0].m_Price, price);
    EXPECT_EQ(m_Rounds->m_Rounds[0].m_Observer, &chest);

    // The score goes from 400 to 900, so the round adds 500, and that 500 becomes the record. The
    // finish entry still gets 400, the score before the round.
    Saved().m_HogState.m_Score.Set(400);
    chest.OnHogCompleted(600, 200, 100);
    EXPECT_EQ(Saved().m_HogState.m_Score.Get(), 900);
    EXPECT_EQ(Saved().m_HogState.m_ScoreRecord.Get(), 500)
        << "the largest amount added, not the round's total";
    EXPECT_EQ(m_Feeds->m_Fed, std::vector<std::string>{"hog_search chest"});
    ASSERT_EQ(m_Rounds->m_Finishes.size(), 1u);
    EXPECT_EQ(m_Rounds->m_Finishes[0].m_ScoreBefore, 400);
    EXPECT_EQ(chest.GetMode(), game::CChest::kSearching) << "until the finish window closes";

    // The player held a completed collection: entering mode 5 takes it away.
    game::CFundsHolder::Instance()->AddArtefact(game::CGameArtefact("toolbox", 1));
    // Closing the finish window is what moves the chest on to kFound, so the artefact has to be in
    // the holder before this call.
    m_Rounds->CloseFinish();
    EXPECT_EQ(chest.GetMode(), game::CChest::kFound);
    // FindArtefact still answers with an object once the piece is taken, so the count is read
    // instead of testing for null.
    EXPECT_EQ(game::CFundsHolder::Instance()->FindArtefact(ob::ShortString("toolbox"))->GetCount(), 0);
    EXPECT_TRUE(m_Windows->IsOpen("appear"));
    m_Windows->Close("appear", 0);
    ASSERT_EQ(chest.GetMode(), game::CChest::kWaiting);
    EXPECT_EQ(std::string(chest.GetMainClip()->GetName().c_str()), "chest_show");

    // One piece of the required collection ("chest_key": "key_bit") in one of the three entries.
    ASSERT_EQ(chest.GetDropRules().size(), 1u);
    const game::BalanceModeRule& rule = chest.GetDropRules()[0];
    EXPECT_EQ(std::string(rule.m_ArtId.c_str()), "key_bit");
    EXPECT_EQ(rule.m_MinPassings, 2);
    EXPECT_EQ(rule.m_MaxInventory, 1);
    // The test does not fix which entry gets the piece, so the saved state is compared with the
    // rule and not with a literal id.
    ASSERT_EQ(Saved().m_BalanceModeStates.Size(), 1u);
    EXPECT_EQ(Saved().m_BalanceModeStates.At(0).m_HogId.Get(), rule.m_HogId);
}

TEST_F(ChestTest, OpeningDropsThePrizeOnceAndStartsTheCooldown)
{
    game::CChest& chest = Start();
    RunToSearching();
    const int before = Boosters().Find("map_booster_hog_score")->GetQuantity();
    // Jumps straight to opening, past the found and waiting modes, so the test needs neither a
    // full score nor collected pieces. The prize is then counted before any frame has run, which
    // shows that entering the mode gives it and not the end of the clip.
    chest.SetMode(game::CChest::kOpening);
    EXPECT_EQ(Boosters().Find("map_booster_hog_score")->GetQuantity(), before + 1);
    EXPECT_EQ(m_Feeds->m_Fed.back(), "open_chest map_booster_hog_score");
    EXPECT_EQ(m_World.m_Screen->m_ServiceButtons.count(&chest), 0u);
    EXPECT_EQ(std::string(chest.GetMainClip()->GetName().c_str()), "chest_open");
    // 300 ms falls short of the 400 ms clip and the next 200 ms bring the total to 500 ms, so the
    // two runs lie on either side of the mode change.
    Run(300);
    EXPECT_EQ(chest.GetMode(), game::CChest::kOpening);
    Run(200);
    ASSERT_EQ(chest.GetMode(), game::CChest::kCooldown) << "when chest_open's 400 ms have run out";
    EXPECT_EQ(Saved().m_Timer.Get(), Seconds() + 7200);
    EXPECT_EQ(std::string(Saved().m_HogState.GetHogId().c_str()), "hog_b") << "the next scene";
    EXPECT_EQ(std::string(Saved().m_Collection.Get().c_str()), "toolbox") << "the next collection";
    EXPECT_EQ(chest.GetMainClip(), nullptr);

    // The cooldown ends, but the served entry does not start again.
    After(7200 * 1000);
    After(5000);
    EXPECT_EQ(chest.GetMode(), game::CChest::kCooldown);
    // A new entry starts at once after a cooldown (no ready wait).
    Schedule({{"spring", kStart - 60, kStart + 3600}, {"summer", Seconds() - 10, Seconds() + 86400}});
    chest.GetScheduler().Parse();
    ServerTime();
    After(16);
    EXPECT_EQ(chest.GetMode(), game::CChest::kSearching);
    // The saved id changes from "spring" to "summer", which is how the chest can tell a new entry
    // from the served one.
    EXPECT_EQ(std::string(Saved().m_Id.Get().c_str()), "summer");
    EXPECT_EQ(std::string(Saved().m_Booster.Get().c_str()), "map_booster_hog_cost")
        << "without a booster in the entry: the smallest quantity other than the previous prize";
}

TEST_F(ChestTest, ThePrizesButtonAndInfoWindowWaitUntilItsDropHasLanded)
{
    // The map window the info window opens over.
    const auto map = ob::misc::MakeRef<game::CWindow>();
    m_World.m_Screen->m_Window->m_GuiWindow = map.get();
    game::CChest& chest = Start();
    RunToSearching();
    const std::shared_ptr<game::CMapBooster> prize = Boosters().Find("map_booster_hog_score");
    // The held-back button concerns the first booster of its type, so the test insists on starting
    // from a quantity of 0.
    ASSERT_EQ(prize->GetQuantity(), 0);
    chest.SetMode(game::CChest::kOpening);
    // The quantity rises at once while the button stays hidden: the count does not wait for the
    // drop, only its display does.
    EXPECT_EQ(prize->GetQuantity(), 1);
    EXPECT_FALSE(prize->IsButtonShown()) << "the first one's button waits for the drop";
    // The map gets an update before the check, so the missing child cannot be explained by a
    // window that had no chance to open.
    map->Update();
    EXPECT_EQ(map->GetModalChild(), nullptr);

    // The drop lands: the button shows and the booster's info window opens over the map.
    m_Map->GetActiveDropManager()->FinishAll();
    Frame();
    EXPECT_TRUE(prize->IsButtonShown());
    map->Update();
    auto* info = dynamic_cast<game::CMapBoosterInfoWindow*>(map->GetModalChild().get());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetBooster(), prize);
    map->CloseModalChild();
    // The window is held by a local of this test, so the screen must not keep pointing at it after
    // the body ends.
    m_World.m_Screen->m_Window->m_GuiWindow = nullptr;
}

TEST_F(ChestTest, StoredModesResumeAsTheirSafeForms)
{
    struct Case
    {
        int stored;
        int resumed;
    };
    for (const Case c : {Case{3, 2}, Case{4, 2}, Case{7, 6}, Case{8, 10}, Case{9, 10}})
    {
        // The save is filled before Start because the chest takes its mode from there. A deadline
        // 600 s ahead keeps the time-out away and differs from the 7200 s of a fresh cooldown, so
        // the two cannot be confused.
        Saved().m_Mode.Set(c.stored);
        Saved().m_Id.Set(ob::ShortString("spring"));
        Saved().m_Booster.Set(ob::ShortString("map_booster_hog_cost"));
        Saved().m_Timer.Set(Seconds() + 600);
        // Read before Start, so a prize given while resuming would show up as a difference.
        const int quantity = Boosters().Find("map_booster_hog_cost")->GetQuantity();
        game::CChest& chest = Start();
        EXPECT_EQ(chest.GetMode(), c.resumed) << c.stored;
        if (c.resumed == 10)
        {
            EXPECT_EQ(Saved().m_Mode.Get(), 10) << c.stored;
            EXPECT_EQ(Saved().m_Timer.Get(), Seconds() + 7200) << c.stored << ": a fresh cooldown";
            EXPECT_EQ(Boosters().Find("map_booster_hog_cost")->GetQuantity(), quantity) << "no second prize";
        }
        else
            EXPECT_EQ(Saved().m_Mode.Get(), c.stored) << "converted in the chest only";
    }
}

TEST_F(ChestTest, TimeUpOpensTheTimeoutWindowAndAnExtensionKeepsTheChest)
{
    // Saved in mode 2 with 10 minutes left, reloaded 15 minutes later.
    Saved().m_Mode.Set(2);
    Saved().m_Id.Set(ob::ShortString("spring"));
    Saved().m_Booster.Set(ob::ShortString("map_booster_hog_cost"));
    // 10 minutes left minus 15 minutes away gives a deadline 5 minutes in the past.
    Saved().m_Timer.Set(Seconds() - 5 * 60);
    game::CChest& chest = Start();
    After(16);
    ASSERT_TRUE(m_Windows->IsOpen("timeout"));
    EXPECT_TRUE(chest.IsTimeoutWindowOpen());
    EXPECT_EQ(m_World.m_Screen->m_ServiceButtons.count(&chest), 0u)
        << "hidden while the time-out window is open";
    After(16);
    EXPECT_EQ(m_Windows->Count("timeout"), 1) << "one window at a time";
    // The tap is reported as handled although it starts no round.
    EXPECT_TRUE(chest.OnClick({0, 0}));
    EXPECT_TRUE(m_Rounds->m_Rounds.empty()) << "taps wait for the window";

    // The extension: 30 crystals leave 5, one save, the deadline from now.
    game::CFundsHolder::Instance()->AddGems(30);
    const int saves = m_Saves->m_Stores;
    ASSERT_TRUE(chest.PayExtension());
    EXPECT_EQ(game::CFundsHolder::Instance()->GetGems(), 5);
    // The 600 s count from now. Added to the old deadline, which passed about 5 minutes ago, they
    // would leave only about 300 s.
    EXPECT_EQ(Saved().m_Timer.Get(), Seconds() + 600);
    EXPECT_EQ(m_Saves->m_Stores, saves + 1);
    EXPECT_EQ(m_Feeds->m_Fed.back(), "extend 25 0");
    EXPECT_FALSE(chest.PayExtension()) << "5 crystals buy nothing";
    EXPECT_EQ(game::CFundsHolder::Instance()->GetGems(), 5);
    // Paying and closing are separate steps: PayExtension has already moved the deadline, and
    // result 1 only lets the search go on. Result 0 further down leads to the cooldown instead.
    m_Windows->Close("timeout", 1);
    EXPECT_FALSE(chest.IsTimeoutWindowOpen());
    EXPECT_EQ(chest.GetMode(), game::CChest::kSearching);

    // Out of time again; closed without a purchase: the hog disappears and the cooldown starts.
    After(601 * 1000);
    ASSERT_TRUE(m_Windows->IsOpen("timeout"));
    m_Windows->Close("timeout", 0);
    EXPECT_FALSE(Visible(chest.GetProgressBar()));
    // The progress bar goes at once, but the cooldown is checked only after 500 ms, which leaves
    // time for the disappearing clip.
    Run(500);
    EXPECT_EQ(chest.GetMode(), game::CChest::kCooldown);
    EXPECT_FALSE(chest.IsTimeoutWindowOpen());
}

TEST_F(ChestTest, TheOfflineNoticeOpensOnceAtATime)
{
    game::CChest& chest = Start();
    RunToSearching();
    chest.ShowOfflineInfo();
    chest.ShowOfflineInfo();
    // Count adds up openings and not windows on screen, so it stays 1 after the second call and
    // reaches 2 only when the notice was closed and requested again.
    EXPECT_EQ(m_Windows->Count("offline"), 1);
    m_Windows->Close("offline", 0);
    chest.ShowOfflineInfo();
    EXPECT_EQ(m_Windows->Count("offline"), 2);
}

} // namespace
} // namespace chest_test
