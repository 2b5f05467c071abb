// The widget tree with plain widgets: layers and order, deferred removal, lookup, flag hooks, the
// per-frame update, resizing and anchors, copying and cloning, focus and events passing up.

#include "engine/gui/CBaseWidget.h"
#include "engine/gui/CWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace ob::gui;
using ob::ShortString;
using ob::misc::CRefPtr;
using ob::misc::FloatVector;

// A widget that writes what happens to it into a shared journal.
class Probe : public CWidget
{
public:
    Probe(const char* name, int32_t layer, std::vector<std::string>* journal = nullptr)
        : CWidget(ShortString(name), layer, 0), m_Journal(journal)
    {
    }
    // Passes the journal on but leaves m_BoundTo null, so a value found there in a clone can only
    // come from BindParts.
    Probe(const Probe& other) : CWidget(other), m_Journal(other.m_Journal) {}
    // The name belongs to the base class, which is still whole while this destructor runs, so Note
    // can use it.
    ~Probe() override { Note("destroyed"); }

    void Update() override { Note("update"); }
    // GetFlags is read inside the hook to record whether the flag word has changed yet; the tests
    // expect the old one.
    void OnHiddenChanged(bool hidden) override
    {
        Note("hidden " + std::to_string(hidden) + " old " + std::to_string(GetFlags()));
    }
    void OnDisabledChanged(bool disabled) override
    {
        Note("disabled " + std::to_string(disabled) + " old " + std::to_string(GetFlags()));
    }
    // Notes the size it is given, then lets the base class apply the anchors.
    void OnParentResized(float w, float h) override
    {
        Note("resized " + std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h)));
        CWidget::OnParentResized(w, h);
    }
    CRefPtr<CBaseWidget> Clone() override { return CRefPtr<CBaseWidget>(new Probe(*this)); }
    void BindParts(CBaseWidget& source) override { m_BoundTo = &source; }

    // Without a journal a probe is silent, so tests can leave helper widgets out of the expected
    // list.
    void Note(const std::string& what)
    {
        if (m_Journal)
            m_Journal->push_back(std::string(GetName().View()) + ": " + what);
    }

    std::vector<std::string>* m_Journal;
    CBaseWidget* m_BoundTo = nullptr;
};

// A window stand-in: the end of focus requests and events.
class Catcher : public CWidget
{
public:
    // Overrides both calls without handing them on, so a request that climbs the tree ends here
    // and can be inspected.
    Catcher() : CWidget(ShortString("catcher"), 0, 0) {}
    void RequestFocus(CWidget* widget) override { m_Focus = widget; }
    void OnEvent(const char* name, CBaseWidget* sender) override
    {
        m_Event = name;
        m_Sender = sender;
    }
    CWidget* m_Focus = nullptr;
    std::string m_Event;
    CBaseWidget* m_Sender = nullptr;
};

CRefPtr<Probe> MakeProbe(const char* name, int32_t layer, std::vector<std::string>* journal = nullptr)
{
    return CRefPtr<Probe>(new Probe(name, layer, journal));
}

// Front to back: index 0 is the child with the highest layer.
std::vector<std::string> Order(const CBaseWidget& parent)
{
    std::vector<std::string> names;
    for (const WidgetPtr& child : parent.GetChildren())
        names.emplace_back(child->GetName().View());
    return names;
}

// A widget added with layer 0 is given one by its parent, and GetLayer then returns the chosen
// value.
TEST(WidgetTree, AutomaticLayers)
{
    struct Case
    {
        const char* what;
        std::vector<int32_t> existing;
        int32_t expectedLayer;
        size_t expectedIndex;
    };
    // The newcomer takes the highest layer present, or 1 when there is no child or just children
    // at -1, and goes in front. With children at 5 and 2 it gets 5 and index 0.
    const Case cases[] = {
        {"no children", {}, 1, 0},
        {"every child -1", {-1, -1}, 1, 0},
        {"front child 5", {5, 2}, 5, 0},
        {"front -1, then 3", {3, -1}, 3, 0},
    };
    for (const Case& c : cases)
    {
        CRefPtr<Probe> parent = MakeProbe("parent", 1);
        for (size_t i = 0; i < c.existing.size(); ++i)
            parent->AddChild(MakeProbe(("c" + std::to_string(i)).c_str(), c.existing[i]));
        CRefPtr<Probe> added = MakeProbe("added", 0);
        parent->AddChild(added);
        EXPECT_EQ(added->GetLayer(), c.expectedLayer) << c.what;
        ASSERT_LT(c.expectedIndex, parent->GetChildren().size()) << c.what;
        EXPECT_EQ(parent->GetChildren()[c.expectedIndex], added) << c.what;
        EXPECT_EQ(added->GetParent(), parent.get()) << c.what;
    }
}

