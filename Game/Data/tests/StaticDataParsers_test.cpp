// The converter: how entities become records, what it logs, and the values that end a conversion.

#include "DataFixture.h"

#include "engine/core/CSettingsGroup.h"
#include "os/file.h"
#include "os/folders.h"
#include "testing/ChildProcess.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <cstring>

using namespace game;
using namespace game_data_test;

namespace
{

// The engine's reader takes the first tag as the prolog.
const std::string kProlog = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// Puts the prolog in front, so body must not bring its own. EXPECT is used because GoogleTest's
// ASSERT macros return without a value and can't stand in a function that returns something; after
// a failed read the caller still gets the document.
ob::core::SettingsGroupPtr ParseXml(const std::string& body)
{
    auto doc = ob::core::CSettingsGroup::MakeEmpty();
    const std::string xml = kProlog + body;
    EXPECT_TRUE(doc->ReadXml(xml.data(), xml.size())) << xml;
    return doc;
}

// Reads in the machine's own byte order. The caller keeps at + 4 within the vector; memcpy has no
// need of an aligned offset.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// Starts each test with an empty set of parsers and a log opened before they are built. Parse
// feeds XML to them and may be called again: records add up in m_Master, while m_Doc is replaced.
// Tests then turn the result into an image with BuildImageBytes and read it back through MasterOn.
class StaticDataParsersTest : public ::testing::Test
{
protected:
    // Hands every top-level element of xml to ParseTag.
    std::vector<bool> Parse(const std::string& xml)
    {
        m_Doc = ParseXml(xml);
        std::vector<bool> results;
        for (const auto& element : m_Doc->GetChildren())
            results.push_back(m_Master->ParseTag(*element));
        return results;
    }

    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.log"};
    std::unique_ptr<CMasterParser> m_Master = BuildStaticDataParsers();
    ob::core::SettingsGroupPtr m_Doc;
};

TEST_F(StaticDataParsersTest, StartsWithFiveEmptyRoots)
{
    const std::vector<uint8_t> image = m_Master->BuildImageBytes();
    // Each root is an 8-byte header even when empty: 5 x 8 = 40. The first four bytes hold the
    // element count, the next four the size with the header included, hence 8 and not 0.
    ASSERT_EQ(image.size(), 40u);
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(U32At(image, i * 8), 0u);
        EXPECT_EQ(U32At(image, i * 8 + 4), 8u);
    }
}

TEST_F(StaticDataParsersTest, UnknownEntityChangesNothing)
{
    EXPECT_EQ(Parse("<NEW_THING _id=\"x\"/><new_resource _id=\"y\"/>"), (std::vector<bool>{false, false}));
    EXPECT_EQ(m_Log.Count("No parser could parse entity 'NEW_THING'"), 1u);
    EXPECT_EQ(m_Log.Count("No parser could parse entity 'new_resource'"), 1u);
    EXPECT_EQ(m_Master->BuildImageBytes(), BuildStaticDataParsers()->BuildImageBytes());
    // The one node in each root's storage is its header; a second would be left over from a
    // rejected entity.
    for (uint32_t root = 0; root < kRootCount; ++root)
        EXPECT_EQ(m_Master->RootParser(root).Storage().NodeCount(), 1u);
}

TEST_F(StaticDataParsersTest, EmptyNestedCollectionsAddTheirHeaders)
{
    // Three nested collections left empty: 204 + 3 x 8 bytes, in the holder's nested collection.
    Parse("<NEW_ARTEFACTS_COLLECTIONS _id=\"h\"><artefacts_collections_list><c id=\"c\"/>"
          "</artefacts_collections_list></NEW_ARTEFACTS_COLLECTIONS>");
    const std::vector<uint8_t> image = m_Master->BuildImageBytes();
    // The holder's 96 fixed bytes, the 8-byte header of its list, then one collection: 204 bytes
    // of fields and three empty nested collections of 8. Together that is 332, so the root's size
    // field holds 340.
    const uint32_t holderSize = 96 + 8 + 204 + 24;
    EXPECT_EQ(U32At(image, 4), 8 + holderSize);
    // Root 0 starts at 0 and its only holder at 8, so the list's header is at 8 + 96 = 104, with
    // the count there and the size at 108. That size, 236, includes the header itself.
    EXPECT_EQ(U32At(image, 8 + 96), 1u);            // the holder's collections: one
    EXPECT_EQ(U32At(image, 8 + 100), 8 + 204 + 24); // of 228 bytes
    EXPECT_EQ(m_Log.Count("couldn't"), 0u);
}

