/*
 * Exercises the resource factories with Google Test, through two routes: a description and data
 * block handed straight to OnNewResource, or a package built by PackageBuilder or MakePackage and
 * then loaded. The helpers make descriptions and blocks whose buffers are either owned by the heap
 * or borrowed, so the tests can check who releases what. Factories become reachable through the
 * resource manager just by being constructed, which is why tests declare them as locals before
 * loading a package. Service hooks are static on the factory classes, so the fixture clears them
 * after a test. Logged lines are compared as text, so rewording a message breaks tests here.
 */
#include "engine/fs/CFileAccessPoints.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CClipsFactory.h"
#include "engine/res/CFilesFactory.h"
#include "engine/res/CGuiAssetDesc.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CPackage.h"
#include "engine/res/CParticlesFactory.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/CSoundAssetDesc.h"
#include "engine/res/CSoundsFactory.h"
#include "engine/res/CStringsFactory.h"
#include "engine/res/CVideoAssetDesc.h"
#include "engine/res/CVideosFactory.h"
#include "engine/res/PackageFormat.h"

#include "ResTestSupport.h"
#include "os/file.h"
#include "os/folders.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{

using namespace ob::res;

ob::ShortString S(const char* text)
{
    return ob::ShortString(text);
}

// A data block whose buffers come from the heap (kind 4), so a leak or a double release shows.
CAssetData* HeapData(const std::vector<std::string>& blocks)
{
    // The caller gets a raw pointer and hands it on to the factory or packaging call under test,
    // which is why few tests release it themselves.
    auto* data = new CAssetData();
    for (const auto& b : blocks)
    {
        // The allocation is one byte longer than the recorded size. The extra byte is neither
        // written nor counted, so "abc" gives a buffer of size 3.
        auto* bytes = new uint8_t[b.size() + 1];
        std::memcpy(bytes, b.data(), b.size());
        // m_Count serves as the next free slot while filling, and there is no bounds check.
        // Callers here pass one or two blocks; a longer list has to fit m_Buffers.
        data->m_Buffers[data->m_Count] = {bytes, static_cast<uint32_t>(b.size()),
                                          ob::fs::kFileBufferHeapArray};
        ++data->m_Count;
    }
    return data;
}

// A data block borrowing its buffer (kind 3), as package data is.
CAssetData* LentData(const std::vector<uint8_t>& bytes)
{
    // The vector must outlive the returned data and whatever a factory keeps of it, because just
    // its address is stored.
    auto* data = new CAssetData();
    data->m_Buffers[0] = {bytes.data(), static_cast<uint32_t>(bytes.size()), ob::fs::kFileBufferLent};
    data->m_Count = 1;
    return data;
}

// Takes type, id, file, whereas CreateAssetDesc takes id, package, type. The package name is fixed
// to "p". The result is a raw pointer: OnNewResource callers give it away, while PackageBuilder
// callers wrap it in a unique_ptr because AddAsset just borrows it.
CXmlAssetDesc* Desc(const char* type, const char* id, const char* file = "")
{
    auto* desc = new CCommonAssetDesc(S(type), S(id), S("p"));
    desc->ReleaseProfile();
    desc->m_File.Assign(file);
    return desc;
}

// Builds a zero-filled block with two string images, the name at offset 0 and the texture at
// kTextureOffset. Tests further down expect the size to be 384 and the texture offset to be 288.
std::vector<uint8_t> ParticleBlock(const char* name, const char* texture)
{
    std::vector<uint8_t> block(CParticlesFactory::kBlockSize, 0);
    pkg::WriteStringImage(block.data(), name);
    pkg::WriteStringImage(block.data() + CParticlesFactory::kTextureOffset, texture);
    return block;
}

// Checks the stored hash against one computed from the characters, so a name that was rewritten
// without updating its hash fails here too.
std::string ReadName(const uint8_t* at)
{
    std::string_view chars;
    uint16_t hash = 0;
    EXPECT_TRUE(pkg::ReadStringImage(at, pkg::StringImage::kSize, chars, hash));
    EXPECT_EQ(hash, pkg::StringHash(chars.data(), chars.size()));
    return std::string(chars);
}

// Google Test makes a new fixture for each test, so the manager and log start fresh. Factories are
// locals of the test body and are destroyed before TearDown runs and before m_Manager goes.
class Factories : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // These hooks are static and would otherwise stay set for the next test, where they could
        // reach a recorder that no longer exists. TearDown also runs when an ASSERT has ended the
        // test early.
        CVideosFactory::SetVideoServices({});
        CSoundsFactory::SetSoundServices({});
        CParticlesFactory::SetParticleServices({});
        CClipsFactory::SetClipServices({});
        // The process has to leave the temporary folder here, since m_Dir is destroyed after
        // TearDown returns.
        os::SetCurrentFolder(m_OldFolder);
    }
    void SetUp() override
    {
        // Saved before the ASSERT below, so that TearDown has a folder to return to even if the
        // change of folder fails.
        m_OldFolder = os::CurrentFolder();
        ASSERT_TRUE(os::SetCurrentFolder(m_Dir.Path()));
    }

    // Declaration order matters: m_Log's initialiser uses m_Dir, so m_Dir must come first. It is
    // then also destroyed after the log.
    testing_support::TempDir m_Dir;
    std::string m_OldFolder;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    CResourceManager m_Manager;
};

