// The sample world's tutorial level (content/levels/tutorial_level) over a recording environment: the
// order of its lessons, what each step lets through, and where its one checkpoint falls. The game's
// script commands act on the tutorial that owns the level, as the registered ones do on the game's.

#include "TutorialFixture.h"

#include "Game/Services/ServiceRegistry.h"
#include "Game/Tutorial/HogWindowTutorial.h"
#include "Game/Tutorial/TutorialServices.h"
#include "Game/Windows/Base/CWindow.h"

#include "engine/graphics/CImage.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CToolTipHelperWidget.h"
#include "qe/CScene.h"
#include "qe/CSceneObject.h"
#include "qe/scripts/CCommandRegistry.h"
#include "testing/PressWidget.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>

namespace
{

using ::testing::ElementsAre;
using qe::scripts::CCommandBase;
using qe::scripts::CommandRecord;

// Precondition: the command's owner is a game::CTutorial. The cast's result is dereferenced
// untested, so these commands belong in scenes that a tutorial owns.
game::CTutorial& OwnerOf(qe::CSavableState* owner)
{
    return *dynamic_cast<game::CTutorial*>(owner);
}

// The action is a template argument, so each one gives its own command type for MakeCommand. The
// constructor does the work and marks the command done, which leaves Update with nothing to do.
template <void (*Apply)(game::CTutorial&, const std::string&)> class CTutorialCommand : public CCommandBase
{
public:
    CTutorialCommand(const CommandRecord& record, qe::CScene* scene, qe::CSavableState* owner)
        : CCommandBase(record, scene, owner)
    {
        Apply(OwnerOf(owner), std::string(record.FirstValue()));
        m_Done = true;
    }
    void Update() override {}
};

void StartStep(game::CTutorial& t, const std::string& a) { t.StartStep(ob::ShortString(a.c_str())); }
void EndStep(game::CTutorial& t, const std::string& a) { t.EndStep(ob::ShortString(a.c_str())); }
// Exact comparison: the text "true" switches clicks on, and anything else, such as "1", "True" or
// an empty text, switches them off. The tap and proxy tap commands read their text the same way.
void EnableClick(game::CTutorial& t, const std::string& a) { t.SetEnableClick(a == "true"); }
void EnableTap(game::CTutorial& t, const std::string& a) { t.SetEnableTap(a == "true"); }
void ProxyTap(game::CTutorial& t, const std::string& a) { t.SetProxyTap(a == "true"); }
// Ignores its text and saves nothing itself: it marks the tutorial dirty. The store that follows
// shows up in the tests as "save" in m_Log and as IsDirty() being false again.
void SaveTutorial(game::CTutorial& t, const std::string&) { t.MarkDirty(); }

// Builds its tutorial itself instead of calling MakeTutorial, because the level comes from
// SAMPLE_LEVELS_DIR and not from scenes written to the temporary folder. The environment is still
// the fixture's, so saves land in m_Log.
class SampleLessons : public TutorialFixture
{
protected:
    void SetUp() override
    {
        // The commands are registered before the level is loaded, so that its scripts find these
        // names. The registry is shared by the whole process, so the registration repeats for each
        // test.
        auto& registry = qe::scripts::CCommandRegistry::Instance();
        registry.Register("start_step", &qe::scripts::MakeCommand<CTutorialCommand<&StartStep>>);
        registry.Register("end_step", &qe::scripts::MakeCommand<CTutorialCommand<&EndStep>>);
        registry.Register("enable_click", &qe::scripts::MakeCommand<CTutorialCommand<&EnableClick>>);
        registry.Register("enable_tap", &qe::scripts::MakeCommand<CTutorialCommand<&EnableTap>>);
        registry.Register("proxy_tap", &qe::scripts::MakeCommand<CTutorialCommand<&ProxyTap>>);
        registry.Register("save_tutorial", &qe::scripts::MakeCommand<CTutorialCommand<&SaveTutorial>>);
        m_Tutorial = std::make_unique<game::CTutorial>(Environment(), ob::fs::CPath::FromUtf8(SAMPLE_LEVELS_DIR));
        m_Tutorial->LoadLevel();
        ASSERT_NE(m_Tutorial->GetLevel(), nullptr);
        m_Tutorial->GetLevel()->Update(); // starts every block
    }