TEST_F(StaticDataParsersTest, NestedCollectionsGrowInPlace)
{
    // Elements added to nested collection 0 after collection 1 exists push it along.
    Parse("<NEW_HINT_ADDITIONAL_INFO _id=\"h\"><price num=\"1\" val=\"a\"/><attribute id=\"x\"/>"
          "<price num=\"2\" val=\"b\"/><left_time num=\"3\" val=\"c\"/></NEW_HINT_ADDITIONAL_INFO>");
    auto master = MasterOn(m_Master->BuildImageBytes());
    const HintAdditionalInfoDescr hint = master->GetHintAdditionalInfo(Key("h"));
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint.GetUpgradeAttributes().GetSize(), 1u);
    ASSERT_EQ(hint.GetPrices().GetSize(), 2u);
    CCollectionElementIter price(hint.GetPrices());
    // The second price arrived after the attribute had pushed the prices back, so finding "b" at
    // index 1 shows that it was appended at the moved position.
    ASSERT_TRUE(price.Advance(1));
    EXPECT_EQ(HintUpgradeAttrValueDescr(price.Current()).GetVal().View(), "b");
    CCollectionElementIter left(hint.GetLeftTimes());
    ASSERT_TRUE(left.Advance(0));
    EXPECT_EQ(HintUpgradeAttrValueDescr(left.Current()).GetNum(), 3);
    EXPECT_EQ(hint.GetExtraCount(), 0u);
    EXPECT_TRUE(hint.GetHogMode().Empty());
    // The fixed part, then one attribute with an empty level list, two prices of 100 bytes and one
    // left time of 100, each list behind its 8-byte header: 3172 + 220 + 208 + 108 = 3708.
    EXPECT_EQ(hint.Bytes().size(), 3172u + (8 + 204 + 8) + (8 + 200) + (8 + 100));
}

TEST_F(StaticDataParsersTest, StorageInsertsBeforeTheNodeAtTheOffset)
{
    CParseStorage storage;
    const auto a = storage.Insert(0, std::vector<uint8_t>(4, 'a'));
    // Offset 4 is the end of the storage at this moment, so this is a plain append and logs
    // nothing.
    const auto c = storage.Insert(4, std::vector<uint8_t>(2, 'c'));
    const auto b = storage.Insert(4, std::vector<uint8_t>(3, 'b')); // before c, which moves
    EXPECT_EQ(a->m_Offset, 0u);
    EXPECT_EQ(b->m_Offset, 4u);
    EXPECT_EQ(c->m_Offset, 7u);
    EXPECT_EQ(storage.TotalSize(), 9u);
    EXPECT_EQ(storage.GetNode(7), c);
    EXPECT_EQ(m_Log.Count("Couldn't find node"), 0u);
    // No node starts at 5: logged, and appended there.
    storage.Insert(5, std::vector<uint8_t>(1, 'd'));
    EXPECT_EQ(m_Log.Count("Couldn't find node at offset 5"), 1u);
    EXPECT_EQ(storage.TotalSize(), 10u);
    EXPECT_EQ(c->m_Offset, 7u);
}

TEST_F(StaticDataParsersTest, EntityOfTheSameRootInsideAnother)
{
    // The inner entity lands before the outer one, which is still being filled.
    Parse("<NEW_HOG _id=\"outer\" max_multiplicator=\"3\"><needed_score_for_medal>"
          "<item hog_difficulty=\"lvl_0\" medal_1=\"5\"/></needed_score_for_medal>"
          "<NEW_HOG _id=\"inner\" max_multiplicator=\"4\"/>"
          "<hidden_objects_counts_distribution><item search_mode=\"text\" lvl_2=\"9\"/>"
          "</hidden_objects_counts_distribution></NEW_HOG>");
    auto master = MasterOn(m_Master->BuildImageBytes());
    const HogDescription outer = master->GetHog(Key("outer"));
    const HogDescription inner = master->GetHog(Key("inner"));
    ASSERT_TRUE(outer);
    ASSERT_TRUE(inner);
    EXPECT_LT(inner.Offset(), outer.Offset());
    EXPECT_EQ(outer.GetMaxMultiplicator(), 3);
    EXPECT_EQ(inner.GetMaxMultiplicator(), 4);
    // This table came after the inner scene in the XML, so the outer record was filled further
    // after it had been moved. The medal table, filled before the move, must have moved along with
    // it.
    EXPECT_EQ(outer.GetHiddenObjectsCounts(kSearchText).GetCount(2), 9u);
    CCollectionElementIter medal(outer.GetNeededScoresForMedals());
    ASSERT_TRUE(medal.Advance(0));
    EXPECT_EQ(HogNeededScoreForMedalDescription(medal.Current()).GetScore(1), 5u);
    EXPECT_EQ(inner.GetNeededScoresForMedals().GetSize(), 0u);
}

