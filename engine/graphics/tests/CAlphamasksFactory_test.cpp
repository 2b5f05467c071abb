// Alpha masks as the packager makes them: no device, so the images' pixels come through the CPU
// copy that their upload fills.

#include "engine/graphics/CAlphamasksFactory.h"
#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CTexture.h"
#include "engine/graphics/tests/GraphicsTestSupport.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CAssetData.h"
#include "engine/res/PackageFormat.h"
#include "engine/res/ResultCodes.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace
{

using namespace ob::res;
using namespace graphics_test;

// Packs three images into a temporary package and loads it, so that the mask factory can encode
// them by id. Each image covers one case of the encoding: "half" has alternating runs, "clear" is
// uniform, and "long" has a run too long for one word.
class Alphamasks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(ob::graphics::CD3D9Context::Instance().m_Device, nullptr);
        ASSERT_EQ(m_Manager.Init(ob::ShortString("profile1")), kResOk);
        PackageLoader pkg(m_Dir.Path());
        // 10 x 4, the left half transparent.
        pkg.Add(ImageDesc("Image", "half", "half.png"),
                {Png(10, 4, [](uint32_t x, uint32_t) { return x < 5 ? 0x00FFFFFFu : 0xFF000000u; })});
        pkg.Add(ImageDesc("Image", "clear", "clear.png"),
                {Png(100, 100, [](uint32_t, uint32_t) { return 0u; })});
        // Alpha 0x80 has to count as opaque, and 40000 is more than the 32767 that 15 bits of run
        // length can hold.
        pkg.Add(ImageDesc("Image", "long", "long.png"),
                {Png(40001, 1, [](uint32_t x, uint32_t) { return x < 40000 ? 0x80000000u : 0u; })});
        ASSERT_EQ(pkg.Load(m_Manager), kResOk) << m_Log.Text();
    }

    // Prepares an Alphamasks asset from its XML; the data then holds the bindump.
    uint32_t Prepare(const std::string& xml, CCommonAssetDesc& desc, CAssetData*& data)
    {
        m_Xml = "<?xml version=\"1.0\"?>\n" + xml;
        desc.m_File = "masks.xml";
        data = new CAssetData();
        data->m_Count = 1;
        // The buffer is only lent and points into m_Xml, which is why the text is a member.
        // Another Prepare overwrites it, so finish with the earlier data first. The caller then
        // passes data to the factory or destroys it.
        data->m_Buffers[0] = {reinterpret_cast<const uint8_t*>(m_Xml.data()), uint32_t(m_Xml.size()),
                              ob::fs::kFileBufferLent};
        return m_Masks.PrepareDataForPackaginge(&desc, data, true);
    }

    // Hands a bindump to the factory under id, as a package would.
    uint32_t Load(const char* id, const Bytes& bindump)
    {
        auto* desc = new CCommonAssetDesc(kTypeAlphamasks, ob::ShortString(id), ob::ShortString());
        // The "_b_" prefix marks the file as prebuilt; OnNewResource refuses the same asset under
        // "masks.xml".
        desc->m_File = "_b_masks.xml";
        auto* data = new CAssetData();
        data->m_Count = 1;
        auto* copy = new uint8_t[bindump.size() + 1];
        std::memcpy(copy, bindump.data(), bindump.size());
        // The ownership kind has to match the new[] above.
        data->m_Buffers[0] = {copy, uint32_t(bindump.size()), ob::fs::kFileBufferHeapArray};
        return m_Masks.OnNewResource(desc, data);
    }

    // Asks through a throwaway texture that carries only the image's id. The answer is 0 when no
    // loaded mask knows the image, 1 for a transparent pixel or a point outside the mask, and 2
    // for an opaque pixel.
    static int Hit(const CAlphamasksFactory& masks, const char* image, int x, int y)
    {
        ob::graphics::CTexture texture(nullptr, new CImageAssetDesc(ImageDesc("Image", image, "", 1, 1)),
                                       nullptr);
        return masks.HitTest(&texture, x, y);
    }

    // Declaration order matters: the log file lives in the directory, and the factories are
    // destroyed before the manager.
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    CResourceManager m_Manager;
    CGraphicsFactory m_Graphics;
    CAlphamasksFactory m_Masks;
    std::string m_Xml;
};