TEST(WidgetTree, EqualLayersPutTheNewcomerInFrontAndResortKeepsIt)
{
    CRefPtr<Probe> parent = MakeProbe("parent", 1);
    parent->AddChild(MakeProbe("low", 1));
    parent->AddChild(MakeProbe("a", 3));
    parent->AddChild(MakeProbe("b", 3));
    parent->AddChild(MakeProbe("high", 9));
    // Index 1 is "b" at this point. Adding it again must neither duplicate nor move it.
    parent->AddChild(parent->GetChildren()[1]); // already a child: nothing
    parent->AddChild(nullptr);
    EXPECT_EQ(Order(*parent), (std::vector<std::string>{"high", "b", "a", "low"}));

    CRefPtr<CWidget> high = parent->FindChild(ShortString("high"));
    // SetLayer only marks the parent's list as unsorted. Reordering at once would disturb a walk
    // over the children that is under way.
    high->SetLayer(2);
    EXPECT_TRUE(parent->AreChildrenUnsorted());
    EXPECT_EQ(Order(*parent), (std::vector<std::string>{"high", "b", "a", "low"}))
        << "re-sorted only on update";
    parent->UpdateTree();
    EXPECT_FALSE(parent->AreChildrenUnsorted());
    // "high" is now at 2, between the threes and the one. "b" stays ahead of "a", so the sort has
    // to be stable.
    EXPECT_EQ(Order(*parent), (std::vector<std::string>{"b", "a", "high", "low"}));
}

TEST(WidgetTree, RemovalIsDeferredToTheNextUpdate)
{
    std::vector<std::string> journal;
    CRefPtr<Probe> parent = MakeProbe("parent", 1);
    {
        CRefPtr<Probe> child = MakeProbe("child", 1, &journal);
        child->SetSize(40, 30);
        parent->AddChild(child);
        EXPECT_TRUE(parent->RemoveChild(child));
        // Asking again for a child already marked for removal still succeeds, as it is in the list
        // until the purge.
        EXPECT_TRUE(parent->RemoveChild(child));
        EXPECT_EQ(parent->GetChildren().size(), 1u);
        EXPECT_EQ(child->GetParent(), parent.get());
        // The size drops to zero at once, although the child keeps its parent and its place until
        // the update.
        EXPECT_EQ(child->GetSize().x, 0.0f);
        EXPECT_EQ(child->GetSize().y, 0.0f);
        EXPECT_FALSE(MakeProbe("stranger", 1)->GetParent());
        // False means that the widget is not a child of this parent.
        EXPECT_FALSE(parent->RemoveChild(MakeProbe("stranger", 1)));
    }
    // The block has dropped the test's own reference, so the parent holds the last one and the
    // purge destroys the child.
    journal.clear();
    parent->UpdateTree();
    EXPECT_TRUE(parent->GetChildren().empty());
    // The purge comes before the children are updated, so the child is not updated again.
    EXPECT_EQ(journal, (std::vector<std::string>{"child: destroyed"}));
    parent->UpdateTree();
    EXPECT_EQ(journal.size(), 1u);
}

