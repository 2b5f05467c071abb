/*
 * Drives packages built in memory through open, load, step, look-up and unload, and checks the
 * state, the log, the asset table and what the factories were given. A test writes the image to a
 * file or lends it as a buffer, opens a CPackage on it and loads it; the package then hands its
 * assets to the factory of their type, and RecordingFactory notes "new:" and "release:" events
 * with the ids. Load(true) only starts the work, which Step carries on one asset at a time and
 * FinishPending completes. Events and log text pile up over a test, so a test that repeats a case
 * must reckon with what came before.
 */
#include "engine/res/CFilesFactory.h"
#include "engine/res/CPackage.h"
#include "engine/res/CPackageAsset.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/DescriptionStore.h"
#include "engine/res/PackageFormat.h"

#include "ResTestSupport.h"
#include "os/file.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

namespace
{

using namespace ob::res;
using res_test::AssetSpec;
using res_test::BlockText;
using res_test::MakePackage;
using res_test::RecordingFactory;

// The order of the members matters: they are constructed top down and destroyed bottom up.
// Packages are locals of the test bodies, so they are gone before any fixture member is destroyed.
class Package : public ::testing::Test
{
protected:
    // A package file of three assets (a, b, c) in profiles "low" and "high".
    std::string WriteThree(const std::string& name = "three")
    {
        // Asset a has two blocks, b one and c none, so one package covers several blocks, a single
        // block and an asset without data. Tests that damage "asset 1" mean b, the middle one, so
        // that a following asset shows whether the load went on.
        const auto bytes = MakePackage(name, {"low", "high"},
                                       {AssetSpec{"a", "File", {{"a0", "a1"}}},
                                        AssetSpec{"b", "File", {{"b0"}}}, AssetSpec{"c", "File", {}}});
        const std::string path = m_Dir / (name + ".pkg");
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this method
        // returns the path.
        EXPECT_TRUE(os::WriteWholeFile(path, bytes.data(), bytes.size()));
        return path;
    }
    void OpenFile(CPackage& package, const std::string& path)
    {
        // A failed ASSERT leaves only this helper; the calling test runs on with a package that is
        // not open, so later failures in it may just follow from this one.
        ASSERT_EQ(package.Open(ob::fs::CPath::FromUtf8(path)), kResOk);
    }

