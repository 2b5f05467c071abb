// Gift messages: the gift records, the subjects and what is credited where, with a recording
// stand-in for the funds, the map boosters, the decor store and statistics.

#include "Game/Social/CGifts.h"
#include "Game/Social/CPersonsRegistry.h"
#include "Game/State/Classes/CAllianceState.h"

#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <json/reader.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace
{

// Passes push messages to the gifts client of a persons registry and checks two results: the gift
// records that appear in the alliance state, and the credits given out. The recorder stands in for
// the receiver of those credits, sorts names into kinds by short fixed lists, and writes each
// credit as text such as "resource wood 3", so a test can compare contents and order in one go.
// The registry is rebuilt and given its credits before any message is handled.
class RecordingCredits : public game::IGiftCredits
{
public:
    // "shared" is both a hidden-object and a map booster here, so the way it is credited shows
    // which kind is asked about first.
    bool IsHogBooster(const std::string& name) override { return name == "hint_x2" || name == "shared"; }
    bool IsMapBooster(const std::string& name) override { return name == "map_x2" || name == "shared"; }
    bool IsDecor(const std::string& name) override { return name == "fountain"; }
    void AddResource(const std::string& name, int32_t count) override { Note("resource " + name, count); }
    void AddArtefact(const std::string& name, int32_t count) override { Note("artefact " + name, count); }
    void AddGems(int32_t count) override { Note("gems", count); }
    void AddMapBooster(const std::string& name, int32_t count) override
    {
        Note("map booster " + name, count);
    }
    // Decor comes without a count, so 1 is noted whatever the message said.
    void AddDecor(const std::string& name) override { Note("decor " + name, 1); }
    void SendOfferGot(int32_t count) override { Note("offer got", count); }

    void Note(const std::string& what, int32_t count)
    {
        credited.push_back(what + " " + std::to_string(count));
    }
    std::vector<std::string> credited;
};

Json::Value ParseJson(const std::string& text)
{
    Json::Value value;
    std::istringstream stream(text);
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), stream, &value, &errors)) << text;
    return value;
}

class GiftsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Registry->Rebuild();
        m_Registry->GetGiftsClient().SetCredits(m_Credits);
    }
    bool Offer(const std::string& text, const char* additional)
    {
        game::PushStreamMessage message;
        message.message = text;
        // A null pointer leaves the message's additional part as constructed, which is how a
        // message without one is made.
        if (additional != nullptr)
            message.additional = ParseJson(additional);
        return m_Registry->GetGiftsClient().HandleMessage(message);
    }

    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    game::CAllianceState m_Alliance{nullptr, ob::ShortString("alliance_state")};
    // Built on m_Alliance and therefore declared after it; the log likewise needs m_Dir first.
    std::shared_ptr<game::CPersonsRegistry> m_Registry = game::CPersonsRegistry::Create(m_Alliance);
    std::shared_ptr<RecordingCredits> m_Credits = std::make_shared<RecordingCredits>();
};

TEST_F(GiftsTest, AGiftWithoutAdditionalIsRecordedFromTheFakeFriend)
{
    EXPECT_TRUE(Offer("gift", nullptr));
    ASSERT_EQ(m_Alliance.m_Gifts.Size(), 1u);
    const game::CGiftState& record = m_Alliance.m_Gifts.At(0);
    // A gift without a title is recorded under "0", and one without a sender under the fake
    // friend's guid.
    EXPECT_EQ(record.m_Title.Get(), "0");
    EXPECT_EQ(record.m_Guid.Get(), "fake_friend_guid");
    EXPECT_TRUE(record.m_New.Get());
    EXPECT_TRUE(record.m_Subjects.Empty());
    EXPECT_TRUE(m_Credits->credited.empty());
}

TEST_F(GiftsTest, TheSameTitleTwiceCreditsEachMessagesOwnAmount)
{
    EXPECT_TRUE(Offer("gift", R"({"text": "Spring", "items": {"resource": {"wood": 3}}})"));
    EXPECT_TRUE(Offer("gift", R"({"text": "Spring", "items": {"resource": {"wood": "4"}}})"));
    // Sender and title are the same, so the second message finds the first one's record and adds
    // no other.
    ASSERT_EQ(m_Alliance.m_Gifts.Size(), 1u);
    ASSERT_EQ(m_Registry->GetGifts().size(), 1u);
    const auto& subjects = m_Alliance.m_Gifts.At(0).m_Subjects;
    ASSERT_EQ(subjects.Size(), 1u);
    // The count goes back to 0 once credited. Were the 3 kept, the second message would credit 7
    // instead of its own 4.
    EXPECT_EQ(subjects.At(0).m_Count.Get(), 0);
    EXPECT_EQ(m_Credits->credited, (std::vector<std::string>{"resource wood 3", "resource wood 4"}));
}

