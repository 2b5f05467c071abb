// The game's button under "button_widget" and its cursor codes, the custom image's tap signal, the
// avatar widget's cover fit and its item, and the tab switcher.

#include "Game/Services/PersonAvatars.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Common/GameCreators.h"
#include "Game/Windows/Widgets/CTabSwitcher.h"
#include "Game/Windows/Widgets/CustomWidgets.h"
#include "Game/Windows/Widgets/WidgetRegistrations.h"

#include "engine/core/app/CCursorManager.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/gui/WidgetEventMask.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "testing/RendererTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace game
{
// An empty definition is enough: make_shared needs a complete type, and the tests only pass the
// object around.
class CPerson
{
};
} // namespace game

namespace
{

using ob::ShortString;
using ob::gui::CWidget;

TEST(CustomButtonTest, TheGamesButtonSetsTheCursor)
{
    game::ProvideGenericWidgetCreators();
    const game::GameWidgetCreator creator = game::CGameCreators::Instance().Widget("button_widget");
    ASSERT_TRUE(creator);
    // The creator hands back a bare pointer, which the CRefPtr holds for the rest of the test.
    ob::misc::CRefPtr<CWidget> widget(creator());
    auto* button = dynamic_cast<game::CCustomButtonWidget*>(widget.get());
    ASSERT_NE(button, nullptr);
    button->SetSize(50, 20);
    ob::gui::CCursorManager& cursors = ob::gui::CCursorManager::Instance();
    // The cursor manager is shared by the whole process, so the code is set to a known value
    // before the first check.
    cursors.SetCursor(0);
    // The point lies inside the 50 x 20 button. A plain move is enough for kCursorHandPressed,
    // pressing keeps it, and the release switches to kCursorHand.
    button->OnMouseMove({5, 5}, 0, false);
    EXPECT_EQ(cursors.CurrentCode(), game::kCursorHandPressed);
    button->OnMouseDown({5, 5}, 0, 0, false);
    EXPECT_EQ(cursors.CurrentCode(), game::kCursorHandPressed);
    button->OnMouseUp({5, 5}, 0, 0, false);
    EXPECT_EQ(cursors.CurrentCode(), game::kCursorHand);
    // Without the handled flag this move would bring back kCursorHandPressed, as the first one
    // did, so the unchanged code shows that the flag counts.
    button->OnMouseMove({5, 5}, 0, true); // handled above: the cursor stays
    EXPECT_EQ(cursors.CurrentCode(), game::kCursorHand);
    // A clone must keep the game's type, or copies of the button would lose the cursor handling.
    EXPECT_NE(dynamic_cast<game::CCustomButtonWidget*>(button->Clone().get()), nullptr);
}

// Takes every tap inside it.
class TapTaker : public CWidget
{
public:
    TapTaker() : CWidget(ShortString("taker"), 0, ob::gui::kEventTap) {}
    bool OnTap(const ob::misc::IntVector&, bool) override { return true; }
};

TEST(CustomImageTest, ATapNoChildTookReachesTheSignal)
{
    auto image = ob::misc::MakeRef<game::CCustomImageWidget>();
    image->SetSize(100, 100);
    auto child = ob::misc::MakeRef<TapTaker>();
    child->SetSize(20, 20);
    image->AddChild(child);
    std::vector<ob::misc::IntVector> taps;
    image->TapSignal().Connect([&](ob::misc::IntVector p, int32_t) { taps.push_back(p); });
    // The point is inside the 20 x 20 child, which takes the tap. The image still reports it as
    // consumed, but its signal stays silent, hence the single entry checked below.
    EXPECT_TRUE(image->OnTap({10, 10}, false)); // the child's
    EXPECT_TRUE(image->OnTap({50, 60}, false));
    // Asserted, not just expected, because the next line reads the first entry.
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].x, 50);
    auto lonely = ob::misc::MakeRef<game::CCustomImageWidget>();
    EXPECT_TRUE(lonely->OnTap({1, 1}, false)) << "consumed without listeners";
}

class AvatarDrawTest : public graphics_test::RendererTest
{
};

