// One frame of a drop manager with 200 icons in flight (the collect effects' update through the
// window's tree, then the window drawn) on the OpenGL device, headless with
// SDL_VIDEODRIVER=offscreen, against the renderer drawing the same 200 icon quads as image handles.
// The clock stands still mid-flight, so every frame does the same work. Target: wall at most 3.

#include "Game/Windows/Base/CWindow.h"
#include "Game/Windows/Rewards/CDropManager.h"
#include "bench/CountingRenderDevice.h"
#include "engine/core/CTimeSystem.h"
#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/res/CImageAssetDesc.h"
#include "os/gl_device.h"

#include "bench/Interleaved.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace
{

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kIcons = 200;

using namespace ob::graphics;

// Builds the input for both sides once and keeps it for the whole run. counting is bound to *gl in
// its initializer, so gl has to be declared first; members are destroyed in reverse order, so the
// device outlives the wrapper around it.
struct World
{
    std::unique_ptr<os::IRenderDevice> gl = os::CreateGlRenderDevice();
    bench::CountingDevice counting{*gl};
    std::unique_ptr<CRenderer> renderer;
    std::shared_ptr<CTexture> texture;
    ob::misc::CRefPtr<game::CWindow> window;
    std::unique_ptr<game::CDropManager> drops;
    ob::core::CTimeGroup* actions = nullptr;
    std::vector<FloatRect> rects; // the icons as drawn, for the baseline
    CImage icon;
    bool ok = false;

    World()
    {
        renderer = bench::MakeCountingRenderer(counting, kWidth, kHeight);
        // Without a device the constructor stops before any texture or window exists, and ok stays
        // false. The object still counts as constructed, so the destructor runs over the unfilled
        // members.
        if (CD3D9Context::Instance().m_Device == nullptr)
            return;
        auto* desc = new ob::res::CImageAssetDesc();
        desc->m_Id = ob::ShortString("img_wood");
        desc->m_InitialSize.m_Width = desc->m_LogicalSize.m_Width = desc->m_ImageSize.m_Width = 60;
        desc->m_InitialSize.m_Height = desc->m_LogicalSize.m_Height = desc->m_ImageSize.m_Height = 60;
        desc->m_TexRect = {0.0f, 0.0f, 1.0f, 1.0f};
        desc->m_Finished = 1;
        texture = std::make_shared<CTexture>(new CSurface(60, 60, 0), desc, nullptr);
        texture->m_Surface->CreateTexture();
        std::vector<uint32_t> pixels(60 * 60, 0x80C08040u);
        texture->m_Surface->UploadPixels(pixels.data());
        // The lambda ignores the id it is given, so whatever image is asked for resolves to the
        // one texture. It captures this, so the destructor has to take it out again.
        CImage::SetImageSource([this](const ob::ShortString&) { return texture; });

        ob::core::CTimeSystem& time = ob::core::CTimeSystem::Instance();
        actions = time.FindTimeGroup("qe_actions");
        if (actions == nullptr)
            actions = time.CreateTimeGroup("qe_actions");
        actions->m_Time = 1000;

        window = ob::misc::MakeRef<game::CWindow>();
        window->SetSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
        drops = std::make_unique<game::CDropManager>();
        drops->SetWindow(window.get());
        const game::CDropEntry wood(game::CGameResource("wood", 1), drops.get());
        // The start corners are scattered but repeatable: i = 30 gives 1110 % 964 = 146 and 1590 %
        // 708 = 174. The 60 taken off each modulus leaves room for a whole icon, so each one
        // starts inside the window.
        for (int i = 0; i < kIcons; ++i)
            drops->FlyIntoWindow(
                {static_cast<float>((i * 37) % (kWidth - 60)), static_cast<float>((i * 53) % (kHeight - 60))},
                {40.0f, 40.0f}, wood, window.get());
        // Mid-flight for good: the move and the scale run, nothing finishes.
        actions->m_Time = 1150;
        // The flights began at 1000 on this clock, which now reads 1150. The update has to come
        // before the loop, which copies the positions and sizes it leaves behind.
        window->UpdateTree();
        for (const auto& item : drops->FlyingItems())
        {
            const ob::misc::FloatVector p = item->GetPosition();
            rects.push_back({p.x, p.y, item->m_Icon.m_DestRect.width, item->m_Icon.m_DestRect.height});
            icon.m_Scale = item->m_Icon.m_Scale;
        }
        icon.SetImage(texture);
        // The baseline draws one image object 200 times and changes only the rect, so the first
        // item's scale stands for all.
        icon.m_Scale = drops->FlyingItems().front()->m_Icon.m_Scale;
        // A flight that had already ended would leave the two sides with unequal work, so any
        // count but 200 is a failed setup.
        ok = drops->FlyingItems().size() == static_cast<size_t>(kIcons);
    }
    ~World()
    {
        // The manager was given the window's raw pointer, so it goes first. The image source is
        // cleared while the world it captures still exists, and the renderer goes before the
        // context gives up its backend; counting and gl follow after this body.
        drops.reset();
        window.reset();
        CImage::SetImageSource(nullptr);
        texture.reset();
        renderer.reset();
        CD3D9Context::Instance().SetBackend(nullptr);
    }
};

void DrawDropFrame(World& world)
{
    CRenderer& renderer = *world.renderer;
    renderer.BeginFrame();
    world.window->UpdateTree();
    world.window->Render(renderer);
    renderer.Device().Flush();
    renderer.Device().Present();
}

void DrawQuadsFrame(World& world)
{
    CRenderer& renderer = *world.renderer;
    const ob::misc::FloatMatrix identity;
    renderer.BeginFrame();
    for (const FloatRect& rect : world.rects)
        world.icon.Draw(renderer, rect, identity);
    renderer.Device().Flush();
    renderer.Device().Present();
}

} // namespace

int main(int argc, char** argv)
{
    bench::Comparisons runs(argc, argv);
    {
        World world;
        if (!world.ok)
            runs.Fail("no GL device (set SDL_VIDEODRIVER=offscreen without a display)");
        else
        {
            bench::Side ours{"drop manager frame: 200 collect effects updated, the window drawn",
                             [&]() -> uint64_t
                             {
                                 DrawDropFrame(world);
                                 return kIcons;
                             }};
            bench::Side base{"renderer: the same 200 icon quads as image handles",
                             [&]() -> uint64_t
                             {
                                 // rects has one entry per flying item, so once ok is true this
                                 // side also reports 200, the same as kIcons.
                                 DrawQuadsFrame(world);
                                 return world.rects.size();
                             }};
            runs.Compare("drop flights, 200 icons", ours, base, {.wall = 3.0, .cpu = 0, .showCpu = true});
        }
    }
    return runs.ExitCode();
}
