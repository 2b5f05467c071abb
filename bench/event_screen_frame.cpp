// One frame of the event screen: the events schedule's update with the standard event running
// (its tick, the clients' polls, the countdowns) plus the event window's update (its HUD, drops and
// the event scene's update), over a scene of 50 entity places (four bound to entities, two of them
// highlighted because the event's resources cover their level), four hidden-object places and the
// energy house; against updating the same scene alone. Target: the frame costs at most 1.5 times
// the scene's update. Both sides report the number of scene objects the scene went over.

#include "Game/Events/CEventClient.h"
#include "Game/Events/CTimeClient.h"
#include "Game/Events/Map/CStandardEntityPlace.h"
#include "Game/Events/Map/EventMapObjects.h"
#include "Game/Events/Running/CEventsSchedule.h"
#include "Game/Events/Running/CStandardEvent.h"
#include "Game/Events/Windows/CEventWindow.h"
#include "Game/Events/Windows/EventsWindowsServices.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "bench/BenchFiles.h"
#include "bench/Interleaved.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/core/CTimeSystem.h"
#include "engine/fs/CPath.h"
#include "qe/CLevelLoader.h"
#include "qe/CScene.h"
#include "testing/EventsRunningRecorders.h"
#include "testing/MapSceneBuilder.h"

#include <json/reader.h>

#include <cstdio>
#include <memory>
#include <string>

namespace
{

constexpr int kEntityPlaces = 50;

using game_test::MapObject;

// The entity costs decide the highlights the world checks later: a tree needs 5 eventfire, a stone
// 500, and the start data grants 100.
const char kEventFile[] = R"(<?xml version="1.0" encoding="utf-8"?>
<standard_event id="harvest" name="Harvest" level="event_level" scene="event_scene">
  <hogs><hog id="barn"/><hog id="mill"/><hog id="well"/><hog id="forge"/></hogs>
  <checkpoints><checkpoint id="100"/><checkpoint id="300"/><checkpoint id="600"/></checkpoints>
  <entities>
    <entity id="tree"><Level id="1" rate="0"><requirements><Resource id="eventfire" value="5"/></requirements></Level></entity>
    <entity id="stone"><Level id="1" rate="0"><requirements><Resource id="eventfire" value="500"/></requirements></Level></entity>
  </entities>
</standard_event>
)";

// Entities in slots 0 to 3: two trees the 100 eventfire pay for, two stones they do not.
const char kStartData[] = R"({"score": 150, "resources": {"eventfire": 100, "energy": 3},
  "entities": {"1": {"slot": 0, "id": "tree"}, "2": {"slot": 1, "id": "tree"},
               "3": {"slot": 2, "id": "stone"}, "4": {"slot": 3, "id": "stone"}},
  "hogs": {"A": {"slot": 0, "id": "barn"}, "B": {"slot": 1, "id": "mill"},
           "C": {"slot": 2, "id": "well"}, "D": {"slot": 3, "id": "forge"}},
  "resourceHouses": {"energy": {"tick_value": 1, "max_value": 20, "tick_time": 600, "time_end": 0}}})";

// The number in a name is the slot plus one: index 0 gives tree_1, which the start data puts in
// slot 0. From index 4 on no entity is bound, and index 4 itself gives place_5.
std::string PlaceName(int index)
{
    static const char* const kBound[] = {"tree_1", "tree_2", "stone_3", "stone_4"};
    return index < 4 ? kBound[index] : "place_" + std::to_string(index + 1);
}

