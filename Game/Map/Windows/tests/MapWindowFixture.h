#pragma once
// The map window tests' world: the building kinds' world (clocks, funds, the scene's prototypes) on a
// 2048 x 1536 map seen through a 1024 x 768 screen (cover zoom 0.5), the "map_window" and
// "house_info_widget_pc" templates, a recording audio manager, quit request and close handling, a
// private internet monitor, and the recording stand-ins of everything the window ticks, all writing
// to one journal.

#include "Game/Map/CHouse.h"
#include "Game/Map/Windows/CHouseWidget.h"
#include "Game/Map/Windows/CMapCamera.h"
#include "Game/Map/Windows/CMapWindow.h"
#include "Game/Map/tests/MapKindsFixture.h"
#include "Game/Services/SessionSettings.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Session/CInternetMonitor.h"
#include "Game/Windows/Session/SessionEngine.h"

#include "engine/gui/WidgetTypeRegistry.h"
#include "testing/MapWindowRecorders.h"

#include "testing/PressWidget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace map_window_test
{

using map_test::MapBuilding;
using map_test::MapCluster;
using map_test::MapObject;

class RecordingAudio : public ob::sound::CBaseAudioManager
{
public:
    explicit RecordingAudio(game_test::CMapWindowJournal& journal) : m_Journal(journal) {}
    int32_t PlaySound(const ob::ShortString& name, float, float, int32_t, int32_t, float) override
    {
        m_Journal.Note(std::string("play ") + name.c_str());
        return 0;
    }
    void StopAll(float) override { m_Journal.Note("stop all"); }

private:
    game_test::CMapWindowJournal& m_Journal;
};

class RecordingSettings : public game::ISessionSettings
{
public:
    explicit RecordingSettings(game_test::CMapWindowJournal& journal) : m_Journal(journal) {}
    float GetSoundVolume() override { return 0.5f; }
    void SetSoundVolume(float) override {}
    float GetMusicVolume() override { return 0.5f; }
    void SetMusicVolume(float) override {}
    bool GetScreenMode() override { return false; }
    void SetScreenMode(bool) override {}
    void ApplyScreenMode(bool) override {}
    void RunCloseHandling() override { m_Journal.Note("close handling"); }
    std::string GetPlayerGuid() override { return "guid"; }
    std::string GetLocalVersion() override { return "1"; }

private:
    game_test::CMapWindowJournal& m_Journal;
};

class MapWindowTest : public map_test::MapKindsTest
{
protected:
    static constexpr int kScreenW = 1024;
    static constexpr int kScreenH = 768;

    void SetUp() override
    {
        MapKindsTest::SetUp();
        ob::gui::RegisterWidgetTypes();
        // The game's plain widget, which keeps its parts where the template puts them.
        ob::gui::WidgetTypeRegistry::Instance().Register(
            ob::ShortString("widget"),
            ob::gui::WidgetCreator([] { return new ob::gui::CWidget(ob::ShortString(), 0, 0); }));
        game::SetWindowEnvironment({nullptr,
                                    [] {
                                        return ob::misc::IntVector{kScreenW, kScreenH};
                                    },
                                    [this](const ob::gui::WindowPtr& window) { m_Roots.push_back(window); }});
        game::SetSessionEngine({[this] { return &m_Audio; }, [this] { Journal().Note("quit"); }});
        MapScene().m_Width = 2048;
        MapScene().m_Height = 1536;
        MapScene().Add(MapCluster("cluster_02", 1500, 1000, 100, 100));
        ASSERT_TRUE(m_Clips.AddGui("map_window", Layout(), Styles()));
        ASSERT_TRUE(m_Clips.AddGui(game::CHouseWidget::kTemplate, HousePanelLayout(), Styles()));
    }
    void TearDown() override
    {
        m_Window.reset();
        game::SetSessionEngine({});
        game::SetWindowEnvironment({});
    }

    // The "map_window" template the test reads.
    virtual std::string Layout() const { return MapWindowLayout(); }

    static std::string Styles()
    {
        return "<?xml version=\"1.0\"?><GUITemplates><button_template id=\"b\"/></GUITemplates>";
    }
    static std::string Button(const char* id)
    {
        return std::string("<button_widget id=\"") + id + "\" button_template=\"b\"/>";
    }
    static std::string MapWindowLayout()
    {
        return "<?xml version=\"1.0\"?><GUI><window id=\"map_window\">" + Button("add_gems") +
               Button("show_cheats") +
               "<box_widget id=\"two_pc\" x=\"10\" y=\"700\"/>"
               "<box_widget id=\"one\"/><box_widget id=\"quests\"/><box_widget id=\"right_panel\"/>"
               "<box_widget id=\"collection_button\"/>"
               "</window></GUI>";
    }
    // A button of a place and size of its own, so that a player's press lands on it.
    static std::string PlacedButton(const char* id, int x)
    {
        return std::string("<button_widget id=\"") + id + "\" button_template=\"b\" x=\"" +
               std::to_string(x) + "\" y=\"0\" width=\"45\" height=\"30\"/>";
    }
    // One option of the panel. The panel lays its options out side by side and each option its parts,
    // as the game's own template does: four options of 100 fit its 420.
    static std::string Option(const char* id, const std::string& parts)
    {
        return std::string("<widget id=\"") + id + "\" width=\"100\" height=\"100\">" + parts + "</widget>";
    }
    static std::string HousePanelLayout()
    {
        return std::string("<?xml version=\"1.0\"?><GUI><widget id=\"house_info_widget_pc\" width=\"420\" "
                           "height=\"120\">") +
               Option("collect_widget",
                      "<label_widget id=\"info_value\"/>" + PlacedButton("collect_wood", 0)) +
               Option("boost_widget", "<label_widget id=\"info_value\"/><box_widget id=\"crystal\"/>" +
                                          PlacedButton("boost_button", 0)) +
               Option("upgrade_widget", PlacedButton("upgrade_button", 0) +
                                            PlacedButton("upgrade_button_red", 45) +
                                            "<box_widget id=\"upgrade_button_arrow\"/>") +
               Option("unlock_widget", PlacedButton("unlock_button", 0)) +
               "<image_widget id=\"unlock_button_icon\"/></widget></GUI>";
    }

    game_test::CMapWindowJournal& Journal() { return m_Services.m_Journal; }

    // Writes the level and opens the window over the test's map state.
    void Open()
    {
        m_Window.reset();
        m_Builder.Write(m_Dir / "levels");
        game::MapWindowOptions options;
        options.m_Map = Options();
        options.m_MapState = &m_State;
        options.m_Monitor = &m_Monitor;
        m_Window = ob::misc::CRefPtr<game::CMapWindow>(new game::CMapWindow(std::move(options)));
        // Clips play only once their resources are in.
        for (qe::CSceneObject* object : m_Window->GetMap()->GetMapScene()->Objects())
            while (!object->LoadResources())
            {
            }
    }
    // One frame: the clocks, the monitor's queued changes, then the window's tree.
    void WindowFrame()
    {
        m_Time.Frame();
        m_Monitor.DispatchChanges();
        m_Window->UpdateTree();
    }
    void WindowFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            WindowFrame();
    }

    game_test::CMapWindowServices m_Services;
    RecordingAudio m_Audio{m_Services.m_Journal};
    std::shared_ptr<RecordingSettings> m_Settings = std::make_shared<RecordingSettings>(m_Services.m_Journal);
    game::CScopedService<game::ISessionSettings> m_SettingsService{m_Settings};
    std::atomic<bool> m_Online{true};
    game::CInternetMonitor m_Monitor{
        [this](const std::string&, const std::string&, std::vector<os::StreamAddress>& out)
        {
            if (!m_Online)
                return false;
            return os::ResolveStreamHost("127.0.0.1", "80", out);
        },
        std::chrono::milliseconds(5)};
    ob::misc::CRefPtr<game::CMapWindow> m_Window;
    std::vector<ob::gui::WindowPtr> m_Roots;
};

} // namespace map_window_test