TEST_F(Factories, ALaterRegistrationOfATypeWinsAndSurvivesTheEarlierFactory)
{
    // No registration call is made; constructing a factory is enough for FindFactory to see it.
    auto first = std::make_unique<CFilesFactory>();
    CFilesFactory second;
    EXPECT_EQ(m_Manager.FindFactory(S("File")), &second);
    // Destroying the earlier factory must not clear the "File" entry, because that entry now
    // points at the later one.
    first.reset();
    EXPECT_EQ(m_Manager.FindFactory(S("File")), &second);
    EXPECT_EQ(second.OnNewResource(Desc("File", "a", "a.txt"), HeapData({"abc"})), kResOk);
    FileEntry entry;
    ASSERT_EQ(second.GetFile(S("a"), entry), kResOk);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry.m_Buffer.m_Data), entry.m_Buffer.m_Size),
              "abc");
    EXPECT_EQ(entry.m_Name, "a.txt");
    EXPECT_EQ(second.GetFile(S("b"), entry), kResNotFound);
}

TEST_F(Factories, TheCommonFrameRefusesDuplicatesAndOtherTypes)
{
    CFilesFactory files;
    CVideosFactory videos;
    CSoundsFactory sounds;
    CParticlesFactory particles;
    CClipsFactory clips;
    struct Case
    {
        CResourceFactory* factory;
        const char* type;
        const char* line;
    };
    // The prefixes are matched letter for letter, including the doubled C for videos, sounds and
    // particles.
    const Case kCases[] = {
        {&files, "File", "CFilesFactory::OnNewResource called with invalid asset: "},
        {&videos, "Video", "CCVideosFactory::OnNewResource called with invalid asset: "},
        {&sounds, "Sound", "CCSoundsFactory::OnNewResource called with invalid asset: "},
        {&particles, "ParticlesSystem", "CCParticlesFactory::OnNewResource called with invalid asset: "},
        {&clips, "Clip", "CClipsFactory::OnNewResource called with invalid asset: "},
    };
    // Built outside the loop because the particles case lends this buffer to the factory, and it
    // has to last until the release at the end of that pass.
    const auto prebuilt = ParticleBlock("x", "");
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.type);
        // A foreign type: the factory's line ends with the id; the data is released (LeakSanitizer).
        EXPECT_EQ(c.factory->OnNewResource(Desc(c.type == std::string("Sound") ? "File" : "Sound", "wrong"),
                                           HeapData({"x"})),
                  kResNotFound);
        // The log is never cleared between cases. The factory's own prefix in the searched text
        // keeps one case from matching the line of another.
        EXPECT_NE(m_Log.Text().find(std::string(c.line) + "wrong\n"), std::string::npos);
        EXPECT_FALSE(c.factory->IsLoaded(S("wrong")));
        // A held id: 0x80000009, the second data released.
        auto* clipBlock = new uint8_t[8]{8, 0, 0, 0, 1, 2, 3, 4};
        // The eight bytes start with a little-endian size word of 8, equal to the buffer's length,
        // so the clips factory accepts them as clip data.
        auto* first = new CAssetData();
        first->m_Count = 1;
        first->m_Buffers[0] = {clipBlock, 8, ob::fs::kFileBufferHeapArray};
        // Particles refuse blocks under 384 bytes, so this case swaps in the prebuilt block. It is
        // lent, so releasing "dup" must leave it alone.
        if (c.factory == &particles)
        {
            first->m_Buffers[0] = {prebuilt.data(), static_cast<uint32_t>(prebuilt.size()),
                                   ob::fs::kFileBufferLent};
            // Nothing refers to the heap block after the swap, so it is freed here; without this
            // the leak checker would report the test itself.
            delete[] clipBlock;
        }
        // The "_b_" prefix marks particle and clip data as prebuilt. Without it both factories
        // would want a reader or compiler, and none is registered in this test.
        ASSERT_EQ(c.factory->OnNewResource(Desc(c.type, "dup", "_b_dup"), first), kResOk);
        EXPECT_EQ(c.factory->OnNewResource(Desc(c.type, "dup", "_b_dup"), HeapData({"second"})),
                  kResDuplicate);
        EXPECT_TRUE(c.factory->IsLoaded(S("dup")));
        EXPECT_EQ(c.factory->ReleaseResource(S("dup")), kResOk);
        // The second release finds nothing, which shows that the refused duplicate left no entry
        // behind.
        EXPECT_EQ(c.factory->ReleaseResource(S("dup")), kResNotFound);
    }
}

TEST_F(Factories, CreateAssetDescGivesEachFactorysClass)
{
    CFilesFactory files;
    CVideosFactory videos;
    CSoundsFactory sounds;
    CParticlesFactory particles;
    CClipsFactory clips;
    // The caller owns the returned description. The files factory looks at the type argument and
    // gives null for "Image"; the videos, particles and clips factories ignore the "x" they get
    // and set their own type.
    std::unique_ptr<CXmlAssetDesc> d(files.CreateAssetDesc(S("a"), S("p"), S("File")));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->m_Type, "File");
    EXPECT_EQ(files.CreateAssetDesc(S("a"), S("p"), S("Image")), nullptr);
    d.reset(videos.CreateAssetDesc(S("a"), S("p"), S("x")));
    EXPECT_NE(dynamic_cast<CVideoAssetDesc*>(d.get()), nullptr);
    EXPECT_EQ(d->m_Type, "Video");
    d.reset(sounds.CreateAssetDesc(S("a"), S("p"), S("x")));
    auto* sound = dynamic_cast<CSoundAssetDesc*>(d.get());
    ASSERT_NE(sound, nullptr);
    // Defaults of a new sound description. The sound tests below use other values, so a setting
    // that was lost would show up as one of these.
    EXPECT_EQ(sound->m_Volume, 100.0f);
    EXPECT_EQ(sound->m_RepeatCount, 1);
    d.reset(particles.CreateAssetDesc(S("a"), S("p"), S("x")));
    EXPECT_EQ(d->m_Type, "ParticlesSystem");
    d.reset(clips.CreateAssetDesc(S("a"), S("p"), S("x")));
    EXPECT_EQ(d->m_Type, "Clip");
}

