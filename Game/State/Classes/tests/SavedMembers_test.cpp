// The game state's player, economy, online, download, event and map members and the local state's
// two: their stored forms, round trips through the envelope, find-or-create and damaged input.

#include "Game/State/Classes/CAllianceState.h"
#include "Game/State/Classes/CContentDownloaderState.h"
#include "Game/State/Classes/CCrossQuestHolderState.h"
#include "Game/State/Classes/CEventState.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/State/Classes/CMapState.h"
#include "Game/State/Classes/CNetworkState.h"

#include "Game/State/RootText.h"

#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <json/writer.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

// Stands for the saved game: each member takes this root as parent under the key given beside it,
// so saving or loading the root reaches them all. Members are built in the order declared, after
// the base class they are attached to.
struct GameRoot : gamestate::CSavableGameState
{
    GameRoot() : CSavableGameState(nullptr, "game_state") {}
    game::CAllianceState alliance{this, "alliance_state"};
    game::CCrossQuestHolderState crossQuests{this, "crossquests"};
    game::CContentDownloaderSharedState downloading{this, "downloading_state"};
    gamestate::CSavableContainer<game::CEventState> events{this, "eventstate"};
    game::CFundsState funds{this, "funds_state"};
    game::CMapState map{this, "map_state"};
    game::CNetworkState network{this, "network_state"};
};

// The local state has a root key of its own. The tests here use it for defaults and
// find-or-create, and send only GameRoot through the envelope.
struct LocalRoot : gamestate::CSavableGameState
{
    LocalRoot() : CSavableGameState(nullptr, "local_state") {}
    game::CContentDownloaderState downloader{this, "downloader_state"};
    game::CWindowsState windows{this, "windows_state"};
};

// Gives the text of one state alone, without the root key and version that WriteRootText puts
// around it. jsoncpp keeps object keys sorted, and StyledWriter indents by three spaces and ends
// the text with a newline, so an expected text has to match in all three.
std::string Styled(const gamestate::ISavable& state)
{
    Json::Value value;
    state.Save(value);
    return Json::StyledWriter().write(value);
}

ob::WideShortString Wide(const char* utf8)
{
    return ob::WideShortString(ob::Utf8ToWide(utf8));
}

bool Read(gamestate::ISavable& root, const std::string& text)
{
    return gamestate::ReadRootText(root, text.data(), text.data() + text.size());
}

class SavedMembers : public ::testing::Test
{
protected:
    // Declared before m_Log, whose file lies in it: the directory is built first and destroyed
    // last.
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
};

} // namespace

