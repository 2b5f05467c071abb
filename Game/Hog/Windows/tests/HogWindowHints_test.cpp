// The hidden-object window's hint side on the window tests' scene: a hint button's press, the
// first-use tutorial of a hint (its clips, covers, end button and fade), a fenrik view that ends
// itself, the buttons afterwards, and the idle glow.

#include "HogWindowFixture.h"

#include "Game/App/ClockAndRandom.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Hog/CHogHintButton.h"
#include "Game/Hog/CHogHintView.h"
#include "Game/Hog/CHogMechanicsController.h"
#include "Game/Hog/Hints/CHogHintFenrikView.h"
#include "Game/Hog/Hints/CHogHintJinoLampView.h"
#include "Game/Hog/HogHintNames.h"
#include "Game/Hog/HogHudWidgets.h"
#include "Game/Hog/tests/HogJudgeFixture.h"
#include "Game/Hog/tests/HogRoundFixture.h"
#include "Game/Services/HogHintReports.h"
#include "Game/Services/HogWindowTutorial.h"
#include "Game/Services/RandomSource.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/Windows/Common/GameCreators.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "engine/misc/anim/ParticleXml.h"
#include "engine/res/CParticlesFactory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace hog_window_test;

// Writes each report as a line that starts with a word for the call, so one vector comparison
// checks which reports were sent, in what order and with what values.
class CRecordingHintReports final : public game::IHogHintReports
{
public:
    void OnUseHint(std::string_view hint, int32_t level) override
    {
        calls.push_back("use " + std::string(hint) + " " + std::to_string(level));
    }
    void OnFriendHint() override { calls.push_back("friend"); }
    void OnStartHog(std::string_view hogId, int32_t mode) override
    {
        calls.push_back("start " + std::string(hogId) + " " + std::to_string(mode));
    }
    // Kept out of the list because the value is a time and cannot be compared with a fixed string.
    // It starts at -1, so a value of 0 or more shows that the call was made.
    void StampFriendHint(int64_t seconds) override { stamped = seconds; }
    void SendEventHintUse(bool upgraded, std::string_view hint) override
    {
        // For example "event hint_lamp upgraded", or just "event hint_lamp" when the flag is
        // false.
        calls.push_back("event " + std::string(hint) + (upgraded ? " upgraded" : ""));
    }
    void SendPlaceHintUse(std::string_view place, int32_t mode, int32_t kind) override
    {
        // The quotes keep an empty place visible: it is written as "place '' 0 0".
        calls.push_back("place '" + std::string(place) + "' " + std::to_string(mode) + " " +
                        std::to_string(kind));
    }
    void SendLightsHintUse(int32_t difficulty, int32_t mode, std::string_view hogId, int32_t kind) override
    {
        calls.push_back("lights " + std::to_string(difficulty) + " " + std::to_string(mode) + " " +
                        std::string(hogId) + " " + std::to_string(kind));
    }
    void SendLightsHintBought(int32_t difficulty, int32_t mode, std::string_view hogId, int32_t kind) override
    {
        // Same layout as the "lights" line, so only the first word tells a purchase from a use.
        calls.push_back("bought " + std::to_string(difficulty) + " " + std::to_string(mode) + " " +
                        std::string(hogId) + " " + std::to_string(kind));
    }
    void FetchPushNow() override { calls.push_back("push"); }

    std::vector<std::string> calls;
    int64_t stamped = -1;
};

