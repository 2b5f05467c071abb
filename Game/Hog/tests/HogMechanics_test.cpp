// The mechanics on the test scene "hogm": the visible range of single targets and its HUD, overlapping
// targets, the magnet's delays and flights, FindAll, missing names and empty rounds; then the pairs
// tasks: selections, other tasks, missing objects, completion, the magnet and FindAll.

#include "HogJudgeFixture.h"

#include "Game/Hog/CHogMechMultiObjects.h"
#include "Game/Hog/CHogMechSingleObjects.h"
#include "Game/Hog/CHogSceneEffects.h"
#include "Game/Hog/CHogScore.h"
#include "Game/Hog/HogRandom.h"
#include "Game/Hog/PassingListGenerators.h"
#include "testing/GameWorldClock.h"

#include <deque>
#include <memory>

namespace
{

using game::CHogMechanicsController;
using game::HogMagnet;
using game::HogPassingList;
using game::HogTask;
using hog_test::CRecordingChanger;
using hog_test::CRecordingObjectsHud;
using hog_test::CRecordingPairsHud;
using hog_test::CRecordingView;
using hog_test::CStandInWindow;
using hog_test::Inside;
using hog_test::kTargets;
using ob::ShortString;

// Scripted draws of game::HogRand, for the test's lifetime.
class ScriptedRand
{
public:
    // Takes over the game's random source. Draws are handed out from the front in the given order,
    // so a test can name in advance which target a magnet picks.
    explicit ScriptedRand(std::deque<int> draws) : m_Draws(std::move(draws))
    {
        // The lambda captures this, so the object must stay where it is while the source is
        // installed. That is why copying is deleted below.
        game::SetHogRandomSource(
            [this]
            {
                // A script that has run out goes on answering 0, which picks the first visible
                // target. An empty script is therefore a valid one.
                if (m_Draws.empty())
                    return 0;
                const int next = m_Draws.front();
                m_Draws.pop_front();
                return next;
            });
    }
    // Takes the source out again before the deque it reads is destroyed, so that a later test
    // cannot draw through a dangling pointer.
    ~ScriptedRand() { game::SetHogRandomSource(nullptr); }
    ScriptedRand(const ScriptedRand&) = delete;
    ScriptedRand& operator=(const ScriptedRand&) = delete;

private:
    std::deque<int> m_Draws;
};

// The title matters to the pairs mechanics, which report tasks by it; single targets leave it at
// 0.
HogTask Task(std::initializer_list<const char*> names, uint32_t title = 0)
{
    HogTask task;
    task.titleId = title;
    for (const char* name : names)
        task.names.emplace_back(name);
    return task;
}

// Single-target rounds keep all their names in one task, unlike pairs rounds, where each pair is a
// task of its own.
HogPassingList SingleList(std::initializer_list<const char*> names)
{
    HogPassingList list;
    list.tasks.push_back(Task(names));
    return list;
}

HogPassingList AllTargets()
{
    HogPassingList list;
    list.tasks.emplace_back();
    for (const auto& t : kTargets)
        list.tasks.front().names.emplace_back(t.name);
    return list;
}

// Wires the real mechanics, score and effects to the recording view, HUDs and changer. One score
// and one set of logs serve the whole test, so they add up over several mechanics or magnet uses
// unless a test clears them.
class HogMechanics : public hog_test::HogJudge
{
protected:
    HogMechanics()
    {
        game::HogScoreRules rules;
        // Finds in a row climb this table: three quick ones earn 10 + 20 + 30 = 60, as the magnet
        // test checks.
        rules.objectsScore = {10, 20, 30, 40};
        rules.maxMultiplier = 3;
        rules.comboWindowMs = 5000;
        // Created in the constructor's body, when the changer it points to has already been built
        // as a member.
        m_Score = std::make_unique<game::CHogSingleObjectsScore>(&m_Changer, rules);
    }

