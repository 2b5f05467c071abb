// The round's scene effects at render height 768: marker and found-effect sizes, one effect per
// name, the magnet glow, score pop-ups, lifetimes; and the white silhouette of an image.

#include "HogSceneFixture.h"

#include "Game/Hog/CHogSceneEffects.h"
#include "Game/Hog/CHogViewSingleScene.h"

#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/misc/anim/CClip.h"
#include "engine/misc/anim/CTextObject.h"
#include "testing/RendererTestSupport.h"

#include <memory>
#include <string>

namespace
{

using game::CHogSceneEffects;
using game::CHogViewSingleScene;
using ob::ShortString;
using ob::misc::FloatVector;

// Effects over the "hogv" scene. The base fixture's world is built first, so the level loader and
// the clips are in place when the view is created.
class HogEffects : public hog_test::HogScene
{
protected:
    qe::CSceneObject* Object(const char* name) { return m_View.GetScene()->FindObject(ShortString(name)); }
    // Dereferences the clip without a check, so call it only for a name that has an effect;
    // FindClip gives null for the others.
    FloatVector Size(const char* name) { return m_Effects.FindClip(ShortString(name))->m_Size; }

    // Must stay declared before m_Effects, which takes the view's address when it is constructed.
    CHogViewSingleScene m_View{ShortString("hogv"), false, {hog_test::kViewWidth, hog_test::kViewHeight}};
    CHogSceneEffects m_Effects{&m_View, 768.0f};
};

TEST_F(HogEffects, MarkerSizesAreClampedToTheRenderHeight)
{
    // The limits are shares of the render height: 768 x 0.13 = 99.84 and 768 x 0.4 = 307.2.
    EXPECT_FLOAT_EQ(m_Effects.MinMarkerSize(), 99.84f);
    EXPECT_FLOAT_EQ(m_Effects.MaxMarkerSize(), 307.2f);
    m_Effects.ShowObjectEffect(Object("0_centre"), CHogSceneEffects::kSelectMarker, false); // 100 x 40
    m_Effects.ShowObjectEffect(Object("2_small"), CHogSceneEffects::kSelectMarker, false);  // 20 x 20
    // The marker is square although the object is 100 x 40, and 210 lies between the two limits,
    // so neither clamp applies.
    EXPECT_FLOAT_EQ(Size("0_centre").x, 210.0f);
    EXPECT_FLOAT_EQ(Size("0_centre").y, 210.0f);
    // The 20 x 20 object would get a smaller marker, so it is raised to the minimum.
    EXPECT_FLOAT_EQ(Size("2_small").x, 99.84f);
    EXPECT_EQ(m_Effects.Lifetime(ShortString("0_centre")), CHogSceneEffects::kUntilRemoved);
    m_Effects.Update(100000);
    EXPECT_EQ(m_Effects.EffectCount(), 2u) << "markers stay until removed";
    m_Effects.RemoveObjectEffect(Object("0_centre"));
    EXPECT_EQ(m_Effects.FindClip(ShortString("0_centre")), nullptr);
}

TEST_F(HogEffects, FoundEffectScalesUpOnly)
{
    // The clip is 90 x 90: two thirds of it is 60.
    m_Effects.ShowObjectEffect(Object("2_small"), CHogSceneEffects::kFoundEffect, false);
    // 20 / 60 is below 1, so the scale stays at 1 and the clip keeps its 90.
    EXPECT_FLOAT_EQ(Size("2_small").x, 90.0f) << "a small object keeps the clip's scale";
    m_Effects.ShowObjectEffect(Object("0_centre"), CHogSceneEffects::kFoundEffect, true);
    // The object's larger side counts: 100 / 60 x 90 = 150.
    EXPECT_FLOAT_EQ(Size("0_centre").x, 150.0f) << "100 / 60 of it";
    EXPECT_EQ(m_Effects.FindClip(ShortString("0_centre"))->m_Id.View(), "hint_pair_object_fade_gold");
    // The lifetime equals the length of the gold clip, which the fixture makes 1000 ms long.
    EXPECT_EQ(m_Effects.Lifetime(ShortString("0_centre")), 1000);
    // At the part's scene position: the group's "object".
    m_Effects.ShowObjectEffect(Object("1_grp"), CHogSceneEffects::kFoundEffect, false);
    EXPECT_FLOAT_EQ(m_Effects.FindClip(ShortString("1_grp"))->m_Position.x, 1200.0f);
}

TEST_F(HogEffects, OneEffectPerNameAndTheGlowReplaces)
{
    qe::CSceneObject* centre = Object("0_centre");
    m_Effects.ShowObjectEffect(centre, CHogSceneEffects::kSelectMarker, false);
    const auto marker = m_Effects.FindClip(ShortString("0_centre"));
    m_Effects.ShowObjectEffect(centre, CHogSceneEffects::kFoundEffect, false);
    EXPECT_EQ(m_Effects.FindClip(ShortString("0_centre")), marker) << "a second effect changes nothing";
    EXPECT_EQ(m_Effects.Lifetime(ShortString("0_centre")), CHogSceneEffects::kUntilRemoved);

    // Unlike a second ShowObjectEffect, the glow takes over a name already in use. Its lifetime is
    // the 300 ms passed in, not the 500 ms of its clip.
    m_Effects.ShowMagnetGlow(centre, 300);
    const auto glow = m_Effects.FindClip(ShortString("0_centre"));
    EXPECT_NE(glow, marker);
    EXPECT_EQ(glow->m_Id.View(), "clip_magnet_glow");
    EXPECT_TRUE(m_Effects.IsFollowing(ShortString("0_centre")));
    // Moving the object does not move the clip by itself; the next Update carries the new position
    // over.
    centre->SetPosition(1300.0f, 800.0f);
    m_Effects.Update(100);
    EXPECT_FLOAT_EQ(glow->m_Position.x, 1300.0f) << "the glow follows its object";
    // 100 + 200 reaches the 300 ms exactly, which is enough to end the glow and the following with
    // it.
    m_Effects.Update(200);
    EXPECT_EQ(m_Effects.EffectCount(), 0u);
    EXPECT_FALSE(m_Effects.IsFollowing(ShortString("0_centre")));
}

TEST_F(HogEffects, ScorePopups)
{
    // Writes a pop-up as its clip id followed by each text it holds. A text object the clip lacks
    // is left out, while one that is present but empty shows as "text_combo= ", so the cases can
    // tell the two apart.
    auto texts = [](game::CPlayClipAction& popup)
    {
        std::string out;
        for (const char* name : {"text_score", "text_combo"})
            if (auto* text = dynamic_cast<ob::misc::anim::CTextObject*>(popup.Clip().FindObject(name)))
                out += std::string(name) + "=" + text->GetSourceText() + " ";
        return popup.Clip().m_Id.c_str() + std::string(": ") + out;
    };
    struct Case
    {
        int32_t combo;
        bool gold;
        const char* expected;
    };
    // Without gold, a combo of 1 takes the plain score clip and 3 the combo clip. Gold uses its
    // own clip for both combos, so at 1 the combo text is there but must be blank.
    const Case cases[] = {
        {1, false, "found_object_score: text_score=+10 "},
        {3, false, "found_object_combo: text_score=+10 text_combo=x3 "},
        {1, true, "found_object_combo_gold: text_score=+10 text_combo= "},
        {2, true, "found_object_combo_gold: text_score=+10 text_combo=x2 "},
    };
    for (const Case& c : cases)
    {
        m_Effects.ShowScorePopup(Object("0_centre"), 10, c.combo, c.gold);
        ASSERT_FALSE(m_Effects.Popups().empty());
        EXPECT_EQ(texts(*m_Effects.Popups().back()), c.expected);
    }
    EXPECT_FLOAT_EQ(m_Effects.Popups().front()->Clip().m_Position.x, 1024.0f);
    EXPECT_EQ(m_Log.Count("has no text object"), 0u);

    // A pop-up ends with its clip and leaves the list.
    ob::core::CTimeGroup* actions = ob::core::CTimeSystem::Instance().FindTimeGroup("qe_actions");
    ASSERT_NE(actions, nullptr);
    // The time group is reached through the process-wide time system, so its delta is saved here
    // and put back below. No ASSERT stands in between, as a failing one would return with the
    // changed value left behind.
    const int32_t delta = actions->m_Delta;
    // 700 ms is longer than the 600 ms pop-up clips, so one step carries them past their end.
    actions->m_Delta = 700;
    m_Effects.Update(700);
    // A second pass that adds no time; the list is expected to be empty only after it.
    m_Effects.Update(0);
    actions->m_Delta = delta;
    EXPECT_TRUE(m_Effects.Popups().empty());
}

TEST_F(HogEffects, PopupClipWithoutItsTextsIsLogged)
{
    // The world already registered this clip with its text, so that one is released before a
    // version without any text object takes the name.
    m_Clips.clips.ReleaseResource(ShortString("found_object_score"));
    m_Clips.Add("found_object_score", hog_test::OnceClip(600));
    m_Effects.ShowScorePopup(Object("0_centre"), 5, 1, false);
    EXPECT_EQ(m_Log.Count("has no text object 'text_score'"), 1u) << m_Log.Text();
    // The missing text costs only a log line; the pop-up is still shown.
    EXPECT_EQ(m_Effects.Popups().size(), 1u);
}

// Drawing needs the renderer fixture as base, so the scene world is a member here instead of
// coming from HogScene.
class HogEffectsDraw : public graphics_test::RendererTest
{
protected:
    hog_test::SceneWorld m_World;
};

TEST_F(HogEffectsDraw, ALifetimeRunOutRemovesTheEffectBeforeItIsDrawnAgain)
{
    CHogViewSingleScene view(ShortString("hogv"), false, {hog_test::kViewWidth, hog_test::kViewHeight});
    CHogSceneEffects effects(&view, 768.0f);
    effects.ShowObjectEffect(view.GetScene()->FindObject(ShortString("0_centre")),
                             CHogSceneEffects::kFoundEffect, false);
    // One millisecond short of the 1000 ms clip, the effect must still be there.
    effects.Update(999);
    EXPECT_EQ(effects.EffectCount(), 1u);
    // A step far beyond the lifetime removes the effect within Update itself, so the Draw below
    // has nothing left to put out.
    effects.Update(5000);
    EXPECT_EQ(effects.EffectCount(), 0u);
    Begin();
    effects.Draw(*m_Renderer, view.GetCamera());
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(HogEffectsDraw, MissingFoundClipMeasuresZero)
{
    // The time is measured from the registered clip, so releasing it leaves nothing to measure and
    // the answer is 0.
    m_World.m_Clips.clips.ReleaseResource(ShortString("hint_pair_object_fade"));
    CHogSceneEffects effects(nullptr, 768.0f);
    EXPECT_EQ(CHogSceneEffects::FoundEffectTime(), 0);
}

// 2 x 2 pixels of assorted colours and alphas; the silhouette keeps each alpha and turns white.
TEST_F(HogEffectsDraw, SilhouetteIsWhiteWithTheSourceAlpha)
{
    // No source image gives no silhouette instead of a failure.
    EXPECT_EQ(game::MakeSilhouetteImage(nullptr), nullptr);
    Begin();
    auto* surface = new ob::graphics::CSurface(2, 2, 0);
    ASSERT_EQ(surface->CreateTexture(), 0u);
    // Alphas FF, 80, 00 and 3C: opaque, two partial, and one fully transparent that must not
    // become visible.
    const uint32_t pixels[4] = {0xFF123456u, 0x80000000u, 0x00FFFFFFu, 0x3CABCDEFu};
    ASSERT_TRUE(surface->UploadPixels(pixels));
    // Dropped so that the source starts without a pixel copy; the check below then shows that
    // MakeSilhouetteImage leaves none behind.
    surface->FreePixelCopy();
    ob::graphics::CTexture source(surface, nullptr, nullptr);

    std::shared_ptr<ob::graphics::CTexture> silhouette = game::MakeSilhouetteImage(&source);
    ASSERT_NE(silhouette, nullptr);
    EXPECT_FALSE(source.m_Surface->m_Pixels) << "the source's copy made for the read is freed";
    ob::graphics::CSurface* made = silhouette->m_Surface;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_Width, 2);
    // ReadPixels needs the copy allocated first, as the finished silhouette is read back from its
    // texture.
    made->AllocatePixelCopy();
    made->ReadPixels();
    ASSERT_TRUE(made->m_Pixels);
    // The top byte is kept and the rest set to white: 0x80000000 becomes 0x80FFFFFF, and
    // 0x3CABCDEF becomes 0x3CFFFFFF.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(made->m_Pixels[i], (pixels[i] & 0xFF000000u) | 0x00FFFFFFu) << i;
}

} // namespace
