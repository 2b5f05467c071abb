// Every building window opens on the sample content's templates and finds the widgets it names.

#include "Game/Map/Windows/Buildings/BlockerWindows.h"
#include "Game/Map/Windows/Buildings/CBoostWindow.h"
#include "Game/Map/Windows/Buildings/CStoreArtefactsWindow.h"
#include "Game/Map/Windows/Buildings/UpgradeHouseWindows.h"
#include "Game/Map/Windows/Buildings/tests/BuildingWindowsFixture.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "engine/res/CResourceManager.h"

#include <set>

namespace
{

using namespace building_windows_test;

// Runs the windows on built packages rather than on templates made by the fixture: the override
// turns the base's packing off, and SetUp registers the packages that take its place.
class BuildingSampleContentTest : public BuildingWindowsTest
{
protected:
    bool PacksTemplates() const override { return false; }
    void SetUp() override
    {
        BuildingWindowsTest::SetUp();
        // Makes the type name "widget" resolve to a plain CWidget with an empty name, so a
        // template that uses this type can be built.
        ob::gui::WidgetTypeRegistry::Instance().Register(
            ob::ShortString("widget"),
            ob::gui::WidgetCreator([] { return new ob::gui::CWidget(ob::ShortString(), 0, 0); }));
        // The package files must already be built under OB_BUILT_CONTENT_DIR. A failed
        // registration is fatal in SetUp, so the test body does not run, and the streamed name
        // tells which package failed.
        for (const char* package : {"main_package", "demo_ui"})
        {
            ob::ShortString name;
            ASSERT_EQ(ob::res::CResourceManager::Instance()->RegisterPackageFile(
                          ob::fs::CPath::FromUtf8(std::string(OB_BUILT_CONTENT_DIR) + "/packages/" + package +
                                                  ".pkg"),
                          name, true),
                      ob::res::kResOk)
                << package;
        }
    }
    // Uses EXPECT rather than ASSERT, so one run reports all the missing names of a window instead
    // of stopping at the first.
    void Expect(const ob::gui::CBaseWidget& window, std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            EXPECT_NE(game::FindChildWidget(window, name), nullptr)
                << window.GetName().c_str() << " " << name;
    }
};

// The windows open one after another on the same parent. CloseModalChild() ends each block before
// the next window opens, and the raw pointer of a block is not used after it.
TEST_F(BuildingSampleContentTest, EveryWindowFindsItsWidgets)
{
    // At level 2 the goal house's next step is its third level, which asks for hearts, so the
    // heart widgets are relevant here and not only the price.
    m_State.GetGoalHouseState(ob::ShortString("goal_a")).m_Level.Set(2);
    auto* goal = game::OpenCenteredWindow<game::CUpgradeGoalHouseWindow>(*m_Parent, Goal());
    Expect(*goal, {"title_image", "requirements_header", "title_label", "upgrade_name_label", "desc",
                   "fenriks_list", "heart", "label_hearts", "upgrade_button", "close_button", "goto_button"});
    EXPECT_NE(game::FindRequirementsWidget(*goal), nullptr);
    m_Parent->CloseModalChild();

    auto* house = game::OpenCenteredWindow<game::CUpgradeHouseWindow>(*m_Parent, House());
    Expect(*house,
           {"upgrade_clock_image", "current_upgrade_icon", "current_upgrade_amount", "next_upgrade_icon",
            "next_upgrade_amount", "ok_button", "button_text_label", "close_button"});
    EXPECT_NE(game::FindRequirementsWidget(*house), nullptr);
    EXPECT_EQ(Text(*house, "upgrade_clock_time"), "00:01:30");
    m_Parent->CloseModalChild();

    auto* store = game::OpenCenteredWindow<game::CStoreArtefactsWindow>(*m_Parent, Goal());
    // The store is given a Tree() pass before its carousel is read, in the same way as
    // StoreTest::Open does it.
    Tree();
    // Fatal, because the next line dereferences the carousel.
    ASSERT_NE(store->GetCarousel(), nullptr);
    EXPECT_EQ(store->GetCarousel()->GetItems().size(), 3u);
    Expect(*store, {"title_image", "title", "subtitle", "left_button", "right_button", "ok_button",
                    "price_label", "currency", "score", "buy_info", "buy_fires_label", "search_button",
                    "skip_price", "skip_button", "close_button"});
    m_Parent->CloseModalChild();

    // The blocker goes in twice: its requirements fill the price strip, and the blocker itself is
    // the last argument.
    auto* dialog =
        game::ShowBlockerDialog(*m_Parent, u"$30", u"d", *Blocker().GetRequirements(), true, &Blocker());
    Expect(*dialog, {"title", "message", "icon", "heart", "label_hearts", "ok_button", "cancel_button",
                     "goto_button"});
    EXPECT_NE(game::FindRequirementsWidget(*dialog), nullptr);
    m_Parent->CloseModalChild();

    auto* denied = game::OpenCenteredWindow<game::CBlockerWindow>(*m_Parent, Blocker("blocker_z"));
    // The reward widgets are looked up below the access-denied part and the follow buttons below
    // the whole window, so a null part has to stop the test here.
    ASSERT_NE(denied->GetAccessDenied(), nullptr);
    Expect(*denied->GetAccessDenied(), {"reward_string", "number"});
    Expect(*denied, {"follow_facebook_button", "follow_odnoklassniki_button", "follow_vkontakte_button"});
    m_Parent->CloseModalChild();

    auto* after = game::OpenCenteredWindow<game::CAfterBlockerWindow>(*m_Parent, House());
    Expect(*after, {"title_label", "desc", "icon", "show_blocker"});
    m_Parent->CloseModalChild();

    auto* community = game::OpenCenteredWindow<game::CCommunityWindow>(*m_Parent);
    Expect(*community, {"reward_string", "number", "goto_button_fb", "goto_button_ok", "goto_button_vk",
                        "goto_button_gplus"});
    m_Parent->CloseModalChild();

    auto* boost = game::OpenCenteredWindow<game::CBoostWindow>(*m_Parent, Blocker());
    // Read before Tree(), so the check sees the state the template gave the button and not one set
    // by a later update.
    EXPECT_TRUE(Disabled(*boost, "close_button")) << "the template starts it disabled";
    Tree();
    Expect(*boost, {"title_image", "avatar", "title_label", "hours", "minutes", "seconds", "price", "desc_1",
                    "desc", "desc_2", "continue_button", "end_button", "close_button"});
    EXPECT_TRUE(boost->IsCloseOnly()) << "the idle blocker's work is long done";
}

// The rows of a price strip read at the dialog's scale: their text is as large as the dialog's, and
// each visible part (the icon, the labels, the buttons) keeps a place of its own inside its row.
// The fixture draws no text, so a label's text is measured in cells of the dialogs' font (contentgen's
// "dialog_font", DejaVu Sans Bold at 32 pixels: about 24 units a capital, a line of 40, at scale 1).
constexpr float kCellW = 24.0f, kCellH = 40.0f;

// The edges of one visible part in its row's coordinates, with x1 and y1 as position plus size: a
// part at (10, 0) of 40 by 40 is kept as 10, 0, 50, 40.
struct Box
{
    std::string name;
    float x0, y0, x1, y1;
};

// An estimate with one fixed cell for each character, however narrow the glyph. "100" at scale 1
// measures 72 by 40, and an empty text measures 0 by 0, which the caller uses to skip the label.
ob::misc::FloatVector TextSize(const ob::gui::CLabelWidget& label)
{
    return {static_cast<float>(label.GetText().size()) * kCellW * label.GetFontScale(),
            label.GetText().empty() ? 0.0f : kCellH * label.GetFontScale()};
}

// Checks one window's strip in three steps: the rows against each other, the parts against their
// row, and the parts of a row against one another. The title label supplies the font scale that
// the labels in the rows have to match. A failed ASSERT leaves only this function, so the calling
// test goes on with its next window.
void ExpectRowsRead(const ob::gui::CBaseWidget& window, const char* titleLabel)
{
    // Adds the window's name to the failures below, since the same checks run for two windows.
    SCOPED_TRACE(window.GetName().c_str());
    game::CRequirementsWidget* strip = game::FindRequirementsWidget(window);
    ASSERT_NE(strip, nullptr);
    auto* title = dynamic_cast<ob::gui::CLabelWidget*>(game::FindChildWidget(window, titleLabel));
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(title->GetFontScale(), 1.0f)
        << "dialogs draw their text in the dialog font at its own size";
    const std::vector<ob::gui::WidgetPtr>& rows = strip->GetList()->GetItems();
    ASSERT_FALSE(rows.empty());
    // Right edge of the previous row. Rows have to come in left-to-right order: after a row at 0
    // that is 100 wide, the next may start at 100 but not at 99.
    float right = 0.0f;
    for (const ob::gui::WidgetPtr& row : rows)
    {
        const ob::misc::FloatVector at = row->GetPosition(), size = row->GetSize();
        EXPECT_GE(at.x, right) << "rows overlap";
        right = at.x + size.x;
        std::vector<Box> parts;
        // The icon's back and frame lie under the icon itself; the glow is drawn over the strip.
        const std::set<std::string> under = {"icon_back", "icon_frame", "clip_glow_button_for_upgrade"};
        for (const ob::gui::WidgetPtr& part : row->GetChildren())
        {
            const std::string name(part->GetName().View());
            // A part marked for removal can still be among the children, so it is skipped like a
            // hidden one; otherwise it would be reported as overlapping what replaced it.
            if (part->HasFlags(ob::gui::kWidgetHidden) || part->HasFlags(ob::gui::kWidgetPendingRemoval) ||
                under.count(name) != 0)
                continue;
            const ob::misc::FloatVector p = part->GetPosition();
            // Not const, because a label is judged by its text below and not by its widget box.
            ob::misc::FloatVector s = part->GetSize();
            if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(part.get()))
            {
                EXPECT_FLOAT_EQ(label->GetFontScale(), title->GetFontScale()) << name;
                s = TextSize(*label);
                // The exact comparison is sound: an empty text gives a factor of zero, so the
                // product is exactly zero.
                if (s.x == 0.0f)
                    continue; // no text, nothing drawn
            }
            // Looks one level down for captions, such as a button's. Their positions are relative
            // to the part, so they are compared with its size: in a part 100 wide, a caption at 4
            // may hold four characters (4 + 96 = 100), while a fifth would reach 124.
            for (const ob::gui::WidgetPtr& inner : part->GetChildren())
                if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(inner.get()))
                {
                    const ob::misc::FloatVector q = label->GetPosition(), n = TextSize(*label);
                    EXPECT_FLOAT_EQ(label->GetFontScale(), title->GetFontScale()) << name;
                    EXPECT_LE(q.x + n.x, s.x) << name << "'s text leaves it";
                    EXPECT_LE(q.y + n.y, s.y) << name << "'s text leaves it";
                }
            EXPECT_GT(s.x, 0.0f) << name;
            EXPECT_GT(s.y, 0.0f) << name;
            EXPECT_GE(p.x, 0.0f) << name;
            EXPECT_GE(p.y, 0.0f) << name;
            // Positions are relative to the row, so the row's own size is the limit and its place
            // in the strip does not matter.
            EXPECT_LE(p.x + s.x, size.x) << name << " leaves its row";
            EXPECT_LE(p.y + s.y, size.y) << name << " leaves its row";
            parts.push_back({name, p.x, p.y, p.x + s.x, p.y + s.y});
        }
        EXPECT_GE(parts.size(), 2u) << "at least the icon and the amount";
        // Starting j at i + 1 compares each pair once and no part with itself.
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j)
            {
                const Box& a = parts[i];
                const Box& b = parts[j];
                // Two boxes are apart when one ends before the other starts on either axis.
                // Touching counts as apart: a part ending at x = 40 and one starting at 40 pass.
                const bool apart = a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
                EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
            }
    }
}

// No level is set before the goal house opens, unlike in the test above, so the strip shows the
// first build's price.
TEST_F(BuildingSampleContentTest, RequirementRowsReadAtTheDialogsScale)
{
    // The first build costs fire, which can be skipped and followed; the blocker costs wood.
    auto* goal = game::OpenCenteredWindow<game::CUpgradeGoalHouseWindow>(*m_Parent, Goal());
    ExpectRowsRead(*goal, "upgrade_name_label");
    m_Parent->CloseModalChild();

    auto* dialog =
        game::ShowBlockerDialog(*m_Parent, u"$30", u"d", *Blocker().GetRequirements(), true, &Blocker());
    ExpectRowsRead(*dialog, "title");
    m_Parent->CloseModalChild();
}

} // namespace
