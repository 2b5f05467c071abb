// The event button's private template library and its countdown label, and the centred window
// opener and queue the event windows open through.

#include "Game/Events/Windows/CEventButtonWidget.h"

#include "Game/Misc/Misc.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/tests/WindowFixture.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CWidget.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "engine/res/CGuiFactory.h"
#include "os/text.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Makes an engine window rather than a game::CWindow, which is what the last opener test needs: a
// parent that has no queue.
ob::gui::WindowPtr NamedWindow(const char* name)
{
    auto window = ob::misc::MakeRef<ob::gui::CWindow>();
    window->SetName(name);
    return window;
}

// "event_style" carries the base image name "event_button", to which the event's name is added.
// The layout in AddButton() asks for this template by id, so the two must agree.
const char kStyles[] =
    R"(<GUITemplates><button_template id="event_style" image="event_button" label_template="l"/>
    <label_template id="l"/><label_template id="font_number_timer"/></GUITemplates>)";

class EventButton : public window_test::WindowFixture
{
protected:
    // The two parameters open the two gaps the tests need: a style library with parts left out,
    // and a button without its "event_time" label.
    void AddButton(const std::string& styles, bool withTimer = true)
    {
        AddGuiAsset(
            "event_info_button",
            std::string(
                R"(<GUI><button_widget id="event_info_button" button_template="event_style" width="120" height="60">)") +
                (withTimer ? R"(<label_widget id="event_time"/>)" : "") + "</button_widget></GUI>",
            styles);
    }
    static std::string Text(const ob::gui::CLabelWidget& label) { return os::Utf16ToUtf8(label.GetText()); }
};

// The image name is the template's image, an underscore and the event's name: "event_button" and
// "winter" give "event_button_winter". Two buttons are built from one registered library to show
// that the first leaves no trace in it.
TEST_F(EventButton, TheImageFollowsTheEventAndTheLibraryStaysAsItWas)
{
    AddButton(kStyles);
    const ob::gui::WidgetPtr widget = game::MakeEventButton("winter");
    auto* button = dynamic_cast<game::CEventButtonWidget*>(widget.get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetName().View(), "event_info_button");
    EXPECT_EQ(button->GetImageName(), "event_button_winter");
    EXPECT_NE(button->GetTimerLabel(), nullptr);
    // A second button reads the unchanged library: its image is not "event_button_winter_harvest".
    const ob::gui::WidgetPtr second = game::MakeEventButton("harvest");
    EXPECT_EQ(dynamic_cast<game::CEventButtonWidget*>(second.get())->GetImageName(), "event_button_harvest");
}

// A missing image counts as an empty base name, so only "_winter" remains, and a missing label
// leaves GetTimerLabel() null. Neither stops the button from being built.
TEST_F(EventButton, MissingTemplatesStillBuildTheButton)
{
    AddButton(R"(<GUITemplates><button_template id="event_style" label_template="l"/></GUITemplates>)",
              false);
    const ob::gui::WidgetPtr widget = game::MakeEventButton("winter");
    auto* button = dynamic_cast<game::CEventButtonWidget*>(widget.get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetImageName(), "_winter") << "no image in the template";
    EXPECT_EQ(button->GetTimerLabel(), nullptr);
    // Must get by without a label; the call passes if it simply returns.
    button->Update(); // nothing to write the time into
}

