// The running event: its funds, stages, hidden-object slots, pending values, score and reminder,
// then what the standard event adds (artefacts, entities, refresh, lookups) and the entities'
// binding to their places.

#include "RunningFixture.h"

namespace running_test
{
namespace
{

// An absent resource reads as -1, so it cannot be mistaken for one that is present with a count of
// 0.
int Quantity(const game::ResourceList& resources, const char* name)
{
    const game::CGameResource* resource = game::FindResourceByName(resources, name);
    return resource != nullptr ? resource->GetCount() : -1;
}

// Here an artefact that is not held reads as 0, so a result of 0 does not tell absent from present
// with a count of 0.
int Held(const game::CStandardEvent& event, const char* id)
{
    const game::CEventArtefact* artefact = event.GetOwnedArtefacts().Find(ob::ShortString(id));
    return artefact != nullptr ? artefact->GetCount() : 0;
}

// The outer keys are the server's, the slots count from 0. Three entities share the id "stone", so
// only id and slot together can pick a place: slot 3 goes to "stone_4".
const char kFourEntities[] = R"({"entities": {
    "1": {"slot": 0, "id": "tree"}, "2": {"slot": 1, "id": "stone"},
    "3": {"slot": 2, "id": "stone"}, "4": {"slot": 3, "id": "stone"}}})";

class GameEvent : public RunningTest
{
protected:
    // A scene with a place for each entity of kFourEntities, bound by a refresh.
    void BindFour(game::CStandardEvent& event)
    {
        // Places are named by id and slot + 1. They must be in the scene before the refresh below,
        // which is what binds each entity to its place.
        for (const char* name : {"tree_1", "stone_2", "stone_3", "stone_4"})
            m_Scene->Add(name);
        event.SetScene(m_Scene);
        for (game::CStandardEventEntity* entity : event.GetEntities())
            entity->Refresh();
    }
    // Start() with the scripted "start-event" answer, until it is handled.
    void Refresh(game::CStandardEvent& event)
    {
        // Counted first because a test may refresh more than once, and an earlier request must not
        // satisfy the wait.
        const size_t before = Count("start-event");
        event.Start();
        // The higher count shows that the request arrived, and the two zero counts that its reply
        // is neither on its way nor waiting to be handled. Only then may a test read the event.
        ASSERT_TRUE(testing_support::PollUntil(*m_EventClient,
                                               [&]
                                               {
                                                   return Count("start-event") > before &&
                                                          m_EventClient->PendingCount() +
                                                                  m_EventClient->CompletedCount() ==
                                                              0;
                                               }));
    }
    // at() throws for an unknown name, so a misspelt place fails the test instead of adding an
    // empty pointer to the map.
    testing_support::RecordingEntityPlace& Place(const std::string& name)
    {
        return *m_Scene->places.at(name);
    }

    // The fixture shares ownership of the scene, so a test can still look at the places after it
    // has destroyed the event.
    std::shared_ptr<testing_support::RecordingEventScene> m_Scene =
        std::make_shared<testing_support::RecordingEventScene>();
};

// Premium energy is counted twice on purpose: it is added to the normal energy, 10 + 5 = 15, and
// also kept under its own name as 5. A string where a number belongs is not converted.
TEST_F(GameEvent, ResourcesMergePremiumEnergyAndSkipWrongTypes)
{
    const game::ResourceList resources = game::CGameEvent::ParseResources(Json(R"({
        "premiumResources": {"energy": 5}, "resources": {"energy": 10, "eventfire": 3, "gold": "7"}})"));
    EXPECT_EQ(Quantity(resources, "energy"), 15);
    EXPECT_EQ(Quantity(resources, "energypremium"), 5);
    EXPECT_EQ(Quantity(resources, "eventfire"), 3);
    EXPECT_EQ(Quantity(resources, "gold"), -1) << "a member of the wrong type reads as absent";
    EXPECT_TRUE(game::CGameEvent::ParseResources(Json(R"({"resources": [1, 2]})")).empty());
}

