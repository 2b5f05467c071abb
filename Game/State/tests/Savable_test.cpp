/*
 * Checks how savable scalars, composites, containers and maps load from and save to jsoncpp
 * values. Most tests parse a short JSON text, load it, and compare the compact text of what is
 * saved again, where keys stand in ascending order. The log capture of the fixture counts lines
 * over a whole test, so repeated cases compare the count before and after. The defaults of the
 * sample types are mostly chosen to tell a kept value from one that was reset to zero.
 */
#include "Game/State/CSavable.h"
#include "Game/State/CSavableContainer.h"
#include "Game/State/CSavableGameState.h"
#include "Game/State/CSavableMap.h"
#include "Game/State/StateKey.h"

#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/writer.h>

#include <optional>
#include <string>

using gamestate::CSavable;
using gamestate::CSavableContainer;
using gamestate::CSavableGameState;
using gamestate::CSavableMap;

namespace
{

enum class Mood : int
{
    Calm = 0,
    Angry = 2,
};

// One member of every scalar kind.
struct Row : CSavableGameState
{
    Row(gamestate::ISavable* parent, const ob::ShortString& name) : CSavableGameState(parent, name) {}
    CSavable<bool> b{this, "b"};
    CSavable<int> i{this, "i"};
    // The default is not 0, so a stored value of the wrong kind, which gives 0, can be told from a
    // missing key, which keeps Angry.
    CSavable<Mood> e{this, "e", Mood::Angry};
    CSavable<float> f{this, "f"};
    CSavable<int64_t> i64{this, "i64"};
    CSavable<std::string> s{this, "s"};
    CSavable<ob::ShortString> ss{this, "ss"};
    CSavable<ob::WideShortString> ws{this, "ws"};
};

struct Record : CSavableGameState
{
    Record(gamestate::ISavable* parent, const ob::ShortString& name) : CSavableGameState(parent, name) {}
    CSavable<ob::ShortString> id{this, "id"};
    // A default of 5 shows that a record whose key is missing keeps it rather than getting 0.
    CSavable<int> count{this, "count", 5};
};

struct Holder : CSavableGameState
{
    Holder() : CSavableGameState(nullptr, "holder") {}
    CSavableContainer<Record> records{this, "records"};
    CSavableContainer<ob::ShortString> names{this, "names"};
    CSavableMap<ob::ShortString, bool> flags{this, "flags"};
    CSavableMap<ob::ShortString, int> counts{this, "counts"};
};

Json::Value Parse(const std::string& text)
{
    Json::Value v;
    Json::Reader reader;
    // A helper that returns a value cannot use ASSERT, so after a parse error the test is marked
    // failed but runs on with whatever v holds.
    EXPECT_TRUE(reader.parse(text, v)) << text;
    return v;
}

std::string Compact(const Json::Value& v)
{
    Json::FastWriter writer;
    // The library ends its text with a line break by default, which each expected text would
    // otherwise have to repeat.
    writer.omitEndingLineFeed();
    return writer.write(v);
}

std::string Repeat(const std::string& piece, size_t n)
{
    std::string out;
    for (size_t k = 0; k < n; ++k)
        out += piece;
    return out;
}

class Savables : public ::testing::Test
{
protected:
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
};

} // namespace

