#pragma once
// What the social tests that talk to a loopback game server share: the online fixture with the
// entry address on it and a player identity set by the test.

#include "Game/Online/tests/OnlineFixture.h"
#include "Game/Social/CAllianceClient.h"

#include <gtest/gtest.h>

#include <string>

namespace social_test
{

class SocialOnlineTest : public online_test::OnlineTest
{
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        m_Settings.Set("entry_url", m_Server.Url("/entry.php"));
    }

    game::PlayerIdentity Identity()
    {
        game::PlayerIdentity identity;
        identity.guid = [this] { return m_Guid; };
        identity.name = [this] { return m_Name; };
        identity.avatarUrl = [this] { return m_Avatar; };
        identity.language = [this] { return m_Language; };
        return identity;
    }
    // The query of the n-th request the server got.
    std::string Query(size_t n) const { return m_Server.Requests().at(n).query; }

    std::string m_Guid = "guid-1";
    ob::WString m_Name = u"Ana";
    std::string m_Avatar;
    std::string m_Language = "de_DE.UTF-8";
};

} // namespace social_test
