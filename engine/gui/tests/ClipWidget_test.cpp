// Clip widgets and clip buttons from templates over clips in the clips factory (XML and packed blocks): size,
// hit tests through the clip's pixels, restarting, cloning, prefetching and drawing.

#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/gui/CClipButtonWidget.h"
#include "engine/gui/CClipWidget.h"
#include "engine/gui/PartNames.h"
#include "engine/gui/TemplateValues.h"
#include "engine/misc/anim/CImageObject.h"
#include "engine/misc/anim/ClipServices.h"
#include "engine/misc/anim/ClipsXmlParser.h"
#include "engine/misc/anim/tests/ClipTestSupport.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CClipsFactory.h"
#include "engine/res/CXmlAssetDesc.h"
#include "engine/res/ResultCodes.h"
#include "engine/sound/CAudioManager.h"
#include "engine/sound/fixtures/OggFixture.h"
#include "testing/AudioTestSupport.h"
#include "testing/RendererTestSupport.h"

#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace ob::gui;
using ob::ShortString;
using ob::misc::anim::CClipObject;
using ob::misc::anim::CImageObject;

namespace
{

// Builds resource data as the clips factory receives it: one buffer holding a copy of the bytes.
// The tests pass the result to OnNewResource and do not free it themselves.
ob::res::CAssetData* HeapData(const std::string& bytes)
{
    auto* data = new ob::res::CAssetData();
    // The spare byte is not counted in the size given below.
    auto* copy = new uint8_t[bytes.size() + 1];
    std::memcpy(copy, bytes.data(), bytes.size());
    // The marker has to match the array new above, since it records what kind of memory the buffer
    // is.
    data->m_Buffers[0] = {copy, static_cast<uint32_t>(bytes.size()), ob::fs::kFileBufferHeapArray};
    data->m_Count = 1;
    return data;
}

// A 4 x 4 image whose pixel (1, 2) is transparent.
std::shared_ptr<ob::graphics::CTexture> MakeImage(const char* id)
{
    auto* surface = new ob::graphics::CSurface(4, 4, 0);
    EXPECT_EQ(surface->CreateTexture(), 0u);
    uint32_t pixels[16];
    for (uint32_t& p : pixels)
        p = 0xFF336699u;
    // Row 2, column 1 is index 2 * 4 + 1 = 9. Only the top byte, the alpha, differs from the other
    // pixels, so a hit test can tell this one by alpha alone.
    pixels[2 * 4 + 1] = 0x00336699u;
    EXPECT_TRUE(surface->UploadPixels(pixels));
    auto* desc = new ob::res::CImageAssetDesc();
    desc->m_Id = ShortString(id);
    // All three sizes are the same and the texture rectangle spans the whole surface, so one image
    // pixel is one surface pixel without trimming or scaling.
    desc->m_InitialSize.m_Width = desc->m_LogicalSize.m_Width = desc->m_ImageSize.m_Width = 4;
    desc->m_InitialSize.m_Height = desc->m_LogicalSize.m_Height = desc->m_ImageSize.m_Height = 4;
    desc->m_TexRect = {0.0f, 0.0f, 1.0f, 1.0f};
    desc->m_Finished = 1;
    return std::make_shared<ob::graphics::CTexture>(surface, desc, nullptr);
}

// An 8 x 8 clip: one image covering (2..6, 2..6), a second covering (6..8, 6..8).
const char* kSquare = R"(<?xml version="1.0" encoding="utf-8"?>
<Clip w="8" h="8">
  <image id="pic" vis="true" p="4 4" py="-2 -2 2 -2 2 2 -2 2">
    <kp t="0" p="4 4" py="-2 -2 2 -2 2 2 -2 2" c="-1"/><kp t="1000" p="4 4" py="-2 -2 2 -2 2 2 -2 2" c="-1"/>
  </image>
  <image id="two" vis="true" p="7 7" py="-1 -1 1 -1 1 1 -1 1"/>
</Clip>)";

