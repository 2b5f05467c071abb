// The save manager against the scripted sync client: which server copies open the conflict window,
// what each choice does, the busy and retry flags, and the internet monitor's hand-over.

#include "SavesFixture.h"

#include "Game/Online/CUserManager.h"
#include "Game/Saves/CSavesConflictWindow.h"
#include "Game/Saves/SaveDocument.h"
#include "Game/Saves/SavesStartup.h"
#include "Game/Services/MapServices.h"
#include "Game/Services/PurchaseSaveManager.h"
#include "Game/Services/SaveManager.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "engine/TextConv.h"
#include "engine/gui/CLabelWidget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <thread>

namespace
{

using saves_test::ServerDocument;
using testing_support::SavesFakeSyncClient;

// Tests script the client's answer first and then call Step() to carry it through the manager. The
// helpers here cover the most frequent round, one check with a data reply, and look at whichever
// window ends up on top.
class SaveManagerTest : public saves_test::SavesFixture
{
protected:
    // One check answered with the document; whether its completion ran at once.
    bool CheckAnswered(const saves_test::JsonObject& document)
    {
        // The counter runs on over several calls in one test, so it is compared with its value
        // before this check rather than with 1.
        const int before = m_Completions;
        Manager().LoadDuringGameplay([this] { ++m_Completions; });
        m_Client->ReplyData(document);
        Step();
        // False means that the completion is still held back, as with an open conflict window, or
        // was dropped with the conflict.
        return m_Completions > before;
    }
    int m_Completions = 0;
    // A window without a label named "message" gives "(missing)", so a comparison fails with a
    // readable text instead of a crash on null.
    static std::string Message(ob::gui::CBaseWidget& box)
    {
        auto* label = dynamic_cast<ob::gui::CLabelWidget*>(game::FindChildWidget(box, "message"));
        return label != nullptr ? ob::WideToUtf8(label->GetText()) : std::string("(missing)");
    }
    // Null both when nothing is open and when the top window is of another type, such as a message
    // box.
    game::CSavesConflictWindow* Conflict() { return dynamic_cast<game::CSavesConflictWindow*>(Top()); }
};

TEST_F(SaveManagerTest, ASessionSaveIdIsFreshAndLogged)
{
    const std::string id = Manager().GetSessionSaveId();
    // regex_match needs the whole string to fit, so the id is exactly 32 lower-case hex digits
    // with nothing before or after.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    // A second manager on the same monitor draws its own id, so ids belong to a manager object and
    // not to the process.
    EXPECT_NE(game::CSaveManager(m_Monitor).GetSessionSaveId(), id);
    EXPECT_EQ(m_Log.Count("m_SessionSaveId: " + id), 1u) << m_Log.Text();
}

// A conflict needs a server id that reads as text and differs from the local one. An empty local
// id gets no special treatment: against "theirs" it conflicts, against another empty id it does
// not. A missing id or the number 7 counts as no id, so there is nothing to compare.
TEST_F(SaveManagerTest, OnlyADifferentServerIdOpensTheConflictWindow)
{
    struct Case
    {
        const char* name;
        std::string localId;
        std::string gameState;
        bool conflict;
    };
    const Case cases[] = {
        {"different ids", "mine", R"("session_save_id": "theirs")", true},
        {"equal ids", "mine", R"("session_save_id": "mine")", false},
        {"an empty id after a new login", "", R"("session_save_id": "")", false},
        {"a non-empty id after a new login", "", R"("session_save_id": "theirs")", true},
        {"no id", "mine", R"("saved_time": "5")", false},
        {"an id that is no text", "mine", R"("session_save_id": 7)", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Local->id = c.localId;
        // The completion runs at once exactly when no window opens; otherwise it waits for the
        // player's choice.
        EXPECT_EQ(CheckAnswered(ServerDocument(c.gameState)), !c.conflict);
        EXPECT_EQ(Conflict() != nullptr, c.conflict);
        EXPECT_EQ(Manager().IsConflictWindowOpen(), c.conflict);
        // The window has to go before the next case, since a conflict found while one is open is
        // dropped. The step after it lets the manager notice the choice and lower its flag.
        if (c.conflict)
            PressAndClose("close_button");
        Step();
        EXPECT_FALSE(Manager().IsConflictWindowOpen());
    }
    EXPECT_TRUE(m_Client->uploaded.empty());
}

TEST_F(SaveManagerTest, TakingTheServerCopyInstallsUploadsAndCloses)
{
    m_Local->id = "mine";
    State().m_FundsState.m_Gems.Set(3);
    const auto document =
        ServerDocument(R"("session_save_id": "theirs", "funds_state": {"gems": 40}, "intro_played": true)");
    // Raised beforehand so that the check after the choice can see that installing the server copy
    // lowers it.
    game::CUserManager::Instance().SetIdRequested(true);
    bool completed = false;
    Manager().LoadDuringGameplay([&] { completed = true; });
    m_Client->ReplyData(document);
    Step();
    PressAndClose("server_button");
    Step(); // the choice: the server copy installed, saved and queued for upload
    EXPECT_FALSE(game::CUserManager::Instance().IsIdRequested());
    EXPECT_EQ(State().m_FundsState.m_Gems.Get(), 40);
    EXPECT_FALSE(State().IsLive());
    // The manager gives up the id it drew at construction and takes over the one in the installed
    // copy, so the upload carries "theirs".
    EXPECT_EQ(Manager().GetSessionSaveId(), "theirs");
    // If the id were stored here and the upload then failed, later checks would find equal ids and
    // not ask the player again.
    EXPECT_EQ(m_Local->id, "mine") << "stored only once the upload succeeded";
    m_Client->ReplySynchronized();
    Step(); // the upload
    ASSERT_EQ(m_Client->uploaded.size(), 1u);
    saves_test::JsonObject uploaded;
    ASSERT_TRUE(game::GetSavedGameStateObject(m_Client->uploaded[0], "funds_state", uploaded));
    EXPECT_EQ(uploaded.GetJsonValue()["gems"].asInt(), 40);
    EXPECT_EQ(m_Local->id, "theirs");
    EXPECT_EQ(m_Local->saved, std::vector<std::string>{"theirs"});
    const std::vector<std::string> stored = Stored();
    ASSERT_FALSE(stored.empty());
    EXPECT_NE(stored.back().find("\"theirs\""), std::string::npos);
    // Taking the server copy does not resume the game, so the completion given to the check is not
    // run; the message box and the quit take its place.
    EXPECT_FALSE(completed);

    auto* box = dynamic_cast<game::CMessageBox*>(Top());
    ASSERT_NE(box, nullptr);
    // Closing waits for the player's OK. Only then do the two calls come, "close" before "quit".
    EXPECT_TRUE(m_Calls.empty());
    PressAndClose("ok_button");
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"close", "quit"}));
    // The singleton would otherwise outlive this test and carry its state into the next ones.
    game::CUserManager::DestroyInstance();
}