    // Must stay ahead of m_Log, whose initializer builds its path from this directory. Being first
    // it is also destroyed last, after the log capture inside it.
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    // No test names it. It is declared before m_Factory so that it exists when the factory is
    // constructed and still exists when the factory is destroyed.
    CResourceManager m_Manager;
    RecordingFactory m_Factory{"File"};
};

TEST_F(Package, LoadCountsAndUnloads)
{
    CPackage package(ob::ShortString("profile1"));
    // The package has profiles "low" and "high" but not "profile1". The open succeeds all the
    // same, so an unknown profile name is no error.
    OpenFile(package, WriteThree());
    EXPECT_EQ(package.GetState(), CPackage::kOpened);
    EXPECT_FALSE(package.IsMapped()) << "a file-backed package holds no mapping in state 0";

    EXPECT_EQ(package.Load(false), kResOk);
    EXPECT_TRUE(package.IsMapped());
    // A load of a loaded package only raises the count: after two loads the count is 2, while the
    // factory has still seen three assets.
    EXPECT_EQ(package.Load(false), kResOk);
    EXPECT_EQ(m_Factory.Count("new:"), 3u) << "the second load hands over nothing";
    EXPECT_EQ(package.GetLoadCount(), 2);

    // The count goes from 2 to 1, so nothing is released and the result says so. The next unload
    // takes it to 0 and releases all three assets together with the mapping.
    EXPECT_EQ(package.Unload(false, false), kResStillInUse);
    EXPECT_EQ(m_Factory.Count("release:"), 0u);
    EXPECT_EQ(package.Unload(false, false), kResOk);
    EXPECT_EQ(m_Factory.Count("release:"), 3u);
    EXPECT_EQ(package.GetState(), CPackage::kOpened);
    EXPECT_FALSE(package.IsMapped());
    // With the count at 0 and the package merely opened there is nothing to undo, so one unload
    // too many is refused.
    EXPECT_EQ(package.Unload(false, false), kResWrongState);

    // A forced unload ignores the count.
    package.Load(false);
    package.Load(false);
    package.Load(false);
    // Three loads stand against this one call. It clears the count at once instead of taking it to
    // 2.
    EXPECT_EQ(package.Unload(true, false), kResOk);
    EXPECT_EQ(package.GetState(), CPackage::kOpened);
    EXPECT_EQ(package.GetLoadCount(), 0);
    // Three releases from the counted unload above and three from the forced one; three loads in a
    // row still release each asset once.
    EXPECT_EQ(m_Factory.Count("release:"), 6u);
}

TEST_F(Package, IncrementalLoadGivesOneAssetPerStep)
{
    CPackage package(ob::ShortString("profile1"));
    OpenFile(package, WriteThree());
    ASSERT_EQ(package.Load(true), kResOk);
    EXPECT_EQ(package.GetState(), CPackage::kLoading);
    // Starting an incremental load hands over nothing by itself; the first asset arrives with the
    // first Step.
    EXPECT_EQ(m_Factory.Count("new:"), 0u);
    for (size_t step = 1; step <= 3; ++step)
    {
        package.Step();
        EXPECT_EQ(m_Factory.Count("new:"), step);
    }
    // The step that hands over the last asset also ends the load, so no fourth step is needed to
    // reach kLoaded.
    EXPECT_EQ(package.GetState(), CPackage::kLoaded);
    EXPECT_EQ((std::vector<std::string>{"new:a", "new:b", "new:c"}), m_Factory.events);

    // Incremental unload releases backwards, last asset first.
    ASSERT_EQ(package.Unload(false, true), kResOk);
    EXPECT_EQ(package.GetState(), CPackage::kUnloading);
    package.Step();
    // One step takes one asset here too. FinishPending then releases b and a, which is why a is
    // the last event below.
    EXPECT_EQ(m_Factory.events.back(), "release:c");
    package.FinishPending();
    EXPECT_EQ(package.GetState(), CPackage::kOpened);
    EXPECT_EQ(m_Factory.events.back(), "release:a");
    // The mapping goes only with the end of the unload, when the package is back in the state it
    // had after Open.
    EXPECT_FALSE(package.IsMapped());
}

TEST_F(Package, UnloadCancelledByLoadBeforeAnyStep)
{
    CPackage package(ob::ShortString("profile1"));
    OpenFile(package, WriteThree());
    package.Load(true);
    package.FinishPending();
    ASSERT_EQ(package.Unload(false, true), kResOk);
    // The unload has taken the count to 0 but no asset has been released yet. The load therefore
    // has nothing to hand over and returns the package straight to kLoaded, without passing
    // through kLoading, with a count of 1.
    ASSERT_EQ(package.Load(true), kResOk);
    EXPECT_EQ(package.GetState(), CPackage::kLoaded);
    EXPECT_EQ(package.GetLoadCount(), 1);
    EXPECT_EQ(m_Factory.Count("release:"), 0u);
    package.Step();
    // A step after the cancelled unload must do nothing; were the unload still pending, c would be
    // released here.
    EXPECT_EQ(m_Factory.Count("release:"), 0u);
    EXPECT_EQ(m_Factory.Count("new:"), 3u);
}

TEST_F(Package, LoadDuringUnloadResumesFromTheReleasedPart)
{
    CPackage package(ob::ShortString("profile1"));
    OpenFile(package, WriteThree());
    package.Load(false);
    package.Unload(false, true);
    package.Step(); // releases c
    // One asset of three is out, so this load cannot simply cancel the unload as in the previous
    // test; it goes to kLoading and has c left to hand over.
    ASSERT_EQ(package.Load(true), kResOk);
    EXPECT_EQ(package.GetState(), CPackage::kLoading);
    package.FinishPending();
    EXPECT_EQ(package.GetState(), CPackage::kLoaded);
    // a and b stayed with the factory throughout and are not handed over a second time; only c
    // appears twice.
    EXPECT_EQ((std::vector<std::string>{"new:a", "new:b", "new:c", "release:c", "new:c"}), m_Factory.events);
}

TEST_F(Package, NonIncrementalLoadCompletesAStepwiseOne)
{
    CPackage package(ob::ShortString("profile1"));
    OpenFile(package, WriteThree());
    package.Load(true);
    package.Step();
    // One asset is in and two are pending. The whole load finishes the pending ones at once and
    // still counts as a load of its own, so two counted unloads would be needed to release the
    // package.
    ASSERT_EQ(package.Load(false), kResOk);
    EXPECT_EQ(package.GetState(), CPackage::kLoaded);
    EXPECT_EQ(package.GetLoadCount(), 2);
    // The asset handed over by the step is not handed over again: one from the step and two from
    // the completing load make three.
    EXPECT_EQ(m_Factory.Count("new:"), 3u);
}

TEST_F(Package, AssetDataAndDescriptions)
{
    // Names the second profile, so that a reader which fell back to the first one would be caught
    // by the file name checked below.
    CPackage package(ob::ShortString("high"));
    OpenFile(package, WriteThree("pk"));
    CAssetData* data = nullptr;
    // The look-up depends on the state and not on whether the id exists: a is in the package, yet
    // the answer is the wrong state and not "not found".
    EXPECT_EQ(package.GetAssetData(ob::ShortString("a"), &data, nullptr), kResWrongState) << "not loaded";
    package.Load(true);
    package.Step();
    EXPECT_EQ(package.GetAssetData(ob::ShortString("a"), &data, nullptr), kResWrongState)
        << "loading: even an asset already handed over";
    package.FinishPending();

    ASSERT_EQ(package.GetAssetData(ob::ShortString("a"), &data, nullptr), kResOk);
    ASSERT_EQ(data->m_Count, 2u);
    EXPECT_EQ(BlockText(data->m_Buffers[0]), "a0");
    EXPECT_EQ(BlockText(data->m_Buffers[1]), "a1");
    // The block is lent, not given: its memory is not the receiver's to free.
    EXPECT_EQ(data->m_Buffers[0].m_Kind, ob::fs::kFileBufferLent);
    data->Destroy(true);
    // An asset without blocks is still found. The caller gets a data object with a count of 0,
    // which must be destroyed like any other, and can so tell it from an unknown id.
    ASSERT_EQ(package.GetAssetData(ob::ShortString("c"), &data, nullptr), kResOk);
    EXPECT_EQ(data->m_Count, 0u);
    data->Destroy(true);
    EXPECT_EQ(package.GetAssetData(ob::ShortString("zz"), &data, nullptr), kResNotFound);

    // Each factory got an object of its own class, read from the record of the selected profile,
    // never deleted by the factory and kept while the package holds the asset.
    CXmlAssetDesc* desc = m_Factory.descs.at("b");
    EXPECT_EQ(desc->m_Owned, 0u);
    // The test package carries the profile's name as the file name of its record, so this value
    // tells which profile's record was read.
    EXPECT_EQ(desc->m_File.View(), "high");
    EXPECT_EQ(desc->m_Package.View(), "pk");
    desc->m_File.Assign("changed by the factory"); // the object is the factory's to write
    EXPECT_EQ(m_Log.Count("Error using CXmlAssetDesc"), 0u);
    package.Unload(true, false);
    // The description was altered by its holder before this unload. Letting it go must still not
    // count as a wrong use of the description.
    EXPECT_EQ(m_Log.Count("Error using CXmlAssetDesc"), 0u);
}

TEST_F(Package, AssetLookUpFollowsTheEntryTable)
{
    // With 300 assets the positions from 256 on do not fit in one byte, so a look-up that kept a
    // position too narrowly would return the wrong block.
    std::vector<AssetSpec> many;
    for (int i = 0; i < 300; ++i)
        many.push_back(AssetSpec{"id" + std::to_string(i), "File", {{"block" + std::to_string(i)}}});
    const auto bytes = MakePackage("many", {"low"}, many);
    const std::string path = m_Dir / "many.pkg";
    ASSERT_TRUE(os::WriteWholeFile(path, bytes.data(), bytes.size()));

    CPackage package(ob::ShortString("low"));
    OpenFile(package, path);
    package.Load(false);
    // Last, first, then middle: the look-ups do not follow the order of the table, so they cannot
    // succeed by just moving on from the previous find.
    for (int i : {299, 0, 150})
    {
        CAssetData* data = nullptr;
        ASSERT_EQ(package.GetAssetData(ob::ShortString(("id" + std::to_string(i)).c_str()), &data, nullptr),
                  kResOk);
        EXPECT_EQ(BlockText(data->m_Buffers[0]), "block" + std::to_string(i));
        data->Destroy(true);
    }
    // One past the last id. The out pointers may be null when only the presence of an asset is
    // asked for.
    EXPECT_EQ(package.GetAssetData(ob::ShortString("id300"), nullptr, nullptr), kResNotFound);

    // Opened again on another file, the package finds that file's assets at their own positions.
    package.Unload(true, false);
    // id150 moves from position 150 to position 1 and id0 is no longer there. Positions kept from
    // the first file would miss id150 or still find id0.
    const auto other = MakePackage("other", {"low"},
                                   {AssetSpec{"x", "File", {{"x0"}}}, AssetSpec{"id150", "File", {{"new"}}}});
    const std::string otherPath = m_Dir / "other.pkg";
    ASSERT_TRUE(os::WriteWholeFile(otherPath, other.data(), other.size()));
    // The forced unload left the package in kOpened, and from there it may be opened on another
    // file without a new object.
    OpenFile(package, otherPath);
    package.Load(false);
    CAssetData* data = nullptr;
    ASSERT_EQ(package.GetAssetData(ob::ShortString("id150"), &data, nullptr), kResOk);
    EXPECT_EQ(BlockText(data->m_Buffers[0]), "new");
    data->Destroy(true);
    EXPECT_EQ(package.GetAssetData(ob::ShortString("id0"), nullptr, nullptr), kResNotFound);
    package.Unload(true, false);
}

TEST_F(Package, OpenFailures)
{
    // This test counts in a log of its own, so the checks below use this capture and not the
    // fixture's.
    testing_support::LogCapture log(m_Dir / "open.oblog");
    CPackage package(ob::ShortString("profile1"));
    EXPECT_EQ(package.Open(ob::fs::CPath::FromUtf8(m_Dir / "absent.pkg")), kResCannotLoad);
    EXPECT_EQ(log.Count("[res][3]: CPackage: can not map package: " + (m_Dir / "absent.pkg")), 1u);
    EXPECT_EQ(package.GetState(), CPackage::kNotOpened);

    auto bytes = MakePackage("p", {"low"}, {AssetSpec{"a", "File", {{"x"}}}});
    ob::fs::FileBuffer buffer;
    // A buffer without data has its own result, apart from that for data which does not parse.
    EXPECT_EQ(package.OpenBuffer(buffer), kResMissingData);

    auto wrongMagic = bytes;
    // Only this one byte differs from an image that is otherwise well formed, so the refusal can
    // come from nothing else.
    wrongMagic[3] = 2;
    buffer = {wrongMagic.data(), static_cast<uint32_t>(wrongMagic.size()), ob::fs::kFileBufferLent};
    EXPECT_EQ(package.OpenBuffer(buffer), kResBadData);
    EXPECT_EQ(log.Count("[res][3]: Package has wrong magic"), 1u);

    auto empty = bytes;
    // The assets' bytes are still in the image; a count of 0 alone makes the package empty. It is
    // logged under [2], while the failures above use [3].
    pkg::StoreU16(empty.data() + pkg::Header::kAssetCount, 0);
    buffer = {empty.data(), static_cast<uint32_t>(empty.size()), ob::fs::kFileBufferLent};
    EXPECT_EQ(package.OpenBuffer(buffer), kResEmpty);
    EXPECT_EQ(log.Count("[res][2]: Package 'p' is empty"), 1u);

    // This is the length of the whole log text, so any output of the loop would show, whatever its
    // wording.
    const size_t linesBefore = log.Text().size();
    // Tries each shorter prefix of the image, from 0 bytes to one byte less than the whole, so
    // that a cut falls inside each part of the format.
    for (size_t n = 0; n < bytes.size(); ++n)
    {
        // A copy of exactly n bytes and not a shorter length over the full image, so that a read
        // past the cut leaves the allocation and a memory checker can see it.
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + n);
        // data() of an empty vector may or may not be null, so the case n = 0 passes null
        // explicitly.
        buffer = {cut.empty() ? nullptr : cut.data(), static_cast<uint32_t>(n), ob::fs::kFileBufferLent};
        const uint32_t result = package.OpenBuffer(buffer);
        EXPECT_TRUE(result == kResBadData || result == kResMissingData) << n;
    }
    EXPECT_EQ(log.Text().size(), linesBefore) << "bounds failures add no line";
    EXPECT_EQ(package.GetState(), CPackage::kNotOpened);
}

