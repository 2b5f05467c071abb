// The round's HUDs on the recording renderer: the names grid and its fades, colours and alphas,
// the pairs titles and their visibility rule, the silhouette row, the sphere flash, the silhouette
// fire duration, and drawing without a single allocation.

#include "HogSceneFixture.h"

#include "Game/Hog/CHogViewSingleScene.h"
#include "Game/Hog/HogHuds.h"

#include "engine/core/CSettingsGroup.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/gui/tests/WidgetTestSupport.h"
#include "engine/res/CStringsFactory.h"
#include "qe/SceneObjects.h"
#include "testing/AllocationCounter.h"
#include "testing/RendererTestSupport.h"

#include <set>

namespace
{

using game::CHogHudNames;
using game::CHogHudPairs;
using game::CHogHudShapes;
using game::HogPairsTask;
using ob::ShortString;
using ob::misc::FloatVector;

// A colour taken apart into channels, so that a failed comparison prints four readable numbers
// through the stream operator below.
struct Rgba
{
    uint32_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

Rgba ColourOf(const os::RenderVertex& v)
{
    // The packed value has alpha in the top byte, then red, green and blue: 0x80102030 comes out
    // as (16, 32, 48, 128).
    return {(v.diffuse >> 16) & 0xFF, (v.diffuse >> 8) & 0xFF, v.diffuse & 0xFF, v.diffuse >> 24};
}

std::ostream& operator<<(std::ostream& out, const Rgba& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// The one set of colours every vertex drawn has; a mix fails the test that reads it.
std::set<std::tuple<uint32_t, uint32_t, uint32_t, uint32_t>>
Colours(const std::vector<os::RenderVertex>& drawn)
{
    // Tuples are used because a set needs an ordering, and Rgba defines equality only.
    std::set<std::tuple<uint32_t, uint32_t, uint32_t, uint32_t>> out;
    for (const os::RenderVertex& v : drawn)
    {
        const Rgba c = ColourOf(v);
        out.insert({c.r, c.g, c.b, c.a});
    }
    return out;
}

struct Selection : game::IHogPairsSelection
{
    bool IsSelected(const qe::CSceneObject* object) const override { return selected.count(object) != 0; }
    std::set<const qe::CSceneObject*> selected;
};

// Gives each test a scene, a font and a recording renderer whose target is as large as the HUD
// strip, so vertex positions can be compared with HUD coordinates directly.
class HogHud : public graphics_test::RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        // The whole HUD strip on the target, one unit a pixel.
        m_Host.m_ClientW = 1600;
        m_Host.m_ClientH = 400;
        m_Renderer->SetSourceSize(1600, 400);
        // This duration is global and the silhouette HUD overwrites it when it loads its fire
        // clip. Setting it here keeps one test's value from reaching the next, and 1100 differs
        // from the clip's own 700.
        game::SetSilhouetteFireDuration(1100);
        Begin(); // the device first: textures live on it
        ASSERT_EQ(m_Font.m_Texture->m_Surface->CreateTexture(), 0u);
    }
    qe::CSceneObject* Object(const char* name) { return m_View.GetScene()->FindObject(ShortString(name)); }
    // Draws the HUD alone and gives its vertices.
    template <class Hud> std::vector<os::RenderVertex> DrawOf(Hud& hud)
    {
        // Each call is a frame of its own, so vertices of earlier draws are not counted and the
        // sizes of two results can be compared.
        Begin();
        hud.Draw(*m_Renderer);
        return Drawn();
    }

