// The hidden-object entry on a built map: its configuration and indicator, taps, the start of a
// round, and what a won round gives (levels, fires, experience, artefacts, triggers, the finish
// window and the drops thrown when it closes).

#include "Game/Hog/Entry/CHogEntry.h"

#include "Game/Hog/Finish/CHogFinishWindow.h"
#include "Game/Hog/HogRandom.h"
#include "Game/Hog/Windows/CHogWindow.h"
#include "Game/Map/tests/MapKindsFixture.h"
#include "Game/State/Classes/CHogState.h"
#include "Game/Windows/Base/tests/WindowFixture.h"
#include "engine/res/CStringsFactory.h"
#include "testing/HogFinishServiceRecorders.h"
#include "testing/StringsTableFixture.h"

#include <algorithm>

namespace
{

using game_test::MapBuilding;
using game_test::MapObject;
using ob::ShortString;

// The irregular parts are deliberate: two "Rewards" blocks, a repeated level 1 and an id that is
// no number each exercise a merging or replacing rule of the reader. Levels from 2 up have no
// element, so a test can reach a level without a record. "gears" needs difficulty 3, which keeps
// it out of the early rounds, while "chest_set" needs 90 passings and is normally ready only
// through a lucky chance draw.
constexpr char kEntryConfig[] = R"(
<Map><S><Buildings><HogEntry id="hog_a"/></Buildings></S></Map>
<HogEntry id="hog_a" name_id="5">
  <Rewards><Resource type="exp" value="30"/></Rewards>
  <Rewards><ArtefactsCollection type="tools" passings="1" lvl="0"/>
           <ArtefactsCollection type="chest_set" passings="90" lvl="0" on_empty="true"/>
           <ArtefactsCollection type="gears" passings="1" lvl="3"/></Rewards>
  <Level id="0"><Requirements><Resource type="wood" value="5"/></Requirements></Level>
  <Level id="1"><Requirements><Resource type="wood" value="10"/></Requirements></Level>
  <Level id="1"><Requirements><Resource type="wood" value="20"/></Requirements>
                <Rewards><Resource type="gold" value="7"/></Rewards></Level>
  <Level id="oops"/>
</HogEntry>)";

// Each test places the entry in the scene with AddEntry, then calls BuildEntry, which builds the
// map from that scene. What the entry asks of other parts of the game goes to the recording
// services below, so tests read their vectors instead of real windows or quests.
class HogEntryTest : public map_test::MapKindsTest
{
protected:
    HogEntryTest()
    {
        // Must come before the map is built: the type registered at that moment decides whether
        // "hog_a" becomes a CHogEntry, which the dynamic_cast in BuildEntry depends on.
        game::RegisterHogEntryType();
        // A constant 0 makes the draws repeatable: a chance draw passes as soon as the chance is
        // at least 1, and a pick from a collection lands on its first member, such as "hammer" of
        // "tools".
        game::SetHogRandomSource([] { return 0; });
    }
    ~HogEntryTest() override
    {
        // The map belongs to the base class, so it would otherwise be destroyed after this class's
        // members, while its entry still points at m_Minigame and the services have already gone.
        m_Map.reset();
        // The source is shared by the whole process, so the constant draw must not carry over into
        // later tests.
        game::SetHogRandomSource(nullptr);
    }

