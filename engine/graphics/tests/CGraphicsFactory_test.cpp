/*
 * Follows images through the graphics factory, from a package or a bare description to texels on
 * the fake device. LoadSample builds a package and loads it through the resource manager; the
 * factory then registers each asset with its probed size and leaves decoding to the first
 * GetTexture. Later tests evict or release textures and expect the same pixels after a reload,
 * since surfaces can be filled again from their package. The rest covers refused assets, surface
 * release, the packing of animation frames into one surface and the completing of descriptions for
 * packaging.
 */
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CTexture.h"
#include "engine/graphics/tests/DeviceTestSupport.h"
#include "engine/graphics/tests/GraphicsTestSupport.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CAssetData.h"
#include "engine/res/ResultCodes.h"

#include <gtest/gtest.h>

namespace
{

using namespace ob::res;
using namespace graphics_test;
using ob::graphics::CSurface;
using os::RecordingRenderDevice;

// Opaque pixel that depends on its position, so swapped rows, columns or channels show up in a
// comparison. At (3, 1) red is 120, green 60 and blue 36, which gives 0xFF783C24.
uint32_t Checker(uint32_t x, uint32_t y)
{
    return 0xFF000000u | (x * 40) << 16 | (y * 60) << 8 | (x + y) * 9;
}

class GraphicsFactory : public FakeDeviceTest
{
protected:
    void SetUp() override
    {
        FakeDeviceTest::SetUp();
        // The base fixture has to be ready first. A fatal failure in SetUp keeps the test body
        // from running.
        ASSERT_EQ(m_Manager.Init(ob::ShortString("profile1")), kResOk);
    }

    const Bytes& Texels(os::TextureHandle t) { return m_Fake.m_Textures[t].bytes; }

    // Image "img" (4 x 2 PNG, size unset), atlas "atlas" (8 x 8, size set) with "sub" inside it,
    // V2 "v2" and V1 "v1" records, "anim3" over "img" and "tex" (a packed PVR, 4 x 4).
    void LoadSample()
    {
        PackageLoader pkg(m_Dir.Path());
        pkg.Add(ImageDesc("Image", "img", "img.png"), {Png(4, 2, Checker)});
        pkg.Add(ImageDesc("Atlas", "atlas", "atlas.PNG", 8, 8), {Png(8, 8, Checker)});
        CImageAssetDesc sub = ImageDesc("Image", "sub", "");
        // The image has no file or data of its own; m_File2 names the atlas whose surface it uses.
        // An image naming an unregistered atlas is refused, so the atlas goes into the package
        // before it.
        sub.m_File2 = "atlas";
        pkg.Add(sub, {});
        pkg.Add(OldAnimRecord("AnimatedImage.2", "v2", "v2.png", 4, 2), {Png(4, 2, Checker)});
        pkg.Add(OldAnimRecord("AnimatedImage", "v1", "v1.png", 4, 2), {Png(4, 2, Checker)});
        CAnimImageAssetDescV3 anim3{kTypeAnimatedImage3, ob::ShortString("anim3"), ob::ShortString()};
        // The animation brings no pixels either: m_Image points to "img", and both end up on one
        // surface.
        anim3.m_Image = "img";
        pkg.Add(anim3, {});
        pkg.Add(ImageDesc("Image", "tex", "tex.PVRLZO"), {PackedPvr(4, 4, m_PvrTexels)});
        ASSERT_EQ(pkg.Load(m_Manager), kResOk) << m_Log.Text();
    }

    // Gives null for an unknown id, so use the result directly only for ids that are known to be
    // registered.
    CGraphicsFactory::TexturePtr Get(const char* id) { return m_Factory.GetImage(ob::ShortString(id)); }

