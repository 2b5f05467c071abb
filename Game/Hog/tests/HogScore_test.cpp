// The score of a round, driven by frame times with a recording changer: the combo and its reset,
// unprefixed objects, gold mode, the time bonuses, the map boosters, group finds and the kinds
// CreateHogScore makes from a scene description.

#include "HogJudgeFixture.h"

#include "Game/Data/CMasterParser.h"
#include "Game/Data/DescriptionsConverter.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Hog/CHogSceneEffects.h"
#include "Game/Hog/CHogScore.h"
#include "Game/Services/EconomyMap.h"
#include "engine/core/CSettingsGroup.h"
#include "testing/EconomyServiceRecorders.h"

#include <memory>

namespace
{

using game::CHogSingleObjectsScore;
using game::CHogStandardScore;
using game::HogGoldMode;
using game::HogScoreRules;
using hog_test::CRecordingChanger;
using hog_test::CStandInWindow;

constexpr int32_t kEasy = 0;
constexpr int32_t kNoDifficulty = 4;

HogScoreRules Rules()
{
    HogScoreRules rules;
    rules.objectsScore = {10, 20, 30, 40};
    rules.maxMultiplier = 3;
    rules.averageObjTimeMs = 2000;
    rules.comboWindowMs = 5000;
    rules.pairsComboWindowMs = 8000;
    return rules;
}

// Runs the clock to the time in frames of at most 100 ms, as the window does.
void RunTo(game::CHogScore& score, int32_t ms)
{
    while (score.GetElapsedMs() < ms)
        score.Update(std::min(100, ms - score.GetElapsedMs()));
}

// Points the find at that time adds.
int32_t FindAt(CHogSingleObjectsScore& score, int32_t ms, int32_t difficulty = kEasy)
{
    RunTo(score, ms);
    const int32_t before = score.GetScore();
    score.AddFoundObject(difficulty);
    return score.GetScore() - before;
}

// A funds holder whose map booster manager holds the given boosters, for the test's lifetime.
class MapBoosters
{
public:
    explicit MapBoosters(std::vector<game::MapBoosterRecord> records)
    {
        for (auto& record : records)
            m_Services.map->boosters->records.push_back(std::make_shared<game::MapBoosterRecord>(record));
        auto config = ob::core::CSettingsGroup::MakeEmpty();
        const std::string xml = R"(<?xml version="1.0" encoding="utf-8"?><game/>)";
        EXPECT_TRUE(config->ReadXml(xml.data(), xml.size()));
        game::CFundsHolder::Destroy();
        game::CFundsHolder::Create(config);
    }
    ~MapBoosters() { game::CFundsHolder::Destroy(); }
    MapBoosters(const MapBoosters&) = delete;
    MapBoosters& operator=(const MapBoosters&) = delete;

private:
    testing_support::EconomyServices m_Services;
};

class HogScore : public ::testing::Test
{
protected:
    CStandInWindow m_Window;
    CRecordingChanger m_Changer{m_Window};
};

TEST_F(HogScore, CombosGrowToTheMaximumAndResetOnceAWindowPassesWithoutAFind)
{
    struct Case
    {
        const char* what;
        std::vector<int32_t> finds;
        std::vector<int32_t> points;
    };
    const Case kCases[] = {
        {"capped at 3, reset at 8000", {1000, 2000, 3000, 9000}, {10, 20, 30, 10}},
        {"exactly a window after the last", {1000, 6000}, {10, 10}},
        {"just inside the window", {1000, 5999}, {10, 20}},
    };
    for (const Case& c : kCases)
    {
        CHogSingleObjectsScore score(&m_Changer, Rules());
        std::vector<int32_t> points;
        for (int32_t at : c.finds)
            points.push_back(FindAt(score, at));
        EXPECT_EQ(points, c.points) << c.what;
    }

    // What the changer shows: the multiplier and a full bar after a find, the bar running down, then
    // the reset to x1 with an empty bar.
    CHogSingleObjectsScore score(&m_Changer, Rules());
    m_Changer.calls.clear();
    FindAt(score, 1000);
    EXPECT_EQ(m_Changer.calls, (std::vector<std::string>{"x2", "combo 1.00", "score 10"}));
    m_Changer.calls.clear();
    RunTo(score, 3500);
    EXPECT_EQ(m_Changer.calls.back(), "combo 0.50");
    RunTo(score, 6000);
    EXPECT_EQ(score.GetMultiplier(), 1);
    EXPECT_EQ(score.GetComboFraction(), 0.0f);
    EXPECT_TRUE(m_Changer.Called("x1"));
}

TEST_F(HogScore, PausedClockStandsStill)
{
    CHogSingleObjectsScore score(&m_Changer, Rules());
    score.SetPaused(true);
    score.Update(500);
    EXPECT_EQ(score.GetElapsedMs(), 0);
    score.SetPaused(false);
    score.Update(500);
    EXPECT_EQ(score.GetElapsedMs(), 500);
}

TEST_F(HogScore, AnObjectWithoutDifficultyScoresNothingButRaisesTheMultiplier)
{
    CHogSingleObjectsScore score(&m_Changer, Rules());
    EXPECT_EQ(FindAt(score, 100, kNoDifficulty), 0);
    EXPECT_EQ(score.GetFoundCount(), 0);
    EXPECT_EQ(score.GetMultiplier(), 2);
    EXPECT_EQ(FindAt(score, 200), 20);
    EXPECT_EQ(score.GetFoundCount(), 1);
}

TEST_F(HogScore, GoldModeFixesTheMultiplierForItsComboTimeAfterTheIntro)
{
    CHogSingleObjectsScore score(&m_Changer, Rules());
    FindAt(score, 1000); // x2 afterwards
    const HogGoldMode gold{4, 3000};
    score.StartGoldMode(gold);
    EXPECT_FALSE(score.IsGoldMode()) << "gold begins when the changer's intro ends";
    RunTo(score, 1500);
    m_Changer.EndIntro();
    ASSERT_TRUE(score.IsGoldMode());
    EXPECT_TRUE(m_Changer.Called("gold on"));
    EXPECT_EQ(score.GetMultiplier(), 4);

    // Finds neither raise the multiplier nor restart the window: gold lasts 3000 ms from its start,
    // longer than the normal window would allow after the last find.
    EXPECT_EQ(FindAt(score, 2000), 40);
    EXPECT_EQ(FindAt(score, 4400), 40);
    EXPECT_EQ(score.GetMultiplier(), 4);
    m_Changer.calls.clear();
    RunTo(score, 4500);
    EXPECT_FALSE(score.IsGoldMode());
    EXPECT_EQ(m_Changer.calls.front(), "gold off");
    EXPECT_EQ(score.GetMultiplier(), 2) << "the multiplier from before returns";
    EXPECT_EQ(score.GetComboFraction(), 1.0f);
    EXPECT_EQ(m_Window.hintButtonCalls, std::vector<bool>{false}) << "the base changer's part of leaving";
    EXPECT_EQ(FindAt(score, 5000), 20);
}

TEST_F(HogScore, AGoldIntroEndingAfterTheScoreCallsNothing)
{
    auto score = std::make_unique<CHogSingleObjectsScore>(&m_Changer, Rules());
    score->StartGoldMode(HogGoldMode{4, 3000});
    score.reset();
    m_Changer.EndIntro();
    EXPECT_FALSE(m_Changer.Called("gold on"));
}

TEST_F(HogScore, TimeBonuses)
{
    // The speed bonus: the ceiling of the whole product, not of the quotient (that would give 60).
    CHogSingleObjectsScore speed(&m_Changer, Rules());
    EXPECT_EQ(speed.GetTimeBonus(), 0) << "no time has passed";
    for (int32_t at : {100, 6000, 12000}) // 5900 ms apart: no combo, 10 each
        FindAt(speed, at);
    RunTo(speed, 12000);
    EXPECT_EQ(speed.GetScore(), 30);
    // found 3 x average 2000 / elapsed 12000 x S 30: exactly 15.
    EXPECT_EQ(speed.GetTimeBonus(), 15);
    CHogSingleObjectsScore fast(&m_Changer, Rules());
    for (int32_t at : {100, 200, 300})
        FindAt(fast, at);
    // Elapsed 4000: 3 x 2000 / 4000 = 1.5, x 30 = 45.
    RunTo(fast, 4000);
    EXPECT_EQ(fast.GetTimeBonus(), 45);

    struct Case
    {
        int32_t elapsed;
        int32_t bonus;
    };
    for (const Case c : {Case{57500, 2 * 7}, Case{59200, 0}, Case{61000, 0}, Case{0, 60 * 7}})
    {
        CHogStandardScore standard(&m_Changer, Rules(), 60000, 7);
        RunTo(standard, c.elapsed);
        EXPECT_EQ(standard.GetTimeBonus(), c.bonus) << c.elapsed;
    }
}

TEST_F(HogScore, MapBoostersRaiseTheBonusAndTheMultiplierLimit)
{
    {
        CHogSingleObjectsScore plain(&m_Changer, Rules());
        EXPECT_EQ(plain.GetMapBoosterBonus(), 0) << "no funds holder";
    }
    MapBoosters boosters({{"score_off", game::kMapBoosterHogScore, 90, false},
                          {"score", game::kMapBoosterHogScore, 50, true},
                          {"x5", game::kMapBoosterHogX5, 5, true}});
    // 50 % of score 1000 + speed bonus 200 (in whole numbers).
    HogScoreRules rules = Rules();
    rules.objectsScore = {1000, 0, 0, 0};
    rules.averageObjTimeMs = 200;
    CHogSingleObjectsScore score(&m_Changer, rules);
    EXPECT_EQ(score.GetMaxMultiplier(), 5);
    FindAt(score, 1000);
    EXPECT_EQ(score.GetScore(), 1000);
    EXPECT_EQ(score.GetTimeBonus(), 200);
    EXPECT_EQ(score.GetMapBoosterBonus(), 600);
}

class HogGroupScore : public hog_test::HogJudge
{
protected:
    CStandInWindow m_Window;
    CRecordingChanger m_Changer{m_Window};
};

TEST_F(HogGroupScore, GroupsScoreInNameOrderWithTheMultiplierBeforeEachIncrease)
{
    hog_test::CRecordingView view;
    game::CHogSceneEffects effects(&view, 768.0f);
    game::CHogGroupsObjectsScore score(&m_Changer, Rules());
    RunTo(score, 1000);
    // "1_missing" has no scene object: no pop-up, but its points count.
    score.AddFoundGroup({ob::ShortString("1_missing"), ob::ShortString("0_t1"), ob::ShortString("0_t0")},
                        &effects);
    EXPECT_EQ(score.GetScore(), 10 * 1 + 10 * 2 + 20 * 3);
    EXPECT_EQ(score.GetFoundCount(), 3);
    std::vector<std::string> popups;
    for (const auto& popup : effects.Popups())
        popups.emplace_back(popup->Clip().m_Id.View());
    // x1 then x2: the plain pop-up, then the combo one.
    EXPECT_EQ(popups, (std::vector<std::string>{"found_object_score", "found_object_combo"}));
    EXPECT_EQ(m_Changer.calls, (std::vector<std::string>{"x3", "combo 1.00", "score 90"}));

    // Pairs rounds keep their combo for the pairs window (8000 ms here), not the single one.
    RunTo(score, 8500);
    EXPECT_EQ(score.GetMultiplier(), 3);
    RunTo(score, 9000);
    EXPECT_EQ(score.GetMultiplier(), 1);
}

TEST_F(HogGroupScore, CreateHogScoreChoosesByPlayKindThenSearchModeAndCopiesTheDescription)
{
    m_World.m_Dir.Write("descriptions/hogs.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<hogs><NEW_HOG_TASK_GROUP>
  <NEW_HOG _id="scored" max_multiplicator="4" average_obj_time="1500" multiplicator_delay="2500"
           multiplicator_pairs_delay="7000"><objects_score obj_easy="11" obj_normal="22" obj_hard="33"
           obj_nightmare="44"/></NEW_HOG>
</NEW_HOG_TASK_GROUP></hogs>)");
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(game::ConvertDescriptionsToBytes({m_World.m_Dir / "descriptions"}, image, error)) << error;
    std::unique_ptr<game::CMasterParser> master = game::BuildStaticDataParsers();
    master->SetImage(game::DescriptionImage::FromBytes(std::move(image)));
    const game::HogDescription description = master->GetHog(ob::ShortString("scored"));

    const HogScoreRules rules = HogScoreRules::FromDescription(description);
    EXPECT_EQ(rules.objectsScore, (std::array<int32_t, 4>{11, 22, 33, 44}));
    EXPECT_EQ(rules.maxMultiplier, 4);
    EXPECT_EQ(rules.averageObjTimeMs, 1500);
    EXPECT_EQ(rules.comboWindowMs, 2500);
    EXPECT_EQ(rules.pairsComboWindowMs, 7000);

    enum Kind
    {
        kSingle,
        kGroups,
        kStandard
    };
    struct Case
    {
        int32_t mode, playKind;
        Kind kind;
    };
    for (const Case c : {Case{0, 0, kSingle}, Case{2, 0, kGroups}, Case{2, 4, kGroups}, Case{2, 1, kStandard},
                         Case{1, 3, kStandard}, Case{3, 4, kSingle}})
    {
        auto score = game::CreateHogScore(c.mode, c.playKind, &m_Changer, description, 45000, 3);
        ASSERT_NE(score, nullptr);
        const bool groups = dynamic_cast<game::CHogGroupsObjectsScore*>(score.get()) != nullptr;
        auto* standard = dynamic_cast<CHogStandardScore*>(score.get());
        EXPECT_EQ(groups, c.kind == kGroups) << c.mode << " " << c.playKind;
        EXPECT_EQ(standard != nullptr, c.kind == kStandard) << c.mode << " " << c.playKind;
        if (standard != nullptr)
        {
            EXPECT_EQ(standard->GetTimeBonus(), 45 * 3);
        }
        EXPECT_EQ(score->GetObjectsScore(3), 44);
        EXPECT_EQ(score->GetComboWindow(), groups ? 7000 : 2500);
    }
}

} // namespace
