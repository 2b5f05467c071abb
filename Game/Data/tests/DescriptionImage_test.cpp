// Loading the image, and what damaged images answer.

#include "DataFixture.h"

#include "Game/Data/DescriptionsFuzz.h"
#include "engine/fs/CFileAccessPoints.h"
#include "os/file.h"
#include "os/folders.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

using namespace game;
using namespace game_data_test;

namespace
{

// Overwrites four bytes in the host's byte order. The copy goes through memcpy because the
// position need not be aligned for a uint32_t; the caller must keep at + 4 within the vector, as
// nothing is checked or grown here.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
{
    std::memcpy(bytes.data() + at, &v, 4);
}

// The lookups a damaged image must answer with null or the element of that name.
void ExpectNullOrNamed(const CMasterParser& master)
{
    // Null counts as a pass: damage may make an element unreachable, but a look-up must not hand
    // back a record of another name.
    const auto named = [](const DescrRecord& r, const char* name)
    { return r.IsNull() || r.Name().CompareCString(name) == 0; };
    EXPECT_TRUE(named(master.GetResource(Key("wood")), "wood"));
    const ArtefactsCollectionsHolderDescr holder = master.GetArtefactsCollectionsHolder(Key("main_holder"));
    // The holder may be null by now. The nested look-ups are made on it all the same, so they also
    // cover searching below a null record.
    EXPECT_TRUE(named(holder, "main_holder"));
    EXPECT_TRUE(named(holder.FindArtefact(Key("idol")), "idol"));
    EXPECT_TRUE(named(holder.FindCollection(Key("relics")), "relics"));
    const HintAdditionalInfoDescr hint = master.GetHintAdditionalInfo(Key("hint_magnifier"));
    EXPECT_TRUE(named(hint, "hint_magnifier"));
    (void)hint.GetHogMode();
    const HogDescription hog = master.GetHog(Key("hog_library"));
    EXPECT_TRUE(named(hog, "hog_library"));
    EXPECT_TRUE(named(hog.GetHiddenObjectsCounts(kSearchNightText), "night_text"));
    // Difficulties are asked for by number and not by key, so the name is what shows that index 1
    // led to the right element.
    EXPECT_TRUE(named(hog.GetObjDifficulties(1), "lvl_1"));
    const HogTaskGroupDescription group = master.GetHogTaskGroup(Key("hog_garden"));
    EXPECT_TRUE(named(group.FindPassingList(Key("first_visit")), "first_visit"));
}

// Every collection header of the image, found by walking the intact image.
void CollectHeaders(const CCollectionHandle& collection, std::vector<uint32_t>& out)
{
    // The header is noted before its elements are walked, so a parent's offset comes ahead of
    // those nested in it. Offsets, unlike handles, can be applied to any copy of the same bytes.
    out.push_back(collection.HeaderOffset());
    CCollectionElementIter iter(collection);
    for (uint32_t i = 0; i < collection.GetSize(); ++i)
    {
        // Advance has to succeed before Current is read. A failed ASSERT leaves just this level of
        // the recursion and the callers go on, so the resulting list can be short.
        ASSERT_TRUE(iter.Advance(i));
        for (uint32_t j = 0; j < Kind(iter.Current().Kind()).m_NestedCount; ++j)
            CollectHeaders(iter.Current().Nested(j), out);
    }
}

// The log file lives in the temporary folder, so m_Dir must be declared before m_Log: it is built
// first and destroyed last, after the log that uses it.
class DescriptionImageTest : public ::testing::Test
{
protected:
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.log"};
};

// The access points also search the working folder: make it one the test owns.
class WorkingFolder
{
public:
    // The old folder is read in the initializer list, before the body changes it. Declare this
    // object after the TempDir it points into, so the working folder is restored before that
    // directory is destroyed.
    explicit WorkingFolder(const std::string& folder) : m_Old(os::CurrentFolder())
    {
        os::SetCurrentFolder(folder);
    }
    ~WorkingFolder() { os::SetCurrentFolder(m_Old); }

private:
    std::string m_Old;
};

// An empty collection is just its 8-byte header: count 0, then size 8, which includes the header
// itself. Five of them make the smallest image with all the roots, 40 bytes.
TEST_F(DescriptionImageTest, FiveEmptyRootsLoadAndFindNothing)
{
    testing_support::ByteBuilder b;
    for (int i = 0; i < 5; ++i)
        b.U32(0).U32(8);
    auto master = MasterOn(b.Take());
    EXPECT_FALSE(master->GetArtefactsCollectionsHolder(Key("a")));
    EXPECT_FALSE(master->GetResource(Key("b")));
    EXPECT_FALSE(master->GetHintAdditionalInfo(Key("c")));
    EXPECT_FALSE(master->GetHog(Key("d")));
    EXPECT_FALSE(master->GetHogTaskGroup(Key("e")));
    for (const char* name : {"a", "b", "d", "e"})
        EXPECT_EQ(m_Log.Count(std::string("Couldn't find element '") + name + "' in collection"), 1u) << name;
    // A miss among the hint infos is not logged, which is why "c" is left out of the loop above.
    // The total of four then shows that no other miss was written.
    EXPECT_EQ(m_Log.Count("'c'"), 0u);
    EXPECT_EQ(m_Log.Count("Couldn't find element"), 4u);
    EXPECT_EQ(m_Log.Count("Out of bounds"), 0u);
}

namespace
{

// Ways to write the name record of a test resource. Each value other than Hash spoils or omits one
// property and leaves the rest as a proper record has it, so a failed match points to that
// property.
enum class Stored
{
    Hash,
    NoHash,    // the hash word left 0
    WrongHash,     // a hash that is not the name's
    Overlong,      // a length word above 87
    Unterminated,  // the name's bytes and hash, but no zero after them: the record reads empty
    WrongCapacity, // a capacity word that is not the string's: the record reads empty
};

// minStorage doubles as the identity of the record: the tests read it back to tell which of
// several equal names answered.
struct Resource
{
    std::string name;
    Stored stored;
    uint32_t minStorage;
};

// Root 1 holding the resources, the other roots empty.
std::vector<uint8_t> ResourceImage(const std::vector<Resource>& resources)
{
    // The size word covers header and elements. One element takes 400 bytes: a 96-byte name, 8
    // bytes of zeros, three 96-byte strings and 8 bytes of numbers. Three resources therefore give
    // 8 + 3 * 400 = 1208. A change of the record's layout must change this 400 too.
    testing_support::ByteBuilder b;
    b.U32(0).U32(8);
    b.U32(static_cast<uint32_t>(resources.size())).U32(static_cast<uint32_t>(8 + 400 * resources.size()));
    for (const Resource& r : resources)
    {
        // Overlong changes the length word alone; the text area stays 88 bytes, so the records
        // after it keep their places.
        const auto length = static_cast<uint16_t>(r.stored == Stored::Overlong ? 200 : r.name.size());
        const uint16_t hash = ob::ShortString::Hash(r.name.data(), r.name.size());
        // The spoiled records are written field by field. XOR with a non-zero constant gives a
        // hash sure to differ from the real one. For Unterminated, "cd" is stored as "cdc" with
        // length 2, so the byte at index 2, where the zero belongs, is 'c'.
        if (r.stored == Stored::Hash)
            NameRecord(b, r.name);
        else
            b.U16(length)
                .U16(r.stored == Stored::WrongCapacity ? 87 : 88)
                .U16(r.stored == Stored::WrongHash ? hash ^ 0x5A5A
                     : r.stored == Stored::NoHash  ? 0
                                                   : hash)
                .U16(0)
                .FixedText(r.stored == Stored::Unterminated ? r.name + "c" : r.name, 88);
        b.U32(0).U32(0);
        UnsetRecord(b);
        UnsetRecord(b);
        UnsetRecord(b);
        b.U32(r.minStorage).F32(0);
    }
    // Roots are found one after another by their sizes, so the three behind the resources need
    // headers even when empty.
    for (int i = 0; i < 3; ++i)
        b.U32(0).U32(8);
    return b.Take();
}

} // namespace

TEST_F(DescriptionImageTest, NamesCompareByLengthHashAndBytes)
{
    // A short collection is walked, a long one looked up through its name index: both answer alike.
    for (const uint32_t fillers : {0u, 40u})
    {
        // Without fillers the collection has 7 + 2 = 9 elements, with them 49, which puts the same
        // names on both look-up paths.
        SCOPED_TRACE(fillers);
        std::vector<Resource> resources = {
            {"", Stored::NoHash, 1}, {"ab", Stored::NoHash, 2},    {"ab", Stored::Hash, 3},
            {"ba", Stored::Hash, 4}, {"zz", Stored::WrongHash, 5}, {"cd", Stored::Unterminated, 7},
            {"ef", Stored::WrongCapacity, 9},
        };
        for (uint32_t i = 0; i < fillers; ++i)
            resources.push_back(
                {"filler_" + std::to_string(i), i % 2 ? Stored::Hash : Stored::NoHash, 100 + i});
        // These two go in last on purpose. The second "ab" (6) must lose to the earlier one (2),
        // while the second "cd" (8) must win because the first does not read.
        resources.push_back({"ab", Stored::Hash, 6});
        resources.push_back({"cd", Stored::Hash, 8});
        const std::vector<uint8_t> bytes = ResourceImage(resources);
        auto master = MasterOn(bytes);
        // Both passes of the loop write to the same log, so misses are counted as a difference.
        const size_t missesBefore = m_Log.Count("Couldn't find element");
        EXPECT_EQ(master->GetResource(Key("")).GetMinStorage(), 1u);
        EXPECT_EQ(master->GetResource(Key("ab")).GetMinStorage(), 2u) << "the first of equal names";
        EXPECT_EQ(master->GetResource(Key("ba")).GetMinStorage(), 4u);
        if (fillers > 0)
        {
            // Filler 7 is an odd one, stored with its hash, and its value is 100 + 7.
            EXPECT_EQ(master->GetResource(Key("filler_7")).GetMinStorage(), 107u);
        }
        EXPECT_FALSE(master->GetResource(Key("a")));
        EXPECT_FALSE(master->GetResource(Key("zz"))) << "a stored hash that is not the name's never matches";
        // A record whose name does not read answers for no name, not even for the bytes it holds.
        EXPECT_EQ(master->GetResource(Key("cd")).GetMinStorage(), 8u);
        EXPECT_FALSE(master->GetResource(Key("ef")));
        // The three misses are "a", "zz" and "ef"; the other look-ups must find something and log
        // nothing.
        EXPECT_EQ(m_Log.Count("Couldn't find element") - missesBefore, 3u);
        // A name stored with hash word 0 is matched without the computed hash being put back into
        // the record. The image may be a read-only mapping, where such a write would fault.
        EXPECT_EQ(master->Image()->Size(), bytes.size());
        EXPECT_EQ(std::memcmp(master->Image()->Data(), bytes.data(), bytes.size()), 0)
            << "the image is never written";
    }
}

// Each round takes a new master, since an index once built would leave nothing to race for. Value
// and number in the name are equal, so a thread can check its result without shared tables.
TEST_F(DescriptionImageTest, ThreadsLookingUpAtOnceShareOneIndex)
{
    // The first look-ups of a large collection race to build its index; every thread finds every name.
    std::vector<Resource> resources;
    for (uint32_t i = 0; i < 200; ++i)
        resources.push_back({"r" + std::to_string(i), Stored::Hash, i});
    for (int round = 0; round < 20; ++round)
    {
        auto master = MasterOn(ResourceImage(resources));
        // Located here: the root handle remembers where its collections start without a lock.
        const CCollectionHandle collection = master->GetRootHandle()->RootCollection(kRootResources);
        // Threads only count mismatches; the assertion is made once, on the main thread, after the
        // joins.
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back(
                [&, t]
                {
                    for (uint32_t i = 0; i < 200; ++i)
                    {
                        // 7 and 200 share no factor, so i * 7 runs through all 200 names once per
                        // thread, and t * 50 gives each thread a different start. For t = 1 and i
                        // = 30 this is (210 + 50) % 200 = 60, name "r60".
                        const uint32_t n = (i * 7 + t * 50) % 200;
                        const std::string name = "r" + std::to_string(n);
                        const ResourceDescription found(collection.GetNamedElement(Key(name.c_str())));
                        if (found.GetMinStorage() != n)
                            ++wrong;
                    }
                });
        // The lambdas hold references to locals of this round, so all threads must end before the
        // counter is read and the master goes away.
        for (std::thread& thread : threads)
            thread.join();
        ASSERT_EQ(wrong.load(), 0) << "round " << round;
    }
}

TEST_F(DescriptionImageTest, OverlongNameStopsTheScanOfAnyCollection)
{
    // Names before the damaged record are found; a look-up that reaches it stops with a message.
    for (const uint32_t fillers : {2u, 40u})
    {
        SCOPED_TRACE(fillers);
        std::vector<Resource> resources = {{"first", Stored::Hash, 1}, {"bad", Stored::Overlong, 2}};
        for (uint32_t i = 0; i < fillers; ++i)
            resources.push_back({"filler_" + std::to_string(i), Stored::Hash, 100 + i});
        auto master = MasterOn(ResourceImage(resources));
        const size_t before = m_Log.Count("Out of bounds; requested offset");
        EXPECT_EQ(master->GetResource(Key("first")).GetMinStorage(), 1u);
        EXPECT_FALSE(master->GetResource(Key("filler_1")));
        // One message for both look-ups together: finding "first" adds none. A stopped scan is
        // also not reported as a miss, because the name may well stand behind the damaged record.
        EXPECT_EQ(m_Log.Count("Out of bounds; requested offset") - before, 1u);
        EXPECT_EQ(m_Log.Count("Couldn't find element 'filler_1'"), 0u);
    }
}

TEST_F(DescriptionImageTest, RootSizePastTheEndIsReported)
{
    std::vector<uint8_t> bytes = ConvertFixture();
    auto intact = MasterOn(bytes);
    // MasterOn takes its bytes by value, so this master keeps the undamaged copy when the vector
    // is changed below.
    const uint32_t root1 = intact->GetRootHandle()->RootCollection(1).HeaderOffset();
    // The size word is at offset 4 of the header. Root 2 begins where root 1 ends, so this moves
    // the start of every later root past the image, while root 0 in front stays readable.
    PutU32(bytes, root1 + 4, static_cast<uint32_t>(bytes.size()));
    auto master = MasterOn(bytes);
    EXPECT_TRUE(master->GetArtefactsCollectionsHolder(Key("main_holder")));
    EXPECT_FALSE(master->GetHog(Key("hog_library")));
    EXPECT_FALSE(master->GetHogTaskGroup(Key("hog_garden")));
    // With, say, an image of 1000 bytes and root 1 at 300, the line reads offset 1300, max 1000.
    // Two are expected, one for each look-up behind root 1, and they are counted before the
    // resource look-up below can add its own.
    const std::string line = "Out of bounds; requested offset: " + std::to_string(root1 + bytes.size()) +
                             ", max offset: " + std::to_string(bytes.size());
    EXPECT_EQ(m_Log.Count(line), 2u) << m_Log.Text();
    // Root 1 itself now runs past the image: its lookups answer null too.
    EXPECT_FALSE(master->GetResource(Key("gold")));
}

// Thousands of damaged images log hundreds of thousands of lines: they go to a log without a file.
class DamagedImageTest : public ::testing::Test
{
protected:
    // The log instance is global, so TearDown must put the old one back. It runs before the
    // fixture's members are destroyed, so the global pointer does not outlive m_Quiet.
    void SetUp() override { m_Previous = ob::diag::CLog::ReplaceInstance(&m_Quiet); }
    void TearDown() override { ob::diag::CLog::ReplaceInstance(m_Previous); }

