// The glass, the lamp, the dandelion, the dust, the totem and the amulet: the glass cuts the round's objects
// around its lens on the recording renderer and shines on asked objects under it; the lamp releases its
// trails on a rub, a tap or the end of its lifetime and marks the first asked objects until they are found;
// the dandelion's seeds mark one pair after the other of a pairs round; the dust's cloud shadows what it
// passes over.

#include "HogHintsFixture.h"

#include "Game/Economy/CHogHint.h"
#include "Game/Hog/CHogViewSingleScene.h"
#include "Game/Hog/Hints/CHogHintAmuletView.h"
#include "Game/Hog/Hints/CHogHintDandelionView.h"
#include "Game/Hog/Hints/CHogHintDustView.h"
#include "Game/Hog/Hints/CHogHintGlassView.h"
#include "Game/Hog/Hints/CHogHintJinoLampView.h"
#include "Game/Hog/Hints/CHogHintTotemView.h"
#include "Game/Hog/Hints/HintViewHelpers.h"
#include "Game/Hog/Hints/HogHintViews.h"
#include "Game/Hog/Hints/HogHints.h"
#include "Game/Hog/HogHuds.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CRenderStateStack.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/graphics/CViewCamera.h"
#include "engine/misc/anim/CImageObject.h"
#include "engine/res/CImageAssetDesc.h"
#include "testing/MapRecordingRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using ob::ShortString;
using ob::misc::FloatVector;
using ob::misc::IntVector;

// An image that draws its rectangle as one quad and logs each draw with the clip region it met.
struct ProbeDraw
{
    std::string name;
    std::vector<FloatVector> clip; // target pixels; empty without a clip region
};

std::vector<ProbeDraw>& ProbeLog()
{
    // One log for the whole process, so entries stay until they are cleared: the fixture's
    // constructor does it, and HogGlass::DrawScene does it before each drawing.
    static std::vector<ProbeDraw> log;
    return log;
}

// The level bytes name this class by the type "hint_probe", which HogHintViewsBase registers. A
// draw leaves two traces: a quad on the renderer, for checks on what reached the target, and an
// entry in ProbeLog, for checks on the region it was cut to.
class CHintProbe final : public qe::CImageObject
{
public:
    explicit CHintProbe(qe::CScene* scene) : qe::CImageObject(scene) {}
    qe::CSceneObject* Clone() const override { return new CHintProbe(*this); }
    void DrawImpl(ob::graphics::CRenderer& renderer) override
    {
        // The position is the centre, so half of the size goes to each side: "0_c" at (1400, 1000)
        // with 100 x 100 spans (1350, 950) to (1450, 1050).
        const FloatVector at = GetPosition();
        const FloatVector size = GetSize();
        const FloatVector quad[4] = {{at.x - size.x / 2, at.y - size.y / 2},
                                     {at.x + size.x / 2, at.y - size.y / 2},
                                     {at.x + size.x / 2, at.y + size.y / 2},
                                     {at.x - size.x / 2, at.y + size.y / 2}};
        renderer.FillQuad(quad, {255, 255, 255, 255});
        ProbeDraw draw{GetName().c_str(), {}};
        // The polygon consists of the first Count() points, so the copy stops there. Without a
        // clip the vector stays empty, which the tests read as "drawn whole".
        if (const ob::graphics::CClipPolygon* clip = renderer.StateStack().GetClip())
            draw.clip.assign(clip->m_Points.begin(), clip->m_Points.begin() + clip->Count());
        ProbeLog().push_back(std::move(draw));
    }
};

// "hogg" (2048 x 1536, the middle 1024 x 768 seen at zoom 1): groups "0_a" (700, 600), "0_b" (1000, 500)
// whose "object" is a 200 x 200 probe, the 100 x 100 probe image "0_c" at (1400, 1000), and the 100 x 100
// areas "0_d" at (200, 1200) and "0_e" at (1400, 300).
std::vector<uint8_t> GlassLevelBytes()
{
    using namespace qe_test;
    ByteBuilder b;
    const size_t script = Container(b);
    const Counted level = LevelHeader(b, "hogg", "");
    const Counted scene = SceneHeader(b, "hogg", "", 99, 0, 2048, 1536);
    // Counts up with each object, so no two objects of the level share a guid.
    uint64_t guid = 1;
    struct Spot
    {
        const char* name;
        float x, y;
    };
    for (const Spot& spot : {Spot{"0_a", 700.0f, 600.0f}, Spot{"0_b", 1000.0f, 500.0f}})
    {
        // Both groups name their child "object", so the log cannot tell "0_a" from "0_b" by name.
        // The tests tell them apart by where the clip region lies, or count them together.
        const size_t group = BeginGroup(b, spot.name, guid++, 1);
        Image(b, "object", guid++, "img_o", spot.x, spot.y, 200, 200, 0, false, false, {}, "", 0,
              "hint_probe");
        EndGroup(b, group);
    }
    Image(b, "0_c", guid++, "img_o", 1400, 1000, 100, 100, 0, false, false, {}, "", 0, "hint_probe");
    // Square is given the top-left corner and not the centre: (150, 1150) makes the area centred
    // at (200, 1200).
    Area(b, "0_d", guid++, hog_test::Square(150, 1150));
    Area(b, "0_e", guid++, hog_test::Square(1350, 250));
    // The 5 is the number of the scene's direct children: two groups, one image and two areas. The
    // probes inside the groups are not among them, so an object added to the scene itself has to
    // raise this number.
    EndScene(b, scene, 5);
    return EndLevel(b, script, level, 1);
}

// A 400 x 400 glass whose lens is the 200 x 200 root "glass" centred at (200, 150) of the clip.
std::string GlassClip(const char* lensName = "glass")
{
    // The corner offsets are relative to p. The clip's own centre is (200, 200) while the lens
    // sits at (200, 150), which is where the 50 px in LensOver come from. Both key frames hold the
    // same values, so the lens stays put while the clip plays.
    const std::string quad = "py=\"-100 -100 100 -100 100 100 -100 100\"";
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><Clip w=\"400\" h=\"400\"><image id=\"") +
           lensName + "\" vis=\"true\" p=\"200 150\" " + quad + "><kp t=\"0\" p=\"200 150\" " + quad +
           "/><kp t=\"1000\" p=\"200 150\" " + quad + "/></image></Clip>";
}

// "hoga" (2048 x 1536): 100 x 100 areas, the pairs "0_p" at y 500, "0_q" at y 800 (x 700 and 1300),
// "0_r" at y 1000 (x 800 and 1200) and "0_s" at y 1100 (x 900 and 1100).
std::vector<uint8_t> AmuletLevelBytes()
{
    using namespace qe_test;
    ByteBuilder b;
    const size_t script = Container(b);
    const Counted level = LevelHeader(b, "hoga", "");
    const Counted scene = SceneHeader(b, "hoga", "", 99, 0, 2048, 1536);
    uint64_t guid = 1;
    struct Spot
    {
        const char* name;
        float x, y;
    };
    // The home view starts at scene (512, 384), so "0_p1" shows at (700 - 512, 500 - 384) = (188,
    // 116) and "0_p2" at (788, 116). The amulet tests choose their screen points by these numbers,
    // so moving a spot means changing them too.
    for (const Spot& spot : {Spot{"0_p1", 700, 500}, Spot{"0_p2", 1300, 500}, Spot{"0_q1", 700, 800},
                             Spot{"0_q2", 1300, 800}, Spot{"0_r1", 800, 1000}, Spot{"0_r2", 1200, 1000},
                             Spot{"0_s1", 900, 1100}, Spot{"0_s2", 1100, 1100}})
        Area(b, spot.name, guid++, hog_test::Square(spot.x - 50, spot.y - 50));
    EndScene(b, scene, 8);
    return EndLevel(b, script, level, 1);
}

// A test calls UseHint, OpenRound and Make in this order, mostly through the Open of a derived
// fixture. Make passes the hint, the scene view and the mechanics on as raw pointers, so these
// must exist by then and outlive the view. The view itself is held by m_Window, and Frames drives
// it through the window's Tick.
class HogHintViewsBase : public hints_test::HogHints
{
protected:
    HogHintViewsBase()
    {
        const std::vector<uint8_t> amulet = AmuletLevelBytes();
        m_World.m_Dir.Write("levels/level_hoga.xml", std::string(amulet.begin(), amulet.end()));
        // The slot has to be filled before a scene view loads "hogg", whose images ask for this
        // type by name.
        qe::CObjectTypeRegistry::GetFactorySlot("hint_probe") = [](qe::CScene* scene) -> qe::CSceneObject*
        { return new CHintProbe(scene); };
        const std::vector<uint8_t> bytes = GlassLevelBytes();
        m_World.m_Dir.Write("levels/level_hogg.xml", std::string(bytes.begin(), bytes.end()));
        ob::core::CTimeSystem& time = ob::core::CTimeSystem::Instance();
        // The time system is one for the process, so an earlier test may have made the group
        // already; it is created when it is missing and reused otherwise.
        if (time.FindTimeGroup("qe_actions") == nullptr)
            time.CreateTimeGroup("qe_actions");
        ProbeLog().clear();
    }
    ~HogHintViewsBase() override
    {
        // The view goes before the scene view it draws through.
        m_Window.view.reset();
        // The slot outlives the fixture, so it is emptied here; otherwise later tests would still
        // find this factory in it.
        qe::CObjectTypeRegistry::GetFactorySlot("hint_probe") = nullptr;
    }

