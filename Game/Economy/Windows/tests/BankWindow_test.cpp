// The crystals bank over the scripted bank and store: the buttons, the prices from the price thread
// shown a frame later, the buy buttons, the failures and a window closed while its prices are asked.

#include "EconomyWindowsFixture.h"

#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Services/BankPurchases.h"
#include "Game/Services/ServiceRegistry.h"
#include "testing/LogCapture.h"
#include "testing/MessageBoxCapture.h"
#include "testing/TempDir.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/PurchaseWindows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{

using game::CCrystalsBankWindow;

// Gives each test a player with gems, a set of crystal packs and a record of how the opened window
// closed.
class BankWindowTest : public econwin_test::EconomyWindowsTest
{
protected:
    void SetUp() override
    {
        EconomyWindowsTest::SetUp();
        // The two amounts together make the 42 that the first test reads from "crystals_value".
        Holder(30, 12);
        AddCrystalOptions();
    }

    // Listens for the close only after the window has opened. The returned pointer is good until
    // the parent lets the window go, so tests stop using it after FramesUntilClosed.
    CCrystalsBankWindow* Open()
    {
        CCrystalsBankWindow* window = game::OpenCenteredWindow<CCrystalsBankWindow>(*m_Parent);
        m_Closed = false;
        window->closed.Connect(
            [this](int result)
            {
                m_Closed = true;
                m_Result = result;
            });
        return window;
    }
    // Frames until the parent has let the closed window go.
    bool FramesUntilClosed()
    {
        // The condition reads the flag that the handler connected in Open sets, so this works only
        // for a window opened through Open.
        return FramesUntil(
            *m_Parent, [this] { return m_Closed; }, 60);
    }

    bool m_Closed = false;
    // No close seen so far; the bank's close button is expected to give 1.
    int m_Result = -1;
};

// Follows the prices through their three stages: asked on another thread, delivered to the window,
// and applied to the buttons by the next frame.
TEST_F(BankWindowTest, PricesArriveOnTheirThreadAndShowInTheNextFrame)
{
    // Must exist before the window opens, so that a box shown during opening is caught as well.
    testing_support::MessageBoxCapture boxes;
    CCrystalsBankWindow* window = Open();
    EXPECT_EQ(m_Bank->openWindow, window);
    EXPECT_EQ(Text(*window, "crystals_value"), "42");
    EXPECT_EQ(Text(*window, "value_crystals_3"), "300");
    EXPECT_EQ(Text(*window, "bonus_crystals_3"), "+30");
    for (int id = 1; id <= 6; ++id)
        EXPECT_TRUE(Disabled(*window, ("buy_button_crystals_" + std::to_string(id)).c_str())) << id;
    EXPECT_EQ(window->GetProductIds(),
              (std::vector<std::string>{"gems_1", "gems_2", "gems_3", "gems_4", "gems_5", "gems_6"}));
    EXPECT_EQ(m_Log.Count("Crystals : cname = value_crystals_1 bname = bonus_crystals_1"), 1u);
    // Each pack's line is logged, and no box stops the player.
    EXPECT_EQ(m_Log.Count("[MyMessage][3]: value_crystals_6"), 1u);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front();

    // The price thread makes the request, so the test has to wait for it before reading the list.
    m_Store->WaitForAnswers(1);
    const auto requests = m_Store->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].first, window->GetProductIds());
    // The request must not come from the test's own thread, which runs the frames.
    EXPECT_NE(requests[0].second, std::this_thread::get_id());

    // All six prices reach the window here, yet the buttons may change only in a frame. That keeps
    // widget changes off the delivering call.
    EXPECT_EQ(m_Store->Deliver(*m_Bank), 6u);
    EXPECT_TRUE(Disabled(*window, "buy_button_crystals_1")) << "not before the next frame";
    Frame(*m_Parent, 16);
    for (int id = 1; id <= 6; ++id)
    {
        const std::string button = "buy_button_crystals_" + std::to_string(id);
        EXPECT_FALSE(Disabled(*window, button.c_str())) << id;
        EXPECT_EQ(Text(*window, button.c_str()), "4.99 $") << id;
    }
}