    void SetUp() override
    {
        MapKindsTest::SetUp();
        // The economy's descriptions and a scene whose level thresholds are 100, 200, 300 ...
        m_Dir.Write("hogs/hogs.xml",
                    "<?xml version=\"1.0\" encoding=\"utf-8\"?><hogs><NEW_HOG_TASK_GROUP>"
                    "<NEW_HOG _id=\"hog_a\" quest_scene_id=\"hog_a\" icon=\"hog_a_icon\">"
                    "<needed_score_for_difficulty lvl_0=\"50\" lvl_1=\"100\" lvl_2=\"200\" lvl_3=\"300\" "
                    "lvl_4=\"400\" lvl_5=\"500\" lvl_6=\"600\" lvl_7=\"700\" lvl_8=\"800\" lvl_9=\"1000\"/>"
                    "<available_search_modes><mode id=\"text\" difficulty=\"lvl_0\"/>"
                    "<mode id=\"shape\" difficulty=\"lvl_0\"/></available_search_modes>"
                    "</NEW_HOG></NEW_HOG_TASK_GROUP></hogs>");
        // Two folders go into one image: the shared economy descriptions and the scene just
        // written. The thresholds come from that second folder, so a change to them alters the
        // expected levels and remaining scores throughout these tests.
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(game::ConvertDescriptionsToBytes(
            {std::string(MAP_ECONOMY_DATA_DIR) + "/descriptions", m_Dir / "hogs"}, image, error))
            << error;
        m_Master = game::BuildStaticDataParsers();
        m_Master->SetImage(game::DescriptionImage::FromBytes(std::move(image)));
        // The descriptions are made current before the funds holder is created again, so the
        // holder starts out with this test's data and not with an earlier set.
        game::CMasterParser::SetCurrent(m_Master.get());
        game::CFundsHolder::Destroy();
        auto config = ob::core::CSettingsGroup::MakeEmpty();
        const std::string text = "<?xml version=\"1.0\"?><game/>";
        ASSERT_TRUE(config->ReadXml(text.data(), text.size()));
        game::CFundsHolder::Create(config);

        if (!AddsPrototypes())
        {
            // Set on both paths, because rounds and finish windows open over this window whether
            // or not the prototypes exist.
            m_MapWindow->window = m_ParentWindow;
            return;
        }
        // The children of "hog_icons" are matched by name to the scene's modes. "group" is not
        // among the two available modes, so its icon has to stay hidden whichever mode is chosen.
        MapScene()
            .Add(MapObject::Group("hog_level_indicator", "HogLevelIndicator")
                     .Child(MapObject::Area("progress", 0, 0, 40, 8))
                     .Child(MapObject::Area("back", 0, 0, 44, 10)))
            .Add(MapObject::Group("hog_icons")
                     .Child(HiddenPart("text"))
                     .Child(HiddenPart("shape"))
                     .Child(HiddenPart("group")));
        m_MapWindow->window = m_ParentWindow;
    }

    // Asked from SetUp and not from the constructor, where a virtual call would not yet reach the
    // derived fixture's answer.
    virtual bool AddsPrototypes() const { return true; }

    // The entry at (300, 200) with an "area" 80 high and a mode icon place.
    void AddEntry(bool withIcon = true)
    {
        // The area runs from 260 to 340 across and from 160 to 240 down, so its middle is (300,
        // 200), the building's own position and the point the tests tap. Half its height, 40, is
        // the indicator's offset.
        MapObject entry = MapBuilding("hog_a", "HogEntry", 300, 200);
        entry.Child(MapObject::Area("area", 260, 160, 80, 80));
        entry.Child(HiddenPart("icon_hog"));
        // The mode icons take their position from this child; without it the entry makes no icons
        // at all.
        if (withIcon)
            entry.Child(MapObject::Area("icon", 320, 150, 10, 10));
        MapScene().Add(entry);
    }
    game::CHogEntry* BuildEntry(bool enabled = true, const char* config = kEntryConfig)
    {
        Config(config);
        // The state is found by the entry's id and filled in before the map is built, so the entry
        // binds to a state that already has this value.
        m_State.GetHogEntryState(ShortString("hog_a")).m_Enabled.Set(enabled);
        BuildMap();
        Frame(); // queued clones join the scene
        // Building the map may feed triggers of its own; clearing them lets a test compare the
        // whole list with what its round fed.
        m_World.m_Triggers->m_Fed.clear();
        auto* entry = dynamic_cast<game::CHogEntry*>(Find("hog_a"));
        // A function that returns a value cannot use ASSERT, so a failure here lets the test run
        // on and each caller checks the pointer again.
        EXPECT_NE(entry, nullptr);
        if (entry != nullptr)
            entry->SetHogMinigame(&m_Minigame);
        return entry;
    }
    game::CHogState& Hog() { return m_State.GetHogEntryState(ShortString("hog_a")).m_HogState; }

