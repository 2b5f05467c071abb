// The artefact-drop counters of a scene over the player's collections: entries for every collection,
// readiness by scripted draws, the best award, taking a counter when ready, and draws past the
// collection's chances.

#include "Game/Data/CMasterParser.h"
#include "Game/Data/DescriptionsConverter.h"
#include "Game/Economy/CFundElement.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Hog/HogHistory.h"
#include "Game/Hog/HogRandom.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/State/Classes/CHogState.h"

#include "engine/core/CSettingsGroup.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace
{

using ob::ShortString;

// The percentages matter to the draw tests: gems add up to 60, leaving 40 draws in 100 with no
// artefact, while saw and wick at 100 are certain. lamp_set carries a hint element where the
// others carry an artefact, so both shapes of collection pass through the converter.
const char* kCollections = R"(<?xml version="1.0" encoding="utf-8"?>
<NEW_ARTEFACTS_COLLECTIONS _id="adventure_artefacts_collections">
  <artefacts_collections_list>
    <collection id="gems">
      <artefact id="gem_box" image_id="img"/>
      <artefacts_list>
        <artefact id="ruby" image_id="img" skipping_price="1" chance="20"/>
        <artefact id="opal" image_id="img" skipping_price="1" chance="40"/>
      </artefacts_list>
    </collection>
    <collection id="tools">
      <artefact id="toolbox" image_id="img"/>
      <artefacts_list><artefact id="saw" image_id="img" skipping_price="1" chance="100"/></artefacts_list>
    </collection>
    <collection id="lamp_set" hint="true">
      <hint id="hint_lamp" image_id="img"/>
      <artefacts_list><artefact id="wick" image_id="img" skipping_price="1" chance="100"/></artefacts_list>
    </collection>
  </artefacts_collections_list>
</NEW_ARTEFACTS_COLLECTIONS>
)";

// Runs each test against process-wide state: the current master parser, the funds holder and the
// random source. SetUp installs all three and TearDown removes them, so nothing global still
// points into a fixture that has been destroyed.
class HogAwardsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The XML must be on disk before the conversion, which reads the whole descriptions
        // directory into one binary image.
        m_Dir.Write("descriptions/artefacts.xml", kCollections);
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(game::ConvertDescriptionsToBytes({m_Dir / "descriptions"}, image, error)) << error;
        m_Master = game::BuildStaticDataParsers();
        m_Master->SetImage(game::DescriptionImage::FromBytes(std::move(image)));
        // SetCurrent receives a raw pointer; m_Master keeps ownership and must outlive its use as
        // the current parser.
        game::CMasterParser::SetCurrent(m_Master.get());
        const std::string config = R"(<?xml version="1.0" encoding="utf-8"?><game initial_gems="0"/>)";
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        ASSERT_TRUE(document->ReadXml(config.data(), config.size()));
        game::CFundsHolder::Create(document).Load(m_Funds);
        game::SetHogRandomSource(
            [this]
            {
                // An exhausted script yields 0, the lowest draw, so a test that scripts too few
                // values gets successful rolls rather than an error.
                if (m_Draws.empty())
                    return 0;
                const int draw = m_Draws.front();
                m_Draws.pop_front();
                return draw;
            });
    }
    void TearDown() override
    {
        // The installed lambda captures this, so it has to go before the fixture does.
        game::SetHogRandomSource(nullptr);
        game::CFundsHolder::Destroy();
        game::CMasterParser::SetCurrent(nullptr);
    }

    testing_support::TempDir m_Dir;
    // Built from m_Dir, so it must stay declared after it; reverse destruction then ends the log
    // capture before the directory object goes.
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    std::unique_ptr<game::CMasterParser> m_Master;
    game::CFundsState m_Funds{nullptr, ShortString("funds_state")};
    game::CHogState m_State{nullptr, ShortString("hog")};
    std::deque<int> m_Draws;
};