// Stands in for the tutorial side of the window: it answers the combo questions from plain fields,
// notes where lesson areas are put, and keeps the pause callback so that a test can call it
// itself.
class CRecordingWindowTutorial final : public game::IHogWindowTutorial
{
public:
    bool IsComboPassed() override { return comboPassed; }
    bool IsComboTutorial() override { return combo; }
    void SetComboTutorial(bool on) override
    {
        // Stores the flag as well as recording it, so a test can check the final state without
        // counting the calls that led there.
        combo = on;
        calls.push_back(on ? "combo on" : "combo off");
    }
    void OnHogObjectFound(ob::gui::CBaseWidget&, std::string_view name, const ob::misc::FloatVector& point,
                          std::function<void(bool)> pauseRound) override
    {
        // The cast cuts the fraction off: a point at 974.6, 718.2 is written as "974,718".
        calls.push_back("found " + std::string(name) + " " + std::to_string(static_cast<int>(point.x)) + "," +
                        std::to_string(static_cast<int>(point.y)));
        pause = std::move(pauseRound);
    }
    void PlaceAreaOnSceneObject(game::ITutorialWidget&, std::string_view area, std::string_view clip,
                                const qe::CScene&, std::string_view object,
                                const ob::misc::FloatVector&) override
    {
        // Scene objects and widgets share one format, area, quoted clip, target, so an area
        // without a clip appears as "area area_pumpkin '' 0_glasses".
        calls.push_back("area " + std::string(area) + " '" + std::string(clip) + "' " + std::string(object));
    }
    void PlaceAreaOnObject(game::ITutorialWidget&, std::string_view area, std::string_view,
                           const qe::CSceneObject&, const ob::misc::FloatVector&) override
    {
        calls.push_back("area on object " + std::string(area));
    }
    void PlaceAreaOnWidget(game::ITutorialWidget&, std::string_view area, std::string_view clip,
                           const ob::gui::CBaseWidget& target) override
    {
        calls.push_back("area " + std::string(area) + " '" + std::string(clip) + "' " +
                        std::string(target.GetName().View()));
    }

    bool comboPassed = false;
    bool combo = false;
    std::vector<std::string> calls;
    std::function<void(bool)> pause;
};

// Adds what a hint needs to the round's world: hint buttons in the layout, a funds store for
// charges and usage counts, particle systems, and recorders in place of the report and tutorial
// services. Tests make a hint with Hint, open a round with OpenWithHint, and then work through the
// first hint button.
class HogWindowHints : public HogWindowTest
{
protected:
    void SetUp() override
    {
        // The base goes first, because the level file written further down replaces the one it has
        // just written.
        HogWindowTest::SetUp();
        game::ProvideHogCreators();
        // The layout contains hog_hint_button elements, so the type has to be registered before a
        // round is opened.
        ob::gui::WidgetTypeRegistry::Instance().Register(
            ob::ShortString("hog_hint_button"),
            ob::gui::WidgetCreator(game::CGameCreators::Instance().Widget("hog_hint_button")));
        game::CServiceRegistry::Instance().Install<game::IHogHintReports>(m_Reports);
        game::CServiceRegistry::Instance().Install<game::IHogTutorial>(m_HogTutorial);
        game::CServiceRegistry::Instance().Install<game::IHogWindowTutorial>(m_WindowTutorial);
        // A fixed seed makes random choices repeat from run to run.
        game::CServiceRegistry::Instance().Install<game::IRandomSource>(
            std::make_shared<game::CSeededRandom>(7));

        // The scene's two targets as tap areas, so that a tap finds them.
        {
            using namespace qe_test;
            ByteBuilder b;
            const size_t script = Container(b);
            const Counted level = LevelHeader(b, "hogv", "");
            const Counted scene = SceneHeader(b, "hogv", "", 77, 0, 2048, 1536);
            // Tests tap at 1024, 768, the middle of the 2048 by 1536 scene. That is 50 units right
            // of and below the point given here, while "0_zero" lies well away, so such a tap
            // finds "0_centre" alone.
            Area(b, "0_centre", 1, hog_test::Square(974, 718));
            Area(b, "0_zero", 2, hog_test::Square(1400, 300));
            // The 2 matches the two areas above and the 1 in EndLevel the single scene; adding an
            // area means changing the count with it.
            EndScene(b, scene, 2);
            const std::vector<uint8_t> bytes = EndLevel(b, script, level, 1);
            m_Dir.Write("levels/level_hogv.xml", std::string(bytes.begin(), bytes.end()));
        }

        // Any holder left over is dropped before a new one loads m_Funds, so charges and usage
        // counts do not carry over between tests.
        game::CFundsHolder::Destroy();
        m_Funds.m_Saved.Set(true);
        game::CFundsHolder::Create().Load(m_Funds);

        ob::res::RegisterParticleServices();
        for (const char* name : {"f02_hint_tail_smoke", "f02_hint_tail_smoke2", "f02_hint_tail_sparcs"})
            AddParticles(name);
        m_Clips.Add("hint_show_area", OnceClip(1000));
        m_Clips.Add("tutorial_lamp_description", OnceClip(1000));
        // The lesson's clip of a size, as a drawn one has: its end button covers it.
        std::string lesson = OnceClip(1000);
        const std::string size = "w=\"100\" h=\"50\"";
        // Replaces the first match only, which is the root element's size. If OnceClip wrote its
        // size differently, find would return npos and replace would throw.
        lesson.replace(lesson.find(size), size.size(), "w=\"400\" h=\"200\"");
        m_Clips.Add("tutorial_lamp", lesson);
        m_Clips.Add("tutorial_fenrik_description", OnceClip(1000));
    }
    void TearDown() override
    {
        game::CFundsHolder::Destroy();
        ob::res::CParticlesFactory::SetParticleServices({});
        HogWindowTest::TearDown();
    }

