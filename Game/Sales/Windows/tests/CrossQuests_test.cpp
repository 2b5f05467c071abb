// Cross-promotion quests: the quests read from the saved state, the check for installed and late
// quests, the reward credited once when the completion window closes, and the quests' buttons.

#include "Game/Sales/Windows/CrossQuests.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Services/ChestScreen.h"
#include "Game/Services/GameClock.h"
#include "Game/State/Classes/CCrossQuestHolderState.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/Windows/Base/tests/WindowFixture.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "os/text.h"
#include "testing/GameWorldClock.h"

#include <gtest/gtest.h>

namespace
{

// Drives the quest holder through its two ways of ending a quest and watches the saved state, the
// funds and the owner window for the outcome. The fixture supplies a fake clock, a real funds
// holder over a plain state, small layouts, and this screen, whose map window is the one the
// completion window opens over. A test fills the active quests first and creates the holder
// afterwards, because the holder takes its quests from that state. CheckQuests then moves ended
// quests to the passed ids, and the holder's "changed" signal lets a list of buttons follow.
class MapOnlyScreen final : public game::IChestScreen
{
public:
    game::CWindow* GetMapWindow() override { return m_Map; }
    game::CWindow* GetEventWindow() override { return nullptr; }
    void FillRequirements(ob::gui::CBaseWidget&, const game::CFundRates&, game::CWindow&, int,
                          const std::string&) override
    {
    }
    // Borrowed from the fixture's m_Owner; the screen does not keep the window alive.
    game::CWindow* m_Map = nullptr;
};

class OwnerWindow : public game::CWindow
{
public:
    OwnerWindow() { LoadWindowTemplate("cq_owner", "cq_owner"); }
};

class CrossQuests : public window_test::WindowFixture
{
protected:
    // The order matters: the "scrolled_list" type and the "cq_owner" layout must both be known
    // before OwnerWindow is made, because its constructor loads that layout and the layout
    // contains such a list.
    void SetUp() override
    {
        WindowFixture::SetUp();
        m_Scopes.emplace_back(std::make_shared<game::CScopedService<game::IGameClock>>(m_Clock));
        m_Scopes.emplace_back(std::make_shared<game::CScopedService<game::IChestScreen>>(m_Screen));
        ob::gui::WidgetTypeRegistry::Instance().Register(
            ob::ShortString("scrolled_list"),
            ob::gui::WidgetCreator([]() -> ob::gui::CWidget* { return new game::CScrolledList(); }));
        const std::string styles =
            R"(<GUITemplates><button_template id="b" label_template="l"/><label_template id="l"/></GUITemplates>)";
        AddGuiAsset("cq_owner", R"(<GUI><window id="cq_owner" width="1000" height="700">
            <scrolled_list id="services_list" orient="vertical" width="100" height="400"/></window></GUI>)",
                    styles);
        AddGuiAsset("crossquest_button_widget",
                    R"(<GUI><box_widget id="crossquest_button_widget" width="100" height="60">
            <button_widget id="button" button_template="b"/><box_widget id="start"/><label_widget id="timer"/>
            </box_widget></GUI>)",
                    styles);
        AddGuiAsset("cross_quest_complete_window",
                    R"(<GUI><window id="cross_quest_complete_window" width="300" height="200">
            <label_widget id="message"/><label_widget id="value"/><button_widget id="ok_button" button_template="b"/>
            </window></GUI>)",
                    styles);
        // A bare game element is all the configuration the funds holder gets; the balances come
        // from m_Funds, which the tests read directly.
        auto config = ob::core::CSettingsGroup::MakeEmpty();
        const std::string game = "<?xml version=\"1.0\"?><game/>";
        ASSERT_TRUE(config->ReadXml(game.data(), game.size()));
        game::CFundsHolder::Create(config).Load(m_Funds);
        m_Owner = ob::misc::MakeRef<OwnerWindow>();
        m_Screen->m_Map = m_Owner.get();
    }
    // Undoes the setup from the other end. The quest holder is created by the tests and not by
    // SetUp, yet it is destroyed here, first, while the owner window, the funds and the services
    // still exist.
    void TearDown() override
    {
        game::CCrossQuestHolder::Destroy();
        m_Owner = nullptr;
        game::CFundsHolder::Destroy();
        ob::gui::WidgetTypeRegistry::Instance().Unregister(ob::ShortString("scrolled_list"));
        m_Scopes.clear();
        WindowFixture::TearDown();
    }
    // Appends one active quest. The end is in seconds, not in the clock's milliseconds. The title
    // fills the "%s" of the final text, so the completion message reads "You planted Orchard".
    game::CCrossQuestState& AddQuest(const char* id, const char* package, int gems, int64_t endSeconds,
                                     bool started)
    {
        game::CCrossQuestState& quest = m_State.m_Active.Append();
        quest.m_Id.Set(ob::ShortString(id));
        quest.m_Package.Set(package);
        quest.m_Gems.Set(gems);
        quest.m_TimeEnd.Set(endSeconds);
        quest.m_Started.Set(started);
        quest.m_Title.Set(ob::WideShortString(u"Orchard"));
        quest.m_Final.Set(ob::WideShortString(u"You planted %s"));
        return quest;
    }
    int64_t Now() const { return m_Clock->NowMs() / 1000; }
    // Copies the passed ids in their stored order, so a test can check the order as well as the
    // contents.
    std::vector<std::string> Passed() const
    {
        std::vector<std::string> ids;
        for (const auto& id : m_State.m_Passed)
            ids.emplace_back(id->c_str());
        return ids;
    }

    std::shared_ptr<game_test::CFakeGameClock> m_Clock =
        std::make_shared<game_test::CFakeGameClock>(game_test::CWorldTime::kStartWallMs);
    std::shared_ptr<MapOnlyScreen> m_Screen = std::make_shared<MapOnlyScreen>();
    // Held as void pointers because each scope is a different template type; shared_ptr still runs
    // the right destructor, so clearing the vector ends every scope.
    std::vector<std::shared_ptr<void>> m_Scopes;
    game::CFundsState m_Funds{nullptr, ob::ShortString("funds_state")};
    game::CCrossQuestHolderState m_State{nullptr, ob::ShortString("crossquests")};
    ob::misc::CRefPtr<OwnerWindow> m_Owner;
};

