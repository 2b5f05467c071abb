// Players' pictures: the names that may be cached, the addresses that may be fetched, and a scripted
// user's picture fetched from the stand-in server into an avatar widget, then reused from memory and
// from the picture folder.

#include "Game/Services/ServiceRegistry.h"
#include "Game/Social/AvatarPictures.h"
#include "Game/Social/tests/SocialOnlineFixture.h"
#include "Game/Windows/Widgets/CustomWidgets.h"
#include "outside/server/StandInServer.h"

#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CTexture.h"
#include "os/folders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace
{

using game::CAvatarPictures;

TEST(AvatarPictureNames, OnlyThePictureFoldersAlphabetStays)
{
    struct Case
    {
        const char* name;
        const char* safe;
    };
    const Case cases[] = {
        {"a.png", "a.png"},  {"../x", ".._x"},        {"..", ""},           {".", ""},      {"", ""},
        {"a/b\\c", "a_b_c"}, {"Zoë.jpg", "Zo__.jpg"}, {"x y%00", "x_y_00"}, {"...", "..."}, {"-_.", "-_."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::SanitizePictureName(c.name), c.safe) << c.name;
}

class AvatarPicturesTest : public social_test::SocialOnlineTest
{
protected:
    void SetUp() override
    {
        SocialOnlineTest::SetUp();
        m_Data.Write("game/game.json", R"({"friends": [{"guid": "f1", "name": "Fay"}]})");
        outside::ServerConfig config;
        config.dataFolder = m_Data.Path();
        config.logFile = m_Dir / "requests.log";
        m_StandIn = std::make_unique<outside::StandInServer>(config);
        m_Pictures = std::make_shared<CAvatarPictures>([this] { return m_Folder; });
        m_Scope = std::make_unique<game::CScopedService<game::IAvatarPictures>>(m_Pictures);
    }
    void TearDown() override
    {
        m_Scope.reset();
        m_Pictures.reset();
        m_StandIn.reset();
        SocialOnlineTest::TearDown();
    }
    // Polls until the condition holds (at most 20 s).
    bool PollUntil(CAvatarPictures& pictures, const std::function<bool()>& done)
    {
        for (int i = 0; i < 20000 && !done(); ++i)
        {
            pictures.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Requests of pictures in the server's log (a line follows its reply).
    size_t PictureRequests()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream log(m_Dir / "requests.log");
        size_t count = 0;
        for (std::string line; std::getline(log, line);)
            count += line.find(" /avatars/") != std::string::npos;
        return count;
    }

    testing_support::TempDir m_Data;
    std::string m_Folder = m_Dir / "root/pictures";
    ob::res::CGraphicsFactory m_Graphics;
    std::unique_ptr<outside::StandInServer> m_StandIn;
    std::shared_ptr<CAvatarPictures> m_Pictures;
    std::unique_ptr<game::CScopedService<game::IAvatarPictures>> m_Scope;
};

TEST_F(AvatarPicturesTest, AScriptedUsersPictureIsFetchedOnceThenReused)
{
    const std::string url = m_StandIn->Url("/avatars/f1.bmp");
    const auto widget = ob::misc::MakeRef<game::CAvatarImageWidget>();
    widget->SetAvatar(url, "f1");
    EXPECT_EQ(widget->GetPicture(), nullptr);
    ASSERT_TRUE(PollUntil(*m_Pictures, [&] { return widget->GetPicture() != nullptr; }));
    EXPECT_EQ(widget->GetPicture()->GetWidth(), 32u);
    EXPECT_EQ(widget->GetPicture()->GetHeight(), 32u);
    EXPECT_TRUE(os::IsFile(m_Folder + "/f1"));
    EXPECT_EQ(m_Pictures->DownloadCount(), 0u);

    // Either text may be the address; a second widget shares the picture at once.
    const auto second = ob::misc::MakeRef<game::CAvatarImageWidget>();
    second->SetAvatar("f1", url);
    EXPECT_EQ(second->GetPicture(), widget->GetPicture());

    // A new run finds the picture in its folder.
    CAvatarPictures later([this] { return m_Folder; });
    game::IAvatarPictures::Picture picture;
    later.Fetch(url, "f1", [&picture](game::IAvatarPictures::Picture p) { picture = std::move(p); });
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(later.DownloadCount(), 0u);
    EXPECT_EQ(PictureRequests(), 1u);
}

// The game's windows go before its graphics factory, the picture cache after it: a picture no widget
// shows any more must not keep its surface, or the factory's end leaves it behind with its description.
TEST_F(AvatarPicturesTest, APictureNobodyShowsIsLetGoAndDecodedAgainFromItsFile)
{
    const std::string url = m_StandIn->Url("/avatars/f1.bmp");
    const size_t before = m_Graphics.MadeSurfaces().size();
    const auto widget = ob::misc::MakeRef<game::CAvatarImageWidget>();
    widget->SetAvatar(url, "f1");
    ASSERT_TRUE(PollUntil(*m_Pictures, [&] { return widget->GetPicture() != nullptr; }));
    EXPECT_EQ(m_Graphics.MadeSurfaces().size(), before + 1);

    widget->SetPicture(nullptr);
    m_Graphics.Update();
    EXPECT_EQ(m_Graphics.MadeSurfaces().size(), before) << "the cache still holds the picture";

    // Shown again: decoded from the picture folder at once, without a second request.
    const auto again = ob::misc::MakeRef<game::CAvatarImageWidget>();
    again->SetAvatar("f1", url);
    ASSERT_NE(again->GetPicture(), nullptr);
    EXPECT_EQ(again->GetPicture()->GetWidth(), 32u);
    EXPECT_EQ(PictureRequests(), 1u);
}

TEST_F(AvatarPicturesTest, NamesStayInTheFolderAndOtherAddressesFetchNothing)
{
    EXPECT_EQ(m_Pictures->PicturePath("../x"), m_Folder + "/.._x");
    EXPECT_EQ(m_Pictures->PicturePath(".."), "");
    int answers = 0;
    auto count = [&answers](game::IAvatarPictures::Picture) { ++answers; };
    m_Pictures->Fetch("file:///etc/passwd", "x", count);
    m_Pictures->Fetch("person-id", "x.png", count); // nothing cached and nothing to fetch
    m_Pictures->Fetch(m_StandIn->Url("/avatars/f1.bmp"), "..", count);
    EXPECT_EQ(m_Pictures->DownloadCount(), 0u);
    m_Pictures->Fetch(m_StandIn->Url("/avatars/f1.bmp"), "../x", count);
    EXPECT_EQ(m_Pictures->DownloadCount(), 1u);
    ASSERT_TRUE(PollUntil(*m_Pictures, [&] { return answers == 1; }));
    EXPECT_TRUE(os::IsFile(m_Folder + "/.._x"));
    EXPECT_FALSE(os::PathExists(m_Dir / "root/x"));
    // An unknown user's picture is not there: nobody is answered and the download goes.
    m_Pictures->Fetch(m_StandIn->Url("/avatars/nobody.bmp"), "nobody", count);
    ASSERT_TRUE(PollUntil(*m_Pictures, [&] { return m_Pictures->DownloadCount() == 0; }));
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(os::IsFile(m_Folder + "/nobody"));
}

TEST_F(AvatarPicturesTest, AWidgetThatWentOrMovedOnIsNotTouched)
{
    const std::string url = m_StandIn->Url("/avatars/f1.bmp");
    {
        const auto gone = ob::misc::MakeRef<game::CAvatarImageWidget>();
        gone->SetAvatar(url, "f1");
    }
    const auto moved = ob::misc::MakeRef<game::CAvatarImageWidget>();
    moved->SetAvatar(url, "f1");
    moved->SetImageByName(ob::ShortString("icon_friend_default"));
    ASSERT_TRUE(PollUntil(*m_Pictures, [&] { return m_Pictures->DownloadCount() == 0; }));
    EXPECT_EQ(moved->GetPicture(), nullptr);
    EXPECT_TRUE(os::IsFile(m_Folder + "/f1"));
}

} // namespace
