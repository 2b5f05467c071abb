// The clips factory with the clip services registered: XML converted on load and when packed,
// "_b_" blocks checked before they are kept.

#include "engine/misc/anim/ClipServices.h"
#include "engine/misc/anim/ClipsXmlParser.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CClipsFactory.h"
#include "engine/res/CPackage.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/CXmlAssetDesc.h"
#include "engine/res/ResultCodes.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"
#include "tools/packager/PackageBuilder.h"
#include "tools/packager/PackagerFactories.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ob::res;

namespace
{

// The prolog starts directly after the opening parenthesis, so it is the first byte of the text;
// the parser refuses a clip without one. The image comes first, which makes it the record at
// offset 24 that the corruption cases patch.
const char* kClipXml = R"(<?xml version="1.0" encoding="utf-8"?>
<Clip w="64" h="32">
  <image id="body" i_id="hero" vis="true" at="1"><kp t="0"/><kp t="400" itpl="true"/><sd k="400" id="step"/></image>
  <text id="caption" tx="Hello"/>
</Clip>)";

CAssetData* HeapData(const std::string& bytes)
{
    // Wraps the bytes as one buffer. The array comes from new[], which is what the
    // kFileBufferHeapArray tag tells whoever releases it. The extra byte is neither set nor
    // counted in m_Size, so readers must go by the size and not look for a terminating zero.
    auto* data = new CAssetData();
    auto* copy = new uint8_t[bytes.size() + 1];
    std::memcpy(copy, bytes.data(), bytes.size());
    data->m_Buffers[0] = {copy, static_cast<uint32_t>(bytes.size()), ob::fs::kFileBufferHeapArray};
    data->m_Count = 1;
    return data;
}

CXmlAssetDesc* Desc(const char* id, const char* file)
{
    // The tests hand this raw pointer to OnNewResource and never delete it themselves, also when
    // the answer is kResBadData.
    auto* desc = new CCommonAssetDesc(ob::ShortString("Clip"), ob::ShortString(id), ob::ShortString("p"));
    desc->ReleaseProfile();
    desc->m_File.Assign(file);
    return desc;
}

std::vector<uint8_t> Converted(const std::string& xml)
{
    // Runs the parser directly to get the bytes the factory and the package are compared with. A
    // failed conversion is recorded but does not stop the test.
    std::vector<uint8_t> block;
    EXPECT_TRUE(ob::misc::anim::ClipsXmlParser(xml.data(), xml.size(), block));
    return block;
}

std::vector<uint8_t> Held(CClipsFactory& clips, const char* id)
{
    // Copies the block out. An unknown id gives an empty vector, which can't pass for a converted
    // clip: even a clip without nodes has a 24-byte header and a 4-byte terminator.
    const ob::fs::FileBuffer* block = clips.FindBlock(ob::ShortString(id));
    if (block == nullptr)
        return {};
    return std::vector<uint8_t>(block->m_Data, block->m_Data + block->m_Size);
}

class ClipsFactoryTest : public ::testing::Test
{
protected:
    // The services are static state of CClipsFactory, shared by the whole test program, so
    // TearDown replaces them with empty ones.
    void SetUp() override { ob::misc::anim::RegisterClipServices(); }
    void TearDown() override { CClipsFactory::SetClipServices({}); }

    // Must stay above m_Log: members are built in order, and the log's path is made from this
    // directory. The log is also destroyed first.
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
};

} // namespace

TEST_F(ClipsFactoryTest, XmlIsConvertedOnLoadAndBadXmlIsBadData)
{
    CClipsFactory clips;
    ASSERT_EQ(clips.OnNewResource(Desc("walk", "walk.xml"), HeapData(kClipXml)), kResOk);
    EXPECT_EQ(Held(clips, "walk"), Converted(kClipXml));
    // The image element is never closed, so this is not well-formed. The next text is, prolog
    // included, but has no Clip element.
    EXPECT_EQ(clips.OnNewResource(Desc("broken", "broken.xml"), HeapData("<Clip><image></Clip>")),
              kResBadData);
    EXPECT_EQ(clips.OnNewResource(Desc("other", "other.xml"), HeapData("<?xml version=\"1.0\"?><Other/>")),
              kResBadData);
    EXPECT_FALSE(clips.IsLoaded(ob::ShortString("broken")));
}

