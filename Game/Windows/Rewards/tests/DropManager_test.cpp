// The drop manager's road: drop, throw, wait, fly, credit on arrival; taps, FinishAll, batches, the
// flight into a window, and the cases that would otherwise lose an amount.

#include "RewardsFixture.h"

#include "Game/State/Classes/CFundsState.h"
#include "Game/Windows/Base/CWindow.h"
#include "Game/Windows/Common/GameCreators.h"
#include "Game/Windows/Rewards/RewardsRegistrations.h"

#include <cmath>
#include <cstdlib>

namespace rewards_test
{
namespace
{

using game::CDropEntry;
using game::CGameArtefact;
using game::CGameResource;

// Holds one resource and one artefact, so a drop of it makes two items with different targets. The
// tests start with 30 wood and 2 hammers, hence the 35 and 3 they look for after a full credit.
game::CFund WoodAndHammer()
{
    game::CFund fund;
    fund.m_Resources.emplace_back("wood", 5);
    fund.m_Artefacts.emplace_back("hammer", 1);
    return fund;
}

struct Flight
{
    uintptr_t tag;
    FloatVector point;
    std::string name;
};

// Adds a log of flight starts to the rewards world. Tests read m_Flights to see when an item left
// the ground and from where, which the funds alone cannot show, since they change only on arrival.
class DropManager : public RewardsTest
{
protected:
    void SetUp() override
    {
        RewardsTest::SetUp();
        m_Drops->flightStarted.Connect(
            [this](uintptr_t tag, FloatVector point, const CDropEntry& entry) {
                m_Flights.push_back({tag, point, entry.GetName().c_str()});
            });
    }
    // The flying icon of that element, or null.
    game::CCollectedItem* FlyingIcon(const char* name) const
    {
        for (const auto& item : m_Drops->FlyingItems())
            if (item->m_Entry.GetName().View() == name)
                return item.get();
        return nullptr;
    }
    std::vector<Flight> m_Flights;
};

TEST_F(DropManager, ThrownItemsLandNearTheOriginWaitThenFlyToTheirCountersAndCreditOnArrival)
{
    const FloatVector origin{400.0f, 500.0f};
    // Throws draw sign x, sign y, r x, r y (odd: +); the waits draw once each after the arcs.
    m_Script = {1, 2, 0, 32767, 4, 7, 16383, 0, 0, 32767};
    m_Drops->DropFund(origin, WoodAndHammer());
    ASSERT_EQ(Dropped().size(), 2u);
    EXPECT_EQ(Dropped()[0]->m_Entry.GetName().View(), "wood");
    EXPECT_EQ(Dropped()[1]->m_Entry.GetName().View(), "hammer");
    EXPECT_EQ(m_Scene->QueuedInserts(), 2u) << "queued at the drop layer";
    m_Drops->ThrowAll();
    // Four draws per item, 2 x 4 = 8. The second ThrowAll must not take more, or the two waits at
    // the end of the script would go to a new throw.
    EXPECT_EQ(m_Draws, 8);
    m_Drops->ThrowAll();
    EXPECT_EQ(m_Draws, 8) << "thrown items are not thrown again";

    // In the scene before "drop_layer".
    Frame();
    const auto& objects = m_Scene->Objects();
    const auto layer =
        std::find_if(objects.begin(), objects.end(),
                     [](const qe::CSceneObject* o) { return o->GetName().View() == "drop_layer"; });
    ASSERT_NE(layer, objects.end());
    EXPECT_EQ(*(layer - 2), Dropped()[0]);
    EXPECT_EQ(*(layer - 1), Dropped()[1]);

    game::CDroppedItem* wood = Dropped()[0];
    game::CDroppedItem* hammer = Dropped()[1];
    // With the frame above this makes 1260 ms, enough for both arcs to end. Wood: 1 is odd and 0
    // gives 85 x (0 + 1), so x + 85; 2 is even and 32767 gives 85 x 2, so y - 170. Hammer: 4 is
    // even and 16383 gives about 127.5 to the left; 7 and 0 give y + 85.
    FramesFor(1240);
    EXPECT_EQ(wood->GetPosition().x, origin.x + 85.0f);
    EXPECT_EQ(wood->GetPosition().y, origin.y - 170.0f);
    EXPECT_FLOAT_EQ(hammer->GetPosition().x, origin.x - (16383.0f / 32767.0f + 1.0f) * 85.0f);
    EXPECT_EQ(hammer->GetPosition().y, origin.y + 85.0f);
    EXPECT_EQ(m_Draws, 10) << "one wait each, drawn when the arcs end";
    for (const game::CDroppedItem* item : Dropped())
    {
        const float dx = std::fabs(item->GetPosition().x - origin.x);
        const float dy = std::fabs(item->GetPosition().y - origin.y);
        EXPECT_TRUE(dx >= 85.0f && dx <= 170.0f && dy >= 85.0f && dy <= 170.0f);
    }

    // Waiting: nothing credited, everything in transit.
    FramesFor(1900);
    EXPECT_TRUE(m_Flights.empty());
    EXPECT_EQ(Own("wood"), 30);
    EXPECT_EQ(m_Drops->GetAmountInFlight("wood"), 5);
    EXPECT_EQ(m_Drops->GetAmountInFlight("hammer"), 1);

    // The wood waits 2000 ms, then flies from where it lies to "wood_for_drop".
    FloatVector woodAtCredit{-1, -1};
    game::CFundsHolder::Instance()->GetFundsChanged().Connect(
        [&]
        {
            // Runs inside the credit, when the icon must still be in the flying list. The negative
            // x marks the position as not yet taken, so later changes of the funds leave it alone.
            if (woodAtCredit.x < 0 && Own("wood") == 35)
                woodAtCredit = FlyingIcon("wood")->GetPosition();
        });
    FramesFor(200);
    // By now only the wood has left: its draw of 0 means a wait of 2000 ms, while the hammer's
    // 32767 means 3000 ms. The item moves from the dropped to the flying list, and its amount
    // stays in flight throughout.
    ASSERT_EQ(m_Flights.size(), 1u);
    EXPECT_EQ(m_Flights[0].name, "wood");
    EXPECT_FLOAT_EQ(m_Flights[0].point.x, origin.x + 85.0f) << "corner + half the icon: the item's centre";
    EXPECT_FLOAT_EQ(m_Flights[0].point.y, origin.y - 170.0f);
    EXPECT_EQ(Dropped().size(), 1u);
    EXPECT_EQ(Own("wood"), 30) << "not before arrival";
    EXPECT_EQ(m_Drops->GetAmountInFlight("wood"), 5);

    FramesFor(720);
    EXPECT_EQ(Own("wood"), 35);
    EXPECT_EQ(woodAtCredit.x, 300.0f);
    EXPECT_EQ(woodAtCredit.y, 10.0f);
    EXPECT_EQ(m_Drops->GetAmountInFlight("wood"), 0);
    EXPECT_EQ(OwnArtefact("hammer"), 2);

    // The hammer waited 3000 ms and goes to the collection button.
    FramesFor(1100);
    ASSERT_EQ(m_Flights.size(), 2u);
    EXPECT_EQ(m_Flights[1].name, "hammer");
    FramesFor(720);
    EXPECT_EQ(OwnArtefact("hammer"), 3);
    EXPECT_TRUE(m_Drops->DroppedItems().empty());
    EXPECT_TRUE(m_Drops->FlyingItems().empty());
}

// Unscripted, the draws are the C library's, whose range here is far wider than the 0 to 32767 the
// throws and waits are scaled for: an item still lands within reach and flies within three seconds.
TEST_F(DropManager, WithTheLibrarysOwnDrawsAnItemLandsWithinReachAndFliesWithinThreeSeconds)
{
    game::SetDropRandomSource(nullptr);
    std::srand(7);
    const FloatVector origin{400.0f, 500.0f};
    for (int i = 0; i < 64; ++i)
    {
        const int draw = game::DropRandom();
        EXPECT_TRUE(draw >= 0 && draw <= game::kDropRandomMax) << draw;
    }
    m_Drops->DropFund(origin, WoodAndHammer());
    m_Drops->ThrowAll();
    FramesFor(1240);
    for (const game::CDroppedItem* item : Dropped())
    {
        const float dx = std::fabs(item->GetPosition().x - origin.x);
        const float dy = std::fabs(item->GetPosition().y - origin.y);
        EXPECT_TRUE(dx >= 85.0f && dx <= 170.0f && dy >= 85.0f && dy <= 170.0f) << dx << " " << dy;
    }
    // Covers the longest wait, 3000 ms, with 100 ms to spare for whole frames.
    FramesFor(3100);
    EXPECT_TRUE(Dropped().empty()) << "every item left the ground to fly";
}

TEST_F(DropManager, ATapStartsTheFlightAtOnceFromWhereTheItemIsAndASecondTapDoesNothing)
{
    m_Script = {1, 1, 0, 0};
    m_Drops->Drop({400.0f, 500.0f}, CDropEntry(CGameResource("wood", 5), m_Drops.get()));
    m_Drops->ThrowAll();
    FramesFor(300); // mid-throw
    game::CDroppedItem* item = Dropped().at(0);
    const FloatVector there = item->GetPosition();
    ASSERT_NE(there.x, 400.0f);
    EXPECT_TRUE(item->OnClick({0, 0}));
    ASSERT_EQ(m_Flights.size(), 1u);
    EXPECT_FLOAT_EQ(m_Flights[0].point.x, there.x);
    EXPECT_FLOAT_EQ(m_Flights[0].point.y, there.y);
    EXPECT_TRUE(m_Drops->DroppedItems().empty());
    EXPECT_TRUE(item->OnClick({0, 0})) << "a second tap is taken and does nothing";
    // No frame has run since the first tap, so the item has left the manager's list but can still
    // receive a tap. Both routes must report it as taken without starting a second flight.
    EXPECT_TRUE(m_Drops->CollectAt({static_cast<int>(there.x), static_cast<int>(there.y)}));
    EXPECT_EQ(m_Flights.size(), 1u);
    FramesFor(800);
    EXPECT_EQ(Own("wood"), 35);
    // Goes past the moment the throw and its wait would have ended by themselves, at most 1260 +
    // 2000 ms as the empty script draws 0, to show that the timed start does not fly the item
    // again.
    FramesFor(3000);
    EXPECT_EQ(Own("wood"), 35) << "credited once";
}

TEST_F(DropManager, CollectAtTakesTheItemsWhoseIconCircleHoldsThePoint)
{
    m_Drops->Drop({400.0f, 500.0f}, CDropEntry(CGameResource("wood", 1), m_Drops.get()));
    m_Drops->Drop({1000.0f, 500.0f}, CDropEntry(CGameResource("wood", 2), m_Drops.get()));
    // The wood icon is 120 x 120: the circle's squared radius is 14400, so 119 px away still hits.
    m_Drops->CollectAt({400 + 119, 500});
    ASSERT_EQ(m_Flights.size(), 1u);
    EXPECT_EQ(Dropped().at(0)->m_Entry.GetCount(), 2);
    // 119 x 119 = 14161 is below 14400, but 120 x 120 equals it, so the comparison is strict. The
    // items lie 600 px apart, which keeps each tap out of the other's circle. They were never
    // thrown: a tap also works on an item still at its origin.
    m_Drops->CollectAt({1000 + 120, 500});
    EXPECT_EQ(m_Flights.size(), 1u) << "on the circle is outside";
}

TEST_F(DropManager, DropsAtTheScreenCentreLandUnderItInTheScene)
{
    // The view is the scene's offset on the screen and its zoom. A screen point maps back by
    // taking off the offset first and dividing by the zoom afterwards.
    m_Drops->SetSceneView({100, 50, 2.0f});
    m_Drops->DropFundAtScreenCentre(WoodAndHammer());
    ASSERT_EQ(Dropped().size(), 2u);
    for (const game::CDroppedItem* item : Dropped())
    {
        EXPECT_EQ(item->m_Origin.x, 206.0f) << "(512 - 100) / 2";
        EXPECT_EQ(item->m_Origin.y, 167.0f) << "(384 - 50) / 2";
    }
}

TEST_F(DropManager, FinishAllRightAfterADropCreditsEverythingWithinTheCall)
{
    const size_t hudWidgets = m_Window->GetChildren().size();
    m_Drops->DropFund({400.0f, 500.0f}, WoodAndHammer());
    m_Drops->ThrowAll();
    // No frame runs between the drop and this call, so the items are still queued for the scene
    // and have no arc, wait or flight behind them. FinishAll has to credit without any help from
    // updates.
    m_Drops->FinishAll();
    EXPECT_EQ(Own("wood"), 35);
    EXPECT_EQ(OwnArtefact("hammer"), 3);
    EXPECT_EQ(m_Drops->GetAmountInFlight("wood"), 0);
    EXPECT_TRUE(m_Drops->DroppedItems().empty());
    EXPECT_TRUE(m_Drops->FlyingItems().empty());
    // 5000 ms exceeds a whole road of at most 1260 + 3000 + 720 = 4980 ms, so a leftover timer
    // would have fired by then.
    FramesFor(5000);
    EXPECT_EQ(Own("wood"), 35) << "nothing is credited twice";
    EXPECT_EQ(OwnArtefact("hammer"), 3);
    EXPECT_EQ(m_Window->GetChildren().size(), hudWidgets) << "the icons leave the window";
}

TEST_F(DropManager, BatchesFinishedTogetherSignalOnceEachInListOrder)
{
    std::vector<uintptr_t> finished;
    m_Drops->batchFinished.Connect([&](uintptr_t tag) { finished.push_back(tag); });
    const uintptr_t a = reinterpret_cast<uintptr_t>(&finished);
    const uintptr_t b = a + 8;
    const uintptr_t c = a + 16;
    // The tag goes in first: a drop takes the last tag in the list, as the final check on c shows.
    m_Drops->m_BatchTags.push_back(a);
    m_Drops->Drop({100.0f, 100.0f}, CDropEntry(CGameResource("wood", 1), m_Drops.get()));
    m_Drops->m_BatchTags.push_back(b);
    m_Drops->Drop({100.0f, 100.0f}, CDropEntry(CGameResource("wood", 2), m_Drops.get()));
    m_Drops->FinishAll();
    m_Drops->m_BatchTags.push_back(c);
    m_Drops->Drop({100.0f, 100.0f}, CDropEntry(CGameResource("wood", 3), m_Drops.get()));
    // c joined after FinishAll, so its item is still on the ground. The call looks for tags that
    // no item carries any more, signals a and then b, and takes them off the list; running it
    // again must stay silent.
    m_Drops->RemoveFinishedBatches();
    EXPECT_EQ(finished, (std::vector<uintptr_t>{a, b}));
    EXPECT_EQ(m_Drops->m_BatchTags, std::vector<uintptr_t>{c}) << "a tag still carried stays";
    m_Drops->RemoveFinishedBatches();
    EXPECT_EQ(finished.size(), 2u);
    EXPECT_EQ(Dropped().at(0)->m_BatchTag, c);
}

TEST_F(DropManager, AFlightIntoAWindowClosesItOnArrivalAndCreditsNothing)
{
    struct Host : game::CWindow
    {
        explicit Host(const char* name)
        {
            ob::core::CSettingsGroup element;
            element.AddAttribute(ob::ShortString("id"), name);
            ReadTemplate(element, ob::core::CSettingsGroup::s_Empty);
            SetSize(400.0f, 300.0f);
        }
    };
    auto owner = ob::misc::MakeRef<Host>("owner");
    auto payment = ob::misc::MakeRef<Host>("payment");
    owner->ShowModal(payment);
    payment->SetPosition(100.0f, 50.0f);
    // The first two arguments are the landing area in window coordinates. The icon becomes a child
    // of the window, so its start, the counter at (300, 10) on the screen, has to be converted:
    // with the window at (100, 50) that is (200, -40).
    m_Drops->FlyIntoWindow({40.0f, 60.0f}, {20.0f, 20.0f},
                           CDropEntry(CGameResource("wood", 5), m_Drops.get()), payment.get());
    ASSERT_EQ(m_Drops->FlyingItems().size(), 1u);
    game::CCollectedItem* icon = m_Drops->FlyingItems().front().get();
    EXPECT_EQ(icon->GetParent(), payment.get());
    const FloatVector window = payment->GetAbsolutePosition(false);
    EXPECT_EQ(icon->GetPosition().x, 300.0f - window.x) << "from the wood counter, in the window";
    EXPECT_EQ(icon->GetPosition().y, 10.0f - window.y);
    FloatVector last;
    // Frame updates the HUD and not this window, so the loop sets the step and both clocks itself
    // and updates the owner's tree. At most 60 x 20 = 1200 ms pass; the loop ends early when the
    // owner has let its modal child go.
    for (int i = 0; i < 60 && owner->GetModalChild(); ++i)
    {
        m_Step = 20;
        At(m_Now + 20);
        owner->UpdateTree();
        if (!m_Drops->FlyingItems().empty())
            last = icon->GetPosition();
    }
    EXPECT_EQ(last.x, 40.0f);
    EXPECT_EQ(last.y, 60.0f);
    EXPECT_FALSE(owner->GetModalChild()) << "closed by its close effect";
    EXPECT_TRUE(m_Drops->FlyingItems().empty());
    EXPECT_EQ(Own("wood"), 30);
}

TEST_F(DropManager, FlightsOutOfAWindowCloseItOnceAndCreditNothing)
{
    struct Host : game::CWindow
    {
        explicit Host(const char* name)
        {
            ob::core::CSettingsGroup element;
            element.AddAttribute(ob::ShortString("id"), name);
            ReadTemplate(element, ob::core::CSettingsGroup::s_Empty);
            SetSize(400.0f, 300.0f);
        }
        void OnEvent(const char*, ob::gui::CBaseWidget*) override {}
    };
    auto owner = ob::misc::MakeRef<Host>("owner");
    auto start = ob::misc::MakeRef<Host>("start");
    owner->ShowModal(start);
    start->SetPosition(100.0f, 50.0f);
    int closedCount = 0;
    start->closed.Connect([&closedCount](int) { ++closedCount; });
    // The first argument is the amount that flies and replaces the entry's own count: 7 instead of
    // 5. Two flights leave one window, so the close at the end could be asked for twice, which the
    // counter on closed would show.
    m_Drops->FlyFromWindow(7, {40.0f, 60.0f}, {20.0f, 20.0f},
                           CDropEntry(CGameResource("wood", 5), m_Drops.get()), *start);
    m_Drops->FlyFromWindow(3, {80.0f, 60.0f}, {20.0f, 20.0f},
                           CDropEntry(CGameResource("wood", 5), m_Drops.get()), *start);
    ASSERT_EQ(m_Drops->FlyingItems().size(), 2u);
    game::CCollectedItem* icon = m_Drops->FlyingItems().front().get();
    EXPECT_EQ(icon->GetParent(), start.get());
    EXPECT_EQ(icon->GetPosition().x, 40.0f) << "from the area, in the window";
    EXPECT_EQ(icon->m_Entry.GetCount(), 7);
    const FloatVector window = start->GetAbsolutePosition(false);
    FloatVector last;
    start = nullptr; // only the owner holds it now, as a window does once it is open
    for (int i = 0; i < 80 && owner->GetModalChild(); ++i)
    {
        m_Step = 20;
        At(m_Now + 20);
        owner->UpdateTree();
        if (!m_Drops->FlyingItems().empty())
            last = icon->GetPosition();
    }
    EXPECT_EQ(last.x, 300.0f - window.x) << "to the wood counter";
    EXPECT_EQ(last.y, 10.0f - window.y);
    EXPECT_FALSE(owner->GetModalChild()) << "closed by its close effect";
    EXPECT_EQ(closedCount, 1);
    EXPECT_TRUE(m_Drops->FlyingItems().empty());
    EXPECT_EQ(Own("wood"), 30) << "the price was paid before it flew";
}

TEST_F(DropManager, AFlightStillOnItsWayLeavesWithItsWindow)
{
    auto start = ob::misc::MakeRef<game::CWindow>();
    m_Drops->FlyFromWindow(5, {0.0f, 0.0f}, {20.0f, 20.0f},
                           CDropEntry(CGameResource("wood", 5), m_Drops.get()), *start);
    ASSERT_EQ(m_Drops->FlyingItems().size(), 1u);
    // The window has no owner, so the test holds the only reference to it. Letting go destroys the
    // window and its icon, and the manager's list must lose the entry by itself.
    start = nullptr;
    EXPECT_TRUE(m_Drops->FlyingItems().empty());
    m_Drops->RemoveFinishedBatches();
    EXPECT_EQ(Own("wood"), 30);
}

TEST_F(DropManager, AManagerThatGoesTakesItsIconsOffEveryWindow)
{
    auto payment = ob::misc::MakeRef<game::CWindow>();
    m_Drops->FlyIntoWindow({40.0f, 60.0f}, {20.0f, 20.0f},
                           CDropEntry(CGameResource("wood", 5), m_Drops.get()), payment.get());
    // A counted reference keeps the icon alive past the manager, so its flags can still be read.
    // The cast picks it out among the window's other children.
    ob::gui::WidgetPtr icon;
    for (const ob::gui::WidgetPtr& child : payment->GetChildren())
        if (dynamic_cast<game::CCollectedItem*>(child.get()) != nullptr)
            icon = child;
    ASSERT_TRUE(icon);
    m_Drops.reset();
    EXPECT_TRUE(icon->HasFlags(ob::gui::kWidgetPendingRemoval));
    EXPECT_EQ(Own("wood"), 30);
}

TEST_F(DropManager, AnItemKeepsItsScreenSizeAtEveryZoom)
{
    graphics_test::RecordingHost host;
    os::RecordingRenderDevice device;
    ob::graphics::CD3D9Context& context = ob::graphics::CD3D9Context::Instance();
    context.SetBackend(&device);
    auto renderer = std::make_unique<ob::graphics::CRenderer>(context);
    renderer->SetHost(&host);
    renderer->SetSourceSize(200, 100);

    m_Drops->Drop({50.0f, 40.0f}, CDropEntry(CGameResource("wood", 1), m_Drops.get()));
    game::CDroppedItem* item = Dropped().at(0);
    std::vector<float> widths;
    // The zoom reaches the item twice: through the manager's view and through the transform on the
    // stack. Only if the item draws itself smaller by the same factor do both widths agree, half
    // the size at zoom 2.
    for (float zoom : {1.0f, 2.0f})
    {
        m_Drops->SetSceneView({0, 0, zoom});
        ASSERT_TRUE(renderer->BeginFrame());
        device.ClearRecord();
        ob::misc::FloatMatrix view; // the scene view's zoom
        view.m00 = zoom;
        view.m11 = zoom;
        renderer->PushTransform();
        renderer->StateStack().MultiplyTransform(view);
        item->DrawImpl(*renderer);
        renderer->PopTransform();
        // Draws are batched, so they reach the recorder only with the flush.
        renderer->Device().Flush();
        // Starting from reversed extremes lets the first vertex set both ends. If nothing was
        // drawn, low stays above high and the assertion stops the test.
        float low = 1e9f;
        float high = -1e9f;
        for (const auto& draw : device.m_Draws)
            for (const auto& v : draw.vertices)
            {
                low = std::min(low, v.x);
                high = std::max(high, v.x);
            }
        ASSERT_LT(low, high);
        widths.push_back(high - low);
    }
    EXPECT_NEAR(widths[0], widths[1], 0.01f);
    // The renderer goes while its device still exists; then the shared context forgets the device,
    // which is a local of this test.
    renderer.reset();
    context.SetBackend(nullptr);
}

TEST_F(DropManager, ASceneWithoutThePrototypeCreditsAtOnce)
{
    LoadLevel(RewardsLevelBytes(false));
    // Loading replaced the level, so the manager has to be given the new scene before it is used
    // again. Without a prototype there is nothing to copy, and each of the two entries logs its
    // own line and is credited on the spot.
    m_Drops->SetScene(m_Scene);
    m_Drops->DropFund({10.0f, 10.0f}, WoodAndHammer());
    EXPECT_EQ(Own("wood"), 35);
    EXPECT_EQ(OwnArtefact("hammer"), 3);
    EXPECT_TRUE(m_Drops->DroppedItems().empty());
    EXPECT_EQ(m_Log.Count("has no \"dropped_fund_item\""), 2u);
}

TEST_F(DropManager, AnEntryWithoutAnElementFliesToTheCornerAndCreditsNothing)
{
    CDropEntry empty;
    EXPECT_EQ(empty.GetName().View(), "");
    EXPECT_EQ(empty.GetImage().View(), "");
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_EQ(empty.GetTargetPosition().x, 0.0f);
    m_Drops->Drop({10.0f, 10.0f}, empty);
    m_Drops->FinishAll();
    EXPECT_EQ(Own("wood"), 30);
    EXPECT_TRUE(m_Drops->FlyingItems().empty());
}

TEST_F(DropManager, QuittingCreditsTheFlightsOfEveryScreenBeforeTheSave)
{
    // The map's drop is still flying behind an open event screen with one of its own.
    auto eventWindow = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString("event"), 0, 0u);
    AddTarget(*eventWindow, "star_for_drop", 10, 10, 20, 20);
    game::CDropManager eventDrops;
    eventDrops.SetScene(m_Scene);
    eventDrops.SetWindow(eventWindow.get());
    m_Rewards.events->screen = eventWindow.get();
    m_Rewards.events->screenManager = &eventDrops;
    m_Rewards.StartEvent();