// The fixture puts two clips into a real clips factory: "square" with two objects, as a packed
// block, and "wide" with one object, as XML text. Widgets then find them by id, just as a template
// names them. The clock is stepped by hand, so object times are exact.
class ClipWidgetTest : public graphics_test::RendererTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so a renderer is there for as long
        // as the clips are.
        RendererTest::SetUp();
        ob::misc::anim::RegisterClipServices();
        std::vector<uint8_t> block;
        const std::string xml = kSquare;
        // The parser turns the XML into the packed block, and the block's bytes are what the
        // factory gets.
        ASSERT_TRUE(ob::misc::anim::ClipsXmlParser(xml.data(), xml.size(), block));
        auto* desc =
            new ob::res::CCommonAssetDesc(ShortString("Clip"), ShortString("square"), ShortString("p"));
        desc->ReleaseProfile();
        // The packed clip goes under a file name that starts with "_b_"; the plain XML one below
        // has no such start.
        desc->m_File.Assign("_b_square.xml");
        ASSERT_EQ(m_Clips.OnNewResource(desc, HeapData(std::string(block.begin(), block.end()))),
                  ob::res::kResOk);
        // The single image reaches 60 by 20 to each side of (60, 20), so it fills the 120 by 40
        // clip.
        const std::string wide =
            R"(<?xml version="1.0" encoding="utf-8"?><Clip w="120" h="40">)"
            R"(<image id="pic" vis="true" p="60 20" py="-60 -20 60 -20 60 20 -60 20"/></Clip>)";
        auto* wideDesc =
            new ob::res::CCommonAssetDesc(ShortString("Clip"), ShortString("wide"), ShortString("p"));
        wideDesc->ReleaseProfile();
        wideDesc->m_File.Assign("wide.xml");
        ASSERT_EQ(m_Clips.OnNewResource(wideDesc, HeapData(wide)), ob::res::kResOk);
    }
    void TearDown() override
    {
        // The services are class-wide and would outlive this fixture, so they are reset to empty
        // ones.
        ob::res::CClipsFactory::SetClipServices({});
        RendererTest::TearDown();
    }
    ob::misc::CRefPtr<CClipWidget> FromTemplate(const std::string& attributes)
    {
        gui_test::Document doc("<clip_widget " + attributes + "/>");
        ob::misc::CRefPtr<CClipWidget> widget(new CClipWidget(ShortString("w")));
        // An empty settings group stands for the templates, so every value comes from the
        // element's own attributes.
        EXPECT_TRUE(ReadTemplateGuarded(*widget, doc.Element(), ob::core::CSettingsGroup::s_Empty));
        return widget;
    }
    // The clip owns the object. Fetch it again after the clip is replaced, because the old pointer
    // is then dangling. It is null when the clip has no "pic".
    CClipObject* Pic(CClipWidget& w) { return w.GetClip().FindObject("pic"); }

    // The clock is declared before the factory, so it exists first and is destroyed after it.
    clip_test::ClipTime m_Time;
    ob::res::CClipsFactory m_Clips;
};

} // namespace