    CResourceManager m_Manager;
    // Members are built in order and destroyed in reverse, so the factory starts after the manager
    // and is gone before it.
    CGraphicsFactory m_Factory;
    Bytes m_PvrTexels;
};

TEST_F(GraphicsFactory, PackagedImagesRegisterWithoutDecodingAndDecodeOnFirstUse)
{
    LoadSample();
    for (const char* id : {"img", "atlas", "sub", "v2", "v1", "anim3", "tex"})
        EXPECT_TRUE(m_Factory.IsLoaded(ob::ShortString(id))) << id;
    // Registration reads no more than sizes and formats. A texture created here would mean that
    // loading a package decodes its images.
    EXPECT_EQ(m_Fake.Count(RecordingRenderDevice::CallKind::CreateTexture), 0u);

    // Probed at registration: sizes and formats.
    EXPECT_EQ(Get("img")->m_Surface->m_Width, 4);
    EXPECT_EQ(Get("img")->m_Surface->m_Height, 2);
    EXPECT_EQ(Get("tex")->m_Desc->m_ImageSize.m_Width, 4);
    EXPECT_EQ(Get("tex")->m_Desc->m_InternalFormat, 1);
    // Shared surfaces and converted animations.
    EXPECT_EQ(Get("sub")->m_Surface, Get("atlas")->m_Surface);
    EXPECT_EQ(Get("anim3")->m_Surface, Get("img")->m_Surface);
    // Older animation records are turned into the AnimatedImage.3 form at registration, so later
    // code meets a single layout.
    ASSERT_NE(Get("v2")->m_AnimDesc, nullptr);
    EXPECT_EQ(Get("v2")->m_AnimDesc->m_Type, kTypeAnimatedImage3);
    EXPECT_EQ(Get("v2")->m_AnimDesc->m_Parts.m_Count, 2u);
    EXPECT_NE(Get("v1")->m_AnimDesc, nullptr);
    EXPECT_EQ(Get("missing"), nullptr);

    // The imagelib road and the PVR road.
    const os::TextureHandle img = Get("img")->m_Surface->GetTexture();
    ASSERT_NE(img, 0u);
    EXPECT_EQ(Texels(img), Bgra(4, 2, Checker));
    const os::TextureHandle tex = Get("tex")->m_Surface->GetTexture();
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(Texels(tex), m_PvrTexels);

    std::vector<ob::ShortString> names;
    // Names are appended, not replaced: "sub" adds its atlas, then "anim3" adds its image, and the
    // list holds both.
    EXPECT_EQ(m_Factory.CollectDependencies(names, ob::ShortString("sub")), kResOk);
    EXPECT_EQ(m_Factory.CollectDependencies(names, ob::ShortString("anim3")), kResOk);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], ob::ShortString("atlas"));
    EXPECT_EQ(names[1], ob::ShortString("img"));
    // An empty id and an unknown id give different codes.
    EXPECT_EQ(m_Factory.CollectDependencies(names, ob::ShortString()), kResWrongState);
    EXPECT_EQ(m_Factory.CollectDependencies(names, ob::ShortString("missing")), kResNotFound);
}

