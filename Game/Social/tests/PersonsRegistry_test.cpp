// The persons registry over a saved alliance state: the fake friend, real persons, the records it
// drops, duplicate ids, the hint cooldown and its setting.

#include "Game/Social/CPersonsRegistry.h"
#include "Game/State/Classes/CAllianceState.h"

#include "engine/core/CSettingsGroup.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace
{

using game::CPersonsRegistry;

// The tests fill m_Alliance with records first, then build a registry over it. The registry edits
// that same state, so a test can check both the persons it lists and the records left behind.
class PersonsRegistryTest : public ::testing::Test
{
protected:
    // The reference stays in use after later appends and after Build(), so a test can change a
    // record and see the change through its person.
    game::CPersonState& AddPerson(const std::string& id, int status, const std::string& guid = "g")
    {
        game::CPersonState& record = m_Alliance.m_People.Append();
        record.m_Id.Set(id);
        record.m_Status.Set(status);
        record.m_Guid.Set(guid);
        return record;
    }
    std::shared_ptr<CPersonsRegistry> Build()
    {
        // Rebuild() is what lists the people here, so records have to be appended before Build()
        // is called.
        auto registry = CPersonsRegistry::Create(m_Alliance);
        registry->Rebuild();
        return registry;
    }

    // m_Log opens its file in this folder. Members are constructed in declaration order and
    // destroyed in reverse, so m_Dir has to stand before m_Log.
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    game::CAllianceState m_Alliance{nullptr, ob::ShortString("alliance_state")};
};

TEST_F(PersonsRegistryTest, WithoutPeopleOnlyTheFakeFriendIsListed)
{
    // Both values are set before the build to tell what it overwrites: the name "old" becomes
    // "$22", while the hint time 1234 stays.
    m_Alliance.m_Fake.m_HintTime.Set(1234);
    m_Alliance.m_Fake.m_Name.Set(ob::WideShortString(std::u16string_view(u"old")));
    const auto registry = Build();
    ASSERT_EQ(registry->GetPersons().size(), 1u);
    const std::vector<game::PersonPtr> friends = registry->GetFriends();
    ASSERT_EQ(friends.size(), 1u);
    EXPECT_TRUE(friends[0]->IsFake());
    EXPECT_EQ(friends[0], registry->GetFakePerson());
    EXPECT_EQ(friends[0]->GetGuid(), "fake_friend_guid");
    EXPECT_EQ(friends[0]->GetId(), "fake_friend_who_follows_you_everywhere");
    EXPECT_EQ(friends[0]->GetImageId(), "unreal_friend_icon");
    EXPECT_EQ(friends[0]->GetName(), u"$22");
    EXPECT_EQ(m_Alliance.m_Fake.m_Level.Get(), 5);
    // The saved hint time survives the rewrite.
    EXPECT_EQ(friends[0]->GetHintTime(), 1234);
    EXPECT_EQ(registry->FindPerson("fake_friend_who_follows_you_everywhere"), friends[0]);
}

TEST_F(PersonsRegistryTest, InactiveRecordsGoAndDuplicateIdsStayListed)
{
    // Status 1 is kept; 0 and 2 are dropped. The two records with the id "a" differ in their guid,
    // which tells them apart below.
    AddPerson("a", 1, "first");
    AddPerson("gone", 0);
    AddPerson("a", 1, "second");
    AddPerson("other", 2);
    const auto registry = Build();
    // Three persons are the fake friend and both "a" records, which keep their saved order at
    // indexes 1 and 2.
    ASSERT_EQ(registry->GetPersons().size(), 3u);
    EXPECT_EQ(registry->GetPersons()[1]->GetGuid(), "first");
    EXPECT_EQ(registry->GetPersons()[2]->GetGuid(), "second");
    // Both duplicates are listed, but a lookup by id gives the later one.
    EXPECT_EQ(registry->FindPerson("a")->GetGuid(), "second");
    EXPECT_EQ(registry->FindPerson("gone"), nullptr);
    // The build removes dropped records from the saved state as well, not just from the list: four
    // records become two.
    ASSERT_EQ(m_Alliance.m_People.Size(), 2u);
    for (const auto& record : m_Alliance.m_People)
        EXPECT_EQ(record->m_Id.Get(), "a");
    // Built once: a second call lists nobody twice.
    registry->Rebuild();
    EXPECT_EQ(registry->GetPersons().size(), 3u);
}

TEST_F(PersonsRegistryTest, RemovingAPersonDropsItsRecordAndKeepsAHolderValid)
{
    AddPerson("a", 1);
    AddPerson("b", 1);
    const auto registry = Build();
    // This pointer is held across Remove() to show that the person and its record can still be
    // read afterwards.
    const game::PersonPtr a = registry->FindPerson("a");
    a->Remove();
    EXPECT_EQ(registry->FindPerson("a"), nullptr);
    // The fake friend and "b" remain.
    EXPECT_EQ(registry->GetPersons().size(), 2u);
    ASSERT_EQ(m_Alliance.m_People.Size(), 1u);
    EXPECT_EQ(m_Alliance.m_People.At(0).m_Id.Get(), "b");
    // The holder's record is kept aside by its container.
    EXPECT_EQ(a->GetId(), "a");
    // The fake friend's record is not among the people: nothing of them goes.
    registry->GetFakePerson()->Remove();
    EXPECT_EQ(m_Alliance.m_People.Size(), 1u);
}

TEST_F(PersonsRegistryTest, HintReadinessIsStrictlyAfterTheCooldown)
{
    // Ready means now - hintTime > cooldown. With a hint at 100 and a cooldown of 30, 130 gives 30
    // and is not ready, while 131 gives 31 and is. The INT64_MIN / 2 case has 2^62 elapsed, which
    // fits int64_t but would become 0 if cut to 32 bits. A negative cooldown is ready even with no
    // time elapsed.
    struct Case
    {
        int64_t hintTime;
        int64_t now;
        int32_t cooldown;
        bool ready;
    };
    const Case cases[] = {
        {0, 0, 0, false},
        {0, 1, 0, true},
        {100, 130, 30, false},
        {100, 131, 30, true},
        {-5, 0, -6, true},
        {INT64_MIN / 2, 0, INT32_MAX, true},
        {1'700'000'000, 1'700'000'000, -1, true},
    };
    game::CPersonState& record = AddPerson("p", 1);
    const auto registry = Build();
    for (const Case& c : cases)
    {
        // The record changes after the build, so the person has to read its hint time from the
        // record at the time of the call.
        record.m_HintTime.Set(c.hintTime);
        EXPECT_EQ(registry->FindPerson("p")->IsHogHintReady(c.now, c.cooldown), c.ready)
            << c.hintTime << " " << c.now << " " << c.cooldown;
    }
    // "hint_time" 0 and cooldown 0 read at the real clock: ready.
    record.m_HintTime.Set(0);
    EXPECT_TRUE(registry->FindPerson("p")->IsHogHintReady(1'700'000'000, 0));
}

TEST_F(PersonsRegistryTest, AHouseIsAssignedOnlyToAPersonWithout)
{
    game::CPersonState& typed = AddPerson("typed", 1);
    // A house type without a house id is already enough for AssignHouse() to refuse, and the
    // refusal leaves the id empty.
    typed.m_HouseType.Set("mill");
    AddPerson("free", 1);
    const auto registry = Build();
    EXPECT_FALSE(registry->FindPerson("typed")->AssignHouse("h1"));
    EXPECT_EQ(typed.m_HouseId.Get(), "");
    const game::PersonPtr free = registry->FindPerson("free");
    EXPECT_TRUE(free->AssignHouse("h2"));
    // The first assignment now blocks the second, so "h2" stays in the record.
    EXPECT_FALSE(free->AssignHouse("h3"));
    EXPECT_EQ(free->Record().m_HouseId.Get(), "h2");
}

TEST_F(PersonsRegistryTest, TheLastHogFriendIsLookedUpById)
{
    AddPerson("a", 1);
    const auto registry = Build();
    // With no id saved yet the result is null, even though a person exists.
    EXPECT_EQ(registry->GetLastHogFriend(), nullptr);
    registry->SetLastHogFriend(*registry->FindPerson("a"));
    EXPECT_EQ(m_Alliance.m_LastHogFriend.Get(), "a");
    EXPECT_EQ(registry->GetLastHogFriend(), registry->FindPerson("a"));
    // An id that matches nobody can be set; the lookup then gives null.
    registry->SetLastHogFriendId("nobody");
    EXPECT_EQ(registry->GetLastHogFriend(), nullptr);
}

TEST_F(PersonsRegistryTest, TheCooldownSetting)
{
    // An expected 77 means that loading left the earlier value alone. An empty attribute gives 0
    // instead, and a negative number is taken as it is. Text with a trailing letter, a number
    // above the int32_t maximum of 2147483647, a missing attribute or element, and a different
    // root element keep the 77.
    struct Case
    {
        const char* xml;
        int32_t expected; // from a cooldown of 77 before
    };
    const Case cases[] = {
        {R"(<game><hog_friend cooldown="3600"/></game>)", 3600},
        {R"(<game><hog_friend cooldown=""/></game>)", 0},
        {R"(<game><hog_friend cooldown="-20"/></game>)", -20},
        {R"(<game><hog_friend cooldown="12s"/></game>)", 77},
        {R"(<game><hog_friend cooldown="99999999999"/></game>)", 77},
        {R"(<game><hog_friend/></game>)", 77},
        {R"(<game/>)", 77},
        {R"(<other><hog_friend cooldown="5"/></other>)", 77},
    };
    // Settings can be loaded without Rebuild(), as they don't depend on the list of persons.
    const auto registry = CPersonsRegistry::Create(m_Alliance);
    for (const Case& c : cases)
    {
        // One registry serves all the cases, so the cooldown is put back to 77 before each;
        // otherwise the 3600 of the first case would carry over.
        auto seed = ob::core::CSettingsGroup::MakeEmpty();
        const std::string seedXml = R"(<?xml version="1.0"?><game><hog_friend cooldown="77"/></game>)";
        ASSERT_TRUE(seed->ReadXml(seedXml.data(), seedXml.size()));
        registry->LoadManagerSettings(*seed);
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        const std::string xml = std::string("<?xml version=\"1.0\"?>") + c.xml;
        ASSERT_TRUE(document->ReadXml(xml.data(), xml.size())) << xml;
        registry->LoadManagerSettings(*document);
        EXPECT_EQ(registry->GetHogFriendCooldown(), c.expected) << xml;
    }
    EXPECT_NE(m_Log.Text().find("\"cooldown\" '12s' is not a whole number"), std::string::npos);
}

} // namespace
