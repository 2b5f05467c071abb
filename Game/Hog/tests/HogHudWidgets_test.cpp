// The round's widget types: the hint button's build, look and timer, its hint purchase, the booster
// list and booster views of the start window, the freezing widget and the template expansion of the
// resource and reward views.

#include "HogRoundFixture.h"

#include "Game/Hog/HogBoosterHint.h"
#include "testing/PressWidget.h"

#include <gtest/gtest.h>

namespace
{

using hog_test::CTestHint;
using testing_support::CHogRoundWindow;

// Adds two helpers to the round fixture: one fetches a hint button from an open window, the other
// builds the start window without a round. Both record a failure and go on, because a function
// that returns a value cannot use the ASSERT macros; tests that need the widget check the pointer
// themselves where it matters.
class HogHudWidgets : public hog_test::HogRound
{
protected:
    // A widget of another type gives null just as a missing one does, since the cast is part of
    // the lookup.
    game::CHogHintButton* Button(CHogRoundWindow& window, const char* name)
    {
        auto* button = dynamic_cast<game::CHogHintButton*>(window.Find(name));
        EXPECT_NE(button, nullptr) << name;
        return button;
    }

    // The start window's list, read from "hog_start_window_02".
    ob::misc::CRefPtr<ob::gui::CWidget> StartWindow()
    {
        // The asset comes first: the template applied two lines below is read from it.
        m_Manager.LoadAsset(ob::ShortString("hog_start_window_02"));
        auto window = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString("start"), 0, 0u);
        EXPECT_TRUE(m_Factory.ApplyTemplate(ob::ShortString("hog_start_window"), window.get()));
        return window;
    }
};

// The button takes its style by the hint's kind and its image by the hint's level. The test reads
// the image from the styles the button was built with, not from what is drawn.
TEST_F(HogHudWidgets, TheFenrikButtonKeepsItsImageAndOthersTakeTheirUpgrade)
{
    struct Case
    {
        int kind;
        int level;
        const char* style;
        const char* image;
    };
    // The number in the image name is the level plus one: level 0 gives img_glass_upgr_1 and level
    // 1 gives img_compass_upgr_2. Kind 0 stays at img_fenrik even with level 2.
    const Case kCases[] = {
        {0, 2, "hog_hint_fenrik_button", "img_fenrik"},
        {2, 0, "hog_hint_glass_button", "img_glass_upgr_1"},
        {4, 1, "hog_hint_compass_button", "img_compass_upgr_2"},
    };
    for (const Case& c : kCases)
    {
        CTestHint hint(c.kind, 1, c.level);
        CHogRoundWindow window(0, 0);
        window.hints = {&hint};
        window.Open();
        // The button is recognised by the hint it holds, so the table need not say which slot a
        // kind lands in. Names that are absent or belong to another type fail the cast and are
        // passed over.
        game::CHogHintButton* button = nullptr;
        for (const char* name : {"hint_button_1", "hint_button_2", "hint_button_3"})
            if (auto* candidate = dynamic_cast<game::CHogHintButton*>(window.Find(name)))
                if (candidate->GetHint() == &hint)
                    button = candidate;
        ASSERT_NE(button, nullptr) << c.kind;
        ASSERT_TRUE(button->GetBuildStyles());
        // Styles are told apart by their id attribute, as they share the group name
        // button_template.
        const ob::core::CSettingsGroup* style = button->GetBuildStyles()->FindGroupWithAttribute(
            ob::ShortString("button_template"), ob::ShortString("id"), c.style);
        ASSERT_NE(style, nullptr) << c.style;
        EXPECT_EQ(style->GetAttributeValue(ob::ShortString("image")), c.image) << c.kind;
        EXPECT_EQ(button->GetName().View(), button->GetTemplateId()) << "the rebuilt button keeps its name";
        EXPECT_NE(button->FindChild(ob::ShortString("count_label"), true), nullptr);
    }
}

