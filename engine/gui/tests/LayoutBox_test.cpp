// Layout boxes: reading the box attributes and child widgets, the three passes, anchored absolute
// boxes, removal and cloning of the box tree.

#include "engine/gui/CLayoutBox.h"
#include "engine/gui/CWidget.h"
#include "engine/gui/TemplateValues.h"

#include "GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace ob::gui;
using gui_test::Document;
using ob::ShortString;
using ob::misc::FloatVector;

// The widget types must be registered before the read, because child tags such as box_widget are
// looked up by type name. The styles group is empty, so whatever a test sees comes from its own
// XML. The root is a plain CWidget whatever its tag is called, which is why the documents can use
// <w> or <window> alike.
WidgetPtr Build(const Document& doc)
{
    gui_test::EnsureWidgetTypes();
    auto widget = ob::misc::MakeRef<CWidget>(ShortString(), 0, 0u);
    widget->ReadTemplate(doc.Element(), ob::core::CSettingsGroup::s_Empty);
    return widget;
}

WidgetPtr Child(const WidgetPtr& parent, const char* name)
{
    // The second argument makes the search go below the direct children; "leaf" and "deep" style
    // lookups depend on it. A missing name is recorded as a failure and the null pointer is still
    // returned.
    WidgetPtr found = parent->FindChild(ShortString(name), true);
    EXPECT_TRUE(found) << name;
    return found;
}

// ASSERT_TRUE leaves only this helper, so the calling test runs on after a null widget. The
// tolerance of 0.01 lets thirds be written with two decimals, as in 66.67 for 200 / 3.
void ExpectRect(const WidgetPtr& w, float x, float y, float width, float height)
{
    ASSERT_TRUE(w);
    const FloatVector p = w->GetPosition();
    const FloatVector s = w->GetSize();
    EXPECT_NEAR(p.x, x, 0.01f) << w->GetName().c_str();
    EXPECT_NEAR(p.y, y, 0.01f) << w->GetName().c_str();
    EXPECT_NEAR(s.x, width, 0.01f) << w->GetName().c_str();
    EXPECT_NEAR(s.y, height, 0.01f) << w->GetName().c_str();
}

TEST(LayoutBox, ReadsChildWidgetsThroughTheRegistryAndSkipsOtherTags)
{
    const Document doc(R"(<window id="w">
        <insets left="1" top="2" right="3" bottom="4"/>
        <vbox><box_widget id="a"/><unknown_widget id="b"/><insets left="9"/></vbox>
        <box_widget id="c"/>
      </window>)");
    const WidgetPtr w = Build(doc);
    // Only "a" and "c" count: the vbox and the insets are layout elements rather than widgets, and
    // the unregistered tag creates nothing.
    ASSERT_EQ(w->GetChildren().size(), 2u);
    EXPECT_TRUE(w->FindChild(ShortString("a")));
    EXPECT_TRUE(w->FindChild(ShortString("c")));
    EXPECT_FALSE(w->FindChild(ShortString("b"), true));
    // Widgets inside a vbox are children of the widget whose template is read.
    EXPECT_EQ(Child(w, "a")->GetParent(), w.get());

    // The outer insets reach both the box and the widget, so each side is read from one or the
    // other.
    const auto& box = *w->GetLayoutBox();
    EXPECT_TRUE(box.IsHorizontal());
    EXPECT_EQ(box.GetBoxInsets().left, 1.0f);
    EXPECT_EQ(box.GetBoxInsets().bottom, 4.0f);
    EXPECT_EQ(w->GetInsets().top, 2.0f);
    EXPECT_EQ(w->GetInsets().right, 3.0f);
    ASSERT_EQ(box.GetChildBoxes().size(), 2u);
    const auto& vbox = *box.GetChildBoxes()[0];
    // A box made by a vbox tag belongs to no widget, while the box of "a" is the very object the
    // widget itself returns. Layout and widget therefore share one box instead of keeping copies.
    EXPECT_EQ(vbox.GetWidget(), nullptr);
    EXPECT_FALSE(vbox.IsHorizontal());
    ASSERT_EQ(vbox.GetChildBoxes().size(), 1u);
    EXPECT_EQ(vbox.GetChildBoxes()[0], Child(w, "a")->GetLayoutBox());
    // The insets inside the vbox apply to that box alone; the outer left inset is still 1.
    EXPECT_EQ(vbox.GetBoxInsets().left, 9.0f);
    EXPECT_EQ(box.GetChildBoxes()[1], Child(w, "c")->GetLayoutBox());

    // Without "orient" the children stack left to right.
    const Document row(
        R"(<w><box_widget id="a" width="30" height="5"/><box_widget id="b" width="20" height="5"/>
        <spacer width="7"/><box_widget id="c" width="10" height="5"/></w>)");
    const WidgetPtr r = Build(row);
    // Each child starts where the one before ends: b at 30, then the spacer at 30 + 20 = 50, and c
    // at 50 + 7 = 57.
    r->GetLayoutBox()->Layout();
    EXPECT_EQ(Child(r, "b")->GetPosition().x, 30.0f);
    EXPECT_EQ(Child(r, "c")->GetPosition().x, 57.0f);
    EXPECT_EQ(Child(r, "c")->GetPosition().y, 0.0f);
    EXPECT_FALSE(r->GetLayoutBox()->GetChildBoxes()[2]->IsHorizontal()); // a spacer is vertical
}

