// Every building window opens on the sample content's templates and finds the widgets it names.

#include "Game/Map/Windows/Buildings/BlockerWindows.h"
#include "Game/Map/Windows/Buildings/CBoostWindow.h"
#include "Game/Map/Windows/Buildings/CStoreArtefactsWindow.h"
#include "Game/Map/Windows/Buildings/UpgradeHouseWindows.h"
#include "Game/Map/Windows/Buildings/tests/BuildingWindowsFixture.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "engine/res/CResourceManager.h"

namespace
{

using namespace building_windows_test;

class BuildingSampleContentTest : public BuildingWindowsTest
{
protected:
    bool PacksTemplates() const override { return false; }
    void SetUp() override
    {
        BuildingWindowsTest::SetUp();
        ob::gui::WidgetTypeRegistry::Instance().Register(
            ob::ShortString("widget"),
            ob::gui::WidgetCreator([] { return new ob::gui::CWidget(ob::ShortString(), 0, 0); }));
        for (const char* package : {"main_package", "demo_ui"})
        {
            ob::ShortString name;
            ASSERT_EQ(ob::res::CResourceManager::Instance()->RegisterPackageFile(
                          ob::fs::CPath::FromUtf8(std::string(OB_BUILT_CONTENT_DIR) + "/packages/" + package +
                                                  ".pkg"),
                          name, true),
                      ob::res::kResOk)
                << package;
        }
    }
    void Expect(const ob::gui::CBaseWidget& window, std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            EXPECT_NE(game::FindChildWidget(window, name), nullptr)
                << window.GetName().c_str() << " " << name;
    }
};

TEST_F(BuildingSampleContentTest, EveryWindowFindsItsWidgets)
{
    m_State.GetGoalHouseState(ob::ShortString("goal_a")).m_Level.Set(2);
    auto* goal = game::OpenCenteredWindow<game::CUpgradeGoalHouseWindow>(*m_Parent, Goal());
    Expect(*goal, {"title_image", "requirements_header", "title_label", "upgrade_name_label", "desc",
                   "fenriks_list", "heart", "label_hearts", "upgrade_button", "close_button", "goto_button"});
    EXPECT_NE(game::FindRequirementsWidget(*goal), nullptr);
    m_Parent->CloseModalChild();

    auto* house = game::OpenCenteredWindow<game::CUpgradeHouseWindow>(*m_Parent, House());
    Expect(*house,
           {"upgrade_clock_image", "current_upgrade_icon", "current_upgrade_amount", "next_upgrade_icon",
            "next_upgrade_amount", "ok_button", "button_text_label", "close_button"});
    EXPECT_NE(game::FindRequirementsWidget(*house), nullptr);
    EXPECT_EQ(Text(*house, "upgrade_clock_time"), "00:01:30");
    m_Parent->CloseModalChild();

    auto* store = game::OpenCenteredWindow<game::CStoreArtefactsWindow>(*m_Parent, Goal());
    Tree();
    ASSERT_NE(store->GetCarousel(), nullptr);
    EXPECT_EQ(store->GetCarousel()->GetItems().size(), 3u);
    Expect(*store, {"title_image", "title", "subtitle", "left_button", "right_button", "ok_button",
                    "price_label", "currency", "score", "buy_info", "buy_fires_label", "search_button",
                    "skip_price", "skip_button", "close_button"});
    m_Parent->CloseModalChild();

    auto* dialog =
        game::ShowBlockerDialog(*m_Parent, u"$30", u"d", *Blocker().GetRequirements(), true, &Blocker());
    Expect(*dialog, {"title", "message", "icon", "heart", "label_hearts", "ok_button", "cancel_button",
                     "goto_button"});
    EXPECT_NE(game::FindRequirementsWidget(*dialog), nullptr);
    m_Parent->CloseModalChild();

    auto* denied = game::OpenCenteredWindow<game::CBlockerWindow>(*m_Parent, Blocker("blocker_z"));
    ASSERT_NE(denied->GetAccessDenied(), nullptr);
    Expect(*denied->GetAccessDenied(), {"reward_string", "number"});
    Expect(*denied, {"follow_facebook_button", "follow_odnoklassniki_button", "follow_vkontakte_button"});
    m_Parent->CloseModalChild();

    auto* after = game::OpenCenteredWindow<game::CAfterBlockerWindow>(*m_Parent, House());
    Expect(*after, {"title_label", "desc", "icon", "show_blocker"});
    m_Parent->CloseModalChild();

    auto* community = game::OpenCenteredWindow<game::CCommunityWindow>(*m_Parent);
    Expect(*community, {"reward_string", "number", "goto_button_fb", "goto_button_ok", "goto_button_vk",
                        "goto_button_gplus"});
    m_Parent->CloseModalChild();

    auto* boost = game::OpenCenteredWindow<game::CBoostWindow>(*m_Parent, Blocker());
    EXPECT_TRUE(Disabled(*boost, "close_button")) << "the template starts it disabled";
    Tree();
    Expect(*boost, {"title_image", "avatar", "title_label", "hours", "minutes", "seconds", "price", "desc_1",
                    "desc", "desc_2", "continue_button", "end_button", "close_button"});
    EXPECT_TRUE(boost->IsCloseOnly()) << "the idle blocker's work is long done";
}

} // namespace