// The counter and the buy button exclude each other: with 2 charges the counter shows, with 0 the
// buy button takes its place.
TEST_F(HogHudWidgets, ChargesDecideBetweenCounterAndBuyButton)
{
    CTestHint glass(2, 2);
    CHogRoundWindow window(0, 0);
    window.hints = {&glass};
    window.Open();
    game::CHogHintButton* button = Button(window, "hint_button_2");
    ob::gui::CBaseWidget* buy = button->FindChild(ob::ShortString("buy_button"), true).get();
    ob::gui::CBaseWidget* counter = button->FindChild(ob::ShortString("count_image"), true).get();
    EXPECT_FALSE(Hidden(counter));
    EXPECT_TRUE(Hidden(buy));

    glass.SetCount(0);
    window.score->SetGoldMode(true, {});
    // The count and the gold mode were changed on the hint and the score, not through the button,
    // so Refresh is called to bring its look up to date before the checks.
    button->Refresh();
    // Without charges the hint button itself is disabled. The buy button is a separate child with
    // a state of its own, which is why it is checked apart below.
    EXPECT_EQ(button->GetState(), ob::gui::kButtonDisabled);
    EXPECT_TRUE(Hidden(counter));
    EXPECT_FALSE(Hidden(buy));
    EXPECT_EQ(static_cast<ob::gui::CButtonWidget*>(buy)->GetState(), ob::gui::kButtonDisabled)
        << "no buying in gold mode";
}

TEST_F(HogHudWidgets, TheTimerShowsWholeSecondsOfATimedHintView)
{
    CTestHint torch(3, 1);
    CHogRoundWindow window(0, 0);
    window.hints = {&torch};
    window.Open();
    game::CHogHintButton* button = Button(window, "hint_button_4");
    ob::gui::CBaseWidget* timerImage = button->FindChild(ob::ShortString("timer_image"), true).get();
    auto view = std::make_shared<testing_support::CHogRoundTestHintView>();
    // 2500 ms must read as "2": the part of a second is cut off, not rounded up to 3.
    view->m_Lifetime = 2500;
    button->SetActiveView(view);
    window.Frame(16);
    EXPECT_EQ(Label(window, "timer_label"), "2");
    EXPECT_FALSE(Hidden(timerImage));

    // Both values stand for a view without a time limit. The timer image is hidden but the label
    // text is not cleared, so visibility has to be judged by the image and never by the text.
    for (int32_t noTimer : {INT_MAX, -1})
    {
        view->m_Lifetime = noTimer;
        button->Refresh();
        window.Frame(16);
        EXPECT_TRUE(Hidden(timerImage)) << noTimer;
        EXPECT_EQ(Label(window, "timer_label"), "2") << "left as it was";
    }
    // The button drops its own reference on the next frame. The local shared pointer still holds
    // the view, so the test does not depend on when it is destroyed.
    view->m_Finished = true;
    window.Frame(16);
    EXPECT_EQ(button->GetActiveView(), nullptr) << "a finished view is let go";
}