TEST_F(SavedMembers, NewStatesSaveTheirDefaults)
{
    // Nothing is set on either root, so a change to a constructor's default or to a stored key
    // shows up as a difference in these texts.
    GameRoot root;
    LocalRoot local;
    // This piece serves the chest and the decor quest, which both hold a hog state at the same
    // depth, so one indentation fits both. It begins with the newline after the opening brace and
    // ends by closing the hog state.
    const std::string hogState = R"(
         "difficulty" : 0,
         "hog_awards" : [],
         "hog_id" : "",
         "level" : -1,
         "mode" : 5,
         "relaxing_hidden_objects" : [],
         "score" : 0,
         "score_record" : 0
      },)";
    // Closes two objects: the trigger itself and the chest or decor quest around it, which is why
    // the text joined after it goes on at the map's own level.
    const std::string trigger = R"(
      "trigger" : {
         "conditions" : [],
         "id" : ""
      }
   },)";
    // The pairs hold references to the states, so both roots must outlive the array. Not every
    // default is zero or empty: a hog state starts at level -1 and mode 5, the map at scale 0.5
    // and y 1000, and the window flag is true. A container such as the events saves as a bare
    // array, with no object around it.
    const std::pair<const gamestate::ISavable&, std::string> cases[] = {
        {root.alliance, R"({
   "assignments" : [],
   "enabled" : false,
   "fake" : {
      "attempts" : 0,
      "gcid" : "",
      "guid" : "",
      "hint_time" : 0,
      "house_id" : "",
      "house_type" : "",
      "id" : "",
      "image_id" : "",
      "level" : 0,
      "name" : "",
      "status" : 0
   },
   "friends_changes" : false,
   "gifts" : [],
   "last_hog_friend" : "",
   "messages" : [],
   "people" : []
}
)"},
        {root.crossQuests, "{\n   \"active\" : [],\n   \"passed\" : []\n}\n"},
        {root.downloading, "{\n   \"profiles\" : []\n}\n"},
        {root.events, "[]\n"},
        {root.funds, R"({
   "artefacts_collections_container_state" : {
      "artefacts_collections_states" : []
   },
   "boosters" : [],
   "gems" : 0,
   "granted_purchases" : [],
   "hints" : [],
   "map_boosters" : [],
   "null_booster" : {
      "res" : ""
   },
   "real_gems" : 0,
   "resource_states" : [],
   "saved" : false
}
)"},
        {root.map, R"({
   "blocker_states" : [],
   "button_states" : [],
   "cheat_stop_music" : false,
   "chest" : {
      "balance_mode_activity" : [],
      "balance_mode_states" : [],
      "booster" : "",
      "collection" : "",
      "filecrc" : 0,
      "hog_state" : {)" +
                       hogState + R"(
      "id" : "",
      "last_shown_time" : 0,
      "mode" : 0,
      "timer" : 0,)" + trigger +
                       R"(
   "cluster_states" : [],
   "decor_quest" : {
      "decor_id" : "",
      "hog_clip" : "",
      "hog_state" : {)" +
                       hogState + R"(
      "last_schedule_time" : 0,
      "last_show_time" : 0,
      "mode" : 0,
      "quest_id" : "",
      "schedule_crc" : 0,
      "schedule_id" : "",
      "timer" : 0,)" + trigger +
                       R"(
   "decors" : [],
   "goal_house_states" : [],
   "hog_entry_states" : [],
   "houses_states" : [],
   "map_pos_x" : 0,
   "map_pos_y" : 1000,
   "map_scale" : 0.5,
   "occupier_state" : [],
   "saved" : false,
   "script_state" : {
      "scene_scripts" : []
   }
}
)"},
        {root.network, R"({
   "pushstream" : {
      "del_msg_id" : "",
      "last_msg_id" : "",
      "outgoing_msgs" : []
   },
   "user_info" : {
      "facebook_avatar" : "",
      "facebook_id" : "",
      "facebook_name" : "",
      "game_id" : "",
      "gamecenter_id" : "",
      "gamecenter_name" : "",
      "playgames_id" : ""
   }
}
)"},
        {local.downloader,
         "{\n   \"app_version\" : \"\",\n   \"current_profile\" : \"\",\n   \"profiles\" : []\n}\n"},
        {local.windows, "{\n   \"is_add_manager_fb_request\" : true\n}\n"},
    };
    for (const auto& [state, golden] : cases)
        EXPECT_EQ(Styled(state), golden) << state.GetName().c_str();
}