    std::string HogWindowLayout() const override
    {
        std::string buttons;
        // The buttons start at x 110, 220, 330 and 440. Each is 100 wide, so they are 10 apart and
        // the last ends at 540, inside the 600 of the panel.
        for (int i = 1; i <= 4; ++i)
            buttons += "<hog_hint_button id=\"hint_button_" + std::to_string(i) + "\" x=\"" +
                       std::to_string(110 * i) + "\" y=\"0\" width=\"100\" height=\"100\"/>";
        // The numbered buttons have no children here. Their count, purchase and timer parts are
        // described once, in the separate "hint_button" element beside the window, and the tests
        // then find a "buy_button" inside a numbered one. The positions of the two covers are
        // repeated as numbers in the tests that check where the description clip goes.
        return "<GUI><widget id=\"hog_window\">" + HogWindowChildren() +
               "<box_widget id=\"buttons_panel\" x=\"100\" y=\"1300\" width=\"600\" height=\"120\">" +
               buttons +
               "</box_widget>"
               "<box_widget id=\"hint_cover1\" x=\"300\" y=\"1200\"/>"
               "<box_widget id=\"hint_cover2\" x=\"600\" y=\"1250\"/></widget>"
               "<hog_hint_button id=\"hint_button\" width=\"100\" height=\"100\"><box_widget "
               "id=\"count_image\"/>"
               "<label_widget id=\"count_label\"/><button_widget id=\"buy_button\"/>"
               "<box_widget id=\"timer_image\"/><label_widget id=\"timer_label\"/></hog_hint_button></GUI>";
    }
    std::string HogWindowStyles() const override { return hog_test::HintButtonStyles(); }

    void AddParticles(const char* name)
    {
        // Particles live for 100 ms, so a trail that stops emitting dies well within the 1600 ms
        // that the fenrik test allows for its view to end.
        const std::string xml = "<?xml version=\"1.0\"?><particle emission=\"50\" life_time_max=\"100\" "
                                "life_time_min=\"100\" flags=\"2048\" max_life_particles=\"500\"/>";
        auto* desc = new ob::res::CCommonAssetDesc(ShortString("ParticlesSystem"), ShortString(name),
                                                   ShortString("p"));
        desc->ReleaseProfile();
        desc->m_File.Assign((std::string(name) + ".xml").c_str());
        ASSERT_EQ(m_Particles.OnNewResource(desc, testing_support::HeapAssetData(xml)), ob::res::kResOk);
    }

