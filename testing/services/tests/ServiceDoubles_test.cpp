// The inert defaults of the interfaces the game windows use: no tutorial step and an overlay that
// ignores presses, a game that has not started with "proof_purchase" on, and no event.

#include "Game/Services/IEventsSchedule.h"
#include "Game/Services/IGameSession.h"
#include "Game/Services/ITutorial.h"
#include "Game/Services/ServiceRegistry.h"
#include "engine/gui/CWindow.h"
#include "testing/WindowsRecordingServices.h"

#include <gtest/gtest.h>

namespace
{

TEST(ServiceDoublesTest, AnswerTheAbsentSubsystemsPath)
{
    // After Clear the look-ups must still give usable objects: tutorial and session are
    // dereferenced without a null check.
    game::CServiceRegistry::Instance().Clear();
    auto tutorial = game::Service<game::ITutorial>();
    EXPECT_FALSE(tutorial->IsActive());
    auto window = ob::misc::MakeRef<ob::gui::CWindow>();
    auto overlay = tutorial->CreateTutorialWidget(ob::ShortString("w"), *window);
    ASSERT_TRUE(overlay);
    overlay->OnButtonPressed({3, 4});

    auto session = game::Service<game::IGameSession>();
    EXPECT_FALSE(session->HasGameStarted());
    // False is the telling value: the getter answers true, so a session that stored the argument
    // would fail the next line.
    session->SetProofPurchase(false);
    EXPECT_TRUE(session->GetProofPurchase()) << "the inert session keeps nothing";
    session->SaveLocalState();

    EXPECT_EQ(game::Service<game::IEventsSchedule>()->GetCurrentEvent(), nullptr);
}

// A scoped service answers look-ups for as long as its scope lives, and the inert default answers
// again afterwards.
TEST(ServiceDoublesTest, ScopedStandInsReplaceAndRestore)
{
    game::CServiceRegistry::Instance().Clear();
    auto schedule = std::make_shared<testing_support::CRecordingEventsSchedule>();
    schedule->current = std::make_shared<testing_support::CScriptedGameEvent>("halloween");
    {
        // The inner block ends the scope before the last expectation, which would otherwise still
        // meet the recording schedule.
        game::CScopedService<game::IEventsSchedule> scoped(schedule);
        auto event = game::Service<game::IEventsSchedule>()->GetCurrentEvent();
        // ASSERT, not EXPECT, since the next line dereferences the event.
        ASSERT_TRUE(event);
        EXPECT_EQ(game::MakeEventPrefixedName(*event), "event_halloween");
    }
    EXPECT_EQ(game::Service<game::IEventsSchedule>()->GetCurrentEvent(), nullptr);
}

} // namespace
