// The torch is taken where it is drawn (headless: SDL's offscreen driver on Mesa): a drag that
// begins on its opaque image at the torch's place on the screen grabs it, one beside it does not.

#include "Game/Hog/Hints/CHogHintTorchView.h"
#include "Game/Hog/tests/HogJudgeFixture.h"

#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/misc/anim/CImageObject.h"
#include "engine/res/CXmlAssetDesc.h"
#include "testing/ClipFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace ob::graphics;
using ob::ShortString;

// 100 x 100, its image filling it about the clip's centre.
const char* kTorchClip = R"(<?xml version="1.0" encoding="utf-8"?><Clip w="100" h="100">
<image id="pic" vis="true" p="50 50" py="-50 -50 50 -50 50 50 -50 50">
<kp t="0" p="50 50" py="-50 -50 50 -50 50 50 -50 50" c="-1"/><kp t="1000" p="50 50" py="-50 -50 50 -50 50 50 -50 50"/>
</image></Clip>)";

// 4 x 4 and opaque, resident on the device alone.
std::shared_ptr<CTexture> OpaqueImage()
{
    auto* surface = new CSurface(4, 4, 0);
    EXPECT_EQ(surface->CreateTexture(), 0u);
    const std::vector<uint32_t> pixels(16, 0xFFFF0000u);
    EXPECT_TRUE(surface->UploadPixels(pixels.data()));
    auto* desc = new ob::res::CImageAssetDesc();
    desc->m_Id = ShortString("torch_pixels");
    desc->m_InitialSize.m_Width = desc->m_LogicalSize.m_Width = desc->m_ImageSize.m_Width = 4;
    desc->m_InitialSize.m_Height = desc->m_LogicalSize.m_Height = desc->m_ImageSize.m_Height = 4;
    desc->m_TexRect = {0.0f, 0.0f, 1.0f, 1.0f};
    desc->m_Finished = 1;
    return std::make_shared<CTexture>(surface, desc, nullptr);
}

TEST(GlTorchDrag, ADragIsTakenOnTheTorchWhereItStandsOnTheScreen)
{
    testing_support::ClipWorld world;
    // Both looks of a torch that can be dragged: the first frame may already pass the show.
    world.Add(game::CHogHintTorchView::kShowClip, kTorchClip);
    world.Add(game::CHogHintTorchView::kIdleClip, kTorchClip);
    CD3D9Context& context = CD3D9Context::Instance();
    context.SetBackend(nullptr);
    auto renderer = std::make_unique<CRenderer>(context);
    renderer->m_Width = 64;
    renderer->m_Height = 64;
    renderer->SetSourceSize(64, 64);
    ASSERT_TRUE(renderer->InitGraphics());
    ASSERT_NE(context.m_Device, nullptr) << "no GL device";
    const std::shared_ptr<CTexture> image = OpaqueImage();
    {
        hog_test::CStandInWindow window;
        game::CHogHintView::ParamsT params;
        params.window = &window;
        game::CHogHintTorchView torch(params);
        ASSERT_EQ(torch.GetPhase(), game::CHogHintTorchView::kShow);
        // Where every frame puts it (this hint has no lifetime, so no frame is run): the screen's
        // centre.
        const ob::misc::IntVector at = torch.GetPosition();
        torch.GetTorchClip().SetPosition({static_cast<float>(at.x), static_cast<float>(at.y)});
        auto* pic = dynamic_cast<ob::misc::anim::CImageObject*>(torch.GetTorchClip().FindObject("pic"));
        ASSERT_NE(pic, nullptr);
        pic->SetImage(image);
        ASSERT_GT(at.x, 200);

        // Beside the torch, where its clip's own coordinates would lie: the drag goes to the scene.
        EXPECT_FALSE(torch.OnDragBegin({20, 20}));
        EXPECT_FALSE(torch.OnDragBegin({at.x + 70, at.y}));
        EXPECT_FALSE(torch.IsDragging());
        EXPECT_TRUE(torch.OnDragBegin({at.x + 30, at.y - 30}));
        EXPECT_TRUE(torch.IsDragging());
        EXPECT_TRUE(torch.OnDragMove({at.x + 130, at.y - 30}));
        EXPECT_EQ(torch.GetPosition().x, at.x + 100) << "it follows with its grab offset";
        pic->SetImage(nullptr);
    }
    renderer->ReleaseGraphics(false);
    renderer.reset();
    context.ReleaseDevice(true);
}

} // namespace
