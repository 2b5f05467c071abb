// The progress bar: its parts, the fill's width and image rectangle, template sizing, resizing and
// deep cloning.

#include "engine/gui/CProgressBarWidget.h"
#include "engine/gui/PartNames.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "engine/gui/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <boost/pointer_cast.hpp>

namespace
{

using namespace ob::gui;
using ob::ShortString;
using ob::core::CSettingsGroup;
using ob::misc::CRefPtr;
using widget_test::Attributes;

// The fixture gives the bar a frame image of 30 x 10 and a fill image of 120 x 12. The sizes
// differ on purpose for the checks: a bar that took its size from the frame would be caught by the
// template test.
class ProgressBar : public ::testing::Test
{
protected:
    // Registration is needed by the test that makes its bar by type name; a bar constructed
    // directly does without it.
    void SetUp() override
    {
        m_Shelf.Add("frame", 30, 10);
        m_Shelf.Add("fill", 120, 12);
        RegisterWidgetTypes();
    }
    // The fill has two widths: partWidth is the widget's, w that of the rectangle its image is
    // drawn into. At progress 0.5 on a 200 wide bar they are 100 and 200, so the picture is cut
    // off at the part's edge rather than squeezed. The height is the same for both.
    static void ExpectFill(const CProgressBarWidget& bar, float partWidth, float w, float h)
    {
        const ImageWidgetPtr& fill = bar.GetFillImage();
        // A failed assertion leaves only this helper; the calling test goes on to its next step.
        ASSERT_TRUE(fill);
        EXPECT_FLOAT_EQ(fill->GetSize().x, partWidth);
        EXPECT_FLOAT_EQ(fill->GetSize().y, h);
        const ob::graphics::FloatRect& r = fill->GetImage().m_DestRect;
        EXPECT_FLOAT_EQ(r.x, 0.0f);
        EXPECT_FLOAT_EQ(r.y, 0.0f);
        EXPECT_FLOAT_EQ(r.width, w);
        EXPECT_FLOAT_EQ(r.height, h);
    }
    widget_test::ImageShelf m_Shelf;
};

// The steps share one bar, so each starts from the size and progress the step before left.
TEST_F(ProgressBar, PartsAndFill)
{
    CProgressBarWidget bar(ShortString("bar"));
    // The count is asserted because both children are indexed below.
    ASSERT_EQ(bar.GetChildren().size(), 2u);
    // The fill is in front of the frame (drawn over it), clipped, and no template renames either.
    EXPECT_EQ(bar.GetChildren()[0], bar.GetFillImage());
    EXPECT_EQ(bar.GetChildren()[1], bar.GetFrameImage());
    EXPECT_EQ(bar.GetFillImage()->GetName().View(), parts::kProgressBarProgress.View());
    EXPECT_EQ(bar.GetFrameImage()->GetName().View(), parts::kProgressBarFrame.View());
    // The fill clips because its image stays as wide as the bar while the part narrows; the frame
    // has the full width at any progress.
    EXPECT_TRUE(bar.GetFillImage()->HasFlags(kWidgetClipChildren));
    EXPECT_FALSE(bar.GetFrameImage()->HasFlags(kWidgetClipChildren));
    EXPECT_FALSE(bar.GetFillImage()->GetTemplateIdApplies());
    EXPECT_FALSE(bar.GetFrameImage()->GetTemplateIdApplies());

    bar.SetImages(ob::graphics::CImage(ShortString("frame")), ob::graphics::CImage(ShortString("fill")));
    EXPECT_TRUE(bar.GetFrameImage()->GetImage().m_Flags & ob::graphics::CImage::kFlagTiled);
    EXPECT_TRUE(bar.GetFillImage()->GetImage().m_Flags & ob::graphics::CImage::kFlagTiled);
    bar.SetSize(200, 20);
    bar.SetProgress(0.5f);
    ExpectFill(bar, 100, 200, 20);
    EXPECT_FLOAT_EQ(bar.GetFrameImage()->GetSize().x, 200.0f);
    EXPECT_FLOAT_EQ(bar.GetFrameImage()->GetImage().m_DestRect.width, 200.0f);
    // At zero the part is 0 wide but stays in place, and its image rectangle keeps the full 200.
    bar.SetProgress(0.0f);
    ExpectFill(bar, 0, 200, 20);
    bar.SetProgress(1.0f);
    ExpectFill(bar, 200, 200, 20);
    // A resize keeps the progress: the fill follows.
    bar.SetProgress(0.25f);
    // 0.25 of 400 is again 100, so it is the rectangle's width of 400 and the height of 30 that
    // show the resize reached the fill.
    bar.SetSize(400, 30);
    ExpectFill(bar, 100, 400, 30);
    EXPECT_FLOAT_EQ(bar.GetFrameImage()->GetSize().y, 30.0f);

    std::vector<ShortString> names;
    EXPECT_EQ(bar.CollectDependencies(names, ShortString()), 0u);
    ASSERT_GE(names.size(), 2u);
    // The frame's image is named first, although the fill is the first child: the names do not
    // follow the order of the children.
    EXPECT_EQ(names[0].View(), "frame");
    EXPECT_EQ(names[1].View(), "fill");
}

TEST_F(ProgressBar, TemplateSizeAndDeepClone)
{
    CRefPtr<CWidget> made(WidgetTypeRegistry::Instance().CreateObject(ShortString("progress_bar_widget")));
    auto bar = boost::dynamic_pointer_cast<CProgressBarWidget>(made);
    ASSERT_TRUE(bar);
    // The templates group stays empty, so what the bar reads comes from the element's own
    // attributes.
    CSettingsGroup element, templates;
    bar->ReadTemplate(Attributes(element, {{"id", "renamed"}, {"frame", "frame"}, {"progress", "fill"}}),
                      templates);
    // No size in the template: the fill image's.
    EXPECT_FLOAT_EQ(bar->GetSize().x, 120.0f);
    EXPECT_FLOAT_EQ(bar->GetSize().y, 12.0f);
    EXPECT_EQ(bar->GetName().View(), "renamed");
    bar->SetProgress(0.75f);
    // 0.75 of the 120 taken from the image is 90.
    ExpectFill(*bar, 90, 120, 12);

    CSettingsGroup sizedElement;
    CProgressBarWidget sized;
    // An explicit width and height win over the fill image's 120 x 12.
    sized.ReadTemplate(Attributes(sizedElement, {{"width", "60"}, {"height", "8"}, {"progress", "fill"}}),
                       templates);
    EXPECT_FLOAT_EQ(sized.GetSize().x, 60.0f);
    EXPECT_FLOAT_EQ(sized.GetSize().y, 8.0f);

    CRefPtr<CBaseWidget> copy = bar->DeepClone();
    // The raw pointer is valid only while copy holds the clone.
    auto* clone = dynamic_cast<CProgressBarWidget*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_FLOAT_EQ(clone->GetProgress(), 0.75f);
    ASSERT_TRUE(clone->GetFillImage());
    ASSERT_TRUE(clone->GetFrameImage());
    EXPECT_NE(clone->GetFillImage(), bar->GetFillImage());
    EXPECT_EQ(clone->GetFillImage()->GetParent(), clone);
    EXPECT_EQ(clone->GetFrameImage()->GetParent(), clone);
    // A count above two would mean the clone held copied parts besides those it was built with.
    EXPECT_EQ(clone->GetChildren().size(), 2u);
    // The clone's parts are its own: moving it moves only them.
    clone->SetProgress(0.5f);
    ExpectFill(*clone, 60, 120, 12);
    ExpectFill(*bar, 90, 120, 12);
}

} // namespace