TEST_F(SavedMembers, AllianceRoundTripsWithWideNames)
{
    GameRoot root;
    root.alliance.m_Fake.m_Guid.Set("fake_guid");
    game::CPersonState& first = root.alliance.m_People.Append();
    first.m_Guid.Set("g1");
    first.m_Status.Set(1);
    first.m_Name.Set(Wide("Zo\xc3\xab \xf0\x9f\x98\x80")); // e with diaeresis and a character beyond 16 bits
    first.m_HintTime.Set(1700000000123);
    // The reference first is read again after this Append, in the comparison after loading, so the
    // container must leave earlier elements where they are.
    game::CPersonState& second = root.alliance.m_People.Append();
    second.m_Guid.Set("g2");
    second.m_Name.Set(Wide("Bob"));
    game::CGiftState& gift = root.alliance.m_Gifts.Append();
    gift.m_PersonId.Set("g2");
    gift.m_New.Set(true);
    for (const char* name : {"wood", "gold"})
    {
        game::CGiftSubjectState& subject = gift.m_Subjects.Append();
        subject.m_Name.Set(name);
        // The size already counts the element just appended, so wood gets 10 and gold 20; two
        // different values show up a swapped order.
        subject.m_Count.Set(static_cast<int>(gift.m_Subjects.Size()) * 10);
    }
    root.alliance.m_LastHogFriend.Set("g1");

    const std::string text = gamestate::WriteRootText(root);
    EXPECT_NE(text.find(R"("name" : "Zo\u00eb \ud83d\ude00")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("messages" : [])"), std::string::npos);
    EXPECT_NE(text.find(R"("assignments" : [])"), std::string::npos);

    GameRoot loaded;
    ASSERT_TRUE(Read(loaded, text));
    // Writing the loaded root again compares all stored members at once, also those not named
    // below. The single checks that follow show that the values reached the right members, which
    // equal texts alone would not.
    EXPECT_EQ(gamestate::WriteRootText(loaded), text);
    const game::CAllianceState& alliance = loaded.alliance;
    EXPECT_EQ(alliance.m_Fake.m_Guid.Get(), "fake_guid");
    ASSERT_EQ(alliance.m_People.Size(), 2u);
    EXPECT_EQ(alliance.m_People.At(0).m_Guid.Get(), "g1");
    EXPECT_TRUE(alliance.m_People.At(0).m_Name.Get() == first.m_Name.Get());
    EXPECT_EQ(alliance.m_People.At(0).m_HintTime.Get(), 1700000000123);
    EXPECT_EQ(alliance.m_People.At(1).m_Guid.Get(), "g2");
    ASSERT_EQ(alliance.m_Gifts.Size(), 1u);
    const auto& subjects = alliance.m_Gifts.At(0).m_Subjects;
    ASSERT_EQ(subjects.Size(), 2u);
    EXPECT_EQ(subjects.At(0).m_Name.Get(), "wood");
    EXPECT_EQ(subjects.At(1).m_Name.Get(), "gold");
    EXPECT_EQ(subjects.At(1).m_Count.Get(), 20);
    EXPECT_TRUE(alliance.m_Messages.Empty());
    EXPECT_TRUE(alliance.m_Assignments.Empty());
}

TEST_F(SavedMembers, OnlineCrossQuestAndEventStatesRoundTrip)
{
    GameRoot root;
    for (int status : {0, 3})
    {
        game::CPushStreamOutgoingMessageState& message = root.network.m_PushStream.m_OutgoingMsgs.Append();
        message.m_Id.Set("uid" + std::to_string(status));
        message.m_Text.Set("hello");
        message.m_Status.Set(status);
    }
    root.network.m_PushStream.m_LastMsgId.Set("42");
    root.network.m_UserInfo.m_FacebookName.Set(Wide("J\xc3\xb6rg \xe6\x9d\xb1"));
    game::CEventState& event = game::GetEventState(root.events, "easter");
    // These elements are plain strings, not states, so Append returns the string itself and the
    // value is assigned straight to it.
    event.m_EntitiesWillShow.Append() = "bunny";
    event.m_EntitiesWillShow.Append() = "egg";
    event.m_LastRemindTime.Set(1800000000);
    // A second request for the same event gives back the element made above; the size of 1 after
    // loading confirms that no other was added.
    EXPECT_EQ(&game::GetEventState(root.events, "easter"), &event);
    root.crossQuests.m_Passed.Append() = "cq_old";
    game::CCrossQuestState& quest = root.crossQuests.m_Active.Append();
    quest.m_Id.Set("cq_new");
    // The literal is cut after each escape because a hex escape takes in every hex digit that
    // follows: \x9c followed by b and e, or \xbc followed by c, would read as one longer number.
    quest.m_Title.Set(Wide("\xc3\x9c"
                           "ber Br\xc3\xbc"
                           "cken"));
    // Above 2147483647, so it survives only if the time is kept in more than 32 signed bits.
    quest.m_TimeEnd.Set(4102444800);

    const std::string text = gamestate::WriteRootText(root);
    GameRoot loaded;
    ASSERT_TRUE(Read(loaded, text));
    EXPECT_EQ(gamestate::WriteRootText(loaded), text);

    const auto& messages = loaded.network.m_PushStream.m_OutgoingMsgs;
    ASSERT_EQ(messages.Size(), 2u);
    EXPECT_EQ(messages.At(0).m_Id.Get(), "uid0");
    EXPECT_EQ(messages.At(0).m_Status.Get(), 0);
    EXPECT_EQ(messages.At(1).m_Id.Get(), "uid3");
    EXPECT_EQ(messages.At(1).m_Status.Get(), 3);
    EXPECT_EQ(loaded.network.m_PushStream.m_LastMsgId.Get(), "42");
    // Converting back to UTF-8 compares the exact bytes put in, so a loss in either conversion or
    // in the escapes shows.
    EXPECT_EQ(ob::WideToUtf8(loaded.network.m_UserInfo.m_FacebookName.Get().View()),
              "J\xc3\xb6rg \xe6\x9d\xb1");

    ASSERT_EQ(loaded.events.Size(), 1u);
    const auto& entities = loaded.events.At(0).m_EntitiesWillShow;
    ASSERT_EQ(entities.Size(), 2u);
    EXPECT_EQ(entities.At(0).View(), "bunny");
    EXPECT_EQ(entities.At(1).View(), "egg");

    ASSERT_EQ(loaded.crossQuests.m_Passed.Size(), 1u);
    EXPECT_EQ(loaded.crossQuests.m_Passed.At(0).View(), "cq_old");
    ASSERT_EQ(loaded.crossQuests.m_Active.Size(), 1u);
    EXPECT_EQ(ob::WideToUtf8(loaded.crossQuests.m_Active.At(0).m_Title.Get().View()), "\xc3\x9c"
                                                                                      "ber Br\xc3\xbc"
                                                                                      "cken");
    EXPECT_EQ(loaded.crossQuests.m_Active.At(0).m_TimeEnd.Get(), 4102444800);
}