TEST_F(CrossQuests, AnInstalledStartedQuestPaysItsGemsOnceWhenItsWindowCloses)
{
    // The end is an hour away, so these quests cannot leave by being late.
    AddQuest("orchard", "installed", 25, Now() + 3600, true);
    // The repeated id carries 99 gems, so the amount read below tells which of the two states was
    // kept.
    AddQuest("orchard", "other", 99, Now() + 3600, false);
    AddQuest("mill", "installed", 30, Now() + 3600, false);
    // An id passed earlier must stay in front: new ones are added behind it.
    m_State.m_Passed.Append() = ob::ShortString("old");
    game::CCrossQuestHolder& holder = game::CCrossQuestHolder::Create(m_State);
    // One id twice: the first state wins.
    ASSERT_EQ(holder.GetQuests().size(), 2u);
    EXPECT_EQ(holder.GetQuests().at("orchard")->GetState().m_Gems.Get(), 25);

    holder.CheckQuests(true);
    EXPECT_TRUE(holder.GetQuests().empty());
    // In id order.
    EXPECT_EQ(Passed(), (std::vector<std::string>{"old", "mill", "orchard"}));
    // "mill" was never started: no window, no reward. "orchard" shows its window.
    {
        // This reference lives only inside the block, so the test no longer holds the window when
        // it is closed below.
        const ob::gui::WindowPtr window = m_Owner->GetModalChild();
        ASSERT_TRUE(dynamic_cast<game::CCrossQuestCompletedWindow*>(window.get()));
        const auto* message =
            dynamic_cast<const ob::gui::CLabelWidget*>(game::FindChildWidget(*window, "message"));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(os::Utf16ToUtf8(message->GetText()), "You planted Orchard");
    }
    // The quest has already left the active ones, but its gems wait for the window to close.
    EXPECT_EQ(m_Funds.m_Gems.Get(), 0);
    m_Owner->CloseModalChild();
    EXPECT_TRUE(FramesUntil(*m_Owner, [&] { return m_Funds.m_Gems.Get() != 0; }));
    // Five further frames give a second payment the chance to show: it would make 50 of the 25.
    Frames(*m_Owner, 5);
    EXPECT_EQ(m_Funds.m_Gems.Get(), 25);
}

TEST_F(CrossQuests, ALateQuestNotInstalledEndsSilentlyAndItsButtonGoes)
{
    AddQuest("orchard", "", 25, Now() + 10, false);
    AddQuest("free", "", 0, Now() + 3600, false);
    game::CCrossQuestHolder& holder = game::CCrossQuestHolder::Create(m_State);
    game::CServicesList list(*m_Owner);
    // The first fill is made by hand, since the connection below hears only later changes.
    holder.UpdateServiceButtons(list);
    holder.changed.Connect(&list, [&] { holder.UpdateServiceButtons(list); });
    EXPECT_EQ(list.KeyCount(), 2u);
    // A quest with no gems shows "start" in place of the timer.
    const auto* free = list.FindByKey(holder.GetQuests().at("free").get());
    ASSERT_NE(free, nullptr);
    EXPECT_FALSE(game::FindChildWidget(*free, "start")->HasFlags(ob::gui::kWidgetHidden));
    EXPECT_TRUE(game::FindChildWidget(*free, "timer")->HasFlags(ob::gui::kWidgetHidden));

    // The clock has not moved, so neither quest is late yet.
    holder.CheckQuests(false);
    EXPECT_EQ(holder.GetQuests().size(), 2u);
    // 11000 ms passes the 10 second end of "orchard" but not the 3600 seconds of "free".
    m_Clock->Advance(11000);
    holder.CheckQuests(false);
    EXPECT_EQ(holder.GetQuests().size(), 1u);
    // Nobody refills the list here: the count falls from 2 to 1 through the "changed" connection.
    EXPECT_EQ(list.KeyCount(), 1u);
    EXPECT_FALSE(m_Owner->GetModalChild());
    EXPECT_EQ(Passed(), (std::vector<std::string>{"orchard"}));
    EXPECT_EQ(m_State.m_Active.Size(), 1u);
    // The holder lives until TearDown but the list dies with this scope, so the callback that
    // captured it must be removed first.
    holder.changed.Disconnect(&list);
}

} // namespace
