// The hidden-object boosters: reading "HogBoosters", what the player holds of them, their saved
// switches, and each booster's start, countdown and effect on a round in the harness.

#include "HogRoundFixture.h"

#include "Game/Services/MapServices.h"

#include <gtest/gtest.h>

namespace
{

using testing_support::CHogRoundWindow;

// A trigger whose completion is a plain field. CheckConditions does nothing, so the test alone
// decides when a booster unlocks: it stays locked until `complete` is set by hand.
class CTrigger : public game::IMapTrigger
{
public:
    bool IsComplete() const override { return complete; }
    void CheckConditions() override {}
    bool complete = false;
};

// Stands in for the trigger service and records what loading the boosters asks of it. Each
// CreateTrigger call hands out the same shared CTrigger, so setting its `complete` once unlocks
// every booster that has an unlock element.
class CTriggers : public game::IMapTriggers
{
public:
    void OnOpenCluster(const std::string&) override {}
    void OnUnlockHouse(const std::string&, const std::string&) override {}
    // Keeps the element's id and the address of the state it was given. The addresses are not
    // owned: they are good for comparing while the funds state they point into stands.
    std::shared_ptr<game::IMapTrigger> CreateTrigger(const ob::core::CSettingsGroup& element,
                                                     game::CTriggerState& state) override
    {
        created.push_back(element.GetAttributeValue(ob::ShortString("id")));
        states.push_back(&state);
        return trigger;
    }
    void AddTrigger(std::shared_ptr<game::IMapTrigger> added) override { this->added.push_back(added); }

    std::shared_ptr<CTrigger> trigger = std::make_shared<CTrigger>();
    std::vector<std::string> created;
    std::vector<game::CTriggerState*> states;
    std::vector<std::shared_ptr<game::IMapTrigger>> added;
};

class HogBoosters : public hog_test::HogRound
{
protected:
    // Declared before m_TriggerService, whose initializer reads it. Members are built in the order
    // of declaration, so swapping the two would hand the service a pointer that is not built yet.
    std::shared_ptr<CTriggers> m_Triggers = std::make_shared<CTriggers>();
    game::CScopedService<game::IMapTriggers> m_TriggerService{m_Triggers};
};

TEST_F(HogBoosters, ElementsMakeBoostersOfTheirKind)
{
    // The adjacent strings join into one run of four elements. Good values are mixed with ones the
    // reader has to cope with: "TRUE" for a switch, a foreign element among the packs, "x" for a
    // number and an id of no known kind.
    Holder(
        R"(<HogBooster id="hint_freezing" freezing_time="15000" start_clip="freeze" image="f" launch_order="2"
                title="11" descr="12" mode_adventure="true" mode_event="TRUE" mode_chest="true">
                <BoosterPacks><BoosterPack id="p1" quantity="3" bonus="1" price="30" image="pi"/><Other/>
                <BoosterPack id="p2" quantity="10"/></BoosterPacks></HogBooster>)"
        R"(<HogBooster id="hog_booster_x6" multiplicator="6" combo_time="9000" launch_order="x"/>)"
        R"(<HogBooster id="hog_booster_magnet" obj_count="3"/><HogBooster id="lucky_charm"/>)");
    // The list keeps the order of the elements, so the indexes below are places in the XML: 0 the
    // freeze, 1 x6, 2 the magnet, 3 lucky_charm.
    const auto& boosters = game::CFundsHolder::Instance()->GetHogBoosters().GetBoosters();
    ASSERT_EQ(boosters.size(), 4u);
    auto* freeze = dynamic_cast<game::CFreezeTimeHogBooster*>(boosters[0].get());
    ASSERT_NE(freeze, nullptr);
    EXPECT_EQ(freeze->GetFreezingTime(), 15000);
    EXPECT_EQ(freeze->GetStartClipId().View(), "freeze") << "the phone suffix only on the phone profile";
    EXPECT_EQ(freeze->GetLaunchOrder(), 2);
    EXPECT_EQ(freeze->GetTitle(), 11);
    // Kind 0 is adventure and 4 is chest. Event, kind 1, drops out because of its "TRUE", and
    // decor, kind 3, because its attribute is absent.
    EXPECT_EQ(freeze->GetPlayKinds(), (std::set<int>{0, 4})) << "only \"true\" exactly";
    // Three children give two packs: the foreign element is skipped and takes no index, so
    // GetPacks()[1] is p2.
    ASSERT_EQ(freeze->GetPacks().size(), 2u);
    EXPECT_EQ(freeze->GetPacks()[0].price, 30);
    EXPECT_EQ(freeze->GetPacks()[1].quantity, 10);
    auto* gold = dynamic_cast<game::CGoldModeHogBooster*>(boosters[1].get());
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->GetGoldMode().multiplier, 6);
    EXPECT_EQ(gold->GetGoldMode().comboTimeMs, 9000);
    EXPECT_EQ(gold->GetLaunchOrder(), 0) << "no number reads 0";
    EXPECT_EQ(m_Log.Count("'x' of 'launch_order' is not a number"), 1u);
    EXPECT_EQ(dynamic_cast<game::CMagnetHogBooster*>(boosters[2].get())->GetMagnet().objectCount, 3);
    ASSERT_NE(dynamic_cast<game::CGoldModeHogBooster*>(boosters[3].get()), nullptr)
        << "unknown ids are gold mode";
    // The type index does not follow the class: lucky_charm is a gold mode object like x6, yet its
    // index is 0 where x6 has 1.
    const int kIndexes[] = {0, 1, 2, 0};
    for (size_t i = 0; i < boosters.size(); ++i)
        EXPECT_EQ(boosters[i]->GetTypeIndex(), kIndexes[i]) << i;
    // Picture names count from one while the type index counts from zero: index 2 gives
    // "buster_icon3" and index 0 gives "buster_cover1".
    EXPECT_EQ(boosters[2]->GetIconName().View(), "buster_icon3");
    EXPECT_EQ(boosters[0]->GetCoverName().View(), "buster_cover1");
}