TEST_F(EventButton, TheLabelShowsTheTimeLeftUntilTheEventEnds)
{
    AddButton(kStyles);
    const ob::gui::WidgetPtr widget = game::MakeEventButton("winter");
    auto* button = dynamic_cast<game::CEventButtonWidget*>(widget.get());
    ASSERT_NE(button->GetTimerLabel(), nullptr);
    button->Update();
    // With no countdown source set, the label is written as if zero seconds were left.
    EXPECT_EQ(Text(*button->GetTimerLabel()), os::Utf16ToUtf8(game::FormatDaysHours(0))) << "no countdown";
    // The source gives milliseconds and the label shows whole seconds, rounded down: 3600999 ms is
    // 3600 s, still "01:00:00". 90061000 ms is 90061 s, or 86400 + 3600 + 61, which is past a day
    // and so takes the form with days and hours.
    const struct
    {
        int64_t ms;
        std::u16string text;
    } cases[] = {
        {3600000, u"01:00:00"},
        {3600999, u"01:00:00"},
        {90061000, game::FormatDaysHours(90061)}, // a day and an hour
    };
    for (const auto& c : cases)
    {
        // The value is copied into the lambda, so the source the button keeps does not depend on
        // the loop variable.
        button->SetCountdownSource([ms = c.ms] { return ms; });
        button->Update();
        EXPECT_EQ(button->GetTimerLabel()->GetText(), c.text) << c.ms;
    }
    // With the unit texts given, 90061 s reads "01d 01h": the odd 61 seconds are dropped and both
    // numbers are padded to two digits.
    EXPECT_EQ(game::FormatDaysHours(90061, u"d", u"h"), u"01d 01h");
}

// ---- opener ----

class Opener : public window_test::WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        m_Parent = ob::misc::MakeRef<window_test::TestWindow>("parent");
    }
    void TearDown() override
    {
        // The parent goes before the base fixture is torn down, so the windows it holds are
        // released while the fixture's set-up still stands.
        m_Parent = nullptr;
        WindowFixture::TearDown();
    }
    window_test::TestWindowPtr m_Parent;
};

// Sets its size in the constructor, because the opener works out the position from the size the
// new window already has.
class SizedWindow : public game::CWindow
{
public:
    SizedWindow(float width, float height) { SetSize(width, height); }
};

// The position is half the difference of the sizes. For 300 x 140 over 200 x 100 that is (200 -
// 300) / 2 = -50 and (100 - 140) / 2 = -20, so negative positions are expected and must not be cut
// off at zero.
TEST_F(Opener, TheWindowIsCentredOverItsParentWhicheverIsLarger)
{
    const struct
    {
        float width, height, x, y;
    } cases[] = {
        {100.0f, 50.0f, 50.0f, 25.0f},    // the parent is 200 x 100
        {300.0f, 140.0f, -50.0f, -20.0f}, // larger than the parent: the centres still meet
        {200.0f, 100.0f, 0.0f, 0.0f},
    };
    // The parent is kept from one case to the next, so each window opens while the previous one is
    // still its modal child, and the newest must take that place.
    for (const auto& c : cases)
    {
        SizedWindow* window = game::OpenCenteredWindow<SizedWindow>(*m_Parent, c.width, c.height);
        EXPECT_FLOAT_EQ(window->GetPosition().x, c.x) << c.width;
        EXPECT_FLOAT_EQ(window->GetPosition().y, c.y) << c.width;
        EXPECT_EQ(m_Parent->GetModalChild().get(), window) << "opened as the modal child";
        // The same rule seen from the centre: 50 + 100 / 2 and -50 + 300 / 2 both give 100, half
        // the parent's width.
        EXPECT_FLOAT_EQ(window->GetPosition().x + c.width / 2.0f, 100.0f);
    }
}

