// The image widget: the four stretch rules, template reading and sizing, the handle constructor,
// drawing, cloning and dependencies.

#include "engine/gui/CImageWidget.h"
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

// The tests compare the rectangle an image widget computes with numbers worked out from the
// widget's size, the image's size and the stretch rule. Widgets come from the registry with a
// template read into them, or straight from the constructors, and their images are looked up by
// name on a shelf filled during set-up. Order matters throughout: the rectangle depends on which
// image, size and rule were in force when it was last computed. The last test follows the
// rectangle to the vertices that reach the device.
class Image : public graphics_test::RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        // The sizes lie on both sides of the 150 x 150 widget used for the stretch rules: "square"
        // and "small" fit inside it, "wide" and "big" do not.
        m_Shelf.Add("square", 50, 50);
        m_Shelf.Add("wide", 300, 100);
        m_Shelf.Add("small", 40, 40);
        m_Shelf.Add("big", 400, 300);
        RegisterWidgetTypes();
    }
    // A widget as the registry makes it, with its template read.
    CRefPtr<CImageWidget> FromTemplate(std::initializer_list<std::pair<const char*, const char*>> attributes)
    {
        CRefPtr<CWidget> made(WidgetTypeRegistry::Instance().CreateObject(ShortString("image_widget")));
        auto image = boost::dynamic_pointer_cast<CImageWidget>(made);
        // Both trees are gone when this helper returns, so the tests see only what the widget took
        // over while reading.
        CSettingsGroup element, templates;
        image->ReadTemplate(Attributes(element, attributes), templates);
        return image;
    }
    // The rectangle is relative to the widget, so 0, 0 is its top left corner whatever its
    // position.
    static void ExpectRect(const CImageWidget& w, float x, float y, float width, float height)
    {
        const ob::graphics::FloatRect& r = w.GetImage().m_DestRect;
        EXPECT_FLOAT_EQ(r.x, x);
        EXPECT_FLOAT_EQ(r.y, y);
        EXPECT_FLOAT_EQ(r.width, width);
        EXPECT_FLOAT_EQ(r.height, height);
    }
    widget_test::ImageShelf m_Shelf;
};

TEST_F(Image, ProportionalFromTheTemplateThenSetImage)
{
    auto image = FromTemplate(
        {{"width", "200"}, {"height", "100"}, {"image", "square"}, {"stretch_type", "proportional"}});
    EXPECT_EQ(image->GetStretchType(), CImageWidget::kStretchProportional);
    // Stretched to 200 x 100 under "maximum" first, so the proportional rule keeps it.
    ExpectRect(*image, 0, 0, 200, 100);
    image->SetImage(ShortString("square"));
    // Setting the image again starts from its own 50 x 50. The smaller of 200/50 and 100/50 is 2,
    // giving 100 x 100, and the spare width is split: (200 - 100) / 2 = 50.
    ExpectRect(*image, 50, 0, 100, 100);
}

TEST_F(Image, StretchRules)
{
    struct Case
    {
        const char* image;
        const char* stretch;
        // The expected rectangle. What is left over, or lacking, is split evenly: "wide" at half
        // scale is 150 x 50, so y is (150 - 50) / 2 = 50; "big" unscaled gives x = (150 - 400) / 2
        // = -125.
        float x, y, w, h;
    };
    // In a widget of 150 x 150.
    const Case cases[] = {
        {"wide", "only_decrease", 0, 50, 150, 50},  // larger: scaled by 0.5
        {"small", "only_decrease", 55, 55, 40, 40}, // smaller: kept, centred
        {"big", "no", -125, -75, 400, 300},         // kept, overhanging
        {"small", "maximum", 0, 0, 150, 150},       {"wide", "proportional", 0, 50, 150, 50},
        {"small", "proportional", 0, 0, 150, 150},
    };
    for (const Case& c : cases)
    {
        auto image = ob::misc::MakeRef<CImageWidget>(ShortString());
        image->SetSize(150, 150);
        CSettingsGroup element, templates;
        Attributes(element, {{"stretch_type", c.stretch}});
        image->ReadTemplate(element, templates);
        // Set after the rule is known and the size is fixed, so the rule works on the image's own
        // size and not on a rectangle already stretched, as in the test above.
        image->SetImage(ShortString(c.image));
        SCOPED_TRACE(std::string(c.image) + " " + c.stretch);
        ExpectRect(*image, c.x, c.y, c.w, c.h);
        const ob::misc::FloatVector natural = image->GetNaturalSize();
        const bool no = std::string(c.stretch) == "no";
        // Only "no" reports a natural size, which is the image's: 400 x 300 for "big". The rules
        // that scale the image report 0.
        EXPECT_FLOAT_EQ(natural.x, no ? c.w : 0.0f);
        EXPECT_FLOAT_EQ(natural.y, no ? c.h : 0.0f);
    }
}