TEST_F(SaveManagerTest, TheServerCopyTakenReplacesTheLocalGameWhole)
{
    m_Local->id = "mine";
    State().m_FundsState.m_Gems.Set(3);
    // These three values and the gems have no counterpart in the server copy below. Any of them
    // found afterwards would mean that the copy was merged into the old state instead of replacing
    // it.
    State().m_LaunchCount.Set(9);
    State().m_CommunityReward.Set(true);
    State().GetEventState("harvest");
    CheckAnswered(ServerDocument(R"("session_save_id": "theirs", "funds_state": {"real_gems": 5})"));
    PressAndClose("server_button");
    Step();
    m_Client->ReplySynchronized();
    Step();
    ASSERT_EQ(m_Client->uploaded.size(), 1u);
    const std::vector<std::string> stored = Stored();
    ASSERT_FALSE(stored.empty());
    // The same checks run on the text stored locally and on the document uploaded, so the two
    // cannot differ in these members. Both are in the save text form, which has game_state at its
    // top level.
    for (const std::string& text : {stored.back(), game::GetSaveDocumentText(m_Client->uploaded[0])})
    {
        const Json::Value game = saves_test::Json(text).GetJsonValue()["game_state"];
        EXPECT_EQ(game["funds_state"]["real_gems"].asInt(), 5);
        // The local values the copy has none for are not mixed in.
        EXPECT_EQ(game["funds_state"]["gems"].asInt(), 0) << text;
        EXPECT_EQ(game["launch_count"].asInt(), 0);
        EXPECT_FALSE(game["community_reward"].asBool());
        EXPECT_EQ(game["eventstate"].size(), 0u);
    }
    PressAndClose("ok_button");
}