    // An adventure round with the friend's hint; usage 0 asks for its tutorial.
    game::CHogWindow* OpenWithHint(game::CHogHint& hint, int usage)
    {
        // The count is set before the window is built, because it decides whether the hint is
        // explained. With 0 the lamp opens in tutorial phase 2; with 3 a hint starts in phase 0
        // and a press runs it directly.
        m_Funds.GetHintState(game::HogHintName(hint.GetHintKind())).m_UsageCnt.Set(usage);
        m_FriendHint = &hint;
        game::HogWindowArgs args;
        args.hogId = ShortString("hogv");
        args.state = &m_State;
        args.settings = &m_Settings;
        args.observer = &m_Observer;
        args.friendHint = &hint;
        args.placeName = ShortString("entry_7");
        m_State.SetPlayMode(game::kHogPlayAdventure);
        m_State.m_Mode.Set(5);
        // Unlike Open, this does not point m_Observer at the window and does not check that the
        // map took it, so a test learns of a failed opening from its own first assertions.
        auto window = ob::misc::MakeRef<game::CHogWindow>(args);
        m_Map->ShowModalFullscreen(window);
        for (int i = 0; i < 20 && m_Map->GetModalChild() != window; ++i)
            Tick(16);
        return window.get();
    }
    static game::CHogHintButton* Button(game::CHogWindow& window, const char* name = "hint_button_1")
    {
        // Null when the name is not found or the widget is not a hint button.
        return dynamic_cast<game::CHogHintButton*>(game::FindChildWidget(window, name));
    }
    static bool ButtonDisabled(ob::gui::CBaseWidget* widget)
    {
        // A null widget, or one that is not a button, counts as not disabled. Where a test expects
        // an enabled button, its presence needs a check of its own.
        auto* button = dynamic_cast<ob::gui::CButtonWidget*>(widget);
        return button != nullptr && button->GetState() == ob::gui::kButtonDisabled;
    }
    static ob::gui::CBaseWidget* Buy(game::CHogHintButton& button)
    {
        return game::FindChildWidget(button, "buy_button");
    }
    // A fenrik hint of one charge that visits obj_count objects and runs lifetime seconds.
    static void MakeFenrik(hog_test::CTestHint& hint, const char* lifetime)
    {
        // Parameters are held as text. The lifetime is in seconds, and "30" becomes 30000 ms in
        // the view.
        hint.m_Params[ShortString("obj_count")].values = {ShortString("1")};
        hint.m_Params[ShortString("lifetime")].values = {ShortString(lifetime)};
    }

    // The hints outlive the window, which goes in the fixture's tear-down.
    hog_test::CTestHint& Hint(int kind, int32_t count)
    {
        // Held through unique_ptr, so a reference returned earlier stays valid when the vector
        // grows.
        m_Hints.push_back(std::make_unique<hog_test::CTestHint>(kind, count));
        return *m_Hints.back();
    }

    std::vector<std::unique_ptr<hog_test::CTestHint>> m_Hints;
    ob::res::CParticlesFactory m_Particles;
    game::CFundsState m_Funds{nullptr, ShortString("funds_state")};
    game::CHogHint* m_FriendHint = nullptr;
    std::shared_ptr<CRecordingHintReports> m_Reports = std::make_shared<CRecordingHintReports>();
    std::shared_ptr<hog_test::TutorialStub> m_HogTutorial = std::make_shared<hog_test::TutorialStub>();
    std::shared_ptr<CRecordingWindowTutorial> m_WindowTutorial = std::make_shared<CRecordingWindowTutorial>();
};

