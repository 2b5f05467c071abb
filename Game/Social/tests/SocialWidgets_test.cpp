// The alliance scroll widget, the leaderboard rows made from a GUI template, and the overtake
// notice, in the game window tests' world.

#include "Game/Services/AvatarPictures.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Social/CAllianceScrollWidget.h"
#include "Game/Social/CLeaderboardRows.h"
#include "Game/Social/CPersonsRegistry.h"
#include "Game/Social/Windows/COvertakeWindow.h"
#include "Game/State/Classes/CAllianceState.h"
#include "Game/Windows/Base/tests/WindowFixture.h"
#include "Game/Windows/Common/GameCreators.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Widgets/CustomWidgets.h"
#include "Game/Windows/Widgets/WidgetRegistrations.h"

#include "engine/gui/CClipWidget.h"

#include <json/reader.h>

#include "testing/PressWidget.h"
#include "testing/WidgetQueries.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{

using game::CAllianceScrollWidget;
using testing_support::Text;

// A parse error is reported with the text but doesn't stop the test, since EXPECT_TRUE goes on.
// The reader's default settings also accept a bare value such as 7 at the top level, which a test
// below relies on.
Json::Value ParseJson(const std::string& text)
{
    Json::Value value;
    std::istringstream stream(text);
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), stream, &value, &errors)) << text;
    return value;
}

// What the avatar widgets asked for; answers nothing.
class RecordingPictures final : public game::IAvatarPictures
{
public:
    // Each request is noted as "address|fileName", the form that the tests compare. The callback
    // is kept but not called, so no picture arrives and the widgets stay in their waiting state.
    void Fetch(const std::string& address, const std::string& fileName,
               std::function<void(Picture)> done) override
    {
        asked.push_back(address + "|" + fileName);
        pending.push_back(std::move(done));
    }
    std::vector<std::string> asked;
    std::vector<std::function<void(Picture)>> pending;
};

// The fixture adds the social widget types to the window tests' world and puts a recording picture
// service in place of a real one.
class SocialWidgetsTest : public window_test::WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The creators have to be provided before the loop, which looks them up by type name and
        // registers them so that GUI layouts can use these types.
        game::ProvideGenericWidgetCreators();
        game::ProvideSocialWidgetCreators();
        for (const char* type : {"avatar_image_widget", "alliance_scroll_widget"})
            ob::gui::WidgetTypeRegistry::Instance().Register(
                ob::ShortString(type), ob::gui::WidgetCreator(game::CGameCreators::Instance().Widget(type)));
        m_PictureScope = std::make_unique<game::CScopedService<game::IAvatarPictures>>(m_Pictures);
    }
    void TearDown() override
    {
        // The scoped service is released before the base class takes its world down, in the
        // reverse order of SetUp().
        m_PictureScope.reset();
        WindowFixture::TearDown();
    }

    // A list of `count` children of 50 x 40 with stripes, its visible area 0, 10, `visible` high.
    ob::misc::CRefPtr<CAllianceScrollWidget> List(int count, float visible, int columns = 1)
    {
        auto list = ob::misc::MakeRef<CAllianceScrollWidget>();
        list->SetSize(100.0f, visible);
        // The area starts at y 10 rather than 0, so a mix-up of the list's own coordinates and its
        // parent's shows in the results.
        list->SetVisibleArea(0.0f, 10.0f, visible);
        for (int i = 0; i < count; ++i)
        {
            auto item = ob::misc::MakeRef<ob::gui::CWidget>(
                ob::ShortString(("item" + std::to_string(i)).c_str()), 0, 0u);
            item->SetSize(50.0f, 40.0f);
            // The two panels are the two stripe looks; arranging the list shows one and hides the
            // other.
            item->AddChild(ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString("panel1"), 0, 0u));
            item->AddChild(ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString("panel2"), 0, 0u));
            list->AddChild(item);
        }
        // This comes last because it places the children already added and sets the list's height
        // from them.
        list->ArrangeItems(columns);
        return list;
    }
    // True needs both halves: panel2 visible and panel1 hidden. An item with both panels visible
    // gives false.
    static bool ShowsSecondPanel(const ob::gui::CBaseWidget& item)
    {
        return !item.FindChild(ob::ShortString("panel2"))->HasFlags(ob::gui::kWidgetHidden) &&
               item.FindChild(ob::ShortString("panel1"))->HasFlags(ob::gui::kWidgetHidden);
    }

    std::shared_ptr<RecordingPictures> m_Pictures = std::make_shared<RecordingPictures>();
    std::unique_ptr<game::CScopedService<game::IAvatarPictures>> m_PictureScope;
};