TEST(LayoutBox, AttributesLeaveFieldsWhenAbsentOrUnknown)
{
    // None of the four words is a value the reader knows, "yes" for abs_pos included, so the
    // fields keep their defaults: horizontal, align 0, pack 0, in the flow. The valid flex beside
    // them is still read.
    const Document doc(R"(<w orient="sideways" align="middle" pack="somewhere" abs_pos="yes" flex="3"/>)");
    const WidgetPtr w = Build(doc);
    const auto& box = *w->GetLayoutBox();
    EXPECT_TRUE(box.IsHorizontal());
    EXPECT_EQ(box.GetAlign(), 0);
    EXPECT_EQ(box.GetPack(), 0);
    EXPECT_FALSE(box.IsAbsolute());
    EXPECT_EQ(box.GetFlex(), 3u);

    const Document bad(R"(<w id="named" flex="-1"><box_widget id="inner"/></w>)");
    gui_test::EnsureWidgetTypes();
    // The widget is made here instead of through Build, since the exception would leave Build
    // before it could return the widget, and the name is checked afterwards.
    const auto widget = ob::misc::MakeRef<CWidget>(ShortString(), 0, 0u);
    EXPECT_THROW(widget->ReadTemplate(bad.Element(), ob::core::CSettingsGroup::s_Empty), CTemplateValueError);
    // The id is taken before flex is parsed, so a read that throws leaves the widget already
    // named. A failed read is not rolled back.
    EXPECT_EQ(std::string(widget->GetName().View()), "named");
}