// A stage is the highest threshold the score has reached, the next stage the lowest one above it.
// Reaching it exactly counts: 300 is in stage 300 with nothing after it, while 299 is still in
// 200.
TEST_F(GameEvent, StagesByThreshold)
{
    const auto event = MakeEvent("{}");
    struct Case
    {
        int score;
        int stage;     // 0: none
        int nextStage; // 0: none
    };
    for (const Case c : {Case{250, 200, 300}, Case{50, 0, 100}, Case{300, 300, 0}, Case{299, 200, 300}})
    {
        SCOPED_TRACE(c.score);
        const game::EventCheckpointData* stage = event->FindStage(c.score);
        const game::EventCheckpointData* next = event->FindNextStage(c.score);
        EXPECT_EQ(stage != nullptr ? stage->m_Threshold : 0, c.stage);
        EXPECT_EQ(next != nullptr ? next->m_Threshold : 0, c.nextStage);
        EXPECT_EQ(game::MakeStageName(stage), "stage_" + std::to_string(c.stage));
    }
    // A score below the first threshold has no stage, and the name for that is "stage_0", not an
    // empty string.
    EXPECT_EQ(event->GetStageName(), "stage_0");
}

// The reply's slots count from 0, while the name and m_Slot count from 1: slot 2 becomes "barn_3"
// and m_Slot 3. GetSlotText gives the reply's own "2" back.
TEST_F(GameEvent, HogSlotsFollowTheirKeys)
{
    const auto event = MakeEvent(R"({"hogs": {
        "X": {"slot": 2, "id": "barn", "mode": "standard_text", "state": "started"},
        "Y": {"slot": 7, "id": "mill"}}})");
    const game::CEventHog& hog = *event->GetHogs()[2];
    EXPECT_EQ(hog.m_Name, "barn_3");
    EXPECT_EQ(hog.m_Slot, 3);
    EXPECT_EQ(hog.GetSlotText(), "2");
    EXPECT_FALSE(hog.m_ShapeMode);
    EXPECT_TRUE(hog.m_Started);
    ASSERT_NE(hog.m_HogDescription, nullptr);
    EXPECT_EQ(event->FindHog("barn_3"), event->GetHogs()[2]);
    EXPECT_EQ(event->FindHog("mill_8"), nullptr) << "a slot outside 0 to 3 is ignored";

    // The key "X" is unchanged and only the state differs, which shows that an update compares
    // keys and not contents. The force flag is the way to take over a change under the same key.
    const Json::Value stopped = Json(R"({"hogs": {"X": {"slot": 2, "id": "barn", "state": "waiting"}}})");
    event->UpdateHogs(stopped, false);
    EXPECT_TRUE(hog.m_Started) << "the same key changes nothing without force";
    event->UpdateHogs(stopped, true);
    EXPECT_FALSE(hog.m_Started);

    const auto emptyKey = MakeEvent(R"({"hogs": {"": {"slot": 1, "id": "barn"}}})");
    EXPECT_EQ(emptyKey->GetHogs()[1]->m_Name, "barn_2") << "an empty key is a key like any other";
    EXPECT_EQ(emptyKey->GetHogs()[1]->GetSlotText(), "1");
    EXPECT_EQ(game::HogModeName(1), "shape");
    EXPECT_EQ(game::HogModeName(0), "text");
    // A mode number without a name gives an empty string.
    EXPECT_EQ(game::HogModeName(4), "");
}