TEST_F(SocialWidgetsTest, ItemsGoInColumnsWithCheckerboardStripes)
{
    // Three rows of 40 give a height of 120. The list itself starts at the top of its visible
    // area, y 10.
    const auto one = List(3, 200.0f, 1);
    EXPECT_EQ(one->GetPosition().x, 0);
    EXPECT_EQ(one->GetPosition().y, 10);
    EXPECT_FLOAT_EQ(one->GetSize().y, 120.0f);
    std::vector<bool> stripes;
    for (const auto& child : one->GetChildren())
        stripes.push_back(ShowsSecondPanel(*child));
    EXPECT_EQ(stripes, (std::vector<bool>{false, true, false}));

    // Five items in two columns take three rows, again 120 high. Item 1 is in the second column at
    // x 50, item 2 opens the second row at y 40 and item 4 the third at y 80.
    const auto two = List(5, 200.0f, 2);
    const auto& children = two->GetChildren();
    EXPECT_FLOAT_EQ(children[1]->GetPosition().x, 50.0f);
    EXPECT_FLOAT_EQ(children[2]->GetPosition().y, 40.0f);
    EXPECT_FLOAT_EQ(children[4]->GetPosition().y, 80.0f);
    EXPECT_FLOAT_EQ(two->GetSize().y, 120.0f);
    // The second panel shows where row + column is odd. Item 1 (0 + 1) and item 2 (1 + 0) have it;
    // item 3 (1 + 1) and item 4 (2 + 0) don't.
    stripes.clear();
    for (const auto& child : children)
        stripes.push_back(ShowsSecondPanel(*child));
    // Rows of two: the second row starts with the other stripe.
    EXPECT_EQ(stripes, (std::vector<bool>{false, true, true, false, false}));
}

TEST_F(SocialWidgetsTest, MovesStayWithinTheListAndAShortListNeverMoves)
{
    const auto list = List(10, 100.0f); // 400 high, 100 visible from y 10
    // The top may lie between 10 + 100 - 400 = -290 and 10, so that the list keeps covering its
    // visible area. A move to 50 stops at 10 and a move to -1000 at -290.
    list->MoveTo({0, 50});
    EXPECT_EQ(list->GetPosition().y, 10);
    list->MoveTo({0, -1000});
    EXPECT_EQ(list->GetPosition().y, 10 + 100 - 400);
    // A y within the range is taken as it is, while the x of 7 is ignored: the list scrolls
    // vertically only.
    list->MoveTo({7, -100});
    EXPECT_EQ(list->GetPosition().x, 0);
    EXPECT_EQ(list->GetPosition().y, -100);

    // Two items are 80 high and fit in the 100 visible, which leaves y 10 as the one possible
    // position.
    const auto shortList = List(2, 100.0f);
    for (const int y : {-50, 60, 0})
    {
        shortList->MoveTo({0, y});
        EXPECT_EQ(shortList->GetPosition().y, 10);
    }
    // The wheel may start a movement that goes on over several updates, so the drag handler gets
    // 30 of them before the position is checked.
    shortList->OnMouseWheel({10, 20}, -3, 0, false);
    for (int i = 0; i < 30; ++i)
        shortList->GetDragHandler().Update(16);
    EXPECT_EQ(shortList->GetPosition().y, 10);
}