// Writes the level that the loader reads back, so it has to run before LoadLevel. The scene and
// level names must match the attributes in the event XML and the ids the world looks up.
void WriteLevel(const bench::TempFolder& folder)
{
    game_test::CMapSceneBuilder builder;
    game_test::MapScene& scene = builder.Scene("event_scene");
    scene.Add(MapObject::Group("arrow_layer"))
        .Add(MapObject::Group("hog_icons")
                 .Child(MapObject::Area("shape", 0, 0, 5, 5))
                 .Child(MapObject::Area("text", 0, 0, 5, 5)));
    // Ten places to a row, 40 apart, with rows 60 apart; the integer division picks the row. i =
    // 37 lands at x = 280, y = 180.
    for (int i = 0; i < kEntityPlaces; ++i)
    {
        const std::string name = PlaceName(i);
        const float x = 40.0f * static_cast<float>(i % 10);
        const float y = 60.0f * static_cast<float>(i / 10);
        // Three clips have fixed names, while the start, loop and end clips carry the group's own
        // name as a prefix, for example tree_1_start.
        scene.Add(MapObject::Group(name, "standard_entity_place")
                      .Child(MapObject::Clip("clip", "", x, y))
                      .Child(MapObject::Clip("show_clip", "", x, y))
                      .Child(MapObject::Clip("hide_clip", "", x, y))
                      .Child(MapObject::Clip(name + "_start", "", x, y))
                      .Child(MapObject::Clip(name + "_loop", "", x, y))
                      .Child(MapObject::Clip(name + "_end", "", x, y))
                      .Child(MapObject::Area("center_area", x, y, 10, 10)));
    }
    // Numbered like the entity places: the start data has barn in slot 0, so its place is barn_1.
    // The places step by 60, so forge_4 has its icon at x = 680 and its arrow at 685.
    const char* const hogs[] = {"barn_1", "mill_2", "well_3", "forge_4"};
    for (int i = 0; i < 4; ++i)
        scene.Add(MapObject::Group(hogs[i], "event_hog_place")
                      .Child(MapObject::Area("icon", 500.0f + 60.0f * static_cast<float>(i), 400, 10, 10))
                      .Child(MapObject::Clip("arrow", "", 505.0f + 60.0f * static_cast<float>(i), 380)));
    scene.Add(MapObject::Group("house", "event_energy_house")
                  .Child(MapObject::Area("center", 795, 95, 10, 10))
                  .Child(MapObject::Clip("building_idle", "", 800, 100))
                  .Child(MapObject::Clip("building_working", "", 800, 100))
                  .Child(MapObject::Clip("building_boosted", "", 800, 100))
                  .Child(MapObject::Clip("bubble_idle", "", 800, 60))
                  .Child(MapObject::Clip("bubble_appear", "", 800, 60))
                  .Child(MapObject::Image("progress_back", "", 800, 150, 104, 14))
                  .Child(MapObject::Image("progress_bar", "", 800, 150, 100, 10))
                  .Child(MapObject::Image("progress_front", "", 800, 150, 104, 14)));
    builder.Write(folder / "levels", "event_level");
}

// Member order matters: the clients come first because the schedule and the event are constructed
// with them, and so they are destroyed last. scene is only borrowed from level and must not be
// used once level is reset.
struct World
{
    // Nothing listens there: the running event sends nothing on its own in these frames.
    game::CTimeClient timeClient{"http://127.0.0.1:9/entry.php"};
    game::CEventClient eventClient{"http://127.0.0.1:9/entry.php"};
    std::unique_ptr<game::CEventsSchedule> schedule;
    std::unique_ptr<qe::CLevelLoader> loader;
    std::shared_ptr<game::CStandardEvent> event;
    std::unique_ptr<qe::CLevel> level;
    qe::CScene* scene = nullptr;
    ob::misc::CRefPtr<game::CEventWindow> window;
    int highlighted = 0;
    bool ok = false;