TEST_F(Alphamasks, BindumpFromImagesAndHitTests)
{
    CCommonAssetDesc desc(kTypeAlphamasks, ob::ShortString("masks"), ob::ShortString());
    CAssetData* data = nullptr;
    // The ids are out of order and one has no image. Packaging still succeeds, with the three
    // known images sorted by name.
    ASSERT_EQ(Prepare(R"(<Alphamasks id="masks"><res id="long"/><res id="half"/><res id="clear"/>
                         <res id="nowhere"/></Alphamasks>)",
                      desc, data),
              kResOk)
        << m_Log.Text();
    EXPECT_EQ(desc.m_File, ob::ShortString("_b_masks.xml"));
    // No earlier bindump exists to reuse. That is logged but not fatal, as the mask is made from
    // the image.
    EXPECT_NE(m_Log.Text().find("Can not open file for read alphamask bindump for asset 'half'"),
              std::string::npos);
    EXPECT_NE(m_Log.Text().find("Can not create alphamask bindump for asset 'nowhere'"), std::string::npos);
    // The images were released once encoded.
    EXPECT_FALSE(m_Graphics.IsLoaded(ob::ShortString("half")));

    ASSERT_EQ(data->m_Count, 1u);
    // Copied because data goes to the factory further down, while these bytes are needed again
    // afterwards.
    const Bytes file(data->m_Buffers[0].m_Data, data->m_Buffers[0].m_Data + data->m_Buffers[0].m_Size);
    std::vector<AlphamaskEntry> entries;
    ASSERT_TRUE(ReadAlphamaskBindump(file.data(), file.size(), entries));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].m_Name, ob::ShortString("clear"));
    EXPECT_EQ(entries[1].m_Name, ob::ShortString("half"));
    EXPECT_EQ(entries[2].m_Name, ob::ShortString("long"));
    // clear: uniform 0, no data.
    EXPECT_EQ(entries[0].m_Uniform, 1);
    EXPECT_EQ(entries[0].m_Value, 0);
    EXPECT_EQ(entries[0].m_Size, 0u);
    EXPECT_EQ(entries[0].m_Offset, 0u);
    // half: runs alternate 5 transparent, 5 opaque; a run ends where the value changes.
    const auto words = [&](const AlphamaskEntry& e)
    {
        std::vector<uint16_t> w;
        for (uint32_t at = 0; at < e.m_Size; at += 2)
            w.push_back(pkg::LoadU16(file.data() + e.m_Offset + at));
        return w;
    };
    EXPECT_EQ(entries[1].m_Width, 10);
    EXPECT_EQ(entries[1].m_Height, 4);
    // The high bit marks an opaque run and the low 15 bits hold its length. The lengths add up to
    // 40, the 10 x 4 pixels.
    EXPECT_EQ(words(entries[1]), (std::vector<uint16_t>{5, 0x8005, 5, 0x8005, 5, 0x8005, 5, 0x8005}));
    // The 40000 opaque pixels are split into 32767 + 7233, both with the high bit set, and the
    // last pixel is a transparent run of 1.
    EXPECT_EQ(words(entries[2]), (std::vector<uint16_t>{32767 | 0x8000, 7233 | 0x8000, 1}));
    // An 8-byte header and three 112-byte entries put the first run data at 344. "half" takes 8
    // words, or 16 bytes, so "long" starts at 360.
    EXPECT_EQ(entries[1].m_Offset, 8u + 3 * 112);
    EXPECT_EQ(entries[2].m_Offset, entries[1].m_Offset + entries[1].m_Size);

    // desc is a local variable, so the factory gets a heap copy that can outlive this test body.
    auto* loaded = new CCommonAssetDesc(desc);
    ASSERT_EQ(m_Masks.OnNewResource(loaded, data), kResOk);
    EXPECT_TRUE(m_Masks.IsLoaded(ob::ShortString("masks")));
    EXPECT_EQ(Hit(m_Masks, "half", 7, 3), 2);
    EXPECT_EQ(Hit(m_Masks, "half", 2, 3), 1);
    EXPECT_EQ(Hit(m_Masks, "half", -3, 0), 1); // outside the mask
    EXPECT_EQ(Hit(m_Masks, "half", 12, 10), 1);
    EXPECT_EQ(Hit(m_Masks, "clear", 50, 50), 1);
    // Pixel 39999 is the last one of the second run, so the lookup has to carry on past the split.
    EXPECT_EQ(Hit(m_Masks, "long", 39999, 0), 2);
    EXPECT_EQ(Hit(m_Masks, "long", 40000, 0), 1);
    EXPECT_EQ(Hit(m_Masks, "nowhere", 0, 0), 0);
    EXPECT_EQ(m_Masks.HitTest(nullptr, 0, 0), 0);

    // Loaded twice, released.
    EXPECT_EQ(Load("masks", file), kResDuplicate);
    EXPECT_EQ(m_Masks.ReleaseResource(ob::ShortString("masks")), kResOk);
    EXPECT_EQ(m_Masks.ReleaseResource(ob::ShortString("masks")), kResNotFound);
    EXPECT_EQ(Hit(m_Masks, "half", 7, 3), 0);

    // From a package, taken by its record's names: the mask reads from the package's data.
    PackageLoader masks(m_Dir.Path(), "masks");
    CCommonAssetDesc packed(kTypeAlphamasks, ob::ShortString("masks"), ob::ShortString());
    packed.m_File = "_b_masks.xml";
    // Holds the same bytes as the packed asset under a name without the prefix, so only the name
    // can explain why it is not loaded.
    CCommonAssetDesc source(kTypeAlphamasks, ob::ShortString("source"), ob::ShortString());
    source.m_File = "masks.xml";
    ASSERT_TRUE(masks.Add(packed, {file}));
    ASSERT_TRUE(masks.Add(source, {file}));
    ASSERT_EQ(masks.Load(m_Manager), kResOk) << m_Log.Text();
    EXPECT_TRUE(m_Masks.IsLoaded(ob::ShortString("masks")));
    EXPECT_EQ(Hit(m_Masks, "half", 7, 3), 2);
    EXPECT_FALSE(m_Masks.IsLoaded(ob::ShortString("source"))) << "only a prebuilt file is read";
}