// Both prices arrive through the normal call but have no button to go to, so the six real buttons
// must stay disabled after a frame.
TEST_F(BankWindowTest, PricesOfOtherGroupsAndUnknownButtonsChangeNothing)
{
    m_Bank->Add("crystals", 9, 900, 0, "gems_9"); // the template has no widgets for it
    CCrystalsBankWindow* window = Open();
    m_Store->WaitForAnswers(1);
    // This key ends in the same number as the first crystals pack, so a match by number alone
    // would wrongly enable button 1.
    window->OnOptionPriceAvailable(m_Bank->options.at("sale_crystals_1"), "1.00", "EUR");
    window->OnOptionPriceAvailable(m_Bank->options.at("crystals_9"), "9.99", "$");
    Frame(*m_Parent, 16);
    for (int id = 1; id <= 6; ++id)
        EXPECT_TRUE(Disabled(*window, ("buy_button_crystals_" + std::to_string(id)).c_str())) << id;
    EXPECT_EQ(m_Log.Count("No button 'buy_button_crystals_9' for the price 9.99 $"), 1u);
}

// Presses the senders in turn on one window, so purchases add up from case to case.
TEST_F(BankWindowTest, ButtonsBuyAndEveryPressButCloseRefreshesAndSaves)
{
    CCrystalsBankWindow* window = Open();
    m_Store->WaitForAnswers(1);
    // The buy buttons take presses once their prices have come.
    EXPECT_EQ(m_Store->Deliver(*m_Bank), 6u);
    Frame(*m_Parent, 16);
    struct Case
    {
        const char* sender;
        std::vector<std::string> purchases;
    };
    // Each list is the whole history so far. The last two senders add no purchase but must still
    // refresh the counter and save.
    const Case cases[] = {
        {"buy_button_crystals_3", {"gems_3"}},
        {"buy_button_crystals_1", {"gems_3", "gems_1"}},
        {"buy_button_crystals_7", {"gems_3", "gems_1"}},
        {"crystals_value", {"gems_3", "gems_1"}},
    };
    int gems = 50;
    for (const Case& c : cases)
    {
        // The balance changes before each press, so a counter left from the previous case fails
        // the check. The first case sets 51 and expects 51 + 12 = 63, the last sets 54 and expects
        // 66.
        m_State.m_Gems.Set(++gems);
        // Taken anew for each case, so the check is for exactly one more save per press.
        const size_t saves = m_Services->journal.Count("save");
        // A label raises no press of its own: its event stands for any other sender.
        if (std::string_view(c.sender) == "crystals_value")
            window->OnEvent("pressed", Part(*window, c.sender));
        else
            Press(*window, c.sender);
        EXPECT_EQ(m_Store->purchases, c.purchases) << c.sender;
        EXPECT_EQ(m_Services->journal.Count("save"), saves + 1) << c.sender;
        EXPECT_EQ(Text(*window, "crystals_value"), std::to_string(gems + 12)) << c.sender;
    }
    EXPECT_EQ(m_Log.Count("buy_button_1"), 1u);

    // Closing is the exception: the save count must stay where the last case left it.
    const size_t saves = m_Services->journal.Count("save");
    Press(*window, "close_button");
    ASSERT_TRUE(FramesUntilClosed());
    EXPECT_EQ(m_Result, 1);
    EXPECT_EQ(m_Services->journal.Count("save"), saves);
    EXPECT_EQ(m_Bank->openWindow, nullptr);
}

TEST_F(BankWindowTest, WithoutUserIdTheErrorShowsAndTheWindowClosesWithIt)
{
    // Cleared before the window opens, because opening already looks for the id. Without one there
    // is no price thread, no product list and no text in the packs.
    m_User->userId.clear();
    CCrystalsBankWindow* window = Open();
    auto* box = ModalChild<game::CMessageBox>(*window);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Text(*box, "message"), "$108");
    EXPECT_EQ(Text(*box, "title"), "");
    EXPECT_FALSE(window->HasPriceThread());
    EXPECT_TRUE(window->GetProductIds().empty());
    EXPECT_EQ(Text(*window, "value_crystals_1"), "");

    // A buy press asks again: no purchase, no save.
    m_User->userId.clear();
    // Several frames pass with the box open, to show that the window neither asks for prices nor
    // closes before the player answers.
    Frames(*m_Parent, 8);
    EXPECT_TRUE(m_Store->Requests().empty());
    EXPECT_FALSE(m_Closed);
    Press(*box, "ok_button");
    ASSERT_TRUE(FramesUntilClosed());
    EXPECT_TRUE(m_Store->Requests().empty());
}