TEST_F(SocialWidgetsTest, TheScrollLockStopsGesturesButNotTheWheel)
{
    const auto list = List(10, 100.0f);
    // The lock is set before the gesture begins, and all three phases of the drag then leave the
    // list in place.
    list->SetScrollLock(true);
    list->OnGesture({10, 50}, CAllianceScrollWidget::kGestureBegin);
    list->OnGesture({10, 0}, CAllianceScrollWidget::kGestureMove);
    list->OnGesture({10, 0}, CAllianceScrollWidget::kGestureEnd);
    EXPECT_EQ(list->GetPosition().y, 10);
    // The wheel outside the visible area is not the list's.
    EXPECT_FALSE(list->OnMouseWheel({10, 150}, -1, 0, false));
    EXPECT_EQ(list->GetPosition().y, 10);
    // The visible area spans y 10 to 110, so 50 is inside it and 150 above was not. The locked
    // list still takes the wheel, and a negative step moves it up.
    EXPECT_TRUE(list->OnMouseWheel({10, 50}, -1, 0, false));
    EXPECT_LT(list->GetPosition().y, 10);

    // A fresh list is needed, as the first one is locked and has already been moved by the wheel.
    const auto unlocked = List(10, 100.0f);
    // Outside the visible area no drag begins.
    unlocked->OnGesture({10, 300}, CAllianceScrollWidget::kGestureBegin);
    unlocked->OnGesture({10, 250}, CAllianceScrollWidget::kGestureMove);
    EXPECT_EQ(unlocked->GetPosition().y, 10);
    // The drag follows the pointer's distance: from 50 to 20 is -30, which takes the list from 10
    // to -20.
    unlocked->BeginDrag({10, 50});
    unlocked->OnGesture({10, 20}, CAllianceScrollWidget::kGestureMove);
    EXPECT_EQ(unlocked->GetPosition().y, -20);
    // The drag has to end here; otherwise the move further down could belong to it and would say
    // nothing about the hidden list.
    unlocked->OnGesture({10, 20}, CAllianceScrollWidget::kGestureEnd);
    // A hidden list doesn't begin a drag, so the move after it has nothing to act on and the
    // position stays at -20.
    unlocked->SetFlags(ob::gui::kWidgetHidden);
    unlocked->BeginDrag({10, 50});
    unlocked->OnGesture({10, 0}, CAllianceScrollWidget::kGestureMove);
    EXPECT_EQ(unlocked->GetPosition().y, -20);
}

TEST_F(SocialWidgetsTest, InputReachesRowsOnlyInsideTheVisibleArea)
{
    // Both edges of the area count as inside: x up to the width of 100, and y from 10 to 110. One
    // unit beyond either is outside.
    const auto list = List(10, 100.0f);
    EXPECT_TRUE(list->HitTestVisibleArea({50, 10}));
    EXPECT_TRUE(list->HitTestVisibleArea({100, 110}));
    EXPECT_FALSE(list->HitTestVisibleArea({50, 111}));
    EXPECT_FALSE(list->HitTestVisibleArea({101, 50}));
    // In the list's own coordinates: y 0 to 100 is visible at the top.
    EXPECT_FALSE(list->OnTap({10, 150}, false));
    EXPECT_FALSE(list->OnMouseDown({10, -5}, 0, 0, false));
    // Item 5 lies at y 200 to 240 within the list, below the 100 visible, so the list has to move
    // up to show it.
    list->ScrollToItem(*list->GetChildren()[5]);
    EXPECT_LT(list->GetPosition().y, 10);
    list->Clear();
    EXPECT_TRUE(list->GetChildren().empty());
}