// A reply is stored first and applied later, and it changes only the members it carried. Applying
// empties the store, so a second call finds nothing and returns false.
TEST_F(GameEvent, PendingValuesApplyOnlyWhatARepliesCarried)
{
    const auto event = MakeEvent(R"({"score": 70, "resources": {"energy": 4}})");
    int changes = 0;
    // The counter shows that a call with nothing pending stays silent and that applying real
    // values does signal a change.
    event->resourcesChanged.Connect([&] { ++changes; });
    EXPECT_FALSE(event->ApplyPending()) << "no reply yet";
    EXPECT_EQ(changes, 0);

    // The client offers its replies to the running event and applies them when it cancels.
    class Forward : public game::IEventRunningReplies
    {
    public:
        // The event is held by reference, so it has to outlive the installed service. It is
        // declared first in the test and therefore destroyed last.
        explicit Forward(game::CGameEvent& event) : event(event) {}
        bool HasRunningEvent() override { return true; }
        void OnResponse(const Json::Value& response) override { event.OnResponse(response); }
        bool ApplyPending() override { return event.ApplyPending(); }
        game::CGameEvent& event;
    };
    game::CScopedService<game::IEventRunningReplies> running(std::make_shared<Forward>(*event));
    ScriptStatus("energy-click", 0, R"("data": {"resources": {"energy": 9}, "artifacts": {"acorn": 1}})");
    m_EventClient->EnergyClick("harvest_1");
    // The reply must be fully handled before the energy is checked; otherwise the old value 4
    // would only mean that nothing had arrived yet.
    ASSERT_TRUE(testing_support::PollUntil(*m_EventClient,
                                           [&]
                                           {
                                               return Count("energy-click") == 1u &&
                                                      m_EventClient->PendingCount() +
                                                              m_EventClient->CompletedCount() ==
                                                          0;
                                           }));
    EXPECT_EQ(event->GetEnergy(), 4) << "kept pending";
    m_EventClient->CancelAll();
    EXPECT_EQ(event->GetEnergy(), 9);
    EXPECT_EQ(event->GetScore(), 70) << "an energy-click reply has no score";
    EXPECT_EQ(Held(*event, "acorn"), 1);
    EXPECT_GT(changes, 0);
    EXPECT_FALSE(event->ApplyPending()) << "applied once";
    // This reply skips the client and is handed over directly, with a score only, to show the
    // opposite case: the energy of 9 stays.
    event->OnResponse(Json(R"({"status": 0, "data": {"score": 90}})"));
    EXPECT_TRUE(event->ApplyPending());
    EXPECT_EQ(event->GetScore(), 90);
    EXPECT_EQ(event->GetEnergy(), 9) << "a reply without resources keeps them";
}

TEST_F(GameEvent, ScoreMarksTheRunAndReportsStages)
{
    const auto event = MakeEvent(R"({"score": 0, "resources": {"energy": 3}})");
    // Adding 0 must not mark the run. The mark is what makes the schedule finish an ended run with
    // the server instead of dropping it.
    event->AddScore(0);
    EXPECT_FALSE(State("harvest_1").m_Has.Get());
    const int saves = m_States->saves;
    // The first points set the mark and save it once. The score of 50 is still below the first
    // threshold of 100, so no statistics are sent.
    event->AddScore(50);
    EXPECT_TRUE(State("harvest_1").m_Has.Get());
    EXPECT_EQ(m_States->saves, saves + 1);
    EXPECT_TRUE(m_Statistics->sent.empty()) << "a change within a stage sends nothing";
    // 50 + 60 = 110 passes 100, so the old stage ends and the new one starts. The resources are
    // reported under the stage just left, so the order of the three entries matters.
    event->AddScore(60);
    EXPECT_EQ(event->GetScore(), 110);
    EXPECT_EQ(m_States->saves, saves + 1) << "saved on the first score only";
    EXPECT_EQ(m_Statistics->sent,
              (std::vector<std::string>{"end event_harvest_1 stage_0", "start event_harvest_1 stage_100",
                                        "artres event_harvest_1 stage_0"}));
}

