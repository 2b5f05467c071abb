// One frame of a hidden-object round's window, `game::CHogWindow::Update` through the window's widget
// tree as the frame loop runs it, in a text round over 200 scene objects with a fenrik hint view in
// flight and its marks shown, against drawing the same scene alone through the renderer on the
// OpenGL device (headless with SDL_VIDEODRIVER=offscreen), through present and the wait for the GPU.
// The update should cost at most a quarter of the drawing: target ratio 0.25. Both sides report the
// number of scene objects.
//
// The engine clock is a fake one that stands still while the sides are measured, so the flight and
// the marks stay as the warm-up left them, every frame doing the same work.
//
// The glass case draws a scene of 200 groups (each a probe "object") through the magnifying glass
// as the scene view's custom renderer, its lens over 20 of them, each of which is drawn in pieces
// around the lens, against drawing the same scene alone: target ratio 1.5.

#include "Game/Data/CMasterParser.h"
#include "Game/Data/DescriptionImage.h"
#include "Game/Data/DescriptionsConverter.h"
#include "Game/Data/StaticDataParsers.h"
#include "Game/Hog/CHogDifficultySettings.h"
#include "Game/Hog/CHogHintButton.h"
#include "Game/Hog/CHogView.h"
#include "Game/Hog/CHogViewSingleScene.h"
#include "Game/Hog/CQuestSceneView.h"
#include "Game/Hog/Hints/CHogHintFenrikView.h"
#include "Game/Hog/Hints/CHogHintGlassView.h"
#include "Game/Hog/Hints/HogHints.h"
#include "Game/Hog/HogHudWidgets.h"
#include "Game/Hog/Windows/CHogWindow.h"
#include "Game/Hog/Windows/HogRound.h"
#include "Game/State/Classes/CHogState.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Common/GameCreators.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "bench/BenchFiles.h"
#include "bench/Interleaved.h"
#include "engine/core/CTimeSystem.h"
#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CRenderer.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "engine/misc/anim/CClipObject.h"
#include "engine/misc/anim/ClipServices.h"
#include "engine/misc/anim/ParticleXml.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CClipsFactory.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CParticlesFactory.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/CXmlAssetDesc.h"
#include "engine/res/ResultCodes.h"
#include "os/clock.h"
#include "os/gl_device.h"
#include "qe/CScene.h"
#include "testing/MapProbe.h"
#include "testing/MapSceneBuilder.h"
#include "tools/packager/PackageBuilder.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{

// The window is wider than the 2048 x 1536 scenes built below; the two heights are the same.
constexpr int kWidth = 2732;
constexpr int kHeight = 1536;
constexpr int kObjects = 200;
// Used twice: as the number of objects the round hides, and as the number the glass's lens must
// cover.
constexpr int kTargets = 20;

using namespace ob::graphics;
using ob::ShortString;

// Makes the parent folders first, so callers can name files in folders that do not exist yet. The
// temporary stream closes at the end of its statement, so the file is written out before the next
// step reads it.
void WriteFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Wraps a string as loaded file data, for factories that are fed without a package. The bytes are
// copied because the string may be a temporary of the caller.
ob::res::CAssetData* HeapAssetData(const std::string& bytes)
{
    auto* data = new ob::res::CAssetData();
    // The spare byte keeps the allocation non-empty for an empty string; it is not counted in the
    // size recorded below.
    auto* copy = new uint8_t[bytes.size() + 1];
    std::memcpy(copy, bytes.data(), bytes.size());
    // The tag tells how the buffer was allocated and has to match the new[] above.
    data->m_Buffers[0] = {copy, static_cast<uint32_t>(bytes.size()), ob::fs::kFileBufferHeapArray};
    data->m_Count = 1;
    return data;
}

