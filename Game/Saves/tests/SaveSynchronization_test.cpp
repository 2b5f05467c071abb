// The synchronisation manager over the scripted client, over the stand-in server, and over a server
// whose reply signature is wrong; the conflict window on the sample content's template.

#include "SavesFixture.h"

#include "Game/Saves/CSaveSynchronizationManager.h"
#include "Game/Saves/CSavesConflictWindow.h"
#include "Game/Saves/SaveDocument.h"
#include "Game/State/TextHelpers.h"
#include "engine/TextConv.h"
#include "engine/gui/CLabelWidget.h"
#include "outside/server/StandInServer.h"
#include "testing/httpserver/TestHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{

using saves_test::Json;
using saves_test::JsonObject;
using saves_test::ServerDocument;

// Adds a synchronisation manager of its own, without the save manager on top, and a list in which
// callbacks leave their marks in the order they run.
class SaveSynchronizationTest : public saves_test::SavesFixture
{
protected:
    // Made on first use, not in SetUp, because a manager reads its settings and initialises the
    // client when it is constructed. A test has to change settings or the client's scripted result
    // before its first call.
    game::CSaveSynchronizationManager& Sync()
    {
        if (!m_Sync)
            m_Sync = std::make_unique<game::CSaveSynchronizationManager>();
        return *m_Sync;
    }
    void TearDown() override
    {
        // The manager goes first, while the fixture it was made in is still whole; members would
        // otherwise be destroyed only after TearDown.
        m_Sync.reset();
        SavesFixture::TearDown();
    }
    std::vector<std::string> m_Events;
    // Number and message are written out unchanged, as in "error 2 conflict", so one string
    // comparison checks both. The callback holds this and must not outlive the fixture.
    game::CSaveSynchronizationManager::ErrorCallback RecordError()
    {
        return [this](profilelib::Error error, const std::string& message)
        { m_Events.push_back("error " + std::to_string(error) + " " + message); };
    }
    std::unique_ptr<game::CSaveSynchronizationManager> m_Sync;
};

TEST_F(SaveSynchronizationTest, TheClientIsItsOwnAndSetUpForTheGamesPackage)
{
    m_Settings.Set("sync_secret", "0123456789ab");
    Sync();
    EXPECT_TRUE(Sync().IsReady());
    EXPECT_EQ(m_Client->url, "http://sync.test/entry.php");
    EXPECT_EQ(m_Client->appId, "fenrik");
    EXPECT_EQ(m_Client->secret, "0123456789ab");
    EXPECT_TRUE(m_Client->gzipData);
    EXPECT_FALSE(m_Client->gzipBody);
    EXPECT_TRUE(m_Client->signatureCheck);
    EXPECT_EQ(m_Log.Count("0123456789ab"), 0u) << "the secret is never logged";
    // Empty callbacks are allowed in both directions; the test looks only at the commands that get
    // queued.
    Sync().Synchronize({}, {});
    Sync().Restore({}, {});
    ASSERT_EQ(m_Client->commands.size(), 2u);
    for (const auto& command : m_Client->commands)
    {
        EXPECT_EQ(command.package.name, "progress_data");
        EXPECT_EQ(command.timeout, 100000000);
        EXPECT_FALSE(command.force);
    }
    m_Settings.Set("sync_signature_check", "false");
    // The setting is read at construction, so it takes a new manager to see the change. The
    // scripted client is shared, which is why its flag shows the newest manager's setup.
    game::CSaveSynchronizationManager unchecked;
    EXPECT_FALSE(m_Client->signatureCheck);
}

