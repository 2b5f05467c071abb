/*
 * Exercises the string tables from XML text and packed chunks up to lookup, localisation and
 * packaging. Helpers build descriptors and data on the heap and hand both to
 * CStringsFactory::OnNewResource; the tests then look at the result code, the texts found and the
 * captured log. A plain strings asset holds one table, while the multi-language type wraps one
 * chunk per language and selects one by the environment. Packaging runs the other way, from XML to
 * chunks, and one test joins both halves through a real package file.
 */
#include "engine/res/AssetConstants.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/CStringsAssetDesc.h"
#include "engine/res/CStringsFactory.h"
#include "engine/res/PackageFormat.h"
#include "engine/res/StringsContainer.h"

#include "ResTestSupport.h"
#include "os/file.h"
#include "os/folders.h"
#include "testing/ByteBuilder.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"
#include "tools/packager/PackageBuilder.h"
#include "tools/packager/PackagerFactories.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using namespace ob::res;
using testing_support::ByteBuilder;

ob::ShortString S(const char* text)
{
    return ob::ShortString(text);
}

// The tests do not free this object after giving it to OnNewResource, even when the asset is
// refused. PrepareDataForPackaginge is different: there the test still holds the data and destroys
// it itself.
CAssetData* HeapData(const std::vector<uint8_t>& bytes)
{
    auto* data = new CAssetData();
    // The spare byte is not counted in the buffer size, so it never becomes part of the data under
    // test.
    auto* copy = new uint8_t[bytes.size() + 1];
    std::memcpy(copy, bytes.data(), bytes.size());
    data->m_Buffers[0] = {copy, static_cast<uint32_t>(bytes.size()), ob::fs::kFileBufferHeapArray};
    data->m_Count = 1;
    return data;
}

CAssetData* HeapText(const std::string& text)
{
    return HeapData(std::vector<uint8_t>(text.begin(), text.end()));
}

// The file name matters to the tests: names starting with "_b_" go with packed binary data, other
// names with XML text. The descriptor is on the heap and is not freed by the tests that pass it to
// OnNewResource.
CXmlAssetDesc* Desc(const ob::ShortString& type, const char* id, const char* file)
{
    auto* desc = new CStringsAssetDesc(type, S(id), S("p"));
    desc->ReleaseProfile();
    desc->m_File.Assign(file);
    return desc;
}

std::string Narrow(const ob::WChar* text)
{
    // A missing string becomes "(null)", so a failed expectation can be told apart from a string
    // that exists but is empty.
    return text ? ob::WideToUtf8(text) : std::string("(null)");
}

std::string Xml(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><strings>" + body + "</strings>";
}

std::vector<uint8_t> Chunk(const StringsTable& table)
{
    // The 2 is the size of a character unit in bytes, which matches the 16-bit units the
    // hand-built chunks use.
    return PackStringsChunk(table, 2);
}

class Strings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_OldFolder = os::CurrentFolder();
        ASSERT_TRUE(os::SetCurrentFolder(m_Dir.Path()));
    }
    // Leaves the temporary folder before m_Dir is destroyed.
    void TearDown() override { os::SetCurrentFolder(m_OldFolder); }

    // Order matters here: m_Log builds its path from m_Dir, so m_Dir has to come first. m_Manager
    // is last and is therefore destroyed while the log and the folder still exist.
    testing_support::TempDir m_Dir;
    std::string m_OldFolder;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    CResourceManager m_Manager;
};

