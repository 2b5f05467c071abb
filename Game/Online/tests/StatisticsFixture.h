#pragma once
// The statistics tests' fixture: the statistics client sending to a loopback "/stat" for a scripted
// shell user, on a fixed clock.

#include "Game/Online/CStatistics.h"
#include "Game/Online/CUserManager.h"
#include "Game/Online/tests/OnlineFixture.h"
#include "testing/OnlineIdentityFakes.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace online_test
{

class StatisticsFixture : public OnlineTest
{
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        m_Server.Route("/stat", testing_support::HttpReply(200, "ok"));
        m_Settings.Set("stat_url", m_Server.Url("/stat"));
        game::CUserManager::Instance().SetShellUserInfo(m_Shell);
        game::CStatistics::SetClock([] { return int64_t{1000}; });
        game::CStatistics::CreateClient();
    }
    void TearDown() override
    {
        game::CStatistics::DestroyClient();
        game::CStatistics::SetClock({});
        game::CUserManager::DestroyInstance();
        OnlineTest::TearDown();
    }

    // The queries the server received once `count` arrived (after the path "/stat?").
    std::vector<std::string> Received(size_t count)
    {
        EXPECT_TRUE(m_Server.WaitForAnswered(count, 20000));
        std::vector<std::string> queries;
        for (const auto& request : m_Server.Requests())
            queries.push_back(request.query);
        return queries;
    }
    // Transfers run side by side, so events arrive in any order.
    static std::vector<std::string> Sorted(std::vector<std::string> texts)
    {
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    // The query without its signature, which is checked once on its own.
    static std::string Unsigned(const std::string& query)
    {
        return query.substr(0, query.size() - game::GetStatisticsSignature().size());
    }
    std::vector<std::string> UnsignedReceived(size_t count)
    {
        std::vector<std::string> queries = Received(count);
        for (std::string& query : queries)
            query = Unsigned(query);
        return Sorted(queries);
    }

    std::shared_ptr<testing_support::ScriptedShellUserInfo> m_Shell =
        std::make_shared<testing_support::ScriptedShellUserInfo>();
};

} // namespace online_test