// Hands an asset straight to its factory, bypassing the resource manager and packages. The
// description names a file such as hint_show_area.xml, but the contents come from memory. Returns
// false when the factory does not accept it.
bool AddAsset(ob::res::CResourceFactory& factory, const char* type, const char* id, const std::string& xml)
{
    auto* desc = new ob::res::CCommonAssetDesc(ShortString(type), ShortString(id), ShortString("p"));
    desc->ReleaseProfile();
    desc->m_File.Assign((std::string(id) + ".xml").c_str());
    return factory.OnNewResource(desc, HeapAssetData(xml)) == ob::res::kResOk;
}

// 200 probes of 40 x 40 on a grid over the 2048 x 1536 scene, each a hidden object of difficulty 0.
void WriteLevel(const bench::TempFolder& folder)
{
    game_test::CMapSceneBuilder builder;
    game_test::MapScene& scene = builder.Scene("hogb", 0);
    scene.m_Width = 2048;
    scene.m_Height = 1536;
    // Column i % 20, row i / 20. Object 47 is in column 7, row 2, at (732, 340); the last one,
    // 199, is at (1884, 1320) and ends at (1924, 1360), inside the scene. GlassWorld repeats these
    // positions, and its lens is placed by the same arithmetic.
    for (int i = 0; i < kObjects; ++i)
        scene.Add(game_test::MapProbe("0_obj_" + std::to_string(i), 60.0f + 96.0f * (i % 20),
                                      60.0f + 140.0f * (i / 20), 40, 40));
    builder.Write(folder / "levels", "hogb");
}

// The window's widgets, as the GUI file that PackLayout packs. Two ids tie it to Open: the clip
// hint_show_area, which must be registered as an asset before the window is made, and
// hint_button_1, which Open looks up and presses.
std::string HogWindowLayout()
{
    return "<?xml version=\"1.0\"?><GUI><widget id=\"hog_window\">"
           "<clip_widget id=\"progress_clip\" clip=\"hint_show_area\"/>"
           "<label_widget id=\"hidden_objects_count\"/><label_widget id=\"time_label\"/>"
           "<label_widget id=\"score_label\"/><box_widget id=\"close\"/><box_widget id=\"complete\"/>"
           "<box_widget id=\"buttons_glow1\"/><box_widget id=\"buttons_glow2\"/>"
           "<box_widget id=\"buttons_panel\" y=\"1400\"><hog_hint_button id=\"hint_button_1\"/></box_widget>"
           "</widget>"
           "<hog_hint_button id=\"hint_button\"><box_widget id=\"count_image\"/>"
           "<label_widget id=\"count_label\"/><button_widget id=\"buy_button\"/>"
           "<box_widget id=\"timer_image\"/><label_widget id=\"timer_label\"/></hog_hint_button></GUI>";
}

// The text round and all it stands on. Open installs several process-wide objects (clock source,
// graphics backend, level loader, current parser, services) that point at members here, and the
// destructor takes them back. It therefore runs its course even after an Open that failed halfway.
struct World
{
    explicit World(const bench::TempFolder& folder) : m_Folder(folder) {}

