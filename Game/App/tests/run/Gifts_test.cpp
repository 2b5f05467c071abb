// A gift the game server keeps for a new player, taken on the product's path: content/replays/gifts.xml,
// replayed through the run command. The stand-in's message store holds one gift message for every
// player it does not know yet; the push-message client fetches it once the player's guid arrives,
// the persons registry records the gift from the fake friend and credits each item, and the server
// is told it was received. The first library round is won so that the game is stored. Judged from
// the stored game (the gift's record, the funds) and the stand-in's store of that player's messages.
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

TEST_F(GiftsTest, AGiftForANewPlayerIsRecordedCreditedOnceAndTakenFromTheServer)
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
    // A new player's first freezes go only to one who holds none: the gift's two are all there are.
    EXPECT_EQ(testing_support::FundsOf(stored, "hint_freezing"), 2);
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
}

} // namespace