    std::vector<std::string> Names(const game::ArtefactList& artefacts) const
    {
        std::vector<std::string> names;
        for (const game::CGameArtefact& artefact : artefacts)
            names.push_back(std::string(artefact.GetName().c_str()) + " " +
                            std::to_string(artefact.GetCount()));
        return names;
    }
    std::vector<std::string> Fed() const { return m_World.m_Triggers->m_Fed; }
    // Null both when nothing is open and when the modal child is another window, such as the round
    // itself.
    game::CHogFinishWindow* FinishWindow() const
    {
        return dynamic_cast<game::CHogFinishWindow*>(m_ParentWindow->GetModalChild().get());
    }

    game::CHogMinigame m_Minigame;
    window_test::TestWindowPtr m_ParentWindow = ob::misc::MakeRef<window_test::TestWindow>("map_window");
    std::shared_ptr<hog_finish_test::CFixedMapWindow> m_MapWindow =
        std::make_shared<hog_finish_test::CFixedMapWindow>();
    std::shared_ptr<hog_finish_test::CRecordingStartWindows> m_Starts =
        std::make_shared<hog_finish_test::CRecordingStartWindows>();
    std::shared_ptr<hog_finish_test::CRecordingChestLoot> m_Chest =
        std::make_shared<hog_finish_test::CRecordingChestLoot>();
    std::shared_ptr<hog_finish_test::CScriptedQuestManager> m_Quests =
        std::make_shared<hog_finish_test::CScriptedQuestManager>();
    // Members are initialised in the order of declaration, so these scopes must stay below the
    // services they provide. They are also destroyed first, which withdraws each service before
    // its recorder is released.
    game::CScopedService<game::IHogMapWindow> m_MapWindowScope{m_MapWindow};
    game::CScopedService<game::IHogStartWindows> m_StartsScope{m_Starts};
    game::CScopedService<game::IHogChestLoot> m_ChestScope{m_Chest};
    game::CScopedService<game::IQuestManager> m_QuestsScope{m_Quests};
};

TEST_F(HogEntryTest, LoadConfigReadsRewardsAndLevelsAndPlacesTheIndicator)
{
    AddEntry();
    game::CHogEntry* entry = BuildEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Hog().m_HogId.Get(), ShortString("hog_a"));
    EXPECT_EQ(entry->GetIcon(), ShortString("hog_a_icon"));
    EXPECT_EQ(entry->GetBaseRewards().GetBaseExp().GetCount(), 30) << "both \"Rewards\" read into one table";
    // Levels 0 and 1, the later 1 replacing the earlier; "oops" reads as 0 and replaces that one.
    ASSERT_EQ(entry->GetLevelRecords().size(), 2u);
    // The wood price of 5 is lost, because the malformed level was read last and has no
    // requirements.
    EXPECT_TRUE(entry->GetLevelRecords().at(0).requirements.GetBaseResources().empty());
    EXPECT_EQ(entry->GetLevelRecords().at(1).requirements.GetBaseResources().front().GetCount(), 20);
    EXPECT_EQ(m_Log.Count("\"Level\" \"id\" is no number: 'oops'"), 1u);

    // A mode is chosen when none was; the indicator sits below "center" by half the "area".
    EXPECT_TRUE(Hog().m_Mode.Get() == 0 || Hog().m_Mode.Get() == 1);
    ASSERT_NE(entry->GetLevelIndicator(), nullptr);
    EXPECT_FALSE(entry->GetLevelIndicator()->IsHidden());
    ASSERT_NE(entry->GetModeIcons(), nullptr);
    EXPECT_FLOAT_EQ(entry->GetModeIcons()->GetPosition().x, Child("hog_a", "icon")->GetPosition().x);
    const ShortString mode = Hog().GetModeName();
    for (const qe::CSceneObject* icon : entry->GetModeIcons()->Children())
        EXPECT_EQ(!icon->IsHidden(), icon->GetName().Equals(mode)) << icon->GetName().c_str();
    EXPECT_FALSE(Child("hog_a", "icon_hog")->IsHidden());

    // What the scene can drop at its difficulty: "tools" and "chest_set", not "gears" (level 3).
    EXPECT_TRUE(entry->CanDropArtefact("hammer"));
    EXPECT_TRUE(entry->CanDropArtefact("key_bit"));
    EXPECT_FALSE(entry->CanDropArtefact("cog"));

    // The current level's record; a level without one gets an empty record, which stays.
    Hog().m_Level.Set(1);
    EXPECT_EQ(entry->GetLevelRequirements().GetBaseResources().front().GetCount(), 20);
    Hog().m_Level.Set(6);
    EXPECT_TRUE(entry->GetLevelRequirements().GetBaseResources().empty());
    EXPECT_EQ(entry->GetLevelRecords().size(), 3u);
}

