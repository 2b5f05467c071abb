/*
 * Builds a fresh level, HUD window and drop manager for each test and joins them, so that a test
 * can drop things through m_Drops and watch them arrive. Time stands still until Frame moves it:
 * the step and both clocks are set first, then the scene, the window and the finished batches are
 * updated. Random draws come from m_Script and the credits are read back from the shared funds
 * holder. The object factory slot, the random source and the window environment are global, so
 * SetUp replaces them and TearDown puts them back or clears them.
 */
#pragma once
// The rewards tests' world: the economy tests' descriptions and funds holder, a level whose scene
// "map" holds the prototype "dropped_fund_item" (type "DroppedItem", one child image) before the
// object "drop_layer", a host window with the HUD's target widgets at known places, icon images,
// scripted draws, the rewards' seams, and frames driven by hand (the level's and "qe_actions" groups
// and the frame step together).

#undef OB_TEST_DATA_DIR
// Has to stand before the include below, so that the economy fixture sees this data directory.
#define OB_TEST_DATA_DIR REWARDS_ECONOMY_DATA_DIR
#include "Game/Economy/tests/EconomyFixture.h"

#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Rewards/CDropManager.h"
#include "Game/Windows/Rewards/DropEffects.h"
#include "engine/core/CTimeSystem.h"
#include "engine/gui/tests/WidgetTestSupport.h"
#include "qe/CLevelLoader.h"
#include "qe/CScene.h"
#include "qe/tests/LevelBytes.h"
#include "testing/RewardsServiceRecorders.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace rewards_test
{

using ob::misc::FloatVector;

// The count given to EndScene must match the top-level objects written: 3 with the prototype, 2
// without. The group counts as one, and its child image is announced in BeginGroup instead.
// Leaving the prototype out gives the level in which nothing can be copied.
inline std::vector<uint8_t> RewardsLevelBytes(bool withPrototype = true)
{
    using namespace qe_test;
    ByteBuilder b;
    const size_t script = Container(b);
    const Counted level = LevelHeader(b, "lv", "");
    const Counted map = SceneHeader(b, "map", "", 700, 1, 2000, 2000);
    uint32_t objects = 0;
    Image(b, "ground", 71, "img_ground", 0, 0, 10, 10);
    ++objects;
    if (withPrototype)
    {
        const size_t group = BeginGroup(b, "dropped_fund_item", 72, 1, {}, "", "DroppedItem");
        Image(b, "shadow", 73, "img_shadow", 0, 0, 8, 8);
        EndGroup(b, group);
        ++objects;
    }
    Image(b, "drop_layer", 74, "img_layer", 0, 0, 4, 4);
    ++objects;
    EndScene(b, map, objects);
    return EndLevel(b, script, level, 1);
}

// A named widget of the HUD.
inline ob::gui::WidgetPtr AddTarget(ob::gui::CBaseWidget& parent, const char* name, float x, float y, float w,
                                    float h)
{
    auto widget = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString(name), 0, 0u);
    widget->SetPosition(x, y);
    widget->SetSize(w, h);
    parent.AddChild(widget);
    return widget;
}

class RewardsTest : public economy_test::EconomyTest
{
protected:
    void SetUp() override
    {
        economy_test::EconomyTest::SetUp();
        m_PreviousFactory = qe::CObjectTypeRegistry::GetFactorySlot("DroppedItem");
        // Must be in place before LoadLevel, since creating the level looks up the type of the
        // prototype here.
        qe::CObjectTypeRegistry::GetFactorySlot("DroppedItem") = &game::CreateDroppedItemObject;
        game::SetDropRandomSource(
            [this]
            {
                // Counted even when the script is empty, so tests can check how many draws were
                // made. An empty script yields 0: an even sign, the shortest throw and the
                // shortest wait.
                ++m_Draws;
                if (m_Script.empty())
                    return 0;
                const int value = m_Script.front();
                m_Script.pop_front();
                return value;
            });
        game::SetWindowEnvironment({[this] { return m_Step; },
                                    [] {
                                        return ob::misc::IntVector{1024, 768};
                                    },
                                    {}});
        // The scale brings each icon to a height of 120: 120 / 60 = 2, 120 / 30 = 4 and 120 / 120
        // = 1.
        m_Images.Add("img_wood", 60, 60);   // icon scale 2: 120 x 120
        m_Images.Add("img_hammer", 40, 30); // icon scale 4: 160 x 120
        m_Images.Add("img_fire", 120, 120); // icon scale 1

        m_Window = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString("hud"), 0, 0u);
        m_Window->SetSize(1024.0f, 768.0f);
        AddTarget(*m_Window, "wood_for_drop", 300, 10, 40, 40);
        AddTarget(*m_Window, "fire_for_drop", 350, 10, 40, 40);
        AddTarget(*m_Window, "collection_button", 500, 20, 60, 60);
        AddTarget(*m_Window, "hints_collection_button", 600, 20, 50, 50);
        AddTarget(*m_Window, "star_for_drop", 700, 10, 30, 30);
        AddTarget(*m_Window, "energy_for_drop", 750, 10, 30, 30);
        auto panel = AddTarget(*m_Window, "panel", 100, 700, 300, 60);
        AddTarget(*panel, "heart_for_drop", 10, 5, 20, 20); // nested: searched recursively
        m_Rewards.map->mapWindow = m_Window.get();