TEST_F(Strings, LocalizeExpandsIdsInOnePass)
{
    CStringsFactory factory(false);
    ASSERT_EQ(
        factory.OnNewResource(Desc(kTypeStrings, "s", "s.xml"),
                              HeapText(Xml(R"(<s id="5">five</s><s id="7">seven</s><s id="8">eight</s>)"))),
        kResOk);
    struct Case
    {
        std::u16string in;
        std::string out;
    };
    // One pass means that output is not scanned again: "$$5" turns into "$5" and stays so,
    // although string 5 exists. A dollar sign before a non-digit or at the end is kept as it is,
    // "$0" gives a lone dollar sign, and an unknown id gives the placeholder text.
    const Case kCases[] = {
        {u"$$5", "$5"},
        {u"$7 and $8", "seven and eight"},
        {u"cost$", "cost$"},
        {u"$0", "$"},
        {u"$x", "$x"},
        {u"$5$7", "fiveseven"},
        {u"$99999", "! string 99999 is not found !"},
        {u"", ""},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(ob::WideToUtf8(factory.Localize(c.in)), c.out) << ob::WideToUtf8(c.in);
    EXPECT_EQ(ob::WideToUtf8(factory.LocalizeAnsi("[$5]")), "[five]");
    EXPECT_EQ(ob::WideToUtf8(factory.LocalizeCString(nullptr)), "");
}

TEST_F(Strings, GetStringNeverFailsAndLogsWhenAsked)
{
    // Passing true turns on a log line per lookup, which the last two expectations search for.
    // GetString answers a miss with a placeholder, while FindString answers with null.
    CStringsFactory factory(true);
    EXPECT_EQ(Narrow(factory.GetString(0)), "! string 0 is not found !");
    EXPECT_EQ(factory.FindString(0), nullptr);
    ASSERT_EQ(factory.OnNewResource(Desc(kTypeStrings, "s", "s.xml"), HeapText(Xml(R"(<s id="1">one</s>)"))),
              kResOk);
    EXPECT_EQ(Narrow(factory.GetString(1)), "one");
    const std::string log = m_Log.Text();
    EXPECT_NE(log.find("[sre][1]: String 0 - failed."), std::string::npos);
    EXPECT_NE(log.find("[sre][1]: String 1 - OK."), std::string::npos);
}

TEST_F(Strings, TheLaterAssetWinsUntilItIsReleased)
{
    CStringsFactory factory(false);
    ASSERT_EQ(factory.OnNewResource(Desc(kTypeStrings, "a", "a.xml"),
                                    HeapText(Xml(R"(<s id="5">old</s><s id="6">six</s>)"))),
              kResOk);
    // Id 5 now exists in both assets and id 6 only in the first. Releasing b must bring "old"
    // back, so a later asset may hide an earlier one's text but not overwrite it.
    ASSERT_EQ(factory.OnNewResource(Desc(kTypeStrings, "b", "b.xml"), HeapText(Xml(R"(<s id="5">new</s>)"))),
              kResOk);
    EXPECT_EQ(Narrow(factory.GetString(5)), "new");
    EXPECT_EQ(Narrow(factory.GetString(6)), "six");
    EXPECT_EQ(factory.OnNewResource(Desc(kTypeStrings, "b", "b.xml"), HeapText(Xml(""))), kResDuplicate);
    EXPECT_EQ(factory.ReleaseResource(S("b")), kResOk);
    EXPECT_EQ(Narrow(factory.GetString(5)), "old");
    EXPECT_EQ(factory.ReleaseResource(S("b")), kResNotFound);
    // An asset of a foreign type is refused and logged, with the same code as an unknown id.
    EXPECT_EQ(factory.OnNewResource(Desc(S("File"), "c", "c.xml"), HeapText(Xml(""))), kResNotFound);
    EXPECT_NE(m_Log.Text().find("CCStringsFactory::OnNewResource called with invalid asset: c"),
              std::string::npos);
}

TEST_F(Strings, TheXmlReaderStoresTheNextLeafTextUnderTheCurrentId)
{
    StringsTable table;
    // An id waits until a text uses it up. Id 3 takes its empty text at once; the self-closed
    // element leaves 4 waiting, so "four" lands there; "ignored" finds no id waiting and is
    // dropped. Id 9 appears twice and the later text wins, which leaves three entries.
    const std::string xml =
        Xml(R"(<s id="3"></s><s id="4"/><s>four</s><s>ignored</s><s id="9">&lt;b&gt; Grüße</s>)"
            R"(<s id="9">nine</s>)");
    ASSERT_TRUE(ReadStringsXml(reinterpret_cast<const uint8_t*>(xml.data()), xml.size(), table));
    // The count is checked before table[3] is read, because operator[] would insert an empty
    // string and make the next expectation pass by itself.
    ASSERT_EQ(table.count(3), 1u);
    EXPECT_EQ(table[3], u"");
    EXPECT_EQ(table[4], u"four");
    EXPECT_EQ(table[9], u"nine");
    EXPECT_EQ(table.size(), 3u);
    // The first element is complete and only the attribute after it breaks off, so a reader that
    // stopped quietly would still have one string to offer. The factory must refuse the whole
    // asset instead.
    const std::string bad = "<?xml version=\"1.0\"?><s id=\"1\">x</s><t a=\"";
    EXPECT_FALSE(ReadStringsXml(reinterpret_cast<const uint8_t*>(bad.data()), bad.size(), table));

    CStringsFactory factory(false);
    EXPECT_EQ(factory.OnNewResource(Desc(kTypeStrings, "bad", "bad.xml"), HeapText(bad)), kResBadData);
    EXPECT_FALSE(factory.IsLoaded(S("bad")));
    ASSERT_EQ(factory.OnNewResource(Desc(kTypeStrings, "t", "t.xml"), HeapText(xml)), kResOk);
    EXPECT_EQ(Narrow(factory.GetString(3)), "");
    EXPECT_EQ(Narrow(factory.GetString(4)), "four");
}

TEST_F(Strings, MalformedChunksAreRefusedOrTrimmed)
{
    CStringsFactory factory(false);
    // T beyond the buffer: the asset is refused.
    ByteBuilder tooLong;
    // A chunk starts with T, the size of its text area in bytes. Here T claims 100 while only 6
    // bytes follow.
    tooLong.U32(100).Wide(u"ab").U16(0);
    EXPECT_EQ(factory.OnNewResource(Desc(kTypeStrings, "t", "_b_t"), HeapData(tooLong.Take())), kResBadData);
    EXPECT_FALSE(factory.IsLoaded(S("t")));

    // A pair outside the text area and one whose text never ends are dropped; the rest stays.
    ByteBuilder chunk;
    // T is 10 bytes, or five units: o, k, 0, x, y. Each pair after the text is an id and an offset
    // counted in units, so valid offsets are 0 to 4.
    chunk.U32(10).Wide(u"ok").U16(0).Wide(u"xy"); // "ok" at 0, "xy" without its 0 unit at 3
    // Pair 2 starts at "xy" and runs into the end of the area. The search for its end must stop
    // there, since the pair data behind it contains zero units that would look like a terminator.
    // Offset 5 is the first one outside, and the single byte at the end is too short to be a pair.
    chunk.I32(1).U32(0).I32(2).U32(3).I32(3).U32(5).I32(4).U32(0xFFFFFFFF).U8(7); // a stray byte
    ASSERT_EQ(factory.OnNewResource(Desc(kTypeStrings, "c", "_b_c"), HeapData(chunk.Take())), kResOk);
    EXPECT_EQ(Narrow(factory.FindString(1)), "ok");
    EXPECT_EQ(factory.FindString(2), nullptr);
    EXPECT_EQ(factory.FindString(3), nullptr);
    EXPECT_EQ(factory.FindString(4), nullptr);
    EXPECT_EQ(m_Log.Count("has a bad offset"), 3u);

    // Empty data gives an empty container; a chunk of T + 4 bytes has no pairs.
    EXPECT_EQ(factory.OnNewResource(Desc(kTypeStrings, "e", "_b_e"), new CAssetData()), kResOk);
    EXPECT_NE(m_Log.Text().find("[res][2]: Strings container is empty."), std::string::npos);
    ByteBuilder bare;
    // T of 4 covers "a" and its terminator, so the chunk ends exactly where the pairs would start.
    bare.U32(4).Wide(u"a").U16(0);
    EXPECT_EQ(factory.OnNewResource(Desc(kTypeStrings, "n", "_b_n"), HeapData(bare.Take())), kResOk);
    EXPECT_TRUE(factory.IsLoaded(S("n")));
}

TEST_F(Strings, ChunksAtAnyAlignmentAreRead)
{
    CStringsFactory factory(false);
    const auto chunk = Chunk({{1, u"odd"}, {2, u"even"}});
    for (size_t shift : {0u, 1u})
    {
        // One byte of padding moves the chunk by one address, so its 16-bit and 32-bit fields
        // cannot be aligned in both rounds.
        std::vector<uint8_t> memory(shift);
        memory.insert(memory.end(), chunk.begin(), chunk.end());
        auto* data = new CAssetData();
        // The buffer is only lent: memory keeps ownership and must stay alive until the asset is
        // released at the end of the round. That release also frees the id "c" for the next round.
        data->m_Buffers[0] = {memory.data() + shift, static_cast<uint32_t>(chunk.size()),
                              ob::fs::kFileBufferLent};
        data->m_Count = 1;
        ASSERT_EQ(factory.OnNewResource(Desc(kTypeStrings, "c", "_b_c"), data), kResOk);
        EXPECT_EQ(Narrow(factory.GetString(1)), "odd");
        EXPECT_EQ(Narrow(factory.GetString(2)), "even");
        EXPECT_EQ(factory.ReleaseResource(S("c")), kResOk);
    }
}

// Multi-language data with an English and a German block.
std::vector<uint8_t> EnglishGerman()
{
    // German has no text for id 2, and English comes first in the block list.
    return PackStringsMulti({{"en", Chunk({{1, u"Hello"}, {2, u"Bye"}})}, {"de", Chunk({{1, u"Hallo"}})}});
}

TEST_F(Strings, TheInterfaceLanguageChoosesTheBlock)
{
    struct Case
    {
        const char* lang;
        const char* expected;
    };
    // French has no block of its own and "C" names no language; both end up with the English text.
    const Case kCases[] = {{"fr_FR.UTF-8", "Hello"}, {"de_DE.UTF-8", "Hallo"}, {"C", "Hello"}};
    for (const Case& c : kCases)
    {
        testing_support::EnvOverride env;
        // LC_ALL and LC_MESSAGES take precedence over LANG, so a value inherited from the machine
        // would hide the one set here. The factory is created after the environment is ready.
        env.Unset("LC_ALL");
        env.Unset("LC_MESSAGES");
        env.Set("LANG", c.lang);
        CStringsFactory factory(false);
        ASSERT_EQ(factory.OnNewResource(Desc(kTypeStrings2, "ml", "_b_ml_p.xml"), HeapData(EnglishGerman())),
                  kResOk);
        EXPECT_EQ(Narrow(factory.GetString(1)), c.expected) << c.lang;
        EXPECT_EQ(factory.m_Bindumps.size(), 1u);
        EXPECT_EQ(factory.ReleaseResource(S("ml")), kResOk);
        EXPECT_TRUE(factory.m_Bindumps.empty());
    }
}

TEST_F(Strings, MultiLanguageDataIsChecked)
{
    CStringsFactory factory(false);
    // Not prebuilt: logged and refused.
    EXPECT_EQ(factory.OnNewResource(Desc(kTypeStrings2, "x", "x.xml"), HeapText("<x/>")), kResNotFound);
    EXPECT_NE(m_Log.Text().find("Can not create strings asset 'x' from bindump without data."),
              std::string::npos);

    const auto good = EnglishGerman();
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t expected;
    };
    auto patched = [&](size_t at, uint32_t value)
    {
        // Works on a copy, so every case starts from intact data with a single 32-bit word
        // changed.
        auto b = good;
        pkg::StoreU32(b.data() + at, value);
        return b;
    };
    // The word at 0 is the block count, and the word at 100 is the offset of the first chunk from
    // the start of the data. Damage to the wrapper gives kResNotFound, while damage inside a
    // chunk, such as its T, gives kResBadData.
    const Case kCases[] = {
        {"no blocks", patched(0, 0), kResNotFound},
        {"heads beyond the data", patched(0, 1000), kResNotFound},
        {"block beyond the data", patched(4 + 100, 0xFFFFFF00u), kResNotFound},
        {"chunk whose T is too large", patched(pkg::LoadU32(good.data() + 100), 0x7FFFFFFF), kResBadData},
        {"three bytes", {1, 0, 0}, kResNotFound},
    };
    for (const Case& c : kCases)
    {
        EXPECT_EQ(factory.OnNewResource(Desc(kTypeStrings2, "m", "_b_m"), HeapData(c.bytes)), c.expected)
            << c.what;
        EXPECT_FALSE(factory.IsLoaded(S("m"))) << c.what;
    }
    EXPECT_EQ(factory.OnNewResource(Desc(kTypeStrings2, "m", "_b_m"), new CAssetData()), kResNotFound);
}