TEST_F(ClipWidgetTest, TakesTheNaturalSizeUnlessATemplateSizeOrFixedSizeSaysOtherwise)
{
    auto natural = FromTemplate(R"(clip="square")");
    EXPECT_EQ(natural->GetSize().x, 8.0f);
    EXPECT_EQ(natural->GetSize().y, 8.0f);
    EXPECT_EQ(natural->GetClip().m_Size.x, 8.0f);
    ASSERT_NE(Pic(*natural), nullptr);
    // Without an "autoplay" attribute the clip runs as soon as the template is read.
    EXPECT_EQ(Pic(*natural)->GetState(), CClipObject::kRunning);

    auto sized = FromTemplate(R"(clip="square" width="16" height="24")");
    EXPECT_EQ(sized->GetSize().x, 16.0f);
    // The clip takes on the widget's size, so an 8 high clip is stretched to 24.
    EXPECT_EQ(sized->GetClip().m_Size.y, 24.0f);

    auto fixed = FromTemplate(R"(clip="square" fixed_size="true")");
    // A fixed size keeps the widget from adopting the clip's 8 by 8. As no width or height is
    // given, it stays at 0.
    EXPECT_EQ(fixed->GetSize().x, 0.0f);
    EXPECT_EQ(fixed->GetSize().y, 0.0f);
    EXPECT_EQ(fixed->GetNaturalSize().x, 0.0f);

    // An unknown id is not an error for the template: reading still succeeds, and the widget is
    // empty and draws nothing.
    auto missing = FromTemplate(R"(clip="no_such_clip")");
    EXPECT_TRUE(missing->GetClip().Objects().empty());
    EXPECT_EQ(missing->GetSize().x, 0.0f);
    Begin();
    missing->Render(*m_Renderer);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(ClipWidgetTest, UseAlphaAsksTheClipsPixels)
{
    Begin();
    const auto image = MakeImage("img");
    for (const bool alpha : {true, false})
    {
        auto w =
            FromTemplate(std::string(R"(clip="square" use_alpha=")") + (alpha ? "true" : "false") + "\"");
        // Both objects get the same image, but "two" is only 2 units wide, so there one unit
        // covers two pixels.
        for (const char* id : {"pic", "two"})
            static_cast<CImageObject*>(w->GetClip().FindObject(id))->SetImage(image);
        // Pixel (1, 2) of the image at (2..6, 2..6): point (3, 4); (0, 0) is over no image.
        EXPECT_EQ(w->HitTest({3, 4}), !alpha);
        EXPECT_EQ(w->HitTest({0, 0}), !alpha);
        // Point (3, 3) falls on pixel (1, 1), which is opaque, so it hits with and without alpha.
        EXPECT_TRUE(w->HitTest({3, 3}));
        // The second image starts at (6, 6), so the point is (7 - 6) * 2 = 2 pixels in each way,
        // on the opaque pixel (2, 2).
        EXPECT_TRUE(w->HitTest({7, 7}));
        EXPECT_FALSE(w->HitTest({9, 2})); // outside the rectangle
    }
}

TEST_F(ClipWidgetTest, SetClipOfAnUnknownIdChangesNothing)
{
    ob::misc::CRefPtr<CClipWidget> w(new CClipWidget(ShortString("w")));
    // A failed call leaves the widget's size alone, and the same widget can still take a valid
    // clip afterwards.
    EXPECT_FALSE(w->SetClip(ShortString("nothing")));
    EXPECT_EQ(w->GetSize().x, 0.0f);
    EXPECT_TRUE(w->SetClip(ShortString("square")));
    EXPECT_EQ(w->GetSize().x, 8.0f);
    EXPECT_EQ(Pic(*w)->GetState(), CClipObject::kRunning);
}

TEST_F(ClipWidgetTest, RestartAndAttachingRunFromTheStart)
{
    auto w = FromTemplate(R"(clip="square")");
    m_Time.Step(400);
    EXPECT_EQ(Pic(*w)->GetObjectTime(), 400);
    w->Restart();
    // The second call in a row must leave the clip running at 0 just like the first, not toggle or
    // pause it.
    w->Restart();
    EXPECT_EQ(Pic(*w)->GetState(), CClipObject::kRunning);
    EXPECT_EQ(Pic(*w)->GetObjectTime(), 0);
    m_Time.Step(100);
    EXPECT_EQ(Pic(*w)->GetObjectTime(), 100);

    ob::misc::CRefPtr<CWidget> parent(new CWidget(ShortString("p"), 0, 0));
    // The object stands at 100 + 300 = 400 by now, so the 0 below can only come from attaching.
    m_Time.Step(300);
    parent->AddChild(w);
    EXPECT_EQ(Pic(*w)->GetObjectTime(), 0);
    EXPECT_EQ(Pic(*w)->GetState(), CClipObject::kRunning);

    // Without autoplay restarting shows the first frame, still.
    auto still = FromTemplate(R"(clip="square" autoplay="false")");
    EXPECT_NE(Pic(*still)->GetState(), CClipObject::kRunning);
    m_Time.Step(300);
    EXPECT_EQ(Pic(*still)->GetObjectTime(), 0);
}

TEST_F(ClipWidgetTest, ADeepCloneWithoutAutoplaySitsOnItsFirstFrame)
{
    auto w = FromTemplate(R"(clip="square" autoplay="false" use_alpha="true")");
    // The object is started directly, past the widget's autoplay setting, so the source is well
    // into its run when it is cloned. A clone that merely copied the time would stand at 500.
    Pic(*w)->Resume();
    m_Time.Step(500);
    ASSERT_EQ(Pic(*w)->GetObjectTime(), 500);
    // The new pointer takes its own reference before the temporary returned by DeepClone goes. A
    // clone of the wrong class gives null, which the next line catches.
    auto clone = ob::misc::CRefPtr<CClipWidget>(dynamic_cast<CClipWidget*>(w->DeepClone().get()));
    ASSERT_TRUE(clone);
    EXPECT_TRUE(clone->UsesAlpha());
    EXPECT_FALSE(clone->IsAutoplay());
    EXPECT_EQ(clone->GetClip().Objects().size(), 2u);
    EXPECT_NE(Pic(*clone)->GetState(), CClipObject::kRunning);
    EXPECT_EQ(Pic(*clone)->GetObjectTime(), 0);
    EXPECT_EQ(Pic(*w)->GetObjectTime(), 500); // the source is left alone
}

TEST_F(ClipWidgetTest, PrefetchAnswersTrueOnceEveryObjectIsPrepared)
{
    // A round over n objects answers false n + 1 times, once for building the list and once for
    // each object, and then true. For the two objects here that is three times false.
    auto w = FromTemplate(R"(clip="square")");
    EXPECT_FALSE(w->Prefetch()); // builds the list
    EXPECT_FALSE(w->Prefetch()); // first object
    EXPECT_FALSE(w->Prefetch()); // second: done
    EXPECT_TRUE(w->Prefetch());
    EXPECT_FALSE(w->Prefetch()); // a new round

    ob::misc::CRefPtr<CClipWidget> empty(new CClipWidget(ShortString("e")));
    EXPECT_FALSE(empty->Prefetch());
    // With no objects the round is just the building step, so the second call already answers
    // true.
    EXPECT_TRUE(empty->Prefetch());
}

// A clip replaced while a prefetch is under way frees the objects of its list: the work starts
// over on the new clip's objects, however the clip was replaced.
TEST_F(ClipWidgetTest, PrefetchStartsOverWhenTheClipChanges)
{
    const gui_test::Document wide(R"(<clip_widget clip="wide"/>)");
    using Change = std::function<void(CClipWidget&)>;
    // The clip is replaced through the widget, directly on the clip it holds, and by reading
    // another template. The second way does not pass through the widget's own methods, so the
    // widget has to notice the change when Prefetch is next called.
    const Change changes[] = {
        [](CClipWidget& w) { EXPECT_TRUE(w.SetClip(ShortString("wide"))); },
        [](CClipWidget& w) { EXPECT_TRUE(w.GetClip().Load(ShortString("wide"))); },
        [&](CClipWidget& w)
        { EXPECT_TRUE(ReadTemplateGuarded(w, wide.Element(), ob::core::CSettingsGroup::s_Empty)); },
    };
    for (const Change& change : changes)
    {
        auto w = FromTemplate(R"(clip="square")");
        EXPECT_FALSE(w->Prefetch()); // builds the list of two
        EXPECT_FALSE(w->Prefetch()); // first object
        change(*w);
        // One object instead of two makes the rounds differ in length, so the answers below show
        // which list is being worked on.
        ASSERT_EQ(w->GetClip().Objects().size(), 1u);
        EXPECT_FALSE(w->Prefetch());
        // Of the old list one object was left, so a round that simply went on would already answer
        // true here.
        EXPECT_FALSE(w->Prefetch()); // the new clip's one object
        EXPECT_TRUE(w->Prefetch());
    }
}

TEST_F(ClipWidgetTest, DrawsTheClipAboutTheCentreAndNamesItsClip)
{
    Begin();
    const auto image = MakeImage("img");
    // Twice the clip's natural 8 by 8, so every distance inside the clip doubles.
    auto w = FromTemplate(R"(clip="square" width="16" height="16")");
    for (const char* id : {"pic", "two"})
        static_cast<CImageObject*>(w->GetClip().FindObject(id))->SetImage(image);
    w->SetPosition(10, 20);
    // Render has to take off every transform it puts on the stack, or whatever is drawn next would
    // be shifted and scaled as well.
    const int32_t depth = m_Renderer->StateStack().TransformDepth();
    w->Render(*m_Renderer);
    EXPECT_EQ(m_Renderer->StateStack().TransformDepth(), depth);
    const auto drawn = Drawn();
    ASSERT_FALSE(drawn.empty());
    // The first image at twice the size: (4..12, 4..12) in the widget, at (10, 20).
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f;
    // The first six vertices are the two triangles of the first image.
    for (size_t v = 0; v < 6; ++v)
    {
        minX = std::min(minX, drawn[v].x);
        maxX = std::max(maxX, drawn[v].x);
        minY = std::min(minY, drawn[v].y);
    }
    // The left edge is 10 + 4 = 14, the right one 10 + 12 = 22 and the top 20 + 4 = 24, each drawn
    // half a unit less.
    EXPECT_NEAR(minX, 14.0f - 0.5f, 0.01f);
    EXPECT_NEAR(maxX, 22.0f - 0.5f, 0.01f);
    EXPECT_NEAR(minY, 24.0f - 0.5f, 0.01f);

    std::vector<ShortString> names;
    EXPECT_EQ(w->CollectDependencies(names, ShortString("t")), 0u);
    ASSERT_FALSE(names.empty());
    // The widget's own clip comes first in the list.
    EXPECT_EQ(names[0].View(), "square");
}

namespace
{

// A parent that records the events its children raise.
class EventParent : public CWidget
{
public:
    EventParent() : CWidget(ShortString("parent"), 0, 0) {}
    // The name is copied into a string, so the record does not depend on how long the caller's
    // text lives.
    void OnEvent(const char* name, CBaseWidget*) override { events.emplace_back(name); }
    std::vector<std::string> events;
};

// The "shared" style uses one clip for normal and over, another for pressed and an unknown one for
// disabled, so a single button covers a shared, a separate and an absent clip. Its label_template
// is there to show that a style alone makes no caption.
const char* kStyles = R"(<GUITemplates>
  <clip_button_template id="shared" clip_normal="square" clip_over="square" clip_pressed="wide"
                        clip_disabled="no_such_clip" sound_on_press="click" sound_on_over="hover"
                        label_template="caption"/>
  <clip_button_template id="wide" clip_normal="wide" clip_over="wide"/>
</GUITemplates>)";

// Button reads a clip button from its element and the styles above and hangs it under a recording
// parent. The tests then call the mouse methods directly and look at the state, the clip shown,
// the callbacks and the parent's events.
class ClipButtonTest : public ClipWidgetTest
{
protected:
    ob::misc::CRefPtr<CClipButtonWidget> Button(const std::string& attributes)
    {
        gui_test::Document styles(kStyles);
        gui_test::Document doc("<clip_button_widget " + attributes + "/>");
        auto button = ob::misc::MakeRef<CClipButtonWidget>(ShortString("b"));
        // A new button is in no state; reading the template puts it into one. That first change
        // makes the button show a clip at all.
        EXPECT_EQ(button->GetState(), kClipButtonNoState);
        EXPECT_TRUE(ReadTemplateGuarded(*button, doc.Element(), styles.Element()));
        // The button joins the parent only after reading, so the event list holds just what the
        // test itself causes.
        parent->AddChild(button);
        return button;
    }
    bool Shown(CClipButtonWidget& b, int32_t state)
    {
        // A state without a clip widget counts as not shown, which keeps the flag from being asked
        // of a null pointer.
        return b.GetStateClip(state) && !b.GetStateClip(state)->HasFlags(kWidgetHidden);
    }
    ob::misc::CRefPtr<EventParent> parent = ob::misc::MakeRef<EventParent>();
};

} // namespace

