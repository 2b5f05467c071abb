/*
 * Checks the string storage of the settings by its byte counts: an arena that hands out raw bytes,
 * a table that interns keys in such an arena, and a pool that counts references to values. A key
 * costs 8 bytes plus its text and a zero, a value just its text and a zero. In the pool, Intern
 * adds no reference; AddRef and Release move a value between referenced and dead, and Release is
 * also where dead values are collected.
 */
#include "engine/core/SettingsStrings.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using ob::core::CInternString;
using ob::core::CInternTable;
using ob::core::CSettingsRefCountedConstString;
using ob::core::SettingsStringArena;
using ob::core::SettingsValuePool;

TEST(SettingsStringArena, HandsOutUnalignedBytesFromTheFirstBlockWithRoom)
{
    SettingsStringArena arena;
    uint8_t* a = arena.Allocate(3);
    uint8_t* b = arena.Allocate(5);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(b, a + 3); // no alignment
    EXPECT_EQ(arena.UsedBytes(), 8u);

    EXPECT_EQ(arena.Allocate(SettingsStringArena::kMaxAllocation + 1), nullptr);
    uint8_t* big = arena.Allocate(SettingsStringArena::kMaxAllocation - 5); // does not fit the first block
    EXPECT_EQ(arena.BlockCount(), 2u);
    ASSERT_NE(big, nullptr);
    uint8_t* small = arena.Allocate(2); // the first block still has room
    EXPECT_EQ(small, b + 5);
    // The limit itself is still allowed, but neither block has that much room left, so a third one
    // is opened.
    EXPECT_NE(arena.Allocate(SettingsStringArena::kMaxAllocation), nullptr);
    EXPECT_EQ(arena.BlockCount(), 3u);
}

// A record reserves at least one byte of text even for an empty key, which gives 10 bytes for ""
// and 8 + 3 + 1 = 12 for "abc". Capacity counts the same bytes without the leading 8.
TEST(CInternString, KeysAreInternedOnceWithTheirRecordSize)
{
    CInternTable table;
    const CInternString empty = table.Intern("");
    EXPECT_EQ(table.Arena().UsedBytes(), 10u); // 8 + max(0, 1) + 1
    EXPECT_EQ(empty.Capacity(), 2u);
    EXPECT_EQ(empty.Length(), 0u);
    EXPECT_EQ(table.Intern(""), empty);
    EXPECT_EQ(table.Arena().UsedBytes(), 10u);

    const CInternString abc = table.Intern("abc");
    EXPECT_EQ(table.Arena().UsedBytes(), 10u + 12u);
    EXPECT_EQ(abc.Capacity(), 4u);
    EXPECT_EQ(abc.View(), "abc");
    EXPECT_EQ(abc.c_str()[3], '\0');
    EXPECT_EQ(table.Intern(std::string("abc")), abc);
    EXPECT_NE(table.Intern("abd"), abc);
    EXPECT_EQ(table.Size(), 3u);

    // The hash is the source's, or computed on first comparison; equality is ob::String's.
    EXPECT_EQ(abc.CachedHash(), 0u);
    ob::ShortString key("abc");
    // A cached hash of 0 means that none has been computed yet; after this comparison both strings
    // hold it.
    EXPECT_TRUE(abc.Equals(key));
    EXPECT_EQ(abc.CachedHash(), 0xB193);
    EXPECT_EQ(key.CachedHash(), 0xB193);
    EXPECT_FALSE(abc.Equals(ob::ShortString("abd")));
    EXPECT_FALSE(abc.Equals(ob::ShortString("ab")));

    // Keys are cut to 87 characters before they are stored, so long keys that differ only after
    // that point become the same key.
    const CInternString longKey = table.Intern(std::string(100, 'k'));
    EXPECT_EQ(longKey.Length(), 87u);
    EXPECT_EQ(longKey, table.Intern(std::string(87, 'k')));
}

// As an unsigned byte 0xE9 is 233 and sorts after 'z', which is 122; as a signed char it would be
// -23 and sort before it.
TEST(CInternString, OrdersByUnsignedBytesWithPrefixesFirst)
{
    CInternTable table;
    EXPECT_LT(table.Intern("ab").Compare("abc"), 0);
    EXPECT_GT(table.Intern("\xE9").Compare("z"), 0);
    EXPECT_EQ(table.Intern("x").Compare("x"), 0);
}

class SettingsValues : public ::testing::Test
{
protected:
    // n values of 99 characters, 100 bytes each, referenced once.
    std::vector<CSettingsRefCountedConstString*> Fill(size_t n, char first = 'a')
    {
        std::vector<CSettingsRefCountedConstString*> nodes;
        for (size_t i = 0; i < n; ++i)
        {
            std::string text(99, 'v');
            // The first two characters keep the texts distinct: i = 27 gives "bb" with the default
            // start. Equal texts would share a node, and the total would fall short of n * 100
            // bytes.
            text[0] = static_cast<char>(first + i / 26);
            text[1] = static_cast<char>('a' + i % 26);
            CSettingsRefCountedConstString* node = m_Pool.Intern(text);
            m_Pool.AddRef(node);
            nodes.push_back(node);
        }
        return nodes;
    }

    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    SettingsValuePool m_Pool;
};