TEST(WidgetTree, AChildThatOutlivesItsParentHasNoParent)
{
    CRefPtr<Probe> child = MakeProbe("child", 1);
    CRefPtr<Probe> detached = MakeProbe("detached", 1);
    {
        CRefPtr<Probe> parent = MakeProbe("parent", 1);
        parent->AddChild(child);
        parent->AddChild(detached);
        // Unlike RemoveChild, this takes effect at once: the list is empty and the parent links
        // are cleared without an update.
        parent->DetachAllChildren();
        EXPECT_TRUE(parent->GetChildren().empty());
        EXPECT_EQ(detached->GetParent(), nullptr);
        // Added once more so that the parent still has a child when it is destroyed at the end of
        // the block.
        parent->AddChild(child);
    }
    EXPECT_EQ(child->GetParent(), nullptr);
    // The destroyed parent has also given up its reference; just the test's own is left.
    EXPECT_EQ(child->GetRefCount(), 1u);
}

TEST(WidgetTree, FindChildLooksAtEveryDirectChildBeforeDescending)
{
    CRefPtr<Probe> root = MakeProbe("root", 1);
    // Layer 5 puts "first" ahead of "direct", so a plain depth-first search would come upon the
    // deep "target" before the direct one.
    CRefPtr<Probe> first = MakeProbe("first", 5);
    CRefPtr<Probe> deep = MakeProbe("target", 1);
    CRefPtr<Probe> direct = MakeProbe("target", 1);
    CRefPtr<Probe> only = MakeProbe("only_deep", 1);
    first->AddChild(deep);
    first->AddChild(only);
    root->AddChild(first);
    root->AddChild(direct);
    ASSERT_EQ(root->GetChildren().front(), first) << "the earlier sibling is searched first";
    EXPECT_EQ(root->FindChild(ShortString("target"), true), direct);
    EXPECT_EQ(root->FindChildRecursive(ShortString("only_deep")), only);
    // Without the second argument the search stays with the direct children.
    EXPECT_EQ(root->FindChild(ShortString("only_deep")), nullptr);
    EXPECT_EQ(root->FindChild(ShortString("nobody"), true), nullptr);
}

TEST(WidgetTree, FlagHooksRunHiddenThenDisabledAndSeeTheOldWord)
{
    std::vector<std::string> journal;
    CRefPtr<Probe> w = MakeProbe("w", 1, &journal);
    // One call that sets both bits runs both hooks, and both still read 0. The clip bit has no
    // hook, so neither setting nor clearing it reaches the journal.
    w->SetFlags(kWidgetDisabled | kWidgetHidden | kWidgetClipChildren);
    w->ClearFlags(kWidgetClipChildren);
    w->SetFlags(kWidgetHidden); // no change: no hook
    // AssignFlags replaces the whole word, so the hidden and disabled bits fall away together.
    // Both hooks see the old word 3, those two bits, as the clip bit was cleared before.
    w->AssignFlags(kWidgetSubPixel);
    EXPECT_EQ(w->GetFlags(), static_cast<uint32_t>(kWidgetSubPixel));
    EXPECT_EQ(journal, (std::vector<std::string>{"w: hidden 1 old 0", "w: disabled 1 old 0",
                                                 "w: hidden 0 old 3", "w: disabled 0 old 3"}));
}

class CountingEffect : public CEffect
{
public:
    explicit CountingEffect(std::vector<std::string>* journal, const char* name, bool clonable = true)
        : m_Journal(journal), m_Name(name), m_Clonable(clonable)
    {
    }
    void OnAttach(CBaseWidget& widget) override
    {
        m_Journal->push_back(m_Name + " attached to " + std::string(widget.GetName().View()));
    }
    void Update(CBaseWidget&) override { m_Journal->push_back(m_Name + " update"); }
    // Null says that the effect cannot be copied, and the widget's clone then goes without it. The
    // prime added to the name tells copy from original in the journal.
    ob::misc::CRefPtr<CEffect> Clone() const override
    {
        if (!m_Clonable)
            return nullptr;
        auto copy = ob::misc::MakeRef<CountingEffect>(m_Journal, (m_Name + "'").c_str());
        return copy;
    }
    // Called on the copy, with the original as argument.
    void OnCloned(const CEffect& source) override
    {
        m_Journal->push_back(m_Name + " cloned from " + static_cast<const CountingEffect&>(source).m_Name);
    }

    std::vector<std::string>* m_Journal;
    std::string m_Name;
    bool m_Clonable;
};

