// Every chest window opens on the sample content's templates.

#include "Game/Chest/CChest.h"
#include "Game/Chest/Windows/ChestWindows.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/Windows/Base/tests/WindowFixture.h"
#include "Game/Windows/Common/WidgetHelpers.h"

#include <gtest/gtest.h>

namespace
{

class ChestSampleContent : public window_test::WindowFixture
{
};

TEST_F(ChestSampleContent, EveryChestWindowFindsItsTemplateAndWidgets)
{
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    if (HasFatalFailure())
        return;
    auto config = ob::core::CSettingsGroup::MakeEmpty();
    const std::string game = "<?xml version=\"1.0\"?><game/>";
    ASSERT_TRUE(config->ReadXml(game.data(), game.size()));
    game::CFundsState funds(nullptr, ob::ShortString("funds"));
    game::CFundsHolder::Create(config).Load(funds);
    {
        game::CChest chest(nullptr);
        auto start = ob::misc::MakeRef<game::CChestStartWindow>(chest);
        auto timeout = ob::misc::MakeRef<game::CChestTimeoutWindow>(chest);
        auto window = ob::misc::MakeRef<game::CChestWindow>(chest);
        auto appear = ob::misc::MakeRef<game::CChestAppearWindow>();
        auto button = ob::misc::MakeRef<game::CChestButtonWidget>(chest);
        for (const char* name : {"go_button", "close_button", "timer_time", "image_chest_01"})
            EXPECT_NE(game::FindChildWidget(*start, name), nullptr) << name;
        for (const char* name : {"accept_button", "price", "label_descr1"})
            EXPECT_NE(game::FindChildWidget(*timeout, name), nullptr) << name;
        EXPECT_NE(game::FindChestRequirements(*window), nullptr);
        EXPECT_NE(game::FindChildWidget(*window, "ok_button"), nullptr);
        EXPECT_NE(game::FindChildWidget(*appear, "clip2"), nullptr);
        EXPECT_NE(game::FindChildWidget(*button, "timer"), nullptr);
    }
    EXPECT_EQ(m_Log.Count("is missing or does not read"), 0u) << m_Log.Text();
    game::CFundsHolder::Destroy();
}

} // namespace
