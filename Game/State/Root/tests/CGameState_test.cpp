#include "Game/State/Root/CGameState.h"
#include "Game/State/Root/GameStateLinks.h"

#include "F2PVestraClientSDK/F2PWrapperRPC.h"
#include "F2PVestraClientSDK/ShellServices.h"
#include "kesh/common/GZipUtils.h"
#include "os/message_box.h"
#include "os/system_version.h"
#include "testing/LogCapture.h"
#include "testing/ShellPeer.h"
#include "testing/TempDir.h"

#include <json/reader.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace
{

using namespace std::chrono_literals;
using game::CGameState;
using testing_support::ShellPeer;

// Packs a text as the storage replies carry it: gzip first, then hex, because a JSON reply cannot
// hold raw bytes.
std::string GzipHex(const std::string& text)
{
    const auto packed = kesh::common::gzip::Compress(text.data(), static_cast<unsigned>(text.size()), 9);
    const auto* bytes = reinterpret_cast<const uint8_t*>(packed.data.get());
    return vestra::EncodeHex(vestra::Bytes(bytes, bytes + packed.size));
}

// Undoes GzipHex for a text the game stored. Data that does not unpack gives a marker text, so it
// shows up as a plain mismatch in the test that compares it.
std::string GunzipHex(const std::string& hex)
{
    const vestra::Bytes bytes = vestra::DecodeHex(hex);
    const auto text = kesh::common::gzip::Decompress(bytes.data(), static_cast<unsigned>(bytes.size()));
    return text.success ? std::string(text.data.get(), text.size) : std::string("(not gzip)");
}

// The parse result is not checked: a malformed text shows up in the caller's comparisons on the
// value returned.
Json::Value Parse(const std::string& text)
{
    Json::Value value;
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    reader->parse(text.data(), text.data() + text.size(), &value, nullptr);
    return value;
}

// A stored game with the given root members.
std::string StoredText(const std::string& members, int version = 1)
{
    // The members "launch_count": 3 give {"game_state": {"launch_count": 3}, "version": 1}. Any
    // version but 1 makes a text the loader refuses.
    return R"({"game_state": {)" + members + R"(}, "version": )" + std::to_string(version) + "}";
}

// Keeps each box as "caption|text", so one comparison covers both parts and the number of boxes.
struct Boxes : os::IMessageBoxBackend
{
    void Show(const std::string& caption, const std::string& text, os::MessageBoxKind) override
    {
        shown.push_back(caption + "|" + text);
    }
    std::vector<std::string> shown;
};

// Both calls go into one list, so a test also sees that the close handler ran before the quit
// request.
struct Application : game::IApplicationControl
{
    void OnClose() override { calls.push_back("close"); }
    void Quit() override { calls.push_back("quit"); }
    std::vector<std::string> calls;
};

// The defaults let the everyday save through; a test changes one flag at a time to see it refused.
struct Tutorial : game::ITutorialGate
{
    bool IsActive() const override { return active; }
    bool IsIntroQuestComplete() const override { return introComplete; }
    bool active = false;
    bool introComplete = true;
};

// Leaves a cluster in the state besides counting, so a test can find in the stored text that the
// map wrote before the text was made.
struct MapWriter : game::IMapStateWriter
{
    void WriteState(game::CMapState& state) override
    {
        ++writes;
        state.GetClusterState("written_by_map").m_Enabled.Set(true);
    }
    int writes = 0;
};

// Only counts: the tests need to know whether the funds holder was asked, not what it wrote.
struct FundsWriter : game::IFundsStateWriter
{
    void WriteState(game::CFundsState&) override { ++writes; }
    int writes = 0;
};

// The shell's storage: what the start-up reads see and what the saves store.
class GameStateTest : public ::testing::Test
{
protected:
    // The shell is not started here, because many tests have to set its replies before the first
    // request.
    void SetUp() override
    {
        m_PreviousBoxes = os::SetMessageBoxBackend(&boxes);
        game::SetGameStateLinks({map, funds, tutorial, application});
    }
    // The order matters. Outstanding stores finish while the peer still answers, then the states
    // go, then the client, and only then the peer. The previous box backend is put back last;
    // boxes is a member of the fixture and must not stay installed after it is gone.
    void TearDown() override
    {
        CGameState::FinishSaving();
        CGameState::Destroy();
        game::LoadedStateCache::Clear();
        vestra::ShutdownClientSDK();
        peer.Stop();
        game::SetGameStateLinks({});
        os::SetMessageBoxBackend(m_PreviousBoxes);
    }

    // The port file and the handler are in place before the client is initialised with the same
    // directory. The long default timeout keeps a slow machine from failing a test; tests of a
    // silent shell pass a short one.
    void StartShell(std::chrono::milliseconds timeout = 5s)
    {
        peer.WritePortFile(dir);
        peer.Serve([this](const ShellPeer::Request& r) { return Answer(r); });
        vestra::InitClientSDK({dir.Path(), timeout, false});
    }

    // Holds the mutex for the whole answer, so a test never sees a reply or the stored list half
    // changed.
    ShellPeer::Answer Answer(const ShellPeer::Request& r)
    {
        std::lock_guard lock(mutex);
        if (r.method == "IsAvailable")
        {
            // The delay is spent on one answer: it goes into this reply and is reset, so the next
            // availability test is answered at once.
            auto answer = ShellPeer::Answer{R"({"return_value": true})", availableDelay};
            availableDelay = 0ms;
            return answer;
        }
        if (r.method == "GetLargeData")
            return {largeDataReply};
        if (r.method == "GetData")
            return {R"({"return_value": ")" + dataHex + R"("})"};
        if (r.method == "SetLargeData")
        {
            // Scripted replies are used up from the front and success is the default: with two
            // failures queued, the third store succeeds.
            ShellPeer::Answer answer{R"({"return_value": 0})"};
            if (!setReplies.empty())
            {
                answer = setReplies.front();
                setReplies.erase(setReplies.begin());
            }
            // A store counts only when answered with code 0. The test is on the reply's text, so a
            // scripted success needs exactly this spacing; "not json" or code 4 leaves the list
            // alone.
            if (answer.json.find("return_value\": 0") != std::string::npos)
                stored.push_back(GunzipHex(r.params["_data"].asString()));
            return answer;
        }
        // Other methods get an empty object, so a request the test has no interest in is still
        // answered.
        return {"{}"};
    }

    // Returns a copy taken under the lock, so the caller can look through it while the peer goes
    // on answering.
    std::vector<std::string> Stored()
    {
        std::lock_guard lock(mutex);
        return stored;
    }

    testing_support::TempDir dir;
    ShellPeer peer;
    Boxes boxes;
    std::shared_ptr<Application> application = std::make_shared<Application>();
    std::shared_ptr<Tutorial> tutorial = std::make_shared<Tutorial>();
    std::shared_ptr<MapWriter> map = std::make_shared<MapWriter>();
    std::shared_ptr<FundsWriter> funds = std::make_shared<FundsWriter>();

    std::mutex mutex;
    std::string largeDataReply = R"({"return_value": 0, "_data": ""})";
    // Hex of the gzipped text that GetData gives, the place the start-up read turns to when
    // GetLargeData answers 1.
    std::string dataHex;
    std::chrono::milliseconds availableDelay{0};
    std::vector<ShellPeer::Answer> setReplies;
    // Unpacked texts in the order they were stored; the last one is what the storage would hold
    // now.
    std::vector<std::string> stored;

private:
    os::IMessageBoxBackend* m_PreviousBoxes = nullptr;
};

// Code 1 from GetLargeData sends the read on to GetData, whose text must then be the one loaded.
TEST_F(GameStateTest, StartUpFallsBackToGetDataAndLoadsTheState)
{
    largeDataReply = R"({"return_value": 1})";
    dataHex = GzipHex(StoredText(R"("launch_count": 7, "installation_guid": "kept", "intro_played": true)"));
    StartShell();
    CGameState::Instance();
    CGameState& state = *CGameState::Get();
    EXPECT_FALSE(state.HasLoadError());
    // Instance only reads: the text waits here until ApplyLoadedState below puts its values into
    // the members.
    EXPECT_FALSE(state.PendingText().empty());

    const auto requests = peer.Requests();
    ASSERT_GE(requests.size(), 3u);
    // Pins the request byte for byte, including the leading line break, the tabs and the closing
    // NUL. The NUL is added as a char because a string made from a literal would end before it.
    EXPECT_EQ(requests[0].bytes,
              std::string("\n{\n\t\"class\" : \"AppStorage\",\n\t\"method\" : \"IsAvailable\",\n"
                          "\t\"params\" : {}\n}\n") +
                  '\0');
    EXPECT_EQ(requests[1].method, "GetLargeData");
    // Both sides go through the same writer, so spacing and key order cannot make them differ.
    EXPECT_EQ(requests[1].params.toStyledString(), Parse(R"({"_key": "state.save"})").toStyledString());
    EXPECT_EQ(requests[2].method, "GetData");

    state.ApplyLoadedState();
    EXPECT_EQ(state.m_LaunchCount.Get(), 7);
    EXPECT_TRUE(state.m_IntroPlayed.Get());
    EXPECT_EQ(state.m_InstallationGuid.Get(), "kept");
    EXPECT_TRUE(boxes.shown.empty());
}

// The missing guid is made while the text is applied, and the values the text does carry are kept
// beside it.
TEST_F(GameStateTest, AStoredStateWithoutGuidGetsOne)
{
    largeDataReply =
        R"({"return_value": 0, "_data": ")" + GzipHex(StoredText(R"("launch_count": 3)")) + R"("})";
    StartShell();
    CGameState::Instance();
    CGameState::Get()->ApplyLoadedState();
    EXPECT_EQ(CGameState::Get()->m_LaunchCount.Get(), 3);
    EXPECT_FALSE(CGameState::Get()->m_InstallationGuid.Get().empty());
    // Only GetLargeData was asked: it gave bytes and no code 1.
    EXPECT_TRUE(peer.Requests("AppStorage", "GetData").empty());
}

// With nothing stored there is no pending text and no load error to report, yet ApplyLoadedState
// still has to run: it gives the new state its guid and time.
TEST_F(GameStateTest, AFirstStartIsFreshWithGuidAndTime)
{
    StartShell();
    CGameState::Instance();
    CGameState& state = *CGameState::Get();
    EXPECT_TRUE(state.PendingText().empty());
    const auto before = std::chrono::system_clock::now();
    state.ApplyLoadedState();
    const std::string& guid = state.m_InstallationGuid.Get();
    EXPECT_FALSE(guid.empty());
    // The guid is lower-case hex without dashes; up to 32 digits are accepted, so a shorter one
    // passes too.
    EXPECT_LE(guid.size(), 32u);
    EXPECT_EQ(guid.find_first_not_of("0123456789abcdef"), std::string::npos) << guid;
    const long long seconds = std::stoll(state.m_SavedTime.Get());
    // The time is kept as decimal text in whole seconds since the clock's epoch. Five seconds of
    // slack allow for a slow run.
    EXPECT_NEAR(seconds, std::chrono::duration_cast<std::chrono::seconds>(before.time_since_epoch()).count(),
                5);
}

TEST_F(GameStateTest, SaveStoresTheGzippedStyledText)
{
    StartShell();
    CGameState::Instance();
    CGameState& state = *CGameState::Get();
    state.ApplyLoadedState();
    state.m_LaunchCount.Set(5);
    // With true the store is done when Save returns, so the stored list can be read at once
    // without FinishSaving.
    state.Save(true);
    auto stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    // The members themselves hold what the save added, such as the map's cluster and the time, so
    // writing them again gives the same text.
    EXPECT_EQ(stored[0], state.ToJsonText());
    // Fixes the layout: three blanks of indent, and "game_state" ahead of "version" because keys
    // are in byte order.
    EXPECT_EQ(stored[0].rfind("{\n   \"game_state\" : {", 0), 0u) << stored[0];
    const Json::Value root = Parse(stored[0]);
    EXPECT_EQ(root["version"], 1);
    EXPECT_EQ(root["game_state"]["launch_count"], 5);
    EXPECT_EQ(root["game_state"]["os_version"], os::SystemVersion());
    EXPECT_FALSE(root["game_state"]["saved_time"].asString().empty());
    EXPECT_EQ(map->writes, 1);
    EXPECT_EQ(funds->writes, 1);
    EXPECT_NE(stored[0].find("written_by_map"), std::string::npos);

    // A save chosen during play: the map and funds holder no longer write, the time stays.
    state.ClearLive();
    // A value no clock would give now, so a time written by the second save would be noticed.
    state.m_SavedTime.Set("1");
    state.Save(true);
    stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(Parse(stored[1])["game_state"]["saved_time"], "1");
    EXPECT_EQ(map->writes, 1);
    EXPECT_EQ(funds->writes, 1);
}

// Two saves are handed over while the first store is held up for 300 ms; whatever is stored in
// between, the later text must end up last.
TEST_F(GameStateTest, TheNewestTextIsTheOneThatStays)
{
    StartShell();
    CGameState::Instance();
    CGameState& state = *CGameState::Get();
    state.ApplyLoadedState();
    // The first store's availability test is answered late; both saves are handed over meanwhile.
    {
        std::lock_guard lock(mutex);
        availableDelay = 300ms;
    }
    state.m_LaunchCount.Set(1);
    state.Save(false);
    state.m_LaunchCount.Set(2);
    state.Save(false);
    // Waits for the outstanding stores, since Save(false) does not wait for its own.
    CGameState::FinishSaving();
    const auto stored = Stored();
    ASSERT_FALSE(stored.empty());
    // Whether the text with 1 is stored too is left open. Only the last text is fixed, at 2, and
    // none may carry the count from before the first Set.
    EXPECT_EQ(Parse(stored.back())["game_state"]["launch_count"], 2);
    for (const std::string& text : stored)
        EXPECT_NE(Parse(text)["game_state"]["launch_count"], 0);
}

// The first save uses up "not json", the second the code 4, and the third finds no scripted reply
// left and is stored.
TEST_F(GameStateTest, AFailedStoreIsLoggedAndTheNextSaveStoresTheNewest)
{
    testing_support::LogCapture log(dir / "game.log");
    setReplies = {{"not json"}, {R"({"return_value": 4})"}};
    StartShell();
    CGameState::Instance();
    CGameState& state = *CGameState::Get();
    state.ApplyLoadedState();
    state.m_LaunchCount.Set(1);
    // A store the shell refused answers false, so a purchase's grant waiting on it is not taken as kept.
    EXPECT_FALSE(state.Save(true));
    state.m_LaunchCount.Set(2);
    EXPECT_FALSE(state.SaveIfAllowed(true));
    EXPECT_TRUE(Stored().empty());
    state.m_LaunchCount.Set(3);
    EXPECT_TRUE(state.SaveIfAllowed(true));
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(Parse(stored[0])["game_state"]["launch_count"], 3);
    // An unreadable reply is logged as 1002, while a code the shell gave itself is logged as it
    // came.
    EXPECT_EQ(log.Count("the shell answered 1002"), 1u);
    EXPECT_EQ(log.Count("the shell answered 4"), 1u);
}

TEST_F(GameStateTest, AShellThatStopsAnsweringIsLoggedAtEachSave)
{
    testing_support::LogCapture log(dir / "game.log");
    StartShell(300ms);
    CGameState::Instance();
    CGameState& state = *CGameState::Get();
    state.ApplyLoadedState();
    {
        std::lock_guard lock(mutex);
        // Three times the client's 300 ms timeout, so the next save gives up on the availability
        // test before it is answered.
        availableDelay = 900ms;
    }
    // Gives up after about 300 ms. The one-second sleep further down therefore lasts past the 900
    // ms answer, which cannot meet the next request.
    state.Save(true);
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(log.Count("Saved game not stored: the shell does not answer"), 1u) << log.Text();
    EXPECT_EQ(boxes.shown, std::vector<std::string>{"$796|$3694"});
    // Answering again (its late answer gone by), it stores the next save, and says nothing more.
    std::this_thread::sleep_for(1s);
    state.Save(true);
    EXPECT_EQ(Stored().size(), 1u);
    EXPECT_EQ(log.Count("Storing the saved game"), 1u) << log.Text();
    EXPECT_EQ(boxes.shown.size(), 1u);

    // A failed store during play is told at the next save, once.
    {
        std::lock_guard lock(mutex);
        setReplies = {{R"({"return_value": 4})"}};
    }
    // The refusal comes after Save has returned, so the box waits for the next Save. That one is
    // stored, so the third has nothing to tell: one more box in all.
    state.Save(false);
    CGameState::FinishSaving();
    state.Save(false);
    state.Save(false);
    CGameState::FinishSaving();
    EXPECT_EQ(boxes.shown, (std::vector<std::string>{"$796|$3694", "$796|$3694"}));
}

// The state is first filled with local values of several kinds, scalars, a map cluster and an
// event, so that anything a load fails to reset is seen.
TEST_F(GameStateTest, ALoadGivesExactlyTheLoadedCopyAndAFailedOneChangesNothing)
{
    StartShell();
    CGameState::Instance();
    CGameState& state = *CGameState::Get();
    state.ApplyLoadedState();
    state.m_LaunchCount.Set(9);
    state.m_CommunityReward.Set(true);
    state.m_SessionSaveId.Set("local");
    state.m_MapState.GetClusterState("cluster_07").m_Enabled.Set(true);
    state.GetEventState("harvest");
    // Copies that do not load leave every member as it was.
    for (const std::string& text : {StoredText(R"("launch_count": 1)", 2), std::string(R"({"game_state": 4, "version": 1})"),
                                    std::string("{")})
    {
        SCOPED_TRACE(text);
        // The three copies fail at different points: a version other than 1, a "game_state" that
        // is no object, and text that does not parse.
        EXPECT_FALSE(state.LoadFromText(text.data(), text.data() + text.size()));
        EXPECT_EQ(state.m_LaunchCount.Get(), 9);
        EXPECT_EQ(state.m_SessionSaveId.Get(), "local");
    }

    const std::string copy = StoredText(R"("intro_played": true, "session_save_id": "theirs", "installation_guid": "theirs")");
    ASSERT_TRUE(state.LoadFromText(copy.data(), copy.data() + copy.size()));
    EXPECT_TRUE(state.m_IntroPlayed.Get());
    EXPECT_EQ(state.m_SessionSaveId.Get(), "theirs");
    EXPECT_EQ(state.m_InstallationGuid.Get(), "theirs");
    // What the copy has no value for is the default, not the local value.
    EXPECT_EQ(state.m_LaunchCount.Get(), 0);
    EXPECT_FALSE(state.m_CommunityReward.Get());
    const Json::Value written = Parse(state.ToJsonText())["game_state"];
    // Containers are emptied as well: neither the event nor the cluster made above may outlive the
    // load.
    EXPECT_EQ(written["eventstate"].size(), 0u) << written.toStyledString();
    EXPECT_EQ(written["map_state"].toStyledString().find("cluster_07"), std::string::npos);
    // A state that never held the local values loads the same copy. Equal texts then cover the
    // members not checked by name above.
    CGameState fresh(CGameState::Source::Text);
    ASSERT_TRUE(fresh.LoadFromText(copy.data(), copy.data() + copy.size()));
    EXPECT_EQ(state.ToJsonText(), fresh.ToJsonText());
}

// Each case breaks the start-up read at another point: unpacking, version, parsing and the shell's
// reply itself. The shell runs throughout, and only the state is made anew.
TEST_F(GameStateTest, AStoredGameThatCannotBeReadClosesTheGameAndIsNeverOverwritten)
{
    const struct
    {
        const char* name;
        std::string largeData; // the GetLargeData reply
    } cases[] = {
        {"corrupt gzip", R"({"return_value": 0, "_data": "1f8b0800ffff"})"},
        {"version 2", R"({"return_value": 0, "_data": ")" + GzipHex(StoredText("", 2)) + R"("})"},
        {"not JSON", R"({"return_value": 0, "_data": ")" + GzipHex("{") + R"("})"},
        {"failed read", R"(not json)"},
    };
    StartShell();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard lock(mutex);
            largeDataReply = c.largeData;
        }
        boxes.shown.clear();
        application->calls.clear();
        CGameState::Instance();
        CGameState& state = *CGameState::Get();
        // Applying a state that failed to read tells the player once, then calls the close handler
        // and asks to quit, in that order.
        state.ApplyLoadedState();
        EXPECT_TRUE(state.HasLoadError());
        EXPECT_EQ(boxes.shown, std::vector<std::string>{"$796|$3693"});
        EXPECT_EQ(application->calls, (std::vector<std::string>{"close", "quit"}));
        // This result is not looked at; the empty list of SetLargeData requests at the end shows
        // that no case reached the storage.
        state.Save(true);
        EXPECT_FALSE(state.SaveIfAllowed(true));
        // Without this the next Instance would find the old state and not read the new reply.
        CGameState::Destroy();
    }
    // Lets any store already handed over reach the peer first, so the empty list below is no
    // matter of timing.
    CGameState::FinishSaving();
    EXPECT_TRUE(peer.Requests("AppStorage", "SetLargeData").empty());
}