    // The steps depend on their order: level files before the loader, the event before the level
    // that takes it, the scene before the window. A step that fails returns early and leaves ok
    // false.
    explicit World(const bench::TempFolder& folder)
    {
        game::RegisterEventMapTypes();
        game::SetWindowEnvironment({[] { return 16; }, [] { return ob::misc::IntVector{1366, 768}; }, {}});
        game::InstallEventsWindowsServices();
        WriteLevel(folder);
        schedule =
            std::make_unique<game::CEventsSchedule>(timeClient, eventClient, folder / "events", false,
                                                    [](const game::EventScheduleEntry&) { return true; });

        auto document = ob::core::CSettingsGroup::MakeEmpty();
        Json::Value data;
        std::string errors;
        const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
        // sizeof counts the closing zero byte of each array, hence the minus one for both texts.
        if (!document->ReadXml(kEventFile, sizeof kEventFile - 1) ||
            !reader->parse(kStartData, kStartData + sizeof kStartData - 1, &data, &errors))
            return;
        event = std::make_shared<game::CStandardEvent>(*document->GetFirstChild(), data, "harvest_1",
                                                       eventClient);
        schedule->SetCurrentEventForTests(event);

        loader = std::make_unique<qe::CLevelLoader>(ob::fs::CPath::FromUtf8(folder / "levels"));
        if (!loader->LoadLevel(ob::ShortString("event_level")))
            return;
        // The event is passed for both arguments, so it has to exist before the level and outlive
        // it.
        level = loader->CreateLevel(event.get(), event.get());
        scene = level != nullptr ? level->FindScene(ob::ShortString("event_scene")) : nullptr;
        if (scene == nullptr)
            return;
        event->SetScene(std::make_shared<testing_support::LoadedEventScene>(*scene));
        event->SetIdle(true);
        // Runs once the event has its scene, and before the window opens and the highlights are
        // counted.
        for (game::CStandardEventEntity* entity : event->GetEntities())
            entity->Refresh();
        window = game::CEventWindow::Open(event);
        if (!window)
            return;
        // The scene also holds the hog places, the house and plain groups; the cast yields null
        // for those and they are skipped.
        for (qe::CSceneObject* object : scene->Objects())
            if (auto* place = dynamic_cast<game::CStandardEntityPlace*>(object))
                highlighted += place->GetHighlight() != game::CStandardEntityPlace::kHighlightNone ? 1 : 0;
        // 100 eventfire covers the 5 of each tree but not the 500 of each stone, so two of the
        // four bound places are highlighted. Any other number means the scene is not the one to be
        // measured.
        ok = highlighted == 2;
    }
    // The window goes first, then the event drops its wrapper around *scene before level frees
    // that scene, and level goes before the event it was created with. The check on event covers a
    // constructor that returned before making it.
    ~World()
    {
        window = nullptr;
        if (event)
            event->SetScene(nullptr);
        level.reset();
        event.reset();
        if (schedule)
            schedule->SetCurrentEventForTests(nullptr);
        schedule.reset();
        game::SetWindowEnvironment({});
    }

    // The clock steps first, so the schedule and the window both work with this frame's time.
    // There is no direct scene update here because the window's update already includes it.
    uint64_t EventFrame()
    {
        ob::core::CTimeSystem::Instance().Step();
        schedule->Update();
        window->Update();
        return scene->Objects().size();
    }
    // Steps the clock too, so that cost falls on both sides and the scene sees time pass in
    // either.
    uint64_t SceneFrame()
    {
        ob::core::CTimeSystem::Instance().Step();
        scene->Update();
        return scene->Objects().size();
    }
};

} // namespace

int main(int argc, char** argv)
{
    bench::Comparisons runs(argc, argv);
    // Declared outside the inner block so that the world, whose loader and schedule were given
    // paths in this folder, is destroyed before it.
    bench::TempFolder folder("event_screen_frame");
    {
        World world(folder);
        if (!world.ok)
            runs.Fail(
                "the event screen did not come up (level, event or window), or its highlights differ from 2");
        else
        {
            bench::Side ours{"events schedule and event window updates, 50 entity places",
                             [&] { return world.EventFrame(); }};
            bench::Side base{"the same scene's update alone", [&] { return world.SceneFrame(); }};
            runs.Compare("event screen frame: schedule and window against the scene", ours, base,
                         {.wall = 1.5, .cpu = 1.5});
        }
    }
    return runs.ExitCode();
}
