#pragma once
// The event map objects' world: the running-event fixture (loopback server, recording seams) with
// a schedule whose running event the test makes, the event level written by the scene builder and
// loaded with its own loader, the engine's time on a fake clock, and recorders for the event map
// windows and the event screen's messages.

#include "Game/Events/Map/EventMapObjects.h"
#include "Game/Events/Running/tests/RunningFixture.h"
#include "Game/Services/EventMapWindows.h"

#include "engine/fs/CPath.h"
#include "qe/CLevelLoader.h"
#include "qe/CScene.h"
#include "qe/SceneObjects.h"
#include "testing/GameWorldClock.h"
#include "testing/MapSceneBuilder.h"

namespace event_map_test
{

using game_test::MapObject;

class RecordingEventMapWindows : public game::IEventMapWindows
{
public:
    void OpenEnergyHouseInfo() override { log.push_back("energy house info"); }
    void OpenEntityInfo(int entityIndex, std::function<void(int)> onClosed) override
    {
        log.push_back("entity info " + std::to_string(entityIndex));
        close = std::move(onClosed);
    }

    void QueueStageComplete(const game::CFund& reward, int stage, std::function<void(int)> onClosed) override
    {
        log.push_back("stage complete " + std::to_string(stage));
        stageRewards.push_back(reward);
        closeStage = std::move(onClosed);
    }

    std::vector<std::string> log;
    std::function<void(int)> close;
    std::vector<game::CFund> stageRewards;
    std::function<void(int)> closeStage;
};

// The loaded scene as the running event's entities see it.
using testing_support::LoadedEventScene;

// The screen's messages on top of the running fixture's recorder.
class MessageEventScreen : public testing_support::RecordingEventScreen
{
public:
    void ShowMessage(const std::u16string& message) override { messages.push_back(message); }
    game::CWindow* GetEventWindow() override { return eventWindow; }
    std::vector<std::u16string> messages;
    game::CWindow* eventWindow = nullptr;
};

class EventMapTest : public running_test::RunningTest
{
protected:
    void SetUp() override
    {
        RunningTest::SetUp();
        game::RegisterEventMapTypes();
        MakeSchedule();
        m_Scene = &m_Builder.Scene("event_scene");
    }
    void TearDown() override
    {
        if (m_Event)
            m_Event->SetScene(nullptr);
        m_Level.reset();
        m_Event.reset();
        if (m_Schedule)
            m_Schedule->SetCurrentEventForTests(nullptr);
        RunningTest::TearDown();
    }

    // The running event from the start reply's "data"; then the level with the scene's objects.
    void Start(const std::string& dataJson)
    {
        m_Event = MakeEvent(dataJson);
        m_Schedule->SetCurrentEventForTests(m_Event);
        m_Builder.Write(m_Dir / "levels", "event_level");
        m_Loader = std::make_unique<qe::CLevelLoader>(ob::fs::CPath::FromUtf8(m_Dir / "levels"));
        ASSERT_TRUE(m_Loader->LoadLevel(ob::ShortString("event_level")));
        m_Level = m_Loader->CreateLevel(m_Event.get(), m_Event.get());
        ASSERT_NE(m_Level, nullptr);
        m_QeScene = m_Level->FindScene(ob::ShortString("event_scene"));
        ASSERT_NE(m_QeScene, nullptr);
        m_Event->SetScene(std::make_shared<LoadedEventScene>(*m_QeScene));
    }
    template <typename T> T& Object(const char* name)
    {
        auto* object = dynamic_cast<T*>(m_QeScene->FindObject(ob::ShortString(name)));
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    static bool Hidden(const qe::CSceneObject* object) { return object == nullptr || object->IsHidden(); }
    // Frames of the engine's clock, every object of the scene updated each.
    void Run(int ms)
    {
        for (int passed = 0; passed < ms; passed += 16)
        {
            m_Time.Frame();
            m_QeScene->Update();
        }
    }

    game_test::CWorldTime m_Time;
    game_test::CMapSceneBuilder m_Builder;
    game_test::MapScene* m_Scene = nullptr;
    std::shared_ptr<RecordingEventMapWindows> m_MapWindows = std::make_shared<RecordingEventMapWindows>();
    game::CScopedService<game::IEventMapWindows> m_MapWindowsService{m_MapWindows};
    std::shared_ptr<MessageEventScreen> m_MessageScreen = std::make_shared<MessageEventScreen>();
    game::CScopedService<game::IEventScreen> m_MessageScreenService{m_MessageScreen};
    std::shared_ptr<game::CStandardEvent> m_Event;
    std::unique_ptr<qe::CLevelLoader> m_Loader;
    std::unique_ptr<qe::CLevel> m_Level;
    qe::CScene* m_QeScene = nullptr;
};

} // namespace event_map_test