TEST(WidgetTree, UpdateTreeOrder)
{
    std::vector<std::string> journal;
    CRefPtr<Probe> root = MakeProbe("root", 1, &journal);
    CRefPtr<Probe> hidden = MakeProbe("hidden", 2, &journal);
    CRefPtr<Probe> disabled = MakeProbe("disabled", 1, &journal);
    CRefPtr<Probe> grandchild = MakeProbe("grandchild", 1, &journal);
    root->AddChild(hidden);
    root->AddChild(disabled);
    disabled->AddChild(grandchild);
    hidden->SetFlags(kWidgetHidden);
    disabled->SetFlags(kWidgetDisabled);
    auto done = ob::misc::MakeRef<CountingEffect>(&journal, "done");
    root->AttachEffect(done);
    root->AttachEffect(ob::misc::MakeRef<CountingEffect>(&journal, "running"));
    done->SetFinished(true);
    // Drops the entries made by setting the flags and attaching the effects, so the list below
    // holds the update alone.
    journal.clear();

    root->UpdateTree();
    // Effects run first, then the children from front to back, and the widget itself last. A
    // hidden widget is still updated. A disabled one skips its own Update, yet its children are
    // visited, as "grandchild" shows.
    EXPECT_EQ(journal, (std::vector<std::string>{"running update", "hidden: update", "grandchild: update",
                                                 "root: update"}));
    EXPECT_EQ(root->GetEffects().size(), 1u);
    // The remaining reference is the local variable; the root let go of the effect without
    // updating it.
    EXPECT_EQ(done->GetRefCount(), 1u) << "the finished effect was released";
}

TEST(WidgetTree, SetSizeNotifiesChildrenOnlyOnAChange)
{
    std::vector<std::string> journal;
    CRefPtr<Probe> parent = MakeProbe("parent", 1);
    parent->AddChild(MakeProbe("a", 1, &journal));
    parent->AddChild(MakeProbe("b", 1, &journal));
    parent->SetSize(100, 50);
    journal.clear();
    // The same size again must send nothing.
    parent->SetSize(100, 50);
    EXPECT_TRUE(journal.empty());
    parent->SetSize(100, 60, true);
    // Children are told the parent's old size, 100x50, and can ask the parent for the new one. "b"
    // comes first, being the later arrival on an equal layer.
    EXPECT_EQ(journal, (std::vector<std::string>{"b: resized 100x50", "a: resized 100x50"}));
}

TEST(WidgetTree, AnchorsOnAParentResize)
{
    struct Case
    {
        uint32_t anchors;
        FloatVector oldParent, newParent;
        float x, y, w, h;
    };
    // An unanchored axis scales with the parent: 20 * 700 / 600 is about 23.33, and the height 50
    // becomes about 58.33.
    const float py = 20.0f * 700.0f / 600.0f;
    const float ph = 50.0f * 700.0f / 600.0f;
    // Bits 1 and 4 hold left and top, 2 and 8 right and bottom. The parent grows by 200 x 100, so
    // 15 stretches the child to 300 x 150 and 10 shifts it to (210, 120). An axis with no bit
    // scales: x 10 * 1000 / 800 = 12.5. When the old width is 0 there is no ratio, and that axis
    // stays as it is.
    const Case cases[] = {
        {5, {800, 600}, {1000, 700}, 10, 20, 100, 50},
        {15, {800, 600}, {1000, 700}, 10, 20, 300, 150},
        {2, {800, 600}, {1000, 700}, 210, py, 100, ph},
        {0, {800, 600}, {1000, 700}, 10 * 1000.0f / 800.0f, py, 100 * 1000.0f / 800.0f, ph},
        {0, {0, 600}, {1000, 700}, 10, py, 100, ph}, // a parent growing from width 0
        {10, {800, 600}, {1000, 700}, 210, 120, 100, 50},
    };
    for (const Case& c : cases)
    {
        CRefPtr<Probe> parent = MakeProbe("parent", 1);
        // The old size is set before the child is added, so that this first change does not move
        // the child.
        parent->SetSize(c.oldParent.x, c.oldParent.y);
        CRefPtr<Probe> w = MakeProbe("w", 1);
        w->SetPosition(10, 20);
        w->SetSize(100, 50);
        w->SetAnchors(c.anchors);
        parent->AddChild(w);
        parent->SetSize(c.newParent.x, c.newParent.y);
        const std::string what = "anchors " + std::to_string(c.anchors);
        EXPECT_FLOAT_EQ(w->GetPosition().x, c.x) << what;
        EXPECT_FLOAT_EQ(w->GetPosition().y, c.y) << what;
        EXPECT_FLOAT_EQ(w->GetSize().x, c.w) << what;
        EXPECT_FLOAT_EQ(w->GetSize().y, c.h) << what;
    }
    // Without a parent nothing moves.
    CRefPtr<Probe> lonely = MakeProbe("lonely", 1);
    lonely->SetAnchors(15);
    lonely->SetSize(5, 5);
    // The new size would come from the parent, so without one the call leaves the widget alone.
    lonely->OnParentResized(1, 1);
    EXPECT_EQ(lonely->GetSize().x, 5.0f);
}