// Follows one purchase from the press to the closing of the shop window. While that window is open
// the score and the active hint view are paused and the round is dimmed; closing it must undo all
// three.
TEST_F(HogHudWidgets, HintPurchaseHoldsTheRoundAndRebuildsTheButtons)
{
    CTestHint glass(2, 0);
    CHogRoundWindow window(3, 60000);
    window.hints = {&glass};
    // Set before Open so that there is a running hint view whose pause can be observed.
    window.activeHintView = std::make_shared<testing_support::CHogRoundTestHintView>();
    window.Open();
    game::CHogHintButton* button = Button(window, "hint_button_2");
    ob::gui::CBaseWidget* buy = button->FindChild(ob::ShortString("buy_button"), true).get();
    testing_support::PressWidget(*buy);
    // Fatal on purpose: the lines below index the first entry, which does not exist if the press
    // opened nothing.
    ASSERT_EQ(m_Windows->opened.size(), 1u);
    EXPECT_EQ(m_Windows->opened[0].kind, "hint");
    EXPECT_EQ(m_Windows->opened[0].name, "hint_glass");
    EXPECT_TRUE(m_Windows->opened[0].flag) << "a decoration-quest round";
    EXPECT_TRUE(window.score->IsPaused());
    EXPECT_TRUE(window.activeHintView->m_Paused);
    // The list records each dim call in order, so it also shows that the round was dimmed once and
    // not twice.
    EXPECT_EQ(window.dims, std::vector<bool>{true});

    // The charges are given before the window closes, because closing is what rebuilds the
    // buttons. Set afterwards, they would not be in the rebuilt look.
    glass.SetCount(3);
    m_Windows->CloseLast(1);
    EXPECT_FALSE(window.score->IsPaused());
    EXPECT_FALSE(window.activeHintView->m_Paused);
    EXPECT_EQ(window.dims, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Hidden(button->FindChild(ob::ShortString("count_image"), true).get()))
        << "rebuilt with charges";

    // The button's rule per event, raised directly: another event of the buy button, and a press
    // whose sender is the hint button itself.
    button->OnEvent("value_changed", buy);
    // The event name alone is not enough to buy: here it is the right one, but the sender is not
    // the buy button, so no second window opens.
    button->OnEvent("pressed", button);
    EXPECT_EQ(m_Windows->opened.size(), 1u) << "only the buy button's press buys";
}

// The list has three places. With four usable boosters all three are filled and the fourth is left
// out; with a single one the two spare views are marked for removal.
TEST_F(HogHudWidgets, TheBoosterListTakesThreeUsableBoostersAndRemovesTheRest)
{
    std::string four;
    for (const char* id : {"hint_freezing", "hog_booster_x6", "hog_booster_magnet", "hog_booster_more"})
        four += std::string("<HogBooster id=\"") + id + "\" mode_adventure=\"true\"/>";
    for (const bool full : {true, false})
    {
        Holder(full ? four : "<HogBooster id=\"hog_booster_x6\" mode_adventure=\"true\"/>");
        // Marks the boosters as already known to the player. New ones would bring in the tutorial
        // rule, which lists just the first of them, and the count of 3 could not be reached.
        for (const auto& booster : game::CFundsHolder::Instance()->GetHogBoosters().GetBoosters())
            booster->SetIntroduced(true);
        auto start = StartWindow();
        auto* list = dynamic_cast<game::CHogBoostersListView*>(
            start->FindChild(ob::ShortString("boosters"), true).get());
        ASSERT_NE(list, nullptr);
        list->Fill(game::CFundsHolder::Instance()->GetHogBoosters(), start.get(), 0);
        int filled = 0;
        for (int i = 0; i < 3; ++i)
        {
            auto* view =
                dynamic_cast<game::CHogBoosterView*>(list->FindChild(game::BoosterWidgetName(i)).get());
            ASSERT_NE(view, nullptr);
            // The comparison adds 1 for a view with a booster and 0 for one without.
            filled += view->GetBooster() != nullptr;
            // A spare view is flagged and not taken out at once, so it can still be found by name
            // right after Fill. The flag must agree with the missing booster in both directions.
            EXPECT_EQ(view->HasFlags(ob::gui::kWidgetPendingRemoval), view->GetBooster() == nullptr) << i;
        }
        EXPECT_EQ(filled, full ? 3 : 1);
    }
}