// A layout that cannot be loaded does not stop the window from opening. With a size of zero its
// corner falls on the parent's centre, (200 - 0) / 2 = 100 and (100 - 0) / 2 = 50.
TEST_F(Opener, AWindowWithoutItsLayoutOpensEmptyOnASizeOfZero)
{
    struct Missing : game::CWindow
    {
        Missing() { LoadWindowTemplate("no_such_window", "no_such_window"); }
    };
    Missing* window = game::ShowChildWindow<Missing>(*m_Parent);
    EXPECT_EQ(window->GetSize().x, 0.0f) << "empty";
    EXPECT_FLOAT_EQ(window->GetPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(window->GetPosition().y, 50.0f);
    EXPECT_EQ(m_Parent->GetModalChild().get(), window);
}

TEST_F(Opener, QueuedWindowsOpenOneAtATimeCentred)
{
    SizedWindow* first = game::QueueCenteredWindow<SizedWindow>(*m_Parent, 100.0f, 50.0f);
    SizedWindow* second = game::QueueCenteredWindow<SizedWindow>(*m_Parent, 40.0f, 20.0f);
    // Both still wait: queueing opens nothing by itself, even on a parent without a modal child.
    EXPECT_EQ(m_Parent->QueuedCount(), 2u);
    // A queued window has its position before it is shown: (200 - 40) / 2 = 80.
    EXPECT_FLOAT_EQ(second->GetPosition().x, 80.0f);
    // The first window leaves the queue only when the parent runs its frames, so the test steps
    // them until it shows. The second stays queued behind it.
    ASSERT_TRUE(FramesUntil(*m_Parent, [&] { return m_Parent->GetModalChild().get() == first; }));
    EXPECT_EQ(m_Parent->QueuedCount(), 1u);

    // An engine window has no queue: it opens the window at once.
    auto plain = NamedWindow("plain");
    plain->SetSize(400.0f, 300.0f);
    SizedWindow* now = game::QueueCenteredWindow<SizedWindow>(*plain, 100.0f, 100.0f);
    EXPECT_EQ(plain->GetModalChild().get(), now);
    // Centred over the 400 x 300 window: (300 - 100) / 2 = 100.
    EXPECT_FLOAT_EQ(now->GetPosition().y, 100.0f);
}

} // namespace