TEST_F(SaveManagerTest, AServerCopyThatDoesNotLoadKeepsBothCopiesAndSaysSo)
{
    // Two ways to fail: a version other than the 1 used by the loadable copies, and a game_state
    // that is text. Both have a save object, unlike the document without one, for which the reload
    // steps do run.
    for (const char* copy : {R"({"save": {"version": 2, "game_state": {"session_save_id": "theirs"}}})",
                             R"({"save": {"version": 1, "game_state": "theirs"}})"})
    {
        SCOPED_TRACE(copy);
        m_Calls.clear();
        m_Local->id = "mine";
        State().m_FundsState.m_Gems.Set(3);
        // Set to a value of its own, so that a load which fails halfway and has already
        // overwritten the id would be noticed.
        State().m_SessionSaveId.Set("this-run");
        const std::string id = Manager().GetSessionSaveId();
        const size_t storedBefore = Stored().size();
        const size_t commandsBefore = m_Client->commands.size();
        // Called directly, without check or window, so everything that happens afterwards comes
        // from the reload alone.
        Manager().ReloadSavesDuringGameplay(saves_test::Json(copy));
        Step();
        EXPECT_EQ(State().m_FundsState.m_Gems.Get(), 3);
        EXPECT_EQ(State().m_SessionSaveId.Get(), "this-run");
        // A successful reload leaves the state not live; after a failed one the game is still
        // being played, so it has to stay live.
        EXPECT_TRUE(State().IsLive());
        EXPECT_EQ(Manager().GetSessionSaveId(), id);
        EXPECT_EQ(Stored().size(), storedBefore) << "nothing stored over the local copy";
        EXPECT_EQ(m_Client->commands.size(), commandsBefore) << "nothing uploaded over the server copy";
        EXPECT_EQ(m_Local->id, "mine");
        auto* box = dynamic_cast<game::CMessageBox*>(Top());
        ASSERT_NE(box, nullptr) << "the player is told";
        // The expected text is built from the same text id, so the test does not depend on the
        // wording. The next comparison with another id also rules out that both boxes merely lack
        // the label, since "(missing)" would equal "(missing)".
        EXPECT_EQ(Message(*box), Message(*game::CreateMessageBox(ob::WString(u"$3693"))));
        EXPECT_NE(Message(*box), Message(*game::CreateMessageBox(ob::WString(u"$82"))));
        PressAndClose("ok_button");
        EXPECT_TRUE(m_Calls.empty()) << "the game goes on, on the local copy";
    }
}