TEST_F(HogEntryTest, AnIdWithoutConfigurationMakesAnEntryWithoutLevelsOrPrice)
{
    m_WriteLevel = true;
    AddEntry(false);
    game::CHogEntry* entry =
        BuildEntry(true, R"(<Map><S><Buildings><HogEntry id="hog_a"/></Buildings></S></Map>)");
    ASSERT_NE(entry, nullptr);
    // This check must come before the next one: asking for the requirements creates an empty
    // record for the current level, after which the table would no longer be empty.
    EXPECT_TRUE(entry->GetLevelRecords().empty());
    EXPECT_TRUE(entry->GetLevelRequirements().GetBaseResources().empty());
    EXPECT_EQ(entry->GetModeIcons(), nullptr) << "no \"icon\" to place them at";
    // The round has neither rewards nor a price to work with, and its score must still be saved.
    entry->OnHogCompleted(10, 0, 0);
    EXPECT_EQ(Hog().m_Score.Get(), 10);
}

class HogEntryWithoutPrototypesTest : public HogEntryTest
{
protected:
    bool AddsPrototypes() const override { return false; }
};

TEST_F(HogEntryWithoutPrototypesTest, AMissingPrototypeIsNamedAndTheEntryPlaysOn)
{
    AddEntry();
    game::CHogEntry* entry = BuildEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(m_Log.Count("Can't find prototype 'hog_level_indicator'"), 1u) << m_Log.Text();
    EXPECT_EQ(m_Log.Count("Can't find prototype 'hog_icons'"), 1u);
    EXPECT_EQ(entry->GetLevelIndicator(), nullptr);
    entry->OnClick({300, 200});
    EXPECT_EQ(m_Starts->layouts.size(), 1u);
    // 150 passes the first threshold of 100, so the level rises while there is no indicator to
    // refresh. This and the window's closing run the refresh paths with null members.
    entry->OnHogCompleted(150, 0, 0);
    EXPECT_EQ(Hog().m_Level.Get(), 1);
    entry->OnHogWindowClosed(true);
}

TEST_F(HogEntryTest, TapsAreSwallowedInDecorModeAndOpenTheStartWindowOtherwise)
{
    AddEntry();
    game::CHogEntry* entry = BuildEntry();
    ASSERT_NE(entry, nullptr);

    m_World.m_Screen->m_DecorMode = true;
    // The tap sees decor mode at once, without a frame in between, whereas the indicator and icons
    // follow only when the next frame updates the entry.
    EXPECT_TRUE(entry->OnClick({300, 200}));
    EXPECT_TRUE(m_Starts->layouts.empty());
    // Decor mode hides the indicator and the icons, and leaving it brings them back.
    Frame();
    EXPECT_TRUE(entry->GetLevelIndicator()->IsHidden());
    m_World.m_Screen->m_DecorMode = false;
    Frame();
    EXPECT_FALSE(entry->GetLevelIndicator()->IsHidden());

    entry->OnClick({300, 200});
    EXPECT_EQ(m_Starts->layouts, std::vector<std::string>{"hog_start_window_02"});
    // Addresses are compared, not contents: the start window must work on the live state and the
    // entry's own reward table.
    EXPECT_EQ(m_Starts->last.state, &Hog());
    EXPECT_EQ(m_Starts->last.rewards, &entry->GetBaseRewards());
    // Every round's start window has that one name: the tutorial learns whose it is.
    EXPECT_EQ(m_World.m_Tutorial->m_Events, std::vector<std::string>{"open_start_window hog_a"});

    // Without a live "hog_entry" block the tap does nothing.
    entry->SetHogMinigame(nullptr);
    entry->OnClick({300, 200});
    EXPECT_EQ(m_Starts->layouts.size(), 1u);
    EXPECT_EQ(m_World.m_Tutorial->m_Events.size(), 1u);
}