TEST_F(Factories, CollectDependenciesWithAnEmptyId)
{
    CFilesFactory files;
    CVideosFactory videos;
    CSoundsFactory sounds;
    CParticlesFactory particles;
    CClipsFactory clips;
    CStringsFactory strings(false);
    std::vector<ob::ShortString> names;
    // Particles and clips can depend on other assets, so an empty id is an error for them. The
    // remaining factories report success and add no names.
    EXPECT_EQ(particles.CollectDependencies(names, S("")), kResWrongState);
    EXPECT_EQ(clips.CollectDependencies(names, S("")), kResWrongState);
    for (CResourceFactory* f : std::initializer_list<CResourceFactory*>{&files, &videos, &sounds, &strings})
        EXPECT_EQ(f->CollectDependencies(names, S("")), kResOk);
    EXPECT_TRUE(names.empty());
}

TEST_F(Factories, PrebuiltParticlesKeepThePackageBufferAndClipsTheirKind)
{
    CParticlesFactory particles;
    CClipsFactory clips;
    const auto block = ParticleBlock("p1", "sparkle");
    ASSERT_EQ(particles.OnNewResource(Desc("ParticlesSystem", "p1", "_b_p1.xml"), LentData(block)), kResOk);
    const ob::fs::FileBuffer* kept = particles.FindBlock(S("p1"));
    ASSERT_NE(kept, nullptr);
    // Comparing addresses, not contents, proves that the factory kept the lent buffer and made no
    // copy.
    EXPECT_EQ(kept->m_Data, block.data());
    EXPECT_EQ(kept->m_Kind, ob::fs::kFileBufferLent);
    std::vector<ob::ShortString> names;
    EXPECT_EQ(particles.CollectDependencies(names, S("p1")), kResOk);
    // A prebuilt particle has one dependency, the texture name read out of its own block.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "sparkle");
    EXPECT_EQ(particles.ReleaseResource(S("p1")), kResOk); // frees nothing of `block`

    // A prebuilt particle block under 384 bytes is bad data.
    const std::vector<uint8_t> small(383, 0);
    EXPECT_EQ(particles.OnNewResource(Desc("ParticlesSystem", "p2", "_b_p2.xml"), LentData(small)),
              kResBadData);

    // The length 8 is passed explicitly because the literal contains zero bytes, at which a plain
    // C string would end. The size word 8 counts itself and the four bytes after it.
    auto* clipData = HeapData({std::string("\x08\0\0\0abcd", 8)});
    ASSERT_EQ(clips.OnNewResource(Desc("Clip", "c1", "_b_c1.xml"), clipData), kResOk);
    EXPECT_EQ(clips.FindBlock(S("c1"))->m_Kind, ob::fs::kFileBufferHeapArray);
    EXPECT_NE(clips.FindData(S("c1")), nullptr);
    // A size word beyond its buffer is bad data.
    EXPECT_EQ(
        clips.OnNewResource(Desc("Clip", "c2", "_b_c2.xml"), HeapData({std::string("\x09\0\0\0abcd", 8)})),
        kResBadData);
    // The size word says 9 but the buffer holds 8 bytes, so the clip is refused and no entry is
    // kept for it.
    EXPECT_EQ(clips.FindData(S("c2")), nullptr);
}