// Follows the phases of a first use: 2 while the description shows, 3 once the press has brought
// up the lamp's own clip, and 0 from the press of the end button. The charge is spent on the way
// from 2 to 3, well before the view exists.
TEST_F(HogWindowHints, ANewLampIsExplainedBeforeItsViewStartsAndTheRoundStandsMeanwhile)
{
    hog_test::CTestHint& lamp = Hint(5, 2);
    game::CHogWindow* window = OpenWithHint(lamp, 0);
    ASSERT_EQ(window->GetHintTutorialPhase(), 2);
    ob::gui::CClipWidget* clip = window->GetTutorialClipWidget();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetClip().m_Id.View(), "tutorial_lamp_description");
    const ob::misc::FloatVector size = clip->GetSize();
    // The clip is centred on a point 55 units right of and below the cover's corner. With a clip
    // of 100 by 50 that gives x 600 - 50 + 55 = 605 and y 1250 - 25 + 55 = 1280.
    EXPECT_FLOAT_EQ(clip->GetPosition().x, 600.0f - size.x / 2.0f + 55.0f) << "next to hint_cover2";
    EXPECT_FLOAT_EQ(clip->GetPosition().y, 1250.0f - size.y / 2.0f + 55.0f);

    // While it shows: the clock stands, taps are not judged, Close does nothing.
    UntilPlayStarts(*window);
    Ticks(10);
    EXPECT_EQ(window->GetScore()->GetElapsedMs(), 0);
    const int32_t remaining = window->GetMechanics()->GetRemainingCount();
    // This point lies on "0_centre", so an unchanged count means that the tap was not judged, not
    // that it missed.
    window->OnTap(window->GetView()->SceneToScreenI({1024, 768}), false);
    EXPECT_EQ(window->GetMechanics()->GetRemainingCount(), remaining);
    window->Close();
    EXPECT_EQ(window->GetModalChild(), nullptr) << "no pause window";

    // The press spends a charge and shows the kind's clip with its end button.
    game::CHogHintButton* button = Button(*window);
    ASSERT_NE(button, nullptr);
    // One press moves two numbers: the charges go from 2 to 1, and the stored usage count from 0
    // to 1.
    testing_support::PressWidget(*button);
    EXPECT_EQ(lamp.GetCount(), 1);
    EXPECT_EQ(m_Funds.GetHintState("hint_lamp").m_UsageCnt.Get(), 1);
    EXPECT_EQ(window->GetHintTutorialPhase(), 3);
    EXPECT_EQ(clip->GetClip().m_Id.View(), "tutorial_lamp");
    ob::gui::CBaseWidget* end = game::FindChildWidget(*clip, "hint_tutorial_end_button");
    ASSERT_NE(end, nullptr);
    // No cover names the kind's clip: it goes to x 0, and y is taken from the screen's width.
    EXPECT_FLOAT_EQ(clip->GetPosition().x, 0.0f);
    // For a clip 400 wide this is (2732 - 400) / 2 = 1166.
    EXPECT_FLOAT_EQ(clip->GetPosition().y, (2732.0f - clip->GetSize().x) / 2.0f);
    EXPECT_TRUE(ButtonDisabled(button));

    // The end button fades the clip over 250 ms; the hint starts after it.
    testing_support::PressWidget(*end);
    // The phase returns to 0 at the press, while the clip is still on screen, so phase 0 alone
    // does not mean that the view has started.
    EXPECT_EQ(window->GetHintTutorialPhase(), 0);
    Ticks(10);
    EXPECT_FALSE(clip->HasFlags(ob::gui::kWidgetPendingRemoval)) << "160 ms into the fade";
    // Together 17 frames, 272 ms. The 22 ms beyond the fade leave room for an action that sees the
    // time a frame late.
    Ticks(7);
    EXPECT_TRUE(clip->HasFlags(ob::gui::kWidgetPendingRemoval));
    // The lamp's view runs on the spent charge, the buttons held meanwhile.
    EXPECT_NE(dynamic_cast<game::CHogHintJinoLampView*>(window->GetActiveHint().get()), nullptr);
    // Still 1: starting the view after the lesson does not spend a second charge.
    EXPECT_EQ(lamp.GetCount(), 1);
    EXPECT_TRUE(ButtonDisabled(button));
}

