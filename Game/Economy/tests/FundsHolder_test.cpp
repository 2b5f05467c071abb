// The player's funds: loading and saving the funds state, gems spent earned first, the one payment
// in gems and the purchases built on it.

#include "EconomyFixture.h"

#include "Game/Economy/CHogHint.h"
#include "Game/State/Marshal.h"

#include <json/json.h>

#include <thread>

namespace economy_test
{
namespace
{

using game::CGameArtefact;
using game::CGameResource;

// Covers the player's funds from loading to spending: starting funds, saving and reloading,
// payments in gems and the purchases made with them. The holder works on the funds state it was
// loaded from, so tests prepare m_State first, create a holder over it and then read the gems back
// from that same state. Order matters in most tests, and they check it through the journal, which
// collects saves, reports and statistics in the sequence they happen. SavedHolder() is used where
// starting funds would disturb the numbers.
class FundsHolder : public EconomyTest
{
protected:
    // Reads the state directly instead of asking the holder, which shows that spending and
    // granting reach the linked state at once, before any Save().
    int Gems() const { return m_State.m_Gems.Get(); }
    int RealGems() const { return m_State.m_RealGems.Get(); }
};

TEST_F(FundsHolder, NewGameGetsTheStartingFundsOnce)
{
    m_Services.quests->rewardedHearts = 4;
    // Both are written into a state not yet marked as saved. Gold is taken over on loading, while
    // "token" does not appear among the holder's resources.
    m_State.GetResourceState(S("token")).m_Quantity.Set(9);
    m_State.GetResourceState(S("gold")).m_Quantity.Set(3);
    game::CFundsHolder& holder = Holder();
    EXPECT_EQ(Gems(), 20);
    EXPECT_EQ(holder.GetResource(S("wood")).GetCount(), 30);
    EXPECT_EQ(holder.GetResource(S("gold")).GetCount(), 3);
    EXPECT_EQ(holder.GetResource(S("heart")).GetCount(), 4) << "hearts come from the rewarded quests";
    EXPECT_EQ(game::FindResource(holder.GetResources(), S("token")), nullptr);
    EXPECT_EQ(Own("hammer").GetCount(), 2);
    EXPECT_EQ(Own("toolbox").GetCount(), 0) << "collections of the starting funds are ignored";
    EXPECT_EQ(holder.GetPostReward(), 5);
    EXPECT_EQ(holder.GetCommunityVisitCrystals(), 7);
    EXPECT_TRUE(m_Services.journal.lines.empty())
        << "starting funds are neither reported, announced nor saved";

    // Save() sets the mark that stops the starting funds. Without it the second Holder() would
    // grant them again, giving 40 gems and not 20.
    holder.Save(m_State);
    EXPECT_TRUE(m_State.m_Saved.Get());
    Holder();
    EXPECT_EQ(Gems(), 20) << "a saved game gets nothing more";
    EXPECT_EQ(game::CFundsHolder::Instance()->GetResource(S("wood")).GetCount(), 30);

    // A "game" element without "initial_resources" still gives its gems, and says what it missed.
    m_State.m_Saved.Set(false);
    // With the mark cleared and the gems back at 0, the grant is due again, so the 6 can only come
    // from the new configuration.
    m_State.m_Gems.Set(0);
    Holder(R"(<game initial_gems="6"/>)");
    EXPECT_EQ(Gems(), 6);
    EXPECT_EQ(m_Log.Count("has no \"initial_resources\" element"), 1u);
}

TEST_F(FundsHolder, FundsStateRoundTrips)
{
    game::CFundsHolder& holder = Holder();
    holder.AddResource(CGameResource("gold", 12));
    // The first regular collection's head item is the toolbox, read back by name below. Together
    // with a regular member and the hint member "wick" it covers each place where artefact counts
    // are kept.
    holder.GetCollections().GetRegular().front().GetHeadItem().SetCount(3);
    SetOwnCount("wick", 4);
    holder.Save(m_State);

    Json::Value saved;
    m_State.Save(saved);
    game::CFundsState reloaded(nullptr, S("funds_state"));
    ASSERT_TRUE(reloaded.Load(saved));
    // Ends the first holder, so the old reference must not be used from here on. Own() reads the
    // singleton and therefore sees the new one.
    game::CFundsHolder::Destroy();
    game::CFundsHolder& again = game::CFundsHolder::Create(Config(kDefaultConfig));
    again.Load(reloaded);
    EXPECT_EQ(reloaded.m_Gems.Get(), 20) << "not given twice";
    EXPECT_EQ(again.GetResource(S("gold")).GetCount(), 12);
    EXPECT_EQ(again.GetResource(S("wood")).GetCount(), 30);
    EXPECT_EQ(Own("hammer").GetCount(), 2);
    EXPECT_EQ(Own("toolbox").GetCount(), 3);
    EXPECT_EQ(Own("wick").GetCount(), 4);

    // Saving what was just loaded must give identical JSON, so a load and save cycle neither loses
    // nor adds anything.
    Json::Value second;
    again.Save(reloaded);
    reloaded.Save(second);
    EXPECT_EQ(second, saved);
}

TEST_F(FundsHolder, SpendGemsTakesEarnedFirst)
{
    struct Case
    {
        int gems, realGems, amount;
        int earned, bought, gemsAfter, realAfter;
    };
    // In the first row 30 takes all 20 earned gems and 10 of the 50 bought ones. The second asks
    // for 30 with only 15 there: SpendGems takes what it finds and returns 5 and 10, leaving the
    // check for enough gems to PayGems. A negative amount takes nothing, and an earned balance of
    // -3 counts as empty and is left alone.
    const Case kCases[] = {
        {20, 50, 30, 20, 10, 0, 40},
        {5, 10, 30, 5, 10, 0, 0},
        {5, 10, -4, 0, 0, 5, 10},
        {-3, 10, 4, 0, 4, -3, 6},
    };
    for (const Case& c : kCases)
    {
        // A new holder for each row also drops the handler connected in the row before, so each
        // counter hears only its own holder.
        game::CFundsHolder& holder = SavedHolder(c.gems, c.realGems);
        int announced = 0;
        holder.GetFundsChanged().Connect([&] { ++announced; });
        const auto [earned, bought] = holder.SpendGems(c.amount);
        EXPECT_EQ(earned, c.earned) << c.amount;
        EXPECT_EQ(bought, c.bought) << c.amount;
        EXPECT_EQ(Gems(), c.gemsAfter) << c.amount;
        EXPECT_EQ(RealGems(), c.realAfter) << c.amount;
        // One announcement per call, even in the row where nothing was spent.
        EXPECT_EQ(announced, 1);
    }
    EXPECT_EQ(m_Services.journal.Count("save"), 0u);
}

TEST_F(FundsHolder, PayGemsChecksSpendsGrantsSavesAndAnnouncesInOrder)
{
    game::CFundsHolder& holder = SavedHolder(3, 10);
    auto& journal = m_Services.journal;
    // The signal writes into the same journal as the saves, so their relative order can be
    // compared.
    holder.GetFundsChanged().Connect([&] { journal.Add("signal"); });
    // Records the balance at the moment of the grant: "0/6" proves that the gems are already gone
    // by then.
    const auto grant = [&]
    { journal.Add("grant with " + std::to_string(Gems()) + "/" + std::to_string(RealGems())); };

    const game::CGemPayment paid = holder.PayGems(7, grant);
    EXPECT_TRUE(paid.paid);
    EXPECT_EQ(paid.earned, 3);
    EXPECT_EQ(paid.bought, 4);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"grant with 0/6", "save", "signal"}));

    journal.lines.clear();
    // After the first payment 6 gems are left, so 7 is one too many; -1 is refused for being
    // negative.
    for (int refused : {7, -1})
    {
        const game::CGemPayment none = holder.PayGems(refused, grant);
        EXPECT_FALSE(none.paid) << refused;
        EXPECT_EQ(none.earned + none.bought, 0);
    }
    EXPECT_TRUE(journal.lines.empty()) << "a refused payment takes, grants, saves and announces nothing";
    EXPECT_EQ(RealGems(), 6);

    // A price of 0 is a valid payment and goes through the whole sequence of grant, save and
    // signal.
    EXPECT_TRUE(holder.PayGems(0, grant).paid);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"grant with 0/6", "save", "signal"}));

    // Before the funds state is linked there are no gems to pay with.
    game::CFundsHolder::Destroy();
    // Created but never loaded, so no state is linked. Even a payment of 0 fails, which separates
    // this case from the free payment above.
    game::CFundsHolder& unloaded = game::CFundsHolder::Create(Config(kDefaultConfig));
    EXPECT_EQ(unloaded.GetGems(), 0);
    EXPECT_FALSE(unloaded.PayGems(0, grant).paid);
}