TEST_F(Alphamasks, RefusedInput)
{
    CCommonAssetDesc desc(kTypeAlphamasks, ob::ShortString("none"), ob::ShortString());
    CAssetData* data = nullptr;
    EXPECT_EQ(Prepare("<Alphamasks id=\"none\"/>", desc, data), kResNotFound);
    data->Destroy(true);
    CCommonAssetDesc other(kTypeFile, ob::ShortString("file"), ob::ShortString());
    // The null data shows that the asset type is checked before the data is touched.
    EXPECT_EQ(m_Masks.PrepareDataForPackaginge(&other, nullptr, true), kResNotFound);
    EXPECT_NE(m_Log.Text().find("CAlphamasksFactory::OnNewResource called with invalid asset: file"),
              std::string::npos);

    // A valid one-entry bindump to damage.
    ASSERT_EQ(Prepare("<Alphamasks id=\"m\"><res id=\"half\"/></Alphamasks>", desc, data), kResOk);
    const Bytes good(data->m_Buffers[0].m_Data, data->m_Buffers[0].m_Data + data->m_Buffers[0].m_Size);
    data->Destroy(true);

    // Byte 3 of the header holds the revision; the entry count follows at byte 4.
    Bytes revision1 = good;
    revision1[3] = 1;
    EXPECT_EQ(Load("r1", revision1), kResNotFound);
    EXPECT_NE(m_Log.Text().find("Current revision: 2, bindump's revision1"), std::string::npos)
        << m_Log.Text();

    struct Case
    {
        const char* name;
        std::function<void(Bytes&)> damage;
    };
    // The only entry starts at byte 8. Within it the name capacity is at 2, the characters at 8,
    // the offset of the runs at 100 and their size at 104. The huge size 0xFFFFFFFE is even, so
    // the odd-size rule cannot catch it, and added to the offset 120 in 32 bits it would wrap to
    // 118.
    const Case cases[] = {
        {"count beyond the file", [](Bytes& b) { pkg::StoreU32(b.data() + 4, 2); }},
        {"huge count", [](Bytes& b) { pkg::StoreU32(b.data() + 4, 0xFFFFFFFFu); }},
        {"truncated entry", [](Bytes& b) { b.resize(8 + 100); }},
        {"runs beyond the file",
         [](Bytes& b)
         {
             // The runs start 2 bytes before the end and claim 4, so the start is inside the file
             // and only the end is not.
             pkg::StoreU32(b.data() + 8 + 100, uint32_t(b.size()) - 2);
             pkg::StoreU32(b.data() + 8 + 104, 4);
         }},
        {"huge run size", [](Bytes& b) { pkg::StoreU32(b.data() + 8 + 104, 0xFFFFFFFEu); }},
        {"odd run size", [](Bytes& b) { pkg::StoreU32(b.data() + 8 + 104, 3); }},
        {"bad name capacity", [](Bytes& b) { pkg::StoreU16(b.data() + 8 + 2, 12); }},
        {"unterminated name", [](Bytes& b) { std::memset(b.data() + 8 + 8, 'x', 88); }},
    };
    for (const Case& c : cases)
    {
        Bytes bad = good;
        c.damage(bad);
        EXPECT_EQ(Load("bad", bad), kResNotFound) << c.name;
        EXPECT_FALSE(m_Masks.IsLoaded(ob::ShortString("bad"))) << c.name;
    }
    EXPECT_NE(m_Log.Text().find("Alphamask bindump 'bad' is damaged"), std::string::npos);

    // Not prebuilt, or of another type.
    auto* plain = new CCommonAssetDesc(kTypeAlphamasks, ob::ShortString("plain"), ob::ShortString());
    plain->m_File = "masks.xml";
    EXPECT_EQ(m_Masks.OnNewResource(plain, nullptr), kResNotFound);
    // The undamaged bytes still load, so the refusals came from the damage and left the factory
    // usable.
    EXPECT_EQ(Load("ok", good), kResOk);
    EXPECT_EQ(Hit(m_Masks, "half", 7, 3), 2);
}

