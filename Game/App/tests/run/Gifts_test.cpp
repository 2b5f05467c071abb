// Gifts on the product's path, replayed through the run command. content/replays/gifts.xml: the
// stand-in's message store holds one gift message for every player it does not know yet; the
// push-message client fetches it once the player's guid arrives, the persons registry records the
// gift from the fake friend and credits each item, and the server is told it was received; the first
// library round is won so that the game is stored. Then content/replays/gift_to_friend.xml starts
// again on that stored game with a gift for a friend waiting among its outgoing messages and two
// saved friends, one no longer active: the gift goes to the friend's store on the server and the
// inactive friend leaves the saved game. Judged from the stored game and the stand-in's stores.
#include "os/file.h"
#include "os/folders.h"
#include "outside/server/Common.h"
#include "outside/server/Services.h"
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace
{

using testing_support::FileText;

class GiftsTest : public testing_support::GameRunTest
{
protected:
    GiftsTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}

    std::string Messages() const
    {
        return m_AppData + "/Vestra Fernwick/fernhollow.stand-ins/serverdata/game/messages";
    }
};

// One of each kind a gift credits: gems, a plain resource, a hidden-object booster, a map booster
// and an artefact of a collection; the counts as a text and as numbers.
constexpr const char* kGift = R"([{"id": "7", "timestamp": "1767225600", "message": "gift",
  "additional": {"text": "A basket from the fox",
                 "items": {"resource": {"gem": "5", "food": 3, "hint_freezing": 2, "map_booster_energyx2": 1},
                           "artifact": {"silver_coin": 1}}}}])";

TEST_F(GiftsTest, AGiftForANewPlayerIsCreditedOnceAndOneSavedForAFriendIsSentOnTheNextStart)
{
    ASSERT_TRUE(os::CreateFolders(Messages(), 0700));
    const std::string gift = kGift;
    ASSERT_TRUE(os::WriteFileAtomic(Messages() + "/new_player.json", gift.data(), gift.size()));

    std::string log;
    ASSERT_TRUE(PlayPlan("gifts", log));

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    ASSERT_TRUE(testing_support::QuestComplete(stored, "q00_orange"));

    // One gift from the fake friend, every item credited (nothing left on it), of its own kind.
    const Json::Value& gifts = stored["game_state"]["alliance_state"]["gifts"];
    ASSERT_EQ(gifts.size(), 1u) << gifts.toStyledString();
    EXPECT_EQ(gifts[0]["guid"].asString(), "fake_friend_guid");
    EXPECT_EQ(gifts[0]["title"].asString(), "A basket from the fox");
    EXPECT_TRUE(gifts[0]["new"].asBool());
    const std::map<std::string, int> kinds = {
        {"gem", 2}, {"food", 0}, {"hint_freezing", 3}, {"map_booster_energyx2", 4}, {"silver_coin", 1}};
    ASSERT_EQ(gifts[0]["subjects"].size(), kinds.size()) << gifts.toStyledString();
    for (const Json::Value& subject : gifts[0]["subjects"])
    {
        const auto kind = kinds.find(subject["name"].asString());
        ASSERT_NE(kind, kinds.end()) << subject.toStyledString();
        EXPECT_EQ(subject["type"].asInt(), kind->second) << subject.toStyledString();
        EXPECT_EQ(subject["count"].asInt(), 0) << subject.toStyledString();
    }

    // Credited once: a new game's 50 crystals, 50 food less the round's 5, no energy booster and no
    // silver coin, and the gift's on top.
    const Json::Value& funds = stored["game_state"]["funds_state"];
    EXPECT_EQ(funds["gems"].asInt(), 50 + 5);
    EXPECT_EQ(testing_support::FundsOf(stored, "food"), 50 - 5 + 3);
    EXPECT_EQ(testing_support::ArtefactOf(stored, "silver_coin"), 1);
    // A new game's starting freezes (none taken: the round's start window leaves a never used
    // booster unselected), and the gift's two on top.
    const int initial =
        testing_support::ContentNumber(std::string(OB_BUILD_TREE) + "/content/properties/game.xml",
                                       "/game/initial_resources/HogBooster[@type='hint_freezing']", "value");
    EXPECT_GT(initial, 0);
    EXPECT_EQ(testing_support::FundsOf(stored, "hint_freezing"), initial + 2);
    int energy = -1;
    for (const Json::Value& booster : funds["map_boosters"])
        if (booster["id"].asString() == "map_booster_energyx2")
            energy = booster["quantity"].asInt();
    EXPECT_EQ(energy, 1) << funds["map_boosters"].toStyledString();

    // The server was told: the player's own store is empty, the one for new players untouched.
    std::smatch user;
    const std::string shellLog = FileText(StandInsFolder() + "/shell.log");
    ASSERT_TRUE(std::regex_search(shellLog, user, std::regex(R"(F2PClientSDKUserInfo\.GetUserId (\d+))")))
        << shellLog;
    const std::string guid = outside::UnscriptedPlayerGuid(user[1]);
    Json::Value waiting;
    std::istringstream text(FileText(Messages() + "/" + outside::FileNameFor(guid) + ".json"));
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), text, &waiting, nullptr)) << guid;
    EXPECT_TRUE(waiting.isArray());
    EXPECT_EQ(waiting.size(), 0u) << waiting.toStyledString();
    EXPECT_EQ(FileText(Messages() + "/new_player.json"), gift);

    // The next start: a gift for the friend Fay waits to be sent; Gil is no longer a friend.
    Json::Value& state = stored["game_state"];
    Json::Value outgoing(Json::objectValue);
    outgoing["id"] = "fay-guid";
    outgoing["text"] = "gift";
    outgoing["additional"] = R"({"text": "For Fay", "items": {"resource": {"food": "2"}}})";
    outgoing["status"] = 0;
    state["network_state"]["pushstream"]["outgoing_msgs"].append(outgoing);
    for (const auto& [id, status] : {std::pair<const char*, int>{"fay", 1}, {"gil", 0}})
    {
        Json::Value person = state["alliance_state"]["fake"];
        person["id"] = id;
        person["guid"] = std::string(id) + "-guid";
        person["name"] = id;
        person["status"] = status;
        state["alliance_state"]["people"].append(person);
    }
    ASSERT_TRUE(testing_support::WriteStoredGame(StandInsFolder(), stored.toStyledString()));
    ASSERT_TRUE(PlayPlan("gift_to_friend", log));

    Json::Value fay;
    std::istringstream fayText(FileText(Messages() + "/fay-guid.json"));
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), fayText, &fay, nullptr));
    int sent = 0;
    for (const Json::Value& message : fay)
        if (message["message"].asString() == "gift" && message["additional"]["text"].asString() == "For Fay")
        {
            ++sent;
            EXPECT_EQ(message["additional"]["items"]["resource"]["food"].asString(), "2");
        }
    EXPECT_EQ(sent, 1) << fay.toStyledString();

    Json::Value next;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), next));
    EXPECT_EQ(next["game_state"]["network_state"]["pushstream"]["outgoing_msgs"].size(), 0u);
    const Json::Value& people = next["game_state"]["alliance_state"]["people"];
    ASSERT_EQ(people.size(), 1u) << people.toStyledString();
    EXPECT_EQ(people[0]["id"].asString(), "fay");
    // The gift of the first start stays credited once: no second copy of it came.
    EXPECT_EQ(next["game_state"]["alliance_state"]["gifts"].size(), 1u);
    EXPECT_EQ(next["game_state"]["funds_state"]["gems"].asInt(), 50 + 5);
}

} // namespace