    qe::CScene& Scene(const char* window)
    {
        qe::CScene* scene = m_Tutorial->FindScene(ob::ShortString(window));
        EXPECT_NE(scene, nullptr) << window;
        return *scene;
    }
    bool Hidden(const char* window, const char* object)
    {
        const qe::CSceneObject* found = Scene(window).FindObject(ob::ShortString(object));
        EXPECT_NE(found, nullptr) << object;
        // A missing object counts as hidden, but the EXPECT above has already failed the test, so
        // a misspelt name cannot pass as a hidden arrow.
        return found == nullptr || found->IsHidden();
    }
    void Post(std::vector<std::pair<std::string, std::string>> fields)
    {
        game::TriggerTutorialMessage message(fields.begin(), fields.end());
        m_Tutorial->PostMessage(message);
    }
    // What the hidden-object entry says as it opens its start window.
    void StartWindowOpens(const char* hogId) { Post({{"type", "open_start_window"}, {"id", hogId}}); }
    // The map's arrow, then the library's start window's step and its SEARCH button.
    void ReachTheRound()
    {
        // The message that names the round comes before the window opens, because rounds share
        // this window and its name does not tell whose it is.
        m_Tutorial->SendEnableTutorial();
        StartWindowOpens("hog_old_library");
        Scene("hog_start_window_02").Open();
        ASSERT_EQ(m_Tutorial->GetCurrentStep(), ob::ShortString("step_01_library"));
        // The button's press point (its first pixel) and its middle lie in the opening.
        EXPECT_TRUE(Scene("hog_start_window_02").OnPress({920, 820}, ob::ShortString()));
        // The button stands at 920, 820 and measures 384 by 112, so its middle is 920 + 192 = 1112
        // by 820 + 56 = 876.
        EXPECT_TRUE(Scene("hog_start_window_02").OnClick({1112, 876}, ob::ShortString()));
    }
    // Looks through the whole log, so a test that asks about a second save must clear m_Log first.
    bool Saved() const { return std::find(m_Log.begin(), m_Log.end(), "save") != m_Log.end(); }
};

TEST_F(SampleLessons, TheArrowTheStartWindowsStepAndTheGlassStepLeadToTheCheckpointAfterTheWonRound)
{
    EXPECT_TRUE(Hidden("map_window", "arrow_hog_old_library"));
    m_Tutorial->SendEnableTutorial();
    EXPECT_FALSE(Hidden("map_window", "arrow_hog_old_library"));
    EXPECT_FALSE(m_Tutorial->IsActive()) << "no step on the map: its windows must close";

    qe::CScene& start = Scene("hog_start_window_02");
    StartWindowOpens("hog_old_library");
    start.Open();
    EXPECT_EQ(m_Tutorial->GetCurrentStep(), ob::ShortString("step_01_library"));
    EXPECT_TRUE(m_Tutorial->IsClickEnabled());
    EXPECT_TRUE(Hidden("map_window", "arrow_hog_old_library"));
    // 1120, 20 is the middle of the close button, which is 60 by 40 at 1090, 0: 1090 + 30 and 0 +
    // 20.
    EXPECT_FALSE(start.OnPress({1120, 20}, ob::ShortString())) << "the close button is held";
    EXPECT_TRUE(start.OnClick({1112, 876}, ob::ShortString()));
    EXPECT_TRUE(m_Tutorial->GetCurrentStep().Empty());
    EXPECT_FALSE(m_Tutorial->IsClickEnabled());

    // The mode is "0" here, "1" and "2" in the tests below, and the glass step starts for all
    // three.
    Post({{"type", "start_hog"}, {"id", "hog_old_library"}, {"mode", "0"}});
    EXPECT_EQ(m_Tutorial->GetCurrentStep(), ob::ShortString("step_02_glass"));
    EXPECT_TRUE(m_Tutorial->IsClickEnabled());
    EXPECT_TRUE(m_Tutorial->IsProxyTap()) << "taps on the round's scene go through";
    EXPECT_FALSE(Hidden("hog_window", "arrow_glass"));
    EXPECT_FALSE(Scene("hog_window").OnPress({1700, 1316}, ob::ShortString())) << "another hint button";
    EXPECT_TRUE(Scene("hog_window").OnPress({1868, 1316}, ob::ShortString())) << "the glass";

    // Using the glass ends the step and must undo what the step switched on: clicks, proxy taps
    // and the arrow.
    Post({{"type", "use_hint"}, {"id", "hint_glass"}});
    EXPECT_TRUE(m_Tutorial->GetCurrentStep().Empty());
    EXPECT_FALSE(m_Tutorial->IsClickEnabled());
    EXPECT_FALSE(m_Tutorial->IsProxyTap());
    EXPECT_TRUE(Hidden("hog_window", "arrow_glass"));
    EXPECT_FALSE(Saved()) << "nothing is stored before the round is won";

    // The won round is the checkpoint. By now both steps are complete and none is running, so the
    // stored state holds two completed steps, an empty current step and clicks off, with no lesson
    // caught halfway.
    Post({{"type", "hog_search"}, {"id", "hog_old_library"}});
    EXPECT_THAT(m_Log, ::testing::Contains("save"));
    EXPECT_THAT(m_Tutorial->GetCompletedSteps(),
                ElementsAre(ob::ShortString("step_01_library"), ob::ShortString("step_02_glass")));
    ASSERT_EQ(m_State.m_CompleteSteps.Size(), 2u);
    EXPECT_TRUE(m_State.m_Step.Get().Empty());
    EXPECT_FALSE(m_State.m_EnableClick.Get());
    EXPECT_FALSE(m_Tutorial->IsDirty());

    // With the log emptied, Saved() speaks for the replay alone: the same win, closing and
    // reopening of the window must neither start a step nor save again.
    m_Log.clear();
    Post({{"type", "hog_search"}, {"id", "hog_old_library"}});
    Scene("hog_start_window_02").Close(false);
    StartWindowOpens("hog_old_library");
    Scene("hog_start_window_02").Open();
    EXPECT_FALSE(m_Tutorial->IsActive()) << "each lesson runs once";
    EXPECT_FALSE(Saved());
}

// Covers a round won while step_02_glass still runs: no use_hint is posted, so hog_search alone
// has to end the step, count it as complete and then save.
TEST_F(SampleLessons, ARoundWonWithoutTheGlassEndsItsStepBeforeTheCheckpoint)
{
    ReachTheRound();
    Post({{"type", "start_hog"}, {"id", "hog_old_library"}, {"mode", "1"}});
    ASSERT_EQ(m_Tutorial->GetCurrentStep(), ob::ShortString("step_02_glass"));
    Post({{"type", "hog_search"}, {"id", "hog_old_library"}});
    EXPECT_TRUE(m_Tutorial->GetCurrentStep().Empty());
    EXPECT_FALSE(m_Tutorial->IsProxyTap());
    EXPECT_THAT(m_Log, ::testing::Contains("save"));
    ASSERT_EQ(m_State.m_CompleteSteps.Size(), 2u);
    EXPECT_EQ(m_State.m_CompleteSteps.At(1), ob::ShortString("step_02_glass"));
}

TEST_F(SampleLessons, OtherRoundsAndRoundsBeforeTheStartWindowsLessonStartNoStep)
{
    m_Tutorial->SendEnableTutorial();
    // A chest's or a decor quest's round first, and the library's round with no start window lesson.
    for (const char* id : {"chest", "hog_old_library"})
    {
        // The library's round has the right id, yet starts nothing: step_01_library has not been
        // completed, and the glass step needs it first.
        Post({{"type", "start_hog"}, {"id", id}, {"mode", "0"}});
        EXPECT_FALSE(m_Tutorial->IsActive()) << id;
    }
    // The same win that saves in the first test must leave no trace here, as no lesson has run: no
    // save and no completed step.
    Post({{"type", "hog_search"}, {"id", "hog_old_library"}});
    Post({{"type", "use_hint"}, {"id", "hint_glass"}});
    EXPECT_FALSE(Saved());
    EXPECT_TRUE(m_Tutorial->GetCompletedSteps().empty());

    // Then the lessons still run in order.
    StartWindowOpens("hog_old_library");
    Scene("hog_start_window_02").Open();
    Scene("hog_start_window_02").OnClick({1112, 876}, ob::ShortString());
    Post({{"type", "start_hog"}, {"id", "chest"}, {"mode", "0"}});
    EXPECT_FALSE(m_Tutorial->IsActive()) << "a chest's round after the lesson";
    Post({{"type", "start_hog"}, {"id", "hog_old_library"}, {"mode", "2"}});
    EXPECT_EQ(m_Tutorial->GetCurrentStep(), ob::ShortString("step_02_glass"));
}

// Every round's start window is "hog_start_window_02". A game window of that name with the close
// and SEARCH buttons where the start window has them, its overlay made by the game's tutorial seam
// as the window makes it on its fourth frame, and presses through the engine's input dispatch.
class SampleStartWindowLesson : public SampleLessons
{
protected:
    // The button callbacks hold references to closes and searches, so a StartWindow must stay at
    // one address while its buttons can be pressed; Open therefore makes it on the heap before
    // making the buttons.
    struct StartWindow
    {
        ob::misc::CRefPtr<game::CWindow> window;
        int closes = 0;
        int searches = 0;
        ob::misc::CRefPtr<ob::gui::CButtonWidget> close;
        ob::misc::CRefPtr<ob::gui::CButtonWidget> search;
    };