// By now the server copy is already installed, so the game must close whatever the upload's
// outcome. An upload answered with data counts as refused, because the server then holds another
// copy.
TEST_F(SaveManagerTest, AFailedOrRefusedUploadStillClosesButKeepsTheLocalId)
{
    for (const bool conflict : {false, true})
    {
        SCOPED_TRACE(conflict ? "the server holds another copy" : "an error");
        m_Calls.clear();
        m_Local->id = "mine";
        CheckAnswered(ServerDocument(R"("session_save_id": "theirs")"));
        PressAndClose("server_button");
        if (conflict)
            m_Client->ReplyData(ServerDocument(R"("session_save_id": "third")"));
        else
            m_Client->ReplyError(profilelib::kNetworkError, "Network connection problem.");
        // Two steps as in a successful upload: the first carries out the choice and queues the
        // upload, the second brings its answer to an end.
        Step();
        Step();
        // With the old id kept, a later check that gets "theirs" still sees a difference and asks
        // again.
        EXPECT_EQ(m_Local->id, "mine");
        EXPECT_TRUE(m_Local->saved.empty());
        ASSERT_NE(dynamic_cast<game::CMessageBox*>(Top()), nullptr);
        PressAndClose("ok_button");
        EXPECT_EQ(m_Calls, (std::vector<std::string>{"close", "quit"}));
    }
}

TEST_F(SaveManagerTest, KeepingTheLocalCopyUploadsNothingAndTheNextCheckAsksAgain)
{
    m_Local->id = "mine";
    // Closing the window without choosing counts as keeping the local copy. The second pass gets
    // the same server document and must find the conflict again, which works only because the
    // first left the local id at "mine".
    for (const char* choice : {"local_button", "close_button"})
    {
        SCOPED_TRACE(choice);
        bool completed = false;
        Manager().LoadDuringGameplay([&] { completed = true; });
        m_Client->ReplyData(ServerDocument(R"("session_save_id": "theirs")"));
        Step();
        ASSERT_NE(Conflict(), nullptr);
        PressAndClose(choice);
        Step();
        EXPECT_TRUE(completed);
        EXPECT_EQ(m_Local->id, "mine");
    }
    EXPECT_TRUE(m_Client->uploaded.empty());
    // One download for each pass and nothing else: neither choice queues a command.
    EXPECT_EQ(m_Client->commands.size(), 2u);
}

TEST_F(SaveManagerTest, TheChoiceWaitsForTheGameToStartAndOutlivesAScreenThatClosesUnderIt)
{
    m_Local->id = "mine";
    m_Session->started = false;
    // The completion is held back although no window is visible: the conflict is remembered until
    // the game has started.
    EXPECT_FALSE(CheckAnswered(ServerDocument(R"("session_save_id": "theirs")")));
    EXPECT_EQ(Top(), nullptr) << "a start-up screen would take the window with it";
    // A waiting conflict already counts as an open window. That is why the next reply, with the id
    // "third", is dropped and does not replace it.
    EXPECT_TRUE(Manager().IsConflictWindowOpen());
    EXPECT_FALSE(CheckAnswered(ServerDocument(R"("session_save_id": "third")"))) << "dropped while it waits";
    m_Session->started = true;
    Step();
    ASSERT_NE(Conflict(), nullptr);

    // Over a screen that goes (the player never chose): it opens again over what stays.
    PressAndClose("close_button");
    Step();
    // The reference keeps the screen alive for the owner comparison below and is released once the
    // screen has been closed.
    ob::misc::CRefPtr<window_test::TestWindow> screen = ob::misc::MakeRef<window_test::TestWindow>("screen");
    m_Parent->ShowModal(screen);
    bool completed = false;
    Manager().LoadDuringGameplay([&] { completed = true; });
    m_Client->ReplyData(ServerDocument(R"("session_save_id": "theirs")"));
    Step();
    ASSERT_NE(Conflict(), nullptr);
    EXPECT_EQ(Conflict()->GetOwner(), screen.get());
    // Closing the screen takes the conflict window above it along without any button having been
    // pressed, so the manager has no choice to act on.
    m_Parent->CloseModalChild();
    screen.reset();
    Step();
    ASSERT_NE(Conflict(), nullptr);
    EXPECT_EQ(Conflict()->GetOwner(), m_Parent.get());
    // The vanished window must not be taken for a choice: the completion is still owed and runs
    // only after the button press on the reopened window.
    EXPECT_FALSE(completed);
    EXPECT_TRUE(Manager().IsConflictWindowOpen());
    PressAndClose("local_button");
    Step();
    EXPECT_TRUE(completed);
    EXPECT_FALSE(Manager().IsConflictWindowOpen());
    EXPECT_TRUE(m_Client->uploaded.empty());
}