    ob::diag::CLog m_Quiet{ob::fs::CPath::FromUtf8("")};
    ob::diag::CLog* m_Previous = nullptr;
};

TEST_F(DamagedImageTest, TruncatedImagesAnswerNullOrTheRightElement)
{
    const std::vector<uint8_t> bytes = ConvertFixture();
    // Covers each length from 0 up to one byte short of the whole image, so the cut falls at every
    // position within headers and records. The loop ends at the first bad length, which the
    // failure names.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        auto master = MasterOn(std::vector<uint8_t>(bytes.begin(), bytes.begin() + length));
        ExpectNullOrNamed(*master);
        ExerciseDescriptionImage(bytes.data(), length);
        if (HasFailure())
            FAIL() << "truncated to " << length;
    }
}

TEST_F(DamagedImageTest, CorruptedSizeAndCountWordsAnswerNullOrTheRightElement)
{
    const std::vector<uint8_t> bytes = ConvertFixture();
    std::vector<uint32_t> headers;
    {
        // The master is needed only for the walk; the collected offsets stay valid for each
        // damaged copy, since the damage never changes the image's length.
        auto master = MasterOn(bytes);
        for (uint32_t r = 0; r < kRootCount; ++r)
            CollectHeaders(master->GetRootHandle()->RootCollection(r), headers);
    }
    // Guards the test itself: if the walk stopped early, the loops below would pass while trying
    // next to nothing.
    ASSERT_GT(headers.size(), 30u);
    const size_t full = ExerciseDescriptionImage(bytes.data(), bytes.size());
    // 7 and 9 lie on either side of the 8-byte header size. The two large values are the signed
    // and unsigned maxima, where adding an offset can overflow, and the last is the image's own
    // length.
    const uint32_t values[] = {0, 1, 7, 9, 0x7FFFFFFF, 0xFFFFFFFF, static_cast<uint32_t>(bytes.size())};
    for (uint32_t header : headers)
    {
        // Word 0 is the element count, word 4 the size in bytes.
        for (uint32_t word : {0u, 4u})
        {
            for (uint32_t value : values)
            {
                // A fresh copy for each value keeps the damage to a single word, so a failure can
                // be traced to it.
                std::vector<uint8_t> damaged = bytes;
                PutU32(damaged, header + word, value);
                ExpectNullOrNamed(*MasterOn(damaged));
                // Bounds the work: a count word of 0xFFFFFFFF must not send the walk through
                // billions of elements. The intact image's result is the yardstick.
                EXPECT_LE(ExerciseDescriptionImage(damaged.data(), damaged.size()), full * 2);
                if (HasFailure())
                    FAIL() << "word " << header + word << " set to " << value;
            }
        }
    }
}