TEST_F(Factories, PackagedClipsAndParticlesKeepEveryCheckOfTheirHandOver)
{
    // A package's prebuilt blocks are taken by their records' names; a source block still builds
    // its description to be converted. The checks and their lines are those of a description.
    CParticlesFactory particles;
    CClipsFactory clips;
    ob::tools::PackageBuilder builder("p", {"low"});
    std::string error;
    // The description dies when the lambda returns, well before Build runs, so the builder has to
    // take what it needs during AddAsset.
    const auto add =
        [&](const char* type, const char* id, const char* file, const std::vector<uint8_t>& block)
    {
        std::unique_ptr<CXmlAssetDesc> desc(Desc(type, id, file));
        EXPECT_TRUE(builder.AddAsset(*desc, {block}, error)) << error;
    };
    // The order of these calls fixes the asset indexes: p1 is 0, p2 is 1, and so on to c4 at 5.
    // The index used for the damaged record below depends on it.
    add("ParticlesSystem", "p1", "_b_p1.xml", ParticleBlock("p1", "sparkle"));
    add("ParticlesSystem", "p2", "_b_p2.xml", std::vector<uint8_t>(383, 0));
    add("Clip", "c1", "_b_c1.xml", res_test::Bytes(std::string("\x08\0\0\0abcd", 8)));
    add("Clip", "c2", "c2.xml", res_test::Bytes("<clip/>"));
    add("Clip", "c3", "_b_c3.xml", res_test::Bytes(std::string("\x09\0\0\0abcd", 8)));
    add("Clip", "c4", "_b_c4.xml", res_test::Bytes(std::string("\x08\0\0\0efgh", 8)));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(builder.Build(bytes, error)) << error;
    // c4's second file name no longer reads: its record is malformed.
    pkg::PackageView view;
    ASSERT_EQ(view.Parse(bytes.data(), bytes.size()), pkg::ParseStatus::Ok);
    // Index 5 is c4, the sixth asset added. The byte must be changed after Build and before
    // OpenBuffer, so that the package reads the altered record.
    bytes[view.DescriptionOffset(0, 5) + pkg::DescriptionRecord::kFile2] = 88;

    CPackage package(S("low"));
    // The package borrows these bytes, and so does the particle block it hands over, so the vector
    // must stay alive and unresized while they are in use.
    ob::fs::FileBuffer buffer{bytes.data(), static_cast<uint32_t>(bytes.size()), ob::fs::kFileBufferLent};
    ASSERT_EQ(package.OpenBuffer(buffer), kResOk);
    // Load still reports success although p2, c2, c3 and c4 do not end up in a factory. Problems
    // with single assets show in the log and in IsLoaded.
    ASSERT_EQ(package.Load(false), kResOk);

    const ob::fs::FileBuffer* p1 = particles.FindBlock(S("p1"));
    ASSERT_NE(p1, nullptr);
    EXPECT_GE(p1->m_Data, bytes.data());
    EXPECT_LT(p1->m_Data, bytes.data() + bytes.size()) << "a prebuilt block stays in the package";
    EXPECT_EQ(p1->m_Kind, ob::fs::kFileBufferLent);
    EXPECT_FALSE(particles.IsLoaded(S("p2"))) << "a prebuilt particle block under 384 bytes";
    // Here the clip's kind is lent, while the same bytes given directly from the heap in the
    // previous test kept the heap kind.
    ASSERT_NE(clips.FindBlock(S("c1")), nullptr);
    EXPECT_EQ(clips.FindBlock(S("c1"))->m_Kind, ob::fs::kFileBufferLent) << "a clip keeps its buffer's kind";
    EXPECT_FALSE(clips.IsLoaded(S("c2")));
    EXPECT_EQ(m_Log.Count("Clip 'c2' can not be read: no clip compiler"), 1u) << "a source clip is converted";
    EXPECT_FALSE(clips.IsLoaded(S("c3")));
    EXPECT_EQ(m_Log.Count("Clip 'c3' is not clip data: its size word does not fit"), 1u);
    EXPECT_FALSE(clips.IsLoaded(S("c4")));
    EXPECT_EQ(m_Log.Count("Package 'p': the description of asset 'c4' is malformed"), 1u);
    // Null output pointers turn GetAssetData into a plain test of whether the package knows the
    // id. c4 is gone from the package because its record could not be read; c3 had a good record
    // and was refused later, by the factory.
    EXPECT_EQ(package.GetAssetData(S("c4"), nullptr, nullptr), kResNotFound);
    EXPECT_EQ(package.GetAssetData(S("c3"), nullptr, nullptr), kResOk) << "a refused asset is still named";

    // A second package's block under a held id is a duplicate; the first stays.
    ob::tools::PackageBuilder again("q", {"low"});
    std::unique_ptr<CXmlAssetDesc> desc(Desc("Clip", "c1", "_b_c1.xml"));
    ASSERT_TRUE(again.AddAsset(*desc, {res_test::Bytes(std::string("\x08\0\0\0wxyz", 8))}, error)) << error;
    std::vector<uint8_t> second;
    ASSERT_TRUE(again.Build(second, error)) << error;
    CPackage other(S("low"));
    // Reusing the variable does not disturb the first package, whose bytes are a separate vector
    // that is still alive.
    buffer = {second.data(), static_cast<uint32_t>(second.size()), ob::fs::kFileBufferLent};
    ASSERT_EQ(other.OpenBuffer(buffer), kResOk);
    ASSERT_EQ(other.Load(false), kResOk);
    // Adding 4 skips the size word. Finding "abcd" and not "wxyz" shows that the first package's
    // clip was kept, even though loading the second package reported success.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(clips.FindData(S("c1"))) + 4, 4), "abcd");
    EXPECT_EQ(m_Log.Count("Error using CXmlAssetDesc"), 0u);
}

