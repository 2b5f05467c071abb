// The decor place: its states, clips and log lines, previews and buttons, the bubble and the icon
// flight.

#include "DecorFixture.h"

#include "qe/SceneObjects.h"

namespace decor_test
{
namespace
{

// A child that does not exist counts as not visible, so an EXPECT_FALSE on this also passes for a
// misspelt name.
bool Visible(const game::CDecorPlace& place, const char* child)
{
    const qe::CSceneObject* object = place.FindChild(ob::ShortString(child));
    return object != nullptr && !object->IsHidden();
}

// The 100 x 40 size matters: half of it, 50 and 20, is what the position checks subtract to centre
// the buttons.
ob::gui::WidgetPtr MakeButtons(game::CDecorPlace&)
{
    ob::gui::WidgetPtr buttons(new ob::gui::CWidget(ob::ShortString("decor_place_buttons_widget"), 0, 0u));
    buttons->SetSize(100, 40);
    return buttons;
}

// The factory is static on CDecorPlace, so it is set for each test and cleared again afterwards.
class DecorPlaceTest : public DecorTest
{
protected:
    DecorPlaceTest() { game::CDecorPlace::SetButtonsFactory(&MakeButtons); }
    ~DecorPlaceTest() override { game::CDecorPlace::SetButtonsFactory(nullptr); }
};

// The numbered log lines mark how far a call got. A repeated Show or Hide logs step 1 again and
// stops, so the count of step 1 reaches 2 while the later steps stay at 1.
TEST_F(DecorPlaceTest, ShowAndHideWriteTheirStepsAndRepeatOnlyTheFirstLine)
{
    Start();
    game::CDecorPlace& place = *PlaceObject("fountain_square");
    place.Show(false);
    EXPECT_EQ(place.GetState(), game::CDecorPlace::kShown);
    EXPECT_TRUE(Visible(place, "start"));
    EXPECT_TRUE(Visible(place, "idle"));
    EXPECT_TRUE(Visible(place, "back_1"));
    place.Show(true);
    EXPECT_EQ(Logged("show 1"), 2u);
    EXPECT_EQ(Logged("show 2"), 1u);
    EXPECT_EQ(Logged("show 4"), 1u);
    Run(500);
    EXPECT_FALSE(Visible(place, "start")) << "the start clip ends";
    EXPECT_EQ(Logged("OnClipStartShown"), 1u);

    // Hiding switches the state at once, although the end clip still has to play; only its
    // visibility lasts until the clip is over.
    place.Hide(false);
    EXPECT_EQ(place.GetState(), game::CDecorPlace::kEmpty);
    EXPECT_TRUE(Visible(place, "end"));
    EXPECT_FALSE(Visible(place, "idle"));
    place.Hide(true);
    EXPECT_EQ(Logged("hide 1"), 2u);
    EXPECT_EQ(Logged("hide 2"), 1u);
    Run(500);
    EXPECT_FALSE(Visible(place, "end"));
    EXPECT_EQ(Logged("OnClipEndShown"), 1u);
}

// statue_square is the one place built without back_1 and back_2. The sequence goes through show,
// preview, hide and show again, so each step meets the absent children.
TEST_F(DecorPlaceTest, APlaceWithoutBacksWorks)
{
    Start();
    game::CDecorPlace& place = *PlaceObject("statue_square");
    place.Show(true);
    place.ShowPreview(game::CDecorPlace::kPreviewUsed);
    place.HidePreview();
    place.Show(false);
    Run(500);
    EXPECT_EQ(place.GetState(), game::CDecorPlace::kShown);
    EXPECT_TRUE(Visible(place, "idle"));
}

TEST_F(DecorPlaceTest, APreviewFadesTheDecorOutShowsButtonsAndTakesNoTap)
{
    // Saved before Start, so the place already shows its decor when the preview opens.
    Own("decor_fountain", "square");
    Start();
    game::CDecorPlace& place = *PlaceObject("fountain_square");
    // Scale 0.5 with offset 100, 50 puts the area's centre at 355, 305 on screen.
    m_World.m_Screen->m_Camera = {0.5f, 100, 50};
    place.ShowPreview(game::CDecorPlace::kPreviewUsed);
    EXPECT_EQ(Logged("ShowPreview 3"), 1u) << "fading the shown decor out first";
    EXPECT_TRUE(Visible(place, "preview_used"));
    ASSERT_TRUE(place.GetButtons());
    EXPECT_EQ(place.GetButtons()->GetParent(), m_DecorScreen->m_Window.get());
    // Centred on the area at (510, 510): int(510 x 0.5 + 100) - 50, int(510 x 0.5 + 50) - 20.
    EXPECT_EQ(place.GetButtons()->GetPosition().x, 305.0f);
    EXPECT_EQ(place.GetButtons()->GetPosition().y, 285.0f);
    // At scale 1 without offset the centre is at 510, and 510 - 50 gives 460. The buttons move
    // only once a frame has run.
    m_World.m_Screen->m_Camera = {1.0f, 0, 0};
    Frame();
    EXPECT_EQ(place.GetButtons()->GetPosition().x, 460.0f) << "the buttons follow the camera";

    // Asking for another kind does not switch a running preview: step 1 is logged again, step 2 is
    // not, and preview_used remains the clip on show.
    place.ShowPreview(game::CDecorPlace::kPreviewEnable);
    EXPECT_EQ(Logged("ShowPreview 1"), 2u);
    EXPECT_EQ(Logged("ShowPreview 2"), 1u) << "already previewing: nothing";
    EXPECT_FALSE(place.OnClick({0, 0}));

    // Keeps a reference of its own, because HidePreview makes the place let go of the buttons and
    // the removal flag is checked after that.
    const ob::gui::WidgetPtr buttons = place.GetButtons();
    place.HidePreview();
    EXPECT_FALSE(place.GetButtons());
    EXPECT_TRUE(buttons->HasFlags(ob::gui::kWidgetPendingRemoval));
    EXPECT_TRUE(Visible(place, "preview_used")) << "still fading out";
    place.Show(true);
    EXPECT_FALSE(place.OnClick({0, 0})) << "nor while the preview fades";
    // The preview's fade is over within 200, well before the 400 of the clips themselves.
    Run(200);
    EXPECT_FALSE(Visible(place, "preview_used"));
    EXPECT_EQ(Logged("OnClipPreviewHidden 2"), 1u);
}

// Decor mode is read here from the map's screen in m_World, not from the m_DecorMode field of the
// recording decor screen. It is set before Show, which then starts the bubble; a preview ends it.
TEST_F(DecorPlaceTest, TheBubbleFollowsDecorMode)
{
    Start();
    game::CDecorPlace& place = *PlaceObject("fountain_square");
    m_World.m_Screen->m_DecorMode = true;
    place.Show(true);
    EXPECT_TRUE(place.IsBubbleShown());
    EXPECT_TRUE(Visible(place, "bubble_start"));
    // Past the 400 of bubble_start, the loop takes over.
    Run(500);
    EXPECT_FALSE(Visible(place, "bubble_start"));
    EXPECT_TRUE(Visible(place, "bubble_loop"));
    place.ShowPreview(game::CDecorPlace::kPreviewEnable);
    EXPECT_FALSE(place.IsBubbleShown());
    EXPECT_TRUE(Visible(place, "bubble_end"));
    EXPECT_FALSE(Visible(place, "bubble_loop"));
}

// While one icon is in the air, a second request starts no new flight but still calls its
// completion, so a caller waiting on it is not left hanging. The first completion runs only on
// landing.
TEST_F(DecorPlaceTest, ASecondFlightRunsItsCompletionAtOnce)
{
    Start();
    game::CDecorPlace& place = *PlaceObject("fountain_garden");
    ob::gui::WidgetPtr parent(new ob::gui::CWidget(ob::ShortString("panel"), 0, 0u));
    // The icon sits at 5, 5 inside this parent, so its place on screen is 25, 35, where the copy
    // must start.
    parent->SetPosition(20, 30);
    ob::gui::WidgetPtr icon(new ob::gui::CImageWidget(ob::ShortString("icon")));
    parent->AddChild(icon);
    icon->SetPosition(5, 5);
    icon->SetSize(80, 40);
    int first = 0;
    int second = 0;
    place.FlyIcon(icon, [&] { ++first; });
    place.FlyIcon(icon, [&] { ++second; });
    EXPECT_EQ(second, 1) << "not dropped";
    EXPECT_EQ(first, 0);
    // One child shows that the second call made no copy.
    ASSERT_EQ(m_DecorScreen->m_Window->GetChildren().size(), 1u);
    const ob::gui::WidgetPtr copy = m_DecorScreen->m_Window->GetChildren()[0];
    EXPECT_EQ(copy->GetPosition().x, 25.0f) << "from the icon's place on screen";
    EXPECT_EQ(copy->GetPosition().y, 35.0f);
    // Input is off for the length of the flight and back on after landing.
    EXPECT_TRUE(m_DecorScreen->m_InputOff);
    Run(600);
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(m_DecorScreen->m_InputOff);
    // Landed centred on the area (1510, 510) at half size: 1510 - 80 x 0.25, 510 - 40 x 0.25.
    EXPECT_EQ(copy->GetPosition().x, 1490.0f);
    EXPECT_EQ(copy->GetPosition().y, 500.0f);
    EXPECT_TRUE(copy->HasFlags(ob::gui::kWidgetPendingRemoval));
}

} // namespace
} // namespace decor_test