// None of the boosters is marked as introduced, so they count as new. The first adventure booster
// takes the first place, and the second adventure booster is held back although there is room for
// it.
TEST_F(HogHudWidgets, OfTwoNewBoostersOnlyTheFirstIsListedWithTheTutorial)
{
    Holder(R"(<HogBooster id="hint_freezing" mode_adventure="true"/>)"
           R"(<HogBooster id="hog_booster_x6" mode_adventure="true"/>)"
           R"(<HogBooster id="hog_booster_magnet" mode_event="true"/>)");
    auto start = StartWindow();
    auto* list =
        dynamic_cast<game::CHogBoostersListView*>(start->FindChild(ob::ShortString("boosters"), true).get());
    ASSERT_NE(list, nullptr);
    list->Fill(game::CFundsHolder::Instance()->GetHogBoosters(), start.get(), 0);
    auto* first = dynamic_cast<game::CHogBoosterView*>(list->FindChild(game::BoosterWidgetName(0)).get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetBooster(), &Booster("hint_freezing"));
    // The second place has no booster to show and is flagged like any other spare view.
    EXPECT_TRUE(list->FindChild(game::BoosterWidgetName(1))->HasFlags(ob::gui::kWidgetPendingRemoval));
    // The order matters: the tutorial is reset before it is started. It is given the widget's
    // name, which counts from 1, so index 0 arrives as booster_widget_1.
    EXPECT_EQ(m_BoosterTutorial->log, (std::vector<std::string>{"reset", "start booster_widget_1"}));
}

// Walks through the hint's stages: a clip on the booster view, then, after the booster is switched
// on, an arrow at the search, then nothing more.
TEST_F(HogHudWidgets, TheBoosterHintPointsAtTheNewBoosterThenAtTheSearch)
{
    const std::shared_ptr<game::IHogBoosterTutorial> hint = game::MakeHogBoosterHint();
    // Puts the real hint in place of the recording one for this test. It is declared after the
    // hint, so the service is withdrawn before the hint's last local reference goes.
    const game::CScopedService<game::IHogBoosterTutorial> scope(hint);
    // The clip has to exist before Fill, which is what starts the hint. Its name is the booster's
    // id with "tutorial_" in front.
    m_Clips.Add("tutorial_hint_freezing", hog_test::OnceClip(1000));
    Holder(R"(<HogBooster id="hint_freezing" mode_adventure="true"/>)", {{"hint_freezing", 1}});
    // Set beforehand so that the check after Fill shows something: a booster that was never
    // introduced loses its selection when it is listed.
    Booster("hint_freezing").SetUserSelected(true);
    auto start = StartWindow();
    auto* list =
        dynamic_cast<game::CHogBoostersListView*>(start->FindChild(ob::ShortString("boosters"), true).get());
    ASSERT_NE(list, nullptr);
    list->Fill(game::CFundsHolder::Instance()->GetHogBoosters(), start.get(), 0);
    auto* view = dynamic_cast<game::CHogBoosterView*>(list->FindChild(game::BoosterWidgetName(0)).get());
    ASSERT_NE(view, nullptr);
    ob::gui::CBaseWidget* clip = view->FindChild(ob::ShortString("tutorial_clip")).get();
    ob::gui::CBaseWidget* arrow = start->FindChild(ob::ShortString("tutorial_research_arrow"), true).get();
    EXPECT_FALSE(Booster("hint_freezing").IsUserSelected()) << "never started: no selected mark";
    EXPECT_TRUE(Hidden(view->FindChild(ob::ShortString("check_image_circle")).get()));
    EXPECT_FALSE(Hidden(clip));
    EXPECT_TRUE(hint->HideArrow(*start) == false && Hidden(arrow)) << "no arrow before the toggle";

    ob::gui::CBaseWidget* icon = view->FindChild(ob::ShortString("icon_button")).get();
    ASSERT_NE(icon, nullptr);
    // One press does three things: it selects the booster, ends the clip on the view and shows the
    // arrow.
    testing_support::PressWidget(*icon);
    EXPECT_TRUE(Booster("hint_freezing").IsUserSelected());
    EXPECT_TRUE(Hidden(clip));
    EXPECT_FALSE(Hidden(arrow));
    // The result does not tell whether an arrow was hidden. It is false here although the call
    // does hide one, which leaves the press free to be handled further.
    EXPECT_FALSE(hint->HideArrow(*start)) << "the press goes on to the window";
    EXPECT_TRUE(Hidden(arrow));
    // Toggling the booster again must not bring the arrow back.
    testing_support::PressWidget(*icon);
    EXPECT_TRUE(Hidden(arrow)) << "the hint is over";
}

