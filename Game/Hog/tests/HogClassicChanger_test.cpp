// The classic interface changers in the round harness on a packed "hog_window": the clocks, the
// time purchase at the end of a timed round, the hint slots, the combo display and the gold intro.

#include "HogRoundFixture.h"

#include "Game/Hog/CHogViewSingleScene.h"
#include "Game/Services/EconomyMap.h"
#include "engine/misc/anim/CTextObject.h"

#include <gtest/gtest.h>

namespace
{

using hog_test::CTestHint;
using testing_support::CHogRoundWindow;

// The freeze is offered in event rounds, kind 1, the timed kind in which time can run out and be
// bought.
constexpr const char* kFreeze =
    R"(<HogBooster id="hint_freezing" freezing_time="15000" start_clip="start_1500" mode_event="true"/>)";

std::string ClipText(ob::gui::CBaseWidget* widget, const char* object)
{
    auto* clip = dynamic_cast<ob::gui::CClipWidget*>(widget);
    auto* text = clip != nullptr
                     ? dynamic_cast<ob::misc::anim::CTextObject*>(clip->GetClip().FindObject(object))
                     : nullptr;
    return text != nullptr ? os::Utf16ToUtf8(text->GetDisplayText()) : "<none>";
}

// Uses the time of the clip's first object as the clip's play position. A missing or empty clip
// gives -1, which differs from the 0 of a clip that has just restarted.
int32_t FirstObjectTime(ob::gui::CClipWidget* clip)
{
    return clip != nullptr && !clip->GetClip().Objects().empty()
               ? clip->GetClip().Objects().front()->GetObjectTime()
               : -1;
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class HogClassicChanger : public hog_test::HogRound
{
};

TEST_F(HogClassicChanger, ClocksCountUpOrDownAndRoundUpTheCountdown)
{
    struct Case
    {
        int playKind;
        int32_t limitMs;
        int32_t frameMs;
        const char* shown;
    };
    // Elapsed time is cut to whole seconds: 61500 is 01:01 and 59999 is 00:59. Time left shows one
    // more than its whole seconds: 61500 is 1:02, 59500 is 59 + 1 = 60, so 1:00, and 500 is 0:01.
    // The elapsed clock pads its minutes to two digits and the countdown does not.
    const Case kCases[] = {
        {0, 0, 61500, "01:01"}, // adventure: the elapsed clock
        {4, 0, 59999, "00:59"}, // a chest round is untimed too
        {1, 61500, 0, "1:02"},  // event: the time left, rounded up
        {3, 500, 0, "0:01"},    {1, 59500, 0, "1:00"},
    };
    for (const Case& c : kCases)
    {
        CHogRoundWindow window(c.playKind, c.limitMs);
        window.Open();
        Frame(window, c.frameMs);
        EXPECT_EQ(Label(window, "time_label"), c.shown) << c.playKind << " " << c.limitMs << " " << c.frameMs;
    }
}

TEST_F(HogClassicChanger, StandardCountdownWritesTheLabelOncePerSecond)
{
    CHogRoundWindow window(1, 3000);
    window.Open();
    // A limit of exactly 3000 shows 3 + 1 = 4, so a full second is raised as well.
    EXPECT_EQ(Label(window, "time_label"), "0:04");
    Frame(window, 400);
    EXPECT_EQ(Label(window, "time_label"), "0:04") << "less than a second since the last write";
    // 400 + 700 = 1100 ms have passed since the label was written, so it is written again. 1900 ms
    // are left, which shows 1 + 1 = 2, and 0:03 is never seen.
    Frame(window, 700);
    EXPECT_EQ(Label(window, "time_label"), "0:02");
    window.score->SetPaused(true); // a purchase window holds the clock: the countdown stands still
    // These 5000 ms are more than the 1900 left. Had the countdown run on, the time would be up
    // and the purchase window would be open.
    Frame(window, 5000);
    EXPECT_EQ(Label(window, "time_label"), "0:02");
    EXPECT_TRUE(m_Windows->opened.empty());
}

TEST_F(HogClassicChanger, DecliningTheTimePurchaseFailsTheRoundForGood)
{
    m_Levels->eventLevel = 2;
    // A limit of 0 means that the time is up as soon as the round opens, so the purchase window
    // comes up without any frames. The event level is set beforehand because that window carries
    // it.
    CHogRoundWindow window(1, 0);
    window.Open();
    window.score->score = 100;
    window.score->timeBonus = 20;
    window.score->mapBoosterBonus = 3;
    EXPECT_EQ(Label(window, "time_label"), "0:00");
    // The time is still up in this frame, but no second window may come while the first one waits
    // for its answer.
    Frame(window, 16);
    ASSERT_EQ(m_Windows->opened.size(), 1u) << "one window while it is open";
    EXPECT_EQ(m_Windows->opened[0].kind, "time");
    EXPECT_EQ(m_Windows->opened[0].level, 2);
    EXPECT_TRUE(m_Windows->opened[0].flag) << "an event round";
    EXPECT_TRUE(window.score->IsPaused());

    // An answer of 0 declines the purchase; 1, in the next test, buys it.
    m_Windows->CloseLast(0);
    EXPECT_EQ(window.failures, 1);
    auto* label = dynamic_cast<ob::gui::CLabelWidget*>(window.Find("time_label"));
    ASSERT_NE(label, nullptr);
    // A marker no clock would write: any later write by the countdown would replace it.
    label->SetText(u"--");
    // Finished and paused would each be enough to hold the clock. Both are lifted, so the
    // untouched marker shows that the countdown itself has stopped for good.
    window.SetFinished(false); // even a window that let it run on: the countdown is over
    window.score->SetPaused(false);
    Frame(window, 16);
    EXPECT_EQ(Label(window, "time_label"), "--");
    EXPECT_EQ(m_Windows->opened.size(), 1u);
}

TEST_F(HogClassicChanger, BoughtTimeResumesTheClockAndFreezesIt)
{
    Holder(kFreeze, {{"hint_freezing", 1}});
    CHogRoundWindow window(1, 0);
    window.Open();
    // Set after Open, which had already asked for the total as the time ran out; that is why the
    // recorded total is 0 and not 40.
    window.score->score = 40;
    ASSERT_EQ(m_Windows->opened.size(), 1u);
    EXPECT_EQ(m_Levels->totals, std::vector<int>{0}) << "the total when the time ran out";
    // No frame runs between this answer and the checks: bought time freezes the clock at once and
    // does not wait for the 1500 ms start clip. The freeze still adds its 15000 ms, is paid from
    // the count and is listed as used.
    m_Windows->CloseLast(1);
    EXPECT_FALSE(window.score->IsPaused());
    EXPECT_TRUE(window.IsTimeFrozen());
    EXPECT_EQ(window.timeLimitAdded, 15000);
    EXPECT_EQ(Booster("hint_freezing").GetCount(), 0) << "the applied freeze costs one";
    EXPECT_EQ(window.GetUsedBoosters().size(), 1u);
    EXPECT_EQ(window.failures, 0);
}

TEST_F(HogClassicChanger, HintsShareSlotsByKindAndUnusedSlotsShowTheirPlaceholders)
{
    // The arguments are the hint's kind and its charges. The window keeps plain pointers to the
    // hints, so they are declared before it and outlive it.
    CTestHint glass(2, 3);
    CTestHint lamp(5, 1);
    CHogRoundWindow window(0, 0);
    window.hints = {&glass, &lamp};
    window.Open();
    // Slots count from zero and button names from one, so slot 1 is "hint_button_2". Kinds 2 and 5
    // both lead there.
    auto* slot1 = dynamic_cast<game::CHogHintButton*>(window.Find("hint_button_2"));
    ASSERT_NE(slot1, nullptr);
    EXPECT_EQ(slot1->GetHint(), &lamp) << "the later hint of the slot takes the button";
    // Built for its hint, the button keeps its place in the panel, also when the panel is laid out.
    window.Find("buttons_panel")->SetSize(600.0f, 200.0f, true);
    EXPECT_FLOAT_EQ(slot1->GetPosition().x, 120.0f);
    EXPECT_FLOAT_EQ(slot1->GetPosition().y, 10.0f);
    EXPECT_FALSE(slot1->HasFlags(ob::gui::kWidgetPendingRemoval));
    EXPECT_TRUE(Hidden(window.Find("placeholder_2")));
    // Unused buttons are marked here and leave the tree in the next frame, so until then Find
    // still returns them.
    for (const char* button : {"hint_button_1", "hint_button_3", "hint_button_4"})
        EXPECT_TRUE(window.Find(button)->HasFlags(ob::gui::kWidgetPendingRemoval)) << button;
    for (const char* placeholder : {"placeholder_1", "placeholder_3", "placeholder_4"})
        EXPECT_FALSE(Hidden(window.Find(placeholder))) << placeholder;
    window.Frame(16); // the panel unlinks the removed buttons
    EXPECT_EQ(window.Find("hint_button_1"), nullptr);
    EXPECT_EQ(Label(window, "count_label"), "1") << "the lamp's charges";
}

TEST_F(HogClassicChanger, FriendHintAndUnknownKindsTakeSlotZero)
{
    CTestHint torch(3, 1);
    CTestHint odd(11, 1);
    CHogRoundWindow window(0, 0);
    window.hints = {&torch, &odd};
    // Being the friend hint moves the torch to slot 0. Kind 11 is unknown and goes there too, and
    // as the later of the two it takes the button.
    window.friendHint = &torch;
    window.Open();
    auto* slot0 = dynamic_cast<game::CHogHintButton*>(window.Find("hint_button_1"));
    ASSERT_NE(slot0, nullptr);
    EXPECT_EQ(slot0->GetHint(), &odd);
    // No hint is left for the fourth button, so neither of the two was placed there.
    EXPECT_TRUE(window.Find("hint_button_4")->HasFlags(ob::gui::kWidgetPendingRemoval));
}

TEST_F(HogClassicChanger, FirstUseTutorialDisablesTheOtherButtons)
{
    Holder("");
    // The usage counts have to be in place before Open, which decides on the tutorial. The glass
    // has never been used and gets one; the other hint, used 4 times, gets none and has its button
    // disabled meanwhile.
    m_Funds.GetHintState("hint_glass").m_UsageCnt.Set(0);
    m_Funds.GetHintState("hint_fenrik").m_UsageCnt.Set(4);
    CTestHint fenrik(0, 1);
    CTestHint glass(2, 1);
    CHogRoundWindow window(0, 0);
    window.hints = {&fenrik, &glass};
    window.Open();
    EXPECT_EQ(window.hintTutorials, std::vector<std::string>{"hint_button_2 hint_glass"});
    auto* first = dynamic_cast<game::CHogHintButton*>(window.Find("hint_button_1"));
    auto* second = dynamic_cast<game::CHogHintButton*>(window.Find("hint_button_2"));
    EXPECT_EQ(first->GetState(), ob::gui::kButtonDisabled);
    EXPECT_NE(second->GetState(), ob::gui::kButtonDisabled);
}

TEST_F(HogClassicChanger, MultiplierRestartsTheComboClipOnlyWhenItRises)
{
    CHogRoundWindow window(0, 0);
    window.Open();
    auto* combo = window.Classic().GetComboClip();
    ASSERT_NE(combo, nullptr);
    // Moves the clip off its start; without this a time of 0 after SetMultiplier would not prove a
    // restart.
    m_Clips.Step(300);
    window.Changer().SetMultiplier(3);
    EXPECT_EQ(ClipText(combo, "text_w1"), "x3");
    EXPECT_EQ(ClipText(combo, "text_w2"), "x3");
    EXPECT_EQ(FirstObjectTime(combo), 0) << "restarted";

    m_Clips.Step(200);
    auto* text = dynamic_cast<ob::misc::anim::CTextObject*>(combo->GetClip().FindObject("text_w1"));
    // With a stale text in place, setting 3 again shows that the text is written on each call,
    // even when the value is the same and the clip plays on.
    text->SetText(u"stale");
    window.Changer().SetMultiplier(3);
    EXPECT_EQ(ClipText(combo, "text_w1"), "x3") << "rewritten";
    EXPECT_EQ(FirstObjectTime(combo), 200) << "the same value does not restart";
    // A fall from 3 to 2 changes the text but leaves the clip at 200, since a restart is kept for
    // a rise.
    window.Changer().SetMultiplier(2);
    EXPECT_EQ(ClipText(combo, "text_w1"), "x2");
    EXPECT_EQ(FirstObjectTime(combo), 200);
}

TEST_F(HogClassicChanger, ComboProgressPlaysTheProgressClipFromItsShareClamped)
{
    CHogRoundWindow window(0, 0);
    window.Open();
    auto* progress = window.Classic().GetProgressClip();
    ASSERT_EQ(window.Classic().GetProgressLength(), 1000);
    // The start time is (1 - share) * length with the share held between 0 and 1. For a length of
    // 1000, 0.25 gives 750, 1.5 counts as 1 and gives 0, and -1 counts as 0 and gives 1000.
    const std::pair<float, int32_t> kCases[] = {{1.5f, 0}, {-1.0f, 1000}, {0.25f, 750}, {1.0f, 0}};
    for (const auto& [share, time] : kCases)
    {
        window.Changer().SetComboProgress(share);
        EXPECT_EQ(FirstObjectTime(progress), time) << share;
    }
}

TEST_F(HogClassicChanger, ActiveScoreBoosterLoadsTheWeegleBorder)
{
    // Reports one active booster, for the type kMapBoosterHogX5 and no other. Looking up by id
    // returns the same record whatever the id.
    class CBoosters : public game::IEconomyMapBoosters
    {
    public:
        std::shared_ptr<const game::MapBoosterRecord> FindActiveByType(int type) const override
        {
            return type == game::kMapBoosterHogX5 ? record : nullptr;
        }
        std::shared_ptr<const game::MapBoosterRecord> FindBooster(std::string_view) const override
        {
            return record;
        }
        std::shared_ptr<game::MapBoosterRecord> record = std::make_shared<game::MapBoosterRecord>(
            game::MapBoosterRecord{"x5", game::kMapBoosterHogX5, 5, true});
    };
    // An economy map with no chest and no artefacts, there to hand out the booster manager above.
    class CMap : public game::IEconomyMap
    {
    public:
        std::optional<game::EconomyChestView> GetCurrentChest() const override { return std::nullopt; }
        std::set<std::string> GetChestDropArtefacts(std::string_view) const override { return {}; }
        std::shared_ptr<game::IEconomyMapBoosters> CreateMapBoosterManager() override
        {
            return std::make_shared<CBoosters>();
        }
    };
    // Registered before the window opens, because the border is chosen by then: the clips are
    // checked right after Open.
    game::CScopedService<game::IEconomyMap> map{std::make_shared<CMap>()};
    Holder("");
    CHogRoundWindow window(0, 0);
    window.Open();
    EXPECT_EQ(window.Classic().GetProgressClip()->GetClip().m_Id.View(),
              "multiplier_border_unusually_weegle");
    EXPECT_EQ(window.Classic().GetComboClip()->GetClip().m_Id.View(),
              "multiplier_border_unusually_weegle_text");
    // The length follows the loaded clip: 1200 for this border against 1000 for the usual one.
    EXPECT_EQ(window.Classic().GetProgressLength(), 1200);
    // Another clip is put in by hand so that a reload can be seen. A multiplier of 5 keeps it,
    // while 2 brings the border back.
    window.Classic().GetProgressClip()->SetClip(ob::ShortString("progress"));
    window.Changer().SetMultiplier(5);
    EXPECT_EQ(window.Classic().GetProgressClip()->GetClip().m_Id.View(), "progress") << "5 leaves it";
    window.Changer().SetMultiplier(2);
    EXPECT_EQ(window.Classic().GetProgressClip()->GetClip().m_Id.View(),
              "multiplier_border_unusually_weegle");
}

TEST_F(HogClassicChanger, GoldIntroShowsTheScoreInTheGlowAndCallsBackOnce)
{
    CHogRoundWindow window(0, 0);
    window.Open();
    window.score->score = 1234;
    int calls = 0;
    window.Changer().PlayGoldModeIntro([&] { ++calls; });
    EXPECT_FALSE(Hidden(window.Find("progress_clip_glow")));
    EXPECT_EQ(ClipText(window.Find("progress_clip_glow"), "number_score_gold_anim"), "1234");
    for (const char* hidden : {"border", "progress_clip", "combo_clip", "score_label"})
        EXPECT_TRUE(Hidden(window.Find(hidden))) << hidden;
    // Runs until the callback comes, for at most 40 * 16 = 640 ms, so an intro that never ends
    // fails the check below.
    for (int i = 0; i < 40 && calls == 0; ++i)
        Frame(window, 16);
    EXPECT_EQ(calls, 1);
    for (const char* shown : {"border", "score_label", "progress_clip_gold", "combo_clip_gold"})
        EXPECT_FALSE(Hidden(window.Find(shown))) << shown;
    // More frames after the end would reveal a callback that is called again.
    Frames(window, 40);
    EXPECT_EQ(calls, 1);
}

TEST_F(HogClassicChanger, GoldModeSwapsTheClipsBothWays)
{
    CHogRoundWindow window(0, 0);
    window.Open();
    // Switches without the intro. GetProgressClip and GetComboClip return whichever clip is in
    // use, so callers need not know the mode.
    window.Changer().SetGoldMode(true);
    EXPECT_EQ(window.Classic().GetProgressClip(), window.Find("progress_clip_gold"));
    EXPECT_EQ(window.Classic().GetComboClip(), window.Find("combo_clip_gold"));
    window.Changer().SetGoldMode(false);
    EXPECT_EQ(window.Classic().GetComboClip(), window.Find("combo_clip"));
    EXPECT_TRUE(Hidden(window.Find("combo_clip_gold")));
    EXPECT_FALSE(Hidden(window.Find("combo_clip")));
    EXPECT_TRUE(Hidden(window.Find("progress_clip_glow")));
    // Both switches together made a single call about the hint buttons, and it enabled them.
    EXPECT_EQ(window.hintButtonsDisabled, std::vector<bool>{false});
}

TEST_F(HogClassicChanger, AWidgetMissingFromTheLayoutIsLoggedAndSkipped)
{
    CHogRoundWindow window(0, 0);
    window.Open();
    // Takes the glow clip out of the tree after the round has opened, so the intro meets the gap
    // when it looks for the clip.
    window.GetWidget().FindChild(ob::ShortString("score_progress"))->DetachAllChildren();
    int calls = 0;
    window.Changer().PlayGoldModeIntro([&] { ++calls; });
    // No frame has run: the callback comes from within PlayGoldModeIntro. Whoever waits for the
    // intro, such as the start of gold mode, is therefore not left hanging by a gap in the layout.
    EXPECT_EQ(calls, 1) << "no glow clip: the intro ends at once";
    EXPECT_EQ(m_Log.Count("Widget 'progress_clip_glow' is missing"), 1u);
}

} // namespace

namespace
{

TEST_F(HogClassicChanger, TheHarnessHostsTheRealViewHudAndEffects)
{
    auto view = std::make_unique<game::CHogViewSingleScene>(ob::ShortString("hogv"), false,
                                                            ob::misc::FloatVector{1024.0f, 768.0f});
    // Taken before the view is moved into the window, which owns it from then on; the pointer is
    // good while the window lives.
    game::CHogView* scene = view.get();
    CHogRoundWindow window(0, 0, std::move(view));
    window.Open(0);
    ASSERT_NE(window.Hud(), nullptr);
    auto* panel = dynamic_cast<game::CHogHudWidget*>(window.Find("gui_hog_panel_list_widget"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetHud(), window.Hud());
    Frames(window, 3);
    EXPECT_FALSE(window.Tap({512, 384}));
    ASSERT_EQ(window.mechanics.taps.size(), 1u);
    // The expected point comes from the view's own conversion, so the check holds for whatever
    // scale and offset the scene has.
    const ob::misc::IntVector expected = scene->ScreenToSceneI({512, 384});
    EXPECT_EQ(window.mechanics.taps[0].x, expected.x) << "taps reach the mechanics in scene points";
    EXPECT_EQ(window.mechanics.taps[0].y, expected.y);
    EXPECT_EQ(Label(window, "time_label"), "00:00");
}

} // namespace
