// A frame of a widget tree against the same quads drawn directly. The tree: about 1,000 widgets,
// box widgets nested 8 levels deep with alternating horizontal and vertical layout, two children
// each, 512 image leaves; read from a template through the registry. A frame is SetSize (the
// layout), UpdateTree and Render. The baseline draws the same 512 images with the same transforms
// straight through the renderer. Both run in one process over the same device backend (the
// recording device, emptied every frame), so the figure is the GUI's own overhead.

#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "os/recording_render_device.h"

#include <benchmark/benchmark.h>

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

double g_TreeSeconds = 0;
double g_DirectSeconds = 0;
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
    void EndFrame()
    {
        renderer->Device().Flush();
        device.ClearRecord();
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

void BM_WidgetTree(benchmark::State& state)
{
    World& w = TheWorld();
    if (w.leaves.size() != 512)
    {
        state.SkipWithError("the tree did not build 512 leaves");
        return;
    }
    int flip = 0;
    for (auto _ : state)
    {
        // Alternate by a pixel so every frame lays the whole tree out anew.
        w.root->SetSize(kWidth - (flip ^= 1), kHeight);
        w.root->UpdateTree();
        w.root->Render(*w.renderer);
        w.EndFrame();
    }
    state.counters["widgets"] = static_cast<double>(g_Widgets);
}

void BM_DirectDraw(benchmark::State& state)
{
    World& w = TheWorld();
    for (auto _ : state)
    {
        for (const World::Leaf& leaf : w.leaves)
        {
            w.renderer->PushState();
            w.renderer->SetTransform(leaf.at);
            leaf.image.Draw(*w.renderer, leaf.image.m_DestRect, leaf.image.m_Transform);
            w.renderer->PopState();
        }
        w.EndFrame();
    }
}

class Ratio : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            const double perFrame = run.GetAdjustedRealTime();
            if (run.benchmark_name().rfind("BM_WidgetTree", 0) == 0)
                g_TreeSeconds = perFrame;
            else if (run.benchmark_name().rfind("BM_DirectDraw", 0) == 0)
                g_DirectSeconds = perFrame;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

BENCHMARK(BM_WidgetTree)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_DirectDraw)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Ratio reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (g_TreeSeconds > 0 && g_DirectSeconds > 0)
        std::printf("tree frame / direct draw time: %.2f (%.1f us against %.1f us, %zu widgets)\n",
                    g_TreeSeconds / g_DirectSeconds, g_TreeSeconds, g_DirectSeconds, g_Widgets);
    return 0;
}