TEST_F(SavedMembers, BalanceModesAndOccupierTimesRoundTrip)
{
    GameRoot root;
    // The two rules differ in every field, so a value stored under the wrong rule or key is
    // noticed; -4 checks that the sign is kept.
    const std::vector<game::BalanceModeRule> rules = []
    {
        std::vector<game::BalanceModeRule> list(2);
        list[0].m_HogId = "hog_library";
        list[0].m_ArtId = "vase";
        list[0].m_ConditionNumber = 1;
        list[0].m_MinPassings = 2;
        list[0].m_MaxInventory = 3;
        list[1].m_HogId = "hog_garden";
        list[1].m_ArtId = "rake";
        list[1].m_ConditionNumber = -4;
        list[1].m_MinPassings = 5;
        list[1].m_MaxInventory = 6;
        return list;
    }();
    root.map.m_Chest.SetBalanceModes(rules);
    root.map.m_Chest.SetBalanceModes(rules); // replaces, never adds
    game::COccupierState& occupier = root.map.GetOccupierState("fox");
    // Above 4294967295 as well, so not even an unsigned 32-bit value could hold it.
    occupier.m_StartedTime.Set(7258118400); // the year 2200
    occupier.m_IsActive.Set(true);

    GameRoot loaded;
    ASSERT_TRUE(Read(loaded, gamestate::WriteRootText(root)));
    // Starts with five elements while two rules are stored: GetBalanceModes must replace what the
    // vector holds, not append to it or leave the rest standing.
    std::vector<game::BalanceModeRule> back(5);
    loaded.map.m_Chest.GetBalanceModes(back);
    ASSERT_EQ(back.size(), 2u);
    for (size_t i = 0; i < rules.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(back[i].m_HogId == rules[i].m_HogId);
        EXPECT_TRUE(back[i].m_ArtId == rules[i].m_ArtId);
        EXPECT_EQ(back[i].m_ConditionNumber, rules[i].m_ConditionNumber);
        EXPECT_EQ(back[i].m_MinPassings, rules[i].m_MinPassings);
        EXPECT_EQ(back[i].m_MaxInventory, rules[i].m_MaxInventory);
    }
    EXPECT_EQ(loaded.map.GetOccupierState("fox").m_StartedTime.Get(), 7258118400);
    // GetOccupierState would have made a new fox if none had been loaded, so the count of 1 and
    // the time above together show that the saved one was found.
    EXPECT_EQ(loaded.map.m_OccupierState.Size(), 1u);

    loaded.map.m_Chest.SetBalanceModes({});
    EXPECT_TRUE(loaded.map.m_Chest.m_BalanceModeStates.Empty());
    // The vector still holds two rules here, so the empty result shows that reading an empty set
    // clears it.
    loaded.map.m_Chest.GetBalanceModes(back);
    EXPECT_TRUE(back.empty());
}