TEST_F(Package, ChangedFileIsNotLoaded)
{
    const std::string path = WriteThree();
    CPackage package(ob::ShortString("profile1"));
    OpenFile(package, path);
    const std::string junk = "not a package any more";
    ASSERT_TRUE(os::WriteWholeFile(path, junk.data(), junk.size()));
    // A file-backed package holds no mapping between Open and Load, so the load meets the new
    // content. It must check the file again and not rely on what the open found.
    EXPECT_EQ(package.Load(false), kResCannotLoad);
    // The failed load leaves the package as the open left it, and no factory has been called.
    EXPECT_EQ(package.GetState(), CPackage::kOpened);
    EXPECT_EQ(m_Factory.Count("new:"), 0u);
}

// Takes assets by id and data; asks for the description only of the ids in `describe`.
class LeanFactory : public RecordingFactory
{
public:
    LeanFactory() : RecordingFactory("Lean") {}
    // Notes each asset as id:type:first block, with an empty last part when there is no block. For
    // an id in `describe` it then goes the usual way through OnNewResource, which records the
    // event and the description.
    uint32_t OnNewAsset(CPackageAsset& asset, CAssetData* data) override
    {
        const std::string id(asset.Id());
        seen.push_back(id + ":" + std::string(asset.Type()) + ":" +
                       (data->m_Count ? BlockText(data->m_Buffers[0]) : ""));
        if (describe.count(id) != 0)
        {
            CXmlAssetDesc* desc = asset.Description();
            // A second request must return the same object. If it built another, the pointer kept
            // by the factory would not be the one the package goes on using.
            EXPECT_EQ(asset.Description(), desc) << "built once";
            return OnNewResource(desc, data);
        }
        // Without the call to OnNewResource nobody else takes the data over, so this branch has to
        // destroy it itself.
        data->Destroy(false);
        return kResOk;
    }
    // Has to be filled before the load, since it is consulted as each asset arrives.
    std::set<std::string> describe;
    std::vector<std::string> seen;
};