TEST_F(SaveManagerTest, AConflictWhileTheWindowIsOpenIsDropped)
{
    m_Local->id = "mine";
    CheckAnswered(ServerDocument(R"("session_save_id": "theirs")"));
    // Kept to compare by address: the window after the second conflict must be the same object,
    // not a new one opened in its place.
    game::CWindow* first = Conflict();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(CheckAnswered(ServerDocument(R"("session_save_id": "third")")));
    EXPECT_EQ(Conflict(), first);
}

TEST_F(SaveManagerTest, ACheckWhileBusyOnlySetsTheRetryFlag)
{
    Manager().CheckServerSave();
    // The second call finds a download in flight, so it queues no command and only notes that
    // another check is wanted.
    Manager().CheckServerSave();
    EXPECT_TRUE(Manager().IsBusy());
    EXPECT_TRUE(Manager().IsRetryPending());
    EXPECT_EQ(m_Client->commands.size(), 1u);

    // A success clears the flag without a second download.
    m_Client->ReplyData(ServerDocument(""));
    Step();
    EXPECT_FALSE(Manager().IsRetryPending());
    EXPECT_EQ(m_Client->commands.size(), 1u);

    // A failure starts the second download at once.
    Manager().CheckServerSave();
    Manager().CheckServerSave();
    m_Client->ReplyError(profilelib::kTimeoutError, "Request timeout. Check connection.");
    Step();
    EXPECT_FALSE(Manager().IsRetryPending());
    // One download from the first half, one started in the second half, and one started by the
    // retry after the timeout: 3.
    EXPECT_EQ(m_Client->commands.size(), 3u);
    // Still busy because the retry is already in flight; the flag was used up in starting it.
    EXPECT_TRUE(Manager().IsBusy());
}

// Every error ends the busy state and is logged once, which makes six log entries, but the waiting
// caller goes on only after a server status error.
TEST_F(SaveManagerTest, OnlyAServerStatusErrorRunsTheCompletion)
{
    for (const profilelib::Error error :
         {profilelib::kTimeoutError, profilelib::kInvalidResponseError, profilelib::kServerStatusError,
          profilelib::kNetworkError, profilelib::kSessionError, profilelib::kPackageNotFoundError})
    {
        bool completed = false;
        Manager().LoadDuringGameplay([&] { completed = true; });
        m_Client->ReplyError(error, "message");
        Step();
        EXPECT_EQ(completed, error == profilelib::kServerStatusError) << error;
        EXPECT_FALSE(Manager().IsBusy());
    }
    EXPECT_EQ(m_Log.Count("LoadDuringGameplay: response error"), 6u);
}

TEST_F(SaveManagerTest, ANewLoginEmptiesTheLocalIdAndChecksWithTheStoredPlayer)
{
    m_Local->id = "mine";
    State().m_NetworkState.m_UserInfo.m_GameId.Set("guid-7");
    Manager().UserLoginStatusChanged();
    // With the id emptied, any non-empty id from the new player's server copy counts as different
    // and opens the conflict window.
    EXPECT_EQ(m_Local->id, "");
    ASSERT_EQ(m_Client->commands.size(), 1u);
    EXPECT_FALSE(m_Client->commands[0].upload);
    EXPECT_EQ(m_Client->commands[0].userId, "guid-7");
    EXPECT_EQ(m_Log.Count("UserLoginStatusChanged"), 1u);
}