TEST_F(ClipButtonTest, StatesThatShareAClipDoNotRestartIt)
{
    auto b = Button(R"(template="shared" width="30" height="20")");
    EXPECT_EQ(b->GetState(), kClipButtonNormal);
    EXPECT_EQ(b->GetEventMask(), 0x48u);
    ASSERT_TRUE(b->GetStateClip(kClipButtonNormal));
    // Both states point to the very same widget, not to two copies, so moving between them has
    // nothing to hide or restart.
    EXPECT_EQ(b->GetStateClip(kClipButtonNormal), b->GetStateClip(kClipButtonOver));
    EXPECT_NE(b->GetStateClip(kClipButtonNormal), b->GetStateClip(kClipButtonPressed));
    EXPECT_FALSE(b->GetStateClip(kClipButtonDisabled)); // could not be loaded
    EXPECT_EQ(b->GetStateClip(kClipButtonNormal)->GetSize().x, 30.0f);
    EXPECT_FALSE(b->GetLabel()); // the element names no "label_template"
    EXPECT_EQ(b->GetPressSound().View(), "click");

    std::vector<int32_t> cursors;
    CClipButtonWidget::SetCursorHook([&](int32_t c) { cursors.push_back(c); });
    int overed = 0;
    b->m_OnOvered = [&] { ++overed; };
    // The clip is let run first; at time 0 a restart could not be told from no restart.
    m_Time.Step(300);
    CClipObject* pic = b->GetStateClip(kClipButtonNormal)->GetClip().FindObject("pic");
    EXPECT_TRUE(b->OnMouseMove({5, 5}, 0, false));
    // The hook refers to the local vector, so it is taken off as soon as the one move is done.
    CClipButtonWidget::SetCursorHook(nullptr);
    EXPECT_EQ(b->GetState(), kClipButtonOver);
    EXPECT_EQ(cursors, std::vector<int32_t>{101});
    EXPECT_EQ(overed, 1);
    EXPECT_EQ(parent->events, std::vector<std::string>{"overed"});
    EXPECT_TRUE(Shown(*b, kClipButtonOver));
    EXPECT_EQ(pic->GetObjectTime(), 300); // not restarted

    // The disabled state has no clip widget: entering it hides the over clip and shows nothing.
    b->SetFlags(kWidgetDisabled);
    // Setting the flag changes the state at once, without a mouse event or an update.
    EXPECT_EQ(b->GetState(), kClipButtonDisabled);
    // Normal and over share this widget, so one check covers both.
    EXPECT_TRUE(b->GetStateClip(kClipButtonNormal)->HasFlags(kWidgetHidden));
    EXPECT_TRUE(b->GetStateClip(kClipButtonPressed)->HasFlags(kWidgetHidden));
    b->ClearFlags(kWidgetDisabled);
    EXPECT_EQ(b->GetState(), kClipButtonNormal);
    EXPECT_EQ(pic->GetObjectTime(), 0); // shown again after another state: restarted
}