TEST_F(FundsHolder, BuyResourcePaysBeforeItGrants)
{
    game::CFundsHolder& holder = SavedHolder(3, 10);
    const game::CGemPayment paid = holder.BuyResource(CGameResource("wood", 10), 7);
    EXPECT_TRUE(paid.paid);
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(RealGems(), 6);
    EXPECT_EQ(holder.GetResource(S("wood")).GetCount(), 10);
    // Bought amounts are also counted apart from the quantity held, and a refused purchase must
    // leave this count alone too.
    EXPECT_EQ(m_State.GetResourceState(S("wood")).m_Purchased.Get(), 10);
    EXPECT_EQ(m_Services.journal.Count("save"), 1u);
    EXPECT_EQ(m_Services.journal.Count("get_resource wood 10"), 1u);

    m_Services.journal.lines.clear();
    const game::CGemPayment shortOf = holder.BuyResource(CGameResource("wood", 10), 7);
    EXPECT_FALSE(shortOf.paid);
    EXPECT_EQ(RealGems(), 6) << "nothing taken when the gems fall short";
    EXPECT_EQ(holder.GetResource(S("wood")).GetCount(), 10);
    EXPECT_EQ(m_State.GetResourceState(S("wood")).m_Purchased.Get(), 10);
    EXPECT_TRUE(m_Services.journal.lines.empty());
}