TEST_F(Strings, APackedTwoLanguageAssetLoadsTheRightTexts)
{
    m_Dir.Write("src/strings/en.xml", Xml(R"(<s id="10">Start</s><s id="11">Quit</s>)"));
    m_Dir.Write("src/strings/de.xml", Xml(R"(<s id="10">Los</s>)"));
    const std::string list = R"(<?xml version="1.0" encoding="utf-8"?>
<package name="texts">
  <profile name="profile1"/>
  <asset id="ui_strings" type="Strings.2">
    <Strings id="profile1">
      <language code="en" file="strings/en.xml"/>
      <language code="de" file="strings/de.xml"/>
    </Strings>
  </asset>
</package>)";
    m_Dir.Write("src/list.xml", list);
    // Only the copy is changed, and it now names strings/fr.xml, which the test never wrote.
    m_Dir.Write("src/list2.xml", std::string(list).replace(list.find("de.xml"), 6, "fr.xml"));
    std::string error;
    {
        // The factories are not passed to PackFromList but are kept alive across both calls. The
        // block ends before the loading half creates its own CStringsFactory.
        const auto factories = ob::tools::CreatePackagerFactories();
        // A missing language file stops the packager.
        EXPECT_FALSE(ob::tools::PackFromList(m_Dir / "src/list2.xml", m_Dir / "out/texts2.pkg", "", error));
        EXPECT_NE(error.find("0x80000001"), std::string::npos) << error;
        ASSERT_TRUE(ob::tools::PackFromList(m_Dir / "src/list.xml", m_Dir / "out/texts.pkg", "", error))
            << error;
    }
    // The profile has to match the one named in the package list.
    ASSERT_EQ(m_Manager.Init(S("profile1")), kResOk);
    testing_support::EnvOverride env;
    env.Unset("LC_ALL");
    env.Unset("LC_MESSAGES");
    env.Set("LANG", "de_DE.UTF-8");
    CStringsFactory factory(false);
    ob::ShortString name;
    // The asset is loaded as soon as this call returns, so the language variables and the factory
    // must be in place before it.
    ASSERT_EQ(m_Manager.RegisterPackageFile(ob::fs::CPath::FromUtf8(m_Dir / "out/texts.pkg"), name, true),
              kResOk);
    EXPECT_TRUE(factory.IsLoaded(S("ui_strings")));
    EXPECT_EQ(Narrow(factory.GetString(10)), "Los");
    // Only English has id 11. The chosen language block is used alone, so a text missing from it
    // is not taken from another language.
    EXPECT_EQ(Narrow(factory.GetString(11)), "! string 11 is not found !");
    EXPECT_EQ(m_Manager.UnregisterPackage(name, true), kResOk);
    EXPECT_FALSE(factory.IsLoaded(S("ui_strings")));
}

