// The shared test world: clocks stepped by a fixed frame, one seeded random source, and the
// recording stand-ins that close windows with the results a test asks for.

#include "Game/Services/GameClock.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/RandomSource.h"
#include "Game/Services/ServiceRegistry.h"

#include "qe/CLevelLoader.h"
#include "qe/actions/CAction.h"
#include "testing/GameWorldClock.h"
#include "testing/GameWorldServices.h"

#include <gtest/gtest.h>

#include <vector>

TEST(GameWorld, FramesMoveTheEngineAndTheWallClockByTheirSteps)
{
    qe::CLevelLoader loader; // makes "qe_actions"
    game_test::CWorldTime time(16, 1000);
    ob::core::CTimeGroup* actions = qe::actions::ActionsTimeGroup();
    ASSERT_NE(actions, nullptr);
    const int32_t engine0 = time.EngineMs();
    const int32_t actions0 = actions->m_Time;
    const int64_t wall0 = game::WallClockMs();
    time.Frames(10);
    EXPECT_EQ(time.EngineMs() - engine0, 160);
    EXPECT_EQ(actions->m_Time - actions0, 160);
    EXPECT_EQ(ob::core::CTimeSystem::Instance().FrameDelta(), 16);
    EXPECT_EQ(game::WallClockMs() - wall0, 10000);
    EXPECT_EQ(game::WallClockSeconds(), (wall0 + 10000) / 1000);
}

TEST(GameWorld, ASeedReplaysItsValues)
{
    std::vector<int> first, second;
    {
        game_test::CWorldRandom random(42);
        for (int i = 0; i < 8; ++i)
            first.push_back(game::Service<game::IRandomSource>()->Next());
    }
    {
        game_test::CWorldRandom random(42);
        for (int i = 0; i < 8; ++i)
            second.push_back(game::Service<game::IRandomSource>()->Below(1000));
    }
    for (size_t i = 0; i < first.size(); ++i)
    {
        EXPECT_GE(first[i], 0);
        EXPECT_LE(first[i], game::IRandomSource::kMax);
        EXPECT_EQ(first[i] % 1000, second[i]);
    }
    game_test::CWorldRandom other(43);
    std::vector<int> third;
    for (int i = 0; i < 8; ++i)
        third.push_back(game::Service<game::IRandomSource>()->Next());
    EXPECT_NE(first, third);
}

TEST(GameWorld, WithoutStandInsTheServicesAreInert)
{
    const auto screen = game::Service<game::IMapScreen>();
    EXPECT_FALSE(screen->Exists());
    EXPECT_EQ(screen->Window(), nullptr);
    bool called = false;
    screen->ShowPurchaseConfirm(5, [&](int) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_FALSE(game::Service<game::IMapFunds>()->PayGems(1).m_Paid);
    EXPECT_EQ(game::Service<game::IMapQuests>()->GetCurrentStoryQuestId(), "no_quest");
    EXPECT_TRUE(game::Service<game::IMapLocalSettings>()->IsProofPurchase());
}