TEST_F(Factories, PackagedVideosGuiStringsAndSoundsBuildNoDescriptionOfThePackage)
{
    // The records' names give what a description would (a sound's record is read into the
    // factory's own copy), and a record too short for the type's class is refused as its reader
    // refuses it.
    CVideosFactory videos;
    CGuiFactory gui;
    CStringsFactory strings(false);
    CSoundsFactory sounds;
    ob::tools::PackageBuilder builder("p", {"low"});
    std::string error;
    // The description names "low" as its package while the builder is called "p". The check for
    // "p" further down therefore shows that the name comes from the loaded package.
    CVideoAssetDesc video(S("Video"), S("v"), S("low"));
    video.ReleaseProfile();
    video.m_File.Assign("v/a.webm");
    video.m_File2.Assign("v/a_mask.webm");
    ASSERT_TRUE(builder.AddAsset(video, {res_test::Bytes("colour"), res_test::Bytes("alpha")}, error))
        << error;
    // One block is given where a GUI asset needs two, so the factory has to refuse it.
    std::unique_ptr<CXmlAssetDesc> oneBlockGui(Desc("Gui", "g", "gui/main.xml"));
    ASSERT_TRUE(builder.AddAsset(*oneBlockGui, {res_test::Bytes("<a/>")}, error)) << error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(builder.Build(bytes, error)) << error;

    CPackage package(S("low"));
    ob::fs::FileBuffer buffer{bytes.data(), static_cast<uint32_t>(bytes.size()), ob::fs::kFileBufferLent};
    ASSERT_EQ(package.OpenBuffer(buffer), kResOk);
    ASSERT_EQ(package.Load(false), kResOk);
    const CVideosFactory::Entry* entry = videos.FindEntry(S("v"));
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->m_Source, nullptr);
    EXPECT_EQ(entry->m_Source->m_Id, "v");
    EXPECT_EQ(entry->m_Source->m_Type, "Video");
    EXPECT_EQ(entry->m_Source->m_File, "v/a.webm");
    EXPECT_EQ(entry->m_Source->m_File2, "v/a_mask.webm");
    EXPECT_EQ(entry->m_Source->m_Package, "p");
    ASSERT_NE(entry->m_Data, nullptr);
    // Both blocks arrive in the order they were given to AddAsset: colour first, then alpha.
    EXPECT_EQ(entry->m_Data->m_Count, 2u);
    EXPECT_EQ(res_test::BlockText(entry->m_Data->m_Buffers[1]), "alpha");
    EXPECT_FALSE(gui.IsLoaded(S("g"))) << "a GUI asset needs its two documents";
    EXPECT_EQ(package.GetAssetData(S("g"), nullptr, nullptr), kResOk) << "a refused asset is still named";
    package.Unload(true, false);
    // Unloading removes the id from the factory, so the entry pointer obtained above is not used
    // from here on.
    EXPECT_FALSE(videos.IsLoaded(S("v")));

    // A record is read as far as the data goes: a short one is the last of a package without blocks.
    for (const char* type : {"Strings", "Sound"})
    {
        SCOPED_TRACE(type);
        ob::tools::PackageBuilder shortOne("q", {"low"});
        // Desc makes a common description whatever the type says, so the record written is shorter
        // than the Strings and Sound classes need. A full sound record is 512 bytes.
        std::unique_ptr<CXmlAssetDesc> desc(Desc(type, "short", "_b_short.bin"));
        ASSERT_TRUE(shortOne.AddAsset(*desc, {}, error)) << error;
        std::vector<uint8_t> shortBytes;
        ASSERT_TRUE(shortOne.Build(shortBytes, error)) << error;
        CPackage q(S("low"));
        buffer = {shortBytes.data(), static_cast<uint32_t>(shortBytes.size()), ob::fs::kFileBufferLent};
        ASSERT_EQ(q.OpenBuffer(buffer), kResOk);
        // Both passes use the same package and asset names and so log the same line. Counting
        // before the load and subtracting afterwards isolates the one line this pass must add.
        const size_t before = m_Log.Count("Package 'q': the description of asset 'short' is malformed");
        ASSERT_EQ(q.Load(false), kResOk);
        EXPECT_FALSE(strings.IsLoaded(S("short")) || sounds.IsLoaded(S("short")));
        EXPECT_EQ(m_Log.Count("Package 'q': the description of asset 'short' is malformed") - before, 1u);
        // As with a damaged record, a record that is too short removes the asset from the package
        // itself and not just from the factory.
        EXPECT_EQ(q.GetAssetData(S("short"), nullptr, nullptr), kResNotFound);
    }
    EXPECT_EQ(m_Log.Count("Error using CXmlAssetDesc"), 0u);
}

TEST_F(Factories, ParticleAndClipSourcesGoThroughTheRegisteredReaders)
{
    CParticlesFactory particles;
    CClipsFactory clips;
    // Without readers only prebuilt data loads.
    EXPECT_EQ(particles.OnNewResource(Desc("ParticlesSystem", "p", "p.xml"), HeapData({"<p/>"})),
              kResBadData);
    EXPECT_EQ(clips.OnNewResource(Desc("Clip", "c", "c.xml"), HeapData({"<c/>"})), kResBadData);

    // The read hook turns source bytes into a particle block, and returning false makes the load
    // fail as bad data.
    ParticleServices ps;
    ps.read = [](const uint8_t* data, uint32_t size, std::vector<uint8_t>& block)
    {
        // The size is passed explicitly because the source bytes are not zero-terminated.
        if (std::string(reinterpret_cast<const char*>(data), size) != "<good/>")
            return false;
        // The name "whatever" is wrong on purpose. The factory has to replace it with the asset's
        // id, which the ReadName check for "p" confirms.
        block = ParticleBlock("whatever", "tex");
        return true;
    };
    CParticlesFactory::SetParticleServices(ps);
    EXPECT_EQ(particles.OnNewResource(Desc("ParticlesSystem", "p", "p.xml"), HeapData({"<bad/>"})),
              kResBadData);
    // The id "p" is still free because the refused loads before this left no entry. Otherwise this
    // would be a duplicate.
    ASSERT_EQ(particles.OnNewResource(Desc("ParticlesSystem", "p", "p.xml"), HeapData({"<good/>"})), kResOk);
    const ob::fs::FileBuffer* block = particles.FindBlock(S("p"));
    ASSERT_EQ(block->m_Size, 384u);
    EXPECT_EQ(ReadName(block->m_Data), "p");
    EXPECT_EQ(ReadName(block->m_Data + 288), "tex");

    ClipServices cs;
    // The hook returns 14 bytes whose size word says 12, so the two trailing 99s lie outside the
    // clip and must be cut off.
    cs.compile = [](const uint8_t*, uint32_t size, std::vector<uint8_t>& block)
    {
        block = {12, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 99, 99};
        block[0] = static_cast<uint8_t>(size == 99 ? 200 : 12); // 99 bytes of source: a lying size word
        return true;
    };
    // Clip dependencies come from this hook, not from the block. It appends to the list, so "c"
    // yields "c_image".
    cs.dependencies = [](std::vector<ob::ShortString>& names, const ob::ShortString& id) -> uint32_t
    {
        names.push_back(id + "_image");
        return 0;
    };
    CClipsFactory::SetClipServices(cs);
    // With 99 bytes of source the size word becomes 200, more than the 14 bytes produced, so the
    // compiled clip is refused just as a prebuilt one would be.
    EXPECT_EQ(clips.OnNewResource(Desc("Clip", "c", "c.xml"), HeapData({std::string(99, 'x')})), kResBadData);
    ASSERT_EQ(clips.OnNewResource(Desc("Clip", "c", "c.xml"), HeapData({"<clip/>"})), kResOk);
    EXPECT_EQ(clips.FindBlock(S("c"))->m_Size, 12u);
    // The hook filled a vector, but the factory keeps the clip as a heap array that it must
    // release itself.
    EXPECT_EQ(clips.FindBlock(S("c"))->m_Kind, ob::fs::kFileBufferHeapArray);
    std::vector<ob::ShortString> names;
    EXPECT_EQ(clips.CollectDependencies(names, S("c")), kResOk);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "c_image");

    // Packaging converts the source and renames the file.
    CCommonAssetDesc desc(S("ParticlesSystem"), S("fire"), S("p"));
    desc.m_File.Assign("fx/fire.xml");
    auto* data = HeapData({"<good/>"});
    // Description and data are both changed in place and stay the caller's, which is why the
    // description can live on the stack.
    ASSERT_EQ(particles.PrepareDataForPackaginge(&desc, data, true), kResOk);
    // The prefix goes in front of the whole path, not in front of the last part: "fx/fire.xml"
    // becomes "_b_fx/fire.xml".
    EXPECT_EQ(desc.m_File, "_b_fx/fire.xml");
    ASSERT_EQ(data->m_Buffers[0].m_Size, 384u);
    // The block carries the asset's id, neither the reader's "whatever" nor the file name.
    EXPECT_EQ(ReadName(data->m_Buffers[0].m_Data), "fire");
    // Packaging did not take the data over, so the test releases the converted buffer.
    data->Destroy(true);
}