TEST_F(FundsHolder, WhatSavesAndWhatDoesNot)
{
    game::CFundsHolder& holder = SavedHolder(0, 0);
    auto& journal = m_Services.journal;
    struct Case
    {
        const char* what;
        std::function<void()> change;
        size_t saves;
    };
    // Adding gems or a single artefact saves at once; the resource calls and the list forms do
    // not, so their callers must save when the change has to last.
    const Case kCases[] = {
        {"AddResource", [&] { holder.AddResource(CGameResource("gold", 2)); }, 0},
        {"AddResources",
         [&] {
             holder.AddResources({CGameResource("gold", 1), CGameResource("wood", 1)});
         },
         0},
        {"AddArtefacts", [&] { holder.AddArtefacts({CGameArtefact("saw", 1)}); }, 0},
        {"RemoveArtefacts", [&] { holder.RemoveArtefacts({CGameArtefact("saw", 1)}); }, 0},
        {"AddGems", [&] { holder.AddGems(5); }, 1},
        {"AddRealGems", [&] { holder.AddRealGems(5); }, 1},
        {"AddArtefact", [&] { holder.AddArtefact(CGameArtefact("saw", 2)); }, 1},
    };
    for (const Case& c : kCases)
    {
        journal.lines.clear();
        int announced = 0;
        // The counter's address serves as the key for Disconnect below. The handler refers to a
        // local of this iteration, so it must be removed before the iteration ends.
        holder.GetFundsChanged().Connect(&announced, [&] { ++announced; });
        c.change();
        EXPECT_EQ(journal.Count("save"), c.saves) << c.what;
        // A list is announced once as a whole, not once per element: AddResources passes two.
        EXPECT_EQ(announced, 1) << c.what;
        holder.GetFundsChanged().Disconnect(&announced);
    }
    EXPECT_EQ(Gems(), 5);
    EXPECT_EQ(RealGems(), 5);
    // The rows run on one holder: plus 1, minus 1, then plus 2 gives 2.
    EXPECT_EQ(Own("saw").GetCount(), 2);
    EXPECT_EQ(holder.AddFire(4), 4);

    // A name the player lacks answers a zero resource of its own, from its description.
    const CGameResource& food = holder.GetResource(S("exp"));
    // A second missing name must not reuse the first one's object, or the reference to "exp" would
    // change under its holder. Asking again for "exp" returns the same object.
    const CGameResource& heartless = holder.GetResource(S("fire_x"));
    EXPECT_NE(&food, &heartless);
    EXPECT_EQ(food.GetImage().View(), "img_exp");
    EXPECT_EQ(&holder.GetResource(S("exp")), &food);
}