TEST_F(DamagedImageTest, ConverterEntryTakesAnyDocument)
{
    std::string fixture;
    ASSERT_TRUE(os::ReadWholeFile(FixtureFolder() + "/artefacts.xml", fixture));
    const auto run = [](const std::string& text)
    { return ExerciseDescriptionConverter(reinterpret_cast<const uint8_t*>(text.data()), text.size()); };
    EXPECT_GT(run(fixture), 40u);
    EXPECT_EQ(run("not xml"), 0u);
    // Well-formed XML with a price that is no number: the conversion ends with an error, so
    // nothing is left to exercise and the result is 0.
    EXPECT_EQ(run("<?xml?><NEW_RESOURCE _id=\"r\" price=\"x\"/>"), 0u);
    // Every cut of a real document is read, converted as far as it goes, or refused.
    for (size_t length = 0; length < fixture.size(); length += 7)
        run(fixture.substr(0, length));
}

TEST_F(DescriptionImageTest, OverlongNameStopsTheScan)
{
    const std::vector<uint8_t> bytes = ConvertFixture();
    // A name length above 87 stops the scan with a message instead of comparing past the record.
    std::vector<uint8_t> damaged = bytes;
    // The temporary master is gone after this line; only the offset is kept. The name is the
    // record's first field, so the record's offset is also that of its length word.
    const uint32_t gold = MasterOn(bytes)->GetResource(Key("gold")).Offset();
    // Changes the low byte of the 16-bit length. The high byte is 0 for a name of four characters,
    // so the length now reads 200.
    damaged[gold] = 200;
    auto master = MasterOn(damaged);
    EXPECT_FALSE(master->GetResource(Key("wood")));
    EXPECT_GE(m_Log.Count("Out of bounds; requested offset"), 1u);
}