TEST_F(GraphicsFactory, RefusedAssets)
{
    LoadSample();
    // The same id again.
    auto* again = new CImageAssetDesc(ImageDesc("Image", "img", "img.png", 4, 2));
    EXPECT_EQ(m_Factory.OnNewResource(again, nullptr), kResDuplicate);

    // An atlas with two blocks, an image in a missing atlas, a type the factory does not serve.
    const Bytes png = Png(2, 2, Checker);
    auto* data = new CAssetData();
    data->m_Count = 2;
    // Both entries view the bytes of the local png, so they are marked as lent and png has to
    // outlive them.
    data->m_Buffers[0] = data->m_Buffers[1] = imagelib_fixtures::Block(png);
    data->m_Buffers[0].m_Kind = data->m_Buffers[1].m_Kind = ob::fs::kFileBufferLent;
    // An atlas must come with exactly one block of data; the second block is what gets this one
    // refused.
    EXPECT_EQ(m_Factory.OnNewResource(new CImageAssetDesc(ImageDesc("Atlas", "twice", "a.png")), data),
              kResNotFound);
    EXPECT_NE(m_Log.Text().find("CGraphicsFactory::OnNewResource called with invalid asset: twice"),
              std::string::npos);
    auto* orphan = new CImageAssetDesc(ImageDesc("Image", "orphan", ""));
    orphan->m_File2 = "no_atlas";
    EXPECT_EQ(m_Factory.OnNewResource(orphan, new CAssetData()), kResNotFound);
    EXPECT_EQ(m_Factory.OnNewResource(
                  new CCommonAssetDesc(kTypeFile, ob::ShortString("f"), ob::ShortString()), nullptr),
              kResNotFound);

    // A probe that finds 0 x 0.
    testing_support::ByteBuilder b;
    // A bare PVR header with no texels behind it: seven 4-byte fields, 16 zero bytes, the tag and
    // one more field make 28 + 16 + 4 + 4 = 52 bytes, the value of the first field.
    b.U32(52).U32(0).U32(0).U32(0).U32(5u).U32(0).U32(32).Zeros(16).Text("PVR!").U32(1);
    const Bytes zero = b.Take();
    data = new CAssetData();
    data->m_Count = 1;
    data->m_Buffers[0] = {zero.data(), uint32_t(zero.size()), ob::fs::kFileBufferLent};
    // The .pvr ending sends the block to the PVR probe. The header is well formed, so the refusal
    // comes from the empty size.
    EXPECT_EQ(m_Factory.OnNewResource(new CImageAssetDesc(ImageDesc("Image", "zero", "zero.pvr")), data),
              kResNotFound);
    EXPECT_NE(m_Log.Text().find("Invalid image: \"zero\""), std::string::npos) << m_Log.Text();
    // A refused asset leaves no entry behind under its id.
    for (const char* id : {"twice", "orphan", "zero"})
        EXPECT_FALSE(m_Factory.IsLoaded(ob::ShortString(id))) << id;
}

