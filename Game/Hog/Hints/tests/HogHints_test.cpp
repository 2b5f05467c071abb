// Hints: filling a hint from its description, the friend hint's charge, the view base (lifetime,
// mark geometry, mark fades), the factory, and the fenrik views' flight over a small scene.

#include "HogHintsFixture.h"

#include "Game/Economy/CHogHint.h"
#include "Game/Hog/CHogMechMultiObjects.h"
#include "Game/Hog/CHogMechSingleObjects.h"
#include "Game/Hog/CHogViewSingleScene.h"
#include "Game/Hog/Hints/CHogHintFenrikView.h"
#include "Game/Hog/Hints/CHogHintJinoLampView.h"
#include "Game/Hog/Hints/CHogHintSphereView.h"
#include "Game/Hog/Hints/CHogHintTorchView.h"
#include "Game/Hog/Hints/HogHintViews.h"
#include "Game/Hog/Hints/HogHints.h"
#include "Game/Hog/HogHintNames.h"
#include "Game/Hog/HogHuds.h"
#include "Game/Services/EconomyHints.h"
#include "engine/graphics/CViewCamera.h"
#include "engine/misc/anim/CClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

using hints_test::HogHints;
using ob::ShortString;

// Copies the characters into a std::string, so that EXPECT_EQ can compare a name with a literal
// and print both sides on a failure.
std::string Text(const ShortString& s)
{
    return std::string(s.View());
}

// ---- descriptions

TEST_F(HogHints, ADescriptionFillsLevelZeroOnly)
{
    // Each element aims at one rule: "lifetime" repeats num 0 around a num 1, "obj_count" has no
    // num 0, and "radius" has a value that is not a plain number.
    UseDescriptions(
        "<NEW_HINT_ADDITIONAL_INFO _id=\"hint_lamp\" hog_mode=\"pairs\">"
        "<attribute id=\"lifetime\" sre_id=\"11\" measure_sre=\"12\" visibility=\"true\" max_val=\"90\">"
        "<level num=\"0\" val=\"20\"/><level num=\"1\" val=\"30\"/><level num=\"0\" val=\"25\"/></attribute>"
        "<attribute id=\"obj_count\" visibility=\"false\"><level num=\"1\" val=\"4\"/></attribute>"
        "<attribute id=\"radius\" visibility=\"true\"><level num=\"0\" val=\"7px\"/></attribute>"
        "<price num=\"0\" val=\"150\"/><left_time num=\"0\" val=\"3600\"/>"
        "</NEW_HINT_ADDITIONAL_INFO>");
    game::CHogHintFenrik hint(Description("hint_lamp"));
    // The kind comes from the _id "hint_lamp", and the mode from hog_mode: "pairs" is read as 2,
    // the value OpenRound treats as the pair mode.
    EXPECT_EQ(hint.GetHintKind(), 5);
    EXPECT_EQ(hint.GetSearchMode(), 2);
    EXPECT_EQ(hint.GetUpgradeLevel(), 0);
    EXPECT_EQ(Text(hint.GetParam(ShortString("lifetime"), 0)), "25") << "the later num 0 wins";
    EXPECT_EQ(Text(hint.GetParam(ShortString("obj_count"), 0)), "") << "only given for num 1";
    EXPECT_EQ(Text(hint.GetParam(ShortString("lifetime"), 1)), "") << "no level but 0 is kept";
    EXPECT_EQ(Text(hint.GetParam(ShortString("lifetime"), -1)), "");
    EXPECT_EQ(Text(hint.GetParam(ShortString("missing"), 0)), "");
    const game::CHogHint::ParamT& lifetime = hint.m_Params.at(ShortString("lifetime"));
    EXPECT_EQ(lifetime.sreId, 11);
    EXPECT_EQ(lifetime.measureSre, 12);
    EXPECT_TRUE(lifetime.visible);
    EXPECT_EQ(Text(lifetime.maxValue), "90");
    // The visible list keeps the order of the attributes in the description. "obj_count" is left
    // out because its visibility is false, not because it lacks a level 0 value.
    ASSERT_EQ(hint.m_VisibleParams.size(), 2u);
    EXPECT_EQ(Text(hint.m_VisibleParams[0]), "lifetime");
    EXPECT_EQ(Text(hint.m_VisibleParams[1]), "radius");
    EXPECT_EQ(hint.m_Prices, std::vector<int32_t>{150});
    EXPECT_EQ(hint.m_LeftTimes, std::vector<int32_t>{3600});
    EXPECT_EQ(game::HintParamToInt(hint.GetParam(ShortString("radius"), 0)), 7) << "leading digits";
    EXPECT_EQ(game::HintParamToInt(ShortString("px7")), 0);
}