// One boosted start sends two requests, a plain one and then a boosted one, which the list of
// "boosted" values shows in order.
TEST_F(GameEvent, TheEnergyBoosterAsksTwiceAndReadsTheHouse)
{
    const auto event = MakeEvent("{}");
    ScriptStatus("start-event", 0,
                 R"("data": {"resourceHouses": {"energy": {"tick_value": 2, "max_value": 12}}})");
    event->RequestStart(true);
    // A maximum of 12 can only come from the scripted reply, so waiting for it also waits for the
    // reply to be handled.
    ASSERT_TRUE(testing_support::PollUntil(*m_EventClient,
                                           [&] { return event->GetEnergyHouseData()->m_MaxValue == 12; }));
    EXPECT_EQ(Params("start-event", "boosted"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(event->GetEnergyHouseData()->m_TickValue, 2);
    EXPECT_EQ(event->GetEnergyHouseData()->m_Warehouse, 5) << "absent: 5";
    // The reply has no stored amount, and -1 keeps that apart from a house that is empty.
    EXPECT_EQ(event->GetEnergyHouseData()->m_Stored, -1);
}

TEST_F(GameEvent, TheReminderIsDueAtOnceAndEveryTwelveHours)
{
    const auto event = MakeEvent("{}");
    EXPECT_TRUE(event->IsRemindDue()) << "never reminded";
    event->Tick();
    EXPECT_EQ(m_Windows->log, std::vector<std::string>{"reminder 0"});
    EXPECT_FALSE(event->IsRemindDue());
    // The time of the reminder is kept in the run's saved state and not only in the event, which
    // the second event below relies on.
    EXPECT_EQ(State("harvest_1").m_LastRemindTime.Get(), m_WallClock->NowMs());

    // Neither another tick nor a direct check may remind again within the interval, so the log
    // stays at one line.
    event->Tick();
    event->CheckRemind();
    EXPECT_EQ(m_Windows->log.size(), 1u);
    // Advancing by exactly the interval is enough; the reminder is due once that much time has
    // passed, not later.
    m_WallClock->Advance(game::CGameEvent::kRemindIntervalMs);
    m_Screen->windowOpen = true;
    event->CheckRemind();
    EXPECT_EQ(m_Windows->log.back(), "description queued") << "over the open event window";

    // The first-tick flag is static and shared by all events, so it is reset to let the new event
    // behave like the first one. Whether it is due then depends on the saved time alone.
    game::CGameEvent::ResetFirstTickForTests();
    const auto later = MakeEvent("{}");
    EXPECT_FALSE(later->IsRemindDue()) << "the run was reminded a moment ago";
}

// The entities in a start reply are the complete list: a slot it does not fill is emptied and its
// place let go. A reply with no "entities" member at all leaves them alone.
TEST_F(GameEvent, AStartReplyClearsTheEntitiesItDoesNotName)
{
    const auto event = MakeEvent(kFourEntities);
    BindFour(*event);
    for (const char* name : {"tree_1", "stone_2", "stone_3", "stone_4"})
        EXPECT_EQ(Place(name).log.front(), "show") << name;
    EXPECT_EQ(Place("stone_4").entity, event->GetEntities()[3]) << "index 3 of stone binds stone_4";

    // Keys "2" and "4" are left out. Key "9" claims slot 1 with an id the event does not know, and
    // slot 1 must still end up empty.
    ScriptStatus("start-event", 0, R"("data": {"score": 20, "artifacts": {"acorn": 1}, "entities": {
        "1": {"slot": 0, "id": "tree"}, "3": {"slot": 2, "id": "stone"}, "9": {"slot": 1, "id": "unknown"}}})");
    Refresh(*event);
    const std::vector<game::CStandardEventEntity*> entities = event->GetEntities();
    EXPECT_TRUE(entities[0]->IsPresent());
    EXPECT_FALSE(entities[1]->IsPresent());
    EXPECT_EQ(entities[1]->GetData(), nullptr);
    EXPECT_EQ(entities[1]->GetKey(), "");
    EXPECT_EQ(entities[3]->GetPlace(), nullptr);
    EXPECT_EQ(Place("stone_2").log.back(), "hide");
    EXPECT_EQ(Place("stone_4").entity, nullptr) << "released";
    // rfind from position 0 tests whether the entry starts with "highlight". The last entry being
    // a highlight, not a hide, shows that the place was kept.
    EXPECT_EQ(Place("tree_1").log.back().rfind("highlight", 0), 0u) << "kept bound";
    EXPECT_EQ(event->GetScore(), 20);

    ScriptStatus("start-event", 0, R"("data": {"score": 30}})");
    Refresh(*event);
    EXPECT_TRUE(event->GetEntities()[0]->IsPresent()) << "a reply without entities leaves them";
    EXPECT_TRUE(event->GetEntities()[2]->IsPresent());
}

// A new entity is announced at once when the event window is open and remembered in the saved
// state when it is not.
TEST_F(GameEvent, NewEntitiesAreAnnouncedNowOrLater)
{
    const auto event =
        MakeEvent(R"({"score": 150, "entities": {"1": {"slot": 0, "id": "tree", "level": 2, "new": 1}}})");
    const game::CEventState& state = State("harvest_1");
    ASSERT_EQ(state.m_EntitiesWillShow.Size(), 1u) << "no event window: kept for later";
    // The number is the entity's level, not its slot as in the names of places: level 2 gives
    // "tree_2", and the stone below, without a level, counts as level 1.
    EXPECT_STREQ(state.m_EntitiesWillShow.At(0).c_str(), "tree_2");
    EXPECT_TRUE(m_Statistics->sent.empty());

    m_Screen->windowOpen = true;
    ScriptStatus("start-event", 0,
                 R"("data": {"score": 150, "entities": {"2": {"slot": 1, "id": "stone", "new": 1}}}})");
    Refresh(*event);
    EXPECT_EQ(m_Statistics->sent, std::vector<std::string>{"show event_harvest_1 stage_100 stone_1"});
    // The stone was announced directly, so it is not added here; the one entry is still the tree.
    EXPECT_EQ(state.m_EntitiesWillShow.Size(), 1u);
}

