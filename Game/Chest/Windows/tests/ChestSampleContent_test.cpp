// Every chest window opens on the sample content's templates.

#include "Game/Chest/CChest.h"
#include "Game/Chest/Windows/ChestRoundWindows.h"
#include "Game/Chest/Windows/ChestWindows.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Misc/Misc.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Base/tests/WindowFixture.h"
#include "Game/Services/ChestScreen.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Collections/CRequirementsWidget.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "testing/ScreenBoxes.h"
#include "engine/gui/CClipWidget.h"
#include "engine/res/CClipsFactory.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "os/file.h"

#include <gtest/gtest.h>

namespace
{

class ChestSampleContent : public window_test::WindowFixture
{
protected:
    // The chest window's strip is the game's requirements widget.
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The type must be registered before a template is read; otherwise FillRequirements' cast
        // to CRequirementsWidget would fail and the strip would stay empty.
        ob::gui::WidgetTypeRegistry::Instance().Register(
            ob::ShortString("requirements_widget"),
            ob::gui::WidgetCreator([] { return static_cast<ob::gui::CWidget*>(new game::CRequirementsWidget()); }));
    }
    void TearDown() override
    {
        // The registry is shared by the whole process, so the type is taken out again and later
        // tests do not meet it.
        ob::gui::WidgetTypeRegistry::Instance().Unregister(ob::ShortString("requirements_widget"));
        WindowFixture::TearDown();
    }
};