    // Members are built in this order and destroyed in reverse, so the world and the strings are
    // there before the view and outlive it.
    hog_test::SceneWorld m_World;
    ob::res::CStringsFactory m_Strings{false}; // labels read "! string N is not found !"
    widget_test::TestFont m_Font;
    game::CHogViewSingleScene m_View{
        ShortString("hogv"), false, {hog_test::kViewWidth, hog_test::kViewHeight}};
};

// Kinds 0, 1 and 2 give names, silhouettes and pairs. Any kind without a HUD, a negative one
// included, gives null, so a caller has to check the result.
TEST_F(HogHud, CreateHogHudByKind)
{
    EXPECT_NE(dynamic_cast<CHogHudNames*>(game::CreateHogHud(0, &m_View).get()), nullptr);
    EXPECT_NE(dynamic_cast<CHogHudShapes*>(game::CreateHogHud(1, &m_View).get()), nullptr);
    EXPECT_NE(dynamic_cast<CHogHudPairs*>(game::CreateHogHud(2, &m_View).get()), nullptr);
    EXPECT_EQ(game::CreateHogHud(3, &m_View), nullptr) << "night text";
    EXPECT_EQ(game::CreateHogHud(-1, &m_View), nullptr);

    // Without "font_subtitle" nothing is drawn.
    auto hud = game::CreateHogHud(0, &m_View);
    auto* names = static_cast<CHogHudNames*>(hud.get());
    qe::CSceneObject* objects[] = {Object("0_centre")};
    names->SetObjects(std::begin(objects), std::end(objects));
    EXPECT_TRUE(DrawOf(*names).empty());
    // The names HUD does not claim taps or mouse moves, which leaves them to whatever lies
    // beneath.
    EXPECT_FALSE(hud->OnTap({0, 0}));
    EXPECT_FALSE(hud->OnMouseMove({0, 0}));
}

TEST_F(HogHud, NamesGridAndLabels)
{
    CHogHudNames hud(&m_View, m_Font.m_Font);
    // Seven entries are needed to reach the third row of a grid with three columns. The same
    // object may stand in several cells.
    std::vector<qe::CSceneObject*> objects(7, Object("2_small"));
    objects[0] = Object("0_centre");
    hud.SetObjects(objects.data(), objects.data() + objects.size());
    ASSERT_EQ(hud.CellCount(), 7u);
    EXPECT_EQ(hud.FadeTime(), 800);
    // Index 6 is row 2, column 0. With rows 70 apart and the third at 186, the first row lies at
    // 46. Index 2 is the last column of the first row, two steps of 479.33 to the right.
    const FloatVector seventh = game::HogHudTextCell(6);
    EXPECT_FLOAT_EQ(seventh.x, 60.0f);
    EXPECT_FLOAT_EQ(seventh.y, 186.0f) << "third row, 70 apart";
    EXPECT_NEAR(game::HogHudTextCell(2).x, 60.0f + 2.0f * 479.3333f, 0.01f);
    // Each fire clip sits at its cell's centre.
    EXPECT_NEAR(hud.Cell(6).fire.m_Position.x, 60.0f + 229.6667f, 0.01f);
    // The cell's top 186 plus half its height of 120.
    EXPECT_FLOAT_EQ(hud.Cell(6).fire.m_Position.y, 246.0f);

    EXPECT_EQ(CHogHudNames::NameOf(Object("0_centre")), ob::WString(u"! string 7 is not found !"));
    EXPECT_TRUE(CHogHudNames::NameOf(Object("0_zero")).empty()) << "no label";
    EXPECT_TRUE(CHogHudNames::NameOf(nullptr).empty());

    // The seventh name is drawn inside (60, 186, 459, 120).
    CHogHudNames one(&m_View, m_Font.m_Font);
    // Only the last place is filled. Empty places still take up a cell but draw nothing, so every
    // vertex below belongs to the seventh name.
    std::vector<qe::CSceneObject*> seven(7, nullptr);
    seven[6] = Object("2_small");
    one.SetObjects(seven.data(), seven.data() + seven.size());
    const auto drawn = DrawOf(one);
    ASSERT_FALSE(drawn.empty());
    for (const os::RenderVertex& v : drawn)
    {
        EXPECT_GE(v.x, 60.0f);
        // The cell's left edge 60 plus its width 459.
        EXPECT_LE(v.x, 519.0f);
        EXPECT_GE(v.y, 186.0f);
        EXPECT_LE(v.y, 306.0f);
    }
}

// A found name moves from current to previous and fades out over 800 ms, the fade time the grid
// test reads. Until the fade ends the cell holds both states.
TEST_F(HogHud, FoundNameFadesUnderTheFireThenTheCellStaysEmpty)
{
    CHogHudNames hud(&m_View, m_Font.m_Font);
    qe::CSceneObject* objects[] = {Object("0_centre"), Object("2_small")};
    hud.SetObjects(std::begin(objects), std::end(objects));
    // The vertex count of two full names, used as the measure for the emptied cell at the end.
    const size_t full = DrawOf(hud).size();

    hud.ReplaceObject(Object("1_edge"), nullptr); // not shown: ignored
    EXPECT_EQ(hud.Cell(0).fade, 0);
    hud.ReplaceObject(Object("0_centre"), nullptr);
    EXPECT_EQ(hud.Cell(0).current, nullptr);
    EXPECT_EQ(hud.Cell(0).previous, Object("0_centre"));
    EXPECT_EQ(hud.Cell(0).fade, 800);
    hud.Update(400);
    EXPECT_EQ(hud.Cell(0).fade, 400);
    // Half way the old name is drawn at half strength.
    std::set<uint32_t> alphas;
    for (const os::RenderVertex& v : DrawOf(hud))
        alphas.insert(v.diffuse >> 24);
    // 127.5 is cut to 127. The set is searched and not compared as a whole, since the untouched
    // second name is drawn in the same frame at its own alpha.
    EXPECT_TRUE(alphas.count(127)) << "(int)(400 / 800 x 255)";
    hud.Update(400);
    EXPECT_EQ(hud.Cell(0).previous, nullptr);
    EXPECT_LT(DrawOf(hud).size(), full) << "the cell stays empty";
    // Both labels have the same length, "! string 7 is not found !" and the same with 8, so each
    // takes half the vertices and exactly one half must be left.
    EXPECT_EQ(DrawOf(hud).size(), full - full / 2);
}

TEST_F(HogHud, FireClipThatDoesNotLoadReplacesAtOnce)
{
    // Done before the HUD exists, so that it finds no clip when it asks for one. The fade lasts as
    // long as the fire, and without a fire there is no fade.
    m_World.m_Clips.clips.ReleaseResource(ShortString("hog_fire_word"));
    CHogHudNames hud(&m_View, m_Font.m_Font);
    qe::CSceneObject* objects[] = {Object("0_centre")};
    hud.SetObjects(std::begin(objects), std::end(objects));
    EXPECT_EQ(hud.FadeTime(), 0);
    hud.ReplaceObject(Object("0_centre"), Object("2_small"));
    EXPECT_EQ(hud.Cell(0).fade, 0);
    // With a fade time of 0 the new object and its text are in place right after the call, without
    // any Update.
    EXPECT_EQ(hud.Cell(0).current, Object("2_small"));
    EXPECT_EQ(hud.Cell(0).currentText, ob::WString(u"! string 8 is not found !"));
}

TEST_F(HogHud, NameColourAndAlpha)
{
    struct Case
    {
        const char* name;
        uint16_t flags;
        Rgba colour;
    };
    // Any one of the three flags turns the name red while leaving it opaque. Visibility works on
    // alpha alone: a fully visible object gives 1 x 0.6 + 0.4 = 1, so 255.
    const Case cases[] = {
        {"0_centre", 0, {54, 24, 6, 255}},
        {"0_centre", qe::kFlagNoInput, {182, 2, 2, 255}},
        {"0_centre", qe::kFlagHidden, {182, 2, 2, 255}},
        {"0_centre", qe::kFlagHiddenToo, {182, 2, 2, 255}},
        {"1_edge", 0, {54, 24, 6, 178}}, // half out of view: (int)((0.5 x 0.6 + 0.4) x 255)
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        qe::CSceneObject* object = Object(c.name);
        // The object belongs to the scene and is used by several cases in a row, so its flags are
        // put back at the end. Otherwise a flag of one case would still be set in the next.
        const uint16_t flags = object->m_Flags;
        object->m_Flags = static_cast<uint16_t>(flags | c.flags);
        CHogHudNames hud(&m_View, m_Font.m_Font);
        qe::CSceneObject* objects[] = {object};
        hud.SetObjects(std::begin(objects), std::end(objects));
        const auto drawn = DrawOf(hud);
        ASSERT_FALSE(drawn.empty());
        // With a single colour in the whole drawing, the first vertex speaks for all of them.
        EXPECT_EQ(Colours(drawn).size(), 1u);
        EXPECT_EQ(ColourOf(drawn.front()), c.colour);
        object->m_Flags = flags;
    }
}

TEST_F(HogHud, PairsTitlesAndTheirVisibility)
{
    CHogHudPairs hud(&m_View, m_Font.m_Font);
    // A title is a text id with the objects it stands for. The table covers a group of three, a
    // true pair and a single object whose text id is 0.
    const HogPairsTask tasks[] = {
        {5, {ShortString("1_edge"), ShortString("1_edge"), ShortString("1_edge")}},
        {6, {ShortString("1_edge"), ShortString("0_centre")}},
        {0, {ShortString("0_centre")}},
    };
    hud.SetTitles(std::begin(tasks), std::end(tasks));
    ASSERT_EQ(hud.CellCount(), 3u);
    EXPECT_EQ(hud.Cell(1).currentText, ob::WString(u"! string 6 is not found ! x 2"));
    // Text id 0 means no name, but the count is still appended, leading blank included.
    EXPECT_EQ(hud.Cell(2).currentText, ob::WString(u" x 1"));

    EXPECT_FLOAT_EQ(hud.VisibilityOf(tasks[0]), 1.0f) << "three objects: always 1";
    // 1_edge is half visible and 0_centre fully, so the pair takes 1.
    EXPECT_FLOAT_EQ(hud.VisibilityOf(tasks[1]), 1.0f) << "the larger of the two";
    Selection selection;
    hud.SetPairsMechanics(&selection);
    selection.selected = {Object("1_edge")};
    EXPECT_FLOAT_EQ(hud.VisibilityOf(tasks[1]), 1.0f) << "the other one's";
    selection.selected = {Object("0_centre")};
    // Once one object of the pair is selected, only the other one still has to be found, and its
    // visibility counts. With 0_centre selected that is 1_edge at 0.5.
    EXPECT_FLOAT_EQ(hud.VisibilityOf(tasks[1]), 0.5f);

    // Colours: selected title 0 marks nothing, not even the entry with text id 0.
    auto colourOfCell = [&](size_t cell)
    {
        CHogHudPairs one(&m_View, m_Font.m_Font);
        one.SetTitles(&tasks[cell], &tasks[cell] + 1);
        one.SetPairsMechanics(&selection);
        // The cell index is captured by copy because it is a parameter of the outer lambda and is
        // gone by the time the returned one is called. The rest lives in the test body and is
        // captured by reference.
        return [&, cell](int32_t selected)
        {
            CHogHudPairs h(&m_View, m_Font.m_Font);
            h.SetTitles(&tasks[cell], &tasks[cell] + 1);
            h.SetSelectedTitle(selected);
            h.SetPairsMechanics(&selection);
            const auto drawn = DrawOf(h);
            // An empty drawing gives all zeros, which matches none of the expected colours and so
            // shows up as a failure.
            return drawn.empty() ? Rgba{} : ColourOf(drawn.front());
        };
    };
    EXPECT_EQ(colourOfCell(2)(0), (Rgba{54, 24, 6, 255}));
    // Opaque although its objects are all 1_edge: a group of three always has visibility 1.
    EXPECT_EQ(colourOfCell(0)(5), (Rgba{0, 100, 60, 255})) << "selected and available";
    // Makes 0_centre unavailable for the remaining colour checks. One such object is enough for
    // the pair's title to count as unavailable too.
    Object("0_centre")->m_Flags |= qe::kFlagNoInput;
    EXPECT_EQ(colourOfCell(2)(0), (Rgba{182, 2, 2, 255}));
    EXPECT_EQ(colourOfCell(1)(6), (Rgba{0, 75, 130, 178})) << "selected, unavailable, v 0.5 of the edge";

    // A found title without a replacement empties its cell after the fade.
    hud.ReplaceTitle(tasks[1], nullptr);
    // Title id 0 marks the empty cell, while the old title stays in previous for the fade.
    EXPECT_EQ(hud.Cell(1).current.titleId, 0);
    EXPECT_EQ(hud.Cell(1).previous.titleId, 6);
    hud.Update(800);
    EXPECT_TRUE(hud.Cell(1).previous.objects.empty());
    // With a replacement the new title is current at once, without waiting for the fade.
    hud.ReplaceTitle(tasks[0], &tasks[1]);
    EXPECT_EQ(hud.Cell(0).current.titleId, 6);
}

// A 40 x 20 image with pixels for an object's silhouette.
std::shared_ptr<ob::graphics::CTexture> Picture(uint16_t w, uint16_t h)
{
    auto* surface = new ob::graphics::CSurface(w, h, 0);
    EXPECT_EQ(surface->CreateTexture(), 0u);
    // One of the factors is widened first, because two 16-bit values are multiplied as int, which
    // the largest sizes would overflow.
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0x80102030u);
    EXPECT_TRUE(surface->UploadPixels(pixels.data()));
    return std::make_shared<ob::graphics::CTexture>(surface, nullptr, nullptr);
}