TEST_F(FundsHolder, ArtefactPrices)
{
    game::CFundsHolder& holder = SavedHolder(0, 0);
    SetOwnCount("saw", 1);
    SetOwnCount("nails", 3);
    // For a collection, only what is missing for two sets is charged. The third nail is surplus
    // and does not lower the price of the others.
    EXPECT_EQ(holder.GetArtefactsPrice(S("toolbox"), 2), 7) << "2*2 + 1*3 + 0*4";
    // A single artefact is priced for the full amount, 4 * 3, although one saw is already owned.
    EXPECT_EQ(holder.GetArtefactsPrice(S("saw"), 4), 12);
    EXPECT_EQ(holder.GetArtefactsPrice(S("stranger"), 4), 0);
}

TEST_F(FundsHolder, BuyArtefactReportsByKindOnlyWhenPaid)
{
    m_Services.quests->storyQuest = "q_story";
    struct Case
    {
        const char* artefact;
        bool extra;
        std::vector<std::string> reports;
    };
    // The last two numbers of a report are the earned and the bought gems spent. The artefact
    // decides which reports are made, and the extra flag puts a decor line before the usual one
    // for "wick".
    const Case kCases[] = {
        {"saw", false, {"stat artifacts q_story saw 3 0"}},
        {"cog", false, {"stat art_upgrade q_story cog 3 3"}},
        {"key_bit", false, {"stat item key_bit 2 0", "stat gems all chests key_bit 2 0"}},
        {"wick", true, {"stat decor wick artefacts 5 0", "stat hint_artifacts q_story plain wick 5 0"}},
        {"oil", false, {"stat hint_artifacts q_story plain oil 6 0"}},
    };
    for (const Case& c : kCases)
    {
        m_Services.map->chest = game::EconomyChestView{0, {"chest_set"}, {}};
        // Cog costs 6; starting with 3 earned gems splits the payment into 3 and 3 and leaves 7 of
        // 13. The other rows have enough earned gems, so their bought part is 0.
        game::CFundsHolder& holder = SavedHolder(c.artefact == std::string("cog") ? 3 : 10, 10);
        m_Services.journal.lines.clear();
        const game::InfoWindowOpener open = game::BuyArtefact(CGameArtefact(c.artefact, 1), nullptr, c.extra);
        EXPECT_TRUE(open) << c.artefact;
        EXPECT_EQ(m_Services.journal.With("stat "), c.reports) << c.artefact;
        EXPECT_EQ(Own(c.artefact).GetCount(), 1) << c.artefact;
        EXPECT_EQ(m_Services.journal.Count("save"), 2u) << "the artefact's own save and the payment's";
        EXPECT_EQ(holder.GetGems(), c.artefact == std::string("cog") ? 7 : 20 - Own(c.artefact).GetPrice());
    }

    // Unpaid: no statistics, no artefact and an empty opener.
    game::CFundsHolder& poor = SavedHolder(1, 0);
    m_Services.journal.lines.clear();
    // The saw costs 3 and only 1 gem is there. Since the journal stays empty, nothing is reported
    // or saved before the payment succeeds.
    EXPECT_FALSE(game::BuyArtefact(CGameArtefact("saw", 1), nullptr, false));
    EXPECT_TRUE(m_Services.journal.lines.empty());
    EXPECT_EQ(Own("saw").GetCount(), 0);
    EXPECT_EQ(poor.GetGems(), 1);
}