TEST_F(SaveManagerTest, LoadBeforeGameStartAppliesTheLocalCopyAndAsksNothing)
{
    State().m_NetworkState.m_UserInfo.m_GameId.Set("guid-7");
    int called = 0;
    // The callback gives 1 + 40 = 41 on its first call and 42 on a second, so the result shows
    // both that it ran exactly once and that its value is handed back.
    EXPECT_EQ(Manager().LoadBeforeGameStart([&] { return ++called + 40; }), 41);
    EXPECT_EQ(m_Client->userId, "guid-7");
    EXPECT_TRUE(m_Client->commands.empty());
}

// Without a save object there is nothing to install, but this is not treated as a failed load: the
// manager takes over the state's own id, the state stops being live, and an upload is queued.
TEST_F(SaveManagerTest, ADocumentWithoutSaveChangesNoContentAndTheStepsRun)
{
    State().m_FundsState.m_Gems.Set(12);
    State().m_SessionSaveId.Set("before");
    Manager().ReloadSavesDuringGameplay(saves_test::Json(R"({"other": 1})"));
    EXPECT_EQ(State().m_FundsState.m_Gems.Get(), 12);
    EXPECT_EQ(Manager().GetSessionSaveId(), "before");
    EXPECT_FALSE(State().IsLive());
    ASSERT_EQ(m_Client->commands.size(), 1u);
    EXPECT_TRUE(m_Client->commands[0].upload);
}

TEST_F(SaveManagerTest, EverySaveInterfaceStampsThisRunsIdThroughTheTutorialGate)
{
    // Emptied first, so that the three interfaces below are found only through what this test
    // installs.
    game::CServiceRegistry::Instance().Clear();
    game::InstallService<game::ISaveLocalState>(m_Local);
    game::InstallSaveServices();
    game::CSaveManager::Create(&m_Monitor);
    const std::string id = game::CSaveManager::Instance()->GetSessionSaveId();
    const std::vector<std::function<void()>> saves = {
        [] { game::Service<game::ISaveManager>()->StoreSessionSaveId(); },
        [] { game::Service<game::IMapSaveManager>()->StoreSessionSaveId(); },
        [] { game::Service<game::IPurchaseSaveManager>()->StoreSessionSaveId(); }};
    size_t expected = Stored().size();
    for (const auto& save : saves)
    {
        // Reset before each call, so every interface has to stamp the id itself and cannot pass on
        // the work of the one before.
        State().m_SessionSaveId.Set("old");
        save();
        EXPECT_EQ(State().m_SessionSaveId.Get(), id);
        const std::vector<std::string> stored = Stored();
        // The count goes up by exactly one per call: none of the interfaces skips the store or
        // writes twice.
        ASSERT_EQ(stored.size(), ++expected);
        EXPECT_NE(stored.back().find(id), std::string::npos);
    }
    // While the tutorial is active the call reports false and stores nothing, even though all
    // three interfaces have just stored.
    m_Tutorial->active = true;
    EXPECT_FALSE(game::CSaveManager::Instance()->StoreSessionSaveId());
    EXPECT_EQ(Stored().size(), expected);
}

TEST_F(SaveManagerTest, WithoutAUsableClientACheckEndsAtOnceAndTheNextOneTriesAgain)
{
    m_Client->initResult = false;
    bool completed = false;
    Manager().LoadDuringGameplay([&] { completed = true; });
    EXPECT_FALSE(Manager().IsBusy());
    // This is the session error case, ended within the call itself without a step; like the other
    // errors apart from the server status it does not run the completion.
    EXPECT_FALSE(completed);
    EXPECT_EQ(m_Client->initCalls, 2); // at construction, then before the command
    EXPECT_TRUE(m_Client->commands.empty());
    EXPECT_EQ(m_Log.Count("Internal session error."), 1u);

    m_Client->initResult = true;
    Manager().CheckServerSave();
    EXPECT_EQ(m_Client->initCalls, 3);
    EXPECT_EQ(m_Client->commands.size(), 1u);
    EXPECT_TRUE(Manager().IsBusy());
}

