#pragma once
// The world the quest tests run in: the trigger tests' recording sinks with the real quest sink over
// them, a fresh trigger and quest manager, quests built from XML texts on states of the test's own
// "quests_state", and, for the tests that credit or count artefacts, a funds holder over the fixture
// descriptions.

#include "Game/Data/CMasterParser.h"
#include "Game/Data/DescriptionsConverter.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Quests/CCompositeQuest.h"
#include "Game/Quests/CQuest.h"
#include "Game/Quests/CQuestManager.h"
#include "Game/Quests/QuestServices.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/State/Classes/CQuestsListState.h"
#include "Game/Triggers/CTriggerManager.h"
#include "Game/Triggers/SkipCosts.h"

#include "engine/core/CSettingsGroup.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"
#include "testing/TriggerRecordingSinks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quests_test
{

inline boost::shared_ptr<ob::core::CSettingsGroup> Document(const std::string& xml)
{
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    const std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + xml;
    EXPECT_TRUE(document->ReadXml(text.data(), text.size())) << xml;
    return document;
}

inline boost::shared_ptr<ob::core::CSettingsGroup> Element(const std::string& xml)
{
    auto document = Document(xml);
    EXPECT_FALSE(document->GetChildren().empty());
    return document->GetChildren().empty() ? document : document->GetChildren().front();
}

// A string-event condition: "open_cluster" with that id.
inline std::string Cluster(const std::string& id, const std::string& extra = {})
{
    return "<c type=\"open_cluster\" id=\"" + id + "\" " + extra + "/>";
}

// A quest element; unlock and complete are condition lists, more is appended inside.
inline std::string QuestXml(const std::string& id, const std::string& unlock, const std::string& complete,
                            const std::string& attributes = {}, const std::string& more = {},
                            const char* tag = "quest")
{
    return std::string("<") + tag + " id=\"" + id + "\" " + attributes + "><unlock_conditions>" + unlock +
           "</unlock_conditions><complete_conditions>" + complete + "</complete_conditions>" + more + "</" +
           tag + ">";
}

class QuestsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game::CTriggerManager::Instance().Clear();
        game::CQuestManager::Instance().Clear();
        game::CSkipCosts::Set(game::CSkipCosts::Read(*Document("<skip_costs/>")));
        game::CQuest::SetQuestGivers({});
    }
    void TearDown() override
    {
        game::CQuestManager::Instance().Clear();
        game::CTriggerManager::Instance().Clear();
        game::CSkipCosts::Reset();
        game::CQuest::SetQuestGivers({});
        game::CFundsHolder::Destroy();
        game::CMasterParser::SetCurrent(nullptr);
    }

    std::shared_ptr<game::CQuest> Quest(const std::string& xml)
    {
        auto element = Element(xml);
        return std::make_shared<game::CQuest>(
            *element, m_States.GetQuestState(element->GetFixedString(ob::ShortString("id"))), nullptr, 0);
    }
    std::shared_ptr<game::CCompositeQuest> Line(const std::string& xml)
    {
        auto element = Element(xml);
        return std::make_shared<game::CCompositeQuest>(
            *element, m_States.GetQuestLineState(element->GetFixedString(ob::ShortString("id"))));
    }
    // The quests.xml text into the manager.
    void Load(const std::string& body)
    {
        game::CQuestManager::Instance().LoadQuests(*Document("<quests>" + body + "</quests>"), m_States);
    }
    game::CQuestManager& Manager() { return game::CQuestManager::Instance(); }
    game::QuestState& State(const char* id) { return m_States.GetQuestState(ob::ShortString(id)); }

    // The journal lines the deferred quest calls send when drained.
    std::vector<std::string> Drain()
    {
        m_Sinks.journal.lines.clear();
        game::CTriggerManager::Instance().RunDeferredCalls();
        return m_Sinks.journal.With("stat ");
    }

    // The funds holder over the fixture descriptions; the player holds what the configuration gives.
    game::CFundsHolder& Holder(const std::string& initial = {})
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
    testing_support::LogCapture m_Log{m_Dir / "quests.oblog"};
    testing_support::TriggerSinks m_Sinks;
    game::CScopedService<game::ITriggerQuestSink> m_QuestSink{game::MakeTriggerQuestSink()};
    game::CQuestsListState m_States{nullptr, ob::ShortString("quests_state")};
    std::unique_ptr<game::CMasterParser> m_Master;
    game::CFundsState m_Funds{nullptr, ob::ShortString("funds_state")};
};

} // namespace quests_test