TEST_F(HogEntryTest, StartingTheSearchOpensTheRoundOverTheMapWindowOnce)
{
    AddEntry();
    game::CHogEntry* entry = BuildEntry();
    ASSERT_NE(entry, nullptr);
    entry->OnClick({300, 200});
    ASSERT_EQ(m_Starts->starts.size(), 1u);
    EXPECT_EQ(game::CHogWindow::Current(), nullptr) << "not before the start window has closed";

    // A different play mode is set first, so that the later check proves the start of the round
    // switches it to adventure.
    Hog().SetPlayMode(game::kHogPlayChest);
    // Calling the recorded callback plays the part of a start window that has closed after the
    // player began the search. The null argument means no friend's hint.
    m_Starts->starts.front()(nullptr);
    EXPECT_TRUE(entry->IsInRound());
    EXPECT_EQ(Hog().GetPlayMode(), game::kHogPlayAdventure);
    ASSERT_NE(game::CHogWindow::Current(), nullptr);
    EXPECT_EQ(game::CHogWindow::Current()->GetHogId(), ShortString("hog_a"));
    // While the round runs, another tap opens nothing.
    entry->OnClick({300, 200});
    EXPECT_EQ(m_Starts->starts.size(), 1u);

    // Full screen over the map window; a won round tells the entry once its window has gone, and the
    // entry opens the finish window in its place.
    const auto frames = [&](const std::function<bool()>& done)
    {
        // Windows open and close over several frames, so the wait polls its condition and gives up
        // after 40 frames, which turns a window that never comes into a failed test instead of a
        // hang.
        for (int i = 0; i < 40 && !done(); ++i)
        {
            Frame();
            // The frame advances the map, while the modal windows are children of this separate
            // tree and need their own update.
            m_ParentWindow->UpdateTree();
        }
        return done();
    };
    ASSERT_TRUE(frames([&] { return m_ParentWindow->GetModalChild().get() == game::CHogWindow::Current(); }));
    game::CHogWindow::Current()->FinishRound(true, false, false, 60, 0, 0);
    ASSERT_TRUE(frames([&] { return game::CHogWindow::Current() == nullptr; }));
    EXPECT_FALSE(entry->IsInRound());
    EXPECT_EQ(Hog().m_Score.Get(), 60) << "short of the first level (100)";
    EXPECT_NE(FinishWindow(), nullptr);
}

TEST_F(HogEntryTest, OnAFriendsMapTheEntryReadsNothingAndSwallowsTaps)
{
    AddEntry();
    Config(kEntryConfig);
    m_Builder.Write(m_Dir / "levels");
    // Built by hand from the same level, configuration and state that an own map would get, so
    // that what is missing from the entry is due to the visit alone.
    game::CVisitMap visit(Options());
    visit.BindBuildings(m_Config->FindGroup(ShortString("Map")), &m_State);
    auto* entry = dynamic_cast<game::CHogEntry*>(visit.GetMapScene()->FindObject(ShortString("hog_a")));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetLevelIndicator(), nullptr);
    EXPECT_TRUE(entry->GetLevelRecords().empty());
    // With a live block in place, a missing one cannot be the reason why the tap opens nothing.
    entry->SetHogMinigame(&m_Minigame);
    EXPECT_TRUE(entry->OnClick({300, 200}));
    EXPECT_TRUE(m_Starts->layouts.empty());
}