TEST_F(Package, DescriptionIsBuiltOnlyWhenTheFactoryAsks)
{
    const auto bytes =
        MakePackage("p", {"low"}, {AssetSpec{"a", "Lean", {{"a0"}}}, AssetSpec{"b", "Lean", {{"b0"}}}});
    const std::string path = m_Dir / "lean.pkg";
    ASSERT_TRUE(os::WriteWholeFile(path, bytes.data(), bytes.size()));
    LeanFactory lean;
    lean.describe = {"b"};
    CPackage package(ob::ShortString("profile1"));
    OpenFile(package, path);
    ASSERT_EQ(package.Load(false), kResOk);
    EXPECT_EQ(lean.seen, (std::vector<std::string>{"a:Lean:a0", "b:Lean:b0"}));
    EXPECT_EQ(lean.events, (std::vector<std::string>{"new:b"}))
        << "only the asked description reaches OnNewResource";
    const CXmlAssetDesc* desc = lean.descs.at("b");
    EXPECT_EQ(desc->m_Owned, 0u);
    EXPECT_EQ(desc->m_Id.View(), "b");
    // "profile1" is not in the package, which has just "low"; the description is read from that
    // profile's record.
    EXPECT_EQ(desc->m_File.View(), "low");
    EXPECT_EQ(desc->m_Package.View(), "p");
    // An asset taken without its description is in the entry table all the same.
    CAssetData* data = nullptr;
    ASSERT_EQ(package.GetAssetData(ob::ShortString("a"), &data, nullptr), kResOk);
    EXPECT_EQ(BlockText(data->m_Buffers[0]), "a0");
    data->Destroy(true);
    package.Unload(true, false);
    // Both assets were taken, but only b became a recorded resource with a description, so the
    // unload yields one release event and not two.
    EXPECT_EQ(lean.Count("release:"), 1u);
    EXPECT_EQ(m_Log.Count("Error using CXmlAssetDesc"), 0u);
}

TEST_F(Package, FileChangedBetweenOpenAndLoadIsCheckedAgain)
{
    // Each case changes one stored byte of asset b's record after the package was opened.
    struct Case
    {
        // `what` labels a failure, `field` is the offset of a name inside the description record,
        // `length` is the byte stored there and `line` is the part of the log line to expect.
        const char* what;
        size_t field;
        uint8_t length;
        const char* line;
    };
    const Case cases[] = {
        // What the package reads itself is checked as it reads it: the asset is skipped.
        {"id past its places", pkg::DescriptionRecord::kId, 88, "the id or type of asset 1 is malformed"},
        {"type past its places", pkg::DescriptionRecord::kType, 90, "the id or type of asset 1 is malformed"},
        // The rest of the record is checked by the description's reader.
        {"file name past its places", pkg::DescriptionRecord::kFile, 88,
         "the description of asset 'b' is malformed"},
        {"package name past its places", pkg::DescriptionRecord::kPackage, 200,
         "the description of asset 'b' is malformed"},
    };
    for (const Case& c : cases)
    {
        // Writes the file anew for each case, because the previous case left b's record damaged in
        // it.
        const std::string path = WriteThree();
        CPackage package(ob::ShortString("low"));
        OpenFile(package, path);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(os::ReadWholeFile(path, bytes));
        // A view of the test's own finds the record in the bytes; the package under test takes no
        // part in working out where the damage goes.
        pkg::PackageView view;
        ASSERT_EQ(view.Parse(bytes.data(), bytes.size()), pkg::ParseStatus::Ok);
        bytes[view.DescriptionOffset(view.SelectProfile("low"), 1) + c.field] = c.length;
        ASSERT_TRUE(os::WriteWholeFile(path, bytes.data(), bytes.size()));

        m_Factory.events.clear();
        // The first two cases expect the same line and the log is not cleared between them, so
        // only the difference to this count belongs to the case.
        const size_t before = m_Log.Count(c.line);
        // A refused asset does not fail the load: the result stays kResOk, and c, which comes
        // after the damaged b, still reaches the factory.
        EXPECT_EQ(package.Load(false), kResOk) << c.what;
        EXPECT_EQ(m_Factory.events, (std::vector<std::string>{"new:a", "new:c"})) << c.what;
        EXPECT_EQ(m_Log.Count(c.line) - before, 1u) << c.what;
        EXPECT_EQ(package.GetAssetData(ob::ShortString("b"), nullptr, nullptr), kResNotFound)
            << c.what << ": a refused asset is not in the table";
        package.Unload(true, false);
    }

    // A block that no longer fits the file is not handed out either.
    const std::string path = WriteThree();
    CPackage package(ob::ShortString("low"));
    OpenFile(package, path);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(os::ReadWholeFile(path, bytes));
    pkg::PackageView view;
    ASSERT_EQ(view.Parse(bytes.data(), bytes.size()), pkg::ParseStatus::Ok);
    pkg::BlockRef blocks[2];
    ASSERT_EQ(view.Blocks(view.SelectProfile("low"), 1, blocks), 1u);
    // The four bytes before a block's data hold its size. 0x7fffffff is 2147483647 bytes, far past
    // the end of this small file, while the description record of b stays well formed.
    pkg::StoreU32(bytes.data() + blocks[0].offset - 4, 0x7fffffff);
    ASSERT_TRUE(os::WriteWholeFile(path, bytes.data(), bytes.size()));
    m_Factory.events.clear();
    // This refusal is logged by path and position and not by the asset's name. The path is the
    // same as in the cases above, hence the count taken beforehand.
    const size_t skippedBefore = m_Log.Count("package file changed: " + path + ": asset 1 skipped");
    EXPECT_EQ(package.Load(false), kResOk);
    EXPECT_EQ(m_Factory.events, (std::vector<std::string>{"new:a", "new:c"}));
    EXPECT_EQ(m_Log.Count("package file changed: " + path + ": asset 1 skipped") - skippedBefore, 1u);
    package.Unload(true, false);
}