TEST_F(HogHud, SilhouetteRow)
{
    Begin();
    // The only object here that is given a picture. The others have a slot but no silhouette,
    // which is why the drawing below consists of one quad.
    static_cast<qe::CImageObject*>(Object("0_centre"))->SetImage(Picture(40, 20));
    CHogHudShapes hud(&m_View);
    // The null in the middle checks that an empty entry keeps its slot: the filled ones are 0, 1,
    // 3 and 4, and nothing moves up.
    std::vector<qe::CSceneObject*> five = {Object("0_centre"), Object("2_small"), nullptr, Object("1_edge"),
                                           Object("0_zero")};
    hud.SetObjects(five.data(), five.data() + five.size());
    EXPECT_FLOAT_EQ(hud.GetSlotPosition(0).x, 354.0f);
    EXPECT_FLOAT_EQ(hud.GetSlotPosition(1).x, 524.0f);
    EXPECT_FLOAT_EQ(hud.GetSlotPosition(0).y, 70.0f);
    EXPECT_EQ(hud.GetFilledSlots(), (std::vector<size_t>{0, 1, 3, 4}));
    // Filling the row has replaced the 1100 set by the fixture.
    EXPECT_EQ(game::GetSilhouetteFireDuration(), 700) << "the fire clip's length";
    ASSERT_NE(hud.ImageOf(Object("0_centre")), nullptr);
    EXPECT_EQ(hud.ImageOf(Object("2_small")), nullptr) << "no picture, no silhouette";

    // 40 x 20 fits the cell as 150 x 75, centred.
    const auto drawn = DrawOf(hud);
    // Two triangles of three vertices.
    ASSERT_EQ(drawn.size(), 6u) << "one quad";
    // The limits start the wrong way round, so the first vertex replaces all four.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const os::RenderVertex& v : drawn)
    {
        left = std::min(left, v.x), right = std::max(right, v.x);
        top = std::min(top, v.y), bottom = std::max(bottom, v.y);
    }
    EXPECT_FLOAT_EQ(right - left, 150.0f);
    EXPECT_FLOAT_EQ(bottom - top, 75.0f);
    // The scale is the smaller of 150 / 40 = 3.75 and 150 / 20 = 7.5, so the width fills the cell
    // and the height becomes 75. The spare 75 is split, leaving 37.5 above.
    EXPECT_NEAR(top, 70.0f + 37.5f, 0.5f);
    EXPECT_EQ(ColourOf(drawn.front()), (Rgba{54, 24, 6, 255}));

    // Found: the silhouette fades under the fire and goes with the fade's end.
    hud.ReplaceObject(Object("0_centre"), nullptr);
    hud.Update(350);
    // Half of the 700 ms fade: 127.5 cut to 127.
    EXPECT_EQ(ColourOf(DrawOf(hud).front()).a, 127u);
    hud.Update(350);
    // The image is held only as long as something shows it, so it is gone together with the faded
    // slot.
    EXPECT_EQ(hud.ImageOf(Object("0_centre")), nullptr);
    EXPECT_TRUE(DrawOf(hud).empty());
}