    std::unique_ptr<CHogMechanicsController> Single(const HogPassingList& list)
    {
        // Mode 0 gives the mechanics for single targets, which report to the objects HUD.
        return game::CreateHogMechanics(0, list, *m_Score, &m_View, &m_Hud, &m_Effects);
    }
    std::unique_ptr<game::CHogMechPairsObjects> Pairs(const std::vector<HogTask>& tasks)
    {
        HogPassingList list;
        list.tasks = tasks;
        // Mode 2 gives the pairs mechanics. It takes the titles HUD in place of the objects HUD.
        auto mechanics = game::CreateHogMechanics(2, list, *m_Score, &m_View, &m_PairsHud, &m_Effects);
        // The factory returns the base type, but the tests also need the selection, the completed
        // titles and the signal, which are reached through the derived class.
        auto* pairs = dynamic_cast<game::CHogMechPairsObjects*>(mechanics.get());
        EXPECT_NE(pairs, nullptr);
        // The base pointer gives up ownership before a new one takes it; with both holding the
        // object it would be deleted twice.
        mechanics.release();
        return std::unique_ptr<game::CHogMechPairsObjects>(pairs);
    }
    // Delays of all hides since the test began, in call order; a second magnet use therefore
    // appends to the first one's.
    std::vector<int32_t> HideDelays() const
    {
        std::vector<int32_t> delays;
        for (const auto& hide : m_View.hides)
            delays.push_back(hide.delayMs);
        return delays;
    }
    // Effects are stored under the name of their target, so the found effect, the select marker
    // and the magnet glow are looked up in the same way.
    bool HasEffect(const char* name) const { return m_Effects.FindClip(ShortString(name)) != nullptr; }