// Takes a fenrik through its whole life: description, press, fade, flight, the mark left on its
// object, and the end. Here the phase goes from 2 straight to 0, as there is no second clip to
// dismiss.
TEST_F(HogWindowHints, AFenrikExplainsOnlyItsDescriptionThenFliesAndEndsItself)
{
    hog_test::CTestHint& fenrik = Hint(0, 1);
    MakeFenrik(fenrik, "30");
    // The reports checked below carry this id.
    m_State.m_HogId.Set(ShortString("hogv"));
    game::CHogWindow* window = OpenWithHint(fenrik, 0);
    ASSERT_EQ(window->GetHintTutorialPhase(), 2);
    ob::gui::CClipWidget* clip = window->GetTutorialClipWidget();
    EXPECT_EQ(clip->GetClip().m_Id.View(), "tutorial_fenrik_description");
    EXPECT_FLOAT_EQ(clip->GetPosition().x, 300.0f - clip->GetSize().x / 2.0f + 55.0f) << "hint_cover1";
    UntilPlayStarts(*window);

    game::CHogHintButton* button = Button(*window);
    testing_support::PressWidget(*button);
    EXPECT_EQ(fenrik.GetCount(), 0);
    EXPECT_EQ(window->GetHintTutorialPhase(), 0) << "no kind clip for the fenrik";
    EXPECT_EQ(window->GetActiveHint(), nullptr);
    // Fifteen frames are 240 ms, just short of the 250 ms fade; the loop below allows two more, to
    // 256 and 272 ms.
    Ticks(15);
    EXPECT_EQ(window->GetActiveHint(), nullptr) << "240 ms";
    // The fade ends on the first frame its action runner sees past 250 ms.
    for (int i = 0; i < 2 && !window->GetActiveHint(); ++i)
        Tick(16);
    // Watched through a weak pointer, so that the test does not itself keep the view alive and
    // hide whether the window lets it go.
    std::weak_ptr<game::CHogHintView> watched = window->GetActiveHint();
    {
        // The strong reference lives only inside this block; held any longer, it would keep the
        // expiry checks at the end from passing.
        const std::shared_ptr<game::CHogHintView> view = watched.lock();
        ASSERT_NE(view, nullptr) << "the view starts once the fade is over";
        // That is 29984 ms: the view is already updated once in the frame that creates it.
        EXPECT_EQ(view->m_Lifetime, 30000 - 16) << "its full lifetime, less the frame it started in";
        EXPECT_EQ(button->GetActiveView(), view);
    }
    EXPECT_EQ(window->GetActiveHintButton().View(), "hint_button_1");
    EXPECT_TRUE(window->GetScore()->IsHintUsed()) << "the fenrik's effect shows at once";
    // The whole list is compared, from the opening of the round onwards, so an extra report or a
    // changed order fails too. The friend's hint is reported as "friend" between its use and the
    // place it was used in.
    EXPECT_EQ(m_Reports->calls,
              (std::vector<std::string>{"start hogv 0", "push", "use hint_fenrik 0", "friend",
                                        "place 'entry_7' 0 0", "lights 0 0 hogv 0"}));
    EXPECT_GE(m_Reports->stamped, 0) << "the friend's last hint time";

    // One visit, then the mark stays while its object is asked; asked to finish, the mark fades, the
    // trail dies and the view ends itself.
    auto* flight = dynamic_cast<game::CHogHintFenrikView*>(watched.lock().get());
    // A raw pointer that lives only as long as the window holds the view, so it must not be used
    // once watched has expired.
    ASSERT_NE(flight, nullptr);
    // The flight gets up to 3200 ms and the wait after it 320 ms. Both are far below the 30 second
    // lifetime, so the view cannot run out of time before Finish is called.
    for (int i = 0; i < 200 && flight->IsFlying(); ++i)
        Tick(16);
    ASSERT_FALSE(flight->IsFlying());
    // These frames show that landing alone does not end the view: it is still there with its one
    // mark.
    Ticks(20);
    ASSERT_FALSE(watched.expired());
    EXPECT_EQ(flight->GetMarks().size(), 1u);
    flight->Finish();
    for (int i = 0; i < 100 && !watched.expired(); ++i)
        Tick(16);
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(window->GetActiveHint(), nullptr);
    // The window forgets both the view and the name of its button, and the button drops its view
    // as well.
    EXPECT_EQ(window->GetActiveHintButton().View(), "");
    EXPECT_EQ(button->GetActiveView(), nullptr);
}

TEST_F(HogWindowHints, AHintWithNoViewInTheRoundGivesItsChargeBack)
{
    // The dandelion marks pairs: this round's objects are single.
    hog_test::CTestHint& dandelion = Hint(7, 2);
    // A usage count of 3 rules the tutorial out, so the press below tries to start the view
    // straight away.
    game::CHogWindow* window = OpenWithHint(dandelion, 3);
    UntilPlayStarts(*window);
    game::CHogHintButton* button = Button(*window);
    testing_support::PressWidget(*button);
    EXPECT_EQ(window->GetActiveHint(), nullptr);
    // The count is back at 2 and the button stays enabled, so the player loses nothing and can
    // press again.
    EXPECT_EQ(dandelion.GetCount(), 2);
    EXPECT_FALSE(ButtonDisabled(button));
}