TEST_F(HogHud, FireClipOfLengthZeroKeepsTheSilhouetteFireDuration)
{
    // The clip of the normal length has to be released before one of length 0 can take its name.
    m_World.m_Clips.clips.ReleaseResource(ShortString("hog_fire_siluette"));
    m_World.m_Clips.Add("hog_fire_siluette", hog_test::OnceClip(0));
    CHogHudShapes hud(&m_View);
    qe::CSceneObject* objects[] = {Object("0_centre")};
    hud.SetObjects(std::begin(objects), std::end(objects));
    // A length of 0 is not taken over, so the value from SetUp stays.
    EXPECT_EQ(game::GetSilhouetteFireDuration(), 1100);
}

// A flash passes through three states: 0 while it appears, 1 while it stands and 2 while it
// disappears. It needs a filled slot and can be started only while none is active there.
TEST_F(HogHud, SphereFlash)
{
    CHogHudShapes hud(&m_View);
    qe::CSceneObject* objects[] = {Object("0_centre"), nullptr};
    hud.SetObjects(std::begin(objects), std::end(objects));
    const ShortString front("hog_fire_word"), back("hint_pair_area_object");
    EXPECT_FALSE(hud.StartSlotFlash(1, front, back)) << "an empty slot";
    EXPECT_FALSE(hud.StartSlotFlash(2, front, back)) << "no such slot";
    EXPECT_FALSE(hud.StopSlotFlash(0)) << "not running";
    ASSERT_TRUE(hud.StartSlotFlash(0, front, back));
    EXPECT_FALSE(hud.StartSlotFlash(0, front, back)) << "already active";
    // A reference into the HUD, so the checks below see each change that Update makes.
    const CHogHudShapes::SlotFlash& flash = *hud.Flash(0);
    EXPECT_EQ(flash.duration, 1000) << "at least 1000 ms";
    EXPECT_FLOAT_EQ(flash.front.m_Size.x, 375.0f);
    EXPECT_FLOAT_EQ(flash.back.m_Size.y, 420.0f);
    // Centred on the slot, which is 150 wide.
    EXPECT_FLOAT_EQ(flash.front.m_Position.x, hud.GetSlotPosition(0).x + 75.0f);

    hud.Update(333);
    EXPECT_EQ(flash.state, 0);
    EXPECT_FLOAT_EQ(flash.alpha, 84.0f) << "333 x 255 / 1000 in integers";
    // 333 + 700 passes the 1000 ms, so the flash is fully shown and alpha stops at 255 instead of
    // running on.
    hud.Update(700);
    EXPECT_EQ(flash.state, 1);
    EXPECT_FLOAT_EQ(flash.alpha, 255.0f);
    EXPECT_TRUE(flash.front.Objects().empty()) << "the front clip is cleared once shown";

    ASSERT_TRUE(hud.StopSlotFlash(0));
    EXPECT_FALSE(hud.StopSlotFlash(0)) << "disappearing already";
    EXPECT_EQ(flash.duration, 700) << "the silhouette fire duration";
    hud.Update(350);
    // 350 x 255 / 700 is 127 in integers, and 255 minus that leaves 128. The appearing side would
    // give 127 at its half way point.
    EXPECT_FLOAT_EQ(flash.alpha, 128.0f);
    hud.Update(350);
    EXPECT_FALSE(flash.active);

    // A flash whose slot changes object is stopped.
    ASSERT_TRUE(hud.StartSlotFlash(0, front, back));
    hud.ReplaceObject(Object("0_centre"), Object("2_small"));
    // Far too short for the fade to finish, so the disappearing state can still be seen.
    hud.Update(10);
    EXPECT_EQ(flash.state, 2);
}