TEST(WidgetTree, CloneCopiesSettingsAndCarriesClonableEffects)
{
    // Each setting gets a value unlike that of a new widget, so one that the copy missed would
    // show.
    std::vector<std::string> journal;
    CRefPtr<Probe> source = MakeProbe("source", 7, &journal);
    source->SetEventMask(0x28);
    source->SetAnchors(15);
    source->SetPosition(3, 4);
    source->SetSize(30, 40);
    source->SetColor({1, 2, 3, 4});
    source->SetFlags(kWidgetClipChildren);
    source->SetFocused(true);
    source->SetTemplateIdApplies(false);
    source->AddChild(MakeProbe("child", 1));
    source->AttachEffect(ob::misc::MakeRef<CountingEffect>(&journal, "fade"));
    source->AttachEffect(ob::misc::MakeRef<CountingEffect>(&journal, "fixed", false));
    journal.clear();

    CRefPtr<CBaseWidget> base = source->Clone();
    auto* copy = static_cast<Probe*>(base.get());
    EXPECT_EQ(copy->GetLayer(), 7);
    EXPECT_EQ(copy->GetEventMask(), 0x28u);
    EXPECT_EQ(copy->GetAnchors(), 15u);
    // Focus stays with the source, as do the children and the parent link.
    EXPECT_FALSE(copy->IsFocused());
    EXPECT_EQ(copy->GetPosition().x, 3.0f);
    EXPECT_EQ(copy->GetSize().y, 40.0f);
    EXPECT_EQ(copy->GetColor(), (ob::misc::Color{1, 2, 3, 4}));
    EXPECT_EQ(copy->GetFlags(), static_cast<uint32_t>(kWidgetClipChildren));
    EXPECT_FALSE(copy->GetTemplateIdApplies());
    EXPECT_TRUE(copy->GetChildren().empty());
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_EQ(copy->GetRefCount(), 1u);
    EXPECT_EQ(copy->GetEffects().size(), 1u);
    // The copy learns of its source before it is attached. "attached to source" means the cloned
    // widget, which bears the same name; "fixed" is absent because its Clone returned null.
    EXPECT_EQ(journal, (std::vector<std::string>{"fade' cloned from fade", "fade' attached to source"}));

    CRefPtr<CBaseWidget> deep = source->DeepClone();
    // DeepClone adds two things to a Clone: it remembers the source and calls BindParts, in which
    // a widget can find its parts again in the copied tree.
    EXPECT_EQ(deep->GetCloneSource(), source.get());
    EXPECT_EQ(static_cast<Probe*>(deep.get())->m_BoundTo, source.get()) << "BindParts with the source";
    EXPECT_EQ(copy->GetCloneSource(), nullptr) << "a plain Clone has no clone source";
}