TEST_F(SavedMembers, FindOrCreateKeepsOneElementPerKey)
{
    // Reads a member by its stored key from a fresh save of the state. Json::Value's operator[]
    // gives null for a key that is not there, which equals none of the expected values, so a
    // renamed key fails too.
    const auto saved = [](const gamestate::ISavable& state, const char* key)
    {
        Json::Value value;
        state.Save(value);
        return value[key];
    };
    // Each case runs on its own pair of roots, so the sizes it checks count only what it made
    // itself. The lambdas that capture by reference use saved, which outlives the array.
    const std::pair<const char*, std::function<void(GameRoot&, LocalRoot&)>> cases[] = {
        {"houses by exact name",
         [](GameRoot& root, LocalRoot&)
         {
             game::CHouseState& mill = root.map.GetHouseState("Mill");
             EXPECT_EQ(&root.map.GetHouseState("Mill"), &mill);
             // Case counts, so mill is a second house and the size becomes 2.
             EXPECT_NE(&root.map.GetHouseState("mill"), &mill);
             EXPECT_EQ(root.map.m_HousesStates.Size(), 2u);
             EXPECT_EQ(&mill.GetLevelState("lvl_1"), &mill.GetLevelState("lvl_1"));
             EXPECT_EQ(mill.m_LevelStates.Size(), 1u);
         }},
        {"every building kind starts with no recorded flags",
         [&](GameRoot& root, LocalRoot&)
         {
             const gamestate::ISavable* buildings[] = {
                 &root.map.GetHouseState("h"), &root.map.GetGoalHouseState("g"),
                 &root.map.GetBlockerState("b"), &root.map.GetHogEntryState("e")};
             for (const gamestate::ISavable* building : buildings)
             {
                 // A default of -1 tells flags that were never recorded apart from a recorded 0.
                 EXPECT_EQ(saved(*building, "initial_object_flags"), Json::Value(-1));
                 EXPECT_EQ(saved(*building, "building_id").asString().size(), 1u);
             }
             EXPECT_EQ(root.map.GetHogEntryState("e").m_HogState.m_HogId.Get().Length(), 0u);
             EXPECT_EQ(&root.map.GetGoalHouseState("g").GetLevelState("a"),
                       &root.map.GetGoalHouseState("g").GetLevelState("a"));
         }},
        {"occupiers, clusters and decorations",
         [](GameRoot& root, LocalRoot&)
         {
             EXPECT_EQ(&root.map.GetOccupierState("o"), &root.map.GetOccupierState("o"));
             EXPECT_EQ(&root.map.GetClusterState("cluster_02"), &root.map.GetClusterState("cluster_02"));
             EXPECT_FALSE(root.map.GetClusterState("cluster_02").m_Enabled.Get());
             EXPECT_EQ(&root.map.m_Decors.GetDecorState("fountain"),
                       &root.map.m_Decors.GetDecorState("fountain"));
             EXPECT_EQ(root.map.m_Decors.Size(), 1u);
         }},
        {"download items",
         [&](GameRoot& root, LocalRoot& local)
         {
             game::CDownloadingProfileState& profile = local.downloader.GetProfileState("chapter_2");
             EXPECT_EQ(&local.downloader.GetProfileState("chapter_2"), &profile);
             game::CDownloadingItemState& item = profile.GetItemState("scene_pack");
             EXPECT_EQ(saved(item, "enabled"), Json::Value(false));
             EXPECT_EQ(saved(item, "state"), Json::Value(0));
             EXPECT_EQ(&profile.GetItemState("scene_pack"), &item);
             EXPECT_EQ(profile.m_Items.Size(), 1u);
             // The shared state in the game root and the local downloader keep separate profiles,
             // even under the same name.
             EXPECT_EQ(&root.downloading.GetProfileState("chapter_2"),
                       &root.downloading.GetProfileState("chapter_2"));
             EXPECT_EQ(root.downloading.m_Profiles.Size(), 1u);
         }},
        {"hints and boosters",
         [&](GameRoot& root, LocalRoot&)
         {
             game::CHintState& hint = root.funds.GetHintState("hint_freezing");
             EXPECT_EQ(hint.m_Id.Get(), "hint_freezing");
             EXPECT_EQ(hint.m_UsageCnt.Get(), 0);
             EXPECT_EQ(&root.funds.GetHintState("hint_freezing"), &hint);
             // The first id is a prefix of this one, so a comparison that stopped at the shorter
             // length would find the wrong hint.
             EXPECT_NE(&root.funds.GetHintState("hint_freezing_2"), &hint); // whole-string comparison
             // A new hog booster starts out selected; Store has to be able to overwrite that with
             // false, as the test of the funds writers checks.
             EXPECT_EQ(saved(root.funds.m_Boosters.GetBoosterState("magnifier"), "user_selected"),
                       Json::Value(true));
             EXPECT_EQ(&root.funds.m_MapBoosters.GetBoosterState("rain"),
                       &root.funds.m_MapBoosters.GetBoosterState("rain"));
         }},
        {"resources and artefacts",
         [](GameRoot& root, LocalRoot&)
         {
             game::CResourceState& wood = root.funds.GetResourceState("wood");
             EXPECT_EQ(&root.funds.GetResourceState("wood"), &wood);
             EXPECT_EQ(root.funds.m_ResourceStates.Size(), 1u);
             EXPECT_EQ(root.funds.FindResourceState("wood"), &wood);
             // Find only looks and returns null, where Get would have added food. The same split
             // holds for the collections and artefacts below.
             EXPECT_EQ(root.funds.FindResourceState("food"), nullptr);
             auto& collections = root.funds.m_ArtefactsCollections;
             EXPECT_EQ(collections.FindCollectionState("travel"), nullptr);
             game::CArtefactsCollectionState& travel = collections.GetCollectionState("travel");
             EXPECT_EQ(collections.FindCollectionState("travel"), &travel);
             EXPECT_EQ(travel.FindArtefactState("map"), nullptr);
             game::CArtefactState& map = travel.GetArtefactState("map");
             EXPECT_EQ(travel.FindArtefactState("map"), &map);
         }},
        {"buttons are added without looking",
         [](GameRoot& root, LocalRoot&)
         {
             EXPECT_EQ(root.map.FindButtonState("shop_button"), nullptr);
             game::CButtonState& added = root.map.AddButtonState("shop_button");
             EXPECT_EQ(root.map.FindButtonState("shop_button"), &added);
             // Makes a second element with the same id. FindButtonState still returns the first,
             // so a caller that wants one state per button has to call it before adding.
             root.map.AddButtonState("shop_button");
             EXPECT_EQ(root.map.m_ButtonStates.Size(), 2u);
             EXPECT_EQ(root.map.FindButtonState("shop_button"), &added);
         }},
    };
    for (const auto& [what, check] : cases)
    {
        SCOPED_TRACE(what);
        GameRoot root;
        LocalRoot local;
        check(root, local);
    }
}