TEST(LayoutBox, FlexibleChildrenShareTheFreeRoomAndStretchAcross)
{
    // The %s is filled with the align value, so both halves of the test use the same children and
    // differ only in how they are placed across the stacking direction.
    const char* xml = R"(<w orient="vertical" width="200" height="300" align="%s">
        <insets left="10" right="10"/>
        <box_widget id="fixed" width="50" height="100"/>
        <box_widget id="one" flex="1" width="40"/>
        <box_widget id="two" flex="2" width="40"/>
      </w>)";
    char text[512];
    std::snprintf(text, sizeof text, xml, "stretch");
    const WidgetPtr w = Build(Document(text));
    // SetSize runs the layout itself; no call to Layout is needed. The fixed child takes 100 of
    // the 300 units, and the other 200 are split 1 to 2 by flex: 66.67 and 133.33. Stretching
    // replaces the children's own widths with 200 - 10 - 10 = 180.
    w->SetSize(200.0f, 300.0f);
    ExpectRect(Child(w, "fixed"), 10.0f, 0.0f, 180.0f, 100.0f);
    ExpectRect(Child(w, "one"), 10.0f, 100.0f, 180.0f, 66.67f);
    ExpectRect(Child(w, "two"), 10.0f, 166.67f, 180.0f, 133.33f);

    std::snprintf(text, sizeof text, xml, "center");
    const WidgetPtr c = Build(Document(text));
    c->SetSize(200.0f, 300.0f);
    // Centred children keep their width and sit in the middle of the inset area: 10 + (180 - 50) /
    // 2 = 75 for the fixed one and 10 + (180 - 40) / 2 = 80 for the others. The split along the
    // vertical axis is the same as with stretch.
    ExpectRect(Child(c, "fixed"), 75.0f, 0.0f, 50.0f, 100.0f);
    ExpectRect(Child(c, "one"), 80.0f, 100.0f, 40.0f, 66.67f);
    ExpectRect(Child(c, "two"), 80.0f, 166.67f, 40.0f, 133.33f);

    // Less room than the fixed children need: the flexible ones fall to their minimum size.
    c->SetSize(200.0f, 60.0f);
    // The fixed child alone wants 100 of the 60 units. "one" names no height, so its minimum is 0,
    // and the shortfall must not turn into a negative size.
    EXPECT_EQ(Child(c, "one")->GetSize().y, 0.0f);
}