// No problem here stops the conversion: each leaves one line in the log, and the records around it
// still come out.
TEST_F(StaticDataParsersTest, ProblemsOfTheXmlAreLoggedAndSkipped)
{
    Parse("<NEW_RESOURCE _id=\"r\" colour=\"red\" price=\"1\"><extra/></NEW_RESOURCE>"
          "<NEW_HOG _id=\"s\"><obj_difficulties_distribution>"
          "<item hog_difficulty=\"lvl_0\" obj_easy=\"1\" obj_tiny=\"2\"/></obj_difficulties_distribution>"
          "<needed_score_for_medal><item hog_difficulty=\"lvl_0\" medal_x=\"5\"/></needed_score_for_medal>"
          "</NEW_HOG>"
          "<NEW_HOG_TASK_GROUP hog_id=\"s\"><hog_passing_list _id=\"p\"><hidden_object_list>"
          "<category _id=\"c\"><hidden_object/><NEW_WIDGET _id=\"w\"/><NEW_RESOURCE _id=\"inner\"/>"
          "</category></hidden_object_list></hog_passing_list></NEW_HOG_TASK_GROUP>");
    const char* const expected[] = {
        "Description tagged 'NEW_RESOURCE' couldn't load attribute 'colour'",
        "'NEW_RESOURCE' couldn't load tag 'extra'",
        "Description tagged 'item' couldn't load attribute 'obj_tiny'",
        "Description tagged 'item' couldn't load attribute 'medal_x'",
        "Attribute '' not found in XML element 'hidden_object'",
        "XML element 'NEW_WIDGET' looks like it defines a root entity, but no root entity parser knows it",
    };
    for (const char* line : expected)
        EXPECT_EQ(m_Log.Count(line), 1u) << line;

    auto master = MasterOn(m_Master->BuildImageBytes());
    EXPECT_FLOAT_EQ(master->GetResource(Key("r")).GetPrice(), 1.0f);
    // A root entity inside a name list is converted on its own and listed by its id.
    EXPECT_TRUE(master->GetResource(Key("inner")));
    const HogPassingListDescription list = master->GetHogTaskGroup(Key("s")).FindPassingList(Key("p"));
    CCollectionElementIter category(list.GetCategories());
    ASSERT_TRUE(category.Advance(0));
    const CCollectionHandle names = HogHiddenCategoryDescription(category.Current()).GetObjectNames();
    // The nameless hidden_object, the unknown NEW_WIDGET and the resource each take a place in the
    // list, so "inner" is at index 2.
    ASSERT_EQ(names.GetSize(), 3u);
    CCollectionElementIter name(names);
    ASSERT_TRUE(name.Advance(0));
    EXPECT_TRUE(name.Current().Name().Empty());
    EXPECT_EQ(name.Current().Bytes()[4], 0) << "an attribute never read leaves the hash 0";
    ASSERT_TRUE(name.Advance(2));
    EXPECT_EQ(name.Current().Name().View(), "inner");
    EXPECT_EQ(master->GetHog(Key("s")).GetObjDifficulties(0).GetValue(0), 1u);
}