TEST_F(ClipsFactoryTest, ThePackagerPacksClipXmlAsClipData)
{
    m_Dir.Write("src/walk.xml", kClipXml);
    m_Dir.Write("src/list.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<package name="clips">
  <profile name="profile1"/>
  <asset id="walk" type="Clip"><Clip id="profile1" file="walk.xml"/></asset>
</package>)");
    CResourceManager manager;
    std::string error;
    {
        // Not passed to PackFromList; the factories just have to be alive during the call. The
        // block ends them before the CClipsFactory below is built.
        const auto factories = ob::tools::CreatePackagerFactories();
        ASSERT_TRUE(ob::tools::PackFromList(m_Dir / "src/list.xml", m_Dir / "out/clips.pkg", "", error))
            << error;
    }
    // Built before the package is registered, because the clip is expected in it as soon as
    // RegisterPackageFile returns.
    CClipsFactory clips;
    // Must be the profile under which list.xml files the clip's XML.
    ASSERT_EQ(manager.Init(ob::ShortString("profile1")), kResOk);
    ob::ShortString name;
    ASSERT_EQ(manager.RegisterPackageFile(ob::fs::CPath::FromUtf8(m_Dir / "out/clips.pkg"), name, true),
              kResOk);
    EXPECT_EQ(Held(clips, "walk"), Converted(kClipXml));

    // The package holds the converted data itself, not the XML.
    auto package = *manager.FindPackage(name);
    // Read straight from the package, past the factory. The test owns this data: it copies the
    // bytes, then calls Destroy. The comparison is an EXPECT so that a mismatch still reaches
    // Destroy.
    CAssetData* data = nullptr;
    CCommonAssetDesc probe(ob::ShortString("Clip"), ob::ShortString("walk"), ob::ShortString());
    ASSERT_EQ(package->GetAssetData(ob::ShortString("walk"), &data, &probe), kResOk);
    const std::vector<uint8_t> stored(data->m_Buffers[0].m_Data,
                                      data->m_Buffers[0].m_Data + data->m_Buffers[0].m_Size);
    EXPECT_EQ(stored, Converted(kClipXml));
    data->Destroy(true);
}

TEST_F(ClipsFactoryTest, CorruptPrebuiltBlocksAreRefusedWithALogLine)
{
    const std::vector<uint8_t> good = Converted(kClipXml);
    const auto patched = [&](size_t at, uint32_t value, size_t keep = 0)
    {
        // Overwrites four bytes of a copy without a range check, so the offset may be at most the
        // size minus 4.
        std::string out(good.begin(), good.end());
        std::memcpy(out.data() + at, &value, 4);
        if (keep != 0)
            out.resize(keep);
        return out;
    };
    // Offsets used below: 24 is the first record's size field, right after the header; 24 + 8 is
    // the length and capacity of its id, where 200 | (88u << 16) sets the length to 200 and keeps
    // the capacity at 88; size - 4 is the terminator.
    const uint32_t size = static_cast<uint32_t>(good.size());
    struct Case
    {
        const char* what;
        std::string block;
    } const cases[] = {
        {"a record of size 0", patched(24, 0)},
        {"a size past the end", patched(24, size * 2)},
        {"no terminator", patched(size - 4, 7)},
        {"a string length of 200", patched(24 + 8, 200 | (88u << 16))},
    };
    CClipsFactory clips;
    // The unpatched bytes must load by the same route, so that the refusals below are due to the
    // patches.
    ASSERT_EQ(
        clips.OnNewResource(Desc("good", "_b_good.xml"), HeapData(std::string(good.begin(), good.end()))),
        kResOk);
    for (const Case& c : cases)
    {
        // The cases share one log and one id, so the count is taken before the call and must grow
        // by exactly one.
        const size_t before = m_Log.Count("Clip 'bad' is not valid clip data: ");
        EXPECT_EQ(clips.OnNewResource(Desc("bad", "_b_bad.xml"), HeapData(c.block)), kResBadData) << c.what;
        EXPECT_EQ(m_Log.Count("Clip 'bad' is not valid clip data: "), before + 1) << c.what;
        EXPECT_FALSE(clips.IsLoaded(ob::ShortString("bad")));
    }
}