// Drawing runs every frame, so it must not touch the heap. The cells are put in the middle of
// their fades first, because that is when the most is drawn: names, fire clips and a flash
// together.
TEST_F(HogHud, DrawAllocatesNothing)
{
    Begin();
    static_cast<qe::CImageObject*>(Object("0_centre"))->SetImage(Picture(40, 20));
    CHogHudNames names(&m_View, m_Font.m_Font);
    CHogHudShapes shapes(&m_View);
    CHogHudPairs pairs(&m_View, m_Font.m_Font);
    qe::CSceneObject* objects[] = {Object("0_centre"), Object("2_small"), Object("1_edge")};
    names.SetObjects(std::begin(objects), std::end(objects));
    shapes.SetObjects(std::begin(objects), std::end(objects));
    const HogPairsTask tasks[] = {{5, {ShortString("0_centre"), ShortString("1_edge")}}};
    pairs.SetTitles(std::begin(tasks), std::end(tasks));
    // Fading cells with their fire clips, and a flash.
    names.ReplaceObject(Object("2_small"), nullptr);
    shapes.ReplaceObject(Object("2_small"), nullptr);
    ASSERT_TRUE(shapes.StartSlotFlash(0, ShortString("hog_fire_word"), ShortString("hint_pair_area_object")));
    // 100 ms is well inside both fades, 800 for names and 700 for silhouettes.
    names.Update(100);
    shapes.Update(100);

    // The recording renderer stores what it is given. Without room set aside, its own growing
    // lists would be counted as allocations of the HUD.
    m_Fake.m_Calls.reserve(100000);
    m_Fake.m_Draws.reserve(1000);
    {
        const uint64_t before = testing_support::AllocationCount();
        // Shows that the counter is really hooked up. If it were not, the zero expected below
        // would prove nothing.
        auto probe = std::make_unique<int>(1);
        EXPECT_GT(testing_support::AllocationCount(), before) << "the counter counts";
    }
    const std::pair<const char*, game::IHogHud*> huds[] = {
        {"names", &names}, {"shapes", &shapes}, {"pairs", &pairs}};
    for (const auto& [name, hud] : huds)
    {
        Begin();
        // Asked for again inside the frame, so that the room is there whatever Begin did to the
        // list.
        m_Fake.m_Calls.reserve(100000);
        hud->Draw(*m_Renderer); // first use of the batch
        const uint64_t before = testing_support::AllocationCount();
        hud->Draw(*m_Renderer);
        // Read into a local before the check, so that nothing the test macro allocates can enter
        // the difference.
        const uint64_t after = testing_support::AllocationCount();
        EXPECT_EQ(after - before, 0u) << name;
        // Completes the frame begun above; the vertices themselves are not needed.
        Drawn();
    }
}

} // namespace
