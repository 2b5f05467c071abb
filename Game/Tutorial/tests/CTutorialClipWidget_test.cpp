/*
 * Walks a three-clip lesson through fade-in, tap, fade-out and the step to the next clip, and
 * checks that the finish callback runs once, after the third.
 */
#include "Game/Tutorial/CTutorialClipWidget.h"

#include "engine/gui/CWindow.h"

#include <gtest/gtest.h>

namespace
{

TEST(TutorialClipWidget, ThreeClipsTakeThreeTapsOnceFadedIn)
{
    ob::misc::CRefPtr<ob::gui::CWindow> window(new ob::gui::CWindow());
    ob::misc::CRefPtr<game::CTutorialClipWidget> clips(new game::CTutorialClipWidget(*window));
    clips->AddClip("tutorial_combo01", {100.0f, 50.0f});
    clips->AddClip("tutorial_combo02_3", {30.0f, 40.0f});
    clips->AddClip("tutorial_combo03", {60.0f, 60.0f});
    int done = 0;
    clips->Start([&] { ++done; });
    EXPECT_EQ(clips->GetIndex(), 0);
    EXPECT_EQ(window->GetChildren().size(), 1u);
    EXPECT_EQ(clips->GetColor().a, 0);

    for (int shown = 0; shown < 3; ++shown)
    {
        // Not fully shown: a tap does not dismiss it.
        clips->Fade(100);
        // Fade-in takes 150, so after 100 the alpha is 100 * 255 / 150 = 170.
        EXPECT_EQ(clips->GetColor().a, 100 * 255 / 150);
        clips->OnTap({0, 0}, false);
        EXPECT_FALSE(clips->IsClosing());
        clips->Fade(100);
        // The sum would be 200, but the fade stops at 150.
        EXPECT_EQ(clips->GetFade(), 150);
        clips->OnTap({0, 0}, false);
        EXPECT_TRUE(clips->IsClosing());
        clips->Fade(100);
        // Closing runs back from 150 to 50, so the clip stays current; the next call reaches zero
        // and moves on.
        EXPECT_EQ(clips->GetIndex(), shown);
        clips->Fade(100);
        EXPECT_EQ(done, shown == 2 ? 1 : 0);
    }
    EXPECT_EQ(clips->GetIndex(), 3);
    EXPECT_TRUE(clips->HasFlags(ob::gui::kWidgetPendingRemoval));
}

} // namespace