TEST(LayoutBox, PackEndAndSpacers)
{
    // With pack="end" the children keep their order and are pushed as a group against the far
    // inset: 520 - 10 = 510 is the end, their widths add up to 200, so a starts at 310 and b at
    // 430.
    const WidgetPtr w = Build(Document(R"(<w width="520" height="40" pack="end" align="start">
        <insets left="10" right="10"/>
        <box_widget id="a" width="120" height="10"/><box_widget id="b" width="80" height="10"/>
      </w>)"));
    w->SetSize(520.0f, 40.0f);
    ExpectRect(Child(w, "a"), 310.0f, 0.0f, 120.0f, 10.0f);
    ExpectRect(Child(w, "b"), 430.0f, 0.0f, 80.0f, 10.0f);

    // A flexible spacer takes the free room like a widget would: 100 - 10 - 10 = 80, which puts b
    // at 10 + 80 = 90.
    const WidgetPtr s = Build(Document(R"(<w width="100" height="10" align="start">
        <box_widget id="a" width="10" height="10"/><spacer flex="1"/><box_widget id="b" width="10" height="10"/>
      </w>)"));
    s->SetSize(100.0f, 10.0f);
    EXPECT_EQ(Child(s, "b")->GetPosition().x, 90.0f);
}

TEST(LayoutBox, MeasureNeedsRoomForEveryFlexibleShare)
{
    const WidgetPtr w = Build(Document(R"(<w><insets left="10" right="10"/>
        <box_widget id="fixed" width="100" height="20"/><box_widget id="flex" flex="1" width="50" height="5"/>
      </w>)"));
    // Along the row the widths and insets add up, 10 + 100 + 50 + 10 = 170, while across it the
    // tallest child decides, so the height is 20. The flexible child counts with its own width of
    // 50 here, since there is no free room to share yet.
    w->GetLayoutBox()->Measure();
    EXPECT_EQ(w->GetSize().x, 170.0f);
    EXPECT_EQ(w->GetSize().y, 20.0f);
    const FloatVector natural = w->GetLayoutBox()->GetNaturalSize();
    EXPECT_EQ(natural.x, 170.0f);
    EXPECT_EQ(natural.y, 20.0f);

    // The natural size changes nothing.
    const WidgetPtr n = Build(Document(
        R"(<w><box_widget id="a" width="30" height="5"/><box_widget id="b" width="20" height="9"/></w>)"));
    // The size is noted first because GetNaturalSize is a query: it reports 30 + 20 = 50 by max(5,
    // 9) = 9 and must leave the widget's current size as it was.
    const FloatVector before = n->GetSize();
    const FloatVector size = n->GetLayoutBox()->GetNaturalSize();
    EXPECT_EQ(size.x, 50.0f);
    EXPECT_EQ(size.y, 9.0f);
    EXPECT_EQ(n->GetSize().x, before.x);
    EXPECT_EQ(n->GetSize().y, before.y);
}

TEST(LayoutBox, AnchoredAbsoluteWidgetsFollowTheirParent)
{
    // The documents cover an anchor pair by name, a pair by number, and a single anchor. "0.5 0.5"
    // means the same point as "center", so "numbers" and "centre" must end in the same place.
    const WidgetPtr w = Build(Document(R"(<w width="400" height="300">
        <box_widget id="flow" width="30" height="30"/>
        <box_widget id="centre" abs_pos="true" anchor="center,center" x="0" y="0" width="100" height="50"/>
        <box_widget id="corner" abs_pos="true" anchor="right-bottom,right-bottom" x="-10" y="-10" width="100" height="50"/>
        <box_widget id="numbers" abs_pos="true" anchor="0.5 0.5, 0.5 0.5" width="100" height="50"/>
        <box_widget id="single" abs_pos="true" anchor="center" x="5" y="6" width="100" height="50"/>
      </w>)"));
    const WidgetPtr centre = Child(w, "centre");
    const WidgetPtr corner = Child(w, "corner");
    // One value instead of a pair leaves the self anchor unset. Such a box is not moved by the
    // anchor code and stays at its x and y, here 5 and 6, when the parent grows.
    EXPECT_FALSE(Child(w, "single")->GetLayoutBox()->GetSelfAnchor());
    ASSERT_TRUE(Child(w, "numbers")->GetLayoutBox()->GetParentAnchor());
    EXPECT_EQ(Child(w, "numbers")->GetLayoutBox()->GetParentAnchor()->x, 0.5f);

    // The third argument makes the resize carry on to the anchored absolute children. The centre
    // lands at 600 / 2 - 100 / 2 = 250 and 400 / 2 - 50 / 2 = 175. For the corner the offset of
    // -10 is added to the far edge: 600 - 10 - 100 = 490 and 400 - 10 - 50 = 340.
    w->SetSize(600.0f, 400.0f, true);
    ExpectRect(centre, 250.0f, 175.0f, 100.0f, 50.0f);
    ExpectRect(corner, 490.0f, 340.0f, 100.0f, 50.0f);
    ExpectRect(Child(w, "numbers"), 250.0f, 175.0f, 100.0f, 50.0f);
    ExpectRect(Child(w, "single"), 5.0f, 6.0f, 100.0f, 50.0f);
    // An absolute box takes no place in the flow.
    EXPECT_EQ(Child(w, "flow")->GetPosition().x, 0.0f);

    // A resize without the flag leaves them.
    w->SetSize(800.0f, 500.0f);
    ExpectRect(centre, 250.0f, 175.0f, 100.0f, 50.0f);
    ExpectRect(corner, 490.0f, 340.0f, 100.0f, 50.0f);

    // Their own resize places them again.
    centre->SetSize(200.0f, 100.0f);
    // Placement uses the parent's current size of 800 by 500, including the resize that had left
    // the child alone: 400 - 100 = 300 and 250 - 50 = 200.
    ExpectRect(centre, 300.0f, 200.0f, 200.0f, 100.0f);
    // The size is the one the corner already has, and it is still placed again: 800 - 10 - 100 =
    // 690 and 500 - 10 - 50 = 440. An early return for an unchanged size would break this.
    corner->SetSize(100.0f, 50.0f);
    ExpectRect(corner, 690.0f, 440.0f, 100.0f, 50.0f);
}

TEST(LayoutBox, RemoveChildBoxReachesNestedBoxes)
{
    const WidgetPtr w =
        Build(Document(R"(<w><hbox><vbox><box_widget id="deep"/></vbox><box_widget id="a"/></hbox></w>)"));
    const auto& root = *w->GetLayoutBox();
    const auto hbox = root.GetChildBoxes().at(0);
    const auto deep = Child(w, "deep")->GetLayoutBox();
    const auto a = Child(w, "a")->GetLayoutBox();
    // The removal starts at the root although "a" sits one level down and "deep" two levels down,
    // so the search has to descend through boxes that have no widget.
    w->GetLayoutBox()->RemoveChildBox(a);
    ASSERT_EQ(hbox->GetChildBoxes().size(), 1u);
    w->GetLayoutBox()->RemoveChildBox(deep);
    // The vbox stays in the hbox after losing its only child; removal does not prune empty
    // containers.
    EXPECT_TRUE(hbox->GetChildBoxes()[0]->GetChildBoxes().empty());

    // The purge of a removed child takes its box out of the tree too.
    const WidgetPtr p = Build(Document(R"(<w><hbox><box_widget id="x"/><box_widget id="y"/></hbox></w>)"));
    const WidgetPtr x = Child(p, "x");
    // RemoveChild alone is not the end of it: the purge happens in UpdateTree, so the box tree is
    // checked only after that call. Holding x keeps the widget alive, which allows its cleared
    // parent to be checked at the end.
    p->RemoveChild(x);
    p->UpdateTree();
    const auto inner = p->GetLayoutBox()->GetChildBoxes().at(0);
    ASSERT_EQ(inner->GetChildBoxes().size(), 1u);
    EXPECT_EQ(inner->GetChildBoxes()[0], Child(p, "y")->GetLayoutBox());
    EXPECT_EQ(x->GetParent(), nullptr);
}

TEST(LayoutBox, DeepCloneKeepsTheSourceChildOrder)
{
    const WidgetPtr w =
        Build(Document(R"(<w orient="vertical" align="center" pack="end" width="100" height="200">
        <box_widget id="first" width="10" height="10"><box_widget id="leaf" width="1" height="1"/></box_widget>
        <vbox flex="2"><box_widget id="second" width="10" height="10"/></vbox>
      </w>)"));
    // A child outside the box tree, added in front of the others.
    const auto loose = ob::misc::MakeRef<CWidget>(ShortString("loose"), 9, 0u);
    w->AddChild(loose);
    // The order is recorded from the source rather than written out, so the test holds the clone
    // to the source's order whatever rule AddChild sorts by. The three are the loose widget,
    // "first" and "second", the last being a direct child in spite of its vbox.
    std::vector<std::string> sourceOrder;
    for (const WidgetPtr& child : w->GetChildren())
        sourceOrder.push_back(std::string(child->GetName().View()));
    ASSERT_EQ(sourceOrder.size(), 3u);

    const auto clone = w->DeepClone();
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetCloneSource(), w.get());
    ASSERT_EQ(clone->GetChildren().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        const WidgetPtr& child = clone->GetChildren()[i];
        EXPECT_EQ(std::string(child->GetName().View()), sourceOrder[i]);
        // Each clone points back to the widget it was copied from and has the clone as its parent,
        // never the source tree.
        EXPECT_EQ(child->GetCloneSource(), w->GetChildren()[i].get());
        EXPECT_EQ(child->GetParent(), clone.get());
    }
    const WidgetPtr leaf = clone->FindChild(ShortString("leaf"), true);
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->GetCloneSource(), Child(w, "leaf").get());

    // The box tree is the source's, pointing at the clones.
    const auto& box = *clone->GetLayoutBox();
    EXPECT_EQ(box.GetWidget(), clone.get());
    EXPECT_FALSE(box.IsHorizontal());
    // The stored codes for align="center" and pack="end" are both 2.
    EXPECT_EQ(box.GetAlign(), 2);
    EXPECT_EQ(box.GetPack(), 2);
    // Two boxes against three child widgets: the loose widget was added without entering the box
    // tree, and cloning must not add it there either.
    ASSERT_EQ(box.GetChildBoxes().size(), 2u);
    EXPECT_EQ(box.GetChildBoxes()[0], clone->FindChild(ShortString("first"))->GetLayoutBox());
    EXPECT_EQ(box.GetChildBoxes()[1]->GetFlex(), 2u);
    EXPECT_EQ(box.GetChildBoxes()[1]->GetChildBoxes().at(0),
              clone->FindChild(ShortString("second"))->GetLayoutBox());
    // This box points at the clone. Cloning it gives null when no widgets are passed, and also
    // when the first widget passed is one the box does not point at.
    EXPECT_EQ(box.Clone(nullptr, nullptr), nullptr);
    EXPECT_EQ(box.Clone(loose.get(), clone.get()), nullptr);
}

} // namespace

namespace
{

// A child that reads its template again: its new box takes the old one's place among its
// siblings, and once the child is removed no box of the parent's tree names it.
TEST(LayoutBox, ReadingAChildAgainReplacesItsBoxInPlace)
{
    const WidgetPtr w =
        Build(Document(R"(<w orient="vertical"><box_widget id="a" height="10"/>)"
                       R"(<box_widget id="b" height="20"><box_widget id="in" height="5"/></box_widget>)"
                       R"(<box_widget id="c" height="30"/></w>)"));
    WidgetPtr b = Child(w, "b");
    const Document again(R"(<box_widget id="b" height="40"/>)");
    // The parent is not read again, so the child's own read has to swap its box inside the
    // parent's tree. Appending the new box would place "b" after "c"; keeping the old one would
    // give four entries.
    b->ReadTemplate(again.Element(), ob::core::CSettingsGroup::s_Empty);
    ASSERT_EQ(w->GetLayoutBox()->GetChildBoxes().size(), 3u);
    EXPECT_EQ(w->GetLayoutBox()->GetChildBoxes()[1], b->GetLayoutBox());
    w->SetSize(100.0f, 200.0f);
    // The new height of 40 counts, so c starts at 10 + 40 = 50.
    ExpectRect(Child(w, "c"), 0.0f, 50.0f, 100.0f, 30.0f);

    w->RemoveChild(b);
    w->UpdateTree();
    // The test's own reference is dropped before the next resize, so that layout runs without the
    // test keeping b alive. The width changes from 100 to 120, and c moves up to 10, directly
    // below a.
    b.reset();
    w->SetSize(120.0f, 200.0f);
    ASSERT_EQ(w->GetLayoutBox()->GetChildBoxes().size(), 2u);
    ExpectRect(Child(w, "c"), 0.0f, 10.0f, 120.0f, 30.0f);
}

// A view rebuilds its content on every read; the parent's tree must not keep the old content.
TEST(LayoutBox, AViewReadTwiceInsideATemplatedParent)
{
    const char* view =
        R"(<view_widget id="v" width="50" height="40"><box_widget id="content" width="90" height="80"/></view_widget>)";
    const WidgetPtr w =
        Build(Document(std::string("<w>") + view + "<box_widget id=\"after\" width=\"10\"/></w>"));
    const WidgetPtr v = Child(w, "v");
    const Document again(view);
    // Each pass reads the view and then resizes the parent. The width differs each time, 200 and
    // then 201, so the layout runs on a new size after every read.
    for (int i = 0; i < 2; ++i)
    {
        v->ReadTemplate(again.Element(), ob::core::CSettingsGroup::s_Empty);
        w->SetSize(200.0f + i, 100.0f);
    }
    // The content box must stay out of the parent's list, which holds only the view and "after".
    ASSERT_EQ(w->GetLayoutBox()->GetChildBoxes().size(), 2u);
    EXPECT_EQ(w->GetLayoutBox()->GetChildBoxes()[0], v->GetLayoutBox());
    // "after" starts at 50, the view's own width; the content's 90 does not push it further.
    ExpectRect(Child(w, "after"), 50.0f, 0.0f, 10.0f, 100.0f);
}

} // namespace