TEST_F(HogBoosters, AMissingFileOrElementGivesAnEmptyList)
{
    game::CHogBoostersList list;
    list.LoadFile(nullptr);
    EXPECT_TRUE(list.IsEmpty());
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    // The booster inside is well formed and has a known id, so the list stays empty because of the
    // root's name. Parsing is asserted first, since a document that failed to parse would give an
    // empty list as well.
    const std::string text = "<?xml version=\"1.0\"?><Other><HogBooster id=\"hog_booster_x6\"/></Other>";
    ASSERT_TRUE(document->ReadXml(text.data(), text.size()));
    list.Load(*document, nullptr);
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(HogBoosters, UseNeedsSelectedHeldUnlockedAndTheKind)
{
    // Two are held and the switch starts on, so for an event round the trigger is the one
    // condition still unmet at the first check.
    Holder(R"(<HogBooster id="hog_booster_x6" mode_event="true" mode_decor="TRUE">)"
           R"(<unlock_trigger id="unlock_x6"/></HogBooster>)",
           {{"hog_booster_x6", 2}});
    game::CHogBooster& booster = Booster("hog_booster_x6");
    ASSERT_EQ(m_Triggers->created, std::vector<std::string>{"unlock_x6"});
    // The trigger gets the m_Trigger inside the saved funds and not a copy, so what it writes
    // there is part of the saved state.
    EXPECT_EQ(m_Triggers->states[0],
              &m_Funds.m_Boosters.GetBoosterState(ob::ShortString("hog_booster_x6")).m_Trigger);
    EXPECT_EQ(m_Triggers->added.size(), 1u);
    EXPECT_FALSE(booster.CanUse(1)) << "incomplete trigger";
    EXPECT_FALSE(game::CFundsHolder::Instance()->GetHogBoosters().AnyUnlocked());
    m_Triggers->trigger->complete = true;
    EXPECT_TRUE(booster.CanUse(1));
    EXPECT_FALSE(booster.CanUse(3)) << "\"TRUE\" is not \"true\"";
    // One condition is broken at a time. The switch has to go back on before the count drops to 0,
    // or the last check would be false because of the switch and say nothing about the count.
    booster.SetUserSelected(false);
    EXPECT_FALSE(booster.CanUse(1));
    booster.SetUserSelected(true);
    booster.SetCount(0);
    EXPECT_FALSE(booster.CanUse(1));
}

TEST_F(HogBoosters, CountsChangeThroughTheFunds)
{
    Holder(R"(<HogBooster id="hog_booster_magnet"/>)");
    game::CHogBooster& booster = Booster("hog_booster_magnet");
    int announced = 0;
    // SetCount raises this signal whether the count goes up (0 to 3) or down (3 to 1), which makes
    // 2. SetCountSilently then changes the count to 7 and leaves the signal at 2.
    game::CFundsHolder::Instance()->GetFundsChanged().Connect([&] { ++announced; });
    EXPECT_FALSE(booster.HasAny());
    booster.SetCount(3);
    EXPECT_EQ(booster.GetCount(), 3);
    booster.SetCount(1);
    EXPECT_EQ(booster.GetCount(), 1);
    EXPECT_EQ(announced, 2);
    booster.SetCountSilently(7);
    EXPECT_EQ(booster.GetCount(), 7);
    EXPECT_EQ(announced, 2);
}

TEST_F(HogBoosters, TakeForRoundPaysOneOfEachUsableInFileOrder)
{
    // The freeze is held but meant for event rounds, and it stands between two adventure boosters:
    // the result has to skip it and still keep the file's order.
    Holder(R"(<HogBooster id="hog_booster_magnet" mode_adventure="true"/>)"
           R"(<HogBooster id="hint_freezing" mode_event="true"/>)"
           R"(<HogBooster id="hog_booster_x6" mode_adventure="true"/>)",
           {{"hog_booster_magnet", 2}, {"hint_freezing", 1}, {"hog_booster_x6", 1}});
    const std::vector<game::CHogBooster*> taken =
        game::CFundsHolder::Instance()->GetHogBoosters().TakeForRound(0);
    EXPECT_EQ(taken,
              (std::vector<game::CHogBooster*>{&Booster("hog_booster_magnet"), &Booster("hog_booster_x6")}));
    EXPECT_EQ(Booster("hog_booster_magnet").GetCount(), 1);
    EXPECT_EQ(Booster("hog_booster_x6").GetCount(), 0);
    EXPECT_EQ(Booster("hint_freezing").GetCount(), 1) << "not offered in adventure rounds";
}

TEST_F(HogBoosters, SavedSwitchesLoadAndSaveBackAndNewBoostersGetTheirInitialCount)
{
    // The states are written before Holder, which reads them while loading. x6 is switched off and
    // not introduced, hint_freezing is introduced, and the magnet gets no state, so each takes a
    // different path.
    game::CHogBoosterState& saved = m_Funds.m_Boosters.GetBoosterState(ob::ShortString("hog_booster_x6"));
    saved.m_UserSelected.Set(false);
    saved.m_Tutored.Set(false);
    m_Funds.m_Boosters.GetBoosterState(ob::ShortString("hint_freezing")).m_Tutored.Set(true);
    Holder(
        R"(<HogBooster id="hog_booster_x6"/><HogBooster id="hint_freezing"/><HogBooster id="hog_booster_magnet"/>)",
        {},
        R"(<game><initial_resources><HogBooster type="hog_booster_x6" value="3"/>)"
        R"(<HogBooster type="hint_freezing" value="5"/><HogBooster type="hog_booster_magnet" value="4"/>)"
        R"(</initial_resources></game>)");
    EXPECT_FALSE(Booster("hog_booster_x6").IsUserSelected());
    // A starting count is given when m_Tutored is false and none are held. x6 gets its 3, while
    // hint_freezing stays at 0 in spite of the 5 in the configuration.
    EXPECT_EQ(Booster("hog_booster_x6").GetCount(), 3) << "never started, none held";
    EXPECT_EQ(Booster("hint_freezing").GetCount(), 0) << "started before";
    EXPECT_EQ(Booster("hog_booster_magnet").GetCount(), 4) << "no saved state: a new one's switches";
    EXPECT_TRUE(Booster("hog_booster_magnet").IsUserSelected());

    // Introduced is saved as m_Tutored and the user's switch as m_UserSelected. One change goes to
    // a booster that had a saved state and one to a booster that had none, so Save has to cover
    // both.
    Booster("hog_booster_x6").SetIntroduced(true);
    Booster("hog_booster_magnet").SetUserSelected(false);
    game::CFundsHolder::Instance()->Save(m_Funds);
    EXPECT_TRUE(m_Funds.m_Boosters.GetBoosterState(ob::ShortString("hog_booster_x6")).m_Tutored.Get());
    EXPECT_FALSE(
        m_Funds.m_Boosters.GetBoosterState(ob::ShortString("hog_booster_magnet")).m_UserSelected.Get());
}

// A new game's first start holds what its second start holds: the saved game the first writes
// carries the starting boosters, and the second start finds them held.
TEST_F(HogBoosters, AFirstStartHoldsTheStartingBoostersAndSavesThem)
{
    const std::string boosters = R"(<HogBooster id="hint_freezing"/><HogBooster id="hog_booster_x6"/>)";
    const std::string config = R"(<game><initial_resources><HogBooster type="hint_freezing" value="2"/>)"
                               R"(<HogBooster type="hog_booster_x6" value="1"/></initial_resources></game>)";
    // Both passes share m_Funds, so the second Holder loads what the first Save wrote. m_Tutored
    // stays false throughout, which leaves the held count as what keeps the boosters from being
    // given again; a second gift would show 4 and 2.
    for (const char* start : {"first", "second"})
    {
        Holder(boosters, {}, config);
        EXPECT_EQ(Booster("hint_freezing").GetCount(), 2) << start;
        EXPECT_EQ(Booster("hog_booster_x6").GetCount(), 1) << start;
        EXPECT_TRUE(Booster("hint_freezing").IsUserSelected()) << start;
        EXPECT_FALSE(Booster("hint_freezing").IsIntroduced()) << start;
        game::CFundsHolder::Instance()->Save(m_Funds);
        EXPECT_EQ(m_Funds.GetResourceState(ob::ShortString("hint_freezing")).m_Quantity.Get(), 2) << start;
        EXPECT_EQ(m_Funds.GetResourceState(ob::ShortString("hog_booster_x6")).m_Quantity.Get(), 1) << start;
        EXPECT_FALSE(m_Funds.m_Boosters.GetBoosterState(ob::ShortString("hint_freezing")).m_Tutored.Get());
    }
}

TEST_F(HogBoosters, FreezeLengthensOnlyTimedRoundsAndShowsItsWidget)
{
    // Kind 1 is the timed round. Kinds 0 and 4 freeze as well but add nothing to the limit, even
    // though the window is given 60000 here too.
    for (const int kind : {1, 0, 4})
    {
        Holder(R"(<HogBooster id="hint_freezing" freezing_time="15000" start_clip="start_1500"/>)");
        CHogRoundWindow window(kind, 60000);
        window.Open();
        // This booster has no mode attribute and none are held, yet it starts: StartBoosters does
        // not ask CanUse.
        window.StartBoosters({&Booster("hint_freezing")});
        EXPECT_TRUE(Booster("hint_freezing").IsIntroduced());
        // Five frames of 300 ms make 1500 ms, the length of the start clip, after which the freeze
        // applies.
        Frames(window, 5, 300);
        EXPECT_TRUE(window.IsTimeFrozen()) << kind;
        EXPECT_EQ(window.timeLimitAdded, kind == 1 ? 15000 : 0) << kind;
        auto* widget =
            static_cast<game::CFreezeTimeHogBooster&>(Booster("hint_freezing")).GetFreezingWidget();
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->GetParent(), &window.GetWidget());
        EXPECT_FALSE(Hidden(widget->FindChild(ob::ShortString("timer_freezing")).get()));
        const std::string before = Label(window, "time_label");
        // Ten seconds stay within the 15000 ms freeze, so a clock that was still running would
        // have changed the label.
        Frames(window, 10, 1000);
        EXPECT_EQ(Label(window, "time_label"), before) << "the clock stands while frozen";
    }
}