// Records what the videos factory asks of the graphics layer.
struct VideoRecorder
{
    // The hooks capture nothing and find the recorder through this pointer. The newest recorder
    // replaces the previous one, so one should be in use at a time.
    static VideoRecorder*& Current()
    {
        static VideoRecorder* current = nullptr;
        return current;
    }
    VideoRecorder()
    {
        // Nothing resets this pointer when the recorder dies. Declare the recorder before the
        // factory, so that the factory's last destroy calls still find it alive.
        Current() = this;
        VideoServices services;
        services.create = [](const ob::ShortString& file, const uint8_t*, uint32_t, const uint8_t* alpha,
                             uint32_t alphaSize, bool& ok) -> ob::graphics::CVideo*
        {
            VideoRecorder& r = *Current();
            r.created.push_back(std::string(file.View()) + (alpha && alphaSize ? ":translucent" : ":opaque"));
            // An .ogv file is reported as failed, yet an object is still returned. The factory
            // therefore has to destroy a refused video as well as a good one.
            ok = file.View().find(".ogv") == std::string_view::npos;
            // The pointer is really a one-byte heap allocation and must never be used as a CVideo.
            // The destroy hook casts it back before deleting, and a forgotten destroy shows up as
            // a leak.
            return reinterpret_cast<ob::graphics::CVideo*>(new char('v'));
        };
        services.destroy = [](ob::graphics::CVideo* video)
        {
            ++Current()->destroyed;
            delete reinterpret_cast<char*>(video);
        };
        services.rewind = [](ob::graphics::CVideo*) { ++Current()->rewinds; };
        CVideosFactory::SetVideoServices(services);
    }
    std::vector<std::string> created;
    int destroyed = 0;
    int rewinds = 0;
};

TEST_F(Factories, VideosAreMadeFromOneOrTwoBuffers)
{
    VideoRecorder recorder;
    CVideosFactory videos;
    ASSERT_EQ(videos.OnNewResource(Desc("Video", "two", "two.webm"), HeapData({"colour", "alpha"})), kResOk);
    ASSERT_EQ(videos.OnNewResource(Desc("Video", "one", "one.webm"), HeapData({"colour"})), kResOk);
    ASSERT_EQ(videos.OnNewResource(Desc("Video", "old", "old.ogv"), HeapData({"colour"})), kResOk);
    EXPECT_EQ(recorder.created,
              (std::vector<std::string>{"two.webm:translucent", "one.webm:opaque", "old.ogv:opaque"}));
    EXPECT_EQ(recorder.destroyed, 1); // the refused one
    EXPECT_NE(videos.GetVideo(S("two")), nullptr);
    // GetVideo rewinds the video it hands out; merely loading the three videos caused no rewind.
    EXPECT_EQ(recorder.rewinds, 1);
    // A video the graphics layer refused still holds its id, but GetVideo gives null for it.
    EXPECT_TRUE(videos.IsLoaded(S("old")));
    EXPECT_EQ(videos.GetVideo(S("old")), nullptr);
    // "two" counts both of its buffers, 6 + 5, and "one" adds 6, for 17 in total. The refused
    // "old" is not counted, although its data is also 6 bytes long.
    EXPECT_EQ(videos.Recency().TotalBytes(), 6u + 5u + 6u);
}