    void SetUp() override
    {
        SampleLessons::SetUp();
        m_Services = std::make_unique<game::CScopedService<game::ITutorial>>(
            std::make_shared<game::CTutorialServices>(*m_Tutorial));
        // The source reads m_Top at each call, so a test changes the window that receives presses
        // by assigning m_Top, without installing a new source.
        ob::core::SetRootWindowSource([this] { return static_cast<ob::gui::CBaseWidget*>(m_Top); });
    }
    // The installed source captures this fixture and is held outside it, so it has to be removed
    // before the fixture is destroyed.
    void TearDown() override { ob::core::SetRootWindowSource(nullptr); }

    ob::misc::CRefPtr<ob::gui::CButtonWidget> Button(game::CWindow& window, const char* name, float x,
                                                     float y, float width, float height, int& presses)
    {
        auto button = ob::misc::MakeRef<ob::gui::CButtonWidget>(ob::graphics::CImage(), ob::gui::WidgetPtr(),
                                                                ob::ShortString(name), 0, 0u);
        button->SetPosition(x, y);
        button->SetSize(width, height);
        button->m_PressCallback = [&presses] { ++presses; };
        window.AddChild(button);
        return button;
    }
    // The round's entry opens its start window: first its word to the tutorial, then the window.
    std::unique_ptr<StartWindow> Open(const char* hogId)
    {
        StartWindowOpens(hogId);
        auto made = std::make_unique<StartWindow>();
        made->window = ob::misc::MakeRef<game::CWindow>();
        made->window->SetName("hog_start_window_02");
        made->window->SetSize(1200, 960);
        made->close = Button(*made->window, "close_button", 1090, 0, 60, 40, made->closes);
        made->search = Button(*made->window, "search_button", 920, 820, 384, 112, made->searches);
        made->window->CreateTutorialWidget();
        EXPECT_NE(made->window->GetTutorialWidget(), nullptr);
        m_Top = made->window.get();
        return made;
    }
    // The window goes, and its overlay closes the scene.
    void Close(std::unique_ptr<StartWindow>& start)
    {
        // m_Top is a plain pointer to the window that reset() releases, so it is cleared first to
        // keep the root source from handing out a dead window.
        m_Top = nullptr;
        start.reset();
    }

