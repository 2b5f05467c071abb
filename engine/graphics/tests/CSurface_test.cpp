/*
 * Tests texture surfaces on a recording fake device: creation, eviction by memory budget, uploads,
 * and reading pixels back. Surfaces with a texture sit in one list ordered by last use and charge
 * their size to the host's budget; when a new texture brings the total to the high mark, the
 * oldest reloadable ones lose theirs. The host, the list, the device limits and the frame time are
 * shared by all surfaces, so the fixture sets them up and puts them back around each test. Tests
 * advance the frame time by hand, because the order of use depends on it.
 */
#include "DeviceTestSupport.h"

#include "engine/core/CTimeSystem.h"
#include "engine/graphics/CSurface.h"
#include "engine/res/CImageAssetDesc.h"

#include <memory>
#include <vector>

namespace
{

using graphics_test::FakeDeviceTest;
using namespace ob::graphics;
using Kind = os::RecordingRenderDevice::CallKind;

// The graphics factory's part: loads by creating the texture, deletes released surfaces on Update.
class FakeHost : public ISurfaceHost
{
public:
    uint32_t LoadSurfaceData(CSurface* surface) override
    {
        ++m_Loads;
        return surface->CreateTexture();
    }
    void Update() override
    {
        ++m_Updates;
        for (CSurface* s : m_Released)
            s->Destroy();
        m_Released.clear();
    }
    // Released surfaces are only queued here and destroyed in Update, so a surface is not deleted
    // in the middle of a call on it.
    void ReleaseSurface(CSurface* surface) override { m_Released.push_back(surface); }
    TextureBudget& Budget() override { return m_Budget; }

    // Low mark, high mark and current total in bytes. Surfaces of 1,024 bytes reach the high mark
    // with the second one.
    TextureBudget m_Budget{1000, 2000, 0};
    int m_Loads = 0;
    int m_Updates = 0;
    std::vector<CSurface*> m_Released;
};

class Surface : public FakeDeviceTest
{
protected:
    void SetUp() override
    {
        FakeDeviceTest::SetUp();
        CSurface::SetHost(&m_Host);
        // The limits are kept between calls, so values from a test with smaller caps would
        // otherwise carry over.
        CSurface::ResetDeviceLimits();
        m_Frame = ob::core::g_FrameTimeMs;
    }
    void TearDown() override
    {
        // The order matters: surfaces go before the descriptions they were made from, and while
        // the host is still set. The host is a member of this fixture, so the pointer to it is
        // cleared before it dies.
        m_Surfaces.clear();
        m_Descs.clear();
        m_Host.Update();
        CSurface::SetHost(nullptr);
        ob::core::g_FrameTimeMs = m_Frame;
        FakeDeviceTest::TearDown();
    }

    // A 16 x 16 BGRA8 surface (1,024 bytes); named ones can be reloaded from their package.
    CSurface* Make(const char* name)
    {
        auto desc = std::make_unique<ob::res::CImageAssetDesc>();
        desc->m_ImageSize.m_Width = desc->m_ImageSize.m_Height = 16;
        desc->m_InternalFormat = 1;
        desc->m_File = name;
        m_Surfaces.push_back(std::make_unique<CSurface>(desc.get()));
        // Kept for as long as the surface, which was given only a raw pointer to it.
        m_Descs.push_back(std::move(desc));
        return m_Surfaces.back().get();
    }
    void NextFrame() { ob::core::g_FrameTimeMs += 16; }