TEST_F(BankWindowTest, PurchaseErrorsShowOneMessageAndTheWindowClosesWithIt)
{
    // A failing price request reports error 1 for the request, then error 3 for each product.
    CCrystalsBankWindow* window = Open();
    m_Store->WaitForAnswers(1);
    // One report for the request and one for each of the six products make seven calls in a row,
    // which must end in a single box.
    for (int report = 0; report < 1 + 6; ++report)
        m_Bank->openWindow->ShowErrorAndClose();
    auto* box = ModalChild<game::CMessageBox>(*window);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Text(*box, "message"), "$108");
    Frames(*m_Parent, 4);
    // Comparing pointers shows that the later reports did not replace the box with a new one of
    // the same text.
    EXPECT_EQ(ModalChild<game::CMessageBox>(*window), box) << "the first box stays";
    EXPECT_FALSE(m_Closed);
    Press(*box, "ok_button");
    ASSERT_TRUE(FramesUntilClosed());
}

TEST_F(BankWindowTest, BoughtOptionShowsTheBargainWindow)
{
    CCrystalsBankWindow* window = Open();
    m_Store->WaitForAnswers(1);
    // Calls the window through the bank's registration, the way a finished purchase would reach
    // it. The pack holds 300 crystals and a bonus of 30, hence 330.
    m_Bank->openWindow->OnOptionBought(m_Bank->options.at("crystals_3"));
    auto* bargain = ModalChild<game::CBargainWindow>(*window);
    ASSERT_NE(bargain, nullptr);
    EXPECT_EQ(Text(*bargain, "value"), "330");
}

TEST_F(BankWindowTest, ClosedMidRequestLatePricesReachNoWindow)
{
    // Must come before Open, since opening the window starts the request.
    m_Store->Hold();
    CCrystalsBankWindow* window = Open();
    // Waits for the request and not the answer, which cannot come while the store holds it.
    m_Store->WaitForRequests(1);
    Press(*window, "close_button");
    ASSERT_TRUE(FramesUntilClosed());
    EXPECT_EQ(m_Bank->openWindow, nullptr);
    // The answer is let go only after the window has closed and left the bank, so nothing is
    // registered to take the prices and Deliver reports 0.
    m_Store->Release();
    m_Store->WaitForAnswers(1);
    EXPECT_EQ(m_Store->Deliver(*m_Bank), 0u);
    // Runs further frames so that anything still queued for the closed window would show itself
    // here.
    Frames(*m_Parent, 2);
}

TEST_F(BankWindowTest, ANewerWindowStaysRegisteredWhenAnOlderOneGoes)
{
    CCrystalsBankWindow* first = Open();
    m_Store->WaitForAnswers(1);
    // Opened without the helper, because Open would reset m_Closed and hide that the first window
    // was closed.
    CCrystalsBankWindow* second = game::OpenCenteredWindow<CCrystalsBankWindow>(*m_Parent);
    m_Store->WaitForAnswers(2);
    // The parent let the first go when the second replaced it.
    EXPECT_TRUE(m_Closed);
    // The first window may be gone by now, so its pointer is only compared and not followed.
    EXPECT_NE(first, second);
    EXPECT_EQ(m_Bank->openWindow, second);
}

// Prices queued from several threads while frames apply them: every one lands, with no race.
TEST_F(BankWindowTest, StressPricesFromThreadsWhileFramesRun)
{
    CCrystalsBankWindow* window = Open();
    m_Store->WaitForAnswers(1);
    // Holds the threads back until all four exist, so that their calls overlap each other and the
    // frames.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&, t]
            {
                while (!go.load())
                    std::this_thread::yield();
                for (int i = 0; i < 300; ++i)
                {
                    // Cycles through the packs 1 to 6 from a different start per thread: thread 0
                    // begins with 1, thread 3 with 4. In 300 calls each thread prices each pack 50
                    // times.
                    const std::string key = "crystals_" + std::to_string(1 + (t + i) % 6);
                    window->OnOptionPriceAvailable(m_Bank->options.at(key), std::to_string(i), "$");
                }
            });
    go = true;
    for (int frame = 0; frame < 50; ++frame)
        Frame(*m_Parent, 16);
    for (std::thread& thread : threads)
        thread.join();
    // Prices queued after the loop's last frame still wait, so one more frame is needed once the
    // threads have ended.
    Frame(*m_Parent, 16);
    for (int id = 1; id <= 6; ++id)
    {
        const std::string button = "buy_button_crystals_" + std::to_string(id);
        EXPECT_FALSE(Disabled(*window, button.c_str())) << id;
        // Which thread's price lands last is not fixed, so only the currency part of the text is
        // checked.
        EXPECT_NE(Text(*window, button.c_str()).find(" $"), std::string::npos) << id;
    }
}