// The availability test takes 600 ms against a 200 ms timeout, so the read stops there and
// GetLargeData is never sent.
TEST_F(GameStateTest, ASilentShellAtStartIsALoadError)
{
    availableDelay = 600ms;
    StartShell(200ms);
    CGameState::Instance();
    EXPECT_TRUE(CGameState::Get()->HasLoadError());
    EXPECT_TRUE(peer.Requests("AppStorage", "GetLargeData").empty());
    // Nothing is wrong with any save: the line beside the message names the cause.
    testing_support::LogCapture log(dir / "game.log");
    // The error is known since Instance, but the box and the log line come only now, which is why
    // the log capture can start this late.
    CGameState::Get()->ApplyLoadedState();
    EXPECT_EQ(boxes.shown, std::vector<std::string>{"$796|$3693"});
    EXPECT_EQ(log.Count("The saved game cannot be read: the shell does not answer"), 1u) << log.Text();
}

// Each refusal has a single cause: first a running step, then an unfinished intro quest, then no
// tutorial link at all.
TEST_F(GameStateTest, TheTutorialGatesTheEverydaySave)
{
    StartShell();
    CGameState::Instance();
    CGameState& state = *CGameState::Get();
    state.ApplyLoadedState();
    tutorial->active = true;
    EXPECT_FALSE(state.SaveIfAllowed(true));
    tutorial->active = false;
    tutorial->introComplete = false;
    EXPECT_FALSE(state.SaveIfAllowed(true));
    game::SetGameStateLinks({map, funds, nullptr, application});
    EXPECT_FALSE(state.SaveIfAllowed(true));
    CGameState::FinishSaving();
    EXPECT_TRUE(peer.Requests("AppStorage", "SetLargeData").empty());

    game::SetGameStateLinks({map, funds, tutorial, application});
    tutorial->introComplete = true;
    // With both conditions met and the link back, the same call goes through, so the refusals came
    // from the gate alone.
    EXPECT_TRUE(state.SaveIfAllowed(true));
    EXPECT_EQ(Stored().size(), 1u);
}