TEST_F(SavedMembers, FundsWritersStoreInOrderAndOnlyAdd)
{
    GameRoot root;
    game::CArtefactsCollectionState& travel = root.funds.m_ArtefactsCollections.GetCollectionState("travel");
    travel.GetArtefactState("compass").m_Count.Set(9); // an artefact the holder no longer lists stays
    const game::ArtefactAmount artefacts[] = {{"map", 2}, {"ticket", 0}, {"map", 5}};
    // The id map is listed twice: its first entry makes the element with 2, the second finds it
    // and sets 5. The ticket gets an element although its count is 0, and 7 goes to the super
    // artefact. With the compass that makes three elements, in the order they were first stored.
    travel.Store(artefacts, 7);
    ASSERT_EQ(travel.m_ArtefactsStates.Size(), 3u);
    EXPECT_EQ(travel.m_ArtefactsStates.At(0).m_Count.Get(), 9);
    EXPECT_EQ(travel.m_ArtefactsStates.At(1).m_Id.Get().View(), "map");
    EXPECT_EQ(travel.m_ArtefactsStates.At(1).m_Count.Get(), 5);
    EXPECT_EQ(travel.m_ArtefactsStates.At(2).m_Id.Get().View(), "ticket");
    EXPECT_EQ(travel.m_SuperArtefactState.m_Count.Get(), 7);

    // The flags are listed as user-selected, then tutored, and differ within each booster, so
    // storing them swapped would fail.
    const game::HogBoosterFlags boosters[] = {{"magnifier", false, true}, {"clock", true, false}};
    root.funds.m_Boosters.Store(boosters);
    ASSERT_EQ(root.funds.m_Boosters.Size(), 2u);
    EXPECT_FALSE(root.funds.m_Boosters.At(0).m_UserSelected.Get());
    EXPECT_TRUE(root.funds.m_Boosters.At(0).m_Tutored.Get());
    EXPECT_EQ(root.funds.m_Boosters.At(1).m_Id.Get().View(), "clock");
    EXPECT_TRUE(root.funds.m_Boosters.At(1).m_UserSelected.Get());
}