// Checks the rule for both buttons: the hint button needs a charge, and the purchase button works
// only for the player's own hint when it has none.
TEST_F(HogWindowHints, AfterAHintTheButtonsFollowTheirCharges)
{
    hog_test::CTestHint& fenrik = Hint(0, 1);
    MakeFenrik(fenrik, "30");
    game::CHogWindow* window = OpenWithHint(fenrik, 3);
    EXPECT_EQ(window->GetHintTutorialPhase(), 0) << "a used hint has no tutorial";
    UntilPlayStarts(*window);
    game::CHogHintButton* button = Button(*window);
    testing_support::PressWidget(*button);
    ASSERT_NE(window->GetActiveHint(), nullptr) << "no tutorial: at once";
    // The only charge went with the first press; the running view and the count of 0 are both
    // still in place here.
    testing_support::PressWidget(*button);
    EXPECT_EQ(fenrik.GetCount(), 0) << "a second press while the view runs is ignored";

    // Passing false does not simply enable the buttons: each is set again from its hint's charges,
    // so one with none stays disabled.
    window->SetHintButtonsDisabled(false);
    EXPECT_TRUE(ButtonDisabled(button)) << "no charge left";
    EXPECT_TRUE(ButtonDisabled(Buy(*button))) << "no purchase of the friend's hint";

    hog_test::CTestHint& dust = Hint(6, 0);
    // Swaps the friend's hint for one of the player's own with no charges. The same button now
    // offers a purchase, which shows that the hint's owner matters and not the button.
    button->SetHint(&dust, window);
    window->SetHintButtonsDisabled(true);
    window->SetHintButtonsDisabled(false);
    EXPECT_TRUE(ButtonDisabled(button));
    EXPECT_FALSE(ButtonDisabled(Buy(*button))) << "the player's own hint can be bought";
    // With charges the two swap over: the hint can be used, and buying is closed.
    dust.SetCount(2);
    window->SetHintButtonsDisabled(false);
    EXPECT_FALSE(ButtonDisabled(button));
    EXPECT_TRUE(ButtonDisabled(Buy(*button)));
}

TEST_F(HogWindowHints, AHintsLessonAreaIsPlacedOnTheButtonThatHoldsTheHint)
{
    hog_test::CTestHint& glass = Hint(2, 1);
    // A used hint, so its description clip is not shown, yet the overlay still points at its
    // button once play starts.
    game::CHogWindow* window = OpenWithHint(glass, 3);
    UntilPlayStarts(*window);
    ASSERT_NE(window->GetTutorialWidget(), nullptr);
    const ob::gui::CBaseWidget* holder = nullptr;
    // Searches all four buttons instead of assuming the first, so the expectation follows the hint
    // if the window places it elsewhere.
    for (const char* name : {"hint_button_1", "hint_button_2", "hint_button_3", "hint_button_4"})
        if (game::CHogHintButton* button = Button(*window, name); button != nullptr && button->GetHint() == &glass)
            holder = button;
    ASSERT_NE(holder, nullptr);
    // Exactly one area is expected, and its target must be the button found above.
    EXPECT_THAT(m_WindowTutorial->calls,
                ::testing::ElementsAre("area area_glass 'arrow_glass' " + std::string(holder->GetName().View())));
}