TEST_F(Package, ABadNameInARecordCostsItsAssetOnlyWhenTheAssetIsRead)
{
    // The open reads no description record: a bad id or type is found when the load reads it, a
    // bad file name only when the description is built. Either costs its asset only; a block
    // beyond the data still refuses the package at open.
    const auto good =
        MakePackage("p", {"low"}, {AssetSpec{"a", "File", {{"a"}}}, AssetSpec{"b", "File", {{"b"}}}});
    // The view stays on the undamaged image. Each case copies that image, and as a one-byte change
    // moves nothing, the offset found once holds for all the copies.
    pkg::PackageView view;
    ASSERT_EQ(view.Parse(good.data(), good.size()), pkg::ParseStatus::Ok);
    const size_t b = view.DescriptionOffset(0, 1);
    struct Case
    {
        const char* what;
        size_t field;
        const char* line;
    };
    const Case cases[] = {
        {"id", pkg::DescriptionRecord::kId, "[res][3]: Package 'p': the id or type of asset 1 is malformed"},
        {"type", pkg::DescriptionRecord::kType,
         "[res][3]: Package 'p': the id or type of asset 1 is malformed"},
        {"file name", pkg::DescriptionRecord::kFile,
         "[res][3]: Package 'p': the description of asset 'b' is malformed"},
    };
    for (const Case& c : cases)
    {
        auto bytes = good;
        bytes[b + c.field] = 88; // a length past the name's places
        m_Factory.events.clear();
        const size_t before = m_Log.Count(c.line);
        CPackage package(ob::ShortString("profile1"));
        ob::fs::FileBuffer buffer{bytes.data(), static_cast<uint32_t>(bytes.size()), ob::fs::kFileBufferLent};
        // The damage is already there at open, unlike in the previous test, and the open still
        // succeeds.
        ASSERT_EQ(package.OpenBuffer(buffer), kResOk) << c.what;
        EXPECT_EQ(package.Load(false), kResOk) << c.what;
        EXPECT_EQ(m_Factory.events, (std::vector<std::string>{"new:a"})) << c.what;
        EXPECT_EQ(m_Log.Count(c.line) - before, 1u) << c.what;
        EXPECT_EQ(package.GetAssetData(ob::ShortString("b"), nullptr, nullptr), kResNotFound) << c.what;
        // Asked with null out pointers, so only the presence of a is checked: the damaged
        // neighbour has not cost it its place in the table.
        EXPECT_EQ(package.GetAssetData(ob::ShortString("a"), nullptr, nullptr), kResOk) << c.what;
        package.Unload(true, false);
    }

    auto pastTheEnd = good;
    pkg::BlockRef blocks[2];
    ASSERT_EQ(view.Blocks(0, 1, blocks), 1u);
    // The same damage as at the end of the previous test, but present before the open. There the
    // load skipped one asset; here the whole package is refused.
    pkg::StoreU32(pastTheEnd.data() + blocks[0].offset - 4, 0x7fffffff);
    CPackage package(ob::ShortString("profile1"));
    ob::fs::FileBuffer buffer{pastTheEnd.data(), static_cast<uint32_t>(pastTheEnd.size()),
                              ob::fs::kFileBufferLent};
    EXPECT_EQ(package.OpenBuffer(buffer), kResBadData);
}

