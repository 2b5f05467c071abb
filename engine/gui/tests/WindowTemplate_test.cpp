// Windows and buttons read from templates with real images and labels: the window background and
// its tile steps, the tool-tip label and background, the button's strip frames and label.

#include "GuiTestSupport.h"
#include "WidgetTestSupport.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CToolTipHelperWidget.h"
#include "engine/gui/CWindow.h"

#include <gtest/gtest.h>

using namespace ob;
using namespace ob::gui;

namespace
{

// Replaces both sound players with ones that answer 0, so no audio manager is needed, and shelves
// three images whose sizes the expected numbers come from: "bg" is 60 by 60, "strip" 90 by 30 and
// "tipbg" 30 by 30.
class Templated : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CWindow::SetSoundPlayer([](const ShortString&) { return 0; });
        CButtonWidget::SetSoundPlayer([](const ShortString&) { return 0; });
        images.Add("bg", 60, 60);
        images.Add("strip", 90, 30);
        images.Add("tipbg", 30, 30);
    }
    void TearDown() override
    {
        // The players are set on the classes, not on one widget, so they would stay in place for
        // later tests if they were not taken back here.
        CWindow::SetSoundPlayer(nullptr);
        CButtonWidget::SetSoundPlayer(nullptr);
    }
    widget_test::ImageShelf images;
};

TEST_F(Templated, WindowBackgroundGivesTheSizeAndTheTileSteps)
{
    gui_test::Document templates("<GUITemplates><window_template id='w' background='bg' tile_step_x='10'/>"
                                 "</GUITemplates>");
    gui_test::Document element("<window window_template='w'/>");
    auto w = misc::MakeRef<CWindow>();
    w->ReadTemplate(element.Element(), templates.Element());
    ASSERT_TRUE(w->GetBackground());
    EXPECT_STREQ(w->GetBackground()->GetName().c_str(), "__ob_window_background");
    EXPECT_EQ(w->GetSize().x, 60.0f);
    EXPECT_EQ(w->GetNaturalSize().y, 60.0f);
    // Width snaps to the background's 60 plus whole steps of 10. The requested 105 lies four and a
    // half steps past 60 and lands on five, 60 + 50 = 110. The template gives no vertical step, so
    // the height of 70 is kept as asked.
    w->SetSize(105.0f, 70.0f);
    EXPECT_EQ(w->GetSize().x, 110.0f);
    EXPECT_EQ(w->GetSize().y, 70.0f);
    EXPECT_EQ(w->GetBackground()->GetSize().x, 110.0f) << "anchored to every edge";

    std::vector<ShortString> names;
    w->SetSounds("open", "");
    // The return value is not the number of names found: it is 0 here while three names are added
    // to the vector. The empty close sound adds no entry.
    EXPECT_EQ(w->CollectDependencies(names, ShortString()), 0u);
    // The background, the sounds, then the children (the background again, as a child).
    ASSERT_EQ(names.size(), 3u);
    EXPECT_STREQ(names[0].c_str(), "bg");
    EXPECT_STREQ(names[1].c_str(), "open");
    EXPECT_STREQ(names[2].c_str(), "bg");
}

TEST_F(Templated, ToolTipLabelFromTheTemplateShowsTheHelpersText)
{
    widget_test::FontsFixture fonts;
    gui_test::Document templates("<GUITemplates><label_template id='tip' font='test_font'/>"
                                 "<window_template id='w' label_template='tip' tool_tip_background='tipbg'>"
                                 "<tool_tip_background_insets left='-5' right='-5' top='-2' "
                                 "bottom='-2'/></window_template></GUITemplates>");
    gui_test::Document element("<window window_template='w'/>");
    auto w = misc::MakeRef<CWindow>();
    w->ReadTemplate(element.Element(), templates.Element());
    w->SetSize(1000.0f, 600.0f);
    auto label = dynamic_cast<CLabelWidget*>(w->GetToolTipLabel().get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetFlags(), kWidgetHidden);

    w->ShowToolTip({500, 100}, u"abcd");
    EXPECT_EQ(label->GetText(), u"abcd");
    EXPECT_FALSE(label->HasFlags(kWidgetHidden));
    EXPECT_EQ(label->GetSize().x, 40.0f);
    // The four characters measure 40, and the label is centred on the pointer: 500 - 40 / 2 = 480.
    EXPECT_EQ(label->GetPosition().x, 480.0f);
    // The background box is 10 wider than the label: at the left edge it starts at 0.
    w->ShowToolTip({0, 100}, u"abcd");
    // Centring on 0 would put the label at -20. The box is held at 0 instead, and its left inset
    // of -5 leaves the label 5 further in.
    EXPECT_EQ(label->GetPosition().x, 5.0f);
    w->UpdateTree();
    w->HideToolTip();
    EXPECT_EQ(label->GetFlags(), kWidgetHidden);
}