        LoadLevel(RewardsLevelBytes());
        m_Drops = std::make_unique<game::CDropManager>();
        m_Drops->SetScene(m_Scene);
        m_Drops->SetWindow(m_Window.get());
        m_Rewards.map->mapManager = m_Drops.get();
        Holder();
        // Only possible after LoadLevel, which finds the two clocks.
        At(1000);
    }
    void TearDown() override
    {
        // The manager goes first, as it refers to both the window and the scene of the level.
        m_Drops.reset();
        m_Window.reset();
        m_Level.reset();
        game::SetWindowEnvironment({});
        game::SetDropRandomSource(nullptr);
        qe::CObjectTypeRegistry::GetFactorySlot("DroppedItem") = m_PreviousFactory;
        economy_test::EconomyTest::TearDown();
    }

    void LoadLevel(const std::vector<uint8_t>& bytes)
    {
        // The old scene and its clock die with the level, so m_Scene and m_LevelTime are looked up
        // again below. A test that loads a second level must also pass the new scene to the
        // manager.
        m_Level.reset();
        m_Dir.Write("levels/level_lv.xml", std::string(bytes.begin(), bytes.end()));
        ASSERT_TRUE(m_Loader.LoadLevel(ob::ShortString("lv"))) << m_Log.Text();
        m_Level = m_Loader.CreateLevel(nullptr, nullptr);
        ASSERT_NE(m_Level, nullptr);
        m_Scene = m_Level->FindScene(ob::ShortString("map"));
        ASSERT_NE(m_Scene, nullptr);
        m_LevelTime = m_Level->TimeGroup();
        m_ActionsTime = ob::core::CTimeSystem::Instance().FindTimeGroup("qe_actions");
        ASSERT_NE(m_ActionsTime, nullptr);
    }

    // Both clocks at the time.
    void At(int32_t ms)
    {
        m_LevelTime->m_Time = ms;
        m_ActionsTime->m_Time = ms;
        m_Now = ms;
    }
    // One frame of the given length: the scene (dropped items) and the window (flying icons).
    void Frame(int32_t ms = 20)
    {
        m_Step = ms;
        At(m_Now + ms);
        m_Scene->Update();
        m_Window->UpdateTree();
        m_Drops->RemoveFinishedBatches();
    }
    void FramesFor(int32_t totalMs, int32_t ms = 20)
    {
        // Rounds up to whole frames: 1240 ms at 20 ms are 62 frames, while 50 ms would make 3
        // frames and 60 ms.
        for (int32_t t = 0; t < totalMs; t += ms)
            Frame(ms);
    }

    int32_t Own(const char* resource) const
    {
        return game::CFundsHolder::Instance()->GetResource(economy_test::S(resource)).GetCount();
    }
    int32_t OwnArtefact(const char* name) const
    {
        const game::CGameArtefact* own = game::CFundsHolder::Instance()->FindArtefact(economy_test::S(name));
        // -1 tells an artefact with no record apart from one with a count of 0.
        return own != nullptr ? own->GetCount() : -1;
    }

    // The dropped items of the manager, in order.
    std::vector<game::CDroppedItem*> Dropped() const
    {
        // A copy of the list, so a loop over it is not disturbed when items leave the manager; the
        // pointers themselves are not owned.
        return {m_Drops->DroppedItems().begin(), m_Drops->DroppedItems().end()};
    }

    testing_support::RewardsServices m_Rewards;
    widget_test::ImageShelf m_Images;
    std::deque<int> m_Script;
    int m_Draws = 0;
    int32_t m_Step = 20;
    int32_t m_Now = 0;
    qe::ObjectFactory m_PreviousFactory = nullptr;
    qe::CLevelLoader m_Loader{ob::fs::CPath::FromUtf8(m_Dir / "levels")};
    std::unique_ptr<qe::CLevel> m_Level;
    qe::CScene* m_Scene = nullptr;
    ob::core::CTimeGroup* m_LevelTime = nullptr;
    ob::core::CTimeGroup* m_ActionsTime = nullptr;
    ob::gui::WidgetPtr m_Window;
    std::unique_ptr<game::CDropManager> m_Drops;
};

} // namespace rewards_test
