// The fixture XML set converted to an image, and every kind of lookup on it.

#include "DataFixture.h"

#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <cstring>

using namespace game;
using namespace game_data_test;

namespace
{

// GoogleTest builds a fresh object for each test, so log counts checked in one test never include
// messages from another. The members are initialised in declaration order and depend on it: the
// log file lives inside the directory, and the master is set up from the converted bytes.
// Destruction runs the other way round, so the log goes before its directory does.
class FixtureImageTest : public ::testing::Test
{
protected:
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.log"};
    std::vector<uint8_t> m_Bytes = ConvertFixture();
    std::unique_ptr<CMasterParser> m_Master = MasterOn(m_Bytes);
};

TEST_F(FixtureImageTest, ConvertsToTheSameBytesTwice)
{
    EXPECT_EQ(ConvertFixture(), m_Bytes);
    // The five roots hold what the fixture defines.
    const CCollectionHandle& root = *m_Master->GetRootHandle();
    // One count per root, in the image's order: artefact holders, resources, hints, scenes, task
    // groups. The two resources are "gold" and "wood", the two scenes "hog_library" and
    // "hog_garden".
    const uint32_t expected[] = {1, 2, 1, 2, 1};
    for (uint32_t i = 0; i < kRootCount; ++i)
    {
        uint32_t count = 0, end = 0;
        ASSERT_TRUE(root.RootCollection(i).ReadHeader(count, end)) << i;
        EXPECT_EQ(count, expected[i]) << "root " << i;
    }
    EXPECT_EQ(m_Log.Count("Out of bounds"), 0u);
}

TEST_F(FixtureImageTest, ResourceRecordIsLaidOutByteForByte)
{
    // The expected record is written out by hand, field after field, instead of through the layout
    // constants, so a moved or resized field breaks the comparison even when writer and reader
    // agree with each other.
    testing_support::ByteBuilder golden;
    NameRecord(golden, "gold");
    golden.U32(101).U32(102);
    NameRecord(golden, "res_gold");
    NameRecord(golden, "res_gold_small");
    NameRecord(golden, "1000");
    golden.U32(5).F32(2.5f);
    // Four name records of 96 bytes and four 4-byte numbers: 4 x 96 + 16 = 400. Checking this size
    // first separates a wrong expectation from a wrong image.
    ASSERT_EQ(golden.Size(), 400u);

    const ResourceDescription gold = m_Master->GetResource(Key("gold"));
    ASSERT_TRUE(gold);
    const std::span<const uint8_t> bytes = gold.Bytes();
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), golden.Data());
    EXPECT_FLOAT_EQ(gold.GetPrice(), 2.5f);
    EXPECT_EQ(gold.GetMinStorage(), 5u);
    EXPECT_EQ(gold.GetFullStorage().View(), "1000");

    // An empty attribute text is a set string: length 0, hash 1.
    const ResourceDescription wood = m_Master->GetResource(Key("wood"));
    ASSERT_TRUE(wood);
    EXPECT_FLOAT_EQ(wood.GetPrice(), 0.75f);
    EXPECT_EQ(wood.GetFullStorage().Length(), 0u);
    uint16_t hash = 0;
    // A string field begins with a 2-byte length, and its 2-byte hash sits 4 bytes in. memcpy
    // reads it without needing the record to be aligned.
    std::memcpy(&hash, wood.Bytes().data() + layout::resource::kFullStorage.m_Offset + 4, 2);
    EXPECT_EQ(hash, 1);
}