    // Builds the round from the outside in: clock and device, widget types, packed layout, clips
    // and particles, level, descriptions, then the window, which needs all of them. It stops with
    // false at the first step found to fail, and main then skips the comparison.
    bool Open()
    {
        // The fake clock goes in before the first Step, so the time system starts from fake time
        // and real time does not enter the round.
        os::EngineClock().SetSource(&m_Clock);
        ob::core::CTimeSystem::Instance().Step();
        CD3D9Context& context = CD3D9Context::Instance();
        context.SetBackend(gl.get());
        renderer = std::make_unique<CRenderer>(context);
        // The size is set before InitGraphics, which creates the device at that size.
        renderer->m_Width = kWidth;
        renderer->m_Height = kHeight;
        renderer->SetSourceSize(kWidth, kHeight);
        renderer->InitGraphics();
        if (context.m_Device == nullptr)
            return false;
        game::SetWindowEnvironment({{}, [] { return ob::misc::IntVector{kWidth, kHeight}; }, {}});

        ob::gui::RegisterWidgetTypes();
        // Fills the creator table that the loop below reads, so it has to come first. The two game
        // widget types are then registered beside the engine's own.
        game::ProvideHogCreators();
        for (const char* type : {"hog_hint_button", "gui_hog_panel_list_widget"})
            ob::gui::WidgetTypeRegistry::Instance().Register(
                ShortString(type), ob::gui::WidgetCreator(game::CGameCreators::Instance().Widget(type)));
        game_test::RegisterMapProbe();
        if (manager.Init(ShortString("profile1")) != ob::res::kResOk || !PackLayout())
            return false;

        // The services come before the clip and particle assets that are loaded with their help.
        ob::misc::anim::RegisterClipServices();
        ob::res::RegisterParticleServices();
        // The clip moves 10 units over a 100,000 time-unit track, so it is still near its start
        // when the measuring begins.
        if (!AddAsset(clips, "Clip", "hint_show_area",
                      "<?xml version=\"1.0\"?><Clip w=\"90\" h=\"90\"><image id=\"pic\" vis=\"true\">"
                      "<kp t=\"0\" p=\"0 0\" itpl=\"true\"/><kp t=\"100000\" p=\"10 0\"/></image></Clip>"))
            return false;
        for (const char* name : {"f02_hint_tail_smoke", "f02_hint_tail_smoke2", "f02_hint_tail_sparcs"})
            if (!AddAsset(particles, "ParticlesSystem", name,
                          "<?xml version=\"1.0\"?><particle emission=\"200\" life_time_max=\"600\" "
                          "life_time_min=\"400\" flags=\"2048\" max_life_particles=\"200\"/>"))
                return false;

        // The level is on disk before the loader is pointed at its folder. Its name, hogb, is the
        // quest_scene_id in the descriptions and the hogId passed to the window; the three must
        // agree.
        WriteLevel(m_Folder);
        game::ResetQuestLevelLoader(ob::fs::CPath::FromUtf8(m_Folder / "levels"));
        WriteFile(m_Folder / "descriptions/round.xml",
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?><round><NEW_HOG_TASK_GROUP>"
                  "<NEW_HOG _id=\"hogb\" quest_scene_id=\"hogb\"><objects_score obj_easy=\"10\"/></NEW_HOG>"
                  "</NEW_HOG_TASK_GROUP><NEW_HINT_ADDITIONAL_INFO _id=\"hint_fenrik\">"
                  "<attribute id=\"obj_count\"><level num=\"0\" val=\"6\"/></attribute>"
                  "</NEW_HINT_ADDITIONAL_INFO></round>");
        std::vector<uint8_t> image;
        std::string error;
        if (!game::ConvertDescriptionsToBytes({m_Folder / "descriptions"}, image, error))
            return false;
        master = game::BuildStaticDataParsers();
        // The parsers get their data before they are made current, and the fenrik hint is created
        // only after that.
        master->SetImage(game::DescriptionImage::FromBytes(std::move(image)));
        game::CMasterParser::SetCurrent(master.get());
        fenrik = std::make_unique<game::CHogHintFenrik>();

        // The three counts are equal, so whichever of them is picked, 20 objects are hidden and
        // none are left visible. The difficulty shares put all 100 on the first entry, since the
        // level has objects of difficulty 0 only.
        settings.hidden_objects_counts_distribution = {{0, {kTargets, kTargets, kTargets}}};
        settings.visible_objects_counts_distribution = {{0, {0, 0, 0}}};
        settings.obj_difficulties_distribution = {{0, {100, 0, 0, 0}}, {1, {100, 0, 0, 0}}};
        state.SetPlayMode(game::kHogPlayAdventure);
        state.m_Mode.Set(0);
        // The arguments carry plain pointers to members of this struct, so state, settings and
        // fenrik must outlive the window. They are declared before it, and the destructor drops
        // the window first.
        game::HogWindowArgs args;
        args.hogId = ShortString("hogb");
        args.state = &state;
        args.settings = &settings;
        args.friendHint = fenrik.get();
        window = ob::misc::MakeRef<game::CHogWindow>(args);
        window->Show();

        // Play starts on the 4th frame; then the fenrik flies until it has marked a few objects.
        for (int i = 0; i < 5; ++i)
            Frame(16);
        // Null when the layout has no such widget or when it was created as another type, for
        // instance because its creator was not registered.
        auto* button = dynamic_cast<game::CHogHintButton*>(game::FindChildWidget(*window, "hint_button_1"));
        if (button == nullptr)
            return false;
        // Stands in for a click: the window gets the event its button would send. No active hint
        // afterwards means the press started nothing.
        window->OnEvent("pressed", button);
        if (!window->GetActiveHint())
            return false;
        auto* flight = dynamic_cast<game::CHogHintFenrikView*>(window->GetActiveHint().get());
        // Steps of 4 ms, at most 2,000 of them, so a flight that never marks two objects gives up
        // after 8 seconds of fake time instead of looping for ever.
        for (int i = 0; i < 2000 && flight != nullptr && flight->IsFlying() && flight->GetMarks().size() < 2;
             ++i)
            Frame(4);
        // The flight must still be going with exactly two marks. A step that took the count from 1
        // to 3 would end the loop but fail here, which keeps the measured state the same from run
        // to run.
        return flight != nullptr && flight->IsFlying() && flight->GetMarks().size() == 2;
    }
    // Undoes Open. The window goes first, while the parsers, loader and services it was built with
    // are still in place. The renderer goes before the backend is cleared, and the clock source is
    // cleared last, because m_Clock is about to be destroyed with the other members.
    ~World()
    {
        window = nullptr;
        game::CMasterParser::SetCurrent(nullptr);
        // Back to the relative folder levels; the temporary one is gone once the run ends.
        game::ResetQuestLevelLoader(ob::fs::CPath(u"levels"));
        ob::res::CClipsFactory::SetClipServices({});
        ob::res::CParticlesFactory::SetParticleServices({});
        game::SetWindowEnvironment({});
        renderer.reset();
        CD3D9Context::Instance().SetBackend(nullptr);
        ob::core::CTimeSystem::Instance().Step();
        os::EngineClock().SetSource(nullptr);
    }