TEST_F(DescriptionImageTest, LoadsThroughTheAccessPointsAsAReadOnlyMapping)
{
    const std::vector<uint8_t> bytes = ConvertFixture();
    // Written under the second access point only, so loading has to get past the user folder,
    // which has no such file.
    m_Dir.Write("shared/properties/descriptions.bindump", std::string(bytes.begin(), bytes.end()));
    const WorkingFolder cwd(m_Dir.MakeFolder("work"));
    ob::fs::CFileAccessPoints points(
        {ob::fs::CPath::FromUtf8(m_Dir / "user"), ob::fs::CPath::FromUtf8(m_Dir / "shared")});

    auto master = BuildStaticDataParsers();
    ASSERT_TRUE(CheckDescriptionsBindump(*master, points));
    ASSERT_NE(master->GetRootHandle(), nullptr);
    // Every walk and lookup reads the mapping in place; a write would fault.
    EXPECT_EQ(ExerciseDescriptions(*master), ExerciseDescriptionImage(bytes.data(), bytes.size()));
    EXPECT_GT(ExerciseDescriptions(*master), 20u);
    const ResourceDescription gold = master->GetResource(Key("gold"));
    EXPECT_FLOAT_EQ(gold.GetPrice(), 2.5f);
    EXPECT_EQ(master->GetArtefactsCollectionsHolder(Key("main_holder"))
                  .FindArtefact(Key("amulet"))
                  .GetImageId()
                  .View(),
              "own_amulet");
    EXPECT_EQ(master->GetHintAdditionalInfo(Key("hint_magnifier")).GetHogMode().View(), "text");
    EXPECT_TRUE(master->GetHog(Key("hog_library")).GetHiddenObjectsCounts(kSearchNightText));
    EXPECT_TRUE(master->GetHogTaskGroup(Key("hog_garden")).FindPassingList(Key("first_visit")));
    // A second load keeps the image it has.
    const ImagePtr image = master->Image();
    // Success is reported again, and the equal pointer shows that the file was not mapped a second
    // time.
    EXPECT_TRUE(CheckDescriptionsBindump(*master, points));
    EXPECT_EQ(master->Image(), image);

    // A record outlives the master that found it.
    master.reset();
    EXPECT_EQ(gold.GetImageId().View(), "res_gold");
}

