// The sample content's layouts of the event's complete window and its checkpoint windows.

#include "Game/Events/Windows/CEventCompleteWindow.h"
#include "Game/Events/Windows/CEventNoticeWindows.h"

#include "Game/Events/EventData.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/res/CStringsFactory.h"
#include "os/text.h"
#include "testing/ScreenBoxes.h"
#include "testing/StringsTableFixture.h"

#include "Game/Windows/Base/tests/WindowFixture.h"
#include "Game/Windows/Common/GameCreators.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "Game/Windows/Widgets/WidgetRegistrations.h"
#include "engine/gui/CWidget.h"
#include "engine/gui/WidgetTypeRegistry.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class EventStageSampleContent : public window_test::WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        game::ProvideGenericWidgetCreators();
        ob::gui::WidgetTypeRegistry::Instance().Register(
            ob::ShortString("scrolled_list"),
            ob::gui::WidgetCreator(game::CGameCreators::Instance().Widget("scrolled_list")));
        ob::gui::WidgetTypeRegistry::Instance().Register(
            ob::ShortString("widget"),
            ob::gui::WidgetCreator([] { return new ob::gui::CWidget(ob::ShortString(), 0, 0); }));
    }
    void TearDown() override
    {
        for (const char* type : {"widget", "scrolled_list"})
            ob::gui::WidgetTypeRegistry::Instance().Unregister(ob::ShortString(type));
        WindowFixture::TearDown();
    }
};

TEST_F(EventStageSampleContent, TheLayoutsHaveTheirWidgets)
{
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    if (HasFatalFailure())
        return;
    game::CFund fund;
    fund.m_Artefacts.emplace_back("hammer", 2);
    auto complete = ob::misc::MakeRef<game::CEventCompleteWindow>("harvest", u"Harvest", fund, 1);
    for (const char* name : {"main_container", "level_label", "list_button_left", "list_button_right"})
        EXPECT_NE(game::FindChildWidget(*complete, name), nullptr) << name;
    ASSERT_NE(complete->GetRewardsList(), nullptr);
    ASSERT_EQ(complete->GetRewardsList()->GetChildren().size(), 1u);
    const ob::gui::CBaseWidget& tile = *complete->GetRewardsList()->GetChildren().front();
    for (const char* name : {"icon", "count_circle", "count", "back", "artefact_id", "artefact_button"})
        EXPECT_NE(game::FindChildWidget(tile, name), nullptr) << name;

    struct Layout : game::CWindow
    {
        Layout(const char* asset, const char* id) { EXPECT_TRUE(LoadWindowTemplate(asset, id)) << id; }
    };
    // The stage-complete window's places are the same as these.
    const auto next = ob::misc::MakeRef<Layout>("event_next_reward_window", "event_next_reward_window");
    for (int i = 1; i <= 4; ++i)
    {
        const ob::gui::CBaseWidget* slot =
            game::FindChildWidget(*next, ("reward" + std::to_string(i)).c_str());
        ASSERT_NE(slot, nullptr) << i;
        for (const char* part : {"icon_reward", "amount_reward", "icon_back", "reward_artefact_button"})
            EXPECT_NE(game::FindChildWidget(*slot, part), nullptr) << i << ": " << part;
    }
    const struct
    {
        const char* asset;
        const char* id;
        std::vector<const char*> widgets;
    } layouts[] = {
        {"event_next_reward_window",
         "event_next_reward_window",
         {"title", "score_fest", "reward1", "reward4", "goto_button"}},
        {"event_next_reward_window", "event_no_reward_window", {"title"}},
        {"event_stage_completion_window",
         "event_stage_completion_window",
         {"title", "score_fest", "reward1", "reward4"}},
    };
    for (const auto& layout : layouts)
    {
        auto window = ob::misc::MakeRef<Layout>(layout.asset, layout.id);
        for (const char* name : layout.widgets)
            EXPECT_NE(game::FindChildWidget(*window, name), nullptr) << layout.id << ": " << name;
    }
}

// The reminder of the sample's event, whose rewards grant no decoration: the places line reads the
// prize's text with the first prize's last place, in the window.
TEST_F(EventStageSampleContent, TheBannerNamesTheFirstPrizesPlaces)
{
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    if (HasFatalFailure())
        return;
    ob::res::CStringsFactory strings{false};
    testing_support::AddStringsTable(strings, {{6382, u"TOP %i WIN A PRIZE"}});
    auto file = ob::core::CSettingsGroup::MakeEmpty();
    ASSERT_TRUE(file->LoadXmlFile(ob::fs::CPath::FromUtf8(std::string(OB_BUILT_CONTENT_DIR) +
                                                            "/properties/events/harvest_moon_standard_event.xml")));
    const ob::core::CSettingsGroup* group = file->FindGroup(ob::ShortString("standard_event"));
    ASSERT_NE(group, nullptr);
    const game::EventData description = game::ReadEventDescription(*group);
    ASSERT_FALSE(description.m_Rewards.empty());
    const int32_t places = description.m_Rewards.front().m_End;
    ASSERT_GT(places, 1) << "a prize for more than the winner";
    const auto banner = ob::misc::MakeRef<game::CEventRemindWindow>(description, 0);
    auto* label = dynamic_cast<ob::gui::CLabelWidget*>(game::FindChildWidget(*banner, "places_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(os::Utf16ToUtf8(label->GetText()), "TOP " + std::to_string(places) + " WIN A PRIZE");
    const testing_support::ScreenBox window = testing_support::DrawnBox(*banner);
    EXPECT_TRUE(window.Holds(testing_support::DrawnBox(*label))) << testing_support::DrawnBox(*label);
}

} // namespace