// A queued reward is given only with the window open, no drops in flight, the event idle and no
// tutorial showing.
TEST_F(GameEvent, StageRewardsWaitForAnIdleEventScreen)
{
    const auto event = MakeEvent("{}");
    event->QueueStageReward(Json(R"({"resources": {"gold": 10}})"));
    struct Step
    {
        bool window, drops, idle, tutorial;
        size_t left;
    };
    // Each of the first four steps leaves one condition unmet, so each is shown to hold the reward
    // back by itself. The last step meets them all and the queue empties.
    const Step steps[] = {
        {false, false, true, false, 1}, {true, true, true, false, 1},  {true, false, false, false, 1},
        {true, false, true, true, 1},   {true, false, true, false, 0},
    };
    for (const Step& step : steps)
    {
        m_Screen->windowOpen = step.window;
        m_Screen->dropsInFlight = step.drops;
        event->SetIdle(step.idle);
        m_Tutorial->showing = step.tutorial;
        event->Update();
        EXPECT_EQ(event->GetQueuedStageRewards(), step.left);
    }

    // Destroying is put off while the client still has requests, so no reply is left without its
    // event. Update looks again each time and clears the flag when both counts are zero.
    event->SetDestroyPending(true);
    event->Update();
    EXPECT_TRUE(event->IsDestroyPending()) << "\"get-user-score\" is still on its way";
    ASSERT_TRUE(testing_support::PollUntil(
        *m_EventClient,
        [&] { return m_EventClient->PendingCount() + m_EventClient->CompletedCount() == 0; }));
    event->Update();
    EXPECT_FALSE(event->IsDestroyPending()) << "the client has nothing pending";
}

// A count of the wrong type reads as not held. In the second reply a count of 0 removes the two
// acorns held before, while the sheaf is added.
TEST_F(GameEvent, ArtefactsOfCountZeroAreDropped)
{
    const auto event = MakeEvent(R"({"artifacts": {"acorn": 2, "sheaf": "x"}})");
    EXPECT_EQ(Held(*event, "acorn"), 2);
    EXPECT_EQ(Held(*event, "sheaf"), 0);
    ScriptStatus("start-event", 0, R"("data": {"artifacts": {"acorn": 0, "sheaf": 1}}})");
    Refresh(*event);
    EXPECT_EQ(Held(*event, "acorn"), 0) << "held before, now 0";
    EXPECT_EQ(Held(*event, "sheaf"), 1);
}

// The status decides before the data is looked at: with status 1 the score, energy and artefacts
// stay as they were.
TEST_F(GameEvent, ARefusedRefreshChangesNothing)
{
    const auto event = MakeEvent(R"({"score": 120, "resources": {"energy": 6}, "artifacts": {"acorn": 2}})");
    ScriptStatus("start-event", 1, R"("data": {}})");
    Refresh(*event);
    EXPECT_EQ(event->GetScore(), 120);
    EXPECT_EQ(event->GetEnergy(), 6);
    EXPECT_EQ(Held(*event, "acorn"), 2);
}