    // A single-object round on "hogg" asking for the names.
    void OpenRound(const std::vector<const char*>& asked) { OpenRound("hogg", 0, {asked}); }
    // A round of the mode on the level (pairs: the tasks of two names each).
    void OpenRound(const char* level, int32_t mode, const std::vector<std::vector<const char*>>& tasks)
    {
        // The old view goes first, because it was made with the scene view and the mechanics that
        // the lines below replace. This is what lets a test open several rounds in a loop.
        m_Window.view.reset();
        m_View = std::make_unique<game::CHogViewSingleScene>(ShortString(level), false, m_ViewSize);
        m_Score = std::make_unique<game::CHogSingleObjectsScore>(&m_Changer, game::HogScoreRules{});
        game::HogPassingList list;
        for (const auto& names : tasks)
        {
            game::HogTask task;
            // Pairs rounds number their tasks from 1: the list is still empty at the first task,
            // so its id is 0 + 1. The amulet tests meet these numbers again as the chosen and the
            // hinted pair. In the other modes the id stays 0.
            task.titleId = mode == 2 ? static_cast<uint32_t>(list.tasks.size() + 1) : 0;
            for (const char* name : names)
                task.names.emplace_back(name);
            list.tasks.push_back(task);
        }
        // The HUD is made for the new scene view and before the mechanics, which take its pointer.
        // It stays null unless the derived fixture has set m_WithPairsHud, as HogAmulet does.
        m_PairsHud.reset();
        if (m_WithPairsHud)
            m_PairsHud = std::make_unique<game::CHogHudPairs>(m_View.get());
        m_Mechanics = game::CreateHogMechanics(mode, list, *m_Score, m_View.get(), m_PairsHud.get(), nullptr);
        m_Mode = mode;
    }
    void UseHint(const char* id, int32_t kind, const std::string& attributes)
    {
        UseDescriptions(std::string("<NEW_HINT_ADDITIONAL_INFO _id=\"") + id + "\">" + attributes +
                        "</NEW_HINT_ADDITIONAL_INFO>");
        m_Hint = std::make_unique<game::CHogHintFenrik>(Description(id));
        // Replaces the kind that LoadHogHint took from the name, so the number given here decides
        // which view CreateHogHintView makes.
        m_Hint->SetHintKind(kind);
    }
    static std::string Attribute(const char* name, const std::string& value)
    {
        // The level is numbered 0 because that is the one LoadHogHint keeps. An empty value still
        // makes an attribute, which is a different case from leaving the attribute out; the lamp
        // tests use the first and the dandelion tests the second.
        return std::string("<attribute id=\"") + name + "\"><level num=\"0\" val=\"" + value +
               "\"/></attribute>";
    }
    std::shared_ptr<game::CHogHintView> Make()
    {
        game::CHogHintView::ParamsT params;
        params.hint = m_Hint.get();
        params.searchMode = m_Mode;
        params.sceneView = m_View.get();
        params.mechanics = m_Mechanics.get();
        params.window = &m_Window;
        // Names the level does not have are skipped. "hoga" has none of the three, so its rounds
        // pass an empty list.
        for (const char* name : {"0_a", "0_b", "0_c"})
            if (qe::CSceneObject* object = Object(name))
                params.roundObjects.push_back(object);
        // The factory gives null when the hint's kind does not fit the round's mode, and Make
        // hands that null on, so tests check the result before they use it.
        m_Window.view = game::CreateHogHintView(std::move(params));
        return m_Window.view;
    }
    qe::CSceneObject* Object(const char* name) const
    {
        return m_View->GetScene()->FindObject(ShortString(name));
    }
    void Frames(int count, int32_t ms = 16)
    {
        // A view can finish before the count is used up. The loop then stops but leaves the view
        // in the window, so a test can still read m_Finished and the final state. Time moves
        // before the window ticks, so a tick sees its own frame's milliseconds; 15 default frames
        // are 240 ms.
        for (int i = 0; i < count && m_Window.view && !m_Window.view->m_Finished; ++i)
        {
            Step(ms);
            m_Window.Tick();
        }
    }

    // The order of these members matters: m_Changer is built from m_Window, and destruction runs
    // backwards, so the mechanics go before the HUD, the score and the scene view they were made
    // with. The view is the exception, which is why the destructor resets it by hand.
    hints_test::CViewOwner m_Window;
    hog_test::CRecordingChanger m_Changer{m_Window};
    std::unique_ptr<game::CHogViewSingleScene> m_View;
    std::unique_ptr<game::CHogSingleObjectsScore> m_Score;
    bool m_WithPairsHud = false;
    std::unique_ptr<game::CHogHudPairs> m_PairsHud;
    std::unique_ptr<game::CHogMechanicsController> m_Mechanics;
    std::unique_ptr<game::CHogHintFenrik> m_Hint;
    int32_t m_Mode = 0;
    // OpenRound reads this when it makes the scene view, so a test that wants another screen sets
    // it before it opens the round.
    FloatVector m_ViewSize{hog_test::kViewWidth, hog_test::kViewHeight};
};

// ---- the glass

class HogGlass : public HogHintViewsBase
{
protected:
    HogGlass()
    {
        m_Clips.Add("glass_shine_object_upgr_1", hog_test::OnceClip(1000));
        UseHint("hint_glass", 2, Attribute("lifetime", "10"));
    }
    game::CHogHintGlassView* Open(const std::vector<const char*>& asked = {"0_a"}, const char* lens = "glass")
    {
        // The clip has to be in place before Make, since tests ask for the lens size before the
        // first frame. A lens name other than "glass" gives a view without a lens.
        m_Clips.Add("glass_upgr_1", GlassClip(lens));
        OpenRound(asked);
        Make();
        return dynamic_cast<game::CHogHintGlassView*>(m_Window.view.get());
    }
    // The glass placed so that the lens's centre lies over the scene point (the lens's centre sits
    // 50 px above the glass's).
    void LensOver(game::CHogHintGlassView& glass, const FloatVector& scene) const
    {
        // Scene (700, 600) shows at (188, 216) in the home view, so the glass goes to (188, 266)
        // and its lens lies centred on the point. MoveTo can refuse an axis near the screen's
        // edge, so the points have to be chosen with that in mind.
        const FloatVector screen = m_View->SceneToScreenF(scene);
        glass.MoveTo({static_cast<int32_t>(screen.x), static_cast<int32_t>(screen.y) + 50});
    }
    std::vector<ProbeDraw> DrawScene(game_test::CMapRecordingRenderer& recorder)
    {
        // Clearing first makes the result hold this drawing alone. It is returned as a copy, so a
        // later drawing does not change what a test has kept.
        ProbeLog().clear();
        EXPECT_TRUE(recorder.Begin());
        m_View->Draw(recorder.Renderer());
        return ProbeLog();
    }
};

struct Box
{
    float left, top, right, bottom;
};

Box BoundsOf(const std::vector<FloatVector>& points)
{
    // The box starts from the first point, so the list must not be empty; the caller skips draws
    // without a clip region before it gets here.
    Box box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const FloatVector& p : points)
        box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
               std::max(box.bottom, p.y)};
    return box;
}