TEST_F(Savables, ScalarsConvertWhatTheStoredTypeAllows)
{
    struct Case
    {
        // The member to load, the raw JSON stored under its key, and the compact JSON it must save
        // afterwards.
        std::string key, stored, saved;
        bool logged; // the out-of-range line
    };
    // Fractions are cut toward zero, so -3.9 gives -3. A value of the wrong kind gives zero, false
    // or an empty text without a log line; only a number beyond the member's range is logged, as
    // 9.3e18 is past the int64_t maximum of about 9.22e18. A narrow text holds 87 bytes: after 86
    // letters a two-byte character is dropped whole, and 29 replacement characters of three bytes
    // fill it exactly. A wide text holds 123 UTF-16 units, so after 122 letters a surrogate pair
    // is dropped.
    const Case kCases[] = {
        {"i", "3.9", "3", false},
        {"i", "-3.9", "-3", false},
        {"i", "true", "1", false},
        {"i", "\"7\"", "0", false},
        {"i", "null", "0", false},
        {"i", "3e10", "0", true},
        {"i", "4000000000", "0", true},
        {"i", "-2147483648", "-2147483648", false},
        {"b", "1", "false", false},
        {"b", "true", "true", false},
        {"e", "2", "2", false},
        {"e", "\"x\"", "0", false},
        {"e", "[2]", "0", false},
        {"e", "null", "0", false},
        {"f", "2", "2.0", false},
        {"f", "true", "1.0", false},
        {"f", "0.25", "0.25", false},
        {"f", "1e300", "0.0", true},
        {"f", "{}", "0.0", false},
        {"i64", "1099511627776", "1099511627776", false},
        {"i64", "-1099511627776.5", "-1099511627776", false},
        {"i64", "18446744073709551615", "0", true},
        {"i64", "9.3e18", "0", true},
        {"s", "\"text\"", "\"text\"", false},
        {"s", "5", "\"\"", false},
        {"ss", "\"" + Repeat("a", 100) + "\"", "\"" + Repeat("a", 87) + "\"", false},
        {"ss", "false", "\"\"", false},
        // A narrow text is kept as well-formed UTF-8 and never cut inside a character, so it saves
        // the same after every load.
        {"ss", "\"" + Repeat("a", 86) + "\xC3\xA9\"", "\"" + Repeat("a", 86) + "\"", false},
        {"ss", "\"a\xFF\xC3(\xED\xA0\x80\xC0\xAF\"",
         "\"a" + Repeat("\\ufffd", 2) + "(" + Repeat("\\ufffd", 5) + "\"", false},
        {"ss", "\"" + Repeat("\xFF", 40) + "\"", "\"" + Repeat("\\ufffd", 29) + "\"", false},
        {"ss", "\"\xF0\x9F\x98\x80\xF4\x90\x80\x80\"", "\"\\ud83d\\ude00" + Repeat("\\ufffd", 4) + "\"",
         false},
        // Non-ASCII text is written as escapes by jsoncpp; it reads back as the same UTF-8.
        {"ws", "\"" + Repeat("\xC3\xA9", 200) + "\"", "\"" + Repeat("\\u00e9", 123) + "\"", false},
        {"ws", "\"" + Repeat("a", 122) + "\xF0\x9F\x98\x80\"", "\"" + Repeat("a", 122) + "\"", false},
        {"ws", "[]", "\"\"", false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.key + " from " + c.stored.substr(0, 20));
        // A new row for each case, so that no value is left over from the case before.
        Row row(nullptr, "row");
        // Several cases share a key and thus a log line, so only the difference tells whether this
        // one was logged.
        const size_t before = m_Log.Count("[load_state][2]: Value of '" + c.key + "' out of range");
        // The load of the whole object succeeds even when the value of one member is unusable.
        ASSERT_TRUE(row.Load(Parse("{\"" + c.key + "\": " + c.stored + "}")));
        Json::Value saved;
        row.Save(saved);
        EXPECT_EQ(Compact(saved[c.key]), c.saved);
        EXPECT_EQ(m_Log.Count("[load_state][2]: Value of '" + c.key + "' out of range") - before,
                  c.logged ? 1u : 0u);
    }

    Row row(nullptr, "row");
    row.Load(Parse("{\"ws\": \"" + Repeat("\xC3\xA9", 200) + "\", \"ss\": \"" + Repeat("b", 100) + "\"}"));
    EXPECT_EQ(row.ws.Get().Length(), 123u);
    EXPECT_EQ(row.ss.Get().Length(), 87u);
    // Compares with a text built afresh, as a hash left from before the load could make equal
    // texts seem different.
    EXPECT_TRUE(row.ss.Get() == ob::ShortString(std::string_view(Repeat("b", 87)))) << "hash reset on load";
}

TEST_F(Savables, SaveThenLoadGivesTheSameValuesWithKeysInOrder)
{
    Row a(nullptr, "row");
    a.b.Set(true);
    a.i.Set(-7);
    a.e.Set(Mood::Calm);
    a.f.Set(0.1f);
    a.i64.Set(int64_t(1) << 40);
    a.s.Set("x\ty");
    a.ss.Set("name");
    a.ws.Set(ob::WideShortString(u"\u00e9t\u00e9 \U0001F600"));
    Json::Value saved;
    a.Save(saved);
    // The row declares i before e, so e in second place shows that keys are ordered by name and
    // not by declaration.
    EXPECT_EQ(Compact(saved).substr(0, 12), "{\"b\":true,\"e");

    Row b(nullptr, "row");
    // Loads the saved value itself, not a text of it, so printing and parsing have no part in this
    // check.
    ASSERT_TRUE(b.Load(saved));
    EXPECT_TRUE(b.b.Get());
    EXPECT_EQ(b.i.Get(), -7);
    EXPECT_EQ(b.e.Get(), Mood::Calm);
    EXPECT_EQ(b.f.Get(), 0.1f);
    EXPECT_EQ(b.i64.Get(), int64_t(1) << 40);
    EXPECT_EQ(b.s.Get(), "x\ty");
    EXPECT_TRUE(b.ss.Get() == "name");
    EXPECT_TRUE(b.ws.Get() == a.ws.Get());
    EXPECT_EQ(m_Log.Count("Couldn't load attribute"), 0u);
}