namespace
{

// The game registers "widget", "scrolled_list" and "alliance_scroll_widget"; plain widgets stand in
// for them here.
class EventSampleContent : public window_test::WindowFixture
{
protected:
    // The types must be known before a layout that uses them is loaded, so they are registered
    // here and not in the tests.
    void SetUp() override
    {
        WindowFixture::SetUp();
        for (const char* type : {"widget", "scrolled_list", "alliance_scroll_widget"})
            ob::gui::WidgetTypeRegistry::Instance().Register(
                ob::ShortString(type),
                ob::gui::WidgetCreator([] { return new ob::gui::CWidget(ob::ShortString(), 0, 0); }));
    }
    void TearDown() override
    {
        for (const char* type : {"widget", "scrolled_list", "alliance_scroll_widget"})
            ob::gui::WidgetTypeRegistry::Instance().Unregister(ob::ShortString(type));
        WindowFixture::TearDown();
    }
};

TEST_F(EventSampleContent, TheEventScreensLayoutsHaveTheirWidgets)
{
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    // An ASSERT inside the helper leaves only the helper. Without this check the test would go on
    // with no content and report every widget as missing.
    if (HasFatalFailure())
        return;
    struct Layout : game::CWindow
    {
        // EXPECT is used because ASSERT returns from its function, which a constructor does not
        // allow. The id is a parameter since "event_window" holds two windows, the screen and the
        // cheats panel.
        explicit Layout(const char* id) { EXPECT_TRUE(LoadWindowTemplate("event_window", id)) << id; }
    };
    auto screen = ob::misc::MakeRef<Layout>("event_window");
    for (const char* name :
         {"rating_label", "rating_button", "rating_progress", "score_progress", "number_checkpoint",
          "label_eventfire", "label_gems", "label_energy", "hints_count_text", "hints_count_circle",
          "witch_icon", "image_energy", "gems_image", "cheat_button", "all_cheats_button", "close",
          "services_list_arrow_up", "services_list_arrow_down", "test_button"})
        EXPECT_NE(game::FindChildWidget(*screen, name), nullptr) << name;
    auto panel = ob::misc::MakeRef<Layout>("event_cheats_window");
    for (const char* name : {"close", "cheat_finish_event", "cheat_add_resources", "cheat_set_hogs",
                             "cheat_set_entities", "cheat_add_score"})
        EXPECT_NE(game::FindChildWidget(*panel, name), nullptr) << name;

    // The same rule as with the small test library, now on the built content: its style must
    // supply the base image "event_button" and its layout the timer label.
    const ob::gui::WidgetPtr widget = game::MakeEventButton("harvest_moon");
    auto* button = dynamic_cast<game::CEventButtonWidget*>(widget.get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetImageName(), "event_button_harvest_moon");
    EXPECT_NE(button->GetTimerLabel(), nullptr);
}

// Unlike the event screen, each of these layouts has the same name as the file it is in, so one
// string serves for both arguments.
TEST_F(EventSampleContent, TheMapsEventNoticeLayoutsHaveTheirWidgets)
{
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    if (HasFatalFailure())
        return;
    struct Layout : game::CWindow
    {
        explicit Layout(const char* id) { EXPECT_TRUE(LoadWindowTemplate(id, id)) << id; }
    };
    // Numbered widgets are partly sampled: "panel1" and "panel10" stand for the ends of a row, and
    // of the gamer fields one is taken from each of the places 1, 2 and 3.
    const struct
    {
        const char* layout;
        std::vector<const char*> widgets;
    } layouts[] = {
        {"event_banner_window",
         {"title_label", "subtitle_label", "banner", "banner_decoration", "your_place", "substrate_image",
          "places_label", "desc_decor", "decor_super_widget", "decor_icon", "check_availability",
          "hints_widget", "artefact_button", "artefact_id", "ok_button"}},
        {"reload_event_window", {"ok_button"}},
        {"event_description_window",
         {"main_container",
          "tab_button_0",
          "tab_button_1",
          "tab_button_2",
          "select",
          "page_0",
          "page_1",
          "page_2",
          "event_name",
          "event_banner",
          "banner_decoration",
          "decor_icon",
          "check_availability",
          "places_label",
          "desc_decor",
          "artefact_button",
          "artefact_id",
          "hints_widget",
          "up_gamer_rating1",
          "up_gamer_rating2",
          "up_gamer_rating3",
          "place_gamer_event1",
          "name_gamer_event2",
          "score_gamer_event3",
          "checkpoints_scroll_area",
          "rewards_scroll_area",
          "go_to_event_button",
          "close_button"}},
        {"leaderboard_pc_window",
         {"leaderboard_my_place_widget", "leaderboard_top_10_widget", "panel1", "panel10", "panel_top_1",
          "panel_top_10", "glow_panel_pc", "position", "name", "score", "close_button"}},
        {"wait_event_window",
         {"label_small_fest", "name_fest_small", "banner_small_fest", "banner_decoration", "timer_fest",
          "timer_time", "progess_fest", "progress", "close_button"}},
    };
    for (const auto& layout : layouts)
    {
        auto window = ob::misc::MakeRef<Layout>(layout.layout);
        // EXPECT lets the loop go on, so one run names every missing widget together with its
        // layout.
        for (const char* name : layout.widgets)
            EXPECT_NE(game::FindChildWidget(*window, name), nullptr) << layout.layout << ": " << name;
    }
    // The description's list rows come with its layout.
    const struct
    {
        const char* row;
        std::vector<const char*> widgets;
    } rows[] = {
        {"event_description_checkpoint", {"value", "check_widget", "score_widget", "gifts_area"}},
        {"event_description_reward", {"value", "gifts_area"}},
    };
    for (const auto& row : rows)
    {
        // A row is a template and not a window, so it is applied to a bare widget. The loop above
        // has loaded "event_description_window" by then, which brings the row templates with it,
        // so the two loops must keep their order.
        auto widget = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString(), 0, 0);
        // Fatal, unlike the lookups: if the template is not applied, the widget stays empty and
        // each name below would fail for the same reason.
        ASSERT_TRUE(ob::res::CGuiFactory::Instance()->ApplyTemplate(ob::ShortString(row.row), widget.get()))
            << row.row;
        for (const char* name : row.widgets)
            EXPECT_NE(game::FindChildWidget(*widget, name), nullptr) << row.row << ": " << name;
    }
}

} // namespace
