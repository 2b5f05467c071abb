// The packager's road for the graphics assets: images and shaders packed from an XML list without a
// device, then alpha masks computed from the images of a loaded package.

#include "engine/graphics/CAlphamasksFactory.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CShadersFactory.h"
#include "engine/graphics/CTexture.h"
#include "engine/graphics/tests/GraphicsTestSupport.h"
#include "engine/res/ResultCodes.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"
#include "tools/packager/PackagerFactories.h"

#include <gtest/gtest.h>

namespace
{

using namespace ob::res;

// Walks the factories in list order and returns the first whose dynamic type is T or derives from
// it, or null when there is none. The pointer is borrowed: the unique_ptr in the vector still owns
// the factory.
template <typename T> T* FindFactory(const std::vector<std::unique_ptr<CResourceFactory>>& factories)
{
    for (const auto& f : factories)
        if (auto* t = dynamic_cast<T*>(f.get()))
            return t;
    return nullptr;
}

TEST(Packaging, ImagesShadersAndAlphamasksPackWithoutADevice)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "test.oblog");
    // The left two columns have alpha 0 and the right two are opaque, so the hit tests at the end
    // can tell the halves apart.
    const graphics_test::Bytes png =
        graphics_test::Png(4, 2, [](uint32_t x, uint32_t) { return x < 2 ? 0u : 0xFF102030u; });
    dir.Write("src/img.png", std::string(png.begin(), png.end()));
    dir.Write("src/empty.vert", "");
    dir.Write("src/red.frag", "#version 330 core\nout vec4 o;\nvoid main() { o = vec4(1.0); }\n");
    dir.Write("src/images.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<package name="images">
  <profile name="profile1"/>
  <asset id="img" type="Image"><Image id="profile1" file="img.png"/></asset>
  <asset id="red" type="Shader"><Shader id="profile1" vertex_src="empty.vert" fragment_src="red.frag"
      fragment_entry="main" fragment_version="ps_3_0"/></asset>
</package>)");
    dir.Write("src/masks.xml", R"(<?xml version="1.0"?><Alphamasks id="masks"><res id="img"/></Alphamasks>)");
    dir.Write("src/masks_list.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<package name="masks">
  <profile name="profile1"/>
  <asset id="masks" type="Alphamasks"><Alphamasks id="profile1" file="masks.xml"/></asset>
</package>)");

    CResourceManager manager;
    ASSERT_EQ(manager.Init(ob::ShortString("profile1")), kResOk);
    // Declared after the manager, so the factories are destroyed before it when the test leaves
    // its scope.
    const auto factories = ob::tools::CreatePackagerFactories();
    std::string error;
    ASSERT_TRUE(ob::tools::PackFromList(dir / "src/images.xml", dir / "out/images.pkg", "", error)) << error;
    // As the packager does for its --package arguments.
    ob::ShortString name;
    // The images must be loaded before the mask list is packed, because masks.xml names its image
    // only by the id "img".
    ASSERT_EQ(manager.RegisterPackageFile(ob::fs::CPath::FromUtf8(dir / "out/images.pkg"), name, true),
              kResOk);
    auto* graphics = FindFactory<CGraphicsFactory>(factories);
    ASSERT_NE(graphics, nullptr);
    auto image = graphics->GetImage(ob::ShortString("img"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->m_Desc->m_ImageSize.m_Width, 4);
    auto* shaders = FindFactory<CShadersFactory>(factories);
    ASSERT_NE(shaders, nullptr);
    // GetShader hands out a weak reference; lock() turns it into an owner that keeps the shader
    // alive for the checks below.
    auto shader = std::static_pointer_cast<ob::graphics::CD3D9Shader>(
        shaders->GetShader(ob::ShortString("red")).lock());
    ASSERT_TRUE(shader);
    // There is no device here, so the shader must load in a waiting state, with its description
    // from the XML already readable.
    EXPECT_TRUE(shader->IsWaitingForDevice());
    EXPECT_EQ(shader->m_PixelVersion, "ps_3_0");

    ASSERT_TRUE(ob::tools::PackFromList(dir / "src/masks_list.xml", dir / "out/masks.pkg", "", error))
        << error;
    ASSERT_EQ(manager.RegisterPackageFile(ob::fs::CPath::FromUtf8(dir / "out/masks.pkg"), name, true), kResOk)
        << log.Text();
    auto* masks = FindFactory<CAlphamasksFactory>(factories);
    ASSERT_NE(masks, nullptr);
    EXPECT_TRUE(masks->IsLoaded(ob::ShortString("masks")));
    // The image was released after its mask was made; a handle of the same id asks the mask.
    ob::graphics::CTexture probe(
        nullptr, new CImageAssetDesc(graphics_test::ImageDesc("Image", "img", "", 4, 2)), nullptr);
    // The probe has no surface, so the answer can come only from the stored mask: x = 0 lies in
    // the transparent half and gives 1, x = 3 lies in the opaque half and gives 2.
    EXPECT_EQ(masks->HitTest(&probe, 0, 1), 1);
    EXPECT_EQ(masks->HitTest(&probe, 3, 1), 2);
}

} // namespace
