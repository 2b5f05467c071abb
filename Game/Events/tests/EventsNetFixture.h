#pragma once
// The online world of the event and time client tests: the online fixture (platform entry, loopback
// server, settings, log folder), the events' seams with test stand-ins, a capturing engine log and
// a test clock for the retry waits.

#include "Game/Online/tests/OnlineFixture.h"
#include "Game/Services/ServiceRegistry.h"
#include "os/clock.h"
#include "testing/EventsServiceRecorders.h"
#include "testing/LogCapture.h"

#include <memory>
#include <string>

namespace events_test
{

using testing_support::PollUntil;

inline const char kGuid[] = "g-7f3a";

class EventsNetTest : public online_test::OnlineTest
{
protected:
    testing_support::QueryPairs Query(size_t index)
    {
        const auto requests = m_Server.Requests();
        return index < requests.size() ? testing_support::ParseQuery(requests[index].query)
                                       : testing_support::QueryPairs{};
    }
    // The hash the game's signing gives the pairs (all but "hash"): values in byte order of their keys,
    // then the salt.
    static std::string ExpectedHash(testing_support::QueryPairs pairs, const std::string& salt)
    {
        std::erase_if(pairs, [](const auto& pair) { return pair.first == "hash"; });
        std::sort(pairs.begin(), pairs.end());
        std::string text;
        for (const auto& [key, value] : pairs)
            text += value;
        return testing_support::Md5HexForTest(text + salt);
    }

    testing_support::LogCapture m_Log{m_Dir / "engine.oblog"};
    os::FakeClock m_Clock{1000000};
    std::shared_ptr<testing_support::FixedUserIdentity> m_User =
        std::make_shared<testing_support::FixedUserIdentity>(kGuid);
    std::shared_ptr<testing_support::SwitchableEventsDebugMode> m_Debug =
        std::make_shared<testing_support::SwitchableEventsDebugMode>();
    std::shared_ptr<testing_support::FixedEventsFolder> m_Folder =
        std::make_shared<testing_support::FixedEventsFolder>(m_Dir / "events");
    std::shared_ptr<testing_support::FixedEventsMapHogs> m_MapHogs =
        std::make_shared<testing_support::FixedEventsMapHogs>();
    game::CScopedService<game::IUserIdentity> m_UserService{m_User};
    game::CScopedService<game::IEventsDebugMode> m_DebugService{m_Debug};
    game::CScopedService<game::IEventsFolder> m_FolderService{m_Folder};
    game::CScopedService<game::IEventsMapHogs> m_MapHogsService{m_MapHogs};
};

} // namespace events_test