TEST_F(FixtureImageTest, ArtefactLookupsFollowCollectionOrder)
{
    const ArtefactsCollectionsHolderDescr holder =
        m_Master->GetArtefactsCollectionsHolder(Key("main_holder"));
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder.GetCollections().GetSize(), 2u);

    const ArtefactsCollectionDescr relics = holder.FindCollection(Key("relics"));
    ASSERT_TRUE(relics);
    EXPECT_EQ(relics.GetTitleSreId(), 21u);
    EXPECT_FALSE(relics.GetHint()) << "only the exact text \"true\" is true";
    EXPECT_TRUE(holder.FindCollection(Key("travel")).GetHint());
    EXPECT_FALSE(holder.FindCollection(Key("nothing")));

    // "amulet" is the first collection's own item and a member of the second: the own item wins.
    const ArtefactDescr amulet = holder.FindArtefact(Key("amulet"));
    ASSERT_TRUE(amulet);
    EXPECT_EQ(amulet.GetImageId().View(), "own_amulet");
    EXPECT_EQ(amulet.GetSkippingPrice(), -3);
    EXPECT_EQ(holder.FindArtefact(Key("idol")).GetImageId().View(), "img_idol");
    EXPECT_EQ(holder.FindArtefact(Key("relic_box")).GetChance(), 2);
    EXPECT_FALSE(holder.FindArtefact(Key("nothing")));

    const ArtefactsCollectionDescr travel = holder.FindCollection(Key("travel"));
    EXPECT_EQ(travel.GetQuest().View(), "q_travel");
    ASSERT_EQ(travel.GetRewards().GetSize(), 1u);
    CCollectionElementIter reward(travel.GetRewards());
    // Advance selects an element by its index in the collection, not by a step: 0 is the first
    // element, and Advance(1) gives the second whether or not Advance(0) came before it.
    ASSERT_TRUE(reward.Advance(0));
    EXPECT_EQ(ArtefactCollectionRewardDescr(reward.Current()).GetValue(), 250u);
    // A missing "quest" stays a never-set string: length 0, hash 0.
    uint16_t header[2] = {1, 1};
    std::memcpy(header, relics.Bytes().data() + layout::collection::kQuest.m_Offset, 2);
    std::memcpy(header + 1, relics.Bytes().data() + layout::collection::kQuest.m_Offset + 4, 2);
    EXPECT_EQ(header[0], 0);
    EXPECT_EQ(header[1], 0);
    // Covers the misses above too: the search for "nothing" must end at the last collection
    // without asking for one beyond it.
    EXPECT_EQ(m_Log.Count("Out of bounds"), 0u);
}

TEST_F(FixtureImageTest, HintKeepsExtraAttributesInNameOrder)
{
    const HintAdditionalInfoDescr hint = m_Master->GetHintAdditionalInfo(Key("hint_magnifier"));
    ASSERT_TRUE(hint);
    // Attributes without a field of their own are kept as key and value pairs sorted by key, which
    // puts "cooldown" at index 0 and "hog_mode" at 2. The latter also has an accessor of its own.
    ASSERT_EQ(hint.GetExtraCount(), 4u);
    EXPECT_EQ(hint.GetExtraKey(0).View(), "cooldown");
    EXPECT_EQ(hint.GetExtraKey(2).View(), "hog_mode");
    EXPECT_EQ(hint.GetHogMode().View(), "text");
    EXPECT_EQ(hint.GetExtraValue(3).View(), "2");

    ASSERT_EQ(hint.GetUpgradeAttributes().GetSize(), 1u);
    CCollectionElementIter attr(hint.GetUpgradeAttributes());
    ASSERT_TRUE(attr.Advance(0));
    const HintUpgradeAttrDescr power(attr.Current());
    EXPECT_TRUE(power.GetVisibility());
    EXPECT_EQ(power.GetMaxVal().View(), "5");
    CCollectionElementIter level(power.GetLevels());
    ASSERT_TRUE(level.Advance(1));
    EXPECT_EQ(HintUpgradeAttrValueDescr(level.Current()).GetVal().View(), "20");
    EXPECT_EQ(hint.GetPrices().GetSize(), 2u);
    EXPECT_EQ(hint.GetLeftTimes().GetSize(), 1u);

    // Root 2 answers a missing id quietly; the other roots log it.
    EXPECT_FALSE(m_Master->GetHintAdditionalInfo(Key("nothing")));
    // Counts grow over the whole test, so the quiet miss has to be checked before the resource
    // miss below adds its line.
    EXPECT_EQ(m_Log.Count("Couldn't find element"), 0u);
    EXPECT_FALSE(m_Master->GetResource(Key("nothing")));
    EXPECT_EQ(m_Log.Count("Couldn't find element 'nothing' in collection"), 1u);
}