TEST_F(SavedMembers, DamagedValuesLoadFallbacks)
{
    GameRoot root;
    ASSERT_TRUE(Read(root, R"({"version": 1, "game_state": {
        "map_state": {
            "blocker_states": [{"building_id": "b", "blocker_state": "2", "unblocked": 1}],
            "goal_house_states": [{"building_id": "g", "state": [1], "level": 2.9}],
            "houses_states": [{"building_id": "h1", "state": {"a": 1}}, {"building_id": "h2", "state": 3}],
            "occupier_state": [{"occupier_id": "o", "started_time": "soon"}],
            "map_scale": "big",
            "map_pos_y": true
        },
        "alliance_state": {"people": [{"guid": "g1", "colour": "red", "level": 4}]}
    }})"));
    const game::CMapState& map = root.map;
    // A number in quotes is not converted, so the state falls back to 0, and the number 1 is not
    // taken as true for a bool.
    EXPECT_EQ(static_cast<int>(map.m_BlockerStates.At(0).m_BlockerState.Get()), 0);
    EXPECT_FALSE(map.m_BlockerStates.At(0).m_Unblocked.Get());
    EXPECT_EQ(static_cast<int>(map.m_GoalHouseStates.At(0).m_State.Get()), 0);
    // A fraction is cut, not rounded: 2.9 gives 2.
    EXPECT_EQ(map.m_GoalHouseStates.At(0).m_Level.Get(), 2);
    EXPECT_EQ(static_cast<int>(map.m_HousesStates.At(0).m_State.Get()), 0);
    // The damaged house before it does not stop the list: h2 is loaded with its own 3.
    EXPECT_EQ(static_cast<int>(map.m_HousesStates.At(1).m_State.Get()), 3);
    EXPECT_EQ(map.m_OccupierState.At(0).m_StartedTime.Get(), 0);
    // Members the text does not name keep their defaults; wrong types give the fallbacks.
    EXPECT_EQ(map.m_HousesStates.At(0).m_InitialObjectFlags.Get(), -1);
    // The fallback for a wrong type is zero, not the member's default: the scale becomes 0 here,
    // against 0.5 in a new state. A bool does convert to a number, so true replaces the default y
    // of 1000 with 1.
    EXPECT_EQ(map.m_MapScale.Get(), 0.0f);
    EXPECT_EQ(map.m_MapPosY.Get(), 1);
    EXPECT_EQ(map.m_MapPosX.Get(), 0);
    EXPECT_EQ(map.m_Chest.m_HogState.m_Level.Get(), -1);

    ASSERT_EQ(root.alliance.m_People.Size(), 1u);
    // The unknown key colour costs one log line, and the known members of the same person are
    // still loaded.
    EXPECT_EQ(root.alliance.m_People.At(0).m_Level.Get(), 4);
    EXPECT_EQ(m_Log.Count("Couldn't load attribute 'colour'"), 1u);
}