// The same icon press has two meanings, chosen by the count: with 0 held it opens the purchase
// window, with some held it switches the selection.
TEST_F(HogHudWidgets, BoosterViewSelectsHeldBoostersAndSellsTheOthers)
{
    Holder(R"(<HogBooster id="hog_booster_x6" mode_adventure="true" image="x6"/>)", {{"hog_booster_x6", 0}});
    game::CHogBooster& booster = Booster("hog_booster_x6");
    // Keeps the tutorial for new boosters out of the way, so that the first press is a plain one.
    booster.SetIntroduced(true);
    auto start = StartWindow();
    auto* list =
        dynamic_cast<game::CHogBoostersListView*>(start->FindChild(ob::ShortString("boosters"), true).get());
    list->Fill(game::CFundsHolder::Instance()->GetHogBoosters(), start.get(), 0);
    auto* view = dynamic_cast<game::CHogBoosterView*>(list->FindChild(game::BoosterWidgetName(0)).get());
    ASSERT_NE(view, nullptr);
    ob::gui::CBaseWidget* icon = view->FindChild(ob::ShortString("icon_button")).get();
    ob::gui::CBaseWidget* check = view->FindChild(ob::ShortString("check_image_circle")).get();
    EXPECT_TRUE(Hidden(check)) << "none held: not usable";

    ASSERT_NE(icon, nullptr);
    testing_support::PressWidget(*icon);
    ASSERT_EQ(m_Windows->opened.size(), 1u) << "none held: the press sells";
    EXPECT_EQ(m_Windows->opened[0].kind, "booster");
    // The new count is in place before the window closes, since the view compares it on closing:
    // going from 0 to 2 selects the booster without another press.
    booster.SetCount(2);
    m_Windows->CloseLast(1);
    EXPECT_FALSE(Hidden(check)) << "bought from 0: selected";
    // An animation may still be waiting to start at this point, so running and pending ones are
    // added together.
    EXPECT_GT(view->GetRunner().RunningCount() + view->GetRunner().PendingCount(), 0u)
        << "the animated look plays";
    EXPECT_TRUE(Hidden(view->FindChild(ob::ShortString("add_button")).get()));

    testing_support::PressWidget(*icon);
    EXPECT_FALSE(booster.IsUserSelected());
    EXPECT_TRUE(Hidden(check));
    // Only the last entry is read, because filling the list has already written to the same log.
    EXPECT_EQ(m_BoosterTutorial->log.back(), "shown booster_widget_1");
    EXPECT_EQ(m_Windows->opened.size(), 1u) << "held: the press toggles";
}

TEST_F(HogHudWidgets, TheBoosterListAndViewsStandWhereTheirInstancesPlaceThem)
{
    auto start = StartWindow();
    ob::gui::CBaseWidget* list = start->FindChild(ob::ShortString("boosters"), true).get();
    ASSERT_NE(list, nullptr);
    // Turns the position into a pair, which can be compared as a whole. Exact comparison is fine
    // here, as the expected values are whole numbers that a float holds exactly.
    const auto at = [](ob::gui::CBaseWidget* widget)
    {
        const ob::misc::FloatVector position = widget->GetPosition();
        return std::pair<float, float>(position.x, position.y);
    };
    EXPECT_EQ(at(list), std::make_pair(20.f, 310.f));
    ob::gui::CBaseWidget* placed = list->FindChild(game::BoosterWidgetName(1)).get();
    ob::gui::CBaseWidget* unplaced = list->FindChild(game::BoosterWidgetName(0)).get();
    ASSERT_TRUE(placed != nullptr && unplaced != nullptr);
    EXPECT_EQ(at(placed), std::make_pair(100.f, 20.f));
    EXPECT_EQ(at(unplaced), std::make_pair(7.f, 9.f)) << "no place given: the template's";
}

