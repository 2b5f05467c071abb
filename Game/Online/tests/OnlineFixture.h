#pragma once
// What the online tests share: a platform entry, a loopback server, the game's settings, a recording
// message box and a log folder, each for one test.

#include "Game/Online/CHttpClient.h"
#include "testing/HttpQueryForTest.h"
#include "testing/KeshEntryForTest.h"
#include "testing/OnlineTestSupport.h"
#include "testing/TempDir.h"
#include "testing/httpserver/TestHttpServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace online_test
{

// The salt the build uses unless "request_salt" says otherwise; the stand-in server's default too.
inline const std::string kSalt = "7c4e1a9d03b5";

class OnlineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game::SetHttpClientOff(false);
        m_Boxes->texts.clear();
    }
    // The server stops first: a handler still serving a request may read the derived fixture's
    // members, which go before this base's.
    void TearDown() override
    {
        m_Server.Stop();
        game::SetHttpClientOff(false);
    }

    std::shared_ptr<game::CHttpRequest> Request(game::CHttpClient& client,
                                                std::vector<std::pair<std::string, std::string>> params = {})
    {
        auto request = std::make_shared<game::CHttpRequest>(client);
        for (const auto& [key, value] : params)
            request->SetParam(key, value);
        return request;
    }

    testing_support::TempDir m_Dir;
    testing_support::KeshEntryForTest m_Entry;
    testing_support::TestHttpServer m_Server;
    testing_support::ScopedGameSettings m_Settings;
    std::shared_ptr<testing_support::RecordingOnlineMessageBox> m_Boxes =
        std::make_shared<testing_support::RecordingOnlineMessageBox>();
    game::CScopedService<game::IOnlineMessageBox> m_BoxService{m_Boxes};
    game::CScopedService<game::IOnlineLogFolder> m_LogFolder{
        std::make_shared<testing_support::FixedOnlineLogFolder>(m_Dir.Path())};
};

} // namespace online_test