// The monitor's thread queues its changes; the frame update dispatches them, and only there does the
// server check run.
TEST_F(SaveManagerTest, InternetBackChecksOnTheMainThreadAtTheNextFrame)
{
    // Atomic because the lambda reads and writes them on the monitor's thread. They are declared
    // before the monitor so that they are destroyed after it, as the lambda holds references to
    // them.
    std::atomic<bool> reachable{false};
    std::atomic<int> checks{0};
    game::CInternetMonitor monitor(
        [&](const std::string&, const std::string&, std::vector<os::StreamAddress>& out)
        {
            ++checks;
            out.clear();
            return reachable && os::ResolveStreamHost("127.0.0.1", "80", out);
        },
        std::chrono::milliseconds(1));
    // Created before polling starts, so that no change can be raised before the manager is there
    // to hear of it.
    game::CSaveManager manager(monitor);
    monitor.StartPolling({"host.test", "80"});
    const auto waitFor = [&](const std::function<bool()>& done)
    {
        // The limit of 5000 sleeps of at least 1 ms makes a stuck monitor fail the test after some
        // seconds instead of hanging it.
        for (int i = 0; i < 5000 && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done();
    };
    // Lost: nothing is checked.
    ASSERT_TRUE(waitFor([&] { return checks > 2; }));
    monitor.DispatchChanges();
    EXPECT_FALSE(monitor.IsAvailable());
    EXPECT_TRUE(m_Client->commands.empty());
    // Back: raised on the monitor's thread, the check waits for the main thread's dispatch.
    reachable = true;
    // The counter rises at the start of a check. Waiting until it passes this value by more than 2
    // means that at least two checks which began after the switch have finished, so the change
    // must have been raised.
    const int seen = checks;
    ASSERT_TRUE(waitFor([&] { return checks > seen + 2; }));
    EXPECT_TRUE(m_Client->commands.empty());
    monitor.DispatchChanges();
    monitor.Stop();
    EXPECT_TRUE(monitor.IsAvailable());
    ASSERT_EQ(m_Client->commands.size(), 1u);
    EXPECT_EQ(m_Client->commands[0].thread, std::this_thread::get_id());
}

TEST_F(SaveManagerTest, StressFlappingMonitorChecksOnlyOnTheMainThread)
{
    std::atomic<int> checks{0};
    game::CInternetMonitor monitor(
        [&](const std::string&, const std::string&, std::vector<os::StreamAddress>& out)
        {
            // Every other check reachable: the thread raises a change at each poll.
            out.clear();
            // Odd counts are unreachable and even ones reachable, so the result flips at each
            // poll: 1 no, 2 yes, 3 no. On odd counts the && also skips resolving the address.
            return ++checks % 2 == 0 && os::ResolveStreamHost("127.0.0.1", "80", out);
        },
        std::chrono::milliseconds(0));
    game::CSaveManager manager(monitor);
    monitor.StartPolling({"host.test", "80"});
    for (int frame = 0; frame < 2000; ++frame)
    {
        monitor.DispatchChanges();
        manager.Update();
        m_Client->queue.clear(); // every download stays in flight: the checks only set the retry flag
    }
    monitor.Stop();
    // Delivers what the thread queued between the last frame and the stop, while the manager still
    // exists to receive it.
    monitor.DispatchChanges();
    for (const SavesFakeSyncClient::Command& command : m_Client->commands)
        EXPECT_EQ(command.thread, std::this_thread::get_id());
    // At most one, because the first download is never answered and the manager stays busy. Zero
    // also passes, so the test does not depend on how the threads were scheduled.
    EXPECT_LE(m_Client->commands.size(), 1u) << "busy: later checks only set the retry flag";
}

} // namespace
