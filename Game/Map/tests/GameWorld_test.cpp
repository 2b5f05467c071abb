// The shared test world: clocks stepped by a fixed frame, one seeded random source, the recording
// stand-ins that close windows with the results a test asks for, and the recording renderer.

#include "Game/Services/GameClock.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/RandomSource.h"
#include "Game/Services/ServiceRegistry.h"

#include "Game/Map/tests/MapFixture.h"
#include "qe/CLevelLoader.h"
#include "qe/actions/CAction.h"
#include "testing/GameWorldClock.h"
#include "testing/GameWorldServices.h"
#include "testing/LogCapture.h"
#include "testing/MapAssets.h"
#include "testing/MapRecordingRenderer.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

TEST(GameWorld, FramesMoveTheEngineAndTheWallClockByTheirSteps)
{
    qe::CLevelLoader loader; // makes "qe_actions"
    // A frame is worth 16 ms of engine time and 1000 ms of wall time, so ten frames give 160 ms on
    // one clock and 10000 ms on the other.
    game_test::CWorldTime time(16, 1000);
    ob::core::CTimeGroup* actions = qe::actions::ActionsTimeGroup();
    ASSERT_NE(actions, nullptr);
    // The checks compare differences, because neither clock has to start at zero.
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
        // The scope ends this generator before the next one is made, so the second block starts
        // from the seed again and does not continue the sequence.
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
        // Below(1000) has to be the same draw as Next() reduced by % 1000. That holds because
        // Next() is never negative, as checked above.
        EXPECT_EQ(first[i] % 1000, second[i]);
    }
    game_test::CWorldRandom other(43);
    std::vector<int> third;
    for (int i = 0; i < 8; ++i)
        third.push_back(game::Service<game::IRandomSource>()->Next());
    EXPECT_NE(first, third);
}

TEST(GameWorld, WithoutStandInsTheServicesAnswerNothing)
{
    const auto screen = game::Service<game::IMapScreen>();
    EXPECT_FALSE(screen->Exists());
    EXPECT_EQ(screen->Window(), nullptr);
    bool called = false;
    // The callback is dropped, not called with a refusal, so code that waits for it simply does
    // not go on.
    screen->ShowPurchaseConfirm(5, [&](int) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_FALSE(game::Service<game::IMapFunds>()->PayGems(1).m_Paid);
    EXPECT_EQ(game::Service<game::IMapQuests>()->GetCurrentStoryQuestId(), "no_quest");
    EXPECT_TRUE(game::Service<game::IMapLocalSettings>()->IsProofPurchase());
}

TEST(GameWorld, TheRecordingRendererLogsQuadsTextsTransformsAndClipRegions)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "test.oblog");
    game_test::CMapRecordingRenderer recording;
    ob::graphics::CRenderer& renderer = recording.Renderer();
    ASSERT_TRUE(recording.Begin());

    ob::misc::FloatMatrix moved;
    // m20 and m21 hold the x and y shift of the matrix.
    moved.m20 = 100.0f;
    moved.m21 = 50.0f;
    renderer.PushTransform();
    renderer.SetTransform(moved);
    const ob::misc::FloatVector quad[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    renderer.FillQuad(quad, {255, 255, 255, 255});
    renderer.PushState();
    // The clip is pushed after the quad was filled, so it must show up on the text item and not on
    // the quad.
    renderer.StateStack().PushClipQuad(quad);
    renderer.DrawString(nullptr, u"hello", 5, 6, {255, 255, 255, 255}, {0, 0, 0, 0});
    renderer.PopState();
    renderer.PopTransform();

    const auto& items = recording.Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0].m_Text);
    // The four corners are recorded as two triangles of three vertices each.
    EXPECT_EQ(items[0].m_Vertices, 6u);
    // The transform was popped before this check, so each item must keep the one that was in force
    // when it was drawn.
    EXPECT_FLOAT_EQ(items[0].m_Transform.m20, 100.0f);
    EXPECT_TRUE(items[0].m_Clip.empty());
    EXPECT_LT(items[0].m_Left, items[0].m_Right);
    EXPECT_TRUE(items[1].m_Text);
    EXPECT_EQ(items[1].m_String, u"hello");
    EXPECT_EQ(items[1].m_Box[0], 5);
    EXPECT_EQ(items[1].m_Box[1], 6);
    EXPECT_FLOAT_EQ(items[1].m_Transform.m21, 50.0f);
    EXPECT_GE(items[1].m_Clip.size(), 3u);
    EXPECT_GT(recording.DeviceVertices(), 0u);
}

namespace
{

class GameWorldClips : public map_test::MapTest
{
};

TEST_F(GameWorldClips, ClipsOfAGivenLengthLoadIntoTheLevel)
{
    game_test::CMapAssets clips;
    ASSERT_TRUE(clips.AddClip("clip_glow", 750, 16, 8, {"ray", "halo"}));
    MapScene().Add(map_test::MapObject::Group("lamp").Child(
        map_test::MapObject::Clip("glow", "clip_glow", 50, 60, 32, 16)));
    Build();
    auto* glow = dynamic_cast<qe::CClipObject*>(Child("lamp", "glow"));
    ASSERT_NE(glow, nullptr);
    // LoadResources returns false while there is more to load, so it is called until it reports
    // the end.
    while (!glow->LoadResources())
    {
    }
    EXPECT_EQ(glow->m_Clip.m_Id, "clip_glow");
    EXPECT_EQ(qe::GetClipLength(glow->m_Clip), 750);
    EXPECT_EQ(game::GetClipLength(glow->m_Clip), 750);
    // The size comes from the map object (32 by 16), not from the 16 by 8 given to AddClip.
    EXPECT_FLOAT_EQ(glow->m_Clip.m_Size.x, 32.0f);
    ASSERT_EQ(glow->m_Clip.Objects().size(), 2u);

    // A window layout with named children, found as a template.
    ASSERT_TRUE(clips.AddGui("map_gui",
                             game_test::MapGuiWindow("after_blocker_window", {"title", "show_blocker"}),
                             R"(<?xml version="1.0"?><GUITemplates/>)"));
    const ob::res::GuiTemplateGroup* group =
        clips.Gui().FindTemplate(ob::ShortString("after_blocker_window"));
    ASSERT_NE(group, nullptr);
    const ob::core::CSettingsGroup* window = group->Find(ob::ShortString("after_blocker_window"));
    ASSERT_NE(window, nullptr);
    // One "widget" group for each of the two names, "title" and "show_blocker".
    EXPECT_EQ(window->CountGroups(ob::ShortString("widget")), 2);
}

} // namespace