TEST_F(HogHints, WithoutHogModeAndWithShortTimeListsTheFallbacksHold)
{
    // "hint_dust" has two prices but one time, "hint_glass" a price and no time, and
    // "hint_unknown" a name with no kind. The later price of num 0 replaces the earlier, so one
    // price of 20 remains.
    UseDescriptions("<NEW_HINT_ADDITIONAL_INFO _id=\"hint_dust\">"
                    "<price num=\"0\" val=\"10\"/><price num=\"0\" val=\"20\"/>"
                    "<left_time num=\"0\" val=\"5\"/></NEW_HINT_ADDITIONAL_INFO>"
                    "<NEW_HINT_ADDITIONAL_INFO _id=\"hint_glass\"><price num=\"0\" val=\"9\"/>"
                    "</NEW_HINT_ADDITIONAL_INFO>"
                    "<NEW_HINT_ADDITIONAL_INFO _id=\"hint_unknown\"/>");
    game::CHogHintFenrik dust(Description("hint_dust"));
    EXPECT_EQ(dust.GetSearchMode(), game::CHogHint::kNoSearchMode) << "offered in night_text rounds";
    EXPECT_EQ(dust.m_Prices, std::vector<int32_t>{20});
    EXPECT_EQ(dust.m_LeftTimes, std::vector<int32_t>{5}) << "index 1 reads the first time";
    // The time list is asked for index 1 while it holds one element, which is logged and answered
    // with the first time, 5. The count is taken before "hint_glass" is built, so the line belongs
    // to "hint_dust".
    EXPECT_EQ(m_Log.Count("Out of bounds; requested index: 1, elements count: 1"), 1u);

    game::CHogHintFenrik glass(Description("hint_glass"));
    EXPECT_EQ(glass.m_Prices, std::vector<int32_t>{9});
    EXPECT_EQ(glass.m_LeftTimes, std::vector<int32_t>{0}) << "no times at all";

    // A name without a kind gives 0 instead of failing, and the lookup is case-sensitive. The way
    // back from number to name gives an empty string on either side of the range.
    game::CHogHintFenrik unknown(Description("hint_unknown"));
    EXPECT_EQ(unknown.GetHintKind(), 0);
    EXPECT_EQ(game::HogHintKindFromName("hint_sphere"), 8);
    EXPECT_EQ(game::HogHintKindFromName("Hint_sphere"), 0);
    EXPECT_STREQ(game::HogHintName(9), "");
    EXPECT_STREQ(game::HogHintName(-1), "");
    // Levels count from 0 in code but from 1 in names, so level 0 becomes "_upgr_1" and level 4
    // becomes "_upgr_5".
    EXPECT_EQ(Text(game::MakeHintUpgradeName(ShortString("hint_dust"), 0)), "hint_dust_upgr_1");
    EXPECT_EQ(Text(game::MakeHintUpgradeName(ShortString("hint_dust"), 4)), "hint_dust_upgr_5");
}

TEST_F(HogHints, TheFriendHintHasOneChargePerFriendRound)
{
    // Leaves "hint_fenrik" out of the descriptions on purpose. The friend hint must still come
    // into being with its image name and one charge, with nothing but a log line, kind 0 and no
    // parameters to show for the failed lookup.
    UseDescriptions("<NEW_HINT_ADDITIONAL_INFO _id=\"hint_totem\"/>");
    const auto seam = game::MakeHogEconomyHints();
    const std::shared_ptr<game::CHogHint> fenrik = seam->CreateFenrikHint();
    EXPECT_EQ(m_Log.Count("Couldn't find element 'hint_fenrik' in collection"), 1u);
    EXPECT_EQ(fenrik->GetHintKind(), 0);
    EXPECT_TRUE(fenrik->m_Params.empty());
    EXPECT_EQ(Text(fenrik->GetImageName()), "hint_fenrik");
    EXPECT_TRUE(fenrik->GetTitle().empty());
    EXPECT_EQ(fenrik->GetCount(), 1);
    fenrik->UseOne();
    EXPECT_FALSE(fenrik->IsAvailable());
    EXPECT_EQ(fenrik->GetCount(), 0);
    // Two AddOne calls before SetCount(1) tell setting from adding: a count that was added to
    // could not come out as 1 here.
    fenrik->AddOne();
    fenrik->AddOne();
    fenrik->SetCount(1);
    EXPECT_EQ(fenrik->GetCount(), 1) << "a new round sets the charge, it does not add one";
    EXPECT_TRUE(fenrik->IsAvailable());
}

// ---- the view base

class CBareView : public game::CHogHintView
{
public:
    using CHogHintView::CHogHintView;
    // The empty overrides add no behaviour of their own, so whatever the tests see on this view
    // comes from the base class.
    void OnCameraChanged() override {}
    void Draw(ob::graphics::CRenderer&) override {}
    void Finish() override {}
    // Counts the calls, which shows that the base Tick reaches Update whether or not the lifetime
    // is running.
    void Update() override { ++updates; }
    int updates = 0;
};

TEST_F(HogHints, LifetimeRunsDownToZeroUnlessItHasNoTimer)
{
    UseDescriptions("<NEW_HINT_ADDITIONAL_INFO _id=\"hint_glass\"><attribute id=\"lifetime\">"
                    "<level num=\"0\" val=\"12\"/></attribute></NEW_HINT_ADDITIONAL_INFO>"
                    "<NEW_HINT_ADDITIONAL_INFO _id=\"hint_dust\"/>");
    game::CHogHintFenrik glass(Description("hint_glass"));
    game::CHogHintFenrik dust(Description("hint_dust"));
    game::CHogHintView::ParamsT params;
    // The hint is read when the view is constructed, so it has to be in the params by then. The
    // description gives seconds and the view keeps milliseconds: "12" becomes 12000.
    params.hint = &glass;
    CBareView view(params);
    EXPECT_EQ(view.m_Lifetime, 12000);
    params.hint = &dust;
    EXPECT_EQ(CBareView(params).m_Lifetime, 0) << "no lifetime";

    // INT_MAX and -1 both stand for a hint without a timer. A frame of 50 ms must leave either
    // value as it was, since counting it down would turn it into an ordinary lifetime.
    for (int32_t noTimer : {INT_MAX, -1})
    {
        view.m_Lifetime = noTimer;
        Step(50);
        view.Tick();
        EXPECT_EQ(view.m_Lifetime, noTimer);
        EXPECT_FALSE(view.HasTimer());
    }
    // The frame is longer than the time left: 30 - 50 would be -20, which is also below the range
    // of a running timer, so the result is held at 0.
    view.m_Lifetime = 30;
    Step(50);
    view.Tick();
    EXPECT_EQ(view.m_Lifetime, 0) << "never below 0";
    // Two frames in the loop without a timer and one with it make three updates.
    EXPECT_EQ(view.updates, 3);
    EXPECT_FALSE(view.m_Finished) << "reaching 0 ends nothing by itself";
}

