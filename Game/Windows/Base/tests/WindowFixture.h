#pragma once
// The game window tests' world: frames driven by hand (the frame step and the "qe_actions" time
// advance together), a 1024 x 768 screen, a recorded root window, effect settings set by the test,
// recording tutorial and session stand-ins, and GUI assets packed from XML.

#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/CWindow.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "engine/core/CTimeSystem.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/ResultCodes.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"
#include "testing/WindowsRecordingServices.h"
#include "tools/packager/PackageBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace window_test
{

// A game window built in code: an engine-sized window with the game template steps applied to an
// element holding the given attributes.
class TestWindow : public game::CWindow
{
public:
    explicit TestWindow(const char* name,
                        std::initializer_list<std::pair<const char*, const char*>> attributes = {})
    {
        ob::core::CSettingsGroup element;
        element.AddAttribute(ob::ShortString("id"), name);
        for (const auto& [key, value] : attributes)
            element.AddAttribute(ob::ShortString(key), value);
        ReadTemplate(element, ob::core::CSettingsGroup::s_Empty);
        SetSize(200.0f, 100.0f);
    }
    void Close() override
    {
        ++closeCalls;
        CWindow::Close();
    }
    int closeCalls = 0;
};

using TestWindowPtr = ob::misc::CRefPtr<TestWindow>;

// The design's screen (2048 x 1536) for a scope, where a test reads what a player sees on the
// sample's templates.
struct DesignScreen
{
    static constexpr ob::misc::IntVector kSize{2048, 1536};
    DesignScreen() { game::SetWindowEnvironment({{}, [] { return kSize; }, {}}); }
    ~DesignScreen() { game::SetWindowEnvironment({}); }
};

class WindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ob::gui::RegisterWidgetTypes();
        game::CServiceRegistry::Instance().Clear();
        game::SetWindowEnvironment({[this] { return m_Step; },
                                    [] {
                                        return ob::misc::IntVector{1024, 768};
                                    },
                                    [this](const ob::gui::WindowPtr& w) { m_Roots.push_back(w); }});
        game::SetGuiEffectSettings(m_Settings);
        ob::core::CTimeSystem& time = ob::core::CTimeSystem::Instance();
        m_Actions = time.FindTimeGroup("qe_actions");
        if (m_Actions == nullptr)
            m_Actions = time.CreateTimeGroup("qe_actions");
        ASSERT_EQ(m_Manager.Init(ob::ShortString("profile1")), ob::res::kResOk);
    }
    void TearDown() override
    {
        game::CWindow::SetNetworkPendingCreator(nullptr);
        game::SetWindowEnvironment({});
        game::CServiceRegistry::Instance().Clear();
    }

    void UseSettings(const game::GuiEffectSettings& settings)
    {
        m_Settings = settings;
        game::SetGuiEffectSettings(settings);
    }

    // One frame of the given length: the dark layers, actions, queue and guard of the tree.
    void Frame(ob::gui::CBaseWidget& root, int32_t ms)
    {
        m_Step = ms;
        m_Actions->Advance(ms);
        root.UpdateTree();
    }
    void Frames(ob::gui::CBaseWidget& root, int count, int32_t ms = 16)
    {
        for (int i = 0; i < count; ++i)
            Frame(root, ms);
    }

    // Frames of 16 ms until the condition holds; false when it does not within the limit.
    bool FramesUntil(ob::gui::CBaseWidget& root, const std::function<bool()>& done, int limit = 20)
    {
        for (int i = 0; i < limit && !done(); ++i)
            Frame(root, 16);
        return done();
    }

    // Packs one GUI asset from its two documents and registers the package.
    void AddGuiAsset(const std::string& id, const std::string& gui, const std::string& styles)
    {
        m_Dir.Write("src/" + id + ".xml", "<?xml version=\"1.0\"?>" + gui);
        m_Dir.Write("src/" + id + "_t.xml", "<?xml version=\"1.0\"?>" + styles);
        ob::tools::PackageBuilder builder(id, {"profile1"});
        std::string error;
        ASSERT_TRUE(builder.AddAssetFromXml(id, "Gui",
                                            "<?xml version=\"1.0\"?><Gui id=\"profile1\" file=\"" + id +
                                                ".xml\" templates_file=\"" + id + "_t.xml\"/>",
                                            m_Dir / "src", error))
            << error;
        ASSERT_TRUE(builder.WriteFile(m_Dir / (id + ".pkg"), error)) << error;
        ob::ShortString name;
        ASSERT_EQ(m_Manager.RegisterPackageFile(ob::fs::CPath::FromUtf8(m_Dir / (id + ".pkg")), name, true),
                  ob::res::kResOk);
    }

    // The built sample content's two packages (main_package, demo_ui) from its folder.
    void RegisterSamplePackages(const std::string& contentDir)
    {
        for (const char* package : {"main_package", "demo_ui"})
        {
            ob::ShortString name;
            ASSERT_EQ(m_Manager.RegisterPackageFile(
                          ob::fs::CPath::FromUtf8(contentDir + "/packages/" + package + ".pkg"), name, true),
                      ob::res::kResOk)
                << package;
        }
    }

    std::shared_ptr<testing_support::CRecordingTutorial> m_Tutorial =
        std::make_shared<testing_support::CRecordingTutorial>();
    std::shared_ptr<testing_support::CRecordingGameSession> m_Session =
        std::make_shared<testing_support::CRecordingGameSession>();

    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    ob::res::CResourceManager m_Manager;
    ob::res::CGuiFactory m_Factory;
    game::GuiEffectSettings m_Settings;
    int32_t m_Step = 16;
    ob::core::CTimeGroup* m_Actions = nullptr;
    std::vector<ob::gui::WindowPtr> m_Roots;
};

} // namespace window_test