TEST_F(Strings, PackagingWritesThirtyTwoBitUnitsWhenAsked)
{
    CStringsFactory factory(false);
    CStringsAssetDesc desc(kTypeStrings2, S("s"), S("low"));
    auto* data = HeapText(Xml(R"(<s id="1">ab</s>)"));
    // Passing false selects 4-byte units. The call replaces the XML in the buffer with packed data
    // and writes a new file name, formed from the id and the profile, into the descriptor.
    ASSERT_EQ(factory.PrepareDataForPackaginge(&desc, data, false), kResOk);
    EXPECT_EQ(desc.m_File, "_b_s_low.xml");
    const ob::fs::FileBuffer& out = data->m_Buffers[0];
    // One block is expected, and its chunk offset sits at 100 as in the multi-language data above.
    ASSERT_EQ(pkg::LoadU32(out.m_Data), 1u);
    const uint32_t chunk = pkg::LoadU32(out.m_Data + 100);
    EXPECT_EQ(pkg::LoadU32(out.m_Data + chunk), 12u); // "ab" and its 0, 4 bytes each
    // The reference out points into data and must not be used after this.
    data->Destroy(true);

    CStringsAssetDesc wrong(S("Strings"), S("w"), S("low"));
    auto* other = HeapText(Xml(""));
    EXPECT_EQ(factory.PrepareDataForPackaginge(&wrong, other, true), kResNotFound);
    EXPECT_NE(m_Log.Text().find("Incompatible type for asset 'Strings'"), std::string::npos);
    other->Destroy(true);
}

} // namespace
