// The hidden-object window's hint reports as the game installs them, against a loopback statistics
// server: a hint used in an event round counts for the running event and the stage it has reached.

#include "Game/App/HogHintReports.h"
#include "Game/Online/CHttpRequest.h"
#include "Game/Online/CStatistics.h"
#include "Game/Online/CUserManager.h"
#include "Game/Online/tests/StatisticsFixture.h"
#include "Game/Services/HogHintReports.h"
#include "Game/Services/IEventsSchedule.h"
#include "testing/OnlineIdentityFakes.h"
#include "testing/StagedEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

using testing_support::CStagedEvent;

using HogHintReportsTest = online_test::StatisticsFixture;

TEST_F(HogHintReportsTest, AHintUsedInAnEventRoundCountsForTheEventsStage)
{
    game::CScopedService<game::IEventsSchedule> events(std::make_shared<CStagedEvent>());
    game::MakeHogHintReports()->SendEventHintUse(true, "hint_lamp");
    const std::string head = "event=hint_lamp;user_id=7;timestamp=1000;st1=event_spring;";
    EXPECT_EQ(UnsignedReceived(2),
              (std::vector<std::string>{head + "st2=all;st3=use_hint_upgr;v=;&md5=",
                                        head + "st2=stage_200;st3=use_hint_upgr;v=;&md5="}));
}

} // namespace