TEST_F(SaveSynchronizationTest, CommandsEndInTheirCallbacksByKind)
{
    State().m_SessionSaveId.Set("up");
    Sync().Synchronize([this] { m_Events.push_back("uploaded"); }, RecordError());
    EXPECT_TRUE(Sync().IsBusy());
    m_Client->ReplySynchronized();
    // The reply alone does not end the command: the callback runs and the busy flag falls in
    // Update().
    Sync().Update();
    EXPECT_FALSE(Sync().IsBusy());
    ASSERT_EQ(m_Client->uploaded.size(), 1u);
    std::string id;
    EXPECT_TRUE(game::GetSavedGameStateString(m_Client->uploaded[0], "session_save_id", id));
    EXPECT_EQ(id, "up");

    // Up to date before anything was received: the empty object; after: the last one received.
    std::vector<JsonObject> received;
    const auto keep = [&](const JsonObject& document) { received.push_back(document); };
    // Three downloads in a fixed order: up to date with nothing received yet gives the empty
    // object, data gives that document, and up to date again repeats it. The third result depends
    // on the manager remembering the second.
    Sync().Restore(keep, RecordError());
    m_Client->ReplySynchronized();
    Sync().Update();
    Sync().Restore(keep, RecordError());
    m_Client->ReplyData(ServerDocument(R"("session_save_id": "down")"));
    Sync().Update();
    Sync().Restore(keep, RecordError());
    m_Client->ReplySynchronized();
    Sync().Update();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_TRUE(received[0].IsEmpty());
    EXPECT_EQ(received[1], ServerDocument(R"("session_save_id": "down")"));
    EXPECT_EQ(received[2], received[1]);

    Sync().Restore(keep, RecordError());
    // The %s is there on purpose: the message must reach the callback and the log as plain text.
    // Used as a format string it would read an argument that does not exist.
    m_Client->ReplyError(profilelib::kNetworkError, "Network %s connection problem.");
    Sync().Update();
    EXPECT_FALSE(Sync().IsBusy());
    EXPECT_EQ(m_Events, (std::vector<std::string>{"uploaded", "error 3 Network %s connection problem."}));
    EXPECT_EQ(m_Log.Count("[OnSyncError][3]: Network %s connection problem."), 1u) << m_Log.Text();
}

TEST_F(SaveSynchronizationTest, AnUploadAnsweredWithTheServersDataIsAConflictError)
{
    Sync().Synchronize([this] { m_Events.push_back("uploaded"); }, RecordError());
    m_Client->ReplyData(ServerDocument(R"("session_save_id": "server")"));
    Sync().Update();
    EXPECT_EQ(m_Events, std::vector<std::string>{"error 2 conflict"});
    // The error callback carries only a number and a text, so the server's document that caused
    // the conflict is kept in the handler, where it can still be fetched.
    EXPECT_EQ(Sync().Handler().GetReceivedDocument(), ServerDocument(R"("session_save_id": "server")"));
    EXPECT_FALSE(Sync().IsBusy());
}

TEST_F(SaveSynchronizationTest, WithoutInitEveryCommandEndsAtOnceInASessionError)
{
    m_Client->initResult = false;
    // The client cannot be initialised yet, so the manager has to remember the id and pass it on
    // after a later init succeeds.
    Sync().SetUserId("player");
    EXPECT_FALSE(Sync().IsReady());
    Sync().Synchronize([this] { m_Events.push_back("uploaded"); }, RecordError());
    // The command ends inside the call: the error is already recorded without an Update(), and the
    // manager is never left busy.
    EXPECT_FALSE(Sync().IsBusy());
    EXPECT_EQ(m_Events, std::vector<std::string>{"error 4 Internal session error."});
    EXPECT_TRUE(m_Client->commands.empty());
    m_Client->initResult = true;
    // Each command tries the init again when the client is not ready, so one early failure does
    // not disable the manager for good.
    Sync().Restore({}, RecordError());
    EXPECT_TRUE(Sync().IsReady());
    ASSERT_EQ(m_Client->commands.size(), 1u);
    EXPECT_EQ(m_Client->commands[0].userId, "player") << "the user id set before reaches the client";
}