TEST_F(HogEntryTest, AWinOverTwoThresholdsGivesTwoFiresAndFeedsTheLevelOnce)
{
    AddEntry();
    game::CHogEntry* entry = BuildEntry();
    ASSERT_NE(entry, nullptr);
    // Each threshold is a price taken off the score, not a running total: 310 - 100 = 210 gives
    // level 1, 210 - 200 = 10 gives level 2, and 10 is short of the 300 for level 3.
    Hog().m_Score.Set(40);
    // 40 + 270 = 310: level 1 (100) and level 2 (200) reached, 10 left.
    entry->OnHogCompleted(200, 50, 20);

    EXPECT_EQ(Hog().m_Level.Get(), 2);
    EXPECT_EQ(Hog().m_Difficulty.Get(), 2);
    EXPECT_EQ(Hog().m_Score.Get(), 10);
    // The search is fed before the level, and the level trigger carries only the final value;
    // level 1, passed on the way, gets no trigger.
    EXPECT_EQ(Fed(), (std::vector<std::string>{"hog_search hog_a", "hog_level hog_a 2"}));
    EXPECT_EQ(m_Quests->counted, std::vector<std::string>{"hog_a"});
    EXPECT_EQ(m_Chest->passings, std::vector<std::string>{"hog_a"});

    game::CHogFinishWindow* finish = FinishWindow();
    ASSERT_NE(finish, nullptr);
    // The window shows this round's 200 + 50 + 20, without the 40 saved earlier.
    EXPECT_EQ(finish->GetTotal(), 270);
    // exp and the two fires, then the artefacts, all dropped but not thrown.
    const auto& dropped = m_Map->GetDropManager().DroppedItems();
    std::vector<std::string> drops;
    for (const game::CDroppedItem* item : dropped)
    {
        drops.push_back(std::string(item->m_Entry.GetName().c_str()) + " " +
                        std::to_string(item->m_Entry.GetCount()));
        EXPECT_FALSE(item->m_Thrown);
    }
    // Both collections are ready after the round: "chest_set" by its chance draw (1 x 100 / 90 >= 1).
    EXPECT_EQ(drops, (std::vector<std::string>{"exp 30", "fire 2", "hammer 1", "key_bit 1"}));

    // Flagging the window and updating its parent removes it as a real close would, and that
    // removal is what makes the entry throw the waiting drops.
    finish->SetFlags(ob::gui::kWidgetPendingRemoval);
    m_ParentWindow->UpdateTree();
    ASSERT_EQ(FinishWindow(), nullptr);
    for (const game::CDroppedItem* item : m_Map->GetDropManager().DroppedItems())
        EXPECT_TRUE(item->m_Thrown);
}

TEST_F(HogEntryTest, TheLevelPlayedPaysItsOwnRewardWhichTheDropsCredit)
{
    AddEntry();
    game::CHogEntry* entry = BuildEntry();
    ASSERT_NE(entry, nullptr);
    // Keeps only the resources, so the artefacts that drop in the same round do not disturb the
    // comparison.
    auto resources = [this]
    {
        std::vector<std::string> names;
        for (const game::CDroppedItem* item : m_Map->GetDropManager().DroppedItems())
            if (item->m_Entry.GetElement() != nullptr &&
                item->m_Entry.GetElement()->GetKind() == game::kFundResource)
                names.push_back(std::string(item->m_Entry.GetName().c_str()) + " " +
                                std::to_string(item->m_Entry.GetCount()));
        return names;
    };
    // Level 1's reward is 7 gold; the round (150 of the 200 that level 2 needs) keeps the level, so
    // it is the level played, not the one reached, that pays.
    Hog().m_Level.Set(1);
    // Level and difficulty are stored separately, so a test that moves one sets the other to
    // match.
    Hog().m_Difficulty.Set(1);
    entry->OnHogCompleted(150, 0, 0);
    EXPECT_EQ(Hog().m_Level.Get(), 1);
    EXPECT_EQ(resources(), (std::vector<std::string>{"exp 30", "gold 7"}));
    // Read after the drop but before it is finished: the 7 gold is credited by FinishAll, not when
    // the reward falls on the map.
    const int32_t gold = game::CFundsHolder::Instance()->GetResource(ShortString("gold")).GetCount();
    m_Map->GetDropManager().FinishAll();
    EXPECT_EQ(game::CFundsHolder::Instance()->GetResource(ShortString("gold")).GetCount(), gold + 7);

    // A round from level 1 that reaches level 2 is still paid by level 1; a level without a "Level"
    // element pays nothing of its own.
    for (const auto& [level, expected] : std::vector<std::pair<int32_t, std::vector<std::string>>>{
             {1, {"exp 30", "fire 1", "gold 7"}}, {5, {"exp 30"}}})
    {
        // The drops of the previous round are finished and removed first, or the list would show
        // them again beside the new ones.
        m_Map->GetDropManager().FinishAll();
        m_Map->GetDropManager().RemoveFinishedBatches();
        Frame();
        Hog().m_Level.Set(level);
        Hog().m_Difficulty.Set(level);
        Hog().m_Score.Set(0);
        // From level 1, 250 covers the 200 for level 2 and gives one fire. From level 5, 10 points
        // are far below the next threshold, so only the base experience drops.
        entry->OnHogCompleted(level == 1 ? 250 : 10, 0, 0);
        EXPECT_EQ(resources(), expected) << "from level " << level;
    }
}

