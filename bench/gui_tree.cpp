// A frame of a widget tree against the same quads drawn directly. The tree: about 1,000 widgets,
// box widgets nested 8 levels deep with alternating horizontal and vertical layout, two children
// each, 512 image leaves; read from a template through the registry. A frame is SetSize (the
// layout), UpdateTree and Render. The baseline draws the same 512 images with the same transforms
// straight through the renderer. Both run in one process over the same device backend (the
// recording device, emptied every frame), in turn, so the figure is the GUI's own overhead; both
// must put the same vertices into the device.

#include "bench/Interleaved.h"
#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "os/recording_render_device.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace ob::graphics;
using namespace ob::gui;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kDepth = 9; // 8 levels of boxes above the leaves: 2^9 = 512 leaves

size_t g_Widgets = 0;

std::string TreeXml(int level)
{
    if (level == kDepth)
        return "<image_widget image=\"leaf\" flex=\"1\"/>";
    const char* orient = level % 2 == 0 ? "horizontal" : "vertical";
    std::string child = TreeXml(level + 1);
    return std::string("<box_widget flex=\"1\" orient=\"") + orient + "\">" + child + child + "</box_widget>";
}

struct World
{
    World()
    {
        CD3D9Context::Instance().SetBackend(&device);
        renderer = std::make_unique<CRenderer>(CD3D9Context::Instance());
        renderer->SetSourceSize(kWidth, kHeight);
        renderer->BeginFrame();
        texture = std::make_shared<CTexture>(new CSurface(32, 32, 0), nullptr, nullptr);
        texture->m_Surface->CreateTexture();
        CImage::SetImageSource([this](const ob::ShortString&) { return texture; });
        RegisterWidgetTypes();

        const std::string xml = "<?xml version=\"1.0\"?><root>" + TreeXml(0) + "</root>";
        document.ReadXml(xml.data(), xml.size());
        ob::core::CSettingsGroup* top = document.FindGroup(ob::ShortString("root"), true);
        root = ob::misc::MakeRef<CWidget>(ob::ShortString("root"), 0, 0);
        if (top != nullptr && top->GetFirstChild() != nullptr)
        {
            ob::misc::CRefPtr<CWidget> tree(
                WidgetTypeRegistry::Instance().CreateObject(ob::ShortString("box_widget")));
            tree->ReadTemplate(*top->GetFirstChild(), templates);
            root->AddChild(tree);
            tree->SetSize(kWidth, kHeight);
        }
        root->SetSize(kWidth, kHeight);
        Collect(*root);
    }
    ~World()
    {
        root.reset();
        CImage::SetImageSource(nullptr);
        texture.reset();
        renderer.reset();
        CD3D9Context::Instance().SetBackend(nullptr);
    }
    // The leaves' images and their absolute placements, for the baseline.
    void Collect(CBaseWidget& widget)
    {
        ++g_Widgets;
        if (auto* image = dynamic_cast<CImageWidget*>(&widget))
        {
            ob::misc::FloatMatrix at;
            const ob::misc::FloatVector p = image->GetAbsolutePosition(false);
            at.SetTranslation(static_cast<float>(static_cast<int>(p.x)),
                              static_cast<float>(static_cast<int>(p.y)));
            leaves.push_back({image->GetImage(), at});
        }
        for (const WidgetPtr& child : widget.GetChildren())
            Collect(*child);
    }

    os::RecordingRenderDevice device;
    std::unique_ptr<CRenderer> renderer;
    std::shared_ptr<CTexture> texture;
    ob::core::CSettingsGroup document;
    ob::core::CSettingsGroup templates;
    ob::misc::CRefPtr<CWidget> root;
    struct Leaf
    {
        CImage image;
        ob::misc::FloatMatrix at;
    };
    std::vector<Leaf> leaves;
};

World& TheWorld()
{
    static World world;
    return world;
}

// What reached the device in the frame just flushed: the set of quads drawn (the tree draws its
// leaves in an order of its own), each by its six vertices.
uint64_t DrawDigest(const os::RecordingRenderDevice& device)
{
    uint64_t digest = 0;
    for (const auto& draw : device.m_Draws)
        for (size_t q = 0; q + 6 <= draw.vertices.size(); q += 6)
            digest += bench::WordDigest(&draw.vertices[q], 6 * sizeof(os::RenderVertex));
    return digest;
}

void TreeFrame(World& w, int width)
{
    w.root->SetSize(width, kHeight);
    w.root->UpdateTree();
    w.root->Render(*w.renderer);
    w.renderer->Device().Flush();
}

void DirectFrame(World& w)
{
    for (const World::Leaf& leaf : w.leaves)
    {
        w.renderer->PushState();
        w.renderer->SetTransform(leaf.at);
        leaf.image.Draw(*w.renderer, leaf.image.m_DestRect, leaf.image.m_Transform);
        w.renderer->PopState();
    }
    w.renderer->Device().Flush();
}

} // namespace

int main(int argc, char** argv)
{
    bench::Comparisons runs(argc, argv);
    {
        World& w = TheWorld();
        if (w.leaves.size() != 512)
            runs.Fail("the tree did not build 512 leaves");
        else
        {
            int flip = 0;
            // Every frame alternates the width by a pixel, so the whole tree is laid out anew; the
            // frame checked is laid out at the width the direct draw's placements were taken at.
            bench::Side tree{"SetSize, UpdateTree, Render of the tree",
                             [&]() -> uint64_t
                             {
                                 TreeFrame(w, kWidth - (flip ^= 1));
                                 w.device.ClearRecord();
                                 return 0;
                             },
                             {},
                             {},
                             [&]
                             {
                                 TreeFrame(w, kWidth);
                                 const uint64_t digest = DrawDigest(w.device);
                                 w.device.ClearRecord();
                                 return digest;
                             }};
            bench::Side direct{"the 512 images drawn with their placements",
                               [&]() -> uint64_t
                               {
                                   DirectFrame(w);
                                   w.device.ClearRecord();
                                   return 0;
                               },
                               {},
                               {},
                               [&]
                               {
                                   DirectFrame(w);
                                   const uint64_t digest = DrawDigest(w.device);
                                   w.device.ClearRecord();
                                   return digest;
                               }};
            runs.Compare("widget tree frame, " + std::to_string(g_Widgets) + " widgets", tree, direct);
        }
    }
    return runs.ExitCode();
}
