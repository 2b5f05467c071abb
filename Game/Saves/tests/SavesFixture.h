#pragma once
// The cloud-save tests' world: the game window fixture (hand-driven frames, a 1024 x 768 screen,
// recorded root windows, the sample content's packages), the shell's storage on a loopback peer
// (every stored game text is kept), a platform entry whose sync client is the scripted fake, the
// saved game's links (a tutorial that allows saving, a recorded close and quit) and a recorded local
// state.

#include "Game/Saves/CSaveManager.h"
#include "Game/Services/SaveLocalState.h"
#include "Game/State/Root/CGameState.h"
#include "Game/State/Root/GameStateLinks.h"
#include "Game/Windows/Base/tests/WindowFixture.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Session/CInternetMonitor.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/gui/CToolTipHelperWidget.h"

#include "F2PVestraClientSDK/F2PWrapperRPC.h"
#include "F2PVestraClientSDK/ShellServices.h"
#include "kesh/common/GZipUtils.h"
#include "testing/KeshEntryForTest.h"
#include "testing/OnlineTestSupport.h"
#include "testing/PressWidget.h"
#include "testing/SavesFakeSyncClient.h"
#include "testing/ShellPeer.h"

#include <json/reader.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace saves_test
{

using netlib::converters::JsonObject;

inline JsonObject Json(const std::string& text)
{
    return JsonObject(netlib::NetworkData(text));
}

// A server document whose game state holds the given members.
inline JsonObject ServerDocument(const std::string& gameStateMembers)
{
    return Json(R"({"save": {"version": 1, "game_state": {)" + gameStateMembers + "}}}");
}

class RecordingLocalState : public game::ISaveLocalState
{
public:
    std::string GetSessionSaveId() const override { return id; }
    void SetSessionSaveId(const std::string& value) override { id = value; }
    void Save() override { saved.push_back(id); }
    std::string id;
    std::vector<std::string> saved;
};

class RecordingApplication : public game::IApplicationControl
{
public:
    explicit RecordingApplication(std::vector<std::string>& calls) : m_Calls(calls) {}
    void OnClose() override { m_Calls.push_back("close"); }
    void Quit() override { m_Calls.push_back("quit"); }

private:
    std::vector<std::string>& m_Calls;
};

class AllowingTutorial : public game::ITutorialGate
{
public:
    bool IsActive() const override { return active; }
    bool IsIntroQuestComplete() const override { return true; }
    bool active = false;
};

class SavesFixture : public window_test::WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
        m_Parent = ob::misc::MakeRef<window_test::TestWindow>("parent");
        using namespace std::chrono_literals;
        m_Peer.WritePortFile(m_Dir);
        m_Peer.Serve([this](const testing_support::ShellPeer::Request& r) { return Answer(r); });
        vestra::InitClientSDK({m_Dir.Path(), 5s, false});
        game::SetGameStateLinks({nullptr, nullptr, m_Tutorial, m_Application});
        game::InstallService<game::ISaveLocalState>(m_Local);
        game::InstallService<game::IGameSession>(m_Session);
        game::CGameState::Instance();
        State().ApplyLoadedState();
        ob::core::SetRootWindowSource([this] { return m_Parent.get(); });
    }
    void TearDown() override
    {
        game::CSaveManager::Destroy();
        m_Manager.reset();
        game::CGameState::FinishSaving();
        game::CGameState::Destroy();
        vestra::ShutdownClientSDK();
        m_Peer.Stop();
        game::SetGameStateLinks({});
        ob::core::SetRootWindowSource(nullptr);
        m_Parent.reset();
        WindowFixture::TearDown();
    }

    testing_support::ShellPeer::Answer Answer(const testing_support::ShellPeer::Request& r)
    {
        if (r.method == "IsAvailable")
            return {R"({"return_value": true})"};
        if (r.method == "GetLargeData")
            return {R"({"return_value": 0, "_data": ""})"};
        if (r.method == "GetData")
            return {R"({"return_value": ""})"};
        if (r.method == "SetLargeData")
        {
            const vestra::Bytes bytes = vestra::DecodeHex(r.params["_data"].asString());
            const auto text =
                kesh::common::gzip::Decompress(bytes.data(), static_cast<unsigned>(bytes.size()));
            std::lock_guard lock(m_Mutex);
            m_Stored.push_back(text.success ? std::string(text.data.get(), text.size) : std::string());
            return {R"({"return_value": 0})"};
        }
        return {"{}"};
    }

    // Every game text the shell stored, once the writer is done.
    std::vector<std::string> Stored()
    {
        game::CGameState::FinishSaving();
        std::lock_guard lock(m_Mutex);
        return m_Stored;
    }

    game::CGameState& State() { return *game::CGameState::Get(); }

    game::CSaveManager& Manager()
    {
        if (!m_Manager)
            m_Manager = std::make_unique<game::CSaveManager>(m_Monitor);
        return *m_Manager;
    }

    // A frame of the manager and of the window tree.
    void Step()
    {
        Manager().Update();
        Frame(*m_Parent, 16);
    }
    // The window over everything, null when only the parent is open.
    ob::gui::CWindow* Top()
    {
        ob::gui::CWindow* top = ob::core::GetTopWindow();
        return top == m_Parent.get() ? nullptr : top;
    }
    // Presses the named widget of the top window, then runs frames until it has gone.
    void PressAndClose(const char* name)
    {
        ob::gui::CWindow* top = Top();
        ASSERT_NE(top, nullptr);
        Press(*top, name);
        ASSERT_TRUE(FramesUntil(
            *m_Parent, [&] { return Top() != top; }, 200));
    }

    static void Press(ob::gui::CBaseWidget& root, const char* name)
    {
        ob::gui::CBaseWidget* widget = game::FindChildWidget(root, name);
        ASSERT_NE(widget, nullptr) << name;
        testing_support::PressWidget(*widget);
    }

    // The sample's buttons take their size from their pictures.
    ob::res::CGraphicsFactory m_Images;
    window_test::TestWindowPtr m_Parent;
    testing_support::ShellPeer m_Peer;
    std::mutex m_Mutex;
    std::vector<std::string> m_Stored;

    std::shared_ptr<testing_support::SavesFakeSyncClient> m_Client =
        std::make_shared<testing_support::SavesFakeSyncClient>();
    testing_support::ScopedGameSettings m_Settings{{{"entry_url", "http://sync.test/entry.php"}}};
    kesh::ServiceFactories m_Factories = [this]
    {
        kesh::ServiceFactories f;
        f.syncServerClient = [this] { return m_Client; };
        return f;
    }();
    testing_support::KeshEntryForTest m_Entry{m_Factories};

    std::vector<std::string> m_Calls;
    std::shared_ptr<RecordingApplication> m_Application = std::make_shared<RecordingApplication>(m_Calls);
    std::shared_ptr<AllowingTutorial> m_Tutorial = std::make_shared<AllowingTutorial>();
    std::shared_ptr<RecordingLocalState> m_Local = std::make_shared<RecordingLocalState>();
    game::CInternetMonitor m_Monitor{
        [](const std::string&, const std::string&, std::vector<os::StreamAddress>&) { return false; }};
    std::unique_ptr<game::CSaveManager> m_Manager;
};

} // namespace saves_test