// A file that is there but does not hold five readable roots is refused as a missing one is, so the
// start can stop instead of running on null descriptions.
TEST_F(DescriptionImageTest, ADamagedImageIsRefusedWhole)
{
    const std::vector<uint8_t> whole = ConvertFixture();
    const std::string damaged = "The description image 'properties/descriptions.bindump' is damaged";
    const std::string notLoaded = "Couldn't load the description image 'properties/descriptions.bindump'";
    // The messages are held by reference, so the two strings above must outlive this array. An
    // empty file gets the same message as a missing one; the other cases are found and then
    // refused as damaged.
    const struct
    {
        const char* what;
        std::string bytes;
        const std::string& message;
    } cases[] = {
        {"empty (it maps as no file)", "", notLoaded},
        {"three bytes", "abc", damaged},
        {"the first root's header only", std::string(whole.begin(), whole.begin() + 8), damaged},
        {"cut in the middle", std::string(whole.begin(), whole.begin() + whole.size() / 2), damaged},
    };
    for (const auto& c : cases)
    {
        // Each case has its own folder, but the log belongs to the fixture and is shared, hence
        // the count taken before loading.
        testing_support::TempDir dir;
        dir.Write("shared/properties/descriptions.bindump", c.bytes);
        const WorkingFolder cwd(dir.MakeFolder("work"));
        ob::fs::CFileAccessPoints points(
            {ob::fs::CPath::FromUtf8(dir / "user"), ob::fs::CPath::FromUtf8(dir / "shared")});
        auto master = BuildStaticDataParsers();
        const size_t before = m_Log.Count(c.message);
        EXPECT_FALSE(CheckDescriptionsBindump(*master, points)) << c.what;
        // A refused image is not kept in part: even with the first root's header intact, the
        // master stays without a root handle.
        EXPECT_EQ(master->GetRootHandle(), nullptr) << c.what;
        EXPECT_EQ(m_Log.Count(c.message) - before, 1u) << c.what;
    }
}

TEST_F(DescriptionImageTest, MissingImageIsReportedAndLookupsFindNothing)
{
    const WorkingFolder cwd(m_Dir.MakeFolder("work"));
    ob::fs::CFileAccessPoints points(
        {ob::fs::CPath::FromUtf8(m_Dir / "user"), ob::fs::CPath::FromUtf8(m_Dir / "shared")});
    auto master = BuildStaticDataParsers();
    EXPECT_FALSE(CheckDescriptionsBindump(*master, points));
    EXPECT_EQ(master->GetRootHandle(), nullptr);
    // Counted before the look-ups, so the single line comes from the load alone.
    EXPECT_EQ(m_Log.Count("properties/descriptions.bindump"), 1u);
    EXPECT_FALSE(master->GetResource(Key("gold")));
    // Without an image the hog is null, and asking it for a difficulty must give null again
    // instead of reading through it.
    EXPECT_FALSE(master->GetHog(Key("hog_library")).GetObjDifficulties(0));
}

} // namespace