TEST_F(HogHints, MarksAreSquareAndClampedToTheLogicalScreen)
{
    game::CHogViewSingleScene scene(ShortString("hogf"), false,
                                    {hog_test::kViewWidth, hog_test::kViewHeight});
    // Neither a hint nor a scene view is given: the mark geometry needs just the object and the
    // two size limits.
    CBareView view(game::CHogHintView::ParamsT{});
    EXPECT_FLOAT_EQ(view.GetMinMarkSize(), 153.6f);
    EXPECT_FLOAT_EQ(view.GetMaxMarkSize(), 460.8f);
    struct Case
    {
        const char* object;
        float centreX, centreY, side;
    };
    // The side is the longer side of the object times 1.75, then clamped. "1_mid" gives 200 * 1.75
    // = 350 and "0_a" 100 * 1.75 = 175; "1_thin" gives 70 and is raised to 153.6, "1_big" gives
    // 700 and is cut to 460.8. "2_area" is measured by its "hint_area" (100 * 1.75 at 320, 340),
    // not by its "object".
    for (const Case& c :
         {Case{"1_thin", 700, 700, 153.6f}, Case{"1_mid", 700, 700, 350.0f}, Case{"1_big", 700, 700, 460.8f},
          Case{"2_area", 320, 340, 175.0f}, Case{"0_a", 600, 500, 175.0f}})
    {
        qe::CSceneObject* object = scene.GetScene()->FindObject(ShortString(c.object));
        ASSERT_NE(object, nullptr) << c.object;
        ob::misc::FloatVector centre, size;
        view.GetObjectMarkFrame(object, centre, size);
        EXPECT_FLOAT_EQ(centre.x, c.centreX) << c.object;
        EXPECT_FLOAT_EQ(centre.y, c.centreY) << c.object;
        EXPECT_FLOAT_EQ(size.x, c.side) << c.object;
        EXPECT_FLOAT_EQ(size.y, c.side) << c.object;

        // Placing a clip uses the same frame as above. The clip's position is compared with the
        // centre of the object, not with a corner, so the mark's clip is laid out around its
        // position.
        ob::misc::anim::CClip clip;
        clip.Load(ShortString("hint_show_area"));
        view.PlaceClipOnObject(clip, object);
        EXPECT_FLOAT_EQ(clip.m_Position.x, c.centreX) << c.object;
        EXPECT_FLOAT_EQ(clip.m_Size.y, c.side) << c.object;
    }
}

TEST_F(HogHints, AMarkFadesOverHalfASecondOnceItsObjectIsNoLongerAsked)
{
    game::CHogViewSingleScene scene(ShortString("hogf"), false,
                                    {hog_test::kViewWidth, hog_test::kViewHeight});
    qe::CSceneObject* a = scene.GetScene()->FindObject(ShortString("0_a"));
    qe::CSceneObject* b = scene.GetScene()->FindObject(ShortString("0_b"));
    CBareView view(game::CHogHintView::ParamsT{});
    std::vector<game::CHogHintView::MarkT> marks(2);
    marks[0].object = a;
    marks[1].object = b;
    for (auto& mark : marks)
    {
        // Each mark needs a clip of its own, because the fade writes the alpha into the clip's
        // colour; a shared clip would fade both marks together.
        mark.clip = std::make_shared<ob::misc::anim::CClip>();
        mark.clip->Load(ShortString("hint_show_area"));
    }
    std::vector<game::CHogHintView::MarkT> none;
    EXPECT_TRUE(view.UpdateMarks(none, {})) << "no marks: all gone";

    // One step sets the frame time to 100 ms, and no other step follows in this test, so each
    // UpdateMarks call below counts as another 100 ms frame.
    Step(100);
    EXPECT_FALSE(view.UpdateMarks(marks, {a, b}));
    EXPECT_EQ(marks[0].state, game::CHogHintView::MarkT::kShown);
    std::vector<int> alphas;
    // "0_a" is no longer in the asked list, so its mark starts to fade on the first of these
    // calls. The result stays false even when that mark is gone, because the mark of "0_b" is
    // still shown.
    for (int frame = 0; frame < 5; ++frame)
    {
        EXPECT_FALSE(view.UpdateMarks(marks, {b})) << frame;
        alphas.push_back(marks[0].clip->m_Color.a);
    }
    // A fade of 500 ms loses a fifth of 255 in each 100 ms frame, which is 51: 204 after the first
    // call and 0 after the fifth.
    EXPECT_EQ(alphas, (std::vector<int>{204, 153, 102, 51, 0}));
    EXPECT_EQ(marks[0].state, game::CHogHintView::MarkT::kGone);
    EXPECT_EQ(marks[1].clip->m_Color.a, 255) << "still asked";
    // Now the second mark fades as well: this call takes it to 204 and the loop takes it past 0.
    // When both marks are gone, the result turns true, which is the answer an empty list gives at
    // once.
    EXPECT_TRUE(view.UpdateMarks(marks, {}) == false);
    for (int frame = 0; frame < 5; ++frame)
        view.UpdateMarks(marks, {});
    EXPECT_TRUE(view.UpdateMarks(marks, {}));
}

// ---- the factory and the fenrik views

class HogFenrik : public HogHints
{
protected:
    // The descriptions must be current before the hint is made, since the default constructor
    // looks up "hint_fenrik" itself. The obj_count of 3 is where the three visits in the tests
    // come from.
    HogFenrik()
    {
        UseDescriptions("<NEW_HINT_ADDITIONAL_INFO _id=\"hint_fenrik\"><attribute id=\"obj_count\">"
                        "<level num=\"0\" val=\"3\"/></attribute></NEW_HINT_ADDITIONAL_INFO>");
        m_Hint = std::make_unique<game::CHogHintFenrik>();
    }