TEST_F(HogWindowHints, IdleButtonsGlowAfterFifteenSecondsUntilThePlayerActs)
{
    game::CHogWindow* window = Open(game::kHogPlayAdventure);
    UntilPlayStarts(*window);
    ob::gui::CBaseWidget* glow1 = game::FindChildWidget(*window, "buttons_glow1");
    ob::gui::CBaseWidget* glow2 = game::FindChildWidget(*window, "buttons_glow2");
    window->HideGlow();
    // Part of the wait has already passed, so only the remainder is added and the total is exactly
    // 15000. The limit itself does not count: the glow needs 15001 ms, which the single
    // millisecond below supplies.
    Tick(15000 - window->GetIdleTime());
    EXPECT_FALSE(window->IsGlowShowing()) << "15000 ms is not yet over";
    Tick(1);
    EXPECT_TRUE(window->IsGlowShowing());
    EXPECT_FALSE(glow1->HasFlags(ob::gui::kWidgetHidden));
    EXPECT_FALSE(glow2->HasFlags(ob::gui::kWidgetHidden));
    EXPECT_EQ(window->GetIdleTime(), 5000) << "clips shorter than 5000 ms";
    // The glow lasts for the 5000 ms just read: it still shows after 4999 and is gone with the
    // next millisecond.
    Tick(4999);
    EXPECT_TRUE(window->IsGlowShowing());
    Tick(1);
    EXPECT_FALSE(window->IsGlowShowing());
    EXPECT_TRUE(glow1->HasFlags(ob::gui::kWidgetHidden));

    // A running tutorial step holds it back; a paused one does not.
    m_HogTutorial->step = "step_03";
    // Longer than the idle limit on its own, so it is the running step that keeps the glow away.
    Tick(16000);
    EXPECT_FALSE(window->IsGlowShowing());
    m_HogTutorial->paused = true;
    Tick(15001);
    ASSERT_TRUE(window->IsGlowShowing());

    // A find fades both out over 250 ms; so does the pause window.
    window->OnTap(window->GetView()->SceneToScreenI({1024, 768}), false);
    ASSERT_EQ(window->GetMechanics()->GetRemainingCount(), 1) << "the tap found 0_centre";
    // About halfway through the fade: still showing, but already partly transparent.
    Ticks(8);
    EXPECT_TRUE(window->IsGlowShowing()) << "128 ms";
    EXPECT_LT(glow1->GetColor().a, 255);
    // Actions see the frame's time one frame late: the fade is over by the second frame past 250 ms.
    Ticks(10);
    EXPECT_FALSE(window->IsGlowShowing());
    // Without the reset, the next glow would start from the transparent colour that the fade ended
    // on.
    EXPECT_EQ(glow1->GetColor().a, 255) << "the colour is reset for the next time";

    Tick(15001);
    ASSERT_TRUE(window->IsGlowShowing());
    Press(*window, "close");
    ASSERT_NE(window->GetModalChild(), nullptr);
    // The same 18 frames as after the find, this time with the pause window open on top.
    Ticks(18);
    EXPECT_FALSE(window->IsGlowShowing());
}

TEST_F(HogWindowHints, TheFirstRoundsTutorialScenes)
{
    // "hidden_witch": the overlay's areas over its objects when play starts.
    m_State.m_HogId.Set(ShortString("hidden_witch"));
    game::CHogWindow* window = Open(game::kHogPlayAdventure);
    UntilPlayStarts(*window);
    ASSERT_NE(window->GetTutorialWidget(), nullptr);
    EXPECT_EQ(m_WindowTutorial->calls,
              (std::vector<std::string>{"area area_hog_1 'clip_first_step_hog' 0_kitten",
                                        "area area_pumpkin '' 0_glasses"}));
    EXPECT_FALSE(m_WindowTutorial->combo) << "only \"hidden_square\" has the combo lesson";

    // The combo lesson: after a find the tutorial hears of the next object on screen, and can pause
    // the round; hiding the window ends the lesson's flag.
    m_WindowTutorial->calls.clear();
    // Set directly on the field, so no "combo on" line is added to the list.
    m_WindowTutorial->combo = true;
    // Called directly, without a tap, so the lesson is tested apart from the judging of taps.
    window->OnHogObjectFound();
    for (int i = 0; i < 100 && m_WindowTutorial->calls.empty(); ++i)
        Tick(16);
    ASSERT_EQ(m_WindowTutorial->calls.size(), 1u);
    // Only the start is compared, since the object chosen and its place on screen are not fixed by
    // this test.
    EXPECT_EQ(m_WindowTutorial->calls[0].rfind("found 0_", 0), 0u) << m_WindowTutorial->calls[0];
    // Fatal, because calling an empty std::function throws.
    ASSERT_TRUE(m_WindowTutorial->pause);
    m_WindowTutorial->pause(true);
    EXPECT_TRUE(window->GetScore()->IsPaused());
    m_WindowTutorial->pause(false);
    EXPECT_FALSE(window->GetScore()->IsPaused());
    // A further 480 ms, enough to show that the message is not repeated on later frames.
    Ticks(30);
    EXPECT_EQ(m_WindowTutorial->calls.size(), 1u) << "told once";
    window->Hide();
    EXPECT_FALSE(m_WindowTutorial->combo);
}

} // namespace