    // The order of these members counts: the changer is built from the window and the effects from
    // the view, so both must be declared after what they refer to.
    CStandInWindow m_Window;
    CRecordingChanger m_Changer{m_Window};
    CRecordingView m_View;
    game::CHogSceneEffects m_Effects{&m_View, 768.0f};
    CRecordingObjectsHud m_Hud;
    CRecordingPairsHud m_PairsHud;
    std::unique_ptr<game::CHogSingleObjectsScore> m_Score;
};

TEST_F(HogMechanics, OnlyTheFirstSixTargetsTakeTapsAndAFindBringsTheNext)
{
    auto mechanics = Single(AllTargets());
    // Eight targets but six cells: "0_t6" and "0_t7" wait outside the visible range, though both
    // count as remaining.
    EXPECT_EQ(m_Hud.shown, (std::vector<std::string>{"0_t0", "0_t1", "0_t2", "0_t3", "0_t4", "0_t5"}));
    EXPECT_EQ(mechanics->GetRemainingCount(), 8);
    EXPECT_EQ(mechanics->GetInitialCount(), 8);

    // The same point is refused now and accepted after "0_t6" has moved up, which shows that the
    // visible range decides and not the area in the scene.
    EXPECT_FALSE(mechanics->IsTargetAt(Inside(kTargets[6])));
    EXPECT_FALSE(mechanics->OnTap(Inside(kTargets[6]))) << "the 7th is not visible yet";
    EXPECT_FALSE(mechanics->OnTap(Inside(hog_test::kDecor)));
    EXPECT_EQ(mechanics->GetRemainingCount(), 8);

    ASSERT_TRUE(mechanics->OnTap(Inside(kTargets[3])));
    // The first waiting target takes the very cell of the found one, so the HUD is told of one
    // replacement and not of a new list.
    EXPECT_EQ(m_Hud.replaced, std::vector<std::string>{"0_t3>0_t6"});
    ASSERT_EQ(m_View.hides.size(), 1u);
    EXPECT_EQ(m_View.hides[0].name, "0_t3");
    EXPECT_EQ(m_View.hides[0].delayMs, 0) << "no magnet: hidden when the found effect ends";
    EXPECT_TRUE(HasEffect("0_t3")) << "the found effect";
    EXPECT_EQ(m_Effects.Popups().size(), 1u);
    EXPECT_EQ(m_Score->GetScore(), 10);
    EXPECT_TRUE(mechanics->IsTargetAt(Inside(kTargets[6])));
    EXPECT_TRUE(mechanics->OnTap(Inside(kTargets[6])));
    // This was the last waiting target. 8 - 2 = 6 are left and all of them are visible, so the
    // finds after this one have nothing to bring in.
    EXPECT_EQ(m_Hud.replaced.back(), "0_t6>0_t7");
    EXPECT_FALSE(mechanics->OnTap(Inside(kTargets[3]))) << "a found target is gone";

    // With fewer than six left the found ones leave empty cells.
    for (int i : {0, 2, 4, 5})
        ASSERT_TRUE(mechanics->OnTap(Inside(kTargets[i]))) << i;
    EXPECT_EQ(m_Hud.replaced.back(), "0_t5>-");
    EXPECT_FALSE(mechanics->IsFinished());
    // Six of the eight have been found, which leaves "0_t1" and "0_t7".
    std::vector<qe::CSceneObject*> remaining;
    mechanics->GetRemainingObjects(remaining);
    ASSERT_EQ(remaining.size(), 2u);
    EXPECT_EQ(hog_test::NameOf(remaining[0]), "0_t1");
    EXPECT_TRUE(mechanics->OnTap(Inside(kTargets[1])));
    EXPECT_TRUE(mechanics->OnTap(Inside(kTargets[7])));
    EXPECT_TRUE(mechanics->IsFinished());
    EXPECT_EQ(mechanics->GetRemainingCount(), 0);
}

TEST_F(HogMechanics, OfTwoOverlappingTargetsTheFirstInTargetOrderIsTaken)
{
    // "0_t0" covers x from 100 to 200 and "0_t1" from 150 to 250, so x = 175 lies in both.
    const ob::misc::IntVector overlap{175, 150}; // inside both "0_t0" and "0_t1"
    // Both orders are tried, so that neither the order of the areas in the level nor their
    // positions can explain the result.
    for (const auto& order : {SingleList({"0_t1", "0_t0"}), SingleList({"0_t0", "0_t1"})})
    {
        // The HUD outlives the mechanics of one pass, so the first pass's entry would otherwise
        // spoil the second comparison.
        m_Hud.replaced.clear();
        auto mechanics = Single(order);
        ASSERT_TRUE(mechanics->OnTap(overlap));
        // Two targets fill two of the six cells and none waits, hence the "-" after the name
        // taken.
        EXPECT_EQ(m_Hud.replaced,
                  std::vector<std::string>{std::string(order.tasks[0].names[0].View()) + ">-"});
    }
}

TEST_F(HogMechanics, AMagnetsFlightsLastLongerByTheFlyCounterOnEveryUse)
{
    ScriptedRand rand({5, 0, 7, 2, 2, 2});
    auto mechanics = Single(AllTargets());
    HogMagnet magnet;
    magnet.objectCount = 3;
    magnet.targetScreenPoint = {0, 0};
    mechanics->ApplyMagnet(magnet);
    // n = 6, 5, 4: draws 5, 0, 7 take "0_t5", then "0_t0", then index 3 of t1 t2 t3 t4 t6 t7.
    ASSERT_EQ(m_View.hides.size(), 3u);
    EXPECT_EQ(m_View.hides[0].name, "0_t5");
    EXPECT_EQ(m_View.hides[1].name, "0_t0");
    EXPECT_EQ(m_View.hides[2].name, "0_t4");
    // A flight lasts 1000 ms plus 100 ms for each one already counted in flyCounter: 0, 1 and 2
    // give 1000, 1100 and 1200.
    EXPECT_EQ(HideDelays(), (std::vector<int32_t>{1000, 1100, 1200}));
    // The count is written back into the caller's magnet, so whoever uses it again has to reset
    // it.
    EXPECT_EQ(magnet.flyCounter, 3);
    EXPECT_TRUE(m_Effects.IsFollowing(ShortString("0_t5"))) << "the magnet glow";
    // The effect of a magnet find lives as long as its flight; "0_t4" was the third, so 1200.
    EXPECT_EQ(m_Effects.Lifetime(ShortString("0_t4")), 1200);
    EXPECT_EQ(m_Score->GetScore(), 10 + 20 + 30);

    magnet.flyCounter = 0; // as the booster does before each use
    mechanics->ApplyMagnet(magnet);
    // The first three entries are still those of the first use. The last three start from 1000
    // again because the counter was reset.
    EXPECT_EQ(HideDelays(), (std::vector<int32_t>{1000, 1100, 1200, 1000, 1100, 1200}));

    // Fewer visible than the magnet takes: it stops when none is left.
    magnet.flyCounter = 0;
    magnet.objectCount = 5;
    // Two uses took six of the eight targets, so a count of five finds just two and the counter
    // stops at 2. The script is used up by now and answers 0.
    mechanics->ApplyMagnet(magnet);
    EXPECT_EQ(magnet.flyCounter, 2);
    EXPECT_TRUE(mechanics->IsFinished());
}

TEST_F(HogMechanics, TargetsFlyToTheMagnetAndGroupsFlyTheirObject)
{
    game_test::CWorldTime time(20);
    time.Frames(2);        // the level's clock past its start
    ScriptedRand rand({}); // always the first visible
    auto mechanics = Single(SingleList({"1_grp", "2_bare", "0_t2"}));
    HogMagnet magnet;
    magnet.objectCount = 3;
    magnet.targetScreenPoint = {100, 50};
    // The magnet's point is in screen coordinates but objects move in the scene's, so the expected
    // end point goes through the view's conversion.
    const ob::misc::FloatVector point = m_View.ScreenToScene(magnet.targetScreenPoint);
    mechanics->ApplyMagnet(magnet);

    // The static_cast is valid because the level stores "1_grp" as a group.
    auto* group = static_cast<qe::CGroupObject*>(m_View.Object("1_grp"));
    qe::CSceneObject* inner = group->FindChild(ShortString("object"));
    EXPECT_FALSE(inner->IsHidden()) << "the inner object flies";
    // The other children vanish at once, with the flight still ahead, so that just the inner
    // object is seen moving.
    EXPECT_TRUE(group->FindChild(ShortString("area"))->IsHidden());
    EXPECT_TRUE(group->FindChild(ShortString("silhouette"))->IsHidden());
    // "2_bare" holds an "area" and no "object", so it is the one that is logged.
    EXPECT_EQ(m_Log.Count("Can't find inner object 'object' for 2_bare"), 1u);
    EXPECT_EQ(m_Score->GetFoundCount(), 3) << "a group that cannot fly is still counted";

    qe::CSceneObject* area = m_View.Object("0_t2");
    // The world's clock moves first and the mechanics then get the same step, so both agree on the
    // time. The frames must outlast the longest flight for the end positions to hold.
    for (int frame = 0; frame < 100; ++frame)
    {
        time.Frame();
        mechanics->Update(time.FrameMs());
    }
    for (qe::CSceneObject* flown : {inner, area})
    {
        EXPECT_FLOAT_EQ(flown->GetPosition().x, point.x) << hog_test::NameOf(flown);
        EXPECT_FLOAT_EQ(flown->GetPosition().y, point.y) << hog_test::NameOf(flown);
    }
}

TEST_F(HogMechanics, FindAllTakesEveryTargetAndMissingNamesAreLogged)
{
    // The unknown name stands between two good ones, which shows that it is skipped and that
    // reading goes on behind it.
    auto mechanics = Single(SingleList({"0_t0", "0_gone", "0_t1"}));
    EXPECT_EQ(m_Log.Count("Couldn't find object '0_gone' on scene 'hogm'"), 1u);
    EXPECT_EQ(mechanics->GetRemainingCount(), 2);
    mechanics->FindAll();
    EXPECT_TRUE(mechanics->IsFinished());
    EXPECT_EQ(mechanics->GetRemainingCount(), 0);
    // FindAll hides without a magnet's delay, just as a tap does.
    EXPECT_EQ(HideDelays(), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(m_Score->GetScore(), 10 + 20);
}

TEST_F(HogMechanics, ARoundWithNothingToFindIsFinishedAtOnce)
{
    struct Case
    {
        int32_t mode;
        HogPassingList list;
    };
    HogPassingList missing = SingleList({"0_gone"});
    // A list without tasks and a list whose one name is not in the scene have to end up alike:
    // finished, with nothing remaining.
    const Case kCases[] = {{0, HogPassingList{}}, {1, missing}, {2, HogPassingList{}}, {2, missing}};
    for (const Case& c : kCases)
    {
        // The HUD is null here, so an empty round must be built and asked without one.
        auto mechanics = game::CreateHogMechanics(c.mode, c.list, *m_Score, &m_View, nullptr, &m_Effects);
        EXPECT_TRUE(mechanics->IsFinished()) << c.mode;
        EXPECT_EQ(mechanics->GetRemainingCount(), 0);
        // "0_t0" does exist in the scene, but it is on none of these lists, so the tap is refused.
        EXPECT_FALSE(mechanics->OnTap(Inside(kTargets[0])));
    }
}

// ---- pairs

TEST_F(HogMechanics, PairsSelectionsCompleteTasksAndAnotherTaskDiscardsThem)
{
    // Two tasks of two objects each, so one tap selects and the second tap in the same task
    // completes it.
    auto pairs = Pairs({Task({"0_t0", "0_t2"}, 901), Task({"0_t3", "0_t4"}, 902)});
    EXPECT_EQ(m_PairsHud.titles, (std::vector<int32_t>{901, 902}));
    // The HUD gets the mechanics itself as the source of the selection.
    EXPECT_EQ(m_PairsHud.selection, pairs.get());

    ASSERT_TRUE(pairs->OnTap(Inside(kTargets[0])));
    EXPECT_TRUE(pairs->IsSelected(m_View.Object("0_t0")));
    EXPECT_TRUE(HasEffect("0_t0")) << "the select marker";
    EXPECT_EQ(m_PairsHud.selected, 901);

    // A second tap on a selected object is taken and changes nothing.
    ASSERT_TRUE(pairs->OnTap(Inside(kTargets[0])));
    EXPECT_EQ(pairs->Selection().size(), 1u);
    // The marker is still the single one, and with no task completed nothing has been scored.
    EXPECT_EQ(m_Effects.EffectCount(), 1u);
    EXPECT_EQ(m_Score->GetScore(), 0);

    // An object of another task starts its selection afresh.
    ASSERT_TRUE(pairs->OnTap(Inside(kTargets[3])));
    EXPECT_FALSE(pairs->IsSelected(m_View.Object("0_t0")));
    EXPECT_FALSE(HasEffect("0_t0")) << "its marker is removed";
    // CurrentTask is an index into the tasks and not a title: 1 is the task with title 902.
    EXPECT_EQ(pairs->CurrentTask(), 1);
    EXPECT_EQ(m_PairsHud.selected, 902);

    EXPECT_FALSE(pairs->OnTap(Inside(hog_test::kDecor)));
    // "0_t3" was already selected, so this tap completes task 902. Both objects are hidden now and
    // not one by one, which makes two hides.
    ASSERT_TRUE(pairs->OnTap(Inside(kTargets[4])));
    EXPECT_EQ(pairs->GetRemainingCount(), 1);
    EXPECT_EQ(pairs->GetCompletedTitles(), std::vector<int32_t>{902});
    // There were two tasks and both were on show, so no waiting title can take the cell.
    EXPECT_EQ(m_PairsHud.replaced, std::vector<std::string>{"902>-"});
    EXPECT_EQ(m_PairsHud.selected, 0);
    EXPECT_TRUE(pairs->Selection().empty());
    EXPECT_EQ(m_View.hides.size(), 2u);
    EXPECT_EQ(m_Score->GetScore(), 10 + 20) << "scored as a group";
    EXPECT_FALSE(pairs->IsFinished());
}

TEST_F(HogMechanics, APairsTaskWithAMissingObjectCompletesWithTheOthersAndScoresItsNames)
{
    // Three cases at once: a task with one object missing, a task with none in the scene, and a
    // task of a single object.
    auto pairs = Pairs({Task({"0_t0", "1_gone"}, 7), Task({"0_lost", "1_gone"}, 8), Task({"3_solo"}, 9)});
    EXPECT_EQ(pairs->GetInitialCount(), 2) << "a task with no object in the scene is left out";
    // Two tasks name "1_gone", and each of them logs it.
    EXPECT_EQ(m_Log.Count("Couldn't find object '1_gone' on scene 'hogm'"), 2u);
    EXPECT_EQ(m_PairsHud.titles, (std::vector<int32_t>{7, 9}));

    ASSERT_TRUE(pairs->OnTap(Inside(kTargets[0])));
    // One tap is enough because "0_t0" is the task's only object in the scene; waiting for
    // "1_gone" would leave the round without an end.
    EXPECT_EQ(pairs->GetCompletedTitles(), std::vector<int32_t>{7});
    EXPECT_EQ(m_Score->GetScore(), 10 * 1 + 20 * 2);
    ASSERT_TRUE(pairs->OnTap(Inside(hog_test::kSolo)));
    EXPECT_TRUE(pairs->IsFinished());
}

TEST_F(HogMechanics, ThePairsMagnetCompletesWholeTasksAndTheSixthTaskTakesTheCell)
{
    // The draws choose among visible tasks, not among objects.
    ScriptedRand rand({1, 0});
    std::vector<HogTask> tasks;
    for (uint32_t i = 0; i < 7; ++i)
        tasks.push_back(Task({kTargets[i].name}, 100 + i));
    // Task 100 gets "0_t7" as a second object, so tapping "0_t0" below leaves it half selected.
    // The other six tasks, 101 to 106, have one object each.
    tasks[0].names.emplace_back(kTargets[7].name);
    auto pairs = Pairs(tasks);
    EXPECT_EQ(m_PairsHud.titles.size(), 6u);

    std::vector<int32_t> signalled;
    pairs->pairFoundSignal.Connect(this, [&](int32_t title) { signalled.push_back(title); });
    ASSERT_TRUE(pairs->OnTap(Inside(kTargets[0])));
    HogMagnet magnet;
    // Counts tasks here: two tasks are completed although three objects fly.
    magnet.objectCount = 2;
    pairs->ApplyMagnet(magnet);
    // Draws 1 then 0: task 101, then task 100 (both of its objects fly with one delay).
    EXPECT_EQ(pairs->GetCompletedTitles(), (std::vector<int32_t>{101, 100}));
    EXPECT_EQ(signalled, pairs->GetCompletedTitles()) << "the pair-found signal, pair by pair";
    // Seven tasks for six cells leave 106 waiting. It takes the first freed cell, and nothing is
    // left for the second.
    EXPECT_EQ(m_PairsHud.replaced, (std::vector<std::string>{"101>106", "100>-"}));
    EXPECT_EQ(HideDelays(), (std::vector<int32_t>{1000, 1100, 1100}));
    // The counter moves once per task, which is why both objects of task 100 share the delay of
    // 1100.
    EXPECT_EQ(magnet.flyCounter, 2);
    // The half-made selection from the tap belonged to task 100, so completing that task has to
    // clear it and the selected title.
    EXPECT_TRUE(pairs->Selection().empty());
    EXPECT_EQ(m_PairsHud.selected, 0);

    // Takes the five tasks the magnet left, which brings the completed titles to 2 + 5 = 7.
    pairs->FindAll();
    EXPECT_TRUE(pairs->IsFinished());
    EXPECT_EQ(pairs->GetCompletedTitles().size(), 7u);
    EXPECT_EQ(pairs->GetRemainingCount(), 0);
}

} // namespace
