#pragma once
// The world the economy tests run in: the fixture descriptions (tests/data/descriptions), a few
// localised strings, the recording stand-ins of the service seam, a game configuration and a fresh
// funds holder over a funds state of its own.

#include "Game/Data/CMasterParser.h"
#include "Game/Data/DescriptionsConverter.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/State/Classes/CFundsState.h"
#include "engine/WChar.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/res/CStringsFactory.h"
#include "os/text.h"
#include "testing/EconomyServiceRecorders.h"
#include "testing/LogCapture.h"
#include "testing/StringsTableFixture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace economy_test
{

inline const char kDefaultConfig[] =
    R"(<game initial_gems="20" fb_post_reward="5" community_visit_crystals="7">)"
    R"(<initial_resources><Resource type="wood" value="30"/><Artefact type="hammer" value="2"/>)"
    R"(<ArtefactsCollection type="tools"/></initial_resources></game>)";

inline boost::shared_ptr<ob::core::CSettingsGroup> Config(const std::string& xml)
{
    auto config = ob::core::CSettingsGroup::MakeEmpty();
    const std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + xml;
    EXPECT_TRUE(config->ReadXml(text.data(), text.size()));
    return config;
}

// An element read from XML text: the first top-level element.
inline boost::shared_ptr<ob::core::CSettingsGroup> Element(const std::string& xml)
{
    auto document = Config(xml);
    EXPECT_FALSE(document->GetChildren().empty());
    return document->GetChildren().empty() ? document : document->GetChildren().front();
}

inline ob::ShortString S(const char* text)
{
    return ob::ShortString(text);
}

inline std::string Narrow(const ob::WString& text)
{
    return os::Utf16ToUtf8(text);
}

class EconomyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(
            game::ConvertDescriptionsToBytes({std::string(OB_TEST_DATA_DIR) + "/descriptions"}, image, error))
            << error;
        m_Master = game::BuildStaticDataParsers();
        m_Master->SetImage(game::DescriptionImage::FromBytes(std::move(image)));
        game::CMasterParser::SetCurrent(m_Master.get());
        SetStrings({{101, u"Wood"}, {201, u"Tools"}, {301, u"Lamp"}, {302, u"%n"}, {3571, u"Got %s!"}});
    }
    void TearDown() override
    {
        game::CFundsHolder::Destroy();
        game::CMasterParser::SetCurrent(nullptr);
    }

    void SetStrings(const ob::res::StringsTable& table)
    {
        testing_support::AddStringsTable(m_Strings, table);
    }

    // A new holder (after the stand-ins are set as the test wants) loaded from m_State.
    game::CFundsHolder& Holder(const std::string& config = kDefaultConfig)
    {
        game::CFundsHolder::Destroy();
        game::CFundsHolder& holder = game::CFundsHolder::Create(Config(config));
        holder.Load(m_State);
        return holder;
    }
    // A holder over a state already saved once: no starting funds.
    game::CFundsHolder& SavedHolder(int gems, int realGems)
    {
        m_State.m_Saved.Set(true);
        m_State.m_Gems.Set(gems);
        m_State.m_RealGems.Set(realGems);
        return Holder();
    }

    const game::CGameArtefact& Own(const char* name)
    {
        const game::CGameArtefact* own = game::CFundsHolder::Instance()->FindArtefact(S(name));
        EXPECT_NE(own, nullptr) << name;
        static const game::CGameArtefact kNone;
        return own != nullptr ? *own : kNone;
    }
    void SetOwnCount(const char* name, int count)
    {
        const_cast<game::CGameArtefact&>(Own(name)).SetCount(count);
    }

    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "economy.oblog"};
    std::unique_ptr<game::CMasterParser> m_Master;
    ob::res::CResourceManager m_Resources;
    ob::res::CStringsFactory m_Strings{false};
    testing_support::EconomyServices m_Services;
    game::CFundsState m_State{nullptr, ob::ShortString("funds_state")};
};

} // namespace economy_test