TEST_F(SocialWidgetsTest, RowsFromTheTemplateWithThePlayersRowMarked)
{
    // The row template and its named labels and containers come from this layout. The rows are
    // filled by looking those names up.
    AddGuiAsset("finish_rows",
                R"(<GUI><window id="finish_rows"/>
                     <widget id="score_record" width="120" height="30"><label_widget id="name"/>
                       <label_widget id="score"/><label_widget id="position"/>
                       <box_widget id="person_icon_container" width="20" height="20"/>
                       <box_widget id="current_player_glow_container" width="120" height="30"/></widget></GUI>)",
                "<GUITemplates/>");
    // The guid decides which row is the player's.
    game::PlayerIdentity identity;
    identity.guid = [] { return std::string("me"); };
    identity.name = [] { return ob::WString(); };
    game::CLeaderboardRowList rows("finish_rows", "score_record", "glow_clip");
    rows.SetIdentity(identity);
    const auto list = ob::misc::MakeRef<CAllianceScrollWidget>();
    // The entry without a name is dropped, so four entries give three rows. The name of twelve
    // letters is shown as its first nine and three dots. The last entry has a score given as text
    // and a position that isn't whole; both are read as 0 instead of being converted.
    rows.SetRows(*list, ParseJson(R"([
        {"guid": "a", "name": "Alexandrinaa", "score": 30, "position": 1, "avatar": "http://x/a.png", "fbid": "a"},
        {"guid": "me", "name": "Me", "score": 20, "position": 2},
        {"guid": "nameless", "score": 99},
        {"guid": "me", "name": "Me again", "score": "10", "position": 3.5}])"),
                 0);
    ASSERT_EQ(rows.GetRows().size(), 3u);
    const auto& items = list->GetChildren();
    ASSERT_EQ(items.size(), 3u);
    // Added from the last row to the first, each in front of the others: the reply's order shows.
    EXPECT_EQ(Text(*items[0], "name"), "Alexandri...");
    EXPECT_EQ(Text(*items[0], "score"), "30");
    EXPECT_EQ(Text(*items[0], "position"), "1");
    EXPECT_EQ(Text(*items[2], "name"), "Me again");
    EXPECT_EQ(Text(*items[2], "score"), "0");
    EXPECT_EQ(Text(*items[2], "position"), "0");
    // The first added with the player's guid (the last in the reply) is the player's.
    EXPECT_EQ(rows.GetPlayerRowWidget(), items[2].get());
    // Two rows carry the player's guid, but just one is marked, so the glow can't appear twice.
    EXPECT_EQ(rows.GetRows()[2].isPlayer, 1);
    EXPECT_EQ(rows.GetRows()[1].isPlayer, 0);
    const ob::gui::WidgetPtr glowHolder =
        items[2]->FindChild(ob::ShortString("current_player_glow_container"), true);
    // The holder has to exist before its children are read; the glow is then its single child, a
    // clip widget.
    ASSERT_TRUE(glowHolder);
    ASSERT_EQ(glowHolder->GetChildren().size(), 1u);
    EXPECT_NE(dynamic_cast<ob::gui::CClipWidget*>(glowHolder->GetChildren()[0].get()), nullptr);
    EXPECT_TRUE(
        items[1]->FindChild(ob::ShortString("current_player_glow_container"), true)->GetChildren().empty());
    // The other two rows have no avatar and ask for nothing.
    EXPECT_EQ(m_Pictures->asked, std::vector<std::string>{"http://x/a.png|a"});

    // Offline: the player's own row under "$2703".
    const auto offline = ob::misc::MakeRef<CAllianceScrollWidget>();
    // A second row list is used so that the player's row found in the reply above can't stand in
    // for the one added here.
    game::CLeaderboardRowList own("finish_rows", "score_record", "glow_clip");
    own.SetIdentity(identity);
    // No reply is involved: the row is made from the score alone and always takes position 1.
    own.AddPlayerRow(*offline, 77);
    ASSERT_EQ(offline->GetChildren().size(), 1u);
    EXPECT_EQ(Text(*offline->GetChildren()[0], "name"), "$2703");
    EXPECT_EQ(Text(*offline->GetChildren()[0], "position"), "1");
    EXPECT_EQ(own.GetPlayerRowWidget(), offline->GetChildren()[0].get());
}