TEST_F(ClipButtonTest, AButtonMovedUnderARestingPointerLosesTheOver)
{
    auto b = Button(R"(template="shared" width="30" height="20")");
    int lost = 0;
    b->m_OnLostOver = [&] { ++lost; };
    b->OnMouseMove({5, 5}, 0, false);
    // The pass to all widgets over an unmoved button keeps the over state.
    b->OnMouseMove({5, 5}, 0, true);
    EXPECT_EQ(b->GetState(), kClipButtonOver);
    EXPECT_EQ(lost, 0);
    parent->SetPosition(0, -10); // scrolled away; the point in its coordinates has not changed
    // Neither the pointer nor the button's own position has changed, so comparing those two would
    // still say "over". The button has to notice that its place on the screen moved with the
    // parent.
    b->OnMouseMove({5, 5}, 0, true);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(b->GetState(), kClipButtonNormal);
    EXPECT_EQ(parent->events, (std::vector<std::string>{"overed", "lost_over"}));
}

TEST_F(ClipButtonTest, APressNeedsDownAndUpOverTheUnmovedButtonWithTheLeftButton)
{
    auto b = Button(R"(template="shared" width="30" height="20")");
    int pressed = 0;
    b->m_OnPressed = [&] { ++pressed; };
    // One whole click: move, down, then up in both passes. Counting presses after it shows that
    // the two up calls together give at most one.
    const auto click = [&](const ob::misc::IntVector& down, const ob::misc::IntVector& up, int32_t button)
    {
        b->OnMouseMove(down, 0, false);
        b->OnMouseDown(down, button, 0, false);
        b->OnMouseUp(up, button, 0, false);
        b->OnMouseUp(up, button, 0, true);
    };
    click({5, 5}, {50, 50}, 0); // up outside
    EXPECT_EQ(pressed, 0);
    // The up outside ends the pressed state in normal, since the pointer is no longer over the
    // button.
    EXPECT_EQ(b->GetState(), kClipButtonNormal);
    click({5, 5}, {6, 6}, 1); // right button
    EXPECT_EQ(pressed, 0);
    // Mouse button 1 raises no press even though down and up are both inside, and the button is
    // left in the over state.
    EXPECT_EQ(b->GetState(), kClipButtonOver);
    click({5, 5}, {6, 6}, 0);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(b->GetState(), kClipButtonOver);
    EXPECT_EQ(parent->events.back(), "pressed");
    // The tap answers by position alone here: x = 5 lies within the 30 wide button, x = 50 does
    // not.
    EXPECT_TRUE(b->OnTap({5, 5}, false));
    EXPECT_FALSE(b->OnTap({50, 5}, false));
}

