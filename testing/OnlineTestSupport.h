#pragma once
// Stand-ins for the tests of the game's online services: the game configuration's "settings" for the
// life of a scope, a recording message box, a log folder, and polling a client until something was
// delivered. Header-only; the test program links game_online (and with it ob_core and game_services).

#include "Game/Online/CHttpClient.h"
#include "Game/Services/IOnlineLogFolder.h"
#include "Game/Services/IOnlineMessageBox.h"
#include "Game/Services/ServiceRegistry.h"
#include "engine/core/CGameConfig.h"
#include "engine/core/CSettingsGroup.h"

#include <boost/make_shared.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support
{

// Replaces the configuration's tree by one whose "settings" group holds the given pairs; the old tree
// comes back afterwards.
class ScopedGameSettings
{
public:
    explicit ScopedGameSettings(const std::vector<std::pair<std::string, std::string>>& settings = {})
    {
        auto& config = ob::core::CGameConfig::Instance();
        m_Previous = config.m_Settings;
        config.m_Settings = ob::core::CSettingsGroup::MakeEmpty();
        auto group = boost::make_shared<ob::core::CSettingsGroup>(ob::ShortString("settings"));
        config.m_Settings->AddGroup(ob::ShortString(), group);
        for (const auto& [key, value] : settings)
            group->SetAttribute(ob::ShortString(key.c_str()), value);
    }
    ~ScopedGameSettings() { ob::core::CGameConfig::Instance().m_Settings = m_Previous; }
    ScopedGameSettings(const ScopedGameSettings&) = delete;
    ScopedGameSettings& operator=(const ScopedGameSettings&) = delete;

    void Set(const std::string& key, const std::string& value)
    {
        auto* group = ob::core::CGameConfig::Instance().m_Settings->FindGroup(ob::ShortString("settings"));
        group->SetAttribute(ob::ShortString(key.c_str()), value);
    }

private:
    ob::core::SettingsGroupPtr m_Previous;
};

// Records every box; closes each at once with `result` when `closeAtOnce`, else keeps its callback.
class RecordingOnlineMessageBox : public game::IOnlineMessageBox
{
public:
    void Show(const std::string& text, std::function<void(int)> onClosed) override
    {
        texts.push_back(text);
        if (closeAtOnce && onClosed)
            onClosed(result);
        else
            open.push_back(std::move(onClosed));
    }
    std::vector<std::string> texts;
    std::vector<std::function<void(int)>> open;
    bool closeAtOnce = true;
    int result = 0;
};

class FixedOnlineLogFolder : public game::IOnlineLogFolder
{
public:
    explicit FixedOnlineLogFolder(std::string folder) : m_Folder(std::move(folder)) {}
    std::string GetLogFolder() override { return m_Folder; }

private:
    std::string m_Folder;
};

// Polls until `done` holds, for at most `timeoutMs` (generous: a deadline, not a measurement).
inline bool PollUntil(game::CHttpClient& client, const std::function<bool()>& done, int timeoutMs = 20000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true)
    {
        client.Poll();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace testing_support