    FakeHost m_Host;
    uint32_t m_Frame = 0;
    std::vector<std::unique_ptr<ob::res::CImageAssetDesc>> m_Descs;
    std::vector<std::unique_ptr<CSurface>> m_Surfaces;
};

TEST_F(Surface, HighMarkEvictsOldestFirstButNeverTheNewOne)
{
    CSurface* fixed = Make(""); // no name, no master copy, no path, no 0x40
    NextFrame();
    ASSERT_EQ(fixed->CreateTexture(), 0u);
    CSurface* a = Make("a.png");
    NextFrame();
    ASSERT_EQ(a->CreateTexture(), 0u); // 2048 reaches the high mark: only `fixed` is listed, and stays
    EXPECT_NE(fixed->m_Texture, 0u);
    EXPECT_EQ(m_Host.m_Budget.m_Total, 2048u);
    // The first texture left the total at 1,024, below the mark of 2,000; the second made it 2,048
    // and started the only pass so far.
    EXPECT_EQ(m_Host.m_Updates, 1);

    CSurface* b = Make("b.png");
    NextFrame();
    ASSERT_EQ(b->CreateTexture(), 0u);
    EXPECT_NE(fixed->m_Texture, 0u);
    EXPECT_EQ(a->m_Texture, 0u); // evicted: reloadable, and older than b
    EXPECT_NE(a->m_Flags & CSurface::kFlagEvictable, 0);
    EXPECT_EQ(fixed->m_Flags & CSurface::kFlagEvictable, 0);
    EXPECT_NE(b->m_Texture, 0u);
    // 3,072 less the evicted 1,024. The low mark of 1,000 is not reached, because what remains is
    // either not reloadable or new.
    EXPECT_EQ(m_Host.m_Budget.m_Total, 2048u);
    EXPECT_EQ(a->m_MemorySize, 0u);
    EXPECT_FALSE(a->IsLinked());

    // The evicted one comes back through the loader on its next use.
    NextFrame();
    EXPECT_NE(a->GetTexture(), 0u);
    EXPECT_EQ(m_Host.m_Loads, 1);
}

TEST_F(Surface, EvictionWalksFromTheLeastRecentlyUsedToTheLowMark)
{
    // Three surfaces make 3,072 and stay under the high mark of 4,000; the fourth passes it.
    m_Host.m_Budget = {2100, 4000, 0};
    CSurface* a = Make("a");
    CSurface* b = Make("b");
    CSurface* c = Make("c");
    for (CSurface* s : {a, b, c})
    {
        NextFrame();
        s->CreateTexture();
    }
    EXPECT_EQ(CSurface::Oldest(), a);
    NextFrame();
    a->Touch();
    // A second touch within the same frame changes nothing.
    a->Touch(); // once per frame stamp
    EXPECT_EQ(CSurface::Newest(), a);
    EXPECT_EQ(CSurface::Oldest(), b);
    CSurface* d = Make("d");
    NextFrame();
    // Without the touch a would have been the first to go. The walk stops at 2,048, under the low
    // mark of 2,100, so a keeps its texture.
    d->CreateTexture(); // 4096: b, then c go; 2048 is below the low mark
    EXPECT_EQ(b->m_Texture, 0u);
    EXPECT_EQ(c->m_Texture, 0u);
    EXPECT_NE(a->m_Texture, 0u);
    EXPECT_NE(d->m_Texture, 0u);
    EXPECT_EQ(CSurface::Oldest(), a);
    EXPECT_EQ(CSurface::Newest(), d);
    EXPECT_EQ(m_Host.m_Budget.m_Total, 2048u);
}

TEST_F(Surface, OversizedSurfaceFailsOnceAndIsNeverRetried)
{
    // Set before the first size query, which is when the limits are read and logged.
    m_Fake.m_Caps = {64, 32};
    auto desc = std::make_unique<ob::res::CImageAssetDesc>();
    desc->m_ImageSize.m_Width = 65;
    desc->m_ImageSize.m_Height = 8;
    desc->m_File = "big.png";
    CSurface big(desc.get());
    EXPECT_FALSE(CSurface::CanCreateTexture(65, 8));
    EXPECT_TRUE(CSurface::CanCreateTexture(64, 32));
    EXPECT_EQ(big.CreateTexture(), 0x80000006u);
    EXPECT_EQ(big.m_Failed, 1);
    const int loads = m_Host.m_Loads;
    // The failure is remembered, so further requests return 0 without reaching the loader and
    // without logging again.
    EXPECT_EQ(big.GetTexture(), 0u);
    EXPECT_EQ(big.GetTexture(), 0u);
    EXPECT_EQ(m_Host.m_Loads, loads);
    EXPECT_EQ(m_Log.Count("[CSurface][3]: Invalid surface 'big.png' parameters: width = 65, height = 8, "
                          "format = 1, flags = 0"),
              1u);
    EXPECT_EQ(m_Log.Count("[graphics][1]: Max surface width: 64"), 1u);
    EXPECT_EQ(m_Log.Count("[graphics][1]: Max surface height: 32"), 1u);
}

TEST_F(Surface, FormatsChargeTheirBitsAndUnknownOnesBecomeBgra8)
{
    struct Case
    {
        uint32_t format;
        uint32_t charge;
        uint32_t after;
    };
    // 16 x 16 is 256 texels: 1,024 bytes are 32 bits a texel, 512 are 16, 256 are 8 and 128 are 4.
    // Formats 2, 8 and 0 are replaced by 1 and charged as such.
    const Case cases[] = {{1, 1024, 1},  {5, 512, 5},  {11, 128, 11}, {15, 256, 15},
                          {16, 256, 16}, {2, 1024, 1}, {8, 1024, 1},  {0, 1024, 1}};
    // Marks far above these sizes keep eviction out of the test.
    m_Host.m_Budget = {1u << 30, 1u << 31, 0};
    for (const Case& c : cases)
    {
        CSurface s(16, 16, 0);
        s.m_Format = c.format;
        ASSERT_EQ(s.CreateTexture(), 0u);
        EXPECT_EQ(s.m_MemorySize, c.charge) << c.format;
        EXPECT_EQ(s.m_Format, c.after) << c.format;
    }
    EXPECT_EQ(m_Log.Count("unknown format for windows texture: 2, using ARGB8 by default"), 1u);
    // Each surface ends with its pass of the loop and must give back exactly what it charged.
    EXPECT_EQ(m_Host.m_Budget.m_Total, 0u);
}

TEST_F(Surface, UploadsRowsAndWholeImages)
{
    CSurface s(4, 2, 0);
    ASSERT_EQ(s.CreateTexture(), 0u);
    std::vector<uint32_t> pixels{1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(s.UploadPixels(pixels.data()));
    // A reference to the fake's own storage, so it also shows the later uploads.
    const auto& bytes = m_Fake.m_Textures.at(s.m_Texture).bytes;
    EXPECT_EQ(std::memcmp(bytes.data(), pixels.data(), 32), 0);

    // Narrower rows than the pitch go row by row.
    const std::vector<uint8_t> narrow{9, 9, 9, 9, 8, 8, 8, 8};
    EXPECT_TRUE(s.UploadData(narrow.data(), static_cast<uint32_t>(narrow.size()), 1, 2));
    EXPECT_EQ(bytes[0], 9);
    // A row of the texture is 4 * 4 = 16 bytes. The source rows have 4 bytes, so the second one
    // has to start at byte 16 and not at byte 4.
    EXPECT_EQ(bytes[16], 8);
    EXPECT_FALSE(s.UploadData(narrow.data(), 8, 1, 3)); // wrong height

    m_Fake.m_LockResult = os::kRenderFailed;
    EXPECT_FALSE(s.UploadPixels(pixels.data()));
    EXPECT_EQ(m_Log.Count("[graphics][3]: LockRect failed, result: 80004005"), 1u);
}

TEST_F(Surface, DxtUploadNeverReadsPastTheData)
{
    // 6 texels wide: two blocks a row (16 bytes of DXT1), two block rows.
    CSurface s(6, 8, 0);
    s.m_Format = 11;
    ASSERT_EQ(s.CreateTexture(), 0u);
    std::vector<uint8_t> blocks(32);
    // Every byte is different and none is zero, so a block in the wrong place or left out would
    // show.
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = static_cast<uint8_t>(i + 1);
    EXPECT_TRUE(s.UploadData(blocks.data(), 32, 6, 8));
    const auto& bytes = m_Fake.m_Textures.at(s.m_Texture).bytes;
    ASSERT_EQ(bytes.size(), 32u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), blocks);
    // Short data: only what is there is copied (ASan guards the exact-size buffer).
    std::vector<uint8_t> shorter(20, 0xAB);
    EXPECT_TRUE(s.UploadData(shorter.data(), 20, 6, 8));
    EXPECT_EQ(bytes[19], 0xAB);
    // Byte 20 still has the value 20 + 1 of the first upload, as the short data ended at byte 19.
    EXPECT_EQ(bytes[20], 21);
}

TEST_F(Surface, WithoutTextureTheDataGoesToTheCopyWithinItsSize)
{
    CSurface::SetHost(nullptr); // nothing loads: the surface stays without a texture
    CSurface s(2, 2, 0);
    std::vector<uint8_t> data(64, 0x5A); // more than the 16-byte copy
    // The result is false because no texture received the data, yet the copy is allocated and
    // filled. Its last pixel is checked, the furthest that 2 * 2 * 4 bytes reach.
    EXPECT_FALSE(s.UploadData(data.data(), 64, 2, 2));
    ASSERT_TRUE(s.m_Pixels);
    EXPECT_EQ(s.m_Pixels[3], 0x5A5A5A5Au);
}

TEST_F(Surface, ReadPixelsNeedsTheCopyFirst)
{
    CSurface s(2, 2, 0);
    ASSERT_EQ(s.CreateTexture(), 0u);
    const uint32_t pixels[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x80808080};
    ASSERT_TRUE(s.UploadPixels(pixels));
    s.ReadPixels();
    // ReadPixels does not allocate: without a copy it does nothing.
    EXPECT_FALSE(s.m_Pixels);
    ASSERT_TRUE(s.AllocatePixelCopy());
    s.ReadPixels();
    EXPECT_EQ(std::memcmp(s.m_Pixels.get(), pixels, sizeof pixels), 0);
    EXPECT_EQ(m_Fake.CallsOf(Kind::Lock).back().b, 0u); // read: no discard

    // A master copy is never overwritten from the texture, and outlives the texture.
    s.m_Flags |= CSurface::kFlagMasterCopy;
    s.m_Pixels[0] = 7;
    s.ReadPixels();
    // The texture still holds the old pixels, so a 7 here means that nothing was read.
    EXPECT_EQ(s.m_Pixels[0], 7u);
    s.ReleaseTexture();
    EXPECT_TRUE(s.m_Pixels);
    s.m_Flags = 0;
    s.FreePixelCopy();
    EXPECT_FALSE(s.m_Pixels);
}

TEST_F(Surface, OnlyThirtyTwoBitTexturesAreReadBack)
{
    for (uint32_t format : {5u, 11u, 16u})
    {
        CSurface s(8, 8, 0);
        s.m_Format = format;
        ASSERT_EQ(s.CreateTexture(), 0u);
        ASSERT_TRUE(s.AllocatePixelCopy());
        // A marker that must survive. These formats have fewer than 32 bits a texel and would not
        // fill the 32-bit pixels of the copy.
        s.m_Pixels[0] = 0x12345678;
        s.ReadPixels();
        EXPECT_EQ(s.m_Pixels[0], 0x12345678u) << format;
    }
}

TEST_F(Surface, LoadingGuardStopsReentrantLoads)
{
    // A loader that asks for the texture again while loading, as a decoder uploading would.
    class Reentrant : public FakeHost
    {
    public:
        uint32_t LoadSurfaceData(CSurface* surface) override
        {
            ++m_Loads;
            // The surface is still loading at this point, so the request has to return 0 instead
            // of calling this function again.
            m_Inner = surface->GetTexture();
            return surface->CreateTexture();
        }
        // Starts at a value that is not 0, so a 0 afterwards proves that the inner request was
        // made.
        os::TextureHandle m_Inner = 99;
    } host;
    CSurface::SetHost(&host);
    CSurface s(4, 4, 0);
    EXPECT_NE(s.GetTexture(), 0u);
    EXPECT_EQ(host.m_Loads, 1);
    EXPECT_EQ(host.m_Inner, 0u);
    EXPECT_EQ(s.m_Loading, 0);
    EXPECT_EQ(CSurface::Newest(), &s);
    // Released while the local host is still set, so the charge goes back to the budget it was
    // taken from. The local host must also be replaced before it goes out of scope.
    s.ReleaseTexture();
    CSurface::SetHost(&m_Host);
}

TEST_F(Surface, HugeCopyIsRefused)
{
    // 0x8000 * 0x8000 * 4 is 2^32 bytes, which would wrap to 0 in a 32-bit size, so the request
    // must be refused rather than give a tiny copy.
    CSurface s(0x8000, 0x8000, 0);
    EXPECT_FALSE(s.AllocatePixelCopy());
}

} // namespace