// Success needs a document with a save object. A reply without one, an up-to-date reply with
// nothing received before, and an error all end in the same failure callback, which has no
// parameters.
TEST_F(SaveSynchronizationTest, AnotherPlayersSaveDropsTheQueueAndNeedsASave)
{
    struct Case
    {
        const char* name;
        std::function<void()> reply;
        std::string expected;
    };
    const Case cases[] = {
        {"a save", [this] { m_Client->ReplyData(ServerDocument(R"("a": 1)")); },
         "text {\"game_state\":{\"a\":1},\"version\":1}\n"},
        {"no save", [this] { m_Client->ReplyData(Json(R"({"other": 1})")); }, "failure"},
        {"up to date before anything", [this] { m_Client->ReplySynchronized(); }, "failure"},
        {"an error", [this] { m_Client->ReplyError(profilelib::kPackageNotFoundError, "Package not found"); },
         "failure"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new manager for each case, because the document received in the first one is
        // remembered and would turn the later up-to-date reply into a success.
        m_Sync.reset();
        m_Client->queue.clear();
        m_Client->removed.clear();
        Sync().Restore({}, {}); // queued for the player
        std::vector<std::string> results;
        Sync().RestoreUserSave(
            "friend-1", [&](const std::string& text) { results.push_back("text " + text); },
            [&] { results.push_back("failure"); });
        EXPECT_EQ(m_Client->removed, std::vector<std::string>{""});
        // Two commands were issued but one is left: the player's own download was removed before
        // the one for "friend-1" was queued, so their replies cannot be mixed up.
        ASSERT_EQ(m_Client->queue.size(), 1u) << "the player's command was dropped";
        EXPECT_EQ(m_Client->queue.front().userId, "friend-1");
        c.reply();
        Sync().Update();
        // Comparing the whole list also shows that exactly one of the two callbacks ran, and ran
        // once.
        EXPECT_EQ(results, std::vector<std::string>{c.expected});
    }
}

TEST_F(SaveSynchronizationTest, ASaveRoundTripsThroughTheStandInServer)
{
    m_Sync.reset();
    testing_support::TempDir data;
    outside::ServerConfig config;
    config.dataFolder = data.Path();
    outside::StandInServer standIn(config);
    // Set before any manager is made here, since the address is among the settings read at
    // construction.
    m_Settings.Set("entry_url", standIn.Url("/entry.php"));
    kesh::RegisterAllServiceFactories(); // the platform's own sync client, on the real network stack

    // Real network replies take time, so the manager is updated until it is idle, for at most 1000
    // rounds with 2 ms of sleep each. False means that it was still busy at the end. The save
    // manager can be passed too, as it derives from this class.
    const auto run = [&](game::CSaveSynchronizationManager& sync)
    {
        for (int i = 0; i < 1000 && sync.IsBusy(); ++i)
        {
            sync.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return !sync.IsBusy();
    };
    {
        // Lives in an inner scope, so that this manager and the save manager are gone before the
        // server they talk to is destroyed.
        game::CSaveSynchronizationManager sync;
        sync.SetUserId("player-1");
        State().m_SessionSaveId.Set("uploaded-id");
        sync.Synchronize([this] { m_Events.push_back("uploaded"); }, RecordError());
        ASSERT_TRUE(run(sync));

        // Another device of the player downloads it; the manager's check finds a conflict with its id.
        game::CSaveManager manager(m_Monitor);
        manager.SetUserId("player-1");
        // The check reads the player from the game state, so the id is set there as well; under
        // another id the server would be asked for a different player's save.
        State().m_NetworkState.m_UserInfo.m_GameId.Set("player-1");
        m_Local->id = "other-device";
        manager.CheckServerSave();
        ASSERT_TRUE(run(manager));
        EXPECT_EQ(m_Events, std::vector<std::string>{"uploaded"});
        EXPECT_NE(dynamic_cast<game::CSavesConflictWindow*>(Top()), nullptr);
        PressAndClose("close_button");
        // Lets the manager take note of the closed window. While the conflict still counts as
        // open, a new one would be dropped, and the check below would pass without testing the
        // equal ids.
        manager.Update();
        // The same id: no window.
        m_Local->id = "uploaded-id";
        manager.CheckServerSave();
        ASSERT_TRUE(run(manager));
        EXPECT_EQ(Top(), nullptr);
    }
}

TEST_F(SaveSynchronizationTest, AWrongReplySignatureIsABadReplyAndChangesNothing)
{
    m_Sync.reset();
    testing_support::TestHttpServer server;
    // Body and status are those of a good reply with a save in it; only the signature header does
    // not match. The rejection can therefore come from nothing but the signature check.
    server.Route(
        "/entry.php",
        testing_support::HttpReply(
            200, R"({"Response": {"status": 0, "data": {"progress_data": {"save": {"version": 1}}}}})")
            .Header("X-Content-DSA", "00000000000000000000000000000000"));
    m_Settings.Set("entry_url", server.Url("/entry.php"));
    kesh::RegisterAllServiceFactories();
    game::CSaveSynchronizationManager sync;
    bool delivered = false;
    sync.Restore([&](const JsonObject&) { delivered = true; }, RecordError());
    for (int i = 0; i < 1000 && sync.IsBusy(); ++i)
    {
        sync.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(delivered);
    EXPECT_EQ(m_Events, std::vector<std::string>{"error 1 Response has invalid signature."});
    // The rejected document must not be remembered either, or a later up-to-date reply would hand
    // it out as the last one received.
    EXPECT_TRUE(sync.Handler().GetReceivedDocument().IsEmpty());
}

class ConflictWindowTest : public saves_test::SavesFixture
{
protected:
    // A widget that is missing or is no label gives "(missing)", so the comparison fails with a
    // readable text instead of a crash on null.
    std::string LabelText(ob::gui::CBaseWidget& window, const char* name)
    {
        auto* label = dynamic_cast<ob::gui::CLabelWidget*>(game::FindChildWidget(window, name));
        return label != nullptr ? ob::WideToUtf8(label->GetText()) : std::string("(missing)");
    }
};

TEST_F(ConflictWindowTest, BothColumnsAreFilledOnTheCentredSampleWindow)
{
    // Local side: gems 2 + 1 = 3 and score 6. On the server side the time "x" does not parse and
    // counts as 0, there is no heart resource, so the score is 0, and the gems are 10 + 20 = 30.
    State().m_SavedTime.Set("1700000000");
    State().m_FundsState.m_Gems.Set(2);
    State().m_FundsState.m_RealGems.Set(1);
    State().m_FundsState.GetResourceState(ob::ShortString("heart")).m_Quantity.Set(6);
    const auto window = ob::misc::MakeRef<game::CSavesConflictWindow>(
        ServerDocument(R"("saved_time": "x", "funds_state": {"gems": 10, "real_gems": 20})"));
    // Neither message may appear: the first would mean that a widget the window fills is not in
    // the template, the second that the template itself did not load.
    EXPECT_EQ(m_Log.Count("has no widget"), 0u) << m_Log.Text();
    EXPECT_EQ(m_Log.Count("is missing or does not read"), 0u) << m_Log.Text();
    // The expected date comes from the same formatting function, so the test holds in any time
    // zone.
    EXPECT_EQ(LabelText(*window, "local_date"), game::FormatLocalTime(1700000000));
    EXPECT_EQ(LabelText(*window, "local_score"), "6");
    EXPECT_EQ(LabelText(*window, "local_gems"), "3");
    EXPECT_EQ(LabelText(*window, "server_date"), game::FormatLocalTime(0));
    EXPECT_EQ(LabelText(*window, "server_score"), "0");
    EXPECT_EQ(LabelText(*window, "server_gems"), "30");
    const ob::misc::FloatVector at = window->GetPosition();
    const ob::misc::FloatVector size = window->GetSize();
    // Half of the space left over on a 1024 by 768 screen goes on each side. The size is read from
    // the window, so the template may change without breaking the test.
    EXPECT_FLOAT_EQ(at.x, (1024 - size.x) / 2);
    EXPECT_FLOAT_EQ(at.y, (768 - size.y) / 2);
}

TEST_F(ConflictWindowTest, EveryPressClosesWithItsResult)
{
    struct Case
    {
        const char* widget; // null: a press without a sender
        bool started;
        int result;
    };
    // Only two senders have a result of their own, 1 for the server copy and 2 for the local one.
    // The close button, a widget that is no button, and no sender at all give 0, so an unexpected
    // press cannot replace a save.
    const Case cases[] = {{"close_button", true, 0},
                          {"server_button", true, 1},
                          {"local_button", false, 2},
                          {"title_image", true, 0},
                          {nullptr, false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.widget != nullptr ? c.widget : "no sender");
        m_Session->started = c.started;
        const auto window = ob::misc::MakeRef<game::CSavesConflictWindow>(ServerDocument(""));
        m_Parent->ShowModal(window);
        // Sent with the server button as its sender, which would give the result 1 if the window
        // looked only at the sender and not at the event's name.
        window->OnEvent("clicked", game::FindChildWidget(*window, "server_button"));
        EXPECT_FALSE(window->HasFlags(ob::gui::kWidgetPendingRemoval)) << "other events are swallowed";
        EXPECT_EQ(window->GetResult(), 0);
        // The window's rule per sender, raised directly: no player presses without a sender (the
        // buttons' presses go through the input dispatch in SaveManagerTest).
        window->OnEvent("pressed", c.widget != nullptr ? game::FindChildWidget(*window, c.widget) : nullptr);
        EXPECT_EQ(window->GetResult(), c.result);
        // Before the game data are loaded it goes at once; after, through the close effect.
        EXPECT_EQ(window->HasFlags(ob::gui::kWidgetPendingRemoval), !c.started);
        // Frames are run until the parent has let go of the window, so that both ways of closing
        // are followed to their end and the next case starts without a modal child.
        EXPECT_TRUE(FramesUntil(
            *m_Parent, [&] { return m_Parent->GetModalChild() == nullptr; }, 200));
    }
}

} // namespace