TEST_F(FixtureImageTest, SceneTablesAreFoundByTheirKeys)
{
    const HogDescription hog = m_Master->GetHog(Key("hog_library"));
    ASSERT_TRUE(hog);
    EXPECT_EQ(hog.GetAvatarId().View(), "ava_librarian");
    EXPECT_EQ(hog.GetMaxMultiplicator(), 5);
    EXPECT_EQ(hog.GetHiddenObjSessionsRestriction(), 2u);
    EXPECT_EQ(hog.GetDownloadItem().View(), "dlc_library");
    // Level 9 is the last slot, since the converter refuses lvl_10. Level 5 reads as 0 while level
    // 9 holds a score: slots are addressed by level, not packed.
    EXPECT_EQ(hog.GetNeededScoreForDifficulty(9), 1000u);
    EXPECT_EQ(hog.GetNeededScoreForDifficulty(5), 0u);
    EXPECT_EQ(hog.GetObjectsScore(3), -40);

    // The level number is turned into the key of a table item, here "lvl_1". GetValue takes the
    // object difficulty as an index, with obj_easy at 0.
    EXPECT_EQ(hog.GetObjDifficulties(1).GetValue(2), 20u);
    const HogObjCountsItemDescription night = hog.GetHiddenObjectsCounts(kSearchNightText);
    ASSERT_TRUE(night);
    EXPECT_EQ(night.Name().View(), "night_text");
    EXPECT_EQ(night.GetCount(9), 12u);
    EXPECT_EQ(hog.GetVisibleObjectsCounts(kSearchText).GetCount(1), 5u);

    CCollectionElementIter medal(hog.GetNeededScoresForMedals());
    ASSERT_TRUE(medal.Advance(0));
    EXPECT_EQ(HogNeededScoreForMedalDescription(medal.Current()).GetScore(2), 90u);

    const CCollectionHandle modes = hog.GetAvailableSearchModes();
    ASSERT_EQ(modes.GetSize(), 2u);
    CCollectionElementIter mode(modes);
    ASSERT_TRUE(mode.Advance(1));
    EXPECT_EQ(HogAvailableSearchModeDescription(mode.Current()).GetSearchMode(), kSearchPairs);
    EXPECT_EQ(HogAvailableSearchModeDescription(mode.Current()).GetLevel(), 3);

    // Missing table items log under the lookup's caption.
    EXPECT_FALSE(hog.GetObjDifficulties(7));
    EXPECT_FALSE(hog.GetVisibleObjectsCounts(kSearchShape));
    // The messages show the generated keys: 7 became 'lvl_7' and kSearchShape became 'shape'.
    EXPECT_EQ(m_Log.Count("Couldn't find element 'lvl_7' in collection"), 1u);
    EXPECT_EQ(m_Log.Count("Couldn't find element 'shape' in collection"), 1u);
}

TEST_F(FixtureImageTest, TaskGroupIsNamedByTheSceneDefinedInside)
{
    // The "NEW_HOG" inside the task group became a scene of its own, without search modes.
    const HogDescription garden = m_Master->GetHog(Key("hog_garden"));
    ASSERT_TRUE(garden);
    const CCollectionHandle modes = garden.GetAvailableSearchModes();
    // count starts at 1 so that the 0 below must come from the header. An empty collection is
    // nothing but its 8-byte header, so end lies 8 past HeaderOffset.
    uint32_t count = 1, end = 0;
    ASSERT_TRUE(modes.ReadHeader(count, end));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(end - modes.HeaderOffset(), 8u);
    // A record's bytes include its nested collections: 564 bytes of fields and five empty
    // collections of 8 bytes each, 604 in all.
    EXPECT_EQ(garden.Bytes().size(), 564u + 5 * 8);

    const HogTaskGroupDescription group = m_Master->GetHogTaskGroup(Key("hog_garden"));
    ASSERT_TRUE(group);
    EXPECT_EQ(group.GetPassingLists().GetSize(), 2u);
    const HogPassingListDescription first = group.FindPassingList(Key("first_visit"));
    ASSERT_TRUE(first);
    EXPECT_TRUE(group.FindPassingList(Key("second_visit")));
    EXPECT_FALSE(group.FindPassingList(Key("third_visit")));

    CCollectionElementIter category(first.GetCategories());
    ASSERT_TRUE(category.Advance(0));
    const HogHiddenCategoryDescription flowers(category.Current());
    EXPECT_EQ(flowers.Name().View(), "flowers");
    EXPECT_EQ(flowers.GetDescriptionSreId(), 701u);
    CCollectionElementIter object(flowers.GetObjectNames());
    ASSERT_TRUE(object.Advance(1));
    EXPECT_EQ(object.Current().Name().View(), "tulip");
    ASSERT_TRUE(category.Advance(1));
    EXPECT_EQ(HogHiddenCategoryDescription(category.Current()).GetObjectNames().GetSize(), 1u);
    // The search for "third_visit" failed above, so this also shows that FindPassingList misses
    // without logging.
    EXPECT_EQ(m_Log.Count("Couldn't find element"), 0u);
}