    // Declared in the derived class, so it is destroyed before the base's m_Tutorial, on which the
    // registered service was built.
    std::unique_ptr<game::CScopedService<game::ITutorial>> m_Services;
    ob::gui::CBaseWidget* m_Top = nullptr;
};

TEST_F(SampleStartWindowLesson, TheGlassLessonOnAWideScreenHoldsEveryButtonButTheGlassWhereverItStands)
{
    // A 2560 x 1440 round: the buttons panel keeps to the lower right, so the glass is not where the
    // lesson's 2048 x 1536 layout draws it.
    auto round = ob::misc::MakeRef<game::CWindow>();
    round->SetName("hog_window");
    round->SetSize(2560, 1440);
    int glassPresses = 0;
    int otherPresses = 0;
    const auto glass = Button(*round, "hint_button_2", 2330, 1170, 100, 100, glassPresses);
    const auto other = Button(*round, "hint_button_1", 1818, 1266, 100, 100, otherPresses);
    round->CreateTutorialWidget();
    game::ITutorialWidget* overlay = round->GetTutorialWidget();
    ASSERT_NE(overlay, nullptr);
    // Moves the lesson's opening and arrow onto the real button, which must be done before a press
    // is tried: the glass takes up window x 2330 to 2430.
    game::MakeHogWindowTutorial(*m_Tutorial)->PlaceAreaOnWidget(*overlay, "area_glass", "arrow_glass", *glass);

    m_Tutorial->SendEnableTutorial();
    std::unique_ptr<StartWindow> library = Open("hog_old_library");
    testing_support::PressWidget(*library->search);
    Close(library);
    m_Top = round.get();
    Post({{"type", "start_hog"}, {"id", "hog_old_library"}, {"mode", "0"}});
    ASSERT_EQ(m_Tutorial->GetCurrentStep(), ob::ShortString("step_02_glass"));
    const qe::CSceneObject* arrow = Scene("hog_window").FindObject(ob::ShortString("arrow_glass"));
    ASSERT_NE(arrow, nullptr);
    // The lesson's 2048-wide scene is centred on the window, so window x 2380, the glass's middle, is
    // its x 2124.
    EXPECT_FLOAT_EQ(arrow->GetPosition().x, 2380 - (2560 - 2048) / 2) << "the arrow stands over the glass";
    testing_support::PressWidget(*other);
    EXPECT_EQ(otherPresses, 0) << "the lesson holds the button where its layout put the glass";
    testing_support::PressWidget(*glass);
    EXPECT_EQ(glassPresses, 1);
    // The round is released when the test body ends, before TearDown removes the root source, so
    // the plain pointer is cleared here.
    m_Top = nullptr;
}

TEST_F(SampleStartWindowLesson, AnotherRoundsStartWindowClosesAsUsualWhileTheLessonWaitsForTheLibrarys)
{
    m_Tutorial->SendEnableTutorial();
    // A new player taps the garden first, then a chest's round opens its start window.
    for (const char* round : {"hog_moonlit_garden", "chest"})
    {
        // Both rounds open the same window name as the library, so the message posted by Open is
        // what keeps the lesson from starting: no step, no arrow and a close button that works.
        std::unique_ptr<StartWindow> start = Open(round);
        EXPECT_FALSE(m_Tutorial->IsActive()) << round;
        EXPECT_TRUE(Hidden("hog_start_window_02", "arrow_search")) << round;
        testing_support::PressWidget(*start->close);
        EXPECT_EQ(start->closes, 1) << round << ": its close takes the press";
        Close(start);
    }
    EXPECT_FALSE(Hidden("map_window", "arrow_hog_old_library")) << "the map still points at the library";

    std::unique_ptr<StartWindow> library = Open("hog_old_library");
    EXPECT_EQ(m_Tutorial->GetCurrentStep(), ob::ShortString("step_01_library"));
    EXPECT_TRUE(Hidden("map_window", "arrow_hog_old_library"));
    testing_support::PressWidget(*library->close);
    EXPECT_EQ(library->closes, 0) << "the lesson holds the library's close";
    // One press does two things: it gets through the opening to the button's callback, which
    // counts it, and it ends the step.
    testing_support::PressWidget(*library->search);
    EXPECT_EQ(library->searches, 1);
    EXPECT_TRUE(m_Tutorial->GetCurrentStep().Empty()) << "SEARCH ends the step";
    EXPECT_THAT(m_Tutorial->GetCompletedSteps(), ElementsAre(ob::ShortString("step_01_library")));
    Close(library);
}

} // namespace