TEST_F(HogBoosters, FreezeEndsWithItsUnfreezingClipAndStandsWhilePaused)
{
    // With 0 the freeze has no length but still has to pass through its unfreezing; 1000 gives it
    // a real countdown.
    for (const int32_t freezing : {0, 1000})
    {
        Holder("<HogBooster id=\"hint_freezing\" start_clip=\"none\" freezing_time=\"" +
               std::to_string(freezing) + "\"/>");
        CHogRoundWindow window(0, 0);
        window.Open();
        window.StartBoosters({&Booster("hint_freezing")});
        Frame(window, 16); // a start clip that does not load applies at the next tick
        auto* widget =
            static_cast<game::CFreezeTimeHogBooster&>(Booster("hint_freezing")).GetFreezingWidget();
        ASSERT_NE(widget, nullptr);
        // This reference keeps the widget alive once the round has removed it, so that its parent
        // can still be read at the end.
        ob::misc::CRefPtr<game::CHogTimeFreezingWidget> keep(widget);
        EXPECT_TRUE(window.IsTimeFrozen());
        const int32_t left = widget->GetTimeLeft(); // it came into the tree in that frame
        window.SetPaused(true);
        // Ten seconds go by while paused, far more than the longer freeze of 1000 ms, so a
        // countdown that ignored the pause would be over.
        Frames(window, 100, 100);
        EXPECT_TRUE(window.IsTimeFrozen()) << "a paused round keeps its freeze";
        EXPECT_EQ(widget->GetTimeLeft(), left);
        window.SetPaused(false);
        // One frame more than the freeze lasts: 0 / 100 + 1 = 1 frame, 1000 / 100 + 1 = 11 frames.
        // The unfreezing clip then gets 600 ms of its own before the round's time is released.
        Frames(window, freezing / 100 + 1, 100);
        EXPECT_TRUE(widget->IsUnfreezing()) << freezing;
        EXPECT_FALSE(Hidden(widget->FindChild(ob::ShortString("timer_unfreezing")).get()));
        EXPECT_TRUE(Hidden(widget->FindChild(ob::ShortString("timer_freezing")).get()));
        Frames(window, 6, 100);
        EXPECT_FALSE(window.IsTimeFrozen()) << freezing;
        EXPECT_EQ(widget->GetParent(), nullptr) << "removed";
    }
}

