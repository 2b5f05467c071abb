// Tiling an image widget and fitting a label's box: the layout box grows to the content, never shrinks.

#include "Game/Windows/Common/WidgetHelpers.h"

#include "engine/gui/CImageWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CLayoutBox.h"
#include "engine/gui/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace game;
using ob::ShortString;
using ob::gui::CBaseWidget;
using ob::gui::CWidget;

namespace
{

// A widget made here gets its layout box explicitly, since the helpers under test read and raise
// the box's minimum size. The widget shares ownership of the box, and the box is built with a
// plain pointer to the widget.
template <typename W> void GiveBox(W& widget)
{
    widget.SetLayoutBox(std::make_shared<CBaseWidget::CLayoutBox>(&widget));
}

// The tile is 64 by 32 and the widget 40 by 100. The width grows from 40 to 64, the height stays
// at 100 because it already exceeds 32, and the box's minimum becomes the tile size itself.
TEST(WidgetFittingTest, TileImageToBoxGrowsOnlyTheSmallerAxis)
{
    widget_test::ImageShelf shelf;
    shelf.Add("tile", 64, 32);
    auto root = ob::misc::MakeRef<CWidget>(ShortString("root"), 0, 0u);
    auto image = ob::misc::MakeRef<ob::gui::CImageWidget>(ShortString("bg"));
    image->SetImage(ShortString("tile"));
    image->SetSize(40.0f, 100.0f);
    GiveBox(*image);
    root->AddChild(image);

    TileImageToBox(*root, "bg");
    EXPECT_EQ(image->GetImage().m_Flags, ob::graphics::CImage::kFlagTiled);
    EXPECT_FLOAT_EQ(image->GetSize().x, 64.0f);
    EXPECT_FLOAT_EQ(image->GetSize().y, 100.0f);
    EXPECT_FLOAT_EQ(image->GetLayoutBox()->GetMinSize().x, 64.0f);
    EXPECT_FLOAT_EQ(image->GetLayoutBox()->GetMinSize().y, 32.0f);
}

TEST(WidgetFittingTest, FitLabelBoxToTextGrowsTheLabelAndItsHolder)
{
    widget_test::TestFont font;
    auto root = ob::misc::MakeRef<CWidget>(ShortString("root"), 0, 0u);
    auto holder = ob::misc::MakeRef<CWidget>(ShortString("title_image"), 0, 0u);
    auto label = ob::misc::MakeRef<ob::gui::CLabelWidget>(font.m_Font, ob::WString(), ShortString("title"));
    label->SetSize(1.0f, 1.0f);
    label->SetText(u"abcdefghij");
    GiveBox(*holder);
    GiveBox(*label);
    holder->AddChild(label);
    // Nesting the widgets and nesting their layout boxes are separate steps; the holder can grow
    // with the label only through the box link.
    holder->GetLayoutBox()->AddChildBox(label->GetLayoutBox());
    root->AddChild(holder);

    const ob::misc::FloatVector natural = label->GetNaturalSize();
    // Guards the test itself: the label starts 1 wide, so a narrower text would let the checks
    // pass without any growth.
    ASSERT_GT(natural.x, 1.0f);
    // The name given is that of the holder; the label is found inside it.
    FitLabelBoxToText(*root, "title_image");
    EXPECT_FLOAT_EQ(label->GetSize().x, natural.x);
    EXPECT_GE(label->GetLayoutBox()->GetMinSize().x, natural.x);
    EXPECT_GE(holder->GetSize().x, natural.x);
}

} // namespace