    // Packs the layout and its templates and registers the package with the manager, so the window
    // loads its GUI as a resource. The profile name profile1 must be the same here, in the Gui
    // description and in the manager's Init.
    bool PackLayout()
    {
        WriteFile(m_Folder / "gui/hog_window.xml", HogWindowLayout());
        WriteFile(m_Folder / "gui/hog_window_t.xml",
                  "<?xml version=\"1.0\"?><GUITemplates><button_template id=\"hog_hint_fenrik_button\" "
                  "image=\"img_fenrik\"/></GUITemplates>");
        ob::tools::PackageBuilder builder("hog_window", {"profile1"});
        std::string error;
        // The package is written only if the asset was added, and registered only if both worked.
        if (!builder.AddAssetFromXml("hog_window", "Gui",
                                     "<?xml version=\"1.0\"?><Gui id=\"profile1\" file=\"hog_window.xml\" "
                                     "templates_file=\"hog_window_t.xml\"/>",
                                     m_Folder / "gui", error) ||
            !builder.WriteFile(m_Folder / "hog_window.pkg", error))
            return false;
        ShortString name;
        return manager.RegisterPackageFile(ob::fs::CPath::FromUtf8(m_Folder / "hog_window.pkg"), name,
                                           true) == ob::res::kResOk;
    }

    // The order matters: the clock moves, the time system takes the new time over, and then the
    // widgets update with it. With 0 ms the tree is still updated in full, but no time passes.
    void Frame(int32_t ms)
    {
        m_Clock.Advance(static_cast<uint64_t>(ms));
        ob::core::CTimeSystem::Instance().Step();
        window->UpdateTree();
    }

    // The measured update. Passing 0 keeps the flight and its two marks as Open left them, however
    // often the comparison calls it.
    uint64_t UpdateFrame()
    {
        Frame(0);
        return static_cast<uint64_t>(kObjects);
    }
    uint64_t DrawFrame()
    {
        renderer->BeginFrame();
        // Draws the scene view alone, without the window's other widgets, so the update is set
        // against the scene's cost only.
        window->GetView()->Draw(*renderer);
        renderer->Device().Present();
        return static_cast<uint64_t>(kObjects);
    }