TEST_F(HogAwardsTest, EveryCollectionGetsACounterRegularFirst)
{
    // Added before the awards object exists, so tools keeps first place and the missing
    // collections are appended behind it.
    m_State.m_HogAwards.GetOrAdd(ShortString("tools")).Set(4);
    game::CHogAwards awards(m_State);
    std::vector<std::string> names;
    for (const auto& pair : m_State.m_HogAwards)
        names.emplace_back(pair->m_First.Get().View());
    EXPECT_EQ(names, (std::vector<std::string>{"tools", "gems", "lamp_set"}));
    EXPECT_EQ(awards.Counter(ShortString("tools")), 4) << "an existing counter keeps its value";
    // "new" is no collection in the XML, yet incrementing it creates a counter starting at 1.
    awards.Increment({ShortString("gems"), ShortString("new")});
    EXPECT_EQ(awards.Counter(ShortString("gems")), 1);
    EXPECT_EQ(awards.Counter(ShortString("new")), 1);
}

TEST_F(HogAwardsTest, ReadinessAndTheChancesOfADraw)
{
    game::CHogAwards awards(m_State);
    m_Draws = {5};
    EXPECT_FALSE(awards.IsReady(ShortString("missing"), 30));
    EXPECT_EQ(m_Draws.size(), 1u) << "no draw without a counter";
    m_State.m_HogAwards.GetOrAdd(ShortString("gems")).Set(10);
    m_Draws = {29, 30};
    EXPECT_TRUE(awards.IsReady(ShortString("gems"), 30)) << "10 x 3 >= 29 % 100 + 1";
    EXPECT_FALSE(awards.IsReady(ShortString("gems"), 30)) << "30 % 100 + 1 = 31";

    // Chances 20 and 40: draws 1-20 give ruby, 21-60 opal, 61-100 nothing.
    m_Draws = {0, 19, 0, 59, 0, 60, 0, 99};
    const char* expected[] = {"ruby", "opal", nullptr, nullptr};
    for (const char* name : expected)
    {
        // A successful take leaves the counter at 0, which could not reach even the lowest roll of
        // 1, so it is refilled for every round.
        m_State.m_HogAwards.GetOrAdd(ShortString("gems")).Set(40);
        const auto artefact = awards.TakeAward(ShortString("gems"), 30);
        if (name == nullptr)
        {
            EXPECT_EQ(artefact, nullptr);
            EXPECT_EQ(awards.Counter(ShortString("gems")), 40) << "nothing drawn: the counter stays";
        }
        else
        {
            ASSERT_NE(artefact, nullptr);
            EXPECT_EQ(artefact->GetName().View(), name);
            EXPECT_EQ(awards.Counter(ShortString("gems")), 0);
        }
    }
    EXPECT_EQ(game::PickCollectionArtefact(ShortString("no_such")), nullptr);
}

TEST_F(HogAwardsTest, TheBestAwardAndTakingWhenReady)
{
    game::CHogAwards awards(m_State);
    m_State.m_HogAwards.GetOrAdd(ShortString("gems")).Set(3);
    m_State.m_HogAwards.GetOrAdd(ShortString("tools")).Set(3);
    m_Draws = {0};
    // Tools and gems tie at 3, and the request names tools first, the reverse of the XML order. A
    // draw of 0 would give ruby from gems, so getting saw shows which collection was used.
    const auto best =
        awards.TakeBestAward({ShortString("tools"), ShortString("gems"), ShortString("nothing")});
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->GetName().View(), "saw") << "ties draw from the first";
    EXPECT_EQ(awards.Counter(ShortString("tools")), 0);
    EXPECT_EQ(awards.Counter(ShortString("gems")), 3);
    EXPECT_EQ(awards.TakeBestAward({}), nullptr);

    // The call itself counts one step before comparing: fresh goes from absent to 1, meets the
    // threshold of 1 and is removed. Unlike TakeAward, which leaves a zero, this drops the entry,
    // and Counter reports -1 for an absent one.
    EXPECT_TRUE(awards.TakeIfReady(ShortString("fresh"), 1));
    EXPECT_EQ(awards.Counter(ShortString("fresh")), -1) << "taken: the counter is gone";
    // One step against a threshold of 2 is not enough, so the counter stays at 1 for later calls.
    EXPECT_FALSE(awards.TakeIfReady(ShortString("other"), 2));
    EXPECT_EQ(awards.Counter(ShortString("other")), 1);
}

} // namespace