TEST_F(Factories, TheVideoCacheTrimsOnAMissAndMakesTheTrimmedVideoAgain)
{
    std::vector<res_test::AssetSpec> assets;
    for (int i = 0; i < 1001; ++i)
    {
        char id[16];
        // Zero padding gives the ids v0000 to v1000, one more than the 1000 videos the cache keeps
        // after trimming.
        std::snprintf(id, sizeof id, "v%04d", i);
        assets.push_back({id, "Video", {{std::string("data-") + id}}});
    }
    const auto bytes = res_test::MakePackage("videos", {"p"}, assets);
    // The package goes to disk and is registered with the manager, which gives the factory a place
    // to fetch a trimmed video's data from again.
    ASSERT_TRUE(os::WriteWholeFile(m_Dir / "videos.pkg", bytes.data(), bytes.size()));

    VideoRecorder recorder;
    CVideosFactory videos;
    ob::ShortString name;
    // The name is filled in by the manager and is needed later to unregister the package.
    ASSERT_EQ(m_Manager.RegisterPackageFile(ob::fs::CPath::FromUtf8(m_Dir / "videos.pkg"), name, true),
              kResOk);
    ASSERT_EQ(recorder.created.size(), 1001u);
    EXPECT_EQ(videos.Recency().Size(), 1001u);       // over the limit until the next miss
    EXPECT_NE(videos.GetVideo(S("v0001")), nullptr); // a hit trims nothing
    EXPECT_EQ(recorder.destroyed, 0);

    // Asking for an unknown id is a miss too, and it trims the cache from 1001 to 1000 by
    // destroying one video.
    EXPECT_EQ(videos.GetVideo(S("missing")), nullptr);
    EXPECT_EQ(recorder.destroyed, 1);
    EXPECT_EQ(videos.Recency().Size(), 1000u);
    ASSERT_NE(videos.FindEntry(S("v0000")), nullptr);
    // Trimming drops the video but keeps its entry, flagged as trimmed, so the factory still knows
    // how to make it again.
    EXPECT_TRUE(videos.FindEntry(S("v0000"))->m_Trimmed); // least recently used

    // This request makes the video once more, the 1002nd creation, and moves it to the front, the
    // most recently used end.
    EXPECT_NE(videos.GetVideo(S("v0000")), nullptr);
    EXPECT_EQ(recorder.created.size(), 1002u);
    EXPECT_EQ(videos.Recency().Front(), videos.FindEntry(S("v0000")));
    EXPECT_EQ(m_Manager.UnregisterPackage(name, true), kResOk);
    EXPECT_FALSE(videos.IsLoaded(S("v0000")));
}

TEST_F(Factories, SoundsKeepTheirSettingsAndTellTheAudioManagerWhenTheyGo)
{
    // Static so that the hook can reach it without a capture. It also outlives the test body,
    // hence the clear before use in case the test is repeated in one process.
    static std::vector<std::string> events;
    events.clear();
    SoundServices services;
    // The hook reads m_Group, so the factory must call it while the sound object is still valid.
    services.released = [](ob::sound::CSoundType* sound)
    { events.push_back("released:" + std::to_string(sound->m_Group)); };
    CSoundsFactory::SetSoundServices(services);
    CSoundsFactory sounds;
    auto* desc = new CSoundAssetDesc(S("Sound"), S("click"), S("p"));
    desc->ReleaseProfile();
    // This and the following values differ from the defaults checked above, so each one found in
    // the sound must have been copied from the description.
    desc->m_SoundType = 2;
    desc->m_Volume = 80.0f;
    desc->m_RepeatCount = 3;
    desc->m_MaxConcurrentPlays = 4;
    desc->m_ConcurrentPlayDelay = 200.0f;
    ASSERT_EQ(sounds.OnNewResource(desc, HeapData({"oggdata"})), kResOk);
    // An empty id finds nothing.
    EXPECT_EQ(sounds.FindSound(S("")), nullptr);
    ob::sound::CSoundType* sound = sounds.FindSound(S("click"));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->m_Group, 2);
    EXPECT_EQ(sound->m_Volume, 80.0f);
    EXPECT_EQ(sound->m_RepeatCount, 3);
    EXPECT_EQ(sound->m_MaxConcurrent, 4);
    EXPECT_EQ(sound->m_ConcurrentDelay, 200.0f);
    ASSERT_NE(sound->m_Data, nullptr);
    EXPECT_EQ(sound->m_Data->m_Buffers[0].m_Size, 7u);
    EXPECT_EQ(sounds.Recency().TotalBytes(), 7u);
    EXPECT_EQ(sounds.FindSound(S("nothing")), nullptr);
    EXPECT_EQ(sounds.ReleaseResource(S("click")), kResOk);
    // One release gives exactly one event, and it arrives during ReleaseResource, not when the
    // factory is destroyed.
    EXPECT_EQ(events, std::vector<std::string>{"released:2"});
    EXPECT_EQ(sounds.Recency().Size(), 0u);
}

TEST_F(Factories, ATrimmedSoundIsMadeAgainFromItsPackage)
{
    ob::tools::PackageBuilder builder("sounds", {"p"});
    std::string error;
    for (int i = 0; i < 1001; ++i)
    {
        char id[16];
        std::snprintf(id, sizeof id, "s%04d", i);
        CSoundAssetDesc desc(S("Sound"), S(id), S("p"));
        desc.ReleaseProfile();
        desc.m_File.Assign("s.ogg");
        // A volume other than the default 100 lets the test tell a sound remade from its packaged
        // record from one with default settings.
        desc.m_Volume = 40.0f;
        ASSERT_TRUE(builder.AddAsset(desc, {res_test::Bytes(std::string("ogg-") + id)}, error)) << error;
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(builder.Build(bytes, error)) << error;
    ASSERT_TRUE(os::WriteWholeFile(m_Dir / "sounds.pkg", bytes.data(), bytes.size()));
    // Static for the same reason as the event list above, and set back to zero for repeated runs.
    static int released = 0;
    released = 0;
    SoundServices services;
    services.released = [](ob::sound::CSoundType*) { ++released; };
    CSoundsFactory::SetSoundServices(services);
    CSoundsFactory sounds;
    ob::ShortString name;
    ASSERT_EQ(m_Manager.RegisterPackageFile(ob::fs::CPath::FromUtf8(m_Dir / "sounds.pkg"), name, true),
              kResOk);
    // Touching s0000 moves it to the recent end, which leaves s0001 as the oldest. The miss that
    // follows then trims s0001 and not s0000.
    ob::sound::CSoundType* first = sounds.FindSound(S("s0000")); // now the most recently used
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(sounds.FindSound(S("absent")), nullptr);
    // Trimming a sound calls the released hook just as a real release does, so the audio side
    // hears of both.
    EXPECT_EQ(released, 1);
    EXPECT_EQ(sounds.Recency().Size(), 1000u);
    EXPECT_TRUE(sounds.Sounds().at(S("s0001")).m_Trimmed);
    // The trimmed sound comes back with its bytes, its volume and its source file and package, all
    // taken from the package on disk.
    ob::sound::CSoundType* again = sounds.FindSound(S("s0001"));
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->m_Data, nullptr);
    EXPECT_EQ(res_test::BlockText(again->m_Data->m_Buffers[0]), "ogg-s0001");
    EXPECT_EQ(again->m_Volume, 40.0f);
    EXPECT_EQ(sounds.Sounds().at(S("s0001")).m_Source->m_File, "s.ogg");
    EXPECT_EQ(sounds.Sounds().at(S("s0001")).m_Source->m_Package, "sounds");
    // Trimming and remaking leave the map at 1001 entries; only the recency list shrinks.
    EXPECT_EQ(sounds.Sounds().size(), 1001u);
    EXPECT_EQ(m_Manager.UnregisterPackage(name, true), kResOk);
    EXPECT_TRUE(sounds.Sounds().empty());
}