TEST_F(Savables, CompositeMatchesKeysToMembersAndLogsTheRest)
{
    Row row(nullptr, "row");
    // A key that belongs to no member does not fail the load; it leaves one log line and the
    // members stay as they were.
    ASSERT_TRUE(row.Load(Parse(R"({"savable_id": 4})")));
    EXPECT_EQ(row.i.Get(), 0);
    EXPECT_EQ(row.e.Get(), Mood::Angry);
    EXPECT_EQ(m_Log.Count("[load_state][2]: Couldn't load attribute 'savable_id'"), 1u);

    ASSERT_TRUE(row.Load(Parse(R"({"i": 4, "unknown": 1})")));
    EXPECT_EQ(row.i.Get(), 4);
    EXPECT_EQ(row.e.Get(), Mood::Angry) << "a missing key keeps the value";
    EXPECT_EQ(m_Log.Count("[load_state][2]: Couldn't load attribute 'unknown'"), 1u);

    // Wrong shapes change nothing; null loads nothing.
    EXPECT_FALSE(row.Load(Parse(R"([{"i": 9}])")));
    EXPECT_FALSE(row.Load(Json::Value(3)));
    EXPECT_TRUE(row.Load(Json::Value()));
    EXPECT_EQ(row.i.Get(), 4);
}

TEST_F(Savables, OfTwoMembersWithOneNameOnlyTheFirstLoads)
{
    struct Twice : CSavableGameState
    {
        Twice() : CSavableGameState(nullptr, "twice") {}
        CSavable<int> first{this, "n"};
        CSavable<int> second{this, "n", 8};
    } twice;
    // The stored 3 goes to the first member and the second keeps its 8. Saving goes the other way:
    // the later member overwrites the key.
    ASSERT_TRUE(twice.Load(Parse(R"({"n": 3})")));
    EXPECT_EQ(twice.first.Get(), 3);
    EXPECT_EQ(twice.second.Get(), 8);
}

TEST_F(Savables, MembersRegisterInOrderOnceAndLeaveWhenDestroyed)
{
    // Declared before its members so that it outlives them, since a member removes itself from its
    // parent when destroyed.
    CSavableGameState parent(nullptr, "parent");
    CSavable<int> a(&parent, "a");
    // Optional, so that the middle member can be destroyed while its neighbours live on.
    std::optional<CSavable<int>> b;
    b.emplace(&parent, "b");
    CSavable<int> c(&parent, "c");
    // The constructor has already registered a; adding it again must not make a fourth entry.
    parent.AddChild(&a);
    ASSERT_EQ(parent.Members().size(), 3u);
    EXPECT_EQ(parent.Members()[0], &a);
    EXPECT_EQ(parent.Members()[1], &*b);

    b.reset();
    ASSERT_EQ(parent.Members().size(), 2u);
    EXPECT_EQ(parent.Members()[0], &a);
    // The gap closes: c moves from index 2 to 1, so an index into the members is not stable across
    // a removal.
    EXPECT_EQ(parent.Members()[1], &c);

    // A renamed member saves under its new key and keeps its place.
    a.SetName("z");
    Json::Value saved;
    parent.Save(saved);
    EXPECT_EQ(Compact(saved), R"({"c":0,"z":0})");
}

TEST_F(Savables, ContainerLoadReplacesItsElementsAndLogsTheirNumber)
{
    Holder h;
    const char* kLine = "[load_savable_container][0]: 'records' loaded %u element(s).";
    auto line = [&](unsigned n)
    {
        char text[128];
        std::snprintf(text, sizeof text, kLine, n);
        return std::string(text);
    };

    ASSERT_TRUE(h.records.Load(Json::Value()));
    ASSERT_TRUE(h.records.Load(Parse("[]")));
    // Null and an empty list both count as a load of no elements, and each leaves its own line.
    EXPECT_EQ(m_Log.Count(line(0)), 2u);

    ASSERT_TRUE(h.records.Load(Parse(R"([{"id": "a", "count": 1}, {"id": "b"}, {"id": "c", "count": 3}])")));
    EXPECT_EQ(m_Log.Count(line(3)), 1u);
    ASSERT_EQ(h.records.Size(), 3u);
    EXPECT_EQ(h.records.At(1).count.Get(), 5) << "a missing key keeps the default";

    // A pointer taken before a reload keeps reading the old element.
    Record* old = gamestate::FindElement(h.records, &Record::id, "a");
    ASSERT_NE(old, nullptr);
    ASSERT_TRUE(h.records.Load(Parse(R"([{"id": "a", "count": 9}])")));
    ASSERT_EQ(h.records.Size(), 1u);
    EXPECT_EQ(h.records.At(0).count.Get(), 9);
    // Holds only because a reload makes new elements instead of writing into the old ones, and
    // keeps the old ones alive.
    EXPECT_EQ(old->count.Get(), 1);
    EXPECT_NE(old, &h.records.At(0));

    // An object in place of a list is refused before the present elements are dropped.
    EXPECT_FALSE(h.records.Load(Parse(R"({"id": "x"})")));
    EXPECT_EQ(h.records.Size(), 1u);

    Json::Value saved;
    h.records.Save(saved);
    EXPECT_EQ(Compact(saved), R"([{"count":9,"id":"a"}])");
}