TEST_F(Package, TheFilesFactoryTakesTheRecordsNamesAsItsDescriptionWouldGiveThem)
{
    // Each case changes asset b's stored record; the files factory takes b by its record's names,
    // which must read and refuse as a description built from the record does.
    struct Case
    {
        const char* what;
        size_t field;
        std::string text; // the stored characters (their length stored with them)
        bool taken;
        // Null where the literal adds nothing; an asset that is taken is compared with `described`
        // in any case.
        const char* file; // the name the factory keeps, as the description reads it
    };
    // A `field` of 0 leaves the record as built. The name with a zero is made with an explicit
    // length of 4, as the string would otherwise end at "lo"; it is stored whole and must be read
    // as "lo". 87 characters are taken and 88 refused, which marks the limit from both sides. In
    // the last case the single character "p" has no zero after it.
    const Case cases[] = {
        {"as written", 0, "", true, "low"},
        {"a file name holding a zero", pkg::DescriptionRecord::kFile, std::string("lo\0w", 4), true, "lo"},
        {"a long file name", pkg::DescriptionRecord::kFile, std::string(87, 'f'), true, nullptr},
        {"a file name past its places", pkg::DescriptionRecord::kFile, std::string(88, 'f'), false, nullptr},
        {"a second file name past its places", pkg::DescriptionRecord::kFile2, std::string(90, 'g'), false,
         nullptr},
        {"a package name without its terminator", pkg::DescriptionRecord::kPackage, "p", false, nullptr},
    };
    for (const Case& c : cases)
    {
        auto bytes =
            MakePackage("p", {"low"}, {AssetSpec{"a", "File", {{"a0"}}}, AssetSpec{"b", "File", {{"b0"}}}});
        pkg::PackageView view;
        ASSERT_EQ(view.Parse(bytes.data(), bytes.size()), pkg::ParseStatus::Ok);
        uint8_t* record = bytes.data() + view.DescriptionOffset(0, 1);
        if (c.field != 0)
        {
            uint8_t* image = record + c.field;
            // Stores the true length even when the places cannot hold it: for 88 or 90 characters
            // the length itself is what the reader must refuse.
            pkg::StoreU16(image + pkg::StringImage::kLength, static_cast<uint16_t>(c.text.size()));
            // Clears what was there, so that a short text is followed by zeros and so ended. For
            // "p" the places are filled with 'x' instead: the length says 1, the next character is
            // 'x' and not a zero, and the reader must refuse it.
            std::memset(image + pkg::StringImage::kChars, c.text == "p" ? 'x' : 0, pkg::StringImage::kPlaces);
            // Caps the copy at the number of places, so that an overlong text does not run into
            // the fields behind it and damage more than the case means to.
            std::memcpy(image + pkg::StringImage::kChars, c.text.data(),
                        std::min(c.text.size(), size_t(pkg::StringImage::kPlaces)));
        }
        // The yardstick of the test: a description reads the same record directly, and the factory
        // must then agree with it on whether b is taken and under which file name.
        CCommonAssetDesc described;
        EXPECT_EQ(described.ReadRecord(record, bytes.size() - view.DescriptionOffset(0, 1)), c.taken)
            << c.what;

        // While it lives, this factory and not the fixture's m_Factory receives the "File" assets.
        // It is declared before the package, so the package is destroyed first and can still reach
        // it.
        CFilesFactory files;
        CPackage package(ob::ShortString("low"));
        ob::fs::FileBuffer buffer{bytes.data(), static_cast<uint32_t>(bytes.size()), ob::fs::kFileBufferLent};
        ASSERT_EQ(package.OpenBuffer(buffer), kResOk) << c.what;
        const size_t malformedBefore = m_Log.Count("Package 'p': the description of asset 'b' is malformed");
        EXPECT_EQ(package.Load(false), kResOk) << c.what;
        // Counted as a difference because all the cases write the same line: one more for a
        // refused record, none for one that is taken.
        EXPECT_EQ(m_Log.Count("Package 'p': the description of asset 'b' is malformed") - malformedBefore,
                  c.taken ? 0u : 1u)
            << c.what;
        EXPECT_EQ(files.IsLoaded(ob::ShortString("b")), c.taken) << c.what;
        EXPECT_EQ(package.GetAssetData(ob::ShortString("b"), nullptr, nullptr),
                  c.taken ? kResOk : kResNotFound)
            << c.what << ": a refused asset is not in the table";
        FileEntry entry;
        // Asset a is intact in each case and must be served whatever became of b.
        ASSERT_EQ(files.GetFile(ob::ShortString("a"), entry), kResOk) << c.what;
        EXPECT_EQ(entry.m_Name.View(), "low");
        EXPECT_EQ(BlockText(entry.m_Buffer), "a0");
        if (c.taken)
        {
            ASSERT_EQ(files.GetFile(ob::ShortString("b"), entry), kResOk) << c.what;
            // Compares with the description first, so that the two ways of reading a name cannot
            // drift apart even where the case gives no literal.
            EXPECT_EQ(entry.m_Name.View(), described.m_File.View()) << c.what;
            if (c.file)
            {
                EXPECT_EQ(entry.m_Name.View(), c.file) << c.what;
            }
            EXPECT_EQ(BlockText(entry.m_Buffer), "b0") << c.what;
        }
        package.Unload(true, false);
        EXPECT_FALSE(files.IsLoaded(ob::ShortString("a"))) << c.what;
    }

    // A second package naming an id the factory holds is refused as a duplicate, and its data
    // stays the first's.
    const auto first = MakePackage("p", {"low"}, {AssetSpec{"a", "File", {{"one"}}}});
    // Another package name but the same id, with other data, so the block's text tells which of
    // the two packages the factory kept.
    const auto second = MakePackage("q", {"low"}, {AssetSpec{"a", "File", {{"two"}}}});
    CFilesFactory files;
    CPackage one(ob::ShortString("low")), two(ob::ShortString("low"));
    // The buffer takes a pointer to writable bytes, while these images are const; hence the cast.
    // The images are declared before both packages and outlive them.
    ob::fs::FileBuffer buffer{const_cast<uint8_t*>(first.data()), static_cast<uint32_t>(first.size()),
                              ob::fs::kFileBufferLent};
    ASSERT_EQ(one.OpenBuffer(buffer), kResOk);
    buffer = {const_cast<uint8_t*>(second.data()), static_cast<uint32_t>(second.size()),
              ob::fs::kFileBufferLent};
    ASSERT_EQ(two.OpenBuffer(buffer), kResOk);
    ASSERT_EQ(one.Load(false), kResOk);
    // The duplicate costs only the asset: the load of the second package still reports kResOk.
    ASSERT_EQ(two.Load(false), kResOk);
    FileEntry entry;
    ASSERT_EQ(files.GetFile(ob::ShortString("a"), entry), kResOk);
    EXPECT_EQ(BlockText(entry.m_Buffer), "one");
    EXPECT_EQ(m_Log.Count("Error using CXmlAssetDesc"), 0u);
}

TEST_F(Package, AssetWithoutFactoryIsSkipped)
{
    // The asset without a factory comes first, so the event for a shows that the load goes on past
    // it.
    const auto bytes =
        MakePackage("p", {"low"}, {AssetSpec{"x", "Unknown", {{"x"}}}, AssetSpec{"a", "File", {{"a"}}}});
    CPackage package(ob::ShortString("profile1"));
    ob::fs::FileBuffer buffer{bytes.data(), static_cast<uint32_t>(bytes.size()), ob::fs::kFileBufferLent};
    ASSERT_EQ(package.OpenBuffer(buffer), kResOk);
    EXPECT_EQ(package.Load(false), kResOk);
    EXPECT_EQ(package.GetState(), CPackage::kLoaded);
    EXPECT_EQ(m_Factory.events, (std::vector<std::string>{"new:a"}));
    // x was never handed over, so the unload has only a to release.
    EXPECT_EQ(package.Unload(false, false), kResOk);
    EXPECT_EQ(m_Factory.events.back(), "release:a");
}