    const bench::TempFolder& m_Folder;
    os::FakeClock m_Clock{10000};
    // Declared before the renderer and so destroyed after it.
    std::unique_ptr<os::IRenderDevice> gl = os::CreateGlRenderDevice();
    std::unique_ptr<CRenderer> renderer;
    ob::res::CResourceManager manager;
    ob::res::CGuiFactory gui;
    ob::res::CClipsFactory clips;
    ob::res::CParticlesFactory particles;
    std::unique_ptr<game::CMasterParser> master;
    std::unique_ptr<game::CHogHintFenrik> fenrik;
    game::CHogDifficultySettings settings;
    game::CHogState state{nullptr, ShortString("hogb")};
    ob::misc::CRefPtr<game::CHogWindow> window;
};

// The glass case: the level "hogg" of 200 groups whose "object" is a 40 x 40 probe, on the grid of
// the round's level.
struct GlassWorld
{
    // Keeps a reference to the folder, which main declares before either world so that it outlives
    // both.
    explicit GlassWorld(const bench::TempFolder& folder) : m_Folder(folder) {}

    // Needs no window, layout or descriptions: a scene view, a clip for the glass and the glass
    // itself are enough.
    bool Open()
    {
        os::EngineClock().SetSource(&m_Clock);
        ob::core::CTimeSystem::Instance().Step();
        CD3D9Context& context = CD3D9Context::Instance();
        context.SetBackend(gl.get());
        renderer = std::make_unique<CRenderer>(context);
        renderer->m_Width = kWidth;
        renderer->m_Height = kHeight;
        renderer->SetSourceSize(kWidth, kHeight);
        renderer->InitGraphics();
        if (context.m_Device == nullptr)
            return false;
        game_test::RegisterMapProbe();
        ob::misc::anim::RegisterClipServices();
        // An 800 x 800 glass whose lens, centred on it, spans 5 x 4 cells of the grid at the view's zoom.
        const std::string quad = "py=\"-310 -280 310 -280 310 280 -310 280\"";
        // The quad reaches 310 to each side and 280 up and down from (400, 400), so it covers x 90
        // to 710 and y 120 to 680. Both key points hold the same position and quad, so the lens
        // does not change while it is measured.
        if (!AddAsset(clips, "Clip", "glass_upgr_1",
                      "<?xml version=\"1.0\"?><Clip w=\"800\" h=\"800\"><image id=\"glass\" vis=\"true\" "
                      "p=\"400 400\" " +
                          quad + "><kp t=\"0\" p=\"400 400\" " + quad + "/><kp t=\"100000\" p=\"400 400\" " +
                          quad + "/></image></Clip>"))
            return false;

        game_test::CMapSceneBuilder builder;
        game_test::MapScene& scene = builder.Scene("hogg", 0);
        scene.m_Width = 2048;
        scene.m_Height = 1536;
        // Here the named scene object is a group and the probe is its child, where the round's
        // level uses bare probes.
        for (int i = 0; i < kObjects; ++i)
            scene.Add(game_test::MapObject::Group("0_obj_" + std::to_string(i))
                          .Child(game_test::MapProbe("object", 60.0f + 96.0f * (i % 20),
                                                     60.0f + 140.0f * (i / 20), 40, 40)));
        builder.Write(m_Folder / "levels", "hogg");
        game::ResetQuestLevelLoader(ob::fs::CPath::FromUtf8(m_Folder / "levels"));
        view = std::make_unique<game::CHogViewSingleScene>(
            ShortString("hogg"), false,
            ob::misc::FloatVector{static_cast<float>(kWidth), static_cast<float>(kHeight)});
        // Without a scene there is nothing to look the objects up in, so this has to be checked
        // before the loop below.
        if (view->GetScene() == nullptr)
            return false;

        game::CHogHintView::ParamsT params;
        // A borrowed pointer: the view must outlive the glass, and the destructor resets them in
        // that order.
        params.sceneView = view.get();
        for (int i = 0; i < kObjects; ++i)
            params.roundObjects.push_back(
                view->GetScene()->FindObject(ShortString("0_obj_" + std::to_string(i))));
        glass = std::make_unique<game::CHogHintGlassView>(params);
        // One update sizes the lens by the camera's zoom; the glass lives on while measured.
        glass->m_Lifetime = game::CHogHintView::kNoTimer;
        glass->Update();
        // The lens over columns 5 to 9 and rows 3 to 6 of the grid.
        const ob::misc::FloatVector centre =
            view->SceneToScreenF({60.0f + 96.0f * 7 + 20, 60.0f + 140.0f * 4.5f + 20});
        // The centre in scene units is (752, 710): column 7 is the middle of 5 to 9, 4.5 is the
        // middle of rows 3 to 6, and 20 is half a probe. The cast drops the fraction of the screen
        // position.
        glass->MoveTo({static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y)});
        // Five columns by four rows make the 20 expected. Any other count means the lens is not
        // where the comparison assumes, and Open fails.
        return glass->GetShineCount() == static_cast<size_t>(kTargets);
    }
    ~GlassWorld()
    {
        glass.reset();
        view.reset();
        game::ResetQuestLevelLoader(ob::fs::CPath(u"levels"));
        ob::res::CClipsFactory::SetClipServices({});
        renderer.reset();
        CD3D9Context::Instance().SetBackend(nullptr);
        ob::core::CTimeSystem::Instance().Step();
        os::EngineClock().SetSource(nullptr);
    }

    // One frame through present. The custom renderer is set on every call because both sides share
    // this view and run in turn; null gives the plain scene.
    uint64_t Draw(bool throughGlass)
    {
        view->SetCustomRenderer(throughGlass ? glass.get() : nullptr);
        renderer->BeginFrame();
        view->Draw(*renderer);
        renderer->Device().Present();
        return static_cast<uint64_t>(kObjects);
    }

    const bench::TempFolder& m_Folder;
    // A clock of its own, starting at the same fake time as the round's.
    os::FakeClock m_Clock{10000};
    std::unique_ptr<os::IRenderDevice> gl = os::CreateGlRenderDevice();
    std::unique_ptr<CRenderer> renderer;
    ob::res::CClipsFactory clips;
    std::unique_ptr<game::CHogViewSingleScene> view;
    std::unique_ptr<game::CHogHintGlassView> glass;
};

} // namespace