    // A round of the mode on "hogf" asking for the names (pairs: the tasks of two names each).
    void OpenRound(int32_t mode, const std::vector<std::vector<const char*>>& tasks)
    {
        // The scene view and the score are made first because the mechanics is given both. m_Phone
        // is read here, so a test has to set it before opening the round.
        m_View = std::make_unique<game::CHogViewSingleScene>(
            ShortString("hogf"), m_Phone, ob::misc::FloatVector{hog_test::kViewWidth, hog_test::kViewHeight});
        m_Score = std::make_unique<game::CHogSingleObjectsScore>(&m_Changer, game::HogScoreRules{});
        game::HogPassingList list;
        for (const auto& task : tasks)
        {
            game::HogTask entry;
            // Pairs get the title ids 1, 2 and so on, taken from the list size before the task is
            // added; in other modes the id stays 0.
            entry.titleId = mode == 2 ? static_cast<uint32_t>(list.tasks.size() + 1) : 0;
            for (const char* name : task)
                entry.names.emplace_back(name);
            list.tasks.push_back(entry);
        }
        m_Mechanics = game::CreateHogMechanics(mode, list, *m_Score, m_View.get(), nullptr, nullptr);
        m_Mode = mode;
    }
    // The view the window would make for a press of a button at the screen point.
    void Press(const ob::misc::FloatVector& at = {512.0f, 700.0f})
    {
        // The hint, scene view, mechanics and window are handed over as plain pointers to the
        // fixture's members. searchMode is read from m_Mode at this moment, so a test may change
        // m_Mode between presses without opening a new round.
        game::CHogHintView::ParamsT params;
        params.hint = m_Hint.get();
        params.searchMode = m_Mode;
        params.sceneView = m_View.get();
        params.mechanics = m_Mechanics.get();
        params.window = &m_Window;
        params.startPoint = at;
        m_Window.view = game::CreateHogHintView(std::move(params));
        ASSERT_NE(m_Window.view, nullptr);
        // A plain pointer into the view the window owns. It dangles once ClearActiveHint has let
        // the view go, so tests that run frames to the end look at m_Window.view first.
        m_Fenrik = dynamic_cast<game::CHogHintFenrikView*>(m_Window.view.get());
        ASSERT_NE(m_Fenrik, nullptr);
    }
    // Frames of the step until the number of marks reaches count (or the limit); the frames run.
    int FramesUntilMarks(size_t count, int32_t ms, int limit = 400)
    {
        int frames = 0;
        // The window's view is tested before m_Fenrik is used, since a view may end itself in the
        // Tick of the previous pass. The limit keeps a flight that does not arrive from looping
        // forever; callers then see too few marks.
        while (m_Window.view && m_Fenrik->GetMarks().size() < count && frames < limit)
        {
            // The clock moves before the view runs: Tick takes no time argument, so the view works
            // with the frame time that the last step set.
            Step(ms);
            m_Window.Tick();
            ++frames;
        }
        return frames;
    }
    qe::CSceneObject* Object(const char* name) const
    {
        // The object belongs to the scene of the current round, so a pointer taken before another
        // OpenRound must not be used after it.
        return m_View->GetScene()->FindObject(ShortString(name));
    }
    std::vector<std::string> Visited() const
    {
        // The names keep the order in which the flight reached the objects, so a test can check
        // the route and not just the set.
        std::vector<std::string> names;
        for (const qe::CSceneObject* object : m_Fenrik->GetVisited())
            names.push_back(hog_test::NameOf(object));
        return names;
    }

    std::unique_ptr<game::CHogHintFenrik> m_Hint;
    hints_test::CViewOwner m_Window;
    // Built on m_Window, so it has to be declared after it.
    hog_test::CRecordingChanger m_Changer{m_Window};
    std::unique_ptr<game::CHogViewSingleScene> m_View;
    std::unique_ptr<game::CHogSingleObjectsScore> m_Score;
    std::unique_ptr<game::CHogMechanicsController> m_Mechanics;
    int32_t m_Mode = 0;
    bool m_Phone = false;
    game::CHogHintFenrikView* m_Fenrik = nullptr;
    // With no script set it answers 0 to each call, which makes the choice of targets repeatable.
    // It is declared before m_RandomService, which is constructed from it.
    std::shared_ptr<hints_test::CScriptedRandom> m_Random = std::make_shared<hints_test::CScriptedRandom>();
    game::CScopedService<game::IRandomSource> m_RandomService{m_Random};
};

TEST_F(HogFenrik, TheFactoryPicksTheViewByKindAndSearchMode)
{
    OpenRound(0, {{"0_a", "0_b"}});
    // The round is opened once and just m_Mode changes, because the factory chooses from the
    // params. Modes 0, 1 and 3 share the standard view, while 2 gets the pair view.
    for (int32_t mode : {0, 1, 3})
    {
        m_Mode = mode;
        Press();
        EXPECT_NE(dynamic_cast<game::CHogHintFenrikStandardView*>(m_Window.view.get()), nullptr) << mode;
    }
    m_Mode = 2;
    Press();
    EXPECT_NE(dynamic_cast<game::CHogHintFenrikPairView*>(m_Window.view.get()), nullptr);
    // A pair flight has one visit for each object of the pair; the obj_count of 3 in the
    // description does not count here.
    EXPECT_EQ(m_Fenrik->GetVisitsLeft(), 2);

    game::CHogHintView::ParamsT lamp;
    // The hint is filled from the fenrik description and then given another kind, which shows that
    // the factory follows the kind and not where the hint came from. An unknown kind and a missing
    // hint both give no view.
    game::CHogHintFenrik lampHint(Description("hint_fenrik"));
    lampHint.SetHintKind(5);
    lamp.hint = &lampHint;
    EXPECT_NE(dynamic_cast<game::CHogHintJinoLampView*>(game::CreateHogHintView(lamp).get()), nullptr);
    lampHint.SetHintKind(99);
    EXPECT_EQ(game::CreateHogHintView(lamp), nullptr) << "a kind with no view";
    EXPECT_EQ(game::CreateHogHintView(game::CHogHintView::ParamsT{}), nullptr);
}