// Checks the three rules of expansion: a listed attribute comes from the instance, an unlisted one
// stays as the template has it, and child groups are copied from the template.
TEST_F(HogHudWidgets, TemplateExpansionTakesTheTypesTemplateWithTheInstancesAttributes)
{
    // Instance and template carry the same tag name. The instances stand inside the window group,
    // the templates directly under GUI, and that position is what tells them apart.
    const std::string text =
        R"(<?xml version="1.0"?><GUI><window id="w">)"
        R"(<resource_view_widget id="wood" abs_pos="true"/><reward_view_widget id="prize"/><image_widget/>)"
        R"(</window><resource_view_widget id="template" x="5"><box_widget id="inner"/>)"
        R"(</resource_view_widget><reward_view_widget id="rt" layout="l"/></GUI>)";
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    ASSERT_TRUE(document->ReadXml(text.data(), text.size()));
    const ob::core::CSettingsGroup* window = document->FindGroup(ob::ShortString("window"), true);
    ASSERT_NE(window, nullptr);
    const ob::core::CSettingsGroup* resource = window->FindGroup(ob::ShortString("resource_view_widget"));
    // With null as the name, the template is looked up by the instance's own tag. "id" changes
    // from "template" to "wood" because it is listed; "x" is not listed and keeps the 5.
    const auto clone = game::ExpandWidgetTemplate(*resource, nullptr, {"id", "abs_pos", "layout"});
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetAttributeValue(ob::ShortString("id")), "wood");
    EXPECT_EQ(clone->GetAttributeValue(ob::ShortString("abs_pos")), "true");
    EXPECT_EQ(clone->GetAttributeValue(ob::ShortString("x")), "5");
    ASSERT_NE(clone->FindAttribute(ob::ShortString("layout")), nullptr);
    EXPECT_EQ(clone->GetAttributeValue(ob::ShortString("layout")), "") << "absent on the instance: empty";
    EXPECT_NE(clone->FindGroup(ob::ShortString("box_widget")), nullptr);

    game::CResourceView view;
    // The view expands its template by itself: "inner" exists only in the template, so finding it
    // proves that the expansion took place.
    view.ReadTemplate(*resource, ob::core::CSettingsGroup::s_Empty);
    EXPECT_EQ(view.GetName().View(), "wood");
    EXPECT_NE(view.FindChild(ob::ShortString("inner")), nullptr);

    const ob::core::CSettingsGroup* reward = window->FindGroup(ob::ShortString("reward_view_widget"));
    const auto rewardClone =
        game::ExpandWidgetTemplate(*reward, "reward_view_widget", {"id", "abs_pos", "layout"});
    ASSERT_TRUE(rewardClone);
    EXPECT_EQ(rewardClone->GetAttributeValue(ob::ShortString("id")), "prize");
    // The template says layout="l", yet the result is empty. A listed attribute missing on the
    // instance overwrites the template's value and does not fall back to it.
    EXPECT_EQ(rewardClone->GetAttributeValue(ob::ShortString("layout")), "");
    EXPECT_FALSE(
        game::ExpandWidgetTemplate(*window->FindGroup(ob::ShortString("image_widget")), nullptr, {"id"}))
        << "no template of the name";
    EXPECT_FALSE(game::ExpandWidgetTemplate(*document, nullptr, {"id"})) << "no GUI above";
}

TEST_F(HogHudWidgets, TypeNamesAreFixed)
{
    EXPECT_EQ(game::BoosterWidgetName(2).View(), "booster_widget_3");
    // An index beyond the last place gives the first name. It does not wrap round: 7 modulo 3 is
    // 1, which would have given booster_widget_2.
    EXPECT_EQ(game::BoosterWidgetName(7).View(), "booster_widget_1");
    // The addresses are compared, not the texts: the function must hand out one shared string and
    // not make a new one per call.
    EXPECT_EQ(&game::HintButtonName(), &game::HintButtonName());
    EXPECT_EQ(game::HintButtonName().View(), "hint_button");
}

} // namespace
