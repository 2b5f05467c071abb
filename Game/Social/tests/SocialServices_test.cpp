// The social services in the game's start-up order against the stand-in game server: the persons
// built at the start, then, once the player's guid arrives, the alliance profile and the friends
// sync; the leaderboard through IHogLeaderboard; a friend's picture fetched from the server.

#include "Game/Online/CPushStreamClient.h"
#include "Game/Online/CUserManager.h"
#include "Game/Services/AvatarPictures.h"
#include "Game/Services/HogFriends.h"
#include "Game/Services/HogLeaderboard.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Social/AvatarPictures.h"
#include "Game/Social/CFriendsHolder.h"
#include "Game/Social/CPersonsRegistry.h"
#include "Game/Social/SocialServices.h"
#include "Game/Social/tests/SocialOnlineFixture.h"
#include "Game/State/Classes/CNetworkState.h"
#include "Game/Windows/Widgets/CustomWidgets.h"
#include "outside/server/StandInServer.h"
#include "testing/OnlineIdentityFakes.h"

#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CTexture.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

class SocialServicesTest : public social_test::SocialOnlineTest
{
protected:
    void SetUp() override
    {
        SocialOnlineTest::SetUp();
        // Services are kept in a process-wide registry, so whatever an earlier test installed is
        // removed before this one installs its own.
        game::CServiceRegistry::Instance().Clear();
        // The value "me" under "users" is the guid that the test expects after login, and "f1" is
        // the friend it expects from the sync. $(ServerUrl) is replaced by the server's address
        // before the avatar reaches the client.
        m_Data.Write("game/game.json", R"({"users": {"7": "me"},
            "friends": [{"guid": "f1", "name": "Fay", "avatar": "$(ServerUrl)/avatars/f1.bmp"}]})");
        outside::ServerConfig config;
        config.dataFolder = m_Data.Path();
        m_StandIn = std::make_unique<outside::StandInServer>(config);
        m_Settings.Set("entry_url", m_StandIn->Url("/entry.php"));
        // The two names come back joined by a space, as "Zoë Ann", on the leaderboard.
        m_Shell->firstName = "Zoë";
        m_Shell->lastName = "Ann";
        game::CUserManager::Instance().SetShellUserInfo(m_Shell);
        game::CUserManager::Instance().BindUserInfo(&m_UserInfo);
        // The callback captures the fixture, so the services must not outlive it; TearDown()
        // clears the registry while the fixture is still alive.
        game::InstallSocialServices([this] { return m_Dir / "pictures"; });
        m_Startup = game::CreateSocialOnlineStartup(nullptr);
    }
    void TearDown() override
    {
        // The clients go first and the server last, so nothing is left to talk to a server that is
        // gone. The user manager also holds the address of m_UserInfo and has to be destroyed
        // before that member.
        m_Startup->DestroyUserManager();
        game::CUserManager::DestroyInstance();
        game::CPushStreamClient::DestroyInstance();
        game::CServiceRegistry::Instance().Clear();
        m_StandIn.reset();
        SocialOnlineTest::TearDown();
    }
    // Frames of the game's update (and the map window's friends tick) until done.
    bool FramesUntil(const std::function<bool()>& done)
    {
        // At most 20000 frames with a sleep of 1 ms each, so a wait that never succeeds fails
        // after 20 seconds or more instead of hanging the test run.
        for (int i = 0; i < 20000 && !done(); ++i)
        {
            // Waits may run before the registry is built or the friends holder exists, so both are
            // checked again in each frame.
            if (m_Startup->IsPersonsRegistryBuilt())
                m_Startup->UpdatePersonsRegistry();
            game::CUserManager::Instance().Update(16);
            if (game::CFriendsHolder::Exists())
                game::CFriendsHolder::Instance().Tick(16);
            // Replies come over a real connection, which needs real time to pass between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The condition is asked once more after the last frame, so it has to be one that can be
        // evaluated repeatedly.
        return done();
    }

    testing_support::TempDir m_Data;
    ob::res::CGraphicsFactory m_Graphics;
    std::unique_ptr<outside::StandInServer> m_StandIn;
    std::shared_ptr<testing_support::ScriptedShellUserInfo> m_Shell =
        std::make_shared<testing_support::ScriptedShellUserInfo>();
    // The user manager is given this member's address, not ownership.
    game::CUserInfoState m_UserInfo{nullptr, ob::ShortString("user_info")};
    std::shared_ptr<game::IOnlineStartup> m_Startup;
};