TEST_F(HogFenrik, TwoAskedObjectsGetTwoVisitsThenTheFlightStopsAndTheCameraIsFreed)
{
    // Set before OpenRound, which passes it to the scene view. The locked camera is checked with
    // this profile.
    m_Phone = true;
    OpenRound(0, {{"0_a", "0_b"}});
    Press();
    EXPECT_TRUE(m_Fenrik->m_EffectShown);
    EXPECT_EQ(m_Fenrik->GetVisitsLeft(), 3);
    EXPECT_TRUE(m_View->GetCamera().m_Locked);
    // The button's screen point is turned into scene units with the same camera the view used at
    // the press, so the two starts can be compared directly.
    const ob::misc::FloatVector start = m_View->ScreenToStartSceneF({512.0f, 700.0f});
    EXPECT_FLOAT_EQ(m_Fenrik->GetTarget().x, start.x) << "the flight starts at the button";

    // Three visits are allowed but two objects are asked, so the flight stops for want of targets
    // with 3 - 2 = 1 visit left.
    FramesUntilMarks(2, 16);
    ASSERT_EQ(m_Fenrik->GetMarks().size(), 2u);
    EXPECT_EQ(Visited(), (std::vector<std::string>{"0_a", "0_b"}));
    EXPECT_FALSE(m_Fenrik->IsFlying()) << "no unvisited target is left";
    EXPECT_EQ(m_Fenrik->GetVisitsLeft(), 1);
    EXPECT_FALSE(m_View->GetCamera().m_Locked) << "the phone profile's camera is free again";
    // 50 frames of 16 ms are 800 ms, longer than the 500 ms fade, so a mark that had wrongly begun
    // to fade would be gone by now.
    for (int i = 0; i < 50; ++i)
    {
        Step(16);
        m_Window.Tick();
    }
    ASSERT_TRUE(m_Window.view) << "asked objects keep their marks, and the view";
    EXPECT_EQ(m_Fenrik->GetMarks()[0].state, game::CHogHintView::MarkT::kShown);
}

TEST_F(HogFenrik, ASegmentOf400UnitsTakes400MsAtAnyFrameRate)
{
    // The flight covers one unit per millisecond. At 16 ms the segment takes 25 frames (400 ms,
    // with 384 after 24), and at 33 ms it takes 13 frames (429 ms, with 396 after 12).
    for (int32_t ms : {16, 33})
    {
        OpenRound(0, {{"0_a", "0_b"}});
        Press();
        FramesUntilMarks(1, ms);
        ASSERT_EQ(m_Fenrik->GetMarks().size(), 1u);
        // From the arrival at "0_a" (600, 500) to "0_b" (1000, 500): 400 units.
        const int frames = FramesUntilMarks(2, ms);
        EXPECT_GE(frames * ms, 400) << ms;
        EXPECT_LT((frames - 1) * ms, 400) << ms;
        // At 33 ms the last frame would carry the flight 29 units too far, so the position is held
        // at the target. Exact equality checks that.
        EXPECT_FLOAT_EQ(m_Fenrik->GetPosition().x, 1000.0f) << "never past the target";
        EXPECT_FLOAT_EQ(m_Fenrik->GetPosition().y, 500.0f);
        const auto& mark = m_Fenrik->GetMarks()[1];
        EXPECT_FLOAT_EQ(mark.clip->m_Position.x, 1000.0f);
        EXPECT_FLOAT_EQ(mark.clip->m_Size.x, 175.0f);
    }
}

TEST_F(HogFenrik, TheViewEndsItselfOnceTheMarksFadedAndTheTrailDied)
{
    OpenRound(0, {{"0_a"}});
    Press();
    FramesUntilMarks(1, 16);
    ASSERT_FALSE(m_Fenrik->IsFlying());
    // The find: the mark's object is no longer asked.
    m_Mechanics->FindAll();
    int frames = 0;
    // A weak pointer watches the view without keeping it alive; a shared one here would hide that
    // the view let itself go. The window's Tick holds its own copy while the view runs.
    const std::weak_ptr<game::CHogHintView> watched = m_Window.view;
    while (!watched.expired() && frames < 200)
    {
        Step(100);
        m_Window.Tick();
        ++frames;
    }
    EXPECT_TRUE(watched.expired()) << "the view let itself go";
    EXPECT_EQ(m_Window.clears, 1);
    // The window was told to clear the hint once. Its view pointer is empty when Tick returns from
    // the view, so the comparison in CViewOwner::Tick fails and endPaths is not raised.
    EXPECT_EQ(m_Window.endPaths, 0) << "the window's end path is skipped";
    EXPECT_EQ(m_Window.hintButtonCalls, std::vector<bool>{false});
}

TEST_F(HogFenrik, ThePairViewVisitsBothObjectsOfTheFirstPairOnce)
{
    // With 1 as the first answer the flight begins with the pair's second name, "0_d", and then
    // takes the one that is left, "0_c". The second task is not touched, although its objects are
    // in the scene.
    m_Random->values = {1, 0, 0};
    OpenRound(2, {{"0_c", "0_d"}, {"0_a", "0_b"}});
    Press();
    FramesUntilMarks(2, 33);
    EXPECT_EQ(Visited(), (std::vector<std::string>{"0_d", "0_c"}));
    EXPECT_FALSE(m_Fenrik->IsFlying());
}