TEST_F(GraphicsFactory, ExtensionTest)
{
    struct Case
    {
        const char* file;
        bool pvr;
    };
    // The end of the name decides, in either case. "x.pvr\y.png" and "a.pvr.gz" contain the word
    // but end in something else, while the bare "pvr" counts even without a dot.
    const Case cases[] = {{"a.JPG", false}, {"a.PVRLZO", true}, {"b.lzo", true},         {"c.pvr", true},
                          {"pvr", true},    {"a.png", false},   {"x.pvr\\y.png", false}, {"a.pvr.gz", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsPvrFileName(ob::ShortString(c.file)), c.pvr) << c.file;
}

TEST_F(GraphicsFactory, EvictedAndReleasedTexturesReloadFromTheirPackage)
{
    LoadSample();
    CSurface* img = Get("img")->m_Surface;
    ASSERT_NE(img->GetTexture(), 0u);
    // The atlas's texture reaches the high mark: the older image is evicted.
    m_Factory.m_LowMark = 64;
    m_Factory.m_HighMark = 200;
    CSurface* atlas = Get("atlas")->m_Surface;
    ASSERT_NE(atlas->GetTexture(), 0u);
    EXPECT_EQ(img->m_Texture, 0u);
    // An evicted surface stays usable: GetTexture decodes the image again and uploads the same
    // pixels.
    const os::TextureHandle again = img->GetTexture();
    ASSERT_NE(again, 0u);
    EXPECT_EQ(Texels(again), Bgra(4, 2, Checker));

    // Marks this large keep eviction out of the way, so from here on textures vanish only through
    // the release calls.
    m_Factory.m_LowMark = 0x6000000;
    m_Factory.m_HighMark = 0x8000000;
    CSurface* target = m_Factory.CreateSurface(4, 4, true);
    ASSERT_NE(target, nullptr);
    // A render target gets its texture at creation, without a GetTexture call.
    ASSERT_NE(target->m_Texture, 0u);
    m_Factory.ReleaseRenderTargetTextures();
    EXPECT_EQ(target->m_Texture, 0u);
    // Ordinary images survive the release of the render targets; ReleaseAllTextures below takes
    // them as well.
    EXPECT_NE(img->m_Texture, 0u);
    m_Factory.ReleaseAllTextures();
    EXPECT_EQ(img->m_Texture, 0u);
    EXPECT_EQ(atlas->m_Texture, 0u);
    EXPECT_EQ(m_Factory.m_Total, 0u);
    EXPECT_EQ(Texels(img->GetTexture()), Bgra(4, 2, Checker));
    EXPECT_EQ(Texels(atlas->GetTexture()), Bgra(8, 8, Checker));
    const os::TextureHandle empty = target->GetTexture();
    ASSERT_NE(empty, 0u);
    // A render target has no package data to reload, so it returns cleared: 4 x 4 texels of 4 zero
    // bytes.
    EXPECT_EQ(Texels(empty), Bytes(4 * 4 * 4, 0));
}

TEST_F(GraphicsFactory, DecodedSizeOtherThanTheDescriptionsIsRefused)
{
    PackageLoader pkg(m_Dir.Path());
    // The description claims 8 x 8 but the PNG is 4 x 2. Loading the package still succeeds, and
    // the mismatch comes to light when the pixels are decoded.
    pkg.Add(ImageDesc("Image", "liar", "liar.png", 8, 8), {Png(4, 2, Checker)});
    ASSERT_EQ(pkg.Load(m_Manager), kResOk);
    CSurface* surface = Get("liar")->m_Surface;
    EXPECT_EQ(m_Factory.LoadSurfaceData(surface), kResNotFound);
    EXPECT_NE(m_Log.Text().find("Cannot load surface data with imagelib: \"liar\""), std::string::npos);
    EXPECT_EQ(m_Factory.LoadSurfaceData(nullptr), kResMissingData);
}

TEST_F(GraphicsFactory, ReleasedResourcesFreeTheirSurfacesAtTheNextUpdate)
{
    LoadSample();
    // The id is forgotten at once, so a second release finds nothing, although the surface itself
    // lives on through "anim3".
    EXPECT_EQ(m_Factory.ReleaseResource(ob::ShortString("img")), kResOk);
    EXPECT_EQ(m_Factory.ReleaseResource(ob::ShortString("img")), kResNotFound);
    // "anim3" still shares the surface.
    EXPECT_TRUE(m_Factory.ReleaseList().empty());
    EXPECT_EQ(m_Factory.ReleaseResource(ob::ShortString("anim3")), kResOk);
    // With its last user gone the surface is queued, not freed on the spot. Update empties the
    // queue.
    EXPECT_EQ(m_Factory.ReleaseList().size(), 1u);
    m_Factory.Update();
    EXPECT_TRUE(m_Factory.ReleaseList().empty());
}

TEST_F(GraphicsFactory, FrameGrids)
{
    uint32_t w = 0, h = 0;
    EXPECT_EQ(ob::graphics::ChooseFrameGrid(5, 10, 10, w, h), 1u);
    EXPECT_EQ(w, 10u);
    // One column of five frames with a one-pixel gap between neighbours: 5 x 10 + 4 = 54. A single
    // column needs no gap across.
    EXPECT_EQ(h, 54u);
    m_Fake.m_Caps = {32, 4096};
    // The device limits are remembered between calls, so each change of m_Caps needs this reset
    // before the grid is chosen again.
    ob::graphics::CSurface::ResetDeviceLimits();
    EXPECT_EQ(ob::graphics::ChooseFrameGrid(5, 10, 10, w, h), 1u);
    m_Fake.m_Caps = {4096, 40};
    ob::graphics::CSurface::ResetDeviceLimits();
    // A column 54 high does not fit into 40. Two columns need 2 x 10 + 1 = 21 across and three
    // rows 3 x 10 + 2 = 32 down.
    EXPECT_EQ(ob::graphics::ChooseFrameGrid(5, 10, 10, w, h), 2u); // 21 x 32
    m_Fake.m_Caps = {4096, 4096};
    ob::graphics::CSurface::ResetDeviceLimits();

    // 70 frames of 2 x 2, frame k filled with k: 64 parts and items, the first 64 frames copied.
    ob::misc::imagelib::DecodedImage image;
    ASSERT_TRUE(ob::misc::imagelib::AllocatePixels(image, 2, 2, 70));
    for (uint32_t k = 0; k < 70; ++k)
        for (uint32_t i = 0; i < 4; ++i)
            std::memcpy(image.m_Pixels.get() + (k * 4 + i) * 4, &k, 4);
    // Fewer delays than frames: item 0 gets 30, and item 63, far past the end of the list, gets
    // the last one, 40.
    image.m_Delays = {30, 40};
    CSurface* surface = ob::graphics::CreateSurfaceFromFrames(nullptr, image);
    ASSERT_NE(surface, nullptr);
    const auto* anim = dynamic_cast<const CAnimImageAssetDescV3*>(surface->m_Desc);
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->m_Parts.m_Count, 64u);
    EXPECT_EQ(anim->m_Sequence.m_ItemCount, 64);
    EXPECT_EQ(anim->m_Sequence.m_SequenceType, CXmlAnimSequence::kLoop);
    EXPECT_EQ(anim->m_Sequence.m_Items[0].m_Delay, 30);
    EXPECT_EQ(anim->m_Sequence.m_Items[63].m_Delay, 40);
    uint32_t gw = 0, gh = 0;
    // Asked for all 70 frames, not the 64 that are copied, because the surface size is chosen from
    // the full count.
    const uint32_t columns = ob::graphics::ChooseFrameGrid(70, 2, 2, gw, gh);
    EXPECT_EQ(surface->m_Width, gw);
    EXPECT_EQ(surface->m_Height, gh);
    const Bytes& texels = Texels(surface->m_Texture);
    for (uint32_t j : {0u, 1u, 63u})
    {
        // The cell pitch is 2 + 1 = 3 pixels, and the added 1 picks the second pixel of the frame
        // in both directions. Frame 1 in a grid of several columns is read at (4, 1).
        const uint32_t x = 3 * (j % columns) + 1, y = 3 * (j / columns) + 1;
        uint32_t value = 0;
        std::memcpy(&value, texels.data() + (size_t(y) * surface->m_Width + x) * 4, 4);
        EXPECT_EQ(value, j) << j;
    }
    // The surface was made by a free function, yet the factory keeps track of it.
    EXPECT_EQ(m_Factory.MadeSurfaces().size(), 1u);
}