TEST_F(Package, LoadsFollowTheFactoriesOfTheirTime)
{
    // The package may keep the factory it found for a type, but never past a change of the table.
    const auto bytes =
        MakePackage("p", {"low"}, {AssetSpec{"a", "Kind", {{"a"}}}, AssetSpec{"b", "Kind", {{"b"}}}});
    ob::fs::FileBuffer buffer{bytes.data(), static_cast<uint32_t>(bytes.size()), ob::fs::kFileBufferLent};
    CPackage package(ob::ShortString("profile1"));
    ASSERT_EQ(package.OpenBuffer(buffer), kResOk);
    {
        // Lives only in this block. After its end the type has no factory, and the package must
        // not call the one it found during this load.
        RecordingFactory first("Kind");
        package.Load(false);
        EXPECT_EQ(first.events, (std::vector<std::string>{"new:a", "new:b"}));
        package.Unload(false, false);
    }
    package.Load(false); // no factory for the type any more: nothing is handed over
    package.Unload(false, false);

    RecordingFactory second("Kind");
    package.Load(true);
    package.Step();
    // This step is where the package finds `second` for the type, which gives it something to
    // remember wrongly at the next step.
    EXPECT_EQ(second.events, (std::vector<std::string>{"new:a"}));
    // Makes `second` give up a while the package is still loading. It adds no event, as the
    // comparison further down shows.
    second.ReleaseAllResources();
    {
        // Between two steps the type gets another factory: the next asset goes to it.
        RecordingFactory third("Kind");
        package.Step();
        EXPECT_EQ(third.events, (std::vector<std::string>{"new:b"}));
        EXPECT_EQ(second.events, (std::vector<std::string>{"new:a"}));
        package.Unload(true, false);
    }
}

// A description class whose record is longer than the base one.
class LongDesc : public CCommonAssetDesc
{
public:
    using CCommonAssetDesc::CCommonAssetDesc;
    // Asks for 600 bytes, more than the image has left from the start of its last record.
    void GetRecordSize(uint32_t& size) const override { size = 600; }
};

class LongRecordFactory : public RecordingFactory
{
public:
    LongRecordFactory() : RecordingFactory("Long") {}
    CXmlAssetDesc* CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                   const ob::ShortString& type) override
    {
        // The constructor takes type, id, profile, while this method receives id, profile, type.
        // All three have the same class, so a mix-up would compile.
        return new LongDesc(type, id, profile);
    }
    CXmlAssetDesc* CreateAssetDescIn(DescriptionStore& store, const ob::ShortString& id,
                                     const ob::ShortString& profile, const ob::ShortString& type) override
    {
        // Null means that the factory does not build in the store, and the package then uses
        // CreateAssetDesc. The flag so picks which of the two ways is tested.
        return inStore ? store.Make<LongDesc>(type, id, profile) : nullptr;
    }
    bool inStore = false;
};

TEST_F(Package, ShortTypeSpecificRecordIsSkipped)
{
    // The last record of the file is a base record only: the long class cannot read it, whether
    // it was made on the heap or in the package's store.
    const auto bytes = MakePackage("p", {"low"}, {AssetSpec{"a", "File", {}}, AssetSpec{"long", "Long", {}}});
    for (const bool inStore : {false, true})
    {
        SCOPED_TRACE(inStore ? "in the store" : "on the heap");
        // A new factory for each pass starts with no events. It is declared before the package, so
        // it is still there for the unload.
        LongRecordFactory longFactory;
        longFactory.inStore = inStore;
        m_Factory.events.clear();
        CPackage package(ob::ShortString("profile1"));
        ob::fs::FileBuffer buffer{bytes.data(), static_cast<uint32_t>(bytes.size()), ob::fs::kFileBufferLent};
        ASSERT_EQ(package.OpenBuffer(buffer), kResOk);
        EXPECT_EQ(package.Load(false), kResOk);
        EXPECT_EQ(package.GetState(), CPackage::kLoaded);
        // The record that cannot be read costs only "long"; a is handed over as usual and the load
        // succeeds.
        EXPECT_EQ(m_Factory.events, (std::vector<std::string>{"new:a"}));
        EXPECT_TRUE(longFactory.events.empty());
        package.Unload(true, false);
    }
    // One line from each of the two passes: both ways of making the description end in the same
    // refusal.
    EXPECT_EQ(m_Log.Count("[res][3]: Package 'p': the description of asset 'long' is malformed"), 2u);
    EXPECT_EQ(m_Log.Count("Error using CXmlAssetDesc"), 0u);
}

// A description that counts its destructions, so a test sees when its store lets it go.
class CountedDesc : public CCommonAssetDesc
{
public:
    // `gone` is kept by reference and written by the destructor, so the counter has to outlive the
    // last description that uses it.
    CountedDesc(const ob::ShortString& type, const ob::ShortString& id, const ob::ShortString& profile,
                int& gone)
        : CCommonAssetDesc(type, id, profile), m_Gone(gone)
    {
    }
    ~CountedDesc() override { ++m_Gone; }

private:
    int& m_Gone;
};

// Makes its descriptions in the package's store, or answers one made elsewhere when told to.
class StoreFactory : public RecordingFactory
{
public:
    StoreFactory() : RecordingFactory("Stored") {}
    CXmlAssetDesc* CreateAssetDescIn(DescriptionStore& store, const ob::ShortString& id,
                                     const ob::ShortString& profile, const ob::ShortString& type) override
    {
        // Answers the address of a member, which is neither in the store nor on the heap. Deleting
        // it would be an error, so the package must notice and leave it alone.
        if (answerElsewhere)
            return &elsewhere;
        return store.Make<CountedDesc>(type, id, profile, gone);
    }
    int gone = 0;
    bool answerElsewhere = false;
    // Default constructed, so its m_Owned starts at 1; a test uses that value to see that nobody
    // has touched it.
    CCommonAssetDesc elsewhere;
};