TEST_F(Image, TemplateSizingAndBadValues)
{
    // No "width" and "height": the image's size.
    auto sized = FromTemplate({{"image", "wide"}});
    EXPECT_FLOAT_EQ(sized->GetSize().x, 300.0f);
    EXPECT_FLOAT_EQ(sized->GetSize().y, 100.0f);
    ExpectRect(*sized, 0, 0, 300, 100);
    EXPECT_EQ(sized->GetImageSize().x, 300);
    EXPECT_EQ(sized->GetImageSize().y, 100);

    // Only one extent given: the other from the image.
    auto half = FromTemplate({{"image", "wide"}, {"height", "20"}});
    // The missing width is the image's full 300; it is not scaled to suit the height of 20, which
    // would give 60.
    EXPECT_FLOAT_EQ(half->GetSize().x, 300.0f);
    EXPECT_FLOAT_EQ(half->GetSize().y, 20.0f);

    // An unknown stretch word leaves type and rectangle; an unknown image leaves none.
    auto odd = FromTemplate(
        {{"image", "square"}, {"width", "100"}, {"height", "100"}, {"stretch_type", "Proportional"}});
    // The words are matched with their case, so the capital P makes this one unknown and the
    // default rule stays.
    EXPECT_EQ(odd->GetStretchType(), CImageWidget::kStretchMaximum);
    ExpectRect(*odd, 0, 0, 100, 100);
    auto missing = FromTemplate({{"image", "nothing"}, {"width", "10"}, {"height", "10"}});
    EXPECT_FALSE(missing->GetImage().Resource());
    EXPECT_EQ(missing->GetImageSize().x, 0);
    std::vector<ShortString> names;
    EXPECT_EQ(missing->CollectDependencies(names, ShortString()), 0u);
    // The name that was asked for is not listed: without a resource there is no dependency, and
    // the call still returns 0.
    EXPECT_TRUE(names.empty());

    // A zero-sized widget under "maximum" shows the image at its own size.
    CImageWidget bare(ShortString("square"), ShortString("bare"));
    EXPECT_FLOAT_EQ(bare.GetSize().x, 50.0f);
    bare.SetSize(0, 0);
    ExpectRect(bare, 0, 0, 50, 50);
}

TEST_F(Image, HandleConstructorCloneAndDependencies)
{
    ob::graphics::CImage handle(ShortString("wide"));
    CImageWidget fromHandle(handle, ShortString("h"));
    // The two constructors differ here: one given a handle makes a disabled widget, one given a
    // name does not.
    EXPECT_TRUE(fromHandle.HasFlags(kWidgetDisabled));
    EXPECT_FLOAT_EQ(fromHandle.GetSize().x, 300.0f);
    EXPECT_EQ(fromHandle.GetImage().Resource(), handle.Resource());

    CImageWidget named(ShortString("small"), ShortString("n"));
    EXPECT_FALSE(named.HasFlags(kWidgetDisabled));
    named.SetStretchType(CImageWidget::kStretchNo);
    named.SetSize(100, 100);
    // Holds the clone alive while the raw pointer from the cast below is used.
    CRefPtr<CBaseWidget> copy = named.Clone();
    auto* clone = dynamic_cast<CImageWidget*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetStretchType(), CImageWidget::kStretchNo);
    EXPECT_EQ(clone->GetImage().Resource(), named.GetImage().Resource());
    // Size, rule and image all have to carry over for this: (100 - 40) / 2 = 30 on both axes.
    ExpectRect(*clone, 30, 30, 40, 40);

    std::vector<ShortString> names;
    EXPECT_EQ(named.CollectDependencies(names, ShortString()), 0u);
    ASSERT_EQ(names.size(), 1u);
    // The image's name, not the widget's own "n".
    EXPECT_EQ(names[0].View(), "small");
}

TEST_F(Image, DrawsIntoItsRectangle)
{
    Begin();
    auto surface = m_Shelf.Add("drawn", 40, 40);
    // The image needs its texture before it can be drawn, so a failure here ends the test.
    ASSERT_EQ(surface->m_Surface->CreateTexture(), 0u);
    CImageWidget image(ShortString("drawn"), ShortString());
    image.SetStretchType(CImageWidget::kStretchNo);
    image.SetSize(100, 60);
    image.Render(*m_Renderer);
    const std::vector<os::RenderVertex> v = Drawn();
    // Six vertices: the two triangles of a single quad.
    ASSERT_EQ(v.size(), 6u);
    // Start values far outside the picture, so the first vertex replaces them all.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const os::RenderVertex& p : v)
    {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // Unscaled and centred: (100 - 40) / 2 = 30 and (60 - 40) / 2 = 10. The position may be off by
    // about half a pixel, but the extents below must be nearly exact, so a shift passes and a
    // stretch does not.
    EXPECT_NEAR(minX, 30.0f, 0.6f);
    EXPECT_NEAR(minY, 10.0f, 0.6f);
    EXPECT_NEAR(maxX - minX, 40.0f, 0.01f);
    EXPECT_NEAR(maxY - minY, 40.0f, 0.01f);

    CImageWidget empty;
    empty.SetSize(10, 10);
    empty.Render(*m_Renderer);
    // A widget without an image draws nothing even though it has a size. The six vertices from
    // before are not reported again, so Drawn() covers only what came after its last call.
    EXPECT_TRUE(Drawn().empty());
}

} // namespace