    m_Drops->DropFund({400.0f, 500.0f}, WoodAndHammer());
    m_Drops->ThrowAll();
    FramesFor(1300);
    eventDrops.Drop({100.0f, 100.0f}, CDropEntry(CGameResource("eventscore", 7)));
    EXPECT_EQ(eventDrops.DroppedItems().size(), 1u) << "an entry without a manager goes to the event screen";

    // Reaches every live manager, not just the map's. It must come before Save, or the saved wood
    // would be 30 instead of 35. The event score goes to the journal once, followed by one screen
    // refresh.
    game::CDropManager::FinishAllManagers();
    game::CFundsHolder::Instance()->Save(m_State);
    EXPECT_EQ(m_State.GetResourceState(economy_test::S("wood")).m_Quantity.Get(), 35);
    EXPECT_EQ(m_Rewards.journal.lines, (std::vector<std::string>{"event_score 7", "event_screen_refresh"}));
    eventDrops.RemoveFinishedBatches();
}

TEST_F(DropManager, AnEntryWithoutAManagerTakesTheFrontScreensOne)
{
    game::CDropManager friendDrops;
    game::CDropManager eventDrops;
    auto eventScreen = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString("event"), 0, 0u);
    const CGameResource wood("wood", 1);
    // Which manager an entry without one takes depends on what is open: the map's by default, the
    // friend's while a visit is shown, and the event screen's ahead of both.
    EXPECT_EQ(CDropEntry(wood).GetManager(), m_Drops.get());
    m_Rewards.map->visitShown = true;
    m_Rewards.map->friendManager = &friendDrops;
    EXPECT_EQ(CDropEntry(wood).GetManager(), &friendDrops);
    m_Rewards.events->screen = eventScreen.get();
    m_Rewards.events->screenManager = &eventDrops;
    EXPECT_EQ(CDropEntry(wood).GetManager(), &eventDrops);