TEST(WidgetTree, FocusRequestsAndEventsTravelUp)
{
    CRefPtr<Catcher> window(new Catcher);
    CRefPtr<Probe> middle = MakeProbe("middle", 1);
    CRefPtr<Probe> leaf = MakeProbe("leaf", 1);
    window->AddChild(middle);
    middle->AddChild(leaf);
    // Neither the leaf nor the middle widget overrides these calls, so the base class passes them
    // up to the window. The sender stays the leaf all the way.
    leaf->RequestFocus(leaf.get());
    leaf->OnEvent("pressed", leaf.get());
    EXPECT_EQ(window->m_Focus, leaf.get());
    EXPECT_EQ(window->m_Event, "pressed");
    EXPECT_EQ(window->m_Sender, leaf.get());
    // Without a parent: nothing, and no crash.
    MakeProbe("alone", 1)->OnEvent("pressed", nullptr);
}

TEST(WidgetTree, PositionsAndCorners)
{
    CRefPtr<Probe> root = MakeProbe("root", 1);
    CRefPtr<Probe> child = MakeProbe("child", 1);
    root->SetPosition(100, 200);
    child->SetPosition(10, 20);
    root->AddChild(child);
    // The root has no parent, so its own position counts as the start: 100 + 10.
    EXPECT_EQ(child->GetAbsolutePosition(true).x, 110.0f);
    EXPECT_EQ(child->GetAbsolutePosition(false).y, 220.0f);
    EXPECT_EQ(child->GetPosition(true).x, 110.0f);
    EXPECT_EQ(child->GetPosition(false).x, 10.0f);

    // With these values a point (x, y) goes to (-y, x), before the child's position is added.
    ob::misc::FloatMatrix rotate;
    rotate.m00 = 0;
    rotate.m01 = 1;
    rotate.m10 = -1;
    rotate.m11 = 0; // a quarter turn
    child->SetTransform(rotate);
    child->SetSize(30, 10);
    const auto corners = child->GetCorners();
    // Corners are in the parent's coordinates and run round the box from the local origin. Local
    // (30, 0) turns to (0, 30) and, moved by (10, 20), lands at (10, 50).
    const FloatVector expected[4] = {{10, 20}, {10, 50}, {0, 50}, {0, 20}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(corners[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(corners[i].y, expected[i].y) << i;
    }
    // Parent point (5, 45) lies in the rotated child at local (25, 5).
    const ob::misc::IntVector local = child->ParentToLocal({5, 45});
    EXPECT_EQ(local.x, 25);
    EXPECT_EQ(local.y, 5);
    EXPECT_TRUE(child->HitTest(local));
    // The far edge is outside: a width of 30 covers x from 0 to 29.
    EXPECT_FALSE(child->HitTest({30, 0}));
}

class Dependent : public CWidget
{
public:
    Dependent(const char* name, uint32_t answer) : CWidget(ShortString(name), 1, 0), m_Answer(answer) {}
    // The name is added before the answer is given, so a failing child is in the list too. The id
    // must arrive empty, even when the root was called with one.
    uint32_t CollectDependencies(std::vector<ShortString>& names, const ShortString& id) override
    {
        EXPECT_TRUE(id.Empty());
        names.emplace_back(GetName().c_str());
        return m_Answer;
    }
    uint32_t m_Answer;
};

TEST(WidgetTree, CollectDependenciesAsksChildrenInOrder)
{
    CRefPtr<Probe> root = MakeProbe("root", 1);
    root->AddChild(CRefPtr<CWidget>(new Dependent("b", 0)));
    root->AddChild(CRefPtr<CWidget>(new Dependent("a", 0)));
    std::vector<ShortString> names;
    EXPECT_EQ(root->CollectDependencies(names, ShortString("root")), 0u);
    ASSERT_EQ(names.size(), 2u);
    // "a" was added last on an equal layer and is therefore in front and asked first.
    EXPECT_EQ(names[0], ShortString("a"));
    root->AddChild(CRefPtr<CWidget>(new Dependent("bad", 5)));
    root->AddChild(CRefPtr<CWidget>(new Dependent("after", 0)));
    names.clear();
    // The order is now after, bad, a, b. "after" answers 0 and "bad" answers 5, which ends the
    // walk with two names. The root reports its own failure value and not the child's 5.
    EXPECT_EQ(root->CollectDependencies(names, ShortString()), 0x80000000u);
    EXPECT_EQ(names.size(), 2u) << "stops at the first failing child";
}

} // namespace