TEST_F(HogEntryTest, AtDifficultyNineTheLevelKeepsRisingAndALostRoundChangesNothing)
{
    AddEntry();
    game::CHogEntry* entry = BuildEntry();
    ASSERT_NE(entry, nullptr);
    Hog().m_Difficulty.Set(9);
    Hog().m_Level.Set(12);
    Hog().m_Score.Set(900);
    // The large score would raise several levels if a lost round were counted.
    entry->OnHogFailed(5000, 0, 0);
    EXPECT_EQ(Hog().m_Score.Get(), 900);
    EXPECT_TRUE(Fed().empty());

    entry->OnHogCompleted(1100, 0, 0); // 2000: two more levels of 1000
    // The last threshold serves all further levels. After the first 1000 exactly 1000 is left,
    // which still buys a level, so reaching a threshold exactly is enough.
    EXPECT_EQ(Hog().m_Level.Get(), 14);
    EXPECT_EQ(Hog().m_Difficulty.Get(), 9);
    EXPECT_EQ(Hog().m_Score.Get(), 0);
    EXPECT_EQ(Fed().back(), "hog_level hog_a 14");
}

TEST_F(HogEntryTest, TheWitchHouseStepStartsAtOnceAndItsWinGivesOnlyTheTutorialTools)
{
    AddEntry();
    game::CHogEntry* entry = BuildEntry();
    ASSERT_NE(entry, nullptr);
    m_World.m_Tutorial->m_Step = "step_02_witch_house";
    entry->OpenStartWindow();
    EXPECT_TRUE(m_Starts->layouts.empty()) << "no start window";
    EXPECT_NE(game::CHogWindow::Current(), nullptr);
    EXPECT_TRUE(entry->IsInRound());

    // The win is reported directly, without playing the open round to its end. The configured 30
    // experience must not drop during this step.
    entry->OnHogCompleted(60, 0, 0);
    game::CHogFinishWindow* finish = FinishWindow();
    ASSERT_NE(finish, nullptr);
    EXPECT_TRUE(m_Map->GetDropManager().DroppedItems().empty()) << "no drop in the tutorial round";
    EXPECT_EQ(Names(entry->CollectRoundArtefacts(0)),
              (std::vector<std::string>{"workbench_axe 0", "workbench_drill 0"}));
    m_World.m_Tutorial->m_Step = "step_04_quest";
    EXPECT_EQ(Names(entry->CollectRoundArtefacts(0)), std::vector<std::string>{"workbench_plane 0"});
}