// A collection without an own item is walked past in silence, whether the look-up finds an artefact
// after it or nothing at all.
TEST_F(FixtureImageTest, ArtefactLookUpPassesCollectionsWithoutOwnItemSilently)
{
    m_Dir.Write("plain/artefacts.xml", R"(<?xml version="1.0"?>
<NEW_ARTEFACTS_COLLECTIONS _id="holder">
  <artefacts_collections_list>
    <collection id="no_head">
      <artefacts_list><artefact id="pebble" image_id="img_pebble"/></artefacts_list>
    </collection>
    <collection id="also_no_head">
      <artefacts_list><artefact id="shell" image_id="img_shell"/></artefacts_list>
    </collection>
    <collection id="with_head">
      <artefact id="crown" image_id="img_crown"/>
      <artefacts_list><artefact id="gem" image_id="img_gem"/></artefacts_list>
    </collection>
  </artefacts_collections_list>
</NEW_ARTEFACTS_COLLECTIONS>
)");
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(ConvertDescriptionsToBytes({m_Dir / "plain"}, image, error)) << error;
    auto master = MasterOn(std::move(image));
    const ArtefactsCollectionsHolderDescr holder = master->GetArtefactsCollectionsHolder(Key("holder"));
    ASSERT_TRUE(holder);
    // "shell" lies in the second collection, so the search has to get past the first, which has no
    // own item to compare. "crown" is the own item of the third, "gem" its member, and "nothing"
    // makes the search run through all three.
    EXPECT_EQ(holder.FindArtefact(Key("shell")).GetImageId().View(), "img_shell");
    EXPECT_EQ(holder.FindArtefact(Key("crown")).GetImageId().View(), "img_crown");
    EXPECT_EQ(holder.FindArtefact(Key("gem")).GetImageId().View(), "img_gem");
    EXPECT_FALSE(holder.FindArtefact(Key("nothing")));
    // Asking a collection for an element it doesn't have is logged as out of bounds, so the search
    // must notice a missing own item without asking for it.
    EXPECT_EQ(m_Log.Count("Out of bounds"), 0u) << m_Log.Text();
}

TEST_F(FixtureImageTest, WalkingPastTheEndAnswersNothing)
{
    const HogDescription hog = m_Master->GetHog(Key("hog_library"));
    CCollectionElementIter mode(hog.GetAvailableSearchModes());
    // Two modes have the indexes 0 and 1, so 2 is the first one past the end. The failed Advance
    // leaves Current empty rather than on the last element.
    EXPECT_FALSE(mode.Advance(2));
    EXPECT_FALSE(mode.Current());
    EXPECT_EQ(m_Log.Count("Out of bounds; requested index: 2, elements count: 2"), 1u);
    // A scene has five nested collections, numbered 0 to 4, so 5 is the first invalid number.
    EXPECT_FALSE(hog.Nested(5));
    EXPECT_EQ(m_Log.Count("Out of bounds; requested collection 5, total collectionss 5"), 1u);
    // A record of one kind is never read as another.
    EXPECT_FALSE(ResourceDescription(hog));
}

} // namespace

namespace
{

// Runs without the fixture: it converts the description sources themselves, so it fails when that
// content stops fitting the records or loses one of the ids named below.
TEST(SampleContentTest, DescriptionSourcesConvertCleanly)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "test.log");
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(ConvertDescriptionsToBytes(
        {std::string(OB_TEST_DATA_DIR) + "/../../../../content/sources/descriptions"}, image, error))
        << error;
    EXPECT_EQ(log.Count("caption:"), 0u) << log.Text();
    auto master = MasterOn(image);
    EXPECT_TRUE(master->GetResource(Key("gold")));
    EXPECT_TRUE(master->GetArtefactsCollectionsHolder(Key("adventure_artefacts_collections")).FindArtefact(Key("seed_bag")));
    EXPECT_EQ(master->GetHintAdditionalInfo(Key("hint_glass")).GetHogMode().View(), "text");
    EXPECT_TRUE(master->GetHog(Key("hog_old_library")).GetHiddenObjectsCounts(kSearchShape));
    for (const char* hog : {"hog_old_library", "hog_moonlit_garden"})
        EXPECT_TRUE(master->GetHogTaskGroup(Key(hog)).FindPassingList(Key("pairs_objects_for_generation")));
}

} // namespace