int main(int argc, char** argv)
{
    bench::Comparisons runs(argc, argv);
    bench::TempFolder folder("hog_round_frame");
    {
        // The block ends the round's world before the glass's opens. Both install themselves in
        // the same process-wide clock, context, loader and clip services, so their lifetimes must
        // not overlap.
        World world(folder);
        if (!world.Open())
            runs.Fail("no GL device, or the round did not open with its fenrik in flight (set "
                      "SDL_VIDEODRIVER=offscreen without a display)");
        else
        {
            bench::Side ours{"CHogWindow::Update, 200 objects, a fenrik in flight",
                             [&] { return world.UpdateFrame(); }};
            bench::Side base{"drawing the same scene, to Present", [&] { return world.DrawFrame(); }};
            runs.Compare("hidden-object frame: update against drawing", ours, base,
                         {.wall = 0.25, .cpu = 0.25});
        }
    }
    {
        // Opened even when the round's case failed, so one run reports on both.
        GlassWorld world(folder);
        if (!world.Open())
            runs.Fail("no GL device, or the glass's lens does not lie over 20 objects");
        else
        {
            bench::Side ours{"the scene through the glass, its lens over 20 of 200 objects",
                             [&] { return world.Draw(true); }};
            bench::Side base{"drawing the same scene alone, to Present", [&] { return world.Draw(false); }};
            runs.Compare("hidden-object frame: the glass's draw against the scene's", ours, base,
                         {.wall = 1.5, .cpu = 1.5});
        }
    }
    return runs.ExitCode();
}