TEST_F(StaticDataParsersTest, SceneTablesTakeTheirKeys)
{
    // A non-key attribute counts as level 0 (the last one in name order wins) and object difficulty 0.
    Parse("<NEW_HOG _id=\"s\"><needed_score_for_difficulty lvl_0=\"1\" lvl_4=\"4\" zzz=\"7\"/>"
          "<objects_score obj_hard=\"3\" other=\"9\"/>"
          "<hidden_objects_counts_distribution><item search_mode=\"pairs\" lvl_2=\"6\" level_3=\"1\"/>"
          "</hidden_objects_counts_distribution></NEW_HOG>");
    auto master = MasterOn(m_Master->BuildImageBytes());
    const HogDescription hog = master->GetHog(Key("s"));
    // In name order lvl_0 sets slot 0 to 1, and zzz, read as level 0, then overwrites it with 7.
    EXPECT_EQ(hog.GetNeededScoreForDifficulty(0), 7u);
    EXPECT_EQ(hog.GetNeededScoreForDifficulty(4), 4u);
    // "other" lands on index 0, the one of obj_easy, unlike in the difficulty distribution, where
    // an unknown name is skipped and logged.
    EXPECT_EQ(hog.GetObjectsScore(0), 9);
    EXPECT_EQ(hog.GetObjectsScore(2), 3);
    EXPECT_EQ(hog.GetHiddenObjectsCounts(kSearchPairs).GetCount(2), 6u);
    // The counts table refuses a key such as level_3 instead of treating it as level 0, as the
    // score table above does.
    EXPECT_EQ(m_Log.Count("couldn't load attribute 'level_3'"), 1u);
}

TEST_F(StaticDataParsersTest, ValuesTheRecordsCannotHoldEndTheConversion)
{
    const std::string long88(88, 'a');
    // Seventeen extra attributes, a to q: sixteen fit in a hint record, so the error names the
    // last one, q.
    std::string seventeen = "<NEW_HINT_ADDITIONAL_INFO _id=\"h\"";
    for (char c = 'a'; c < 'a' + 17; ++c)
        seventeen += std::string(" ") + c + "=\"1\"";
    seventeen += "/>";
    struct Case
    {
        std::string xml;
        std::string attribute, text;
    };
    // The limits behind these cases: a name holds 87 characters, levels run from 0 to 9 and medals
    // from 0 to 2. A number must be used up to its last character, so "12x" and "1.5." fail, as
    // does a negative or too large value for an unsigned 32-bit field.
    const Case cases[] = {
        {"<NEW_RESOURCE _id=\"r\" min_storage=\"12x\"/>", "min_storage", "12x"},
        {"<NEW_RESOURCE _id=\"r\" min_storage=\"-1\"/>", "min_storage", "-1"},
        {"<NEW_RESOURCE _id=\"r\" price=\"1.5.\"/>", "price", "1.5."},
        {"<NEW_RESOURCE _id=\"r\" title_sre_id=\"99999999999\"/>", "title_sre_id", "99999999999"},
        {"<NEW_RESOURCE _id=\"" + long88 + "\"/>", "_id", long88},
        {seventeen, "q", "1"},
        {"<NEW_HOG _id=\"s\"><needed_score_for_difficulty lvl_10=\"1\"/></NEW_HOG>", "lvl_10", "1"},
        {"<NEW_HOG _id=\"s\"><hidden_objects_counts_distribution><i search_mode=\"text\" lvl_12=\"1\"/>"
         "</hidden_objects_counts_distribution></NEW_HOG>",
         "lvl_12", "1"},
        {"<NEW_HOG _id=\"s\"><needed_score_for_medal><i hog_difficulty=\"lvl_0\" medal_3=\"1\"/>"
         "</needed_score_for_medal></NEW_HOG>",
         "medal_3", "1"},
    };
    for (const Case& c : cases)
    {
        // Each case gets its own set of parsers: a conversion that threw may have left a
        // half-built record, and m_Master must still be empty for the values that fit.
        auto master = BuildStaticDataParsers();
        auto doc = ParseXml(c.xml);
        try
        {
            master->ParseTag(*doc->GetChildren().front());
            ADD_FAILURE() << "accepted: " << c.xml;
        }
        catch (const StaticDataError& e)
        {
            EXPECT_EQ(e.Attribute(), c.attribute) << c.xml;
            EXPECT_EQ(e.Text(), c.text) << c.xml;
        }
    }
    // The largest values that fit are taken.
    const std::string fits = "<NEW_RESOURCE _id=\"" + std::string(87, 'a') +
                             "\" min_storage=\"4294967295\" title_sre_id=\"+7\" price=\"-1e3\"/>";
    EXPECT_EQ(Parse(fits), std::vector<bool>{true});
    auto master = MasterOn(m_Master->BuildImageBytes());
    const ResourceDescription r = master->GetResource(Key(std::string(87, 'a').c_str()));
    // 2^32 - 1, the largest unsigned 32-bit value. The two checks after it show that a plus sign
    // and an exponent are accepted.
    EXPECT_EQ(r.GetMinStorage(), 4294967295u);
    EXPECT_EQ(r.GetTitleSreId(), 7u);
    EXPECT_FLOAT_EQ(r.GetPrice(), -1000.0f);
}