TEST_F(FundsHolder, BoughtMessageTakesTheTitleAsTextNeverAsFormat)
{
    SavedHolder(10, 0);
    // The fixture's title for "wick" is "%n". Used as a format it would be a conversion that
    // expects a pointer, so it must arrive unchanged inside "Got %s!".
    const game::InfoWindowOpener open = game::BuyArtefact(CGameArtefact("wick", 1), nullptr, false);
    ASSERT_TRUE(open);
    EXPECT_TRUE(m_Services.windows->calls.empty()) << "the caller decides when the window opens";
    EXPECT_EQ(open(), nullptr) << "the stand-in opens no real window";
    ASSERT_EQ(m_Services.windows->calls.size(), 1u);
    const testing_support::EconomyInfoWindowCall& call = m_Services.windows->calls[0];
    EXPECT_EQ(call.titleId, 3569);
    EXPECT_EQ(call.image, "img_wick");
    EXPECT_EQ(Narrow(call.message), "Got %n!");

    // A long title is cut with the message at 256 units.
    SetStrings({{302, ob::WString(400, u'x')}});
    // Each wick costs 5, so the 10 gems cover exactly these two purchases; a third would return an
    // empty opener.
    const game::InfoWindowOpener longer = game::BuyArtefact(CGameArtefact("wick", 1), nullptr, false);
    ASSERT_TRUE(longer);
    longer();
    // Uncut, the message would have 405 units: 4 for "Got ", 400 for the title and 1 for the
    // exclamation mark.
    EXPECT_EQ(m_Services.windows->calls.back().message.size(), 256u);
}

TEST_F(FundsHolder, OneFenrikHintForEveryName)
{
    // The smallest concrete hint: it is available with one charge, and the calls that would change
    // the count do nothing.
    struct CStandInHint : game::CHogHint
    {
        bool IsAvailable() const override { return true; }
        int32_t GetCount() const override { return 1; }
        void SetCount(int32_t) override {}
        void AddOne() override {}
        void UseOne() override {}
        const ob::WString& GetTitle() const override { return m_Title; }
        ob::ShortString GetImageName() const override { return {}; }
        ob::WString m_Title;
    };
    m_Services.hints->fenrik = [] { return std::make_shared<CStandInHint>(); };
    const std::shared_ptr<game::CHogHint> lamp = game::GetHogHint("hint_lamp");
    ASSERT_NE(lamp, nullptr);
    // A different name returns the same object, and the count below shows that it was made once
    // and then kept.
    EXPECT_EQ(game::GetHogHint("hint_fenrik"), lamp);
    EXPECT_EQ(m_Services.hints->fenrikCount, 1);
}

#ifndef NDEBUG
using FundsHolderDeathTest = FundsHolder;

// The purchase layer learns of bought gems on its own thread; it must queue the grant to the main thread.
TEST_F(FundsHolderDeathTest, GrantFromAnotherThreadIsCaught)
{
    // In this style the child process runs the test binary again from the start instead of
    // continuing from a fork, which suits a statement that starts a thread. SetUp and the lines
    // before EXPECT_DEATH therefore run in the child as well.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    game::CFundsHolder& holder = SavedHolder(0, 0);
    // The process must end inside the second thread, and its error output must contain this text.
    // The test is compiled only without NDEBUG.
    EXPECT_DEATH(
        {
            std::thread grant([&] { holder.AddRealGems(5); });
            grant.join();
        },
        "main thread only");
}
#endif

} // namespace
} // namespace economy_test