TEST_F(HogFenrik, WithNothingToVisitTheFlightStopsAtOnceAndPausingHoldsTheMarks)
{
    OpenRound(0, {{"0_a"}});
    // Without parameters obj_count reads as an empty string, which counts as 0 visits.
    m_Hint->m_Params.clear();
    Press();
    EXPECT_EQ(m_Fenrik->GetVisitsLeft(), 0) << "no obj_count";
    // The view may let itself go in any of these frames, so the loop asks for it each time. The
    // 320 ms leave room for trail particles that live 100 ms.
    for (int frame = 0; frame < 20 && m_Window.view; ++frame)
    {
        Step(16);
        m_Window.Tick();
    }
    EXPECT_EQ(m_Window.view, nullptr) << "over once the trail has no live particle";
    EXPECT_EQ(m_Window.clears, 1);

    // A new hint reads the description again, since the parameters of the old one were cleared
    // above.
    m_Hint = std::make_unique<game::CHogHintFenrik>();
    OpenRound(0, {{"0_a"}});
    Press();
    FramesUntilMarks(1, 16);
    ASSERT_EQ(m_Fenrik->GetMarks().size(), 1u);
    m_Fenrik->m_Paused = true;
    // SetPaused passes the pause on to the timers inside the mark's clip, and passing false lets
    // them run again. Holding the view alone would leave the mark animating.
    m_Fenrik->SetPaused(true);
    ob::misc::anim::CClip& clip = *m_Fenrik->GetMarks()[0].clip;
    ASSERT_FALSE(clip.Objects().empty());
    ASSERT_TRUE(static_cast<bool>(clip.Objects()[0]->GetTimer()));
    EXPECT_NE(clip.Objects()[0]->GetTimer()->m_Paused, 0);
    m_Fenrik->SetPaused(false);
    EXPECT_EQ(clip.Objects()[0]->GetTimer()->m_Paused, 0);
    // "0_a" is still asked at this point, so the fade comes from Finish and not from a find.
    m_Fenrik->Finish();
    EXPECT_EQ(m_Fenrik->GetMarks()[0].state, game::CHogHintView::MarkT::kFading) << "Finish fades the marks";
}

// ---- the torch

class HogTorch : public HogFenrik
{
protected:
    // The base constructor has already built the fenrik hint, so replacing its descriptions here
    // does no harm to it. The clip lengths are what the tests count against: 200 ms to show, 300
    // ms to dissolve.
    HogTorch()
    {
        UseDescriptions("<NEW_HINT_ADDITIONAL_INFO _id=\"hint_torch\"><attribute id=\"lifetime\">"
                        "<level num=\"0\" val=\"10\"/></attribute></NEW_HINT_ADDITIONAL_INFO>");
        m_TorchHint = std::make_unique<game::CHogHintFenrik>(Description("hint_torch"));
        m_TorchHint->SetHintKind(3);
        m_Clips.Add(game::CHogHintTorchView::kShowClip, hog_test::OnceClip(200));
        m_Clips.Add(game::CHogHintTorchView::kIdleClip, hog_test::OnceClip(1000));
        m_Clips.Add(game::CHogHintTorchView::kDissolveClip, hog_test::OnceClip(300));
        m_Clips.Add(game::CHogHintTorchView::kCombustionClip, hog_test::OnceClip(1000));
    }
    void AddPanel(const char* name, float x, float y)
    {
        auto panel = ob::misc::MakeRef<ob::gui::CWidget>(ShortString(name), 0, 0u);
        panel->SetPosition(x, y);
        m_Window.GetWidget().AddChild(panel);
    }
    // The panels lie off the screen unless a test placed them.
    game::CHogHintTorchView* Open()
    {
        // Panels are added when the window has no children yet, so a test that wants its own has
        // to place them before calling Open.
        if (m_Window.GetWidget().GetChildren().empty())
        {
            AddPanel("search_panel", 0.0f, 5000.0f);
            AddPanel("buttons_panel", 5000.0f, 5000.0f);
        }
        OpenRound(0, {{"0_a", "0_b"}});
        game::CHogHintView::ParamsT params;
        params.hint = m_TorchHint.get();
        params.searchMode = 0;
        params.sceneView = m_View.get();
        params.mechanics = m_Mechanics.get();
        params.window = &m_Window;
        // All four targets belong to the round but just "0_a" and "0_b" are asked, which leaves
        // "0_c" and "0_d" as objects that may burn.
        for (const char* name : {"0_a", "0_b", "0_c", "0_d"})
            params.roundObjects.push_back(Object(name));
        m_Window.view = game::CreateHogHintView(std::move(params));
        return dynamic_cast<game::CHogHintTorchView*>(m_Window.view.get());
    }
    // The torch put where its flame's centre lies over the scene point.
    static void FlameAt(game::CHogHintTorchView& torch, const game::CHogView& view,
                        const ob::misc::FloatVector& scene)
    {
        // The flame's centre lies 25 to the left of the pointer and 275 above it, so the pointer
        // is moved by the opposite amount to bring the flame over the point.
        const ob::misc::FloatVector screen = view.SceneToScreenF(scene);
        torch.MoveTorch({static_cast<int32_t>(screen.x) + 25, static_cast<int32_t>(screen.y) + 275});
    }
    void Frames(int count, int32_t ms = 16)
    {
        for (int i = 0; i < count && m_Window.view; ++i)
        {
            Step(ms);
            m_Window.Tick();
        }
    }

    std::unique_ptr<game::CHogHintFenrik> m_TorchHint;
};