TEST_F(SocialServicesTest, TheGuidBringsTheProfileTheFriendsAndTheLeaderboard)
{
    EXPECT_FALSE(m_Startup->IsPersonsRegistryBuilt());
    m_Startup->BuildPersonsRegistry();
    EXPECT_TRUE(m_Startup->IsPersonsRegistryBuilt());
    // Before login the fake friend is the sole entry. The guid field of HogFriend carries the
    // person's id here, not its GetGuid(), which is "fake_friend_guid".
    const std::vector<game::HogFriend> friends = game::Service<game::IHogFriends>()->GetFriends();
    ASSERT_EQ(friends.size(), 1u);
    EXPECT_EQ(friends[0].guid, "fake_friend_who_follows_you_everywhere");
    // The round's friends window shows a friend's picture as the registry does; a friend the registry
    // no longer knows leaves the widget as it was.
    std::vector<std::string> shown;
    // The image source is a static hook that writes to the local list, so it is reset below before
    // the list goes out of scope. The checks in between are EXPECTs, which don't leave the
    // function, so the reset is reached even when one fails.
    ob::graphics::CImage::SetImageSource(
        [&shown](const ob::ShortString& id)
        {
            shown.emplace_back(id.View());
            return std::shared_ptr<ob::graphics::CTexture>();
        });
    game::CAvatarImageWidget face;
    game::Service<game::IHogFriends>()->ShowAvatar(friends[0], face);
    EXPECT_EQ(shown, std::vector<std::string>{game::kFakeFriendImage});
    game::CAvatarImageWidget none;
    game::Service<game::IHogFriends>()->ShowAvatar(game::HogFriend{"gone", 1, 0, u"Gone"}, none);
    EXPECT_EQ(shown.size(), 1u);
    ob::graphics::CImage::SetImageSource(nullptr);
    // Before login there is nobody to ask for, so the call returns false at once.
    EXPECT_FALSE(game::Service<game::IHogLeaderboard>()->GetLeaderboard("scene", {}));

    game::CUserManager::Instance().Login();
    game::CUserManager::Instance().SetIdRequested(true);
    // The holder has to be tested for existence first, because it appears only in the course of
    // the login.
    ASSERT_TRUE(FramesUntil(
        [] { return game::CFriendsHolder::Exists() && !game::CFriendsHolder::Instance().IsWaiting(); }));
    EXPECT_EQ(game::CUserManager::Instance().GetGuid(), "me");
    ASSERT_EQ(game::CFriendsHolder::Instance().GetFriends().count("f1"), 1u);
    EXPECT_TRUE(game::CPersonsRegistry::Instance().GetAllianceClient().HasClient());

    // The score, then the board with the name both profile updates told.
    bool scored = false;
    // The returned bool tells just that the request was taken; the outcome comes later through the
    // callback, during the frames. A reply with a current score other than 120 leaves the flag
    // false, and the wait runs out.
    ASSERT_TRUE(game::Service<game::IHogLeaderboard>()->UpdateUserScore(
        120, "scene", [&](bool ok, int32_t, int32_t current) { scored = ok && current == 120; }));
    ASSERT_TRUE(FramesUntil([&] { return scored; }));
    std::vector<game::HogLeaderboardUser> users;
    bool boardOk = false;
    ASSERT_TRUE(game::Service<game::IHogLeaderboard>()->GetLeaderboard(
        "scene",
        [&](bool ok, const std::vector<game::HogLeaderboardUser>& list)
        {
            boardOk = ok;
            users = list;
        }));
    ASSERT_TRUE(FramesUntil([&] { return boardOk; }));
    // The player is the only one who has sent a score, so the board has one row.
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].guid, "me");
    EXPECT_EQ(users[0].name, u"Zoë Ann");
    EXPECT_EQ(users[0].avatar, m_Shell->avatarUrl);

    // The friend's picture from the server's address in the script.
    const game::FriendEntry& entry = game::CFriendsHolder::Instance().GetFriends().at("f1");
    EXPECT_EQ(entry.info.avatar, m_StandIn->Url("/avatars/f1.bmp"));
    game::IAvatarPictures::Picture picture;
    game::FetchAvatarPicture(entry.info.avatar, entry.info.guid,
                             [&picture](game::IAvatarPictures::Picture p) { picture = std::move(p); });
    // A callback with a null picture doesn't end this wait, so a failed fetch shows up as a
    // timeout.
    ASSERT_TRUE(FramesUntil([&] { return picture != nullptr; }));
    EXPECT_EQ(picture->GetWidth(), 32u);
}

} // namespace
