// Every start window opens on the sample content's templates with every widget its code names.

#include "Game/Hog/Start/tests/StartWindowsFixture.h"

#include "Game/Hog/HogHudWidgets.h"
#include "Game/Hog/Start/CHogFriendsHintWindow.h"
#include "Game/Hog/Start/CHogStartChestWindow.h"
#include "Game/Hog/Start/CHogStartDecorQuestWindow.h"
#include "Game/Hog/Start/CHogStartEventWindow.h"
#include "Game/Hog/Start/CHogStartResourcesDeficitWindow.h"
#include "Game/Social/CAllianceScrollWidget.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "Game/Windows/Widgets/CustomWidgets.h"
#include "engine/graphics/CGraphicsFactory.h"

namespace
{

using namespace startwin_test;

// The fixture's own template packing is switched off here, because the test registers the built
// sample packages itself and the widgets must come from those.
class StartWindowsSampleContentTest : public StartWindowsTest
{
protected:
    bool PacksTemplates() const override { return false; }
    // The sample's buttons take their size from their pictures.
    ob::res::CGraphicsFactory m_Images;
};

// An event with an empty stock. Nothing here compares it with the price, since the event window is
// only constructed and never opened or pressed.
class NoEvent final : public game::IHogStartEvent
{
public:
    game::ResourceList GetResources() const override { return {}; }
};

// A fixed decor that needs 3 fires. The player is given wood but no greenfire, so the decor
// window's counter has to read 0/3.
class OneDecor final : public game::IHogStartDecorQuest
{
public:
    std::optional<Decor> GetDecor() const override { return Decor{601, ob::ShortString("063_emerald")}; }
    int32_t GetFiresForDecor() const override { return 3; }
};

TEST_F(StartWindowsSampleContentTest, EveryStartWindowFindsItsWidgets)
{
    // The creators have to be known before a window is built from a template. The loop below
    // passes the game's creators for four widget types on to the engine's registry, so that
    // templates naming those types yield the game's classes; the casts at the end rely on it.
    game::ProvideHogCreators();
    game::ProvideSocialWidgetCreators();
    for (const char* type :
         {"hog_boosters_list_widget", "hog_booster_widget", "alliance_scroll_widget", "avatar_image_widget"})
        ob::gui::WidgetTypeRegistry::Instance().Register(
            ob::ShortString(type), ob::gui::WidgetCreator(game::CGameCreators::Instance().Widget(type)));
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    // A fatal assertion inside a helper returns only from that helper, so the test has to stop
    // here itself when the packages did not load.
    if (HasFatalFailure())
        return;
    // One wood against a price of 10 wood and 4 gold leaves the player short of both, so the
    // search press further down opens the deficit window instead of starting a round.
    Holder(40, {{"wood", 1}});
    m_Services->quests->balanceDrops["hog_a"] = {"idol"};
    const game::CFundRates price = Price({{"wood", 10}, {"gold", 4}});

    auto adventure =
        ob::misc::MakeRef<game::CHogStartAdventureWindow>(Hog(), m_State, price, price, m_Rewards);
    adventure->Open(*m_Map);
    auto* list = dynamic_cast<game::CScrolledList*>(Part(*adventure, "reward_list"));
    ASSERT_NE(list, nullptr);
    // The balance names a single drop, so the list holds exactly one item.
    ASSERT_EQ(list->GetChildren().size(), 1u);
    ob::gui::CBaseWidget* button = Part(*list->GetChildren()[0], "artefact_button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Text(*button, "fake_artefact_name"), "idol");
    for (const char* name :
         {"wood_resource", "gold_resource", "search_button", "close_button", "cooldown_timer",
          "one_fire_score_progress", "list_button_left", "list_button_right"})
        EXPECT_NE(Part(*adventure, name), nullptr) << name;
    Press(*adventure, "search_button");
    auto* deficit = ModalChild<game::CHogStartResourcesDeficitWindow>(*adventure);
    ASSERT_NE(deficit, nullptr);
    for (const char* name : {"gold", "wood", "price", "find_button", "buy_button", "close_button"})
        EXPECT_NE(Part(*deficit, name), nullptr) << name;

    auto chest =
        ob::misc::MakeRef<game::CHogStartChestWindow>(nullptr, Hog(), m_State, price, price, m_Rewards, 100);
    // Init fills the window without a map window beneath it, which is enough to look up its
    // widgets.
    chest->Init();
    EXPECT_NE(Part(*chest, "booster_descr"), nullptr);
    auto decor = ob::misc::MakeRef<game::CHogStartDecorQuestWindow>(OneDecor(), Hog(), m_State, price, price,
                                                                    m_Rewards);
    decor->Init();
    EXPECT_EQ(Text(*decor, "greenfires"), "0/3");
    auto event = ob::misc::MakeRef<game::CHogStartEventWindow>(
        Hog(), m_State, price, price, std::vector<game::CEventArtefact>{}, std::make_shared<NoEvent>());
    m_Friends->friends = {{"A", 1, 0, u"Ann"}};
    auto friends = ob::misc::MakeRef<game::CHogFriendsHintWindow>(std::nullopt, "text");
    for (const char* name : {"friends_scroll_widget", "choose_button", "close_button"})
        EXPECT_NE(Part(*friends, name), nullptr) << name;
    EXPECT_EQ(Part(*friends, "friends_scroll_widget")->GetChildren().size(), 2u)
        << "the friend and the last item";
    EXPECT_NE(dynamic_cast<game::CAllianceScrollWidget*>(Part(*friends, "friends_scroll_widget")), nullptr);
    EXPECT_NE(dynamic_cast<game::CAvatarImageWidget*>(Part(*friends, "face_of_friend")), nullptr);
    // These counts come last because the log gathers the complaints of all the windows built
    // above. On failure the whole log is printed, which names the widget at fault.
    EXPECT_EQ(m_Log.Count("is missing"), 0u) << m_Log.Text();
    EXPECT_EQ(m_Log.Count("has no widget"), 0u) << m_Log.Text();
}

} // namespace