    // A manager that is gone is never used.
    auto gone = std::make_unique<game::CDropManager>();
    // An entry given a manager remembers it. Once that one is destroyed the answer is null, not a
    // dangling pointer and not the event screen's manager, and the target falls back to x = 0.
    const CDropEntry orphan(wood, gone.get());
    gone.reset();
    EXPECT_EQ(orphan.GetManager(), nullptr);
    EXPECT_EQ(orphan.GetTargetPosition().x, 0.0f);
}

} // namespace
} // namespace rewards_test

namespace rewards_test
{
namespace
{

TEST_F(DropManager, TheGameRegistersTheDroppedItemType)
{
    // Empties the shared registry so that the factory found can only come from
    // ProvideRewardsCreators, and again at the end so that nothing is left for other tests.
    game::CGameCreators::Instance().Clear();
    game::ProvideRewardsCreators();
    const game::GameObjectFactory factory = game::CGameCreators::Instance().MapObject("DroppedItem");
    ASSERT_NE(factory, nullptr);
    std::unique_ptr<qe::CSceneObject> made(factory(m_Scene));
    EXPECT_NE(dynamic_cast<game::CDroppedItem*>(made.get()), nullptr);
    game::CGameCreators::Instance().Clear();
}

} // namespace
} // namespace rewards_test
