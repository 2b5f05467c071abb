#pragma once
// The world the trigger tests run in: recording sinks for the quests, the tutorial, the map, the
// statistics and the save manager; a skip-cost table given as XML; a fresh trigger manager; and, for
// the tests that need the player's inventory, a funds holder over the fixture descriptions.

#include "Game/Data/CMasterParser.h"
#include "Game/Data/DescriptionsConverter.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/State/Classes/CTriggersState.h"
#include "Game/Triggers/CTriggerManager.h"
#include "Game/Triggers/Conditions.h"
#include "Game/Triggers/SkipCosts.h"

#include "engine/core/CSettingsGroup.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"
#include "testing/TriggerRecordingSinks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace triggers_test
{

inline boost::shared_ptr<ob::core::CSettingsGroup> Document(const std::string& xml)
{
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    const std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + xml;
    EXPECT_TRUE(document->ReadXml(text.data(), text.size())) << xml;
    return document;
}

// The first top-level element of the text.
inline boost::shared_ptr<ob::core::CSettingsGroup> Element(const std::string& xml)
{
    auto document = Document(xml);
    EXPECT_FALSE(document->GetChildren().empty());
    return document->GetChildren().empty() ? document : document->GetChildren().front();
}

class TriggersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game::CTriggerManager::Instance().Clear();
        SetSkipCosts("<skip_costs/>");
    }
    void TearDown() override
    {
        game::CTriggerManager::Instance().Clear();
        game::CSkipCosts::Reset();
        game::CFundsHolder::Destroy();
        game::CMasterParser::SetCurrent(nullptr);
    }

    void SetSkipCosts(const std::string& xml)
    {
        game::CSkipCosts::Set(game::CSkipCosts::Read(*Document(xml)));
    }

    // A condition of the element bound to a state of the test's own trigger state.
    std::unique_ptr<game::CCondition> Condition(const std::string& xml)
    {
        return game::CreateCondition(m_Owner, *Element(xml));
    }

    // Triggers from a triggers.xml text into m_States, added to the manager.
    void LoadTriggers(const std::string& xml)
    {
        game::CTriggerManager::Instance().LoadTriggers(*Document(xml), m_States);
    }

    // The funds holder over the fixture descriptions; the player holds what the configuration gives.
    game::CFundsHolder& Holder(const std::string& initial)
    {
        std::vector<uint8_t> image;
        std::string error;
        EXPECT_TRUE(
            game::ConvertDescriptionsToBytes({std::string(OB_TEST_DATA_DIR) + "/descriptions"}, image, error))
            << error;
        m_Master = game::BuildStaticDataParsers();
        m_Master->SetImage(game::DescriptionImage::FromBytes(std::move(image)));
        game::CMasterParser::SetCurrent(m_Master.get());
        game::CFundsHolder::Destroy();
        game::CFundsHolder& holder = game::CFundsHolder::Create(Document(
            "<game initial_gems=\"0\"><initial_resources>" + initial + "</initial_resources></game>"));
        holder.Load(m_Funds);
        return holder;
    }

    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "triggers.oblog"};
    testing_support::TriggerSinks m_Sinks;
    game::CTriggerState m_Owner{nullptr, ob::ShortString("owner")};
    game::CTriggersState m_States{nullptr, ob::ShortString("triggers_state")};
    std::unique_ptr<game::CMasterParser> m_Master;
    game::CFundsState m_Funds{nullptr, ob::ShortString("funds_state")};
};

} // namespace triggers_test