// The rows spell out the rule. A state with steps, not cancelled, is discarded at version 1 when
// cluster_02 is off, and at version 2 when the orange quest is not confirmed; version 3 is kept.
// The version 2 rows set the cluster flag the opposite way, which shows that it has no say there.
TEST_F(GameStateTest, EarlyStatesAreDiscarded)
{
    StartShell();
    const struct
    {
        const char* name;
        int version;
        int steps;
        bool cancelled;
        bool clusterEnabled;
        int orangeConfirmed;
        bool kept;
    } cases[] = {
        {"version 1, cluster off", 1, 1, false, false, 0, false},
        {"version 1, cluster on", 1, 1, false, true, 0, true},
        {"version 3", 3, 1, false, false, 0, true},
        {"cancelled", 1, 1, true, false, 0, true},
        {"no steps", 1, 0, false, false, 0, true},
        {"version 2, orange confirmed", 2, 1, false, false, 1, true},
        {"version 2, orange open", 2, 1, false, true, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CGameState::Instance();
        CGameState* state = CGameState::Get();
        state->ApplyLoadedState();
        state->m_TutorialState.m_Version.Set(c.version);
        state->m_TutorialState.m_Cancelled.Set(c.cancelled);
        for (int i = 0; i < c.steps; ++i)
            state->m_TutorialState.m_CompleteSteps.Append() = "step";
        state->m_MapState.GetClusterState("cluster_02").m_Enabled.Set(c.clusterEnabled);
        state->m_QuestsState.GetQuestLineState("cluster02_mill")
            .GetChildQuestState("q00_orange")
            .m_Confirmed.Set(c.orangeConfirmed);
        // Marks the state: 9 afterwards means it was kept, 0 that a new one stands in its place.
        state->m_LaunchCount.Set(9);
        const std::string guid = state->m_InstallationGuid.Get();

        CGameState::CheckEarlyState();
        // The state is fetched again and guid is a copy, so nothing below leans on the object from
        // before the check.
        CGameState* after = CGameState::Get();
        EXPECT_EQ(after->m_LaunchCount.Get(), c.kept ? 9 : 0);
        if (c.kept)
            EXPECT_EQ(after->m_InstallationGuid.Get(), guid);
        else
        {
            // A discarded state is followed by one like a first start, with a guid and time of its
            // own.
            EXPECT_FALSE(after->m_InstallationGuid.Get().empty());
            EXPECT_NE(after->m_InstallationGuid.Get(), guid);
            EXPECT_FALSE(after->m_SavedTime.Get().empty());
        }
        CGameState::Destroy();
    }
}

// Discarding a state reads the shell a second time, and here the reply has gone bad in between.
// The failure must be handled as one at start-up is.
TEST_F(GameStateTest, AnEarlyStateWhoseSecondReadFailsIsReportedAndNeverOverwritten)
{
    StartShell();
    CGameState::Instance();
    CGameState* state = CGameState::Get();
    state->ApplyLoadedState();
    // Version 1 with one step and cluster_02 not enabled, as in the first row of the table above,
    // so the state is due to be discarded.
    state->m_TutorialState.m_Version.Set(1);
    state->m_TutorialState.m_CompleteSteps.Append() = "step";
    {
        std::lock_guard lock(mutex);
        largeDataReply = "not json";
    }
    CGameState::CheckEarlyState();
    CGameState& after = *CGameState::Get();
    EXPECT_TRUE(after.HasLoadError());
    EXPECT_EQ(boxes.shown, std::vector<std::string>{"$796|$3693"});
    EXPECT_EQ(application->calls, (std::vector<std::string>{"close", "quit"}));
    // The new state carries the load error, so it refuses to save and what the shell holds stays
    // as it is.
    EXPECT_FALSE(after.SaveIfAllowed(true));
    CGameState::FinishSaving();
    EXPECT_TRUE(peer.Requests("AppStorage", "SetLargeData").empty());
}

TEST_F(GameStateTest, EventStatesAreFoundOrCreatedByName)
{
    StartShell();
    CGameState::Instance();
    CGameState& state = *CGameState::Get();
    game::CEventState& easter = state.GetEventState("easter");
    EXPECT_EQ(easter.m_Id.Get(), "easter");
    // Comparing addresses shows that the second call found the element; an equal but new one would
    // fail. Three calls in all leave two elements.
    EXPECT_EQ(&state.GetEventState("easter"), &easter);
    state.GetEventState("halloween");
    EXPECT_EQ(state.m_EventState.Size(), 2u);
}

TEST_F(GameStateTest, TheCacheKeepsTenStatesAndNeverReadsTheShell)
{
    StartShell();
    // Compared with the count at the end, so requests made before the cache is used do not matter.
    const size_t requestsBefore = peer.Requests().size();
    auto first = game::LoadedStateCache::Add("p0", StoredText(R"("launch_count": 100)"));
    for (int i = 1; i < 10; ++i)
        game::LoadedStateCache::Add("p" + std::to_string(i),
                                    StoredText(R"("launch_count": )" + std::to_string(100 + i)));
    // p0 to p9 are exactly ten, so nothing has been pushed out yet.
    EXPECT_EQ(game::LoadedStateCache::Find("p0"), first);
    EXPECT_EQ(first->m_LaunchCount.Get(), 100);
    EXPECT_FALSE(first->m_InstallationGuid.Get().empty());

    // Adding p3 again replaces its entry and moves it to the back of the queue.
    auto oldP3 = game::LoadedStateCache::Find("p3");
    // The count stays at ten and the order becomes p0, p1, p2, p4 to p9, p3. A holder of the old
    // p3 keeps its state with 103.
    auto newP3 = game::LoadedStateCache::Add("p3", StoredText(R"("launch_count": 33)"));
    EXPECT_NE(oldP3, newP3);
    EXPECT_EQ(oldP3->m_LaunchCount.Get(), 103);
    EXPECT_EQ(game::LoadedStateCache::Find("p3")->m_LaunchCount.Get(), 33);

    // The eleventh name pushes out the front of the queue, p0.
    game::LoadedStateCache::Add("p10", StoredText(R"("launch_count": 110)"));
    EXPECT_EQ(game::LoadedStateCache::Find("p0"), nullptr);
    EXPECT_NE(game::LoadedStateCache::Find("p1"), nullptr);
    EXPECT_NE(game::LoadedStateCache::Find("p10"), nullptr);
    // The evicted state lives on with its holder.
    EXPECT_EQ(first->m_LaunchCount.Get(), 100);
    // p11 pushes out p1 and p12 pushes out p2, which leaves p4 at the front.
    for (int i = 11; i < 13; ++i)
        game::LoadedStateCache::Add("p" + std::to_string(i), StoredText(""));
    EXPECT_EQ(game::LoadedStateCache::Find("p1"), nullptr);
    EXPECT_EQ(game::LoadedStateCache::Find("p2"), nullptr);
    EXPECT_NE(game::LoadedStateCache::Find("p3"), nullptr);
    // Texts that are no game state are not added and evict nothing.
    for (const std::string& bad :
         {std::string("not json"), StoredText("", 2), std::string(R"({"version": 1})"),
          std::string(R"({"game_state": [1], "version": 1})")})
        EXPECT_EQ(game::LoadedStateCache::Add("bad", bad), nullptr) << bad;
    EXPECT_EQ(game::LoadedStateCache::Find("bad"), nullptr);
    EXPECT_NE(game::LoadedStateCache::Find("p3"), nullptr);

    // Even a save asked of a cached state sends nothing, so a loaded copy cannot replace the
    // stored game.
    first->Save(true);
    EXPECT_EQ(peer.Requests().size(), requestsBefore);
}

} // namespace