TEST_F(Alphamasks, TheFirstBindumpInIdOrderAnswers)
{
    CCommonAssetDesc desc(kTypeAlphamasks, ob::ShortString("m"), ob::ShortString());
    CAssetData* data = nullptr;
    ASSERT_EQ(Prepare("<Alphamasks id=\"m\"><res id=\"half\"/></Alphamasks>", desc, data), kResOk);
    Bytes opaque(data->m_Buffers[0].m_Data, data->m_Buffers[0].m_Data + data->m_Buffers[0].m_Size);
    data->Destroy(true);
    // The same entry made uniform and opaque.
    opaque[8 + 108] = 1;
    // Byte 108 of the entry is the uniform mark and byte 109 its value, 1 for opaque. The runs
    // stay in place but no longer count: they would make pixel (7, 3) opaque even in the clear
    // copy.
    opaque[8 + 109] = 1;
    Bytes clear = opaque;
    clear[8 + 109] = 0;
    // Loaded against id order, so the answer 1 can only come from "a_clear" being asked first, not
    // from load order.
    ASSERT_EQ(Load("b_opaque", opaque), kResOk);
    ASSERT_EQ(Load("a_clear", clear), kResOk);
    EXPECT_EQ(Hit(m_Masks, "half", 7, 3), 1);
}

} // namespace