TEST_F(HogBoosters, MagnetActsTwoSecondsBeforeItsClipEnds)
{
    // The 3500 ms clip gives 3500 - 2000 = 1500. For the 1500 ms clip the moment would lie at
    // -500, before the clip begins, so the magnet acts in the first frame, which ends at 100.
    for (const auto& [clip, appliedAt] :
         {std::pair<const char*, int32_t>{"start_3500", 1500}, {"start_1500", 100}})
    {
        Holder(std::string("<HogBooster id=\"hog_booster_magnet\" obj_count=\"2\" start_clip=\"") + clip +
               "\"/>");
        CHogRoundWindow window(0, 0);
        window.Open();
        window.StartBoosters({&Booster("hog_booster_magnet")});
        int32_t elapsed = 0;
        // `elapsed` grows after each frame and before the condition is tested, so it includes the
        // frame in which the magnet acted. The cap of 40 frames turns a magnet that never acts
        // into a failed check and not an endless loop.
        for (int i = 0; i < 40 && window.mechanics.magnetsAtMs.empty(); ++i, elapsed += 100)
            Frame(window, 100);
        EXPECT_EQ(elapsed, appliedAt) << clip;
        EXPECT_EQ(window.mechanics.magnetCounts, std::vector<int32_t>{2});
        // Another 4000 ms takes both clips past their end, which is when a second pull would show
        // and when the clip's scale drops to 0.
        Frames(window, 40, 100);
        EXPECT_EQ(window.mechanics.magnetsAtMs.size(), 1u) << "applied once";
        EXPECT_EQ(Booster("hog_booster_magnet").GetClipScale().x, 0.0f) << "the clip has ended";
    }
}

TEST_F(HogBoosters, GoldModeStartsTheScoresGoldModeThroughTheIntro)
{
    Holder(
        R"(<HogBooster id="hog_booster_x6" multiplicator="6" combo_time="9000" start_clip="start_1500"/>)");
    CHogRoundWindow window(0, 0);
    window.Open();
    window.StartBoosters({&Booster("hog_booster_x6")});
    EXPECT_GT(Booster("hog_booster_x6").GetClipScale().x, 0.0f) << "the start clip runs";
    // Sixteen frames make 1600 ms, just past the 1500 ms start clip, and the score's gold mode has
    // been started once by then.
    Frames(window, 16, 100);
    ASSERT_EQ(window.score->goldStarts.size(), 1u);
    EXPECT_EQ(window.score->goldStarts[0].multiplier, 6);
    // Two more seconds let the intro finish. The combo clip is checked too, since it shows that
    // the interface switched to gold along with the score.
    Frames(window, 20, 100);
    EXPECT_TRUE(window.score->IsGoldMode()) << "after the intro";
    EXPECT_EQ(window.Classic().GetComboClip(), window.Find("combo_clip_gold"));
}

} // namespace