TEST_F(HogTorch, ThePanelsHoldTheTorchAboveThem)
{
    // Below y 525 left of x 775, below y 425 right of it.
    AddPanel("search_panel", 0.0f, 100.0f);
    // The limits are the panels' positions plus fixed offsets: 100 + 425 = 525 under the search
    // panel, 0 + 425 = 425 under the buttons, and the border between them at 600 + 175 = 775.
    AddPanel("buttons_panel", 600.0f, 0.0f);
    game::CHogHintTorchView* torch = Open();
    ASSERT_NE(torch, nullptr);
    struct Case
    {
        ob::misc::IntVector pointer;
        int32_t y;
    };
    // The first two pointers are below the limit and are lifted to it, while the third is above it
    // and keeps its y. The last one leaves the screen on the left, so its x is held at 0 while y
    // stays 20.
    for (const Case& c :
         {Case{{100, 700}, 525}, Case{{900, 700}, 425}, Case{{900, 300}, 300}, Case{{-50, 20}, 20}})
    {
        torch->MoveTorch(c.pointer);
        EXPECT_EQ(torch->GetPosition().y, c.y) << c.pointer.x << "," << c.pointer.y;
    }
    EXPECT_EQ(torch->GetPosition().x, 0) << "held on the screen";
}

TEST_F(HogTorch, OnlyWhatIsNoLongerAskedBurnsOnceAndFadesForGood)
{
    game::CHogHintTorchView* torch = Open();
    ASSERT_NE(torch, nullptr);
    FlameAt(*torch, *m_View, {600.0f, 500.0f});
    torch->BurnCheck();
    EXPECT_EQ(torch->GetBurningCount(), 0u) << "\"0_a\" is still to be found";
    // "0_c" is not asked and lies under the flame, so the hidden flag is the one thing that keeps
    // it from burning. Clearing the flag lets the same position set it alight.
    Object("0_c")->m_Flags |= qe::kFlagHidden;
    FlameAt(*torch, *m_View, {1000.0f, 1000.0f});
    torch->BurnCheck();
    EXPECT_EQ(torch->GetBurningCount(), 0u) << "a hidden object does not burn";
    Object("0_c")->m_Flags &= ~qe::kFlagHidden;
    torch->BurnCheck();
    torch->BurnCheck();
    EXPECT_EQ(torch->GetBurningCount(), 1u) << "once";
    EXPECT_TRUE(torch->IsBurning(Object("0_c")));

    // Half the alpha is gone after 500 ms, so the fade takes one second. The frames of this test
    // add up to 1.7 s, well inside the 10 s lifetime, so the view does not end in between.
    Frames(1, 500);
    EXPECT_FLOAT_EQ(Object("0_c")->m_Alpha, 0.5f);
    Frames(2, 500);
    EXPECT_FLOAT_EQ(Object("0_c")->m_Alpha, 0.0f);
    Frames(2, 100);
    EXPECT_FLOAT_EQ(Object("0_c")->m_Alpha, 0.0f) << "it stays gone";
}

TEST_F(HogTorch, TheViewEndsOnlyAfterTheDissolveAndTheLastFire)
{
    game::CHogHintTorchView* torch = Open();
    ASSERT_NE(torch, nullptr);
    // 20 frames of 16 ms are 320 ms, past the 200 ms show clip.
    Frames(20, 16);
    EXPECT_EQ(torch->GetPhase(), game::CHogHintTorchView::kBurning) << "past the 200 ms show";
    FlameAt(*torch, *m_View, {1000.0f, 1000.0f});
    torch->BurnCheck();
    torch->Finish();
    EXPECT_EQ(torch->GetPhase(), game::CHogHintTorchView::kDissolve);
    Frames(25, 16); // 400 ms: the dissolve has played, the fire burns on
    ASSERT_TRUE(m_Window.view) << "the fire is not out yet";
    EXPECT_EQ(torch->GetPhase(), game::CHogHintTorchView::kDissolve);
    // Another 800 ms bring the fire to 1200 ms, past its one second. The view may have left the
    // window or be marked finished, and both count as ended; the torch pointer must not be used
    // from here on.
    Frames(50, 16);
    EXPECT_FALSE(m_Window.view && !m_Window.view->m_Finished) << "ends once the last fire is out";
}

TEST(CircleTouchesSegment, InsideTheRadiusOfTheSegmentOnly)
{
    // The radius itself still counts as touching. The last point is 5 away from the endless line
    // through a and b but about 11.2 from the end of the segment, so it must not touch.
    const ob::misc::FloatVector a{0.0f, 0.0f}, b{100.0f, 0.0f};
    EXPECT_TRUE(game::CircleTouchesSegment({50.0f, 10.0f}, 10.0f, a, b));
    EXPECT_FALSE(game::CircleTouchesSegment({50.0f, 10.5f}, 10.0f, a, b));
    EXPECT_TRUE(game::CircleTouchesSegment({105.0f, 0.0f}, 5.0f, a, b)) << "past the end, at the radius";
    EXPECT_FALSE(game::CircleTouchesSegment({110.0f, 5.0f}, 5.0f, a, b));
}

// ---- the sphere

class CSphereOwner : public hints_test::CViewOwner
{
public:
    // The sphere view is given no mechanics and reaches the slots through the window's HUD. The
    // pointer is borrowed and stays null until Begin sets it.
    game::IHogHud* GetHud() const override { return hud; }
    game::IHogHud* hud = nullptr;
};