// A value's bytes count as referenced from its first AddRef to its last Release, however many
// references there are: two references to "value" still make 6 bytes, not 12.
TEST_F(SettingsValues, EqualTextsShareANodeAndCountBytes)
{
    CSettingsRefCountedConstString* a = m_Pool.Intern("value");
    EXPECT_EQ(m_Pool.Intern("value"), a);
    EXPECT_NE(m_Pool.Intern("other"), a);
    EXPECT_EQ(m_Pool.TotalBytes(), 12u);
    EXPECT_EQ(m_Pool.ReferencedBytes(), 0u);
    m_Pool.AddRef(a);
    m_Pool.AddRef(a);
    EXPECT_EQ(a->RefCount(), 2u);
    EXPECT_EQ(m_Pool.ReferencedBytes(), 6u);
    m_Pool.Release(a);
    EXPECT_EQ(m_Pool.ReferencedBytes(), 6u);
    m_Pool.Release(a);
    EXPECT_EQ(m_Pool.ReferencedBytes(), 0u);
    EXPECT_EQ(m_Pool.NodeCount(), 2u); // far below the threshold: kept
}

// Both conditions must hold. The total of 5000 bytes is above 4096 from the start, so the dead
// share decides: 500 of 5000 is not more than 10 %, 600 of 5000 is.
TEST_F(SettingsValues, CollectsOnlyAboveTheThresholdWithMoreThanTenPercentDead)
{
    std::vector<CSettingsRefCountedConstString*> nodes = Fill(50);
    ASSERT_EQ(m_Pool.TotalBytes(), 5000u);
    for (int i = 0; i < 5; ++i)
        m_Pool.Release(nodes[static_cast<size_t>(i)]);
    EXPECT_EQ(m_Pool.TotalBytes(), 5000u); // 500 dead: exactly 10 %
    EXPECT_EQ(m_Log.Count("strings gc start"), 0u);

    // This one release frees all six dead values, so the pointers nodes[0] to nodes[5] must not be
    // used afterwards.
    m_Pool.Release(nodes[5]); // 600 dead: 12 %
    EXPECT_EQ(m_Pool.TotalBytes(), 4400u);
    EXPECT_EQ(m_Pool.NodeCount(), 44u);
    EXPECT_EQ(m_Pool.ReferencedBytes(), 4400u);
    EXPECT_EQ(m_Log.Count("[core][0]: CSettingsRefCountedConstString strings gc start. bytes: 5000"), 1u);
    EXPECT_EQ(m_Log.Count("[core][0]: CSettingsRefCountedConstString strings gc end. bytes: 4400"), 1u);
}

TEST_F(SettingsValues, TheTestRunsOnEveryRelease)
{
    // Values that died without a release of their own go at the next release of a live one.
    std::vector<CSettingsRefCountedConstString*> nodes = Fill(50);
    // Each text has 13 + 90 characters and a zero, 104 bytes. Eight of them add 832, and 832 * 100
    // / 5832 gives 14, yet Intern itself collects nothing.
    for (int i = 0; i < 8; ++i)
        m_Pool.Intern("unreferenced " + std::string(90, static_cast<char>('a' + i)));
    ASSERT_GT((m_Pool.TotalBytes() - m_Pool.ReferencedBytes()) * 100 / m_Pool.TotalBytes(), 10u);
    // Lifts the count to 2, so that the release below leaves the value alive and merely triggers
    // the check.
    m_Pool.AddRef(nodes[0]);
    m_Pool.Release(nodes[0]); // frees nothing itself
    EXPECT_EQ(m_Pool.TotalBytes(), 5000u);
}

// 40 * 100 + 96 bytes land exactly on the threshold, which does not count as above it. Everything
// is kept, although all of it is dead at the end.
TEST_F(SettingsValues, NeverCollectsAtOrBelow4096Bytes)
{
    std::vector<CSettingsRefCountedConstString*> nodes = Fill(40);
    CSettingsRefCountedConstString* last = m_Pool.Intern(std::string(95, 'z'));
    m_Pool.AddRef(last);
    ASSERT_EQ(m_Pool.TotalBytes(), 4096u);
    for (CSettingsRefCountedConstString* node : nodes)
        m_Pool.Release(node);
    m_Pool.Release(last);
    EXPECT_EQ(m_Pool.ReferencedBytes(), 0u);
    EXPECT_EQ(m_Pool.TotalBytes(), 4096u);
    EXPECT_EQ(m_Pool.NodeCount(), 41u);
}

} // namespace