TEST_F(Package, DescriptionsInThePackagesStoreOutliveItWhileAResourceHoldsOne)
{
    const auto bytes = MakePackage("store", {"low"},
                                   {AssetSpec{"a", "Stored", {{"a0"}}}, AssetSpec{"b", "Stored", {{"b0"}}},
                                    AssetSpec{"f", "File", {{"f0"}}}});
    const std::string path = m_Dir / "store.pkg";
    ASSERT_TRUE(os::WriteWholeFile(path, bytes.data(), bytes.size()));
    StoreFactory stored;
    // Declared after `stored`, so the holds go first at the end of the test, while the counter
    // their descriptions write to still exists.
    std::shared_ptr<const CXmlAssetDesc> holdA, holdF;
    {
        CPackage package(ob::ShortString("profile1"));
        OpenFile(package, path);
        ASSERT_EQ(package.Load(false), kResOk);
        ASSERT_EQ(stored.events, (std::vector<std::string>{"new:a", "new:b"}));
        const CXmlAssetDesc* a = stored.descs.at("a");
        EXPECT_NE(dynamic_cast<const CountedDesc*>(a), nullptr) << "an object of the factory's class";
        EXPECT_EQ(a->m_Owned, 0u);
        EXPECT_EQ(a->m_Package.View(), "store");
        // A hold on a single description keeps the whole store it was made in. That is why b,
        // which nobody holds, is not destroyed by the unload below either.
        holdA = a->SharedHold();
        ASSERT_EQ(holdA.get(), a);
        // A factory that makes its descriptions only on the heap gets a shared one all the same.
        holdF = m_Factory.descs.at("f")->SharedHold();
        ASSERT_NE(holdF, nullptr);

        // A whole unload and load again: the old descriptions stay while held, the new ones are new.
        package.Unload(true, false);
        // Both assets are released, and yet no destructor has run: a store lets its descriptions
        // go together and not one by one.
        EXPECT_EQ(stored.gone, 0) << "the store is held through a's reference";
        ASSERT_EQ(package.Load(false), kResOk);
        // The old a is still alive, so a new object must have another address; equal pointers
        // would mean that the old description was used again.
        EXPECT_NE(stored.descs.at("a"), a);
        EXPECT_EQ(holdA->m_Id.View(), "a");
    }
    // The package is gone with its second load's store; the first one lives on through the holds.
    EXPECT_EQ(stored.gone, 2);
    EXPECT_EQ(holdA->m_Id.View(), "a");
    EXPECT_EQ(holdA->m_File.View(), "low");
    EXPECT_EQ(holdF->m_Id.View(), "f");
    holdA.reset();
    // Two destructions from the second load's store and now a and b of the first make four. holdF
    // does not show in the count, since its description is not a CountedDesc.
    EXPECT_EQ(stored.gone, 4) << "the last reference takes the whole first store";
    holdF.reset();
    EXPECT_EQ(m_Log.Count("Error using CXmlAssetDesc"), 0u);
}

TEST_F(Package, ReloadsThatNeverUnloadWholeMoveOnToAFreshStore)
{
    // Each cycle releases only the last asset and loads it again, so the package never lets go of
    // its store; once the store has made twice its descriptions (and 64) the next ones go to a new
    // one, and what only the old one held goes with it.
    const auto bytes =
        MakePackage("p", {"low"}, {AssetSpec{"a", "Stored", {{"a0"}}}, AssetSpec{"b", "Stored", {{"b0"}}}});
    StoreFactory stored;
    CPackage package(ob::ShortString("profile1"));
    ob::fs::FileBuffer buffer{bytes.data(), static_cast<uint32_t>(bytes.size()), ob::fs::kFileBufferLent};
    ASSERT_EQ(package.OpenBuffer(buffer), kResOk);
    ASSERT_EQ(package.Load(false), kResOk);
    // Holds a, and with it the first store, so that its descriptions are not counted as gone
    // before the test lets go.
    std::shared_ptr<const CXmlAssetDesc> firstA = stored.descs.at("a")->SharedHold();
    for (int cycle = 0; cycle < 100; ++cycle)
    {
        // Takes the count from 1 to 0. The single step releases only b, and the load that follows
        // brings the count back to 1, so a is never released in the loop.
        ASSERT_EQ(package.Unload(false, true), kResOk);
        package.Step(); // b released
        ASSERT_EQ(package.Load(true), kResOk);
        package.FinishPending();
        ASSERT_EQ(stored.descs.at("b")->m_Id.View(), "b");
    }
    EXPECT_EQ(stored.gone, 0) << "the first store is held through a's reference";
    // a has been the same object through all 100 cycles; only b was made anew.
    EXPECT_EQ(stored.descs.at("a"), firstA.get());
    // The first store made a, b and 66 b's more; the second the other 34 b's.
    package.Unload(true, false);
    // The limit for two assets is 2 * 2 + 64 = 68 descriptions. The first store reaches it with a,
    // b and 66 further b's, so of the 100 reloads 34 are left for the second.
    EXPECT_EQ(stored.gone, 34) << "the second store went with the unload";
    EXPECT_EQ(firstA->m_Id.View(), "a");
    firstA.reset();
    // 34 + 68 = 102, which is the number made: 2 by the first load and 1 by each of the 100
    // cycles. None is lost and none is destroyed twice.
    EXPECT_EQ(stored.gone, 34 + 68);
    EXPECT_EQ(m_Log.Count("Error using CXmlAssetDesc"), 0u);
}

TEST_F(Package, ADescriptionTheFactoryMadeOutsideTheStoreIsNeitherUsedNorDeleted)
{
    const auto bytes = MakePackage("p", {"low"}, {AssetSpec{"a", "Stored", {{"a0"}}}});
    StoreFactory stored;
    stored.answerElsewhere = true;
    CPackage package(ob::ShortString("profile1"));
    ob::fs::FileBuffer buffer{bytes.data(), static_cast<uint32_t>(bytes.size()), ob::fs::kFileBufferLent};
    ASSERT_EQ(package.OpenBuffer(buffer), kResOk);
    // The wrongly made description costs its asset and not the load, as with a malformed record.
    EXPECT_EQ(package.Load(false), kResOk);
    EXPECT_TRUE(stored.events.empty());
    EXPECT_EQ(
        m_Log.Count("[res][3]: Package 'p': the factory of 'Stored' made the description of 'a' elsewhere"),
        1u);
    // A description that the package uses has m_Owned at 0, as the store tests show. The 1 from
    // construction means that it never got that far.
    EXPECT_EQ(stored.elsewhere.m_Owned, 1u) << "untouched";
    CAssetData* data = nullptr;
    EXPECT_EQ(package.GetAssetData(ob::ShortString("a"), &data, nullptr), kResNotFound)
        << "nothing was taken over";
}

} // namespace