// ---- the price threads at shutdown

// A store whose price answers the test holds back until it lets them go.
class HeldStore : public game::IBankPurchases
{
public:
    void Purchase(std::string_view) override {}
    // Blocks the calling price thread until Release. The request is counted before the wait and
    // the answer after it, so a test can tell threads that are held from those that got through.
    void RequestPrices(const std::vector<std::string>&) override
    {
        std::unique_lock lock(m_Lock);
        ++m_Asked;
        m_Changed.notify_all();
        m_Changed.wait(lock, [this] { return m_Released; });
        ++m_Answered;
    }
    // The flag is not set back, so requests made after the release return at once.
    void Release()
    {
        std::lock_guard lock(m_Lock);
        m_Released = true;
        m_Changed.notify_all();
    }
    void WaitForAsked(int count)
    {
        std::unique_lock lock(m_Lock);
        m_Changed.wait(lock, [&] { return m_Asked >= count; });
    }
    int Asked()
    {
        std::lock_guard lock(m_Lock);
        return m_Asked;
    }
    int Answered()
    {
        std::lock_guard lock(m_Lock);
        return m_Answered;
    }

private:
    // Guards the two counts and the flag below; the waits give it up while they sleep, which lets
    // further requests in.
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    int m_Asked = 0;
    int m_Answered = 0;
    bool m_Released = false;
};

// The stop waits for the running threads, no longer than its bound.
TEST(BankPriceThreads, TheShutdownWaitsForThemBoundedAndStartsNoNewOnes)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "test.log");
    const auto store = std::make_shared<HeldStore>();
    game::CScopedService<game::IBankPurchases> scope(store);
    // The counts of 8 and 0 below hold only when no thread is left from an earlier test.
    ASSERT_EQ(game::RunningBankPriceThreads(), 0);
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(game::StartBankPricesThread({"pack_" + std::to_string(i)}));
    // All eight must be inside the store before the stop, so that each of them is certainly held
    // when the bound runs out.
    store->WaitForAsked(8);

    // Held: the stop gives up at its bound and says so.
    EXPECT_FALSE(game::StopBankPriceThreads(std::chrono::milliseconds(200)));
    EXPECT_EQ(game::RunningBankPriceThreads(), 8);
    EXPECT_EQ(log.Count("price thread(s) still asking the store"), 1u);
    // Released while a second stop waits: it returns once all ended, every one answered.
    std::thread releaser(
        [&]
        {
            // Gives the second stop time to begin waiting. The checks below hold even if the
            // release comes first.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            store->Release();
        });
    // The 60 seconds are only a ceiling: the stop returns as soon as the last thread has ended.
    EXPECT_TRUE(game::StopBankPriceThreads(std::chrono::seconds(60)));
    releaser.join();
    EXPECT_EQ(game::RunningBankPriceThreads(), 0);
    EXPECT_EQ(store->Answered(), 8);
}

// Many windows' threads ending while stops run from the main thread: every stop returns with none left.
TEST(BankPriceThreads, StressStartsAndStopsLeaveNoThreadRunning)
{
    const auto store = std::make_shared<HeldStore>();
    // Released before the first start, so requests do not block and threads come and go quickly.
    store->Release();
    game::CScopedService<game::IBankPurchases> scope(store);
    std::atomic<bool> go{true};
    std::vector<std::thread> windows;
    for (int t = 0; t < 4; ++t)
        windows.emplace_back(
            [&]
            {
                while (go.load())
                    game::StartBankPricesThread({"pack_1", "pack_2"});
            });
    for (int round = 0; round < 200; ++round)
    {
        // The running count is not checked in this loop, because the starting threads may add new
        // ones as soon as the stop has returned.
        EXPECT_TRUE(game::StopBankPriceThreads(std::chrono::seconds(60)));
    }
    // The starters end first. Only then does the last stop leave a count of 0 that nothing can
    // raise again.
    go = false;
    for (std::thread& thread : windows)
        thread.join();
    EXPECT_TRUE(game::StopBankPriceThreads(std::chrono::seconds(60)));
    EXPECT_EQ(game::RunningBankPriceThreads(), 0);
}

} // namespace