TEST_F(SocialWidgetsTest, RowsReadFromAnObjectAndDropTheNameless)
{
    // The members of a JSON object are visited in key order, so "a" comes before "b" although the
    // text has them the other way round. A guid or avatar of the wrong type is read as empty and
    // the row is kept; a missing name drops the row "c".
    const std::vector<game::CLeaderboardRow> rows = game::ReadLeaderboardRows(ParseJson(
        R"({"b": {"name": "B", "guid": 5, "score": 2}, "a": {"name": "A", "avatar": ["x"]}, "c": {"guid": "c"}})"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, u"A");
    EXPECT_EQ(rows[0].avatar, "");
    EXPECT_EQ(rows[1].guid, "");
    EXPECT_EQ(rows[1].score, 2);
    // A value that is neither an array nor an object gives no rows.
    EXPECT_TRUE(game::ReadLeaderboardRows(ParseJson("7")).empty());
}

TEST_F(SocialWidgetsTest, ARealPersonsPictureIsAskedForAndTheFakeFriendShowsItsIcon)
{
    game::CAllianceState alliance(nullptr, ob::ShortString("alliance_state"));
    game::CPersonState& record = alliance.m_People.Append();
    // Status 1 is needed, or Rebuild() would drop the record and the lookup below would find
    // nobody.
    record.m_Status.Set(1);
    record.m_Id.Set("p1");
    record.m_ImageId.Set("p1.png");
    const auto registry = game::CPersonsRegistry::Create(alliance);
    registry->Rebuild();
    const auto widget = ob::misc::MakeRef<game::CAvatarImageWidget>();
    registry->FindPerson("p1")->ShowAvatar(*widget);
    // The person's id is passed as the address and the image id as the file name.
    EXPECT_EQ(m_Pictures->asked, std::vector<std::string>{"p1|p1.png"});
    registry->GetFakePerson()->ShowAvatar(*widget);
    // The count stays at one: the fake friend's picture doesn't go through the picture service.
    EXPECT_EQ(m_Pictures->asked.size(), 1u);
}

// The fixture adds the layout that the notice is built from. It holds every label the notice
// fills, the friend's avatar, and three buttons, of which "other" must not close the window.
class OvertakeWindowTest : public SocialWidgetsTest
{
protected:
    void SetUp() override
    {
        SocialWidgetsTest::SetUp();
        AddGuiAsset(game::kOvertakeWindowLayout,
                    R"(<GUI><window id="overtake_point_window_new" width="300" height="200">
                       <box_widget id="main_container" width="300" height="200">
                         <label_widget id="my_pos"/><label_widget id="my_name"/><label_widget id="my_score"/>
                         <avatar_image_widget id="friend_avatar"/><label_widget id="friend_pos"/>
                         <label_widget id="friend_name"/><label_widget id="friend_score"/>
                         <button_widget id="close_button" button_template="b" x="0" y="150" width="40" height="20"/>
                         <button_widget id="face_button" button_template="b" x="50" y="150" width="40" height="20"/>
                         <button_widget id="other" button_template="b" x="100" y="150" width="40" height="20"/>
                       </box_widget></window></GUI>)",
                    R"(<GUITemplates><button_template id="b"/></GUITemplates>)");
    }
    // The outer score and position are the player's own; the argument is the JSON of the player
    // who was overtaken and is inserted unquoted, so it may be any value.
    std::string Reply(const std::string& overtaken) const
    {
        return R"({"score": 500, "position": 3, "overtaken": )" + overtaken + "}";
    }
};

TEST_F(OvertakeWindowTest, TheNoticeShowsBothPlayersAndQueuesOnTheParent)
{
    // The parent has to outlive the notice queued on it, so it is declared first and destroyed
    // last.
    window_test::TestWindow parent("parent");
    const auto window = game::OpenOvertakeWindow(
        parent,
        ParseJson(Reply(R"({"score": 450, "position": 4, "fbid": "f1", "name": "Zoë", "avatar": ""})")));
    ASSERT_TRUE(window);
    EXPECT_NE(dynamic_cast<game::CEventOvertakeWindow*>(window.get()), nullptr);
    EXPECT_EQ(parent.QueuedCount(), 1u);
    // The reply's outer values fill the "my_" labels and those under "overtaken" the "friend_"
    // labels.
    EXPECT_EQ(Text(*window, "my_pos"), "3");
    EXPECT_EQ(Text(*window, "my_score"), "500");
    EXPECT_EQ(Text(*window, "friend_pos"), "4");
    EXPECT_EQ(Text(*window, "friend_name"), "Zoë");
    EXPECT_EQ(Text(*window, "friend_score"), "450");
    // The empty avatar still opens; the fbid is the address.
    EXPECT_EQ(m_Pictures->asked, std::vector<std::string>{"f1|"});
}

