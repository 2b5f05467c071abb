/*
 * Runs the balance rules of single quests, and of the quest manager over several quests, through
 * one cycle: count a round for a scene, ask which artefacts are on offer, collect the loot. A
 * collection pays an artefact once its counter has reached the passings of the rule, and that
 * counter then starts afresh. Switching a rule off is recorded in the state of the quest, so the
 * tests look at that state as well as at the returned loot.
 */
#include "QuestFixture.h"

#include "Game/Hog/HogHistory.h"
#include "Game/State/Classes/QuestState.h"

namespace quests_test
{
namespace
{

// The correction is passed as a whole attribute, name included, so that the default leaves the
// attribute out altogether.
std::string Mode(const std::string& rules, const std::string& correction = {})
{
    return "<balance_mod " + correction + ">" + rules + "</balance_mod>";
}

// Sums the counts of all entries with that name, so one entry of 2 and two entries of 1 give the
// same result, and an absent artefact gives 0.
int Drops(const std::vector<game::CGameArtefact>& loot, const char* artefact)
{
    int count = 0;
    for (const game::CGameArtefact& a : loot)
        if (a.GetName() == artefact)
            count += a.GetCount();
    return count;
}

class BalanceModeTest : public QuestsTest
{
protected:
    const ob::ShortString kScene{"hog1"};
};

TEST_F(BalanceModeTest, RulesAreReadOnePerSceneWithTheCorrection)
{
    struct Case
    {
        const char* name;
        std::string mode;
        // One rule is expected for each scene id that hog_id names.
        size_t rules;
        int passings;
        // The number in the XML counts from 1 and the stored one from 0, so condition 2 is
        // expected as 1; -1 stands for no condition.
        int condition;
    };
    // The correction is added to the passings: 3 with -5 would be -2 and is raised to 1, while 3
    // with 2x gives 5. The malformed row has no correction and stays at 0 instead of being raised.
    // The last text is built with an explicit length because it holds a zero byte, which would end
    // a plain C string.
    const Case kCases[] = {
        {"one and two spaces", Mode(R"(<r hog_id="a b  c" art_id="idol" passings="3"/>)"), 3, 3, -1},
        {"leading space", Mode(R"(<r hog_id=" a" art_id="idol" passings="3" condition="2"/>)"), 1, 3, 1},
        {"negative correction floors at 1",
         Mode(R"(<r hog_id="a" art_id="idol" passings="3"/>)", R"(correction="-5")"), 1, 1, -1},
        {"empty correction", Mode(R"(<r hog_id="a" art_id="idol" passings="3"/>)", R"(correction="")"), 1, 3,
         -1},
        {"leading number of the correction",
         Mode(R"(<r hog_id="a" art_id="idol" passings="3"/>)", R"(correction="2x")"), 1, 5, -1},
        {"malformed passings reads 0", Mode(R"(<r hog_id="a" art_id="idol" passings="many"/>)"), 1, 0, -1},
        {"no scene", Mode(R"(<r hog_id="  " art_id="idol"/>)"), 0, 0, -1},
        // A piece that begins with a zero byte stores as no id: only "a" names a round.
        {"a piece of zero bytes", Mode(std::string("<r hog_id=\"a \0\x04h\" art_id=\"idol\" passings=\"3\"/>", 46)),
         1, 3, -1},
    };
    for (const Case& c : kCases)
    {
        const auto quest = Quest(QuestXml("q", "", "", "", c.mode));
        const std::vector<game::BalanceModeRule>& rules = quest->GetBalanceModeRules();
        ASSERT_EQ(rules.size(), c.rules) << c.name;
        // Calling back() on an empty vector is undefined, so the row that names no scene has to
        // stop here.
        if (rules.empty())
            continue;
        EXPECT_EQ(rules.back().m_MinPassings, c.passings) << c.name;
        EXPECT_EQ(rules.back().m_ConditionNumber, c.condition) << c.name;
        EXPECT_TRUE(rules.back().m_ArtId == "idol") << c.name;
    }
    EXPECT_EQ(m_Log.Count("'passings' is not a whole number: 'many'"), 1u);
}

TEST_F(BalanceModeTest, ADropEveryThirdRoundCountsAfreshAfterEachDrop)
{
    const auto quest =
        Quest(QuestXml("q", "", "", "", Mode(R"(<r hog_id="hog1" art_id="idol" passings="3"/>)")));
    for (int round = 0; round < 3; ++round)
        quest->CountBalanceModeRound(kScene);
    EXPECT_EQ(Drops(quest->CollectBalanceModeLoot(kScene), "idol"), 1);
    EXPECT_EQ(Drops(quest->CollectBalanceModeLoot(ob::ShortString("other")), "idol"), 0);
    // The next drop needs the full number of rounds again.
    for (int round = 1; round <= 3; ++round)
    {
        quest->CountBalanceModeRound(kScene);
        // Collecting in rounds 1 and 2 finds the counter short and must leave it as it is, or
        // round 3 would not reach 3.
        EXPECT_EQ(Drops(quest->CollectBalanceModeLoot(kScene), "idol"), round == 3 ? 1 : 0) << round;
    }
}

TEST_F(BalanceModeTest, TwoRulesOfOneSceneForOneArtefactShareOneCounter)
{
    // The second element names two scenes, so hog1 ends up with two rules for the idol, with
    // passings of 2 and 1, and hog2 with one.
    const auto quest = Quest(QuestXml("q", "", "", "",
                                      Mode(R"(<r hog_id="hog1" art_id="idol" passings="2"/>)"
                                           R"(<r hog_id="hog1 hog2" art_id="idol" passings="1"/>)")));
    quest->CountBalanceModeRound(kScene);
    // One round moves the shared counter by one, not by one for each rule; a 2 here would make the
    // first rule ready a round early.
    EXPECT_EQ(game::CHogAwards(quest->GetLootSessions()).Counter(ob::ShortString("idol")), 1);
    // The second rule is ready at 1 and takes the counter the first rule was waiting on.
    EXPECT_EQ(Drops(quest->CollectBalanceModeLoot(kScene), "idol"), 1);
    // Passings 1: a missing counter is created at 1 and ready at once.
    EXPECT_EQ(Drops(quest->CollectBalanceModeLoot(ob::ShortString("hog2")), "idol"), 1);
    EXPECT_EQ(Drops(quest->CollectBalanceModeLoot(ob::ShortString("hog2")), "idol"), 1);
}

TEST_F(BalanceModeTest, TheConditionAndInventoryTestsSwitchARuleOffForGood)
{
    game::CFundsHolder& holder = Holder();
    const auto quest =
        Quest(QuestXml("q", "", Cluster("c1"), "",
                       Mode(R"(<r hog_id="hog1" art_id="idol" passings="1" condition="1"/>)"
                            R"(<r hog_id="hog1" art_id="hammer" passings="1" max_inv="2"/>)")));
    // Has to come before the cluster event: a plain complete condition ignores events until the
    // quest is available, and the idol rule would then stay on.
    quest->Activate();
    EXPECT_EQ(quest->GetBalanceModeArtefacts(kScene),
              (std::set<ob::ShortString>{ob::ShortString("hammer"), ob::ShortString("idol")}));

    holder.AddArtefacts({game::CGameArtefact("hammer", 2)});
    // Completes the first complete condition, the one the idol rule names. The hammer rule is at
    // its limit as well, since holding exactly 2 already counts as reaching a max_inv of 2.
    quest->OnEvent("open_cluster", "c1");
    // Asking is enough to switch both off.
    EXPECT_TRUE(quest->GetBalanceModeArtefacts(kScene).empty());
    const auto& activity = quest->GetState().m_BalanceModeActivity;
    EXPECT_EQ(activity.Size(), 2u);

    // With the hammers gone the inventory test alone would pass again, yet nothing drops: the
    // recorded switch-off outlasts its cause.
    holder.RemoveArtefacts({game::CGameArtefact("hammer", 2)});
    EXPECT_TRUE(quest->CollectBalanceModeLoot(kScene).empty());
}

TEST_F(BalanceModeTest, TheManagerGathersTheActiveQuestsInOrder)
{
    Load(
        QuestXml("a", "", Cluster("x"), "", Mode(R"(<r hog_id="hog1" art_id="idol" passings="1"/>)")) +
        QuestXml(
            "b", "", Cluster("y"), "",
            Mode(
                R"(<r hog_id="hog1" art_id="idol" passings="1"/><r hog_id="hog1" art_id="saw" passings="2"/>)")) +
        QuestXml("locked", Cluster("never"), "", "",
                 Mode(R"(<r hog_id="hog1" art_id="hammer" passings="1"/>)")));
    Holder();
    game::CQuestManager& manager = Manager();
    // Two rounds bring the saw to its passings of 2. The hammer rule belongs to a quest whose
    // unlock condition is not met, so it adds nothing to the set or the loot.
    manager.CountBalanceModeRound(kScene);
    manager.CountBalanceModeRound(kScene);
    EXPECT_EQ(manager.GetBalanceModeArtefacts(kScene),
              (std::set<ob::ShortString>{ob::ShortString("idol"), ob::ShortString("saw")}));
    const std::vector<game::CGameArtefact> loot = manager.CollectBalanceModeLoot(kScene);
    // Quests a and b each pay an idol and b adds the saw. The loot of one quest is appended to
    // that of another, and equal artefacts are not merged into one entry.
    ASSERT_EQ(loot.size(), 3u);
    EXPECT_TRUE(loot[0].GetName() == "idol");
    EXPECT_TRUE(loot[2].GetName() == "saw");
}

} // namespace
} // namespace quests_test