class HogSphere : public HogFenrik
{
protected:
    HogSphere()
    {
        game::SetSilhouetteFireDuration(1100);
        auto panel = ob::misc::MakeRef<ob::gui::CWidget>(ShortString("gui_hog_panel_list_widget"), 0, 0u);
        // The panel's position is the origin of the slot positions: the flights' goals are
        // expected at 100 and 600 plus the place within the panel.
        panel->SetPosition(100.0f, 600.0f);
        m_Owner.GetWidget().AddChild(panel);
    }
    // A shapes round on "hogf" with the four targets in the HUD's slots.
    void Begin(int objCount)
    {
        UseDescriptions("<NEW_HINT_ADDITIONAL_INFO _id=\"hint_sphere\"><attribute id=\"obj_count\">"
                        "<level num=\"0\" val=\"" +
                        std::to_string(objCount) +
                        "\"/></attribute><attribute id=\"lifetime\"><level num=\"0\" val=\"2\"/></attribute>"
                        "</NEW_HINT_ADDITIONAL_INFO>");
        // The hint is filled after the descriptions are replaced, so each Begin can give it
        // another obj_count. The lifetime of 2 is in seconds.
        m_SphereHint = std::make_unique<game::CHogHintFenrik>(Description("hint_sphere"));
        m_SphereHint->SetHintKind(8);
        OpenRound(1, {{"0_a", "0_b", "0_c"}});
        m_Hud = std::make_unique<game::CHogHudShapes>(m_View.get());
        // Slot 1 is left empty on purpose: flights must skip it, and the slot numbers 0, 2 and 3
        // must not close up to 0, 1 and 2.
        qe::CSceneObject* objects[] = {Object("0_a"), nullptr, Object("0_b"), Object("0_c")};
        m_Hud->SetObjects(std::begin(objects), std::end(objects));
        m_Owner.hud = m_Hud.get();
    }
    // Returns the view without giving it to the window, so that a test can hold two at once.
    std::shared_ptr<game::CHogHintView> Make()
    {
        game::CHogHintView::ParamsT params;
        params.hint = m_SphereHint.get();
        params.searchMode = 1;
        params.sceneView = m_View.get();
        params.window = &m_Owner;
        params.startPoint = {500.0f, 700.0f};
        return game::CreateHogHintView(std::move(params));
    }
    game::CHogHintSphereView* Open()
    {
        m_Owner.view = Make();
        return dynamic_cast<game::CHogHintSphereView*>(m_Owner.view.get());
    }
    void Frames(int count, int32_t ms = 16)
    {
        // The HUD is advanced before the view so that its highlights move in the same frame. A
        // finished view stays in the owner until it is cleared, hence the test of m_Finished
        // beside the pointer.
        for (int i = 0; i < count && m_Owner.view && !m_Owner.view->m_Finished; ++i)
        {
            Step(ms);
            m_Hud->Update(ms);
            m_Owner.Tick();
        }
    }

    CSphereOwner m_Owner;
    std::unique_ptr<game::CHogHintFenrik> m_SphereHint;
    std::unique_ptr<game::CHogHudShapes> m_Hud;
};

TEST_F(HogSphere, TrailsFlyToEveryFilledSlotAtTheHudsCentresAndHighlightThem)
{
    Begin(5);
    game::CHogHintSphereView* sphere = Open();
    ASSERT_NE(sphere, nullptr);
    ASSERT_EQ(sphere->GetFlights().size(), 3u) << "more asked than filled: every filled slot";
    std::vector<size_t> slots;
    for (const auto& flight : sphere->GetFlights())
    {
        slots.push_back(flight.slot);
        const ob::misc::FloatVector corner = m_Hud->GetSlotPosition(flight.slot);
        // 75 on both axes leads from the slot's corner to its centre. For y this gives 600 + 70 +
        // 75 = 745.
        EXPECT_FLOAT_EQ(flight.goal.x, 100.0f + corner.x + 75.0f) << flight.slot;
        EXPECT_FLOAT_EQ(flight.goal.y, 600.0f + 70.0f + 75.0f);
    }
    // The flights come in shuffled order, so the slots are sorted before they are compared.
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(slots, (std::vector<size_t>{0, 2, 3}));
    ASSERT_NE(sphere->GetFront(), nullptr);
    EXPECT_EQ(sphere->GetFront()->GetParent(), &m_Owner.GetWidget()) << "drawn above the HUD";

    // This reference keeps the widget alive after the view has ended, so that its removal flag can
    // still be read below.
    ob::misc::CRefPtr<game::CFrontWidget> front(sphere->GetFront());
    int frames = 0;
    while (sphere->GetPhase() == 0 && frames++ < 100)
        Frames(1);
    ASSERT_EQ(sphere->GetPhase(), 1) << "every trail arrived";
    for (size_t slot : {0u, 2u, 3u})
        EXPECT_TRUE(m_Hud->Flash(slot)->active) << slot;
    EXPECT_FALSE(m_Hud->Flash(1)->active);
    // The lifetime (2 s) runs out: the highlights fade, then the view ends and unlinks its widget.
    Frames(400);
    EXPECT_TRUE(!m_Owner.view || m_Owner.view->m_Finished);
    EXPECT_TRUE(front->HasFlags(ob::gui::kWidgetPendingRemoval));
}

TEST_F(HogSphere, NothingToFlyEndsOnTheFirstUpdateAndOneSecondShufflesAlike)
{
    // An obj_count of 0 gives no flights although three slots are filled, and the first update has
    // to end the view instead of waiting for an arrival.
    Begin(0);
    game::CHogHintSphereView* sphere = Open();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->GetFlights().empty());
    Step(16);
    m_Owner.Tick();
    EXPECT_TRUE(!m_Owner.view || m_Owner.view->m_Finished);

    Begin(2);
    // No step runs between the two calls, so both views are made at the same time of the clock and
    // must pick the same two of the three filled slots in the same order.
    const auto first = Make();
    const auto second = Make();
    const auto& a = static_cast<game::CHogHintSphereView&>(*first).GetFlights();
    const auto& b = static_cast<game::CHogHintSphereView&>(*second).GetFlights();
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(a[0].slot, b[0].slot);
    EXPECT_EQ(a[1].slot, b[1].slot);
}

} // namespace