TEST_F(ClipButtonTest, AnUnsizedButtonTakesItsNormalClipsSize)
{
    auto b = Button(R"(template="wide")");
    // Neither the element nor the style gives a size, so the button takes the 120 by 40 of its
    // normal clip.
    EXPECT_EQ(b->GetSize().x, 120.0f);
    EXPECT_EQ(b->GetSize().y, 40.0f);
    EXPECT_EQ(b->GetNaturalSize().x, 120.0f);
    std::vector<ShortString> names;
    EXPECT_EQ(b->CollectDependencies(names, ShortString("t")), 0u);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0].View(), "wide");
}

TEST_F(ClipButtonTest, ADeepCloneFindsASharedClipOnlyUnderTheFirstStatesName)
{
    auto b = Button(R"(template="shared" width="30" height="20" sound_on_over="other")");
    // The attribute on the element wins over the "hover" of the style.
    EXPECT_EQ(b->GetOverSound().View(), "other");
    auto clone = ob::misc::CRefPtr<CClipButtonWidget>(dynamic_cast<CClipButtonWidget*>(b->DeepClone().get()));
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetOverSound().View(), "other");
    EXPECT_FALSE(clone->GetLabel());
    EXPECT_EQ(clone->GetState(), kClipButtonNormal);
    ASSERT_TRUE(clone->GetStateClip(kClipButtonNormal));
    // The clone has clip widgets of its own, so hiding or restarting one does not touch the
    // source.
    EXPECT_NE(clone->GetStateClip(kClipButtonNormal), b->GetStateClip(kClipButtonNormal));
    EXPECT_FALSE(clone->GetStateClip(kClipButtonOver));
    EXPECT_TRUE(clone->GetStateClip(kClipButtonPressed));
    EXPECT_TRUE(Shown(*clone, kClipButtonNormal));
}