TEST_F(Savables, StringContainerHoldsPlainTexts)
{
    Holder h;
    ASSERT_TRUE(h.names.Load(Parse(R"(["one", 2, ")" + Repeat("n", 90) + R"("])")));
    // The number 2 is not skipped but becomes an empty text, so later elements keep their
    // positions.
    ASSERT_EQ(h.names.Size(), 3u);
    EXPECT_TRUE(h.names.At(0) == "one");
    EXPECT_TRUE(h.names.At(1).Empty());
    EXPECT_EQ(h.names.At(2).Length(), 87u);
    h.names.Clear();
    // Append returns the new element by reference, so a text is set by assigning to it.
    h.names.Append() = "two";
    Json::Value saved;
    h.names.Save(saved);
    EXPECT_EQ(Compact(saved), R"(["two"])");
}

TEST_F(Savables, FindOrCreateAppendsOnlyWhenNoKeyMatches)
{
    Holder h;
    Record& a = gamestate::FindOrCreateElement(h.records, &Record::id, "a");
    // The new record gets the key that was searched for and its defaults for the rest.
    EXPECT_EQ(a.count.Get(), 5);
    EXPECT_EQ(&gamestate::FindOrCreateElement(h.records, &Record::id, "a"), &a);
    EXPECT_EQ(gamestate::FindElement(h.records, &Record::id, "A"), nullptr) << "keys are case-sensitive";
    // A key given as a longer text is cut to 87 characters, so both texts name one record.
    const std::string longKey = Repeat("k", 100);
    Record& cut = gamestate::FindOrCreateElement(h.records, &Record::id, longKey.c_str());
    // Had the search compared the uncut key, the 100 letters would never match the 87 stored, and
    // each call would add a record.
    EXPECT_EQ(&gamestate::FindOrCreateElement(h.records, &Record::id, Repeat("k", 87).c_str()), &cut);
    EXPECT_EQ(h.records.Size(), 2u);

    Record& b = h.records.Append();
    // Append leaves the key empty; setting it here must write the same member that the search
    // below reads.
    EXPECT_TRUE(game::SetStateKey(b, "b"));
    EXPECT_EQ(gamestate::FindElement(h.records, &Record::id, "b"), &b);
    CSavableGameState empty(nullptr, "empty");
    // A composite without members has no key to set, which is reported by the result.
    EXPECT_FALSE(game::SetStateKey(empty, "x"));
}

TEST_F(Savables, MapAddsPairsInInsertionOrder)
{
    Holder h;
    gamestate::CSavable<bool>& seen = h.flags.GetOrAdd("seen");
    EXPECT_FALSE(seen.Get());
    seen.Set(true);
    // The second call must find the pair and not add one, and give the same object, so the value
    // set above is kept.
    EXPECT_EQ(&h.flags.GetOrAdd("seen"), &seen);
    h.flags.GetOrAdd("later");
    ASSERT_EQ(h.flags.Size(), 2u);

    h.counts.GetOrAdd("x").Set(4);
    EXPECT_EQ((*h.counts.FindByKey("x"))->m_Second.Get(), 4);
    EXPECT_EQ(h.counts.FindByKey("y"), h.counts.end());

    Json::Value saved;
    h.Save(saved);
    // A map is saved as a list of pairs, not as an object, so "seen" stays ahead of "later"
    // although it sorts after it.
    EXPECT_EQ(Compact(saved["flags"]),
              R"([{"first":"seen","second":true},{"first":"later","second":false}])");
    Holder back;
    ASSERT_TRUE(back.Load(saved));
    // GetOrAdd would hide a lost pair by adding it, but with the value false and a size of 3,
    // which these two lines exclude.
    EXPECT_TRUE(back.flags.GetOrAdd("seen").Get());
    EXPECT_EQ(back.flags.Size(), 2u);
}