TEST_F(GraphicsFactory, PackagingCompletesImageDescriptions)
{
    const Bytes png = Png(6, 3, Checker);
    struct Case
    {
        const char* type;
        uint32_t result;
    };
    for (const Case& c : {Case{"Image", kResOk}, Case{"Atlas", kResOk}, Case{"AnimatedImage.3", kResOk}})
    {
        std::unique_ptr<CXmlAssetDesc> desc(
            m_Factory.CreateAssetDesc(ob::ShortString("p"), ob::ShortString(), ob::ShortString(c.type)));
        ASSERT_TRUE(desc);
        desc->m_File = "p.png";
        auto* data = new CAssetData();
        data->m_Count = 1;
        data->m_Buffers[0] = {png.data(), uint32_t(png.size()), ob::fs::kFileBufferLent};
        EXPECT_EQ(m_Factory.PrepareDataForPackaginge(desc.get(), data, true), c.result) << c.type;
        // The data still belongs to the caller after packaging, so the test destroys it in each
        // round.
        data->Destroy(true);
        // Valid only while each type in the list creates a description derived from
        // CImageAssetDesc.
        auto* image = static_cast<CImageAssetDesc*>(desc.get());
        EXPECT_EQ(image->m_ImageSize.m_Width, 6) << c.type;
        EXPECT_EQ(image->m_ImageSize.m_Height, 3) << c.type;
        EXPECT_EQ(image->m_InternalFormat, 1) << c.type;
        EXPECT_EQ(image->m_Finished, 1u) << c.type;
    }
    // The older animated layouts are read from packages, never written from XML.
    std::unique_ptr<CXmlAssetDesc> old(
        m_Factory.CreateAssetDesc(ob::ShortString("o"), ob::ShortString(), kTypeAnimatedImage2));
    // The AnimatedImage.2 description can be created, but packaging refuses it, as it does a type
    // that is not an image.
    EXPECT_EQ(m_Factory.PrepareDataForPackaginge(old.get(), nullptr, true), kResNotFound);
    CCommonAssetDesc file(kTypeFile, ob::ShortString("f"), ob::ShortString());
    EXPECT_EQ(m_Factory.PrepareDataForPackaginge(&file, nullptr, true), kResNotFound);
}

} // namespace