float OverlapArea(const Box& a, const Box& b)
{
    // For boxes that lie apart a side comes out negative. Testing both sides keeps two negative
    // ones from multiplying into a positive area, and boxes that merely touch give 0.
    const float w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const float h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

TEST(HintRects, TheEightPiecesAroundAnOverlapCoverTheRestExactly)
{
    const game::HintRect outer{0, 0, 100, 60};
    struct Case
    {
        game::HintRect inner;
        size_t pieces;
    };
    // Each inner rectangle removes grid cells by touching edges of the outer one. (40, 20, 20, 20)
    // touches none and leaves 8 pieces. (0, 0, 30, 60) touches left, top and bottom and leaves the
    // 70 x 60 piece on its right. A corner position leaves 3, and the full rectangle leaves
    // nothing.
    for (const Case& c : {Case{{40, 20, 20, 20}, 8u}, Case{{0, 0, 30, 60}, 1u}, Case{{0, 0, 30, 30}, 3u},
                          Case{{70, 20, 30, 40}, 3u}, Case{{0, 0, 100, 60}, 0u}})
    {
        const std::vector<game::HintRect> pieces = game::RectsAround(outer, c.inner);
        EXPECT_EQ(pieces.size(), c.pieces) << c.inner.x << "," << c.inner.y;
        // Two checks together prove the cover: no piece may overlap the inner rectangle, and the
        // areas must add up to the rest, 6000 - 400 = 5600 in the first case. A piece missing or
        // returned twice would change the sum.
        int64_t area = 0;
        for (const game::HintRect& piece : pieces)
        {
            area += int64_t{piece.width} * piece.height;
            EXPECT_EQ(game::IntersectHintRects(piece, c.inner), game::HintRect{}) << "outside the inner one";
        }
        EXPECT_EQ(area, 100 * 60 - int64_t{c.inner.width} * c.inner.height);
    }
    EXPECT_EQ(game::IntersectHintRects({0, 0, 10, 10}, {10, 0, 5, 5}), game::HintRect{}) << "edges only";
    // The far edges are min(10, 15) = 10 and min(10, 5) = 5, the near ones max(0, 5) = 5 and
    // max(0, -5) = 0, which leaves 5 x 5 at (5, 0).
    EXPECT_EQ(game::IntersectHintRects({0, 0, 10, 10}, {5, -5, 10, 10}), (game::HintRect{5, 0, 5, 5}));
}

TEST_F(HogGlass, AnObjectNotAskedForIsDrawnAroundTheLensAndAnAskedOneWholeWithItsShine)
{
    game::CHogHintGlassView* glass = Open();
    ASSERT_NE(glass, nullptr);
    EXPECT_TRUE(glass->m_EffectShown);
    EXPECT_FLOAT_EQ(glass->GetLensSize().x, 200.0f);
    Frames(1);
    game_test::CMapRecordingRenderer recorder;

    // The lens's centre 50 scene units right of "0_b"'s centre: the lens takes a part of it.
    LensOver(*glass, {1050.0f, 500.0f});
    const game::CHogHintGlassView::LensT& lens = glass->GetLens();
    // The box is built from values, so it keeps this placement even though the glass is moved
    // again further down.
    const Box lensBox{lens.x, lens.y, lens.x + glass->GetLensSize().x, lens.y + glass->GetLensSize().y};
    std::vector<ProbeDraw> draws = DrawScene(recorder);
    const FloatVector topLeft = m_View->SceneToScreenF({900.0f, 400.0f});
    const FloatVector bottomRight = m_View->SceneToScreenF({1100.0f, 600.0f});
    // On the screen the object covers (388, 16) to (588, 216) and the lens (438, 16) to (638,
    // 216), so the lens hides 150 x 200 of it and leaves a strip 50 px wide on the left.
    const Box objectBox{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    size_t pieces = 0;
    float shown = 0.0f;
    for (const ProbeDraw& draw : draws)
    {
        // Draws without a clip region are not pieces; that sets aside "0_a", which is drawn whole
        // here under the same name. The overlap test below then drops pieces that show nothing of
        // "0_b".
        if (draw.name != "object" || draw.clip.empty())
            continue;
        const Box piece = BoundsOf(draw.clip);
        if (OverlapArea(piece, objectBox) == 0.0f)
            continue;
        ++pieces;
        EXPECT_LT(OverlapArea(piece, lensBox), 1.0f) << "every piece lies outside the lens";
        shown += OverlapArea(piece, objectBox);
    }
    EXPECT_GE(pieces, 1u);
    EXPECT_LE(pieces, 8u);
    // The object has 40000 square pixels and the lens hides 30000, so the pieces together must
    // show 10000. A gap between the pieces makes the sum too small, an overlap makes it too large;
    // 4 square pixels are left for rounding.
    EXPECT_NEAR(shown, OverlapArea(objectBox, objectBox) - OverlapArea(objectBox, lensBox), 4.0f);
    // End to end: no triangle of the frame reaches into the lens.
    EXPECT_FALSE(recorder.Items().empty());
    for (const game_test::RenderedItem& item : recorder.Items())
    {
        // The log says how a draw was clipped, the recorded items say what came out of the
        // clipping. The lens is shrunk by a pixel on each side, so that a triangle ending on its
        // edge does not count as reaching in.
        const Box drawn{item.m_Left, item.m_Top, item.m_Right, item.m_Bottom};
        EXPECT_LT(
            OverlapArea(drawn, {lensBox.left + 1, lensBox.top + 1, lensBox.right - 1, lensBox.bottom - 1}),
            1.0f);
    }

    // Over the asked "0_a": drawn whole, with its shine.
    LensOver(*glass, {700.0f, 600.0f});
    EXPECT_TRUE(glass->HasShine(Object("0_a")));
    EXPECT_EQ(glass->GetShineCount(), 1u) << "\"0_b\" is outside the lens again";
    draws = DrawScene(recorder);
    // The name "object" belongs to the probes in "0_a" and "0_b"; "0_c" is logged under its own
    // name and so stays out of this count.
    const auto whole = std::count_if(draws.begin(), draws.end(),
                                     [](const ProbeDraw& d) { return d.name == "object" && d.clip.empty(); });
    EXPECT_EQ(whole, 2) << "\"0_a\" whole under the lens, \"0_b\" whole away from it";
}

TEST_F(HogGlass, APanRePlacesLensAndShinesAndTheBandStopsOneAxisOnly)
{
    game::CHogHintGlassView* glass = Open();
    ASSERT_NE(glass, nullptr);
    Frames(1);
    LensOver(*glass, {700.0f, 600.0f});
    ASSERT_TRUE(glass->HasShine(Object("0_a")));
    const IntVector at = glass->GetPosition();

    // The camera moves 300 scene units right: the glass stays on the screen, the scene under it moves.
    ob::graphics::CViewCamera& camera = m_View->GetCamera();
    // The lens's centre moves from scene (700, 600) to (1000, 600), so it now covers x 900 to 1100
    // and y 500 to 700. That leaves "0_a", which ends at x 800, and meets the lower half of "0_b",
    // which spans y 400 to 600. The camera's value is set directly, so the test calls
    // OnCameraChanged itself.
    camera.m_Position.value.x += 300.0f;
    glass->OnCameraChanged();
    EXPECT_EQ(glass->GetPosition().x, at.x);
    EXPECT_FALSE(glass->HasShine(Object("0_a")));
    EXPECT_TRUE(glass->HasShine(Object("0_b"))) << "now under the lens, at its top edge";
    EXPECT_EQ(glass->GetShineCount(), 1u);
    camera.m_Position.value.x -= 300.0f;
    glass->OnCameraChanged();
    EXPECT_TRUE(glass->HasShine(Object("0_a")));

    // The 400 px glass keeps its centre 100 px inside the 1024 x 768 screen, per axis.
    struct Case
    {
        IntVector to, expected;
    };
    // Each case starts from where the last one left the glass, which is why refused axes show
    // earlier values. The centre may lie from 100 to 924 across and from 100 to 668 down: 99 is
    // refused and x stays at its start, 669 is refused and y stays 300, and (925, 99) is refused
    // on both axes.
    for (const Case& c : {Case{{99, 300}, {at.x, 300}}, Case{{100, 669}, {100, 300}},
                          Case{{924, 668}, {924, 668}}, Case{{925, 99}, {924, 668}}})
    {
        glass->MoveTo(c.to);
        EXPECT_EQ(glass->GetPosition().x, c.expected.x) << c.to.x << "," << c.to.y;
        EXPECT_EQ(glass->GetPosition().y, c.expected.y) << c.to.x << "," << c.to.y;
    }
}

TEST_F(HogGlass, AtTheEndOfItsLifetimeItFadesOutThenFinishesAndGivesTheSceneBack)
{
    // Replaces the hint of the constructor, whose lifetime of 10 would keep the glass up; with 0
    // the first frame already starts the fade.
    UseHint("hint_glass", 2, Attribute("lifetime", "0"));
    game::CHogHintGlassView* glass = Open();
    ASSERT_NE(glass, nullptr);
    EXPECT_TRUE(glass->IsRendererInstalled());
    Frames(1);
    EXPECT_TRUE(glass->IsFadingOut());
    Frames(15, 16);
    EXPECT_FALSE(glass->m_Finished) << "240 ms into the 500 ms fade";
    EXPECT_LT(glass->GetClip().m_Color.a, 255);
    // 30 more frames bring the time to 720 ms, past the 500 ms fade. Frames stops at the finish,
    // so the alpha of 0 below is the value the fade ended with.
    Frames(30, 16);
    // The window still holds the view after it has finished, so the pointer taken from Open stays
    // valid for the checks below.
    ASSERT_TRUE(m_Window.view);
    EXPECT_TRUE(glass->m_Finished);
    EXPECT_FALSE(glass->IsRendererInstalled());
    EXPECT_EQ(glass->GetClip().m_Color.a, 0);

    // The scene view draws its objects itself again, whole.
    game_test::CMapRecordingRenderer recorder;
    const std::vector<ProbeDraw> draws = DrawScene(recorder);
    EXPECT_TRUE(std::all_of(draws.begin(), draws.end(), [](const ProbeDraw& d) { return d.clip.empty(); }));
    // The level's three probes, each drawn once: those in "0_a" and "0_b", and "0_c".
    EXPECT_EQ(draws.size(), 3u);
}

TEST_F(HogGlass, WithoutItsLensTheGlassCutsNothingAndShinesOnNothing)
{
    // The clip's root is called "frame" here, so the view finds no "glass" in it and its lens has
    // no width. The glass is then put over the middle of "0_b", where a lens would have had
    // something to cut.
    game::CHogHintGlassView* glass = Open({"0_a", "0_b"}, "frame");
    ASSERT_NE(glass, nullptr);
    Frames(1);
    EXPECT_FLOAT_EQ(glass->GetLens().width, 0.0f);
    LensOver(*glass, {1000.0f, 500.0f});
    EXPECT_EQ(glass->GetShineCount(), 0u);
    game_test::CMapRecordingRenderer recorder;
    const std::vector<ProbeDraw> draws = DrawScene(recorder);
    EXPECT_EQ(draws.size(), 3u);
    EXPECT_TRUE(std::all_of(draws.begin(), draws.end(), [](const ProbeDraw& d) { return d.clip.empty(); }));
}

TEST_F(HogGlass, GoingEarlyTakesTheRendererOffTheSceneView)
{
    Open();
    ASSERT_NE(m_Window.view, nullptr);
    m_Window.view->Finish();
    EXPECT_TRUE(m_Window.view->m_Finished);
    // The view is destroyed before the drawing. If it had left its renderer installed, the scene
    // view would now call into an object that is gone.
    m_Window.view.reset();
    game_test::CMapRecordingRenderer recorder;
    EXPECT_EQ(DrawScene(recorder).size(), 3u) << "drawn by the scene view, not through a dead view";
}

// ---- the lamp

class HogLamp : public HogHintViewsBase
{
protected:
    // The first number given to OnceClip is the clip's length in milliseconds, and the tests count
    // their frames against it: 500 for the show, 100 for the dissolve, 300 for the selection's
    // dissolve. Changing a length here means changing the frame counts below.
    HogLamp()
    {
        using Lamp = game::CHogHintJinoLampView;
        m_Clips.Add(Lamp::kShowClip, hog_test::OnceClip(500, 200));
        m_Clips.Add(Lamp::kIdleClip, hog_test::OnceClip(1000, 200));
        m_Clips.Add(Lamp::kDissolveClip, hog_test::OnceClip(100, 200));
        m_Clips.Add(Lamp::kRubClip, hog_test::OnceClip(1000, 200));
        m_Clips.Add(Lamp::kBackClip, hog_test::OnceClip(1000));
        m_Clips.Add(Lamp::kSelectionClip, hog_test::OnceClip(1000));
        m_Clips.Add(Lamp::kSelectionDissolveClip, hog_test::OnceClip(300));
        for (const char* name : Lamp::kParticles)
            AddParticles(name, "emission=\"50\" life_time_max=\"100\" life_time_min=\"100\" flags=\"2048\"");
    }
    game::CHogHintJinoLampView* Open(const std::string& objCount, const std::string& lifetime = "10")
    {
        // The hint must be set before the round is opened and the view made, because the view
        // reads obj_count and lifetime from it. The round asks for the two plain areas "0_d" and
        // "0_e", so at most two selections can appear.
        UseHint("hint_lamp", 5, Attribute("obj_count", objCount) + Attribute("lifetime", lifetime));
        OpenRound({"0_d", "0_e"});
        Make();
        return dynamic_cast<game::CHogHintJinoLampView*>(m_Window.view.get());
    }
    // The show phase's 500 ms.
    void ToIdle(game::CHogHintJinoLampView& lamp)
    {
        // At 16 ms a frame the 500 ms take 32 frames; 40 is the limit that keeps a lamp stuck in
        // its show phase from looping for ever.
        for (int i = 0; i < 40 && lamp.GetPhase() == game::CHogHintJinoLampView::kShow; ++i)
            Frames(1);
        ASSERT_EQ(lamp.GetPhase(), game::CHogHintJinoLampView::kIdle);
    }
    const game::CHogHintJinoLampView::SelectionT& Sel(game::CHogHintJinoLampView& lamp, const char* name)
    {
        // The lookup uses at, so asking for an object the lamp has not selected throws and does
        // not add an entry.
        return *lamp.GetSelections().at(Object(name));
    }
};

TEST_F(HogLamp, ATapAnywhereReleasesTheLampAndTapsAreJudgedAgainFromTheDissolve)
{
    game::CHogHintJinoLampView* lamp = Open("1");
    ASSERT_NE(lamp, nullptr);
    EXPECT_TRUE(m_Window.tapsNotJudged);
    EXPECT_TRUE(m_View->GetCamera().m_Locked);
    EXPECT_FALSE(lamp->m_EffectShown);
    // At home the lamp stands at the screen's centre, 2.5 x its 200 px clip.
    const IntVector home = m_View->ScreenToStartSceneI({512, 384});
    EXPECT_EQ(lamp->GetLampPosition().x, home.x);
    EXPECT_EQ(lamp->GetLampPosition().y, home.y);
    // The 200 px clip drawn 2.5 times as large is 500 wide, and 40 % of that is 200. The margin on
    // each side is (500 - 200) / 2 = 150, so the corner lies 150 right of the lamp's left edge at
    // home.x - 250.
    EXPECT_FLOAT_EQ(lamp->GetRubSize().x, 200.0f) << "the middle 40 % of 500";
    EXPECT_FLOAT_EQ(lamp->GetRubCorner().x, static_cast<float>(home.x - 250 + 150));

    // 32 ms are well inside the 500 ms show clip, so this also proves that a tap need not wait for
    // the idle phase.
    Frames(2);
    EXPECT_TRUE(lamp->OnTap({5, 5}, 0));
    EXPECT_EQ(lamp->GetPhase(), game::CHogHintJinoLampView::kDissolve);
    EXPECT_TRUE(lamp->m_EffectShown);
    // The flag outlasts the tap itself and is cleared by the next frame. If OnTap cleared it at
    // once, the same tap could still be judged as a tap on the scene.
    EXPECT_TRUE(m_Window.tapsNotJudged) << "the tap that released it is not judged";
    EXPECT_EQ(lamp->GetSelections().size(), 1u) << "obj_count 1";
    EXPECT_FALSE(lamp->OnDragBegin({5, 5})) << "the scene may pan again";
    Frames(1);
    EXPECT_FALSE(m_Window.tapsNotJudged);
    Frames(20);
    EXPECT_EQ(lamp->GetPhase(), game::CHogHintJinoLampView::kSettle) << "after the 100 ms dissolve";
}

TEST_F(HogLamp, OneDragStepIntoTheRubRectangleReleasesWithinTwoFrames)
{
    game::CHogHintJinoLampView* lamp = Open("2");
    ASSERT_NE(lamp, nullptr);
    ToIdle(*lamp);
    // A drag outside the rectangle does nothing.
    EXPECT_TRUE(lamp->OnDragMove({5, 5}));
    Frames(3);
    ASSERT_EQ(lamp->GetPhase(), game::CHogHintJinoLampView::kIdle);

    // The rub rectangle is kept in scene units while drags arrive in screen points, so its centre
    // is converted before it is used.
    const FloatVector centre{lamp->GetRubCorner().x + lamp->GetRubSize().x / 2,
                             lamp->GetRubCorner().y + lamp->GetRubSize().y / 2};
    const FloatVector screen = m_View->SceneToScreenF(centre);
    EXPECT_TRUE(lamp->OnDragMove({static_cast<int32_t>(screen.x), static_cast<int32_t>(screen.y)}));
    Frames(2);
    EXPECT_EQ(lamp->GetPhase(), game::CHogHintJinoLampView::kDissolve);
    EXPECT_EQ(lamp->GetSelections().size(), 2u);
    // The speed is the lamp's distance from the scene's origin divided by 500. With the lamp at
    // (1024, 768) that distance is 1280, which gives 2.56 units per millisecond.
    const float lx = static_cast<float>(lamp->GetLampPosition().x);
    const float ly = static_cast<float>(lamp->GetLampPosition().y);
    EXPECT_FLOAT_EQ(lamp->GetSpeed(), std::sqrt(lx * lx + ly * ly) / 500.0f);
}

TEST_F(HogLamp, NothingToMarkFinishesOnTheFirstDissolveFrame)
{
    // Zero, an empty value and a value that is no number must all mean "mark nothing". Open
    // replaces the round and the view on each pass, so the passes do not affect each other.
    for (const char* count : {"0", "", "x"})
    {
        game::CHogHintJinoLampView* lamp = Open(count, "0");
        ASSERT_NE(lamp, nullptr);
        ToIdle(*lamp);
        EXPECT_EQ(lamp->GetPhase(), game::CHogHintJinoLampView::kIdle) << "the lifetime waits for the idle";
        // One frame has to do it all: leave the idle phase because the lifetime is 0, enter the
        // dissolve and finish, as there is no trail to wait for.
        Frames(1);
        EXPECT_EQ(lamp->GetPhase(), game::CHogHintJinoLampView::kDissolve) << count;
        EXPECT_TRUE(lamp->GetSelections().empty());
        EXPECT_TRUE(lamp->m_Finished) << count;
    }
}

TEST_F(HogLamp, AFindEndsItsSelectionInFlightAtOnceAndAfterArrivalWithADissolve)
{
    game::CHogHintJinoLampView* lamp = Open("2");
    ASSERT_NE(lamp, nullptr);
    // The tap comes during the show clip, and the frame after it starts the trails, so both
    // selections are still in the air when "0_d" is found.
    lamp->OnTap({5, 5}, 0);
    Frames(1);
    using Selection = game::CHogHintJinoLampView::SelectionT;
    ASSERT_EQ(Sel(*lamp, "0_d").state, Selection::kFlying);
    // "0_d" is found while its trail flies.
    ASSERT_TRUE(m_Mechanics->OnTap({200, 1200}));
    Frames(1);
    EXPECT_EQ(Sel(*lamp, "0_d").state, Selection::kDone);
    // An empty clip tells this ending from the other one: a selection cut short in flight goes
    // straight to kDone and never passes through kDissolving.
    EXPECT_TRUE(Sel(*lamp, "0_d").clip.Objects().empty()) << "no selection clip";

    // The number of frames to the goal follows from the lamp's speed, so the loop waits for the
    // state, with 1.6 s as its limit.
    for (int i = 0; i < 100 && Sel(*lamp, "0_e").state == Selection::kFlying; ++i)
        Frames(1);
    ASSERT_EQ(Sel(*lamp, "0_e").state, Selection::kShown);
    EXPECT_FLOAT_EQ(Sel(*lamp, "0_e").position.x, 1400.0f) << "at its goal";
    EXPECT_EQ(lamp->GetPhase(), game::CHogHintJinoLampView::kSettle)
        << "a trail longer than the 100 ms dissolve still arrives";
    EXPECT_FALSE(Sel(*lamp, "0_e").clip.Objects().empty());
    Frames(10);
    ASSERT_FALSE(lamp->m_Finished) << "the selection stays while its object is asked";

    ASSERT_TRUE(m_Mechanics->OnTap({1400, 300}));
    Frames(1);
    EXPECT_EQ(Sel(*lamp, "0_e").state, Selection::kDissolving);
    // The full 1000 ms remain after the frame that noticed the find, so that frame does not count.
    // 62 frames of 16 ms leave 8 ms, and the two that follow use them up.
    EXPECT_EQ(Sel(*lamp, "0_e").timeLeft, 1000) << "at least 1000 ms for a 300 ms clip";
    Frames(62);
    EXPECT_FALSE(lamp->m_Finished) << "992 ms";
    Frames(2);
    EXPECT_TRUE(lamp->m_Finished);
}

TEST_F(HogLamp, GoingClearsTheTapFlagAndTheButtonsTimerFollowsItsView)
{
    auto button = ob::misc::MakeRef<ob::gui::CWidget>(ShortString("hint_button"), 0, 0u);
    auto timer = ob::misc::MakeRef<ob::gui::CWidget>(ShortString("timer_image"), 0, 0u);
    button->AddChild(timer);
    // The button is set before the view is made and is a plain CWidget on purpose. In
    // ShowTimerImageForActiveView it fails the cast to CHogHintButton, which leads to the branch
    // that hides the timer.
    m_Window.pressedButton = button;
    game::CHogHintJinoLampView* lamp = Open("1");
    ASSERT_NE(lamp, nullptr);
    lamp->OnTap({5, 5}, 0);
    EXPECT_TRUE(timer->HasFlags(ob::gui::kWidgetHidden)) << "the release hides the remaining seconds";
    m_Window.view.reset();
    EXPECT_FALSE(m_Window.tapsNotJudged);
    EXPECT_TRUE(timer->HasFlags(ob::gui::kWidgetHidden)) << "a plain widget holds no view";
}

// ---- the dandelion

class HogDandelion : public HogHintViewsBase
{
protected:
    HogDandelion()
    {
        // The tests rely on these lengths: 1000 for the start, in which the dark comes in, and 400
        // for the dissolve, which GetDissolveLength must return.
        m_Clips.Add("dand_start_upgr_1", hog_test::OnceClip(1000));
        m_Clips.Add("dand_usually_upgr_1", hog_test::OnceClip(1000));
        m_Clips.Add("dand_disslove_upgr_1", hog_test::OnceClip(400));
        m_Clips.Add(game::CHogHintDandelionView::kSelectionClip, hog_test::OnceClip(300));
        m_Clips.Add(game::CHogHintDandelionView::kTrailClip, hog_test::OnceClip(1000, 50));
    }
    // A pairs round on "hogf": ("0_a", "0_b"), then the second pair as given.
    game::CHogHintDandelionView* Open(const std::string& attributes,
                                      std::vector<const char*> second = {"0_d", "0_c"})
    {
        // Mode 2 makes it a pairs round, the one mode in which CreateHogHintView gives a view for
        // kind 7. The first pair is fixed, so tests can rely on "0_a" and "0_b" being marked
        // first.
        UseHint("hint_dandelion", 7, attributes);
        OpenRound("hogf", 2, {{"0_a", "0_b"}, second});
        Make();
        return dynamic_cast<game::CHogHintDandelionView*>(m_Window.view.get());
    }
    void Until(game::CHogHintDandelionView& view, int32_t phase, int limit = 300)
    {
        // The comparison needs the phases to be numbered in the order they are passed through: a
        // view that has already gone beyond the wanted phase ends the loop as well. Callers
        // therefore assert the exact phase where it matters.
        for (int i = 0; i < limit && view.GetPhase() < phase && !view.m_Finished; ++i)
            Frames(1);
    }
    void UntilArrived(game::CHogHintDandelionView& view)
    {
        using Seed = game::CHogHintDandelionView::SeedT;
        // Waits until neither seed is flying, with 400 frames or 6.4 s as the limit. The seeds are
        // fast enough to cross the screen's diagonal in 3 s.
        for (int i = 0;
             i < 400 && (view.GetSeed(0).state == Seed::kFlying || view.GetSeed(1).state == Seed::kFlying);
             ++i)
            Frames(1);
    }
    std::string TargetOf(const game::CHogHintDandelionView& view, size_t seed) const
    {
        return hog_test::NameOf(view.GetSeed(seed).target);
    }
};

TEST_F(HogDandelion, TheDarkFadesInWithTheStartAndATapBesideTheDandelionDoesNothing)
{
    game::CHogHintDandelionView* dandelion = Open(Attribute("lifetime", "10"));
    ASSERT_NE(dandelion, nullptr);
    EXPECT_TRUE(m_Window.tapsNotJudged);
    EXPECT_TRUE(m_View->GetCamera().m_Locked);
    // The screen's diagonal is 1280, so the speed is 1280 / 3000, about 0.427 units per
    // millisecond.
    EXPECT_FLOAT_EQ(dandelion->GetSeedSpeed(), std::sqrt(1024.0f * 1024.0f + 768.0f * 768.0f) / 3000.0f);
    const FloatVector start = m_View->ScreenToStartSceneF({1024.0f * 0.44f, 768.0f * 0.27f});
    EXPECT_NEAR(dandelion->GetSeedStart().x, start.x, 0.01f);
    EXPECT_NEAR(dandelion->GetSeedStart().y, start.y, 0.01f);
    // A single long frame puts the clip exactly at its half, where the dark's alpha must be 80;
    // steps of 16 ms would not land on 500.
    Frames(1, 500);
    EXPECT_EQ(dandelion->GetDarkAlpha(), 80) << "500 ms of a 1000 ms start";
    Until(*dandelion, game::CHogHintDandelionView::kIdle);
    ASSERT_EQ(dandelion->GetPhase(), game::CHogHintDandelionView::kIdle);
    // The return values differ on purpose: a tap beside the dandelion is not taken, while a drag
    // is taken anywhere, so that the locked scene does not get it.
    EXPECT_FALSE(dandelion->OnTap({5, 5}, 0));
    EXPECT_TRUE(dandelion->OnDragBegin({5, 5})) << "no drag reaches the scene";
    Frames(5);
    EXPECT_EQ(dandelion->GetPhase(), game::CHogHintDandelionView::kIdle);
    EXPECT_TRUE(m_Window.tapsNotJudged);
    EXPECT_FALSE(dandelion->m_EffectShown);
}

TEST_F(HogDandelion, ALifetimeOfZeroDissolvesOnTheFirstIdleFrameAndMarksOnePairWhateverTheCount)
{
    for (const std::string& count : {std::string("0"), std::string("-3"), std::string()})
    {
        // The empty string means that obj_count is left out altogether, so the loop covers a zero,
        // a negative and a missing count. All three must come out as one pair.
        const std::string attributes =
            Attribute("lifetime", "0") + (count.empty() ? "" : Attribute("obj_count", count));
        game::CHogHintDandelionView* dandelion = Open(attributes);
        ASSERT_NE(dandelion, nullptr);
        EXPECT_EQ(dandelion->GetPairsAllowed(), 1) << count;
        // Even a lifetime of 0 lets the start clip play to its end; the lifetime is looked at from
        // the idle phase on, so the next frame is the one that dissolves.
        Until(*dandelion, game::CHogHintDandelionView::kIdle);
        ASSERT_EQ(dandelion->GetPhase(), game::CHogHintDandelionView::kIdle);
        Frames(1);
        EXPECT_EQ(dandelion->GetPhase(), game::CHogHintDandelionView::kDissolve) << count;
        EXPECT_TRUE(dandelion->m_EffectShown);
        EXPECT_EQ(dandelion->GetPairsMarked(), 1);
        EXPECT_EQ(TargetOf(*dandelion, 0), "0_a");
        EXPECT_EQ(TargetOf(*dandelion, 1), "0_b");
        EXPECT_EQ(dandelion->GetDissolveLength(), 400);
    }
}

TEST_F(HogDandelion, BothSeedsGrowTheOneFlightTimeInTheSameFrame)
{
    game::CHogHintDandelionView* dandelion = Open(Attribute("lifetime", "0"));
    ASSERT_NE(dandelion, nullptr);
    Until(*dandelion, game::CHogHintDandelionView::kDissolve);
    // Both seeds share one flight time and each adds the frame's 16 ms before it moves. The first
    // seed therefore moves at 16 and the second at 32; in the next frame they move at 48 and 64.
    // While both fly, the shared time grows by 32 ms a frame.
    ASSERT_EQ(dandelion->GetPairsMarked(), 1);
    // The dissolve's frame moved both seeds already: 16 ms and 32 ms of flight.
    const FloatVector start = dandelion->GetSeedStart();
    const float speed = dandelion->GetSeedSpeed();
    const auto travelled = [&](size_t i)
    {
        // Measures the straight line from the common start, which equals speed times flight time
        // as long as the seed has not arrived.
        const FloatVector p = dandelion->GetSeed(i).position;
        return std::sqrt((p.x - start.x) * (p.x - start.x) + (p.y - start.y) * (p.y - start.y));
    };
    EXPECT_NEAR(travelled(0), speed * 16.0f, 0.01f);
    EXPECT_NEAR(travelled(1), speed * 32.0f, 0.01f);
    Frames(1);
    EXPECT_NEAR(travelled(0), speed * 48.0f, 0.01f);
    EXPECT_NEAR(travelled(1), speed * 64.0f, 0.01f);
}

TEST_F(HogDandelion, TheSeedsMoveOnOnlyOnceBothObjectsAreFoundAndTheLastPairEndsTheView)
{
    // The second pair is listed so that flying straight on would cross: the seeds swap.
    game::CHogHintDandelionView* dandelion =
        Open(Attribute("lifetime", "0") + Attribute("obj_count", "5"), {"0_c", "0_d"});
    ASSERT_NE(dandelion, nullptr);
    Until(*dandelion, game::CHogHintDandelionView::kDissolve);
    // Both seeds must rest at their objects first, because the next flight starts from where they
    // rest.
    UntilArrived(*dandelion);
    ASSERT_TRUE(dandelion->GetSeed(0).selectionShown);
    EXPECT_FLOAT_EQ(dandelion->GetSeed(0).position.x, 600.0f);

    ASSERT_TRUE(m_Mechanics->OnTap({600, 500}));
    // Several frames are run so that a view which moves on after one find would have had time to
    // do so.
    Frames(3);
    EXPECT_EQ(dandelion->GetPairsMarked(), 1) << "one of the pair found: both selections stay";
    EXPECT_TRUE(dandelion->GetSeed(0).selectionShown);
    EXPECT_TRUE(dandelion->GetSeed(1).selectionShown);
    ASSERT_TRUE(m_Mechanics->OnTap({1000, 500}));
    Frames(1);
    EXPECT_EQ(dandelion->GetPairsMarked(), 2);
    // The seeds rest at (600, 500) and (1000, 500), the new objects lie at (1000, 1000) and (200,
    // 1200). As listed, the paths would be about 640 and 1063 long and cross; swapped they are
    // about 806 and 500 and do not.
    EXPECT_EQ(TargetOf(*dandelion, 0), "0_d") << "the seed at \"0_a\" takes the nearer object";
    EXPECT_EQ(TargetOf(*dandelion, 1), "0_c");
    EXPECT_FLOAT_EQ(dandelion->GetSeed(0).start.x, 600.0f) << "from where it rested";

    UntilArrived(*dandelion);
    // Both finds come between two frames, so the single frame after them sees the whole pair done.
    // obj_count would allow 5 pairs, but the round has two, so the view goes to its end.
    ASSERT_TRUE(m_Mechanics->OnTap({200, 1200}));
    ASSERT_TRUE(m_Mechanics->OnTap({1000, 1000}));
    Frames(1);
    EXPECT_EQ(dandelion->GetPhase(), game::CHogHintDandelionView::kEnding) << "no pair is left";
    Frames(15);
    EXPECT_FALSE(dandelion->m_Finished) << "240 ms into the 250 ms fade";
    // Two more frames reach 272 ms and pass the 250 ms of the fade.
    Frames(2);
    EXPECT_TRUE(dandelion->m_Finished);
    m_Window.view.reset();
    EXPECT_FALSE(m_Window.tapsNotJudged);
}

TEST_F(HogDandelion, OnlyPairsRoundsGetTheView)
{
    UseHint("hint_dandelion", 7, Attribute("lifetime", "10"));
    // This form of OpenRound uses mode 0, for which CreateHogHintView returns null with kind 7, so
    // nothing is built at all.
    OpenRound({"0_d"});
    EXPECT_EQ(Make(), nullptr);
}

// ---- the dust

class HogDust : public HogHintViewsBase
{
protected:
    HogDust()
    {
        using Dust = game::CHogHintDustView;
        m_Clips.Add(Dust::kStartClip, hog_test::OnceClip(500, 200));
        m_Clips.Add(Dust::kIdleClip, hog_test::OnceClip(1000, 200));
        m_Clips.Add(Dust::kFinishClip, hog_test::OnceClip(800, 200));
        m_Clips.Add(Dust::kShadowClip, hog_test::OnceClip(300));
        m_Clips.Add(Dust::kShadowFadeClip, hog_test::OnceClip(300));
        for (const char* name : Dust::kParticles)
            AddParticles(name, "emission=\"50\" life_time_max=\"100\" life_time_min=\"100\" flags=\"2048\"");
    }
    void AddPanel(const char* name, float x, float y)
    {
        // The panels get a position but no size, since these tests need just the top-left corner
        // of each.
        auto panel = ob::misc::MakeRef<ob::gui::CWidget>(ShortString(name), 0, 0u);
        panel->SetPosition(x, y);
        m_Window.GetWidget().AddChild(panel);
    }
    // A text round on "hogf" asking for "0_a" and "0_b"; the panels off the screen unless placed.
    game::CHogHintDustView* Open(const std::string& lifetime = "10")
    {
        // A test that wants the panels on the screen adds them before Open; the window then has
        // children and these two are not added. Both must exist, because HintPanelCorner gives (0,
        // 0) for a name it does not find, and that would be a corner on the screen.
        if (m_Window.GetWidget().GetChildren().empty())
        {
            AddPanel("search_panel", 0.0f, 5000.0f);
            AddPanel("buttons_panel", 5000.0f, 5000.0f);
        }
        UseHint("hint_dust", 6, Attribute("lifetime", lifetime));
        OpenRound("hogf", 0, {{"0_a", "0_b"}});
        Make();
        return dynamic_cast<game::CHogHintDustView*>(m_Window.view.get());
    }
    // The cloud put where its catching rectangle's top-left lies over the scene point.
    void SearchAt(game::CHogHintDustView& dust, const IntVector& scene) const
    {
        // The catching rectangle starts 45 px left of the cloud's pointer and 95 px above it, so
        // adding (45, 95) puts its top-left corner on the wanted point.
        const IntVector screen = m_View->SceneToScreenI(scene);
        dust.MoveCloud({screen.x + 45, screen.y + 95});
    }
};

TEST_F(HogDust, ThePanelsHoldTheCloudAboveThem)
{
    // Below y 195 left of x 645, below y 95 from x 645 on.
    AddPanel("search_panel", 0.0f, 100.0f);
    // Both limits are a panel's corner plus the offset (45, 95) of the catching rectangle: 100 +
    // 95 = 195 for the search panel, and 600 + 45 = 645 across with 0 + 95 = 95 down for the
    // buttons panel.
    AddPanel("buttons_panel", 600.0f, 0.0f);
    game::CHogHintDustView* dust = Open();
    ASSERT_NE(dust, nullptr);
    EXPECT_TRUE(dust->m_EffectShown);
    struct Case
    {
        IntVector pointer;
        int32_t y;
    };
    // 644 and 645 stand on the two sides of the border between the panels. The last two cases lie
    // above the limits and keep their y; the last one also leaves the screen on the left, and its
    // x is held at 0.
    for (const Case& c : {Case{{100, 700}, 195}, Case{{644, 196}, 195}, Case{{645, 700}, 95},
                          Case{{900, 90}, 90}, Case{{-50, 20}, 20}})
    {
        dust->MoveCloud(c.pointer);
        EXPECT_EQ(dust->GetCentre().y, c.y) << c.pointer.x << "," << c.pointer.y;
    }
    EXPECT_EQ(dust->GetCentre().x, 0) << "held on the screen";
}

TEST_F(HogDust, AFifthOfTheScreenInOneStepEmitsAtFullStrengthAStillCloudNotAtAll)
{
    m_ViewSize = {2732.0f, 1536.0f};
    game::CHogHintDustView* dust = Open();
    ASSERT_NE(dust, nullptr);
    const IntVector centre = dust->GetCentre();
    ASSERT_EQ(centre.x, 1366);
    struct Case
    {
        int32_t step;
        float strength;
    };
    // The numbers follow 500 * step / 546, where 546 is a fifth of 2732 in whole pixels. 1000
    // would give more and is capped at 500, 273 gives half, and 1 would give less than 1 and is
    // raised to 5.
    for (const Case& c : {Case{546, 500.0f}, Case{1000, 500.0f}, Case{273, 250.0f}, Case{1, 5.0f}})
    {
        // Goes back to the middle first, so that the step which follows has the wanted length
        // whatever the case before it did.
        dust->MoveCloud(centre);
        dust->MoveCloud({centre.x - c.step, centre.y});
        EXPECT_FLOAT_EQ(dust->GetMoveSpeed(), c.strength) << c.step;
    }
    // Only a dragged cloud that moved since the last frame emits.
    Frames(1);
    EXPECT_FLOAT_EQ(dust->GetParticles(0).m_Desc.m_Emission, 0.0f) << "not dragged";
}

TEST_F(HogDust, AnOverlapOfExactlyOneSixthIsNotEnough)
{
    game::CHogHintDustView* dust = Open();
    ASSERT_NE(dust, nullptr);
    Frames(1);
    // The records are looked up after a frame has run; the assert guards the reads through them
    // below.
    ASSERT_NE(dust->GetRecord(Object("0_a")), nullptr) << "asked objects get records";
    // "0_a" covers (550, 450)-(650, 550): a 120 x 120 rectangle from (616, 501) takes 34 x 49 = 1666,
    // exactly 10000 / 6 in whole units.
    SearchAt(*dust, {616, 501});
    dust->SelectObjects();
    EXPECT_EQ(dust->GetRecord(Object("0_a"))->state, game::CHogHintDustView::SelObjectT::kNone);
    // One unit higher the overlap is 34 x 50 = 1700, which is more than 1666, so this is the
    // smallest step that turns the answer. "0_b" begins at x 950, far from the rectangle's right
    // edge at 736.
    SearchAt(*dust, {616, 500});
    dust->SelectObjects();
    EXPECT_EQ(dust->GetRecord(Object("0_a"))->state, game::CHogHintDustView::SelObjectT::kAppearing);
    EXPECT_EQ(dust->GetRecord(Object("0_b"))->state, game::CHogHintDustView::SelObjectT::kNone);
    Frames(20);
    EXPECT_EQ(dust->GetRecord(Object("0_a"))->state, game::CHogHintDustView::SelObjectT::kShown)
        << "after the 300 ms shadow clip";
}

TEST_F(HogDust, AFoundObjectFadesEvenUnshadowedAndTheViewEndsOnceTheShadowsAndParticlesAreGone)
{
    game::CHogHintDustView* dust = Open("1");
    ASSERT_NE(dust, nullptr);
    Frames(1);
    // The rectangle covers 90 x 90 = 8100 of the object's 10000 square units, well over the sixth
    // that is needed.
    SearchAt(*dust, {560, 460});
    dust->SelectObjects();
    ASSERT_EQ(dust->GetRecord(Object("0_a"))->state, game::CHogHintDustView::SelObjectT::kAppearing);

    // "0_b" is found without a shadow: its fade clip plays at its position all the same.
    ASSERT_TRUE(m_Mechanics->OnTap({1000, 500}));
    Frames(1);
    const game::CHogHintDustView::SelObjectT* found = dust->GetRecord(Object("0_b"));
    EXPECT_EQ(found->state, game::CHogHintDustView::SelObjectT::kFading);
    EXPECT_FALSE(found->active);
    EXPECT_FLOAT_EQ(found->clip.m_Position.x, 1000.0f);
    EXPECT_FALSE(found->clip.Objects().empty());

    EXPECT_TRUE(dust->OnDragEnd({5, 5})) << "a drag's end is always taken";
    Frames(70);
    ASSERT_EQ(dust->GetPhase(), game::CHogHintDustView::kDissolve) << "the lifetime ran out";
    // Another 1120 ms would be enough for any of the clips to end, so what holds the view here is
    // the object that has not been found.
    Frames(70);
    EXPECT_EQ(dust->GetPhase(), game::CHogHintDustView::kDissolve) << "\"0_a\"'s shadow waits for its find";
    ASSERT_TRUE(m_Mechanics->OnTap({600, 500}));
    // 480 ms cover the 300 ms fade of the shadow and the 100 ms a particle lives.
    Frames(30);
    EXPECT_TRUE(dust->m_Finished);
}

// ---- the totem

// Opaque images by id for the image handles the views make.
class CImageShelf
{
public:
    CImageShelf()
    {
        // The source is a global hook and the function stored in it holds this shelf's address.
        // That is why the destructor takes it out again and why a shelf cannot be copied. An id
        // that was not added gives null.
        ob::graphics::CImage::SetImageSource(
            [this](const ShortString& id) -> std::shared_ptr<ob::graphics::CTexture>
            {
                const auto it = m_Textures.find(std::string(id.View()));
                return it != m_Textures.end() ? it->second : nullptr;
            });
    }
    ~CImageShelf() { ob::graphics::CImage::SetImageSource(nullptr); }
    CImageShelf(const CImageShelf&) = delete;
    CImageShelf& operator=(const CImageShelf&) = delete;

    void Add(const std::string& id, uint16_t width, uint16_t height)
    {
        auto* desc = new ob::res::CImageAssetDesc();
        desc->m_Id = ShortString(std::string_view(id));
        // All three sizes are equal and the texture rectangle spans the whole image, so the
        // picture is neither scaled nor trimmed, and its size in a view is the size given here.
        desc->m_InitialSize.m_Width = desc->m_LogicalSize.m_Width = desc->m_ImageSize.m_Width = width;
        desc->m_InitialSize.m_Height = desc->m_LogicalSize.m_Height = desc->m_ImageSize.m_Height = height;
        desc->m_TexRect = {0.0f, 0.0f, 1.0f, 1.0f};
        desc->m_Finished = 1;
        auto* surface = new ob::graphics::CSurface(width, height, 0);
        // The multiplication is done in size_t, because two uint16_t values would be multiplied as
        // int and could overflow it.
        const size_t count = size_t{width} * height;
        surface->m_Pixels = std::make_unique<uint32_t[]>(count);
        std::fill(surface->m_Pixels.get(), surface->m_Pixels.get() + count, 0xff000000u);
        m_Textures[id] = std::make_shared<ob::graphics::CTexture>(surface, desc, nullptr);
    }

private:
    std::map<std::string, std::shared_ptr<ob::graphics::CTexture>> m_Textures;
};

class HogTotem : public HogHintViewsBase
{
protected:
    HogTotem()
    {
        // The numbers of this image come back in the tests: half of 200 x 300 is the (100, 150)
        // that lies between the totem's top-left corner and its centre.
        m_Images.Add("totem_lvl02", 200, 300);
        m_Clips.Add("totem_on_upgr_1", hog_test::OnceClip(500, 200));
        // 400 high: a ring of 200 scene units at zoom 1.
        m_Clips.Add("totem_off_upgr_1", hog_test::OnceClip(1000, 400));
        m_Clips.Add("totem_energy_upgr_1", hog_test::OnceClip(300));
        m_Clips.Add("totem_blackout_upgr_1", hog_test::OnceClip(1000));
        m_Clips.Add(game::CHogHintTotemView::kRingClip, hog_test::OnceClip(1000));
        m_Clips.Add(game::CHogHintTotemView::kSelectionClip, hog_test::OnceClip(1000));
    }
    // The base's destructor resets the view too, but by then this class's images and random source
    // are gone. Resetting it here lets the view go while they still exist.
    ~HogTotem() override { m_Window.view.reset(); }
    // A text round on "hogf" asking for its four targets.
    game::CHogHintTotemView* Open(const std::string& lifetime = "10", const std::string& objCount = "2")
    {
        UseHint("hint_totem", 1, Attribute("lifetime", lifetime) + Attribute("obj_count", objCount));
        OpenRound("hogf", 0, {{"0_a", "0_b", "0_c", "0_d"}});
        Make();
        return dynamic_cast<game::CHogHintTotemView*>(m_Window.view.get());
    }
    // The totem put where its centre lies over the scene point.
    void CentreOver(game::CHogHintTotemView& totem, const IntVector& scene) const
    {
        // MoveTo takes the top-left corner, so half of the 200 x 300 image is subtracted from the
        // point. The move can be refused near the screen's edges or over a panel.
        const IntVector screen = m_View->SceneToScreenI(scene);
        totem.MoveTo({screen.x - 100, screen.y - 150});
    }
    std::vector<std::string> Marked(const game::CHogHintTotemView& totem) const
    {
        std::vector<std::string> names;
        for (const auto& mark : totem.GetMarks())
            names.push_back(hog_test::NameOf(mark.object));
        return names;
    }

    CImageShelf m_Images;
    std::shared_ptr<hints_test::CScriptedRandom> m_Random = std::make_shared<hints_test::CScriptedRandom>();
    // Puts the scripted source in place of the random service for the life of the fixture.
    // m_Random is declared first because this member is built from it.
    game::CScopedService<game::IRandomSource> m_RandomService{m_Random};
};

TEST_F(HogTotem, ThePanelsAndTheScreensEdgesHoldTheTotem)
{
    auto panel = ob::misc::MakeRef<ob::gui::CWidget>(ShortString("search_panel"), 0, 0u);
    panel->SetPosition(0.0f, 600.0f);
    panel->SetSize(1024.0f, 168.0f);
    m_Window.GetWidget().AddChild(panel);
    game::CHogHintTotemView* totem = Open();
    ASSERT_NE(totem, nullptr);
    EXPECT_TRUE(m_Window.tapsNotJudged);
    // The totem starts in the middle, which puts its top-left corner at (412, 234); the first
    // refused case below must give this value back.
    EXPECT_EQ(totem->GetCentre().x, 512);
    EXPECT_EQ(totem->GetCentre().y, 384);
    struct Case
    {
        IntVector to, expected;
    };
    // (400, 500) puts the centre at (500, 650), on the panel, so both axes are refused. (-101,
    // 100) and (-100, -151) each lose the axis that puts more than half outside. (924, 449) has
    // its centre at (1024, 599), one pixel above the panel. (925, 619) has it at (1025, 769), past
    // the panel and the screen, so both axes stay.
    for (const Case& c :
         {Case{{400, 500}, {412, 234}}, Case{{-101, 100}, {412, 100}}, Case{{-100, -151}, {-100, 100}},
          Case{{924, 449}, {924, 449}}, Case{{925, 619}, {924, 449}}})
    {
        totem->MoveTo(c.to);
        EXPECT_EQ(totem->GetPosition().x, c.expected.x) << c.to.x << "," << c.to.y;
        EXPECT_EQ(totem->GetPosition().y, c.expected.y) << c.to.x << "," << c.to.y;
    }
}

TEST_F(HogTotem, ALifetimeOfZeroGoesOffAtTheFirstUpdateInTheMiddleOfTheScreen)
{
    m_ViewSize = {2732.0f, 1536.0f};
    game::CHogHintTotemView* totem = Open("0");
    ASSERT_NE(totem, nullptr);
    ASSERT_EQ(totem->GetPhase(), game::CHogHintTotemView::kIntro);
    // One update takes the totem from the intro through the energy into the ring, without the
    // intro clip playing to its end first.
    Frames(1);
    EXPECT_EQ(totem->GetPhase(), game::CHogHintTotemView::kRing);
    EXPECT_TRUE(totem->m_EffectShown);
    EXPECT_FALSE(m_Window.tapsNotJudged) << "the ring gives the taps back";
    // The view is 2732 x 1536, so its middle is (1366, 768); the totem has not moved since it was
    // made.
    EXPECT_EQ(totem->GetCentre().x, 1366);
    EXPECT_EQ(totem->GetCentre().y, 768);
    EXPECT_EQ(totem->GetBlackout().m_State, game::CBlackoutClip::kFadingOut);
}

TEST_F(HogTotem, TheRingMarksStrictlyInsideItsRadiusOnce)
{
    game::CHogHintTotemView* totem = Open();
    ASSERT_NE(totem, nullptr);
    Frames(1, 100);
    // 100 scene units above "0_a" (600, 500); the ring's radius is the clip time (200 in 200 ms).
    CentreOver(*totem, {600, 400});
    totem->StartEnergy();
    // The off clip is 400 high, which gives a ring of 200 units, and the ring lasts as many
    // milliseconds. Its radius thus grows by one unit per millisecond and can be read off the
    // frames below.
    EXPECT_EQ(totem->GetRingDuration(), 200);
    Frames(1, 100); // r 0
    // "0_a" is exactly 100 from the centre, so a comparison that let the edge count would mark it
    // one frame too early. The next nearest object, "0_b", is about 412 away and stays out of
    // reach of the 200.
    Frames(1, 100); // r 100: "0_a" lies on the ring, not inside
    EXPECT_TRUE(totem->GetMarks().empty());
    Frames(1, 100); // r 200
    EXPECT_EQ(Marked(*totem), std::vector<std::string>{"0_a"});
    Frames(5, 100);
    EXPECT_EQ(Marked(*totem), std::vector<std::string>{"0_a"}) << "once";
}

TEST_F(HogTotem, ARingThatCatchesNothingMarksObjCountObjectsOfTheSeededSource)
{
    // The script picks index 1 and then index 0 from the asked objects, which gives "0_b" before
    // "0_a"; the marks keep the order of the picks.
    m_Random->values = {1, 0};
    game::CHogHintTotemView* totem = Open("10", "2");
    ASSERT_NE(totem, nullptr);
    Frames(1, 100);
    // The nearest asked object, "0_c" at (1000, 1000), is about 506 away, far beyond the 200 the
    // ring can grow to.
    CentreOver(*totem, {1500, 1080});
    totem->StartEnergy();
    // The frames draw the ring at 0, 100 and 200; the random marks come when it has reached its
    // full size without a catch.
    Frames(3, 100);
    EXPECT_EQ(Marked(*totem), (std::vector<std::string>{"0_b", "0_a"}));
}

TEST_F(HogTotem, ADragMovesTheTotemAndEndsAnywhereButExactlyAtItsTopLeft)
{
    game::CHogHintTotemView* totem = Open();
    ASSERT_NE(totem, nullptr);
    EXPECT_FALSE(totem->OnDragBegin({512, 384})) << "not during the intro";
    // 640 ms outlast the 500 ms intro clip, after which the totem waits for a drag.
    Frames(40, 16);
    ASSERT_EQ(totem->GetPhase(), game::CHogHintTotemView::kWaiting);
    EXPECT_FALSE(totem->OnDragBegin({5, 5})) << "off the totem";
    ASSERT_TRUE(totem->OnDragBegin({512, 384}));
    EXPECT_EQ(totem->GetPhase(), game::CHogHintTotemView::kDragging);
    // The drag began at (512, 384) with the corner at (412, 234). The pointer moves by (20, -10)
    // and the corner with it, to (432, 224).
    EXPECT_TRUE(totem->OnDragMove({532, 374}));
    EXPECT_EQ(totem->GetPosition().x, 432);
    EXPECT_EQ(totem->GetPosition().y, 224);
    // An end at exactly the image's corner is turned down and the drag goes on, so a second
    // OnDragEnd is needed; it goes straight through to the ring.
    EXPECT_FALSE(totem->OnDragEnd({432, 224})) << "exactly at the top-left";
    EXPECT_EQ(totem->GetPhase(), game::CHogHintTotemView::kDragging);
    EXPECT_TRUE(totem->OnDragEnd({532, 374}));
    EXPECT_EQ(totem->GetPhase(), game::CHogHintTotemView::kRing);
}

// ---- the amulet

class HogAmulet : public HogHintViewsBase
{
protected:
    HogAmulet()
    {
        // The show clip's 300 ms are what the tests wait for with Frames(20), which is 320 ms; the
        // break clip's 200 ms are covered by Frames(14), which is 224 ms.
        m_Clips.Add("amulet_show_upgr_1", hog_test::OnceClip(300, 200));
        // Its picture spans the whole 200 x 200 clip.
        const std::string quad = "py=\"-100 -100 100 -100 100 100 -100 100\"";
        m_Clips.Add("hint_amulet_upgr_1",
                    "<?xml version=\"1.0\" encoding=\"utf-8\"?><Clip w=\"200\" h=\"200\">"
                    "<image id=\"pic\" vis=\"true\" p=\"100 100\" " +
                        quad + "><kp t=\"0\" p=\"100 100\" " + quad + "/><kp t=\"1000\" p=\"100 100\" " +
                        quad + "/></image></Clip>");
        m_Clips.Add("amulet_break_upgr_1", hog_test::OnceClip(200, 200));
        // 400 wide: the rays reach 400 px.
        m_Clips.Add("hint_amulet_ray_blue_2_upgr_1", hog_test::OnceClip(1000, 400));
        m_Clips.Add("hint_amulet_ray_red_2_upgr_1", hog_test::OnceClip(1000, 400));
        m_Clips.Add("glass_shine_object_upgr_1", hog_test::OnceClip(1000));
        // Set in the constructor because OpenRound reads it; with the HUD in place the tests can
        // check which pair it shows as hinted.
        m_WithPairsHud = true;
    }
    game::CHogHintAmuletView* Open(const std::string& objCount = "2")
    {
        UseHint("hint_amulet", 4, Attribute("obj_count", objCount));
        // The first pair is listed with its right object first, so that a test can tell whether
        // the view sorts the two by position. The tasks get the numbers 1 to 4 in this order.
        OpenRound("hoga", 2, {{"0_p2", "0_p1"}, {"0_q1", "0_q2"}, {"0_r1", "0_r2"}, {"0_s1", "0_s2"}});
        Make();
        return dynamic_cast<game::CHogHintAmuletView*>(m_Window.view.get());
    }
    void Find(const IntVector& a, const IntVector& b)
    {
        // A pair counts as found after the second tap. The asserts leave this helper alone on a
        // failure; the test that called it goes on.
        ASSERT_TRUE(m_Mechanics->OnTap(a));
        ASSERT_TRUE(m_Mechanics->OnTap(b));
    }

    std::shared_ptr<hints_test::CScriptedRandom> m_Random = std::make_shared<hints_test::CScriptedRandom>();
    game::CScopedService<game::IRandomSource> m_RandomService{m_Random};
};

TEST_F(HogAmulet, ItPointsOutObjCountPairsInTurnIgnoresOtherFindsAndThenBreaks)
{
    game::CHogHintAmuletView* amulet = Open("2");
    ASSERT_NE(amulet, nullptr);
    EXPECT_TRUE(amulet->m_EffectShown);
    EXPECT_EQ(amulet->GetChosenPair(), 0) << "nothing during the intro";
    Frames(20);
    ASSERT_EQ(amulet->GetPhase(), game::CHogHintAmuletView::kReady);
    EXPECT_EQ(amulet->GetChosenPair(), 1);
    EXPECT_EQ(m_PairsHud->GetHintedPair(), 1);
    ASSERT_EQ(amulet->GetPairObjects().size(), 2u);
    EXPECT_EQ(hog_test::NameOf(amulet->GetPairObjects()[0]), "0_p1") << "the left object first";

    // This is pair 3, found while pair 1 is pointed out. It neither moves the amulet on nor uses
    // up one of its two pairs, so one is still left after it.
    Find({800, 1000}, {1200, 1000});
    EXPECT_EQ(amulet->GetChosenPair(), 1) << "another pair's find changes nothing";
    EXPECT_EQ(amulet->GetPairsLeft(), 1);
    Find({700, 500}, {1300, 500});
    // The change of pair comes with the find itself; no frame is run between the tap and this
    // check.
    EXPECT_EQ(amulet->GetChosenPair(), 2);
    EXPECT_EQ(m_PairsHud->GetHintedPair(), 2);
    Find({700, 800}, {1300, 800});
    // Pair 4 is still to be found, so it is obj_count that ends the amulet here and not a lack of
    // pairs.
    EXPECT_EQ(amulet->GetPhase(), game::CHogHintAmuletView::kBreaking) << "after the second pair";
    Frames(14);
    EXPECT_TRUE(amulet->m_Finished) << "after the break clip";
    EXPECT_EQ(m_PairsHud->GetHintedPair(), 0);
}

TEST_F(HogAmulet, TheLastPairFoundEndsItAtOnce)
{
    game::CHogHintAmuletView* amulet = Open("9");
    ASSERT_NE(amulet, nullptr);
    Frames(20);
    // Pairs 3 and 4 go first, while pair 1 is pointed out, so that after pair 1 the amulet has
    // pair 2 left to turn to. An obj_count of 9 is more than the round can use up.
    Find({800, 1000}, {1200, 1000});
    Find({900, 1100}, {1100, 1100});
    Find({700, 500}, {1300, 500});
    ASSERT_EQ(amulet->GetChosenPair(), 2);
    EXPECT_FALSE(amulet->m_Finished);
    Find({700, 800}, {1300, 800});
    // No frame has run since the last find, so the amulet finishes without playing its break clip,
    // unlike in the test above.
    EXPECT_TRUE(amulet->m_Finished) << "no pair is asked any more";
    EXPECT_EQ(m_PairsHud->GetHintedPair(), 0);
}

TEST_F(HogAmulet, ABeyondTheReachGetsTheWholeRayAndNoShineAndTheScreensEdgeStopsTheAmulet)
{
    game::CHogHintAmuletView* amulet = Open("1");
    ASSERT_NE(amulet, nullptr);
    Frames(20);
    ASSERT_EQ(amulet->GetPairObjects().size(), 2u);
    EXPECT_FLOAT_EQ(amulet->GetRayReach(), 400.0f);
    // The rays start 69 px left and right of the amulet's centre, which stands at x 512 at the
    // beginning.
    EXPECT_FLOAT_EQ(amulet->RayOrigin(0).x, 512.0f - 69.0f);
    EXPECT_FLOAT_EQ(amulet->RayOrigin(1).x, 512.0f + 69.0f);
    EXPECT_LT(amulet->RayDistance(0), 400.0f);
    EXPECT_TRUE(amulet->IsShineShown(0));
    EXPECT_TRUE(amulet->IsShineShown(1));

    // The left ray now starts at x 1000 - 69 = 931 while "0_p1" shows at x 188, so the distance
    // across alone is 743 and exceeds the reach of 400.
    amulet->MoveTo({1000, 700});
    EXPECT_GT(amulet->RayDistance(0), 400.0f);
    EXPECT_FALSE(amulet->IsShineShown(0));
    EXPECT_FALSE(amulet->IsShineShown(1));
    // The length passed on is the smaller of distance and reach, as a ray cannot be longer than
    // its clip. With 400 the quad runs to x 400 and the clip's centre lies at half of that, 200.
    const game::AmuletRayPlacement whole = game::PlaceAmuletRay(
        amulet->RayOrigin(0), amulet->RayAngle(0), std::min(amulet->RayDistance(0), 400.0f), {400, 400});
    EXPECT_FLOAT_EQ(whole.quad[1].x, 400.0f) << "the reach, not the distance";
    EXPECT_FLOAT_EQ(whole.clipCentre.x, 200.0f);

    // Both axes lie one pixel outside and are refused, so the position stays (1000, 700). The next
    // move shows that the edge itself, (1024, 768), is still allowed.
    amulet->MoveTo({1025, -1});
    EXPECT_EQ(amulet->GetPosition().x, 1000) << "past the right edge";
    EXPECT_EQ(amulet->GetPosition().y, 700);
    amulet->MoveTo({1024, 768});
    EXPECT_EQ(amulet->GetPosition().x, 1024);
    EXPECT_EQ(amulet->GetPosition().y, 768);
}

TEST_F(HogAmulet, OverTheLeftObjectTheBlueGlowTakesThePlaceOfTheRay)
{
    CImageShelf shelf;
    shelf.Add("amulet_pic", 4, 4);
    game::CHogHintAmuletView* amulet = Open("1");
    ASSERT_NE(amulet, nullptr);
    Frames(20);
    ASSERT_EQ(amulet->GetPhase(), game::CHogHintAmuletView::kReady);
    auto* picture = dynamic_cast<ob::misc::anim::CImageObject*>(amulet->AmuletClip().FindObject("pic"));
    ASSERT_NE(picture, nullptr);
    // The test clip names no picture, so one is put into its image object by hand; the assert
    // below makes sure that the shelf has really supplied it.
    picture->SetImage(ob::graphics::CImage(ShortString("amulet_pic")).Resource());
    ASSERT_NE(picture->GetImage(), nullptr);

    // "0_p1" shows at (188, 116), "0_p2" at (788, 116).
    amulet->MoveTo({200, 130});
    EXPECT_TRUE(amulet->IsGlowShown(0));
    EXPECT_FALSE(amulet->IsGlowShown(1));
    amulet->MoveTo({500, 400});
    EXPECT_FALSE(amulet->IsGlowShown(0)) << "off the object, the ray again";
}

TEST(AmuletRay, ARotatedRayIsCutToItsRectangleBetweenOriginAndEnd)
{
    // 30 degrees about (500, 300), 250 long, 80 high: whatever is drawn lands inside that rectangle.
    const float angle = 0.5235988f;
    // The length of 250 is shorter than the clip's 400, so the ray has to be cut at its end, and
    // not just drawn.
    const game::AmuletRayPlacement ray =
        game::PlaceAmuletRay({500.0f, 300.0f}, angle, 250.0f, {400.0f, 80.0f});
    ob::graphics::CRenderStateStack stack;
    // The transform goes on the stack before the clip quad, because the quad is given in the ray's
    // own space and has to be turned along with it.
    stack.MultiplyTransform(ray.transform);
    stack.PushClipQuad(ray.quad);
    std::vector<os::RenderVertex> triangles(6);
    // Two triangles that form a square far larger than the ray, so that what is left after
    // clipping has the shape of the clip region alone.
    const float big[6][2] = {{-2000, -2000}, {3000, -2000}, {3000, 3000},
                             {-2000, -2000}, {3000, 3000},  {-2000, 3000}};
    for (size_t i = 0; i < 6; ++i)
    {
        triangles[i].x = big[i][0];
        triangles[i].y = big[i][1];
    }
    stack.ClipTriangles(triangles);
    // Without this check an empty result would pass, since the loop below would have nothing to
    // test.
    ASSERT_FALSE(triangles.empty());
    const float c = std::cos(angle), s = std::sin(angle);
    for (const os::RenderVertex& v : triangles)
    {
        // Back into the ray's own space.
        const float dx = v.x - 500.0f, dy = v.y - 300.0f;
        // These are the projections on the ray's direction (c, s) and on its normal (-s, c). The
        // ray's far end, about (716.5, 425), gives 250 along and 0 across.
        const float along = dx * c + dy * s;
        const float across = -dx * s + dy * c;
        // Along the ray 0 to 250 is allowed, across it half of the height of 80 to each side; the
        // extra 0.2 takes up rounding in the clipping.
        EXPECT_GE(along, -0.2f);
        EXPECT_LE(along, 250.2f);
        EXPECT_LE(std::fabs(across), 40.2f);
    }
}

} // namespace
