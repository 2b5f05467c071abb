// The windows' effect settings: read from the document, 0 for what is missing or no number, copied
// by every window, and a template's own "parent_alpha" for that window only.

#include "WindowFixture.h"

#include "Game/Windows/Base/GuiEffectSettings.h"

#include <gtest/gtest.h>

namespace
{

// Parses small XML strings into a settings group, reads the GUI effect settings from it and checks
// each field, then checks how windows take those values over. Read supplies the XML declaration,
// and a text that does not parse fails the test without stopping it. The window tests set the
// process-wide values first and build windows after.
game::GuiEffectSettings Read(const std::string& xml)
{
    ob::core::CSettingsGroup root;
    const std::string text = "<?xml version=\"1.0\"?>" + xml;
    EXPECT_TRUE(root.ReadXml(text.data(), text.size())) << xml;
    return game::ReadGuiEffectSettings(root);
}

TEST(EffectSettingsTest, MissingPartsAndBadNumbersReadAsZero)
{
    testing_support::TempDir dir;
    // The log file lies in dir, so dir is declared first and outlives the capture. The capture has
    // to exist before the reads whose messages are counted below.
    testing_support::LogCapture log{dir / "test.oblog"};
    const game::GuiEffectSettings all =
        Read(R"(<gui_effects><dialog_window_effect max_scale="1.25" stretch_time="200" stretched_pause="5"
                 shrink_time="6" alpha_time="150" hide_time="7" transition_time="400" parent_alpha="180"/>
                 </gui_effects>)");
    EXPECT_FLOAT_EQ(all.maxScale, 1.25f);
    EXPECT_EQ(all.stretchTime, 200);
    EXPECT_EQ(all.stretchedPause, 5);
    EXPECT_EQ(all.shrinkTime, 6);
    EXPECT_EQ(all.alphaTime, 150);
    EXPECT_EQ(all.hideTime, 7);
    EXPECT_EQ(all.transitionTime, 400);
    EXPECT_EQ(all.parentAlpha, 180);

    EXPECT_EQ(Read("<gui_effects/>").alphaTime, 0);
    EXPECT_EQ(Read("<other><dialog_window_effect alpha_time=\"5\"/></other>").alphaTime, 0);
    EXPECT_EQ(Read("<gui_effects><x><dialog_window_effect alpha_time=\"5\"/></x></gui_effects>").alphaTime, 0)
        << "not searched deeper";
    // One bad attribute must not spoil its neighbours: "fast" and the empty text read as 0, the
    // absent transition_time too, while hide_time still gives 9.
    const game::GuiEffectSettings partial = Read(
        R"(<gui_effects><dialog_window_effect alpha_time="fast" stretch_time="" hide_time="9"/></gui_effects>)");
    EXPECT_EQ(partial.alphaTime, 0);
    EXPECT_EQ(partial.stretchTime, 0);
    EXPECT_EQ(partial.transitionTime, 0);
    EXPECT_EQ(partial.hideTime, 9);
    EXPECT_EQ(log.Count("fast"), 1u) << log.Text();
}

class EffectCopiesTest : public window_test::WindowFixture
{
};

TEST_F(EffectCopiesTest, EveryWindowCopiesTheValuesAndATemplateMayDimDifferently)
{
    // Set before the windows are built, since each takes its copy then.
    UseSettings({.alphaTime = 30, .transitionTime = 40, .parentAlpha = 90});
    window_test::TestWindow plain("plain");
    window_test::TestWindow own("own", {{"parent_alpha", "150"}});
    EXPECT_EQ(plain.GetParentAlpha(), 90);
    EXPECT_EQ(own.GetParentAlpha(), 150);
    EXPECT_EQ(own.GetEffectSettings().transitionTime, 40);
    EXPECT_EQ(game::GetGuiEffectSettings().parentAlpha, 90) << "the process-wide values stay";
}

} // namespace