TEST_F(ChestSampleContent, EveryChestWindowFindsItsTemplateAndWidgets)
{
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    // A fatal assertion inside a helper ends only the helper, so the test has to ask and stop by
    // itself.
    if (HasFatalFailure())
        return;
    auto config = ob::core::CSettingsGroup::MakeEmpty();
    const std::string game = "<?xml version=\"1.0\"?><game/>";
    ASSERT_TRUE(config->ReadXml(game.data(), game.size()));
    game::CFundsState funds(nullptr, ob::ShortString("funds"));
    // The holder must exist before the chest window is built, because the window's constructor
    // subscribes to its funds signal.
    game::CFundsHolder::Create(config).Load(funds);
    {
        // The inner block destroys the windows before the chest, and both before the funds holder,
        // so that the chest window can still disconnect from the funds signal.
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
    // ReadChestTemplate reports a bad template by message and does not throw, so the log is where
    // a failure shows. The text searched for must match that message; if the wording changed in
    // one place alone, this check would pass without testing anything.
    EXPECT_EQ(m_Log.Count("is missing or does not read"), 0u) << m_Log.Text();
    // The start and time-out windows fit their title's box to its text.
    EXPECT_EQ(m_Log.Count("FitLabelBoxToText"), 0u) << m_Log.Text();
    game::CFundsHolder::Destroy();
}

// The appear window shows the found chest in the screen's middle and holds the opening it plays when
// it advances: with empty clips a player saw three seconds of nothing.
TEST_F(ChestSampleContent, TheAppearWindowShowsTheChestAndHoldsItsOpening)
{
    // Declared ahead of the window so that they are there while its clips are read and are
    // destroyed after it.
    ob::res::CClipsFactory clips;
    ob::res::CGraphicsFactory graphics;
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    if (HasFatalFailure())
        return;
    // The game lays its windows out on a screen of 2048 x 1536 units.
    game::SetWindowEnvironment({[this] { return m_Step; }, [] { return ob::misc::IntVector{2048, 1536}; },
                                [this](const ob::gui::WindowPtr& w) { m_Roots.push_back(w); }});
    auto appear = ob::misc::MakeRef<game::CChestAppearWindow>();
    game::LayOut(*appear);
    auto* first = dynamic_cast<ob::gui::CClipWidget*>(game::FindChildWidget(*appear, "clip1"));
    auto* second = dynamic_cast<ob::gui::CClipWidget*>(game::FindChildWidget(*appear, "clip2"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_GT(game::GetClipLength(first->GetClip()), 0);
    // A second clip of length 0 would make Advance set a 1 ms countdown, and the window would
    // close without showing the opening.
    EXPECT_GT(game::GetClipLength(second->GetClip()), 0);
    // Advance switches clip1 to the second clip's id, so equal ids would show no change.
    EXPECT_NE(first->GetClip().m_Id, second->GetClip().m_Id);
    // The second clip serves as a holder for the id and plays through clip1; if it were visible,
    // the opening would be drawn from the start.
    EXPECT_TRUE(second->HasFlags(ob::gui::kWidgetHidden));
    // The window covers the screen and its chest stands in the middle.
    const ob::misc::IntVector screen = game::GetScreenSize();
    EXPECT_EQ(appear->GetSize().x, static_cast<float>(screen.x));
    EXPECT_EQ(appear->GetSize().y, static_cast<float>(screen.y));
    const testing_support::ScreenBox chest = testing_support::DrawnBox(*first);
    // An empty box could still have its middle in the right place, so its width is checked first.
    EXPECT_GT(chest.right, chest.left);
    // The middle of the drawn chest must lie within one unit of 1024 across and 768 down.
    EXPECT_NEAR((chest.left + chest.right) / 2, static_cast<float>(screen.x) / 2, 1.0f) << chest;
    EXPECT_NEAR((chest.top + chest.bottom) / 2, static_cast<float>(screen.y) / 2, 1.0f) << chest;
    EXPECT_EQ(m_Log.Count("is missing or does not read"), 0u) << m_Log.Text();
}

// The chest window's requirements are the sample chest's, one row each, through the chest screen the
// chest's windows install.
TEST_F(ChestSampleContent, TheChestWindowShowsTheChestsRequirements)
{
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    if (HasFatalFailure())
        return;
    // The scope begins with null in place of a screen, so that the rows counted below come from
    // the CChestScreenHost installed on the next line.
    game::CScopedService<game::IChestScreen> restore(nullptr);
    game::InstallChestWindowServices();
    auto config = ob::core::CSettingsGroup::MakeEmpty();
    const std::string game = "<?xml version=\"1.0\"?><game/>";
    ASSERT_TRUE(config->ReadXml(game.data(), game.size()));
    game::CFundsState funds(nullptr, ob::ShortString("funds"));
    game::CFundsHolder::Create(config).Load(funds);
    {
        std::string text;
        ASSERT_TRUE(os::ReadWholeFile(std::string(OB_BUILT_CONTENT_DIR) + "/properties/map/Chests.xml", text));
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        ASSERT_TRUE(document->ReadXml(text.data(), text.size()));
        game::CChest chest(nullptr);
        // The chest needs its configuration and then its requirements before the window is built,
        // because the constructor already fills the strip from them.
        chest.LoadConfig(*document);
        chest.UpdateRequirements();
        // Ends the test if the sample chest has lost its resources; otherwise the row count below
        // could match at zero and prove nothing.
        ASSERT_EQ(chest.GetRequirements().GetBaseResources().size(), 2u);
        auto window = ob::misc::MakeRef<game::CChestWindow>(chest);
        // The constructor has refreshed once already, so this second call also checks that rows
        // are replaced and not added: a strip of three must stay at three and not become six.
        window->Refresh();
        auto* strip = dynamic_cast<game::CRequirementsWidget*>(game::FindChestRequirements(*window));
        ASSERT_NE(strip, nullptr);
        ASSERT_NE(strip->GetList(), nullptr);
        const game::CFundRates& required = chest.GetRequirements();
        // One row is expected for each resource and each artefact: two resources and one
        // collection piece make 2 + 1 = 3.
        EXPECT_EQ(strip->GetList()->GetItems().size(),
                  required.GetBaseResources().size() + required.GetBaseArtefacts().size())
            << "wood, gold and the chosen collection's piece";
    }
    // Comes after the block, when the window has already left the holder's signal.
    game::CFundsHolder::Destroy();
}

} // namespace