TEST_F(AvatarDrawTest, APictureTwiceAsWideIsDrawnAtTheHeightCentredAndCut)
{
    auto avatar = ob::misc::MakeRef<game::CAvatarImageWidget>();
    avatar->SetSize(100, 100);
    // To cover 100 x 100, the 200 x 100 picture needs the larger of the ratios 100/200 and
    // 100/100, so it keeps its size; centring gives x = (100 - 200) / 2 = -50.
    avatar->SetPicture(
        std::make_shared<ob::graphics::CTexture>(new ob::graphics::CSurface(200, 100, 0), nullptr, nullptr));
    Begin();
    avatar->Draw(*m_Renderer);
    const std::vector<os::RenderVertex> drawn = Drawn();
    ASSERT_FALSE(drawn.empty());
    // The extremes start inverted, so the first vertex replaces all four.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const os::RenderVertex& v : drawn)
    {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    // 200 x 100 drawn at (-50, 0), cut by the widget's clip to its own 100 x 100.
    EXPECT_NEAR(minY, 0.0f, 0.51f);
    EXPECT_NEAR(maxY, 100.0f, 0.51f);
    // The x bounds are those of the whole picture, -50 to 150 with half a pixel to spare, so they
    // hold whether or not the vertices themselves are cut.
    EXPECT_GE(minX, -50.5f);
    EXPECT_LE(maxX, 150.5f);
}

class RecordingAvatars : public game::IPersonAvatars
{
public:
    // Stores only the address, which lets the test check that the same widget is passed each time.
    void ShowAvatar(game::CPerson&, game::CAvatarImageWidget& widget) override { shown.push_back(&widget); }
    std::vector<game::CAvatarImageWidget*> shown;
};

TEST(AvatarItemTest, OneAvatarWidgetInTheContainer)
{
    auto item = ob::misc::MakeRef<game::CAvatarScrollWidgetItem>();
    auto frame = ob::misc::MakeRef<CWidget>(ShortString("frame"), 0, 0u);
    auto container = ob::misc::MakeRef<CWidget>(ShortString("person_icon_container"), 0, 0u);
    container->SetSize(64, 48);
    // The container sits one level below the item's direct child, so the item has to search its
    // whole subtree for the name.
    frame->AddChild(container);
    item->AddChild(frame);

    item->LoadAvatar(); // no person, no file name: the placeholder only
    game::CAvatarImageWidget* widget = item->GetAvatarWidget();
    ASSERT_NE(widget, nullptr);
    // The width is taken from the 64 x 48 container.
    EXPECT_FLOAT_EQ(widget->GetSize().x, 64.0f);
    EXPECT_EQ(container->GetChildren().size(), 1u);

    auto avatars = std::make_shared<RecordingAvatars>();
    // The first LoadAvatar above ran before this service was installed, so avatars->shown holds
    // only the later calls.
    game::CScopedService<game::IPersonAvatars> installed(avatars);
    auto person = std::make_shared<game::CPerson>();
    item->SetPerson(person);
    item->LoadAvatar();
    item->LoadAvatar();
    EXPECT_EQ(container->GetChildren().size(), 1u) << "one avatar widget";
    // Both loads report the widget made by the very first call: it is reused, not replaced.
    EXPECT_EQ(avatars->shown, (std::vector<game::CAvatarImageWidget*>{widget, widget}));
    // This drops the test's only strong pointer. The next load shows nothing, so the item itself
    // must not keep the person alive.
    person.reset();
    item->LoadAvatar(); // the person is gone: nothing shown
    EXPECT_EQ(avatars->shown.size(), 2u);

    // Without a container in its subtree the item makes no avatar widget, and loading is still
    // allowed.
    auto bare = ob::misc::MakeRef<game::CAvatarScrollWidgetItem>();
    bare->LoadAvatar();
    EXPECT_EQ(bare->GetAvatarWidget(), nullptr);
}

// Counts its hidden-flag hooks.
class Page : public CWidget
{
public:
    explicit Page(const std::string& name) : CWidget(ShortString(name.c_str()), 0, 0u) {}
    void OnHiddenChanged(bool hidden) override
    {
        // Counts each call, then passes it on so that the base class behaviour is kept.
        ++hooks;
        CWidget::OnHiddenChanged(hidden);
    }
    int hooks = 0;
};

class TabSwitcherTest : public ::testing::Test
{
protected:
    void Build(const std::string& pagePrefix, const std::string& buttonPrefix)
    {
        m_Root = ob::misc::MakeRef<CWidget>(ShortString("root"), 0, 0u);
        m_Pages.clear();
        for (int i = 0; i < 3; ++i)
        {
            auto page = ob::misc::MakeRef<Page>(pagePrefix + std::to_string(i));
            m_Pages.push_back(page);
            m_Root->AddChild(page);
            auto button =
                ob::misc::MakeRef<CWidget>(ShortString((buttonPrefix + std::to_string(i)).c_str()), 0, 0u);
            // Each button has a child of the same name, "select", so it can only be told apart by
            // searching from its own button, as SelectShown does.
            button->AddChild(ob::misc::MakeRef<CWidget>(ShortString("select"), 0, 0u));
            m_Root->AddChild(button);
        }
    }
    bool Hidden(const char* name) const
    {
        // The name must exist in the tree, since the result of the search is used without a null
        // check.
        return m_Root->FindChild(ShortString(name), true)->HasFlags(ob::gui::kWidgetHidden);
    }
    bool SelectShown(const std::string& button) const
    {
        return !m_Root->FindChild(ShortString(button.c_str()))
                    ->FindChild(ShortString("select"))
                    ->HasFlags(ob::gui::kWidgetHidden);
    }

    ob::misc::CRefPtr<CWidget> m_Root;
    std::vector<ob::misc::CRefPtr<Page>> m_Pages;
};

TEST_F(TabSwitcherTest, InitSelectsTabZeroAndReselectingRunsNoHooks)
{
    Build("page_", "tab_button_");
    game::CTabSwitcher tabs;
    // The count is set before Init, which looks up that many pages and buttons by prefix and
    // index.
    tabs.SetTabCount(3);
    tabs.Init(m_Root.get());
    EXPECT_EQ(tabs.GetCurrentTab(), 0);
    EXPECT_FALSE(m_Pages[0]->HasFlags(ob::gui::kWidgetHidden | ob::gui::kWidgetDisabled));
    EXPECT_TRUE(m_Pages[1]->HasFlags(ob::gui::kWidgetHidden) &&
                m_Pages[1]->HasFlags(ob::gui::kWidgetDisabled));
    EXPECT_TRUE(m_Pages[2]->HasFlags(ob::gui::kWidgetHidden));
    EXPECT_TRUE(SelectShown("tab_button_0"));
    EXPECT_FALSE(SelectShown("tab_button_1"));
    EXPECT_FALSE(SelectShown("tab_button_2"));

    // Init has already run some hooks, so the test compares with a snapshot instead of zero.
    const int hooks = m_Pages[1]->hooks;
    tabs.SelectTab(0);
    EXPECT_EQ(m_Pages[1]->hooks, hooks);

    // The return value tells the caller whether the widget was one of the tab buttons; the root
    // below is not, so it gives false and leaves tab 2 selected.
    EXPECT_TRUE(tabs.OnButtonPressed(m_Root->FindChild(ShortString("tab_button_2")).get()));
    EXPECT_EQ(tabs.GetCurrentTab(), 2);
    EXPECT_TRUE(SelectShown("tab_button_2"));
    EXPECT_TRUE(m_Pages[0]->HasFlags(ob::gui::kWidgetHidden));
    EXPECT_FALSE(tabs.OnButtonPressed(m_Root.get()));
    EXPECT_EQ(tabs.GetCurrentTab(), 2);
}

TEST_F(TabSwitcherTest, CustomPrefixes)
{
    Build("info_", "tab_");
    game::CTabSwitcher tabs;
    // Three pages exist but only two are counted, so page 2 lies outside the switcher's reach.
    tabs.SetTabCount(2);
    tabs.Init(m_Root.get(), "info_", "tab_");
    ASSERT_EQ(tabs.GetTabs().size(), 2u);
    // The index in the list matches the number in the widget names: entry 0 holds "info_0", entry
    // 1 holds "tab_1".
    EXPECT_EQ(tabs.GetTabs()[0].page.get(), m_Pages[0].get());
    EXPECT_EQ(tabs.GetTabs()[1].button->GetName().View(), "tab_1");
    EXPECT_FALSE(Hidden("info_0"));
    EXPECT_TRUE(Hidden("info_1"));
    EXPECT_FALSE(Hidden("info_2")) << "beyond the tab count: untouched";
}

} // namespace