TEST_F(StaticDataParsersTest, ConverterWritesNothingWhenAValueDoesNotFit)
{
    // a.xml converts without trouble and comes first, so the failure in b.xml happens when one
    // record already exists.
    m_Dir.Write("in/a.xml", kProlog + "<list><NEW_RESOURCE _id=\"a\" price=\"1\"/></list>");
    m_Dir.Write("in/sub/b.xml", kProlog + "<NEW_RESOURCE _id=\"b\" min_storage=\"12x\"/>");
    const std::string out = m_Dir / "out/descriptions.bindump";
    m_Dir.Write("out/descriptions.bindump", "old image");
    std::string error;
    EXPECT_FALSE(ConvertDescriptions({m_Dir / "in"}, out, error));
    for (const char* part : {"b.xml", "NEW_RESOURCE", "min_storage", "12x", "bad cast"})
        EXPECT_NE(error.find(part), std::string::npos) << error;
    EXPECT_EQ(m_Dir.Read("out/descriptions.bindump"), "old image");

    // Fixed, it converts; files come in path order and the list's children are entities.
    m_Dir.Write("in/sub/b.xml", kProlog + "<NEW_RESOURCE _id=\"b\" min_storage=\"12\"/>");
    ASSERT_TRUE(ConvertDescriptions({m_Dir / "in"}, out, error)) << error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(os::ReadWholeFile(out, bytes));
    auto master = MasterOn(bytes);
    EXPECT_TRUE(master->GetResource(Key("a")));
    EXPECT_EQ(master->GetResource(Key("b")).GetMinStorage(), 12u);
    // Root 0 is only its 8-byte header, the resource root's header takes 8 more, and "a" fills 400
    // bytes, which puts "b" at 416. That holds only if a.xml is converted before sub/b.xml.
    EXPECT_EQ(master->GetResource(Key("b")).Offset(), 8u + 8u + 400u);

    EXPECT_FALSE(ConvertDescriptions({m_Dir / "missing"}, out, error));
    m_Dir.Write("bad.xml", kProlog + "<NEW_RESOURCE _id=\"a\"");
    EXPECT_FALSE(ConvertDescriptions({m_Dir / "bad.xml"}, out, error));
    EXPECT_NE(error.find("bad.xml"), std::string::npos) << error;
}

TEST_F(StaticDataParsersTest, ProgramReportsOnStandardError)
{
    m_Dir.Write("in/a.xml", kProlog + "<list><NEW_RESOURCE _id=\"a\" colour=\"red\"/><NEW_THING/></list>");
    const std::string out = m_Dir / "out.bindump";
    testing_support::ChildProcess child;
    int code = -1;
    ASSERT_TRUE(
        child.Start(DESCRIPTIONS_BINDUMP, {m_Dir / "in", "-o", out}, m_Dir.Path(), m_Dir / "run1.txt"));
    ASSERT_TRUE(child.Wait(60000, code));
    // Both problems checked below are reported, yet the exit code stays 0; a value that can't be
    // held ends the second run with 1.
    EXPECT_EQ(code, 0);
    const std::string messages = m_Dir.Read("run1.txt");
    EXPECT_NE(messages.find("Description tagged 'NEW_RESOURCE' couldn't load attribute 'colour'"),
              std::string::npos)
        << messages;
    EXPECT_NE(messages.find("No parser could parse entity 'NEW_THING'"), std::string::npos) << messages;
    // The resource root's 8-byte header, one 400-byte record and 32 bytes for the four empty roots
    // make 440. NEW_THING added nothing.
    EXPECT_EQ(os::FileSize(out), 8 + 400 + 32);

    m_Dir.Write("in/a.xml", kProlog + "<NEW_RESOURCE _id=\"a\" min_storage=\"12x\"/>");
    testing_support::ChildProcess failing;
    ASSERT_TRUE(failing.Start(DESCRIPTIONS_BINDUMP, {m_Dir / "in/a.xml", "-o", m_Dir / "new.bindump"},
                              m_Dir.Path(), m_Dir / "run2.txt"));
    ASSERT_TRUE(failing.Wait(60000, code));
    EXPECT_EQ(code, 1);
    EXPECT_NE(m_Dir.Read("run2.txt").find("12x"), std::string::npos);
    EXPECT_FALSE(os::PathExists(m_Dir / "new.bindump"));
}

} // namespace