TEST_F(GameEvent, LookupsByScoreAndValue)
{
    struct Case
    {
        int score;
        int difficulty;
    };
    // The difficulty index counts from 0 and rises with the score: 99 still gives 0, 150 gives 1
    // and 300 gives 2.
    for (const Case c : {Case{0, 0}, Case{150, 1}, Case{300, 2}, Case{99, 0}})
        EXPECT_EQ(MakeEvent(R"({"score": )" + std::to_string(c.score) + "}")->GetDifficultyIndex(),
                  c.difficulty)
            << c.score;

    const auto event = MakeEvent(R"({"score": 150, "entities": {"4": {"slot": 0, "id": "tree"},
        "7": {"slot": 1, "id": "stone", "level": 1}}})");
    // This index counts from 1, and 0 means no match: 50 is in the first range, 100 opens the
    // second, and -1 is below them all.
    for (const auto& [value, index] :
         std::vector<std::pair<int, int>>{{50, 1}, {100, 2}, {100000, 3}, {-1, 0}})
        EXPECT_EQ(event->FindHogFireIndex(value), index) << value;
    EXPECT_EQ(event->CountOpenEntities(), 5) << "the highest key 7 less two present";
    ASSERT_NE(event->FindEntityLevel("tree"), nullptr);
    // The score of 150 would pick level 2, as the event without entities below shows; a present
    // entity's own level goes first.
    EXPECT_EQ(event->FindEntityLevel("tree")->m_Id, 1) << "a present entity's own level";
    EXPECT_EQ(event->FindEntityLevel("nothing"), nullptr);

    const auto empty = MakeEvent(R"({"score": 150, "entities": {}})");
    ASSERT_NE(empty->FindEntityLevel("tree"), nullptr);
    EXPECT_EQ(empty->FindEntityLevel("tree")->m_Id, 2) << "the last level whose rate the score reaches";
    EXPECT_EQ(empty->CountOpenEntities(), 0);
    // With no energy, artefacts or entities there is nothing to do, while a single point of energy
    // is enough for an action.
    EXPECT_FALSE(empty->HasAction());
    EXPECT_TRUE(MakeEvent(R"({"resources": {"energy": 1}})")->HasAction());
}

// The tree's level asks for two acorns and the event starts with one. The stone's level 3 has no
// record, and an entity without a record can never be destroyed.
TEST_F(GameEvent, EntityLevelsAndRequirements)
{
    const auto event = MakeEvent(R"({"resources": {"eventfire": 5}, "artifacts": {"acorn": 1},
        "entities": {"1": {"slot": 0, "id": "tree", "level": 1}, "2": {"slot": 1, "id": "stone", "level": 3}}})");
    BindFour(*event);
    game::CStandardEventEntity& tree = *event->GetEntities()[0];
    EXPECT_EQ(tree.GetLevelName(), "tree_1");
    EXPECT_FALSE(tree.CanDestroy()) << "one acorn of two";
    EXPECT_FALSE(Place("tree_1").highlight);
    EXPECT_FALSE(event->GetEntities()[1]->CanDestroy()) << "a level without a record";

    // 1 + 1 makes the two acorns. No refresh is called, so the highlight can only change through
    // the event's own signal.
    event->AddArtefact(game::CEventArtefact(ob::ShortString("acorn"), ob::ShortString(), 1));
    EXPECT_TRUE(tree.CanDestroy());
    EXPECT_TRUE(Place("tree_1").highlight) << "the highlight follows the resources-changed signal";

    // An entity reads its level only when its key or data changes, so the 2 is passed over under
    // key "1" and taken under "5". With no level in the values it falls back to 1.
    tree.Set("1", tree.GetData(), Json(R"({"level": 2})"));
    EXPECT_EQ(tree.GetLevel(), 1) << "the same key and data keep the level";
    tree.Set("5", tree.GetData(), Json(R"({"level": 2})"));
    EXPECT_EQ(tree.GetLevel(), 2);
    tree.Set("6", tree.GetData(), Json("{}"));
    EXPECT_EQ(tree.GetLevel(), 1);
}

TEST_F(GameEvent, ARebindWaitsForTheHideAndOutlivesNoEntity)
{
    auto event = MakeEvent(kFourEntities);
    BindFour(*event);
    testing_support::RecordingEntityPlace& place = Place("tree_1");
    // The hide now stays unfinished until FinishHide, which lets the test look at the time
    // between. The callback and the new binding must both wait for that moment.
    place.hideAtOnce = false;
    bool called = false;
    event->GetEntities()[0]->Rebind([&] { called = true; });
    EXPECT_EQ(place.log.back(), "hide");
    EXPECT_FALSE(called);
    place.FinishHide();
    EXPECT_TRUE(called);
    EXPECT_EQ(place.log.back().rfind("highlight", 0), 0u);
    EXPECT_EQ(place.entity, event->GetEntities()[0]);

    // A rebind without a callback is allowed. It leaves a hide under way when the event is
    // destroyed on the next line.
    event->GetEntities()[0]->Rebind(nullptr);
    event.reset();
    EXPECT_EQ(place.entity, nullptr) << "the place lets go of an entity that is gone";
    // The hide ends after its entity is gone, so its completion must neither reach the entity nor
    // bind the place to it again.
    place.FinishHide();
    EXPECT_EQ(place.entity, nullptr);
}

} // namespace
} // namespace running_test
