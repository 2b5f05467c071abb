// Hidden-object names and parts, the difficulty settings, and the passing-list generators on the
// 40-object test scene: a traced round of each kind, the difficulty counts, exclusion groups over
// many seeded rounds, rest counters, the tutorial's forced names, timed-only objects, shape
// exclusions.

#include "HogFixture.h"

#include "Game/Hog/CHogDifficultySettings.h"
#include "Game/Hog/HogHistory.h"
#include "Game/Hog/HogObjects.h"
#include "Game/Hog/HogRandom.h"
#include "Game/Services/HogTutorial.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CHogState.h"

#include "qe/SceneObjects.h"

#include <algorithm>
#include <random>
#include <set>

namespace
{

using game::CHogDifficultySettings;
using game::HogPassingList;
using ob::ShortString;

// Plain strings compare directly with the literal lists in the tests and print readably when a
// check fails.
std::vector<std::string> Texts(const std::vector<ShortString>& names)
{
    std::vector<std::string> out;
    for (const ShortString& name : names)
        out.emplace_back(name.View());
    return out;
}

TEST(HogNamesTest, PrefixesSuffixAndHomeDifficulty)
{
    EXPECT_EQ(game::ObjectDifficultyFromPrefix("3_x"), 3);
    EXPECT_EQ(game::ObjectDifficultyFromPrefix("0_"), 0);
    EXPECT_EQ(game::ObjectDifficultyFromPrefix("4_x"), 4);
    // The digit counts only as the very first character. "_3x" starts with an underscore, so its 3
    // is passed over and the result is 4, the same as for "4_x".
    EXPECT_EQ(game::ObjectDifficultyFromPrefix("_3x"), 4);
    EXPECT_TRUE(game::IsEventObjectName("_event"));
    EXPECT_TRUE(game::IsEventObjectName("1_cat_event"));
    EXPECT_FALSE(game::IsEventObjectName("event"));
    // The pairs sit on both ends of each band: levels 0 to 1 give 0, 2 to 4 give 1, 5 to 7 give 2,
    // and 8 to 9 give 3.
    const std::pair<int, int> levels[] = {{0, 0}, {1, 0}, {2, 1}, {4, 1}, {5, 2}, {7, 2}, {8, 3}, {9, 3}};
    for (const auto& [level, home] : levels)
        EXPECT_EQ(game::HomeDifficultyOfLevel(level), home) << level;
    EXPECT_TRUE(game::IsObjectDifficultyName("obj_hard"));
    EXPECT_FALSE(game::IsObjectDifficultyName("obj_medium"));
}

class HogParts : public hog_test::HogWorld
{
};

TEST_F(HogParts, GroupsAreTakenApart)
{
    qe::CSceneObject* group = m_Scene->FindObject(ShortString("2_grp"));
    qe::CSceneObject* plain = m_Scene->FindObject(ShortString("0_o00"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(game::GetHogObjectPart(group)->GetName().View(), "object");
    EXPECT_EQ(game::GetHogObjectPart(plain), plain);
    EXPECT_EQ(game::GetHogHintArea(group)->GetName().View(), "hint_area");
    EXPECT_EQ(game::GetHogHintArea(plain), nullptr);
    // Taps go to the "area" child, not the group.
    EXPECT_TRUE(game::HogObjectHitTest(group, {205, 205}));
    // (105, 105) lies on the group's images, which sit around (100, 100), and (205, 205) lies only
    // in the "area" polygon from 200 to 210. The images must therefore not count as a hit.
    EXPECT_FALSE(game::HogObjectHitTest(group, {105, 105}));
    EXPECT_FALSE(game::HogObjectHitTest(nullptr, {0, 0}));
    EXPECT_EQ(game::GetHogObjectImage(nullptr, true), nullptr);
    game::GetHogObjectImage(m_Scene->FindObject(ShortString("decor")), true); // an image object's own
    // The returned image is not looked at. The check is that finding it for a plain image object
    // logs no complaint.
    EXPECT_EQ(m_Log.Count("Can't find shape"), 0u);
}

// A parse failure is recorded with the whole text but does not stop the caller, because an ASSERT
// cannot be used in a function that returns a value.
ob::core::SettingsGroupPtr Document(const std::string& body)
{
    const std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + body;
    auto doc = ob::core::CSettingsGroup::MakeEmpty();
    EXPECT_TRUE(doc->ReadXml(xml.data(), xml.size())) << xml;
    return doc;
}

TEST(HogDifficultySettingsTest, XmlForms)
{
    {
        CHogDifficultySettings settings;
        settings.ReadXml(
            *Document("<hog time_bonus_per_second=\"7\"><play_time_for_difficulty lvl_0=\"5\"/></hog>"));
        EXPECT_EQ(settings.time_bonus_per_second, 7);
        EXPECT_TRUE(settings.needed_score_for_difficulty.empty());
        EXPECT_TRUE(settings.play_time_for_difficulty.empty()) << "read only after the needed scores";
    }
    CHogDifficultySettings settings;
    settings.ReadXml(*Document(R"(<hog time_bonus_per_second="3">
      <needed_score_for_difficulty lvl_0="100" lvl_1="200" lvl_5="900"/>
      <play_time_for_difficulty lvl_0="60" lvl_1="50" lvl_2="40" lvl_3="30" lvl_4="20" lvl_5="10"/>
      <hidden_objects_counts_distribution>
        <item search_mode="mode_shape" lvl_0="1" lvl_1="2" lvl_2="3" lvl_3="4" lvl_4="5" lvl_5="6" lvl_6="7"/>
        <item search_mode="text" lvl_0="9"/>
        <item search_mode="mode_nonsense" lvl_0="4"/>
      </hidden_objects_counts_distribution>
      <visible_objects_counts_distribution><any search_mode="x_text" lvl_0="x2"/></visible_objects_counts_distribution>
      <obj_difficulties_distribution>
        <item hog_difficulty="lvl_2" obj_easy="10" obj_hard="30" other="1"/>
      </obj_difficulties_distribution>
    </hog>)"));
    // Three attributes give three entries, read as lvl_0 to lvl_2: 100, 200, and 0 for the absent
    // lvl_2. The 900 under lvl_5 lies past the end and is dropped.
    EXPECT_EQ(settings.needed_score_for_difficulty, (std::vector<uint32_t>{100, 200, 0}));
    // The part after the underscore picks the key, here "shape" for 1. A row holds five entries
    // whatever the document has: lvl_5 and lvl_6 are ignored here, and the short rows below are
    // filled up with 0.
    EXPECT_EQ(settings.hidden_objects_counts_distribution.at(1), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(settings.hidden_objects_counts_distribution.at(5), (std::vector<int32_t>{9, 0, 0, 0, 0}))
        << "no underscore: key 5";
    EXPECT_EQ(settings.hidden_objects_counts_distribution.at(0), (std::vector<int32_t>{4, 0, 0, 0, 0}))
        << "an unknown mode name is mode 0";
    // This row comes from an element called "any" instead of "item", so the element's name does
    // not matter. The unknown "x_text" again lands on key 0.
    EXPECT_EQ(settings.visible_objects_counts_distribution.at(0), (std::vector<int32_t>{0, 0, 0, 0, 0}))
        << "a value that is no number reads 0";
    // The key is the number in "lvl_2". The slots are fixed by object difficulty, easy at 0 and
    // hard at 2; absent ones stay 0 and the attribute "other" has no slot.
    EXPECT_EQ(settings.obj_difficulties_distribution.at(2), (std::vector<int32_t>{10, 0, 30, 0}));
    // The document gives seconds and the limit is in milliseconds: 60 becomes 60000.
    EXPECT_EQ(settings.TimeLimitMs(0), 60000u);
    EXPECT_EQ(settings.TimeLimitMs(4), 20000u);
    // The document does give lvl_5 a time of 10, so the 0 comes from the level and not from a
    // missing value.
    EXPECT_EQ(settings.TimeLimitMs(5), 0u) << "no limit from level 5";
}

class HogGenerators : public hog_test::HogWorld
{
protected:
    void SetUp() override
    {
        HogWorld::SetUp();
        // Text and pairs: 4 targets and 2 decoys at level 0, all of difficulty 0; shapes: 3 and 1.
        m_Settings.hidden_objects_counts_distribution = {{0, {4, 6}}, {1, {3}}, {2, {1, 2}}};
        m_Settings.visible_objects_counts_distribution = {{0, {2, 2}}, {1, {1}}, {2, {1, 1}}};
        // Percent shares of the object difficulties 0 to 3, keyed by level: level 0 asks for
        // difficulty 0 alone, level 1 for a quarter of each.
        m_Settings.obj_difficulties_distribution = {{0, {100, 0, 0, 0}}, {1, {25, 25, 25, 25}}};
    }
    void TearDown() override
    {
        // The source is set through a free function and so is not tied to the fixture. The
        // scripted one refers to local variables of its test and must not be called once that test
        // has returned.
        game::SetHogRandomSource(nullptr);
        HogWorld::TearDown();
    }
    // Builds a new generator for each round, so a test may change m_Settings between calls. Only
    // the random source and, if given, the rest counters carry over from one round to the next. In
    // the returned list, names holds the decoys first and then the targets, while tasks holds the
    // targets alone.
    HogPassingList Round(int mode, int level, game::CRelaxingHiddenObjects* rest = nullptr,
                         bool timed = false)
    {
        auto generator = game::CreatePassingListGenerator(mode, rest);
        generator->Init(m_Settings, *m_Scene, timed);
        HogPassingList list;
        generator->Generate(list, mode, level);
        return list;
    }
    void Seed(uint32_t seed)
    {
        auto engine = std::make_shared<std::mt19937>(seed);
        // The shift brings the engine's 32 bits down to 31, so the int is never negative and a
        // modulus of it stays a valid index. The shared pointer lets copies of the function go on
        // with one sequence instead of each restarting it.
        game::SetHogRandomSource([engine] { return static_cast<int>((*engine)() >> 1); });
    }

    CHogDifficultySettings m_Settings;
};

TEST_F(HogGenerators, TracedRoundsWithEveryDrawZero)
{
    // With every draw 0 the first cell is 0, each index takes the front of its bin and all sort
    // keys are equal, so the targets stay in the order they were drawn.
    game::SetHogRandomSource([] { return 0; });
    const HogPassingList single = Round(0, 0);
    ASSERT_EQ(single.tasks.size(), 1u);
    // Cell 0 first: its bin holds 0_o36 in front of 0_o00 (each object moves to the front); then
    // cells 1, 2, 3 give their one easy object each.
    EXPECT_EQ(Texts(single.tasks[0].names), (std::vector<std::string>{"0_o36", "0_o28", "0_o20", "0_o12"}));
    // Decoys: 0_o00 from cell 0 (which drops its group mate 0_o04), then cell 1 has no easy object
    // left, so the next difficulty up.
    EXPECT_EQ(Texts(single.names),
              (std::vector<std::string>{"0_o00", "1_o37", "0_o36", "0_o28", "0_o20", "0_o12"}));

    const HogPassingList pairs = Round(2, 0);
    ASSERT_EQ(pairs.tasks.size(), 1u);
    // Draw 0 picks the first pair of the description, and the title is that pair's
    // description_sre_id. The names keep the order they have there, with the one decoy of this
    // mode in front of them in the full list.
    EXPECT_EQ(pairs.tasks[0].titleId, 901u);
    EXPECT_EQ(Texts(pairs.tasks[0].names), (std::vector<std::string>{"1_o05", "2_o06"}));
    EXPECT_EQ(Texts(pairs.names), (std::vector<std::string>{"0_o36", "1_o05", "2_o06"}));
}

TEST_F(HogGenerators, TracedRoundsWithScriptedDraws)
{
    // Every draw a different value, so a draw taken out of order, a modulus of another count or a
    // key sort that is not stable changes the round.
    std::vector<int> draws;
    size_t next = 0;
    // Both variables are held by reference, so refilling draws and setting next back to 0 starts a
    // second script without installing a new source.
    game::SetHogRandomSource([&] { return next < draws.size() ? draws[next++] : -1000; });

    // Targets: the first cell 7; then per target the direction, the index and the sort key.
    // Difficulty 0 holds one object per cell, two in cell 0 (0_o36 in front of 0_o00).
    draws = {7,                // first cell
             3, 5, 40,         // cell 7: 0_o16 (5 % 1), key 40
             0, 9, 10,         // cell 8: 0_o08, key 10
             1, 3, 25,         // cell 0: index 3 % 2 = 1, 0_o00, key 25; drops its group mate 0_o04
             2, 4, 10,         // cell 1: 0_o28, key 10, after 0_o08's equal key
             13,               // decoys from cell 13 % 9 = 4
             8, 1, 7,          // difficulty 0, empty since 0_o04 left: odd steps down to 3: 3_o31
             5, 4, 0};         // cell 5, difficulty 1: 1_o05
    const HogPassingList single = Round(0, 0);
    EXPECT_EQ(next, draws.size()) << "every draw taken, none more";
    ASSERT_EQ(single.tasks.size(), 1u);
    // Sorted by key the targets read 10, 10, 25, 40. The tie between 0_o08 and 0_o28 keeps the
    // order in which they were drawn.
    EXPECT_EQ(Texts(single.tasks[0].names), (std::vector<std::string>{"0_o08", "0_o28", "0_o00", "0_o16"}));
    EXPECT_EQ(Texts(single.names),
              (std::vector<std::string>{"3_o31", "1_o05", "0_o08", "0_o28", "0_o00", "0_o16"}));

    // Pairs: the pair 3 % 2 = 1 (902), then a decoy from cell 17 % 9 = 8 at difficulty 0, whose
    // object went with the pair: an even draw steps up to 1_o17.
    draws = {3, 17, 0, 2, 3};
    // After the pair and the cell the script goes on with direction 0, index 2 % 1 = 0 and sort
    // key 3, which has nothing to sort with a single decoy.
    next = 0;
    const HogPassingList pairs = Round(2, 0);
    EXPECT_EQ(next, draws.size());
    ASSERT_EQ(pairs.tasks.size(), 1u);
    EXPECT_EQ(pairs.tasks[0].titleId, 902u);
    EXPECT_EQ(Texts(pairs.tasks[0].names), (std::vector<std::string>{"3_o07", "0_o08"}));
    EXPECT_EQ(Texts(pairs.names), (std::vector<std::string>{"1_o17", "3_o07", "0_o08"}));
}

TEST_F(HogGenerators, DifficultyCountsStepFromTheFarthestDifficulty)
{
    auto generator = game::CreatePassingListGenerator(0, nullptr);
    m_Settings.hidden_objects_counts_distribution = {{0, {6, 5, 5, 5, 5, 5, 5, 5, 5, 5}}};
    // With no decoys at any level, the totals below come from the hidden counts alone.
    m_Settings.visible_objects_counts_distribution = {{0, std::vector<int32_t>(10, 0)}};
    m_Settings.obj_difficulties_distribution.clear();
    // All levels share the same quarters, so levels 1 to 9, with 5 targets each, differ only in
    // their home difficulty.
    for (int level = 0; level < 10; ++level)
        m_Settings.obj_difficulties_distribution[level] = {25, 25, 25, 25};
    generator->Init(m_Settings, *m_Scene, false);
    using Counts = std::array<int16_t, 4>;
    // A quarter of 6 is 1.5, rounded up to 2 for each difficulty. That makes 8, two too many, and
    // the surplus is taken one at a time from the difficulties farthest from home 0.
    EXPECT_EQ(generator->ComputeDifficultyCounts(0, 0), (Counts{2, 2, 1, 1})) << "6 of 8: removals at 3, 2";
    // 5 of 8: three removals in the visiting order of the level's home difficulty.
    EXPECT_EQ(generator->ComputeDifficultyCounts(0, 1), (Counts{2, 1, 1, 1})) << "g 0: 3, 2, 1";
    // A quarter of 5 is 1.25, again rounded up to 2. The three removals take one from each
    // difficulty but the home one, so the remaining 2 moves along with the home difficulty.
    EXPECT_EQ(generator->ComputeDifficultyCounts(0, 2), (Counts{1, 2, 1, 1})) << "g 1: 3, 0, 2";
    EXPECT_EQ(generator->ComputeDifficultyCounts(0, 5), (Counts{1, 1, 2, 1})) << "g 2: 0, 3, 1";
    EXPECT_EQ(generator->ComputeDifficultyCounts(0, 8), (Counts{1, 1, 1, 2})) << "g 3: 0, 1, 2";
    // An unknown mode gives zeros instead of failing on the missing table row.
    EXPECT_EQ(generator->ComputeDifficultyCounts(7, 0), (Counts{0, 0, 0, 0})) << "a mode outside the tables";
}

TEST_F(HogGenerators, ExclusionGroupMembersNeverMeet)
{
    // These repeat the groups g1 and g2 of the test description and must change with them. The
    // members lie in different cells (1_o13, 1_o17 and 1_o21 in 4, 8 and 3), so walking from cell
    // to cell does not keep them apart by itself.
    const std::vector<std::set<std::string>> groups = {{"0_o00", "0_o04"}, {"1_o13", "1_o17", "1_o21"}};
    m_Settings.hidden_objects_counts_distribution = {{0, {4, 10}}};
    m_Settings.visible_objects_counts_distribution = {{0, {2, 10}}};
    for (uint32_t seed = 0; seed < 1000; ++seed)
    {
        Seed(seed);
        // Even seeds play level 0 with 6 names, odd seeds level 1 with 10 targets and 10 decoys,
        // where members would often meet by chance.
        const HogPassingList list = Round(0, seed % 2);
        for (const auto& group : groups)
        {
            const auto together =
                std::count_if(list.names.begin(), list.names.end(),
                              [&](const ShortString& n) { return group.count(std::string(n.View())); });
            // The list holds decoys as well as targets, so a target and a decoy of one group may
            // not meet either. The printed seed repeats the failing round.
            ASSERT_LE(together, 1) << "seed " << seed;
        }
    }
}

TEST_F(HogGenerators, RestCountersAndTheFallbackWhenEverythingRests)
{
    game::CHogState state(nullptr, ShortString("hog"));
    const game::HogDescription description = m_Master->GetHog(ShortString("hog_test"));
    game::CRelaxingHiddenObjects rest(state, description);
    Seed(7);
    const HogPassingList list = Round(0, 0, &rest);
    ASSERT_EQ(list.tasks[0].names.size(), 4u);
    for (const ShortString& name : list.tasks[0].names)
        EXPECT_EQ(rest.Counter(name), 4) << "hidden restriction 3 + 1";
    // The first name of the full list is a decoy, as the targets follow the decoys.
    EXPECT_EQ(rest.Counter(list.names[0]), 3) << "a decoy: noise restriction 2 + 1";
    // One step takes a target from 4 to 3, which is the restriction as the description states it.
    rest.DecrementAll();
    EXPECT_EQ(rest.Counter(list.tasks[0].names[0]), 3);
    // Asking for a name that was never used answers 0, the same as an object that is free to be
    // drawn.
    EXPECT_EQ(rest.Counter(ShortString("never_used")), 0);

    // Puts all forty numbered objects to rest, so no bin has a rested one to offer and the round
    // must fall back on resting objects.
    for (int nn = 0; nn < 40; ++nn)
        rest.GetOrCreate(ShortString(hog_test::ObjectName(nn).c_str())).Set(5);
    EXPECT_EQ(Round(0, 0, &rest).tasks[0].names.size(), 4u) << "targets are still drawn";
}

class ScriptedTutorial : public game::IHogTutorial
{
public:
    std::string CurrentStepName() override { return step; }
    bool IsStepPaused() override { return paused; }
    bool IsFirstRoundMarked() override { return firstRound; }
    std::string step;
    bool paused = false;
    bool firstRound = false;
};

TEST_F(HogGenerators, TheTutorialForcesItsObjects)
{
    auto tutorial = std::make_shared<ScriptedTutorial>();
    // The test keeps its own pointer to the same tutorial, so the step and flags it changes later
    // take effect without installing it again.
    game::CScopedService<game::IHogTutorial> installed(tutorial);
    Seed(3);
    tutorial->step = "step_02_witch_house";
    // The forced list replaces the drawn one as a whole: three names, although the settings ask
    // for 4 targets at level 0.
    EXPECT_EQ(Texts(Round(0, 0).tasks[0].names),
              (std::vector<std::string>{"0_kitten", "0_owl", "0_glasses"}));
    // The step name stays set. With the step paused and the first round marked, the other forced
    // list comes out.
    tutorial->paused = true;
    tutorial->firstRound = true;
    EXPECT_EQ(Texts(Round(0, 0).tasks[0].names), (std::vector<std::string>{"0_pig", "0_pepper", "1_wreath"}));
}

TEST_F(HogGenerators, EmptyCountsEventObjectsAndShapeExclusions)
{
    Seed(11);
    // Level 5 lies beyond the count lists: hidden 0.
    const HogPassingList single = Round(0, 5);
    ASSERT_EQ(single.tasks.size(), 1u);
    EXPECT_TRUE(single.tasks[0].names.empty());
    // The modes differ on a zero count: mode 0 still gives one task, without names, while pairs
    // give no task at all. Reading tasks[0] of a pairs round needs a check first.
    EXPECT_TRUE(Round(2, 5).tasks.empty());

    m_Settings.hidden_objects_counts_distribution = {{0, {4, 10}}, {1, {3, 10}}};
    m_Settings.visible_objects_counts_distribution = {{0, {2, 10}}, {1, {1, 10}}};
    bool eventUntimed = false, eventTimed = false, excludedTarget = false, excludedDecoy = false;
    // The two flags expected false must hold in every round. The two expected true need only one
    // hit, and the many seeds with ten decoys each give it room to turn up.
    for (uint32_t seed = 0; seed < 300; ++seed)
    {
        Seed(seed);
        for (const ShortString& name : Round(0, 1, nullptr, false).names)
            eventUntimed = eventUntimed || name.View() == "0_ev_event";
        for (const ShortString& name : Round(0, 1, nullptr, true).names)
            eventTimed = eventTimed || name.View() == "0_ev_event";
        const HogPassingList shapes = Round(1, 1);
        for (const ShortString& name : shapes.tasks[0].names)
            excludedTarget = excludedTarget || name.View() == "2_o10";
        // This list also contains the targets, but excludedTarget must stay false, so a hit here
        // can only be a decoy. The shape exclusion bars an object from being searched for, not
        // from being shown.
        for (const ShortString& name : shapes.names)
            excludedDecoy = excludedDecoy || name.View() == "2_o10";
    }
    EXPECT_FALSE(eventUntimed);
    EXPECT_TRUE(eventTimed);
    EXPECT_FALSE(excludedTarget);
    EXPECT_TRUE(excludedDecoy);
}

} // namespace
