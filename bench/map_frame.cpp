// One frame of the map model's update, `game::CMapBase::Update` with 300 buildings in 4 clusters
// (each with a progress bar, its arrow shown again whenever it has faded out, so fades and delays
// are always running), against drawing the same scene alone through the renderer on the OpenGL
// device (headless with SDL_VIDEODRIVER=offscreen), through present and the wait for the GPU. The
// update should cost at most a quarter of the drawing: target ratio 0.25. Both sides report the
// number of buildings they went over.

#include "Game/Map/Building.h"
#include "Game/Map/CMap.h"
#include "Game/Map/MapMinigames.h"
#include "Game/State/Classes/CMapState.h"
#include "bench/BenchFiles.h"
#include "bench/Interleaved.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/core/CTimeSystem.h"
#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CRenderer.h"
#include "os/gl_device.h"
#include "testing/MapProbe.h"
#include "testing/MapSceneBuilder.h"

#include <cstdio>
#include <memory>
#include <string>

namespace
{

constexpr int kWidth = 1366;
constexpr int kHeight = 768;
constexpr int kBuildings = 300;
constexpr int kClusters = 4;

using namespace ob::graphics;

// 4 clusters side by side, 75 buildings in each on a grid, and the layers and prototype they use.
std::string WriteLevel(const bench::TempFolder& folder)
{
    game_test::CMapSceneBuilder builder;
    game_test::MapScene& scene = builder.Scene("map", 1);
    scene.Add(game_test::MapObject::Group("arrow_layer"))
        .Add(game_test::MapObject::Group("house_progressbar_layer"))
        .Add(game_test::MapObject::Group("progress_bar").Child(game_test::MapProbe("bar", 0, 0, 40, 8)));
    std::string buildings;
    for (int i = 0; i < kBuildings; ++i)
    {
        const int cluster = i % kClusters;
        const int slot = i / kClusters;
        const float x = 340.0f * cluster + 20 + 40.0f * (slot % 8);
        const float y = 40.0f + 70.0f * (slot / 8);
        const std::string name = "house_" + std::to_string(i);
        game_test::MapBuildingParts parts;
        parts.m_Progress = true;
        scene.Add(game_test::MapBuilding(name, "House", x, y, parts));
        buildings += "<House id=\"" + name + "\"/>";
    }
    for (int c = 0; c < kClusters; ++c)
        scene.Add(game_test::MapCluster("cluster_" + std::to_string(c), 340.0f * c, 0, 340, kHeight, false));
    builder.Write(folder / "levels");
    return "<?xml version=\"1.0\"?><Map><S><Buildings>" + buildings + "</Buildings></S></Map>";
}

struct World
{
    std::unique_ptr<os::IRenderDevice> gl = os::CreateGlRenderDevice();
    std::unique_ptr<CRenderer> renderer;
    ob::core::SettingsGroupPtr config = ob::core::CSettingsGroup::MakeEmpty();
    game::CMapState state{nullptr, ob::ShortString()};
    std::unique_ptr<game::CMap> map;
    bool ok = false;

    explicit World(const bench::TempFolder& folder)
    {
        CD3D9Context& context = CD3D9Context::Instance();
        context.SetBackend(gl.get());
        renderer = std::make_unique<CRenderer>(context);
        renderer->m_Width = kWidth;
        renderer->m_Height = kHeight;
        renderer->SetSourceSize(kWidth, kHeight);
        renderer->InitGraphics();
        if (context.m_Device == nullptr)
            return;

        game::RegisterMapModelTypes();
        game::RegisterMapModelMinigames();
        game_test::RegisterMapProbe();
        const std::string mapXml = WriteLevel(folder);
        if (!config->ReadXml(mapXml.data(), mapXml.size()))
            return;
        for (int c = 0; c < kClusters; ++c)
            state.GetClusterState(ob::ShortString(("cluster_" + std::to_string(c)).c_str()))
                .m_Enabled.Set(true);
        game::MapOptions options;
        options.m_LevelsFolder = ob::fs::CPath::FromUtf8(folder / "levels");
        options.m_Config = config.get();
        map = std::make_unique<game::CMap>(options);
        map->BindBuildings(config->FindGroup(ob::ShortString("Map")), &state);
        if (map->GetHouses().size() != static_cast<size_t>(kBuildings))
            return;
        map->Update(); // the clones enter the scene
        for (game::Building* house : map->GetHouses())
        {
            house->ShowEnabled(false);
            house->ShowWorking(true);
            if (house->GetProgressBar() != nullptr)
                house->GetProgressBar()->m_Flags = 0;
        }
        ok = true;
    }
    ~World()
    {
        map.reset();
        renderer.reset();
        CD3D9Context::Instance().SetBackend(nullptr);
    }

    uint64_t UpdateFrame()
    {
        ob::core::CTimeSystem::Instance().Step();
        map->Update();
        for (game::Building* house : map->GetHouses())
            if (!house->IsArrowActionRunning())
                house->ShowArrow();
        return map->GetHouses().size();
    }
    uint64_t DrawFrame()
    {
        renderer->BeginFrame();
        map->GetMapScene()->Draw(*renderer);
        renderer->Device().Present();
        return map->GetHouses().size();
    }
};

} // namespace

int main(int argc, char** argv)
{
    bench::Comparisons runs(argc, argv);
    bench::TempFolder folder("map_frame");
    {
        World world(folder);
        if (!world.ok)
            runs.Fail("no GL device or no map (set SDL_VIDEODRIVER=offscreen without a display)");
        else
        {
            bench::Side ours{"CMapBase::Update, 300 buildings", [&] { return world.UpdateFrame(); }};
            bench::Side base{"drawing the same scene, to Present", [&] { return world.DrawFrame(); }};
            runs.Compare("map frame: update against drawing", ours, base, {.wall = 0.25, .cpu = 0.25});
        }
    }
    qe::CMinigameRegistry::Instance().Clear();
    return runs.ExitCode();
}