TEST_F(GiftsTest, ItemsAreCreditedByKindAndCountsAreClamped)
{
    // Text and number counts are mixed on purpose. "4294967295" and 1e12 are cut to 2147483647,
    // while "12abc" and -3 read as 0, so stone and clay are missing from the credits below.
    EXPECT_TRUE(Offer("gift", R"({"text": "t", "items": {
        "artifact": {"shell": 2},
        "resource": {"gem": "5", "hint_x2": 1, "map_x2": 2, "fountain": 1, "shared": 1, "wood": "4294967295",
                     "stone": "12abc", "clay": -3, "sand": 1e12}}})"));
    EXPECT_EQ(m_Credits->credited, (std::vector<std::string>{
                                       "artefact shell 2",
                                       // Object members come in ascending key order; nothing is credited
                                       // for a count of 0.
                                       "decor fountain 1",
                                       "gems 5",
                                       "resource hint_x2 1",
                                       "map booster map_x2 2",
                                       "resource sand 2147483647",
                                       // A hidden-object booster is checked before a map booster.
                                       "resource shared 1",
                                       "resource wood 2147483647",
                                   }));
    const std::shared_ptr<game::CGift> gift = m_Registry->FindGift("fake_friend_guid", "t");
    ASSERT_NE(gift, nullptr);
    const std::shared_ptr<game::CGiftSubject> gems = gift->FindSubject(game::kGiftGems, "gem");
    ASSERT_NE(gems, nullptr);
    // The subject stays in the gift after crediting, with nothing left to credit.
    EXPECT_EQ(gems->Record().m_Count.Get(), 0);
    EXPECT_NE(gift->FindSubject(game::kGiftHogBooster, "shared"), nullptr);
    EXPECT_NE(gift->FindSubject(game::kGiftDecor, "fountain"), nullptr);
    EXPECT_NE(gift->FindSubject(game::kGiftArtefact, "shell"), nullptr);
}

TEST_F(GiftsTest, AnOfferReportsEachItem)
{
    EXPECT_TRUE(Offer("offer", R"({"text": "o", "items": {"resource": {"wood": 3, "gem": 2}}})"));
    // Each item is followed by its own report with that item's count, not by one sum of 5 at the
    // end. The gem comes first by key order.
    EXPECT_EQ(m_Credits->credited,
              (std::vector<std::string>{"gems 2", "offer got 2", "resource wood 3", "offer got 3"}));
}

TEST_F(GiftsTest, MessagesOfOtherShapes)
{
    struct Case
    {
        const char* text;
        const char* additional;
        bool taken;
        const char* title; // of the gift recorded, when taken
    };
    // In the last case the title is an object, so "0" is used. The group [1, 2] gives item "0" a
    // count of 1 and item "1" a count of 2, the second group gives "x" 1, and "bad" holds no
    // items.
    const Case cases[] = {
        // "additional" that is an array or a scalar holds no title and no items.
        {"gift", R"([{"text": "a", "items": {"resource": {"gem": 1}}}])", true, "0"},
        {"gift", R"("text")", true, "0"},
        {"news", R"([1, 2])", false, nullptr},
        {"news", R"(7)", false, nullptr},
        // Any other text with an object is a gift, as the server sends them.
        {"news", R"({"text": 42})", true, "42"},
        {"gift", R"({"text": {"a": 1}, "items": [[1, 2], {"x": 1}, "bad"]})", true, "0"},
    };
    for (const Case& c : cases)
    {
        // Records and registry are made anew for each case, since the title "0" recurs and an
        // earlier gift would otherwise be found again. The credits are shared, so the check after
        // the loop covers all cases together.
        m_Alliance.m_Gifts.Clear();
        auto registry = game::CPersonsRegistry::Create(m_Alliance);
        registry->Rebuild();
        registry->GetGiftsClient().SetCredits(m_Credits);
        game::PushStreamMessage message;
        message.message = c.text;
        message.additional = ParseJson(c.additional);
        EXPECT_EQ(registry->GetGiftsClient().HandleMessage(message), c.taken) << c.additional;
        if (c.taken)
        {
            ASSERT_EQ(m_Alliance.m_Gifts.Size(), 1u) << c.additional;
            EXPECT_EQ(m_Alliance.m_Gifts.At(0).m_Title.Get(), c.title) << c.additional;
        }
        else
            EXPECT_TRUE(m_Alliance.m_Gifts.Empty()) << c.additional;
    }
    // Groups keyed by index match neither group name: their items count as kind 0.
    EXPECT_EQ(m_Credits->credited,
              (std::vector<std::string>{"resource 0 1", "resource 1 2", "resource x 1"}));
}

TEST_F(GiftsTest, CountsFromJson)
{
    struct Case
    {
        const char* json;
        int32_t count;
    };
    // Text may have a plus sign, but a leading blank makes it 0. Numbers lose their fraction (2.9
    // gives 2) and large ones stop at 2147483647, where plain narrowing would turn 4294967295 into
    // -1. A bool, null or array counts as 0.
    const Case cases[] = {
        {"5", 5},
        {R"("5")", 5},
        {R"("+7")", 7},
        {R"("")", 0},
        {R"("-1")", 0},
        {R"(" 5")", 0},
        {R"("4294967295")", 2147483647},
        {"4294967295", 2147483647},
        {"-4", 0},
        {"2.9", 2},
        {"true", 0},
        {"null", 0},
        {"[1]", 0},
        {R"("99999999999999999999999")", 2147483647},
    };
    // Each value is parsed as the only element of an array and taken out again.
    for (const Case& c : cases)
        EXPECT_EQ(game::ReadGiftCount(ParseJson(std::string("[") + c.json + "]")[0]), c.count) << c.json;
}

} // namespace