TEST_F(Templated, ButtonCutsItsStripByTheMaskAndMakesItsLabel)
{
    widget_test::FontsFixture fonts;
    // The two letters of 'np' divide the 90 pixel strip into two frames of 45, which is also the
    // button's natural width.
    gui_test::Document templates("<GUITemplates><label_template id='l' font='test_font'/>"
                                 "<button_template id='b' image='strip' states_mask='np' label_template='l'/>"
                                 "<button_template id='plain' image='strip' states_mask=''/>"
                                 "<button_template id='none' image='nothing'/></GUITemplates>");
    gui_test::Document element("<b button_template='b' text='ab'/>");
    auto b = misc::MakeRef<CButtonWidget>(graphics::CImage(), WidgetPtr(), ShortString(), 0, 0u);
    b->ReadTemplate(element.Element(), templates.Element());
    EXPECT_EQ(b->GetNaturalSize().x, 45.0f);
    EXPECT_EQ(b->GetSize().x, 45.0f);
    // The left edge of the frame each state index shows. Index 2 takes the second frame, at 45,
    // and the other three share the first frame, at 0.
    const int32_t expected[4] = {0, 0, 45, 0};
    for (int i = 0; i < 4; ++i)
    {
        auto* image = dynamic_cast<CImageWidget*>(b->GetStateImage(i).get());
        ASSERT_NE(image, nullptr) << i;
        const graphics::SourceRect* rect = image->GetImage().GetSourceRect();
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->x, expected[i]) << i;
        EXPECT_EQ(rect->width, 45) << i;
    }
    auto* label = dynamic_cast<CLabelWidget*>(b->GetLabel().get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), u"ab");
    // The label is stretched to the button's width of 45. It does not keep the width of its two
    // characters, which would be narrower.
    EXPECT_EQ(label->GetSize().x, 45.0f);

    gui_test::Document plainElement("<b button_template='plain' text='ignored'/>");
    auto plain = misc::MakeRef<CButtonWidget>(graphics::CImage(), WidgetPtr(), ShortString(), 0, 0u);
    plain->ReadTemplate(plainElement.Element(), templates.Element());
    EXPECT_EQ(plain->GetNaturalSize().x, 90.0f) << "an empty mask is one frame";
    // The 'plain' template names no label template, so the text attribute has nothing to appear in
    // and no label is made.
    EXPECT_FALSE(plain->GetLabel());

    gui_test::Document noneElement("<b button_template='none'/>");
    auto none = misc::MakeRef<CButtonWidget>(graphics::CImage(), WidgetPtr(), ShortString(), 0, 0u);
    none->ReadTemplate(noneElement.Element(), templates.Element());
    // The image name 'nothing' is not on the shelf. Reading the template still succeeds, but the
    // state image stays null, so callers must check it before use.
    EXPECT_FALSE(none->GetStateImage(0));
}

TEST_F(Templated, UseAlphaMissesOverATransparentPixelOfTheNormalImage)
{
    gui_test::Document templates("<GUITemplates><button_template id='b' image='strip' states_mask='n' "
                                 "use_alpha='true'/></GUITemplates>");
    gui_test::Document element("<b button_template='b'/>");
    auto b = misc::MakeRef<CButtonWidget>(graphics::CImage(), WidgetPtr(), ShortString(), 0, 0u);
    b->ReadTemplate(element.Element(), templates.Element());
    auto* normal = dynamic_cast<CImageWidget*>(b->GetStateImage(0).get());
    ASSERT_NE(normal, nullptr);
    const graphics::CTexture* texture = normal->GetImage().Resource().get();
    ASSERT_NE(texture, nullptr);
    // No alpha mask covers the image: the button reads the pixel copy (transparent but one pixel).
    ASSERT_TRUE(texture->m_Surface->AllocatePixelCopy());
    // One pixel of the copy is made opaque, so the hit at (5, 5) and the miss at its neighbour (6,
    // 5) can differ only through the pixel data, as both points lie inside the button.
    uint32_t* opaque = texture->GetPixel(5, 5, 0);
    ASSERT_NE(opaque, nullptr);
    *opaque = 0xFF102030u;
    EXPECT_TRUE(b->HitTest({5, 5}));
    EXPECT_FALSE(b->HitTest({6, 5}));
    EXPECT_FALSE(b->HitTest({95, 5})) << "outside the button";
}

} // namespace