TEST_F(OvertakeWindowTest, RepliesThatTellNoOvertakingOpenNothing)
{
    // Each entry breaks one requirement: a name and an fbid that aren't empty, an avatar that is
    // present and is text, a numeric score, and an object around them. An avatar that is present
    // but empty is accepted, as the test before shows.
    const char* const overtaken[] = {
        R"({"score": 450, "position": 4, "fbid": "f1", "name": "", "avatar": "a"})",
        R"({"score": 450, "position": 4, "fbid": "f1", "name": "\u0000Zo", "avatar": "a"})", // shown empty
        R"({"score": 450, "position": 4, "fbid": "", "name": "Z", "avatar": "a"})",
        R"({"score": 450, "position": 4, "fbid": "f1", "name": "Z"})",
        R"({"score": "450", "position": 4, "fbid": "f1", "name": "Z", "avatar": "a"})",
        R"({"score": 450, "position": 4, "fbid": "f1", "name": "Z", "avatar": 3})",
        R"([1])",
        R"(null)",
    };
    window_test::TestWindow parent("parent");
    for (const char* o : overtaken)
        EXPECT_FALSE(game::OpenOvertakeWindow(parent, ParseJson(Reply(o)))) << o;
    // The outer reply is checked too: an empty "overtaken" object or an array in place of the
    // reply opens nothing.
    EXPECT_FALSE(game::OpenOvertakeWindow(parent, ParseJson(R"({"position": 3, "overtaken": {}})")));
    EXPECT_FALSE(game::OpenOvertakeWindow(parent, ParseJson(R"([])")));
    // A refused reply must not leave a window in the parent's queue either.
    EXPECT_EQ(parent.QueuedCount(), 0u);
}

TEST_F(OvertakeWindowTest, TheCloseButtonAndTheFaceCloseTheNotice)
{
    // Each button gets a window of its own, because a closed window keeps its pending-removal flag
    // and would hide a failure of the second button.
    for (const char* button : {"close_button", "face_button"})
    {
        const auto window = ob::misc::MakeRef<game::CEventOvertakeWindow>(1, 2, 3, 4, u"Z", "a.png", "f1");
        int closed = 0;
        window->closed.Connect([&closed](int) { ++closed; });
        // Neither a press of an unrelated button nor a "released" event from the right one may
        // close the window; a full press of the right one does.
        testing_support::PressWidget(*game::FindChildWidget(*window, "other"));
        window->OnEvent("released", game::FindChildWidget(*window, button));
        EXPECT_FALSE(window->HasFlags(ob::gui::kWidgetPendingRemoval)) << button;
        testing_support::PressWidget(*game::FindChildWidget(*window, button));
        // Without an owner the close is at once.
        EXPECT_TRUE(window->HasFlags(ob::gui::kWidgetPendingRemoval)) << button;
    }
}

TEST_F(SocialWidgetsTest, TheSampleNoticeHoldsEveryWidgetItNames)
{
    // The layout comes from the built content here and not from the inline one, which is why the
    // test uses the base fixture. It catches a widget renamed in the content but not in the code.
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    window_test::TestWindow parent("parent");
    const auto window = game::OpenOvertakeWindow(
        parent, ParseJson(R"({"score": 5, "position": 1, "overtaken": {"score": 4, "position": 2, "fbid": "f",
                              "name": "Fay", "avatar": "f.png"}})"));
    ASSERT_TRUE(window);
    EXPECT_EQ(Text(*window, "friend_name"), "Fay");
    // A failed widget lookup is written to the log, so counting those messages covers the names
    // that the checks above don't read.
    EXPECT_EQ(m_Log.Count("has no widget"), 0u) << m_Log.Text();
    EXPECT_EQ(m_Log.Count("is missing"), 0u) << m_Log.Text();
}

} // namespace