TEST_F(Factories, SoundDescriptionsReadXmlAndRecords)
{
    const std::string xml =
        R"(<?xml version="1.0"?><a><Sound id="p" file="s/click.ogg" type="MUSIC" volume="55.5" repeat_count="-1"
        concurrent_sound_play_delay="12.5"/></a>)";
    CSoundAssetDesc desc(S("Sound"), S("click"), S("p"));
    // The literal 3 is the lent kind, so the XML string has to stay alive while it is being read.
    ob::fs::FileBuffer text{reinterpret_cast<const uint8_t*>(xml.data()), static_cast<uint32_t>(xml.size()),
                            3};
    ASSERT_EQ(desc.LoadFromXml(S("Sound"), &text), kResOk);
    EXPECT_EQ(desc.m_File, "s/click.ogg");
    // The type name "MUSIC" maps to sound type 2.
    EXPECT_EQ(desc.m_SoundType, 2);
    EXPECT_EQ(desc.m_Volume, 55.5f);
    // The repeat count of -1 is held as 255.
    EXPECT_EQ(desc.m_RepeatCount, 255);
    EXPECT_EQ(desc.m_MaxConcurrentPlays, 255); // not given: unlimited
    EXPECT_EQ(desc.m_ConcurrentPlayDelay, 12.5f);

    std::vector<uint8_t> record;
    desc.WriteRecord(record);
    // The record size is fixed by the stored format. Changing it would make records in existing
    // packages unreadable, since one byte less is already refused below.
    ASSERT_EQ(record.size(), 512u);
    CSoundAssetDesc back;
    ASSERT_TRUE(back.ReadRecord(record.data(), record.size()));
    EXPECT_TRUE(back.IsSameAs(desc));
    EXPECT_EQ(back.m_File, "s/click.ogg");
    EXPECT_FALSE(back.ReadRecord(record.data(), 511));
    back.m_Volume = 1.0f;
    EXPECT_FALSE(back.IsSameAs(desc));

    const std::string unknown = R"(<?xml version="1.0"?><a><Sound id="p" type="Thunder"/></a>)";
    text = {reinterpret_cast<const uint8_t*>(unknown.data()), static_cast<uint32_t>(unknown.size()), 3};
    CSoundAssetDesc other(S("Sound"), S("t"), S("p"));
    ASSERT_EQ(other.LoadFromXml(S("Sound"), &text), kResOk);
    // An unknown sound type does not fail the load: the type becomes 0 and a line is logged. The
    // log shows "thunder" for "Thunder", so the name is lowercased first.
    EXPECT_EQ(other.m_SoundType, 0);
    EXPECT_NE(m_Log.Text().find("Can not find specified sound group 'thunder'"), std::string::npos);
}

TEST_F(Factories, GuiAndVideoDescriptionsNameTheirTwoFiles)
{
    const std::string gui =
        R"(<?xml version="1.0"?><a><Gui id="p" file="gui/main.xml" templates_file="gui/templates.xml"/></a>)";
    CGuiAssetDesc g(S("Gui"), S("main"), S("p"));
    ob::fs::FileBuffer text{reinterpret_cast<const uint8_t*>(gui.data()), static_cast<uint32_t>(gui.size()),
                            3};
    ASSERT_EQ(g.LoadFromXml(S("Gui"), &text), kResOk);
    EXPECT_EQ(g.m_File, "gui/main.xml");
    // The second file comes from an attribute specific to the type: templates_file for a GUI, mask
    // for a video.
    EXPECT_EQ(g.m_File2, "gui/templates.xml");

    const std::string video =
        R"(<?xml version="1.0"?><a><Video id="p" file="v/a.webm" mask="v/a_mask.webm" masked="x"/></a>)";
    CVideoAssetDesc v(S("Video"), S("a"), S("p"));
    text = {reinterpret_cast<const uint8_t*>(video.data()), static_cast<uint32_t>(video.size()), 3};
    // The extra attribute "masked" must not be mistaken for "mask"; a match on the beginning of
    // the name would put "x" into m_File2.
    ASSERT_EQ(v.LoadFromXml(S("Video"), &text), kResOk);
    EXPECT_EQ(v.m_File, "v/a.webm");
    EXPECT_EQ(v.m_File2, "v/a_mask.webm");
}

} // namespace