TEST_F(ClipButtonTest, ALabelTemplateOnTheElementAddsACaptionCoveringTheButton)
{
    auto b = Button(R"(template="shared" width="30" height="20" label_template="caption" text="Go")");
    // The element names the label template itself, which is what makes the caption. No "caption"
    // style exists in kStyles, and the label is made all the same.
    ASSERT_TRUE(b->GetLabel());
    EXPECT_EQ(b->GetLabel()->GetName().View(), parts::kClipButtonLabel.View());
    EXPECT_EQ(b->GetLabel()->GetSize().x, 30.0f);
    EXPECT_EQ(b->GetLabel()->GetAnchors(), 0xFu);
    EXPECT_EQ(b->GetLabel()->GetParent(), b.get());
    auto clone = ob::misc::CRefPtr<CClipButtonWidget>(dynamic_cast<CClipButtonWidget*>(b->DeepClone().get()));
    ASSERT_TRUE(clone && clone->GetLabel());
    // The clone finds the label among its own children instead of keeping a pointer to the
    // source's.
    EXPECT_NE(clone->GetLabel(), b->GetLabel());
}

TEST_F(ClipButtonTest, SoundsPlayThroughTheAudioManager)
{
    // The manager is a process-wide instance running on the test's clock, so this test has to
    // destroy it at the end.
    ob::sound::CAudioManager* manager = ob::sound::CAudioManager::Create(m_Time.time);
    ASSERT_TRUE(manager->IsAvailable());
    sound_test::MapCatalog catalog;
    // The manager is given the address of a local catalog, so it must be destroyed before the
    // catalog goes out of scope.
    manager->SetCatalog(&catalog);
    // 11025 samples at 22050 a second make half a second of sound, and the clock is not stepped
    // below, so a sound just started is still playing when asked.
    const std::vector<uint8_t> tone =
        ob::sound::fixtures::MakeOggVorbis(1, 22050, 11025, ob::sound::fixtures::Tone(440, 22050));
    catalog.Add("hover", tone);
    catalog.Add("click", tone);
    catalog.Add("refused", tone);

    // The refusal sound comes from the element, the over and press sounds from the style.
    auto b = Button(R"(template="shared" width="30" height="20" sound_on_disabled_press="refused")");
    b->OnMouseMove({5, 5}, 0, false);
    const int32_t over = b->GetLastSoundHandle();
    // Handle 0 means that nothing was played.
    EXPECT_NE(over, 0);
    EXPECT_TRUE(manager->IsPlaying(over));
    b->OnMouseDown({5, 5}, 0, 0, false);
    // The release arrives only in the pass to all widgets, and the press still counts.
    b->OnMouseUp({5, 5}, 0, 0, true);
    const int32_t press = b->GetLastSoundHandle();
    // Each sound that is started gets a handle of its own, so a changed handle shows that a new
    // one was played.
    EXPECT_NE(press, over);
    EXPECT_TRUE(manager->IsPlaying(press));

    b->SetFlags(kWidgetDisabled);
    // A disabled clip button does not consume the click, unlike the plain button, which answers
    // true. It still plays its refusal sound, as the new handle shows.
    EXPECT_FALSE(b->OnMouseUp({5, 5}, 0, 0, false));
    EXPECT_NE(b->GetLastSoundHandle(), press);
    EXPECT_TRUE(manager->IsPlaying(b->GetLastSoundHandle()));
    // The refused click adds no event to the two from before.
    EXPECT_EQ(parent->events, (std::vector<std::string>{"overed", "pressed"}));

    ob::sound::CAudioManager::DestroyInstance();
}