TEST_F(HogEntryTest, RoundArtefactsMergeQuestAndChestLootAndFallBackOnEmpty)
{
    AddEntry();
    game::CHogEntry* entry = BuildEntry();
    ASSERT_NE(entry, nullptr);
    // A second view over the same saved state, used to read the counters that the entry's own
    // awards object changes.
    game::CHogAwards awards(Hog());
    // One passing is all "tools" asks for, so the collection is ready without a chance draw.
    Hog().m_HogAwards.GetOrAdd(ShortString("tools")).Set(1);

    // "tools" is ready but its "hammer" is the quests' to give; their loot and the chest's merge.
    m_Quests->managed = {"hammer"};
    m_Quests->loot = {{"saw", 1}, {"nails", 1}};
    m_Chest->drops = {{"saw", 2}};
    // Loot of the same name is added up, 1 saw from the quests and 2 from the chest, and the
    // quests' order comes first.
    EXPECT_EQ(Names(entry->CollectRoundArtefacts(0)), (std::vector<std::string>{"saw 3", "nails 1"}));

    // Nothing ready and no loot: the "on_empty" collection's first member, its counter reset.
    m_Quests->managed.clear();
    m_Quests->loot.clear();
    m_Chest->drops.clear();
    Hog().m_HogAwards.GetOrAdd(ShortString("tools")).Set(0);
    Hog().m_HogAwards.GetOrAdd(ShortString("chest_set")).Set(3);
    // The first two draws return 99, which beats the chance of "chest_set" at 3 x 100 / 90, about
    // 3. Later draws return 0, so the fallback picks the first member.
    int draws = 0;
    game::SetHogRandomSource([&draws] { return draws++ < 2 ? 99 : 0; }); // no chance draw passes
    EXPECT_EQ(Names(entry->CollectRoundArtefacts(0)), std::vector<std::string>{"key_bit 1"});
    EXPECT_EQ(awards.Counter(ShortString("chest_set")), 0);
}

TEST_F(HogEntryTest, TheDescriptionNamesTheEntryAndWhatBlocksIt)
{
    ob::res::CStringsFactory strings(false);
    testing_support::AddStringsTable(strings, {{2714, u"%s waits for %s"}, {5, u"Old mill"}, {7, u"Gate"}});
    AddEntry();
    // The last argument of the second block makes the entry wait for the blocker's block; this
    // link is where the description finds the building to name.
    MapScene()
        .Add(MapBuilding("blocker_a", "Blocker", 500, 100))
        .Block({"blocker_a", "building", {{"id", "blocker_a"}}})
        .Block({"hog_a", "hog_entry", {{"id", "hog_a"}}, {"blocker_a"}});
    Config(R"(<Map><S><Buildings><Blocker id="blocker_a"/><HogEntry id="hog_a"/></Buildings></S></Map>
        <Blockers><Blocker id="blocker_a" name_id="7"/></Blockers><HogEntry id="hog_a" name_id="5"/>)");
    // BuildEntry is not used here, because its substitute minigame would replace the scene's own
    // block and with it the link to the blocker.
    BuildMap();
    m_Map->Update();
    auto* entry = dynamic_cast<game::CHogEntry*>(Find("hog_a"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetDescriptionText(), u"Old mill waits for Gate");
    // The text is worked out on each call, so it empties at once, without another map update.
    static_cast<game::CBlockerState*>(Find("blocker_a")->GetState())->m_Unblocked.Set(true);
    EXPECT_EQ(entry->GetDescriptionText(), u"");
}

TEST_F(HogEntryTest, AWonWindowCloseChoosesTheNextModeAndALostOneKeepsIt)
{
    AddEntry();
    game::CHogEntry* entry = BuildEntry();
    ASSERT_NE(entry, nullptr);
    Hog().m_Mode.Set(0);
    entry->OnHogWindowClosed(false);
    EXPECT_EQ(Hog().m_Mode.Get(), 0);
    // The constant draw of 0 still leads to mode 1, so the current mode is left out of the choice
    // and a won round changes the mode whenever the scene has another.
    entry->OnHogWindowClosed(true);
    EXPECT_EQ(Hog().m_Mode.Get(), 1) << "the other of the two modes";
    EXPECT_FALSE(entry->IsInRound());
}

} // namespace
