/*
 * Drives a house from its saved record: the level, the state, the full flag, the held product and
 * one start time. LoadConfig binds the record and reads the level table, and must run before the
 * rest has anything to work on. Update then compares the clock with the start time and moves the
 * house from building to work and from work to idle, while OnClick sends a tap to collection, the
 * house widget or the upgrade window. Changes of state pass through SetState, which stores the
 * value and switches the visible child objects. Windows and visit requests answer later through
 * callbacks, which test m_Alive before they touch the house.
 */
#include "Game/Map/CHouse.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Map/CMap.h"
#include "Game/Map/COccupier.h"
#include "Game/Map/CProgressBar.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/MapVisit.h"
#include "Game/Services/RewardsMap.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CMapState.h"
#include "Game/Windows/Rewards/CDropManager.h"

#include "engine/TextConv.h"
#include "engine/core/CSettingsGroup.h"
#include "qe/CScene.h"

#include <algorithm>
#include <map>

namespace game
{

namespace
{

// Indexed by HouseState, so the order must match the enum. The first two name a child directly;
// the others are prefixes completed with a level, as in "work_02".
constexpr const char* kStateNames[] = {"disabled", "enabled", "building", "work", "idle"};
constexpr int kStateChildLevels = 4;
constexpr float kLevelIndicatorBelow = 170.0f;

// GetIcon returns a reference, so the empty result needs an object that outlives the call.
const ob::ShortString& EmptyIcon()
{
    static const ob::ShortString empty;
    return empty;
}

} // namespace

CHouse::CHouse(qe::CScene* scene) : Building(scene)
{
    // Level 0 is the house before it is built. With this record in place the current level can be
    // looked up before a configuration is loaded, and GetLevelCount() is 1.
    m_Levels[0] = CHouseLevel();
}

// The record pointers, the indicator and the friend-visit flags take their defaults, so a copy
// reads as level 0 and disabled until its own LoadConfig runs.
CHouse::CHouse(const CHouse& other)
    : Building(other), m_Levels(other.m_Levels), m_Product(other.m_Product), m_BoostIcon(other.m_BoostIcon)
{
}

CHouse::~CHouse() = default;

void CHouse::LoadConfig(const ob::ShortString& name, CBuildingState* state,
                        const ob::core::CSettingsGroup& houseElement)
{
    // Set before LoadLevels, which reads the level states through it. A state of another kind
    // gives null; the getters then report level 0, kDisabled and not full.
    m_HouseState = dynamic_cast<CHouseState*>(state);
    BindState(name, state);

    const ob::ShortString type = houseElement.GetFixedString(ob::ShortString("type"));
    const CMapBase* map = CMapBase::FindByScene(m_Scene);
    // Without a map or a type name the static empty group stands in, so the reference stays valid
    // and the reads below need no special case.
    const ob::core::CSettingsGroup& typeElement = map != nullptr && !type.Empty()
                                                      ? map->FindBuildingConfig("HouseTypes", type)
                                                      : ob::core::CSettingsGroup::s_Empty;
    LoadLevels(typeElement);
    // The house's own trigger replaces the type's; both stay with the trigger manager.
    LoadUnlockTrigger(houseElement);

    if (m_Scene != nullptr)
    {
        m_LevelIndicator = dynamic_cast<CHouseLevelIndicator*>(
            m_Scene->CloneObject(ob::ShortString("house_level_indicator")));
        if (m_LevelIndicator != nullptr)
        {
            const ob::misc::FloatVector center = GetObjectCenter(*this);
            // Adds 170 to the centre's y: a centre of (400, 300) puts the indicator at (400, 470).
            m_LevelIndicator->Place({center.x, center.y + kLevelIndicatorBelow});
            m_Scene->InsertObject(m_LevelIndicator,
                                  m_Scene->FindObject(ob::ShortString("house_progressbar_layer")), false);
            m_LevelIndicator->m_Title = GetTitle();
            // The indicator keeps its own copy of the level, which is why StartUpgrade has to
            // write it again.
            m_LevelIndicator->m_Level = GetLevel();
            HideSceneObject(m_LevelIndicator);
        }
    }
    m_GreenArrow = FindChild(ob::ShortString("green_arrow"));
    // Needs m_Product, so it has to come after LoadLevels.
    m_Bubble.Init(*this, m_Product.c_str(), m_OnFriendsMap);

    if (GetHouseState() == kWork)
        ShowBar(true);
    else
        ShowBar(false);
    if (m_OnFriendsMap)
        SetState(GetHouseState());
}

void CHouse::LoadLevels(const ob::core::CSettingsGroup& typeElement)
{
    m_Product = typeElement.GetFixedString(ob::ShortString("product"));
    m_BoostIcon = typeElement.GetFixedString(ob::ShortString("boost_icon"));
    // The level table is built together with the saved level states. Without a record the table
    // keeps the level 0 entry from the constructor.
    if (m_HouseState != nullptr)
    {
        LevelReadReport report{"properties/map/HouseTypes.xml"};
        m_Levels = LoadHouseLevels(typeElement, m_HouseState->m_LevelStates, GetName().c_str(), &report);
    }
    LoadCommonConfig(typeElement);
}

// Gives write access to the current level's requirements inside m_Levels, not to a copy, so
// changes made through the pointer stay in the table.
CFundRates* CHouse::GetRequirementsTarget()
{
    const auto it = m_Levels.find(GetLevel());
    return it != m_Levels.end() ? &it->second.m_Requirements : nullptr;
}

const CFundRates* CHouse::GetRequirements() const
{
    const CHouseLevel* level = CurrentLevel();
    return level != nullptr ? &level->m_Requirements : nullptr;
}

int CHouse::GetLevel() const
{
    return m_HouseState != nullptr ? m_HouseState->m_Level.Get() : 0;
}

int CHouse::GetHouseState() const
{
    return m_HouseState != nullptr ? static_cast<int>(m_HouseState->m_State.Get()) : kDisabled;
}

bool CHouse::IsFull() const
{
    return m_HouseState != nullptr && m_HouseState->m_IsFull.Get();
}

const CHouseLevel* CHouse::GetLevelRecord(int level) const
{
    // Uses find, since operator[] would add an empty record for an unknown level and so raise
    // GetLevelCount().
    const auto it = m_Levels.find(level);
    return it != m_Levels.end() ? &it->second : nullptr;
}

int CHouse::GetProductionValue() const
{
    const CHouseLevel* level = CurrentLevel();
    return level != nullptr ? level->m_Value : 0;
}

// Stores the state, then leaves visible just the child that fits both state and level: kWork at
// level 2 shows "work_02" and hides "disabled", "enabled", "work_01", "idle_02" and the rest. The
// level is read here, so after a level change the picture is stale until SetState runs again.
void CHouse::SetState(int state)
{
    if (m_HouseState != nullptr)
        m_HouseState->m_State.Set(static_cast<HouseStateValue>(state));
    const int level = GetLevel();
    for (int key = kDisabled; key <= kIdle; ++key)
    {
        // The disabled and enabled pictures are the same for every level and carry no number.
        if (key <= kEnabled)
        {
            qe::CSceneObject* child = FindChild(ob::ShortString(kStateNames[key]));
            if (child != nullptr)
                key == state ? ShowSceneObject(child) : HideSceneObject(child);
            continue;
        }
        for (int digit = 1; digit <= kStateChildLevels; ++digit)
        {
            const std::string name = std::string(kStateNames[key]) + "_0" + std::to_string(digit);
            qe::CSceneObject* child = FindChild(ob::ShortString(name.c_str()));
            if (child == nullptr)
                continue;
            if (key == state && digit == level)
                ShowSceneObject(child);
            else
                HideSceneObject(child);
        }
    }
}

void CHouse::ShowWorking(bool working)
{
    Building::ShowWorking(working);
    const bool enabled = m_State != nullptr && m_State->m_Enabled.Get();
    // Switching work off falls back to a resting state. Switching it on starts a cycle just for an
    // enabled house that is not full; any other state is applied again as it stands, so a running
    // cycle or build keeps its start time.
    if (!working)
        SetState(enabled ? kEnabled : kDisabled);
    else if (GetHouseState() == kEnabled && !IsFull())
        StartWork();
    else
        SetState(GetHouseState());
}

void CHouse::ShowEnabled(bool disabled)
{
    Building::ShowEnabled(disabled);
    const bool enabled = m_State != nullptr && m_State->m_Enabled.Get();
    // Takes the result from the saved flag, not from the argument. The maximum lifts a disabled
    // house to kEnabled (0 becomes 1) but keeps a more advanced state, so a working house (3)
    // stays at work.
    SetState(enabled ? std::max(GetHouseState(), static_cast<int>(kEnabled)) : kDisabled);
}

const ob::ShortString& CHouse::GetIcon() const
{
    const CHouseLevel* next = GetLevelRecord(GetLevel() + 1);
    return next != nullptr ? next->m_Icon : EmptyIcon();
}

int CHouse::GetProductionTime() const
{
    if (m_OnFriendsMap)
    {
        // A friend's house has a cycle just while it is helped during a running visit. The visit
        // gives seconds, the rest of the class counts in milliseconds.
        const auto visit = Service<IMapVisit>();
        return m_Helped && visit->IsVisitInProgress() ? visit->GetProductionSeconds() * 1000 : 0;
    }
    const CHouseLevel* level = CurrentLevel();
    if (level == nullptr)
        return 0;
    if (m_Occupier == nullptr)
        return level->m_Time;
    // Whole milliseconds: the fine in per cent, exact in integers.
    const int64_t fined = static_cast<int64_t>(level->m_Time) * (100 + m_Occupier->GetProductFine()) / 100;
    // A 60000 ms level with a fine of 50 gives 60000 * 150 / 100 = 90000. The product is formed in
    // 64 bits because a long cycle would overflow an int before the division; the clamp then
    // brings the result back into int range.
    return static_cast<int>(std::clamp<int64_t>(fined, 0, INT32_MAX));
}

int CHouse::GetBuildTime() const
{
    const CHouseLevel* level = CurrentLevel();
    return level != nullptr ? level->m_BuildTime : 0;
}

float CHouse::GetProgress() const
{
    // The same start time serves builds and production, so the state decides which length it is
    // measured against. A length of 0 gives progress 0 and avoids the division.
    const int64_t total = GetHouseState() == kBuilding ? GetBuildTime() : GetProductionTime();
    if (total == 0 || m_State == nullptr)
        return 0.0f;
    const int64_t now = WallClockMs();
    int64_t elapsed = now - m_State->m_StartProgress.Get();
    // A helped house is timed from the end of the help, which is in seconds. With 20 s left of a
    // 60 s cycle this gives 60 - 20 = 40 s elapsed, a progress of about 0.67.
    if (m_OnFriendsMap && m_Helped)
        elapsed = now + total - 1000 * m_HelpEndSeconds;
    // The lower bound covers a clock set back behind the saved start; the upper one covers time
    // that ran on past the end.
    return std::clamp(static_cast<float>(elapsed) / static_cast<float>(total), 0.0f, 1.0f);
}

ob::WString CHouse::GetDescriptionText() const
{
    return BlockingDescription(2715);
}

CProgressBar* CHouse::Bar() const
{
    return dynamic_cast<CProgressBar*>(m_ProgressBar);
}

void CHouse::ShowBar(bool shown)
{
    if (m_ProgressBar == nullptr)
        return;
    if (!shown)
    {
        HideSceneObject(m_ProgressBar);
        return;
    }
    ShowSceneObject(m_ProgressBar);
    // The bar counts whole seconds, so a cycle of 1500 ms is shown as 1 s.
    if (CProgressBar* bar = Bar())
        bar->SetTotalTime(static_cast<float>(GetProductionTime() / 1000));
}

void CHouse::OnPanelShown()
{
    ShowSceneObject(m_LevelIndicator);
    ShowBar(false);
}

void CHouse::OnPanelHidden()
{
    HideSceneObject(m_LevelIndicator);
    ShowBar(GetHouseState() == kWork);
}

// Begins a new cycle now with nothing produced. It leaves the full flag alone: ShowWorking and
// FinishBuild test it before calling, and Collect clears it first.
void CHouse::StartWork()
{
    if (m_HouseState == nullptr)
        return;
    m_HouseState->m_StartProgress.Set(WallClockMs());
    m_HouseState->m_ProductValue.Set(0);
    SetState(kWork);
    ShowBar(true);
}

// Ends the cycle with the level's whole amount, not the last rounded-down value of UpdateProgress.
// The house then rests in kIdle until a collection or an upgrade clears the flag.
void CHouse::SetFull()
{
    if (m_HouseState == nullptr)
        return;
    m_HouseState->m_IsFull.Set(true);
    m_HouseState->m_ProductValue.Set(GetProductionValue());
    SetState(kIdle);
    ShowBar(false);
}

void CHouse::UpdateProgress()
{
    if (m_HouseState == nullptr)
        return;
    const float progress = GetProgress();
    // Recomputed from the clock on each call, not added up, so skipped frames lose nothing. The
    // fraction is cut off: a value of 10 at progress 0.37 holds 3.
    m_HouseState->m_ProductValue.Set(static_cast<int>(static_cast<float>(GetProductionValue()) * progress));
    if (CProgressBar* bar = Bar())
    {
        bar->SetTotalTime(static_cast<float>(GetProductionTime() / 1000));
        bar->SetValue(progress);
    }
}

// Called by Update once the build time has passed. StartUpgrade has already raised the level and
// cleared the full flag, so production normally starts here and the trigger receives the new
// level.
void CHouse::FinishBuild()
{
    Service<IMapFunds>()->EmitFundsChanged();
    if (IsFull())
        SetState(kIdle);
    else
        StartWork();
    HideSceneObject(m_LevelIndicator);
    ShowBar(GetHouseState() == kWork);
    Service<IMapTriggers>()->OnUpgradeHouseNamed(GetName().c_str(), m_ConfigId.c_str(), GetLevel());
}

// During this tutorial step Update holds back the product bubble of a working house and OnClick
// refuses an early collection, so the cycle stays there to be boosted.
bool CHouse::IsOnBoostStep() const
{
    const auto tutorial = Service<IMapTutorial>();
    return tutorial->IsRunning() && tutorial->GetCurrentStep() == "step_on_boost";
}

void CHouse::Update()
{
    Building::Update();
    m_Bubble.Update();
    if (m_HouseState == nullptr)
        return;
    const int state = GetHouseState();

    if (m_OnFriendsMap)
    {
        if (state == kWork)
            UpdateProgress();
        return;
    }

    // Decor mode hides the indicators and skips the timing below. No production time is lost,
    // because the elapsed time is taken from the saved start when Update next gets that far.
    if (Service<IMapScreen>()->IsDecorMode())
    {
        if (m_Bubble.HasAction())
            m_Bubble.Hide();
        if (m_Bubble.IsRed())
            m_Bubble.SetRed(false);
        HideSceneObject(m_GreenArrow);
        return;
    }

    // Bubbles; a dissolving bubble runs to its end first.
    if (!m_Bubble.IsShowing() && !m_Bubble.IsHiding())
    {
        // A working house offers its product once more than 3 per cent of the cycle is done, which
        // is after 3 s of a 100 s cycle. OnClick uses the same limit, so bubble and tap agree.
        if ((state == kWork && GetProgress() * 100.0f > 3.0f && !IsOnBoostStep()) ||
            (state == kIdle && IsFull()))
            m_Bubble.ShowProduct();
        const CHouseLevel* first = GetLevelRecord(1);
        // The tools bubble invites the first build. The count includes level 0, so more than 1
        // means there is a level to build.
        if (IsTriggerComplete() && !m_Bubble.IsShowing() && GetLevel() == 0 && IsAvailable() &&
            GetLevelCount() > 1 && first != nullptr && first->IsUnlocked())
            m_Bubble.ShowTools();
    }

    // Timing: a house without a product never advances.
    if (!m_Product.Empty())
    {
        // A start of 0 means no cycle has begun. Left as it is, the elapsed time would run from
        // 1970 and the cycle would end at once.
        if (m_HouseState->m_StartProgress.Get() == 0)
            m_HouseState->m_StartProgress.Set(WallClockMs());
        const int64_t elapsed = WallClockMs() - m_HouseState->m_StartProgress.Get();
        // This test must stay ahead of the build test. FinishBuild can start a new cycle, but
        // elapsed still holds the build's time: after a 60 s build, a 30 s cycle would count as
        // full immediately if the order were reversed.
        if (GetHouseState() == kWork && !IsFull() && elapsed > GetProductionTime())
            SetFull();
        if (GetHouseState() == kBuilding && elapsed > GetBuildTime())
            FinishBuild();
        // Reads the state again, since either step above may have changed it.
        if ((GetHouseState() == kWork && !IsFull()) || GetHouseState() == kBuilding)
            UpdateProgress();
    }

    if (m_GreenArrow != nullptr)
    {
        const int level = GetLevel();
        const CHouseLevel* next = GetLevelRecord(level + 1);
        // Levels count from 0: with four records, level 2 can be upgraded (3 < 4) and level 3
        // cannot. Level 0 is left out because the tools bubble covers the first build.
        const bool upgradable = level + 1 < GetLevelCount() && level != 0 && GetHouseState() != kBuilding &&
                                next != nullptr && next->IsUnlocked();
        if (m_GreenArrow->IsHidden() && upgradable)
            ShowSceneObject(m_GreenArrow);
        else if (!m_GreenArrow->IsHidden() && !upgradable)
            HideSceneObject(m_GreenArrow);
    }

    m_Bubble.SetRed(m_Occupier != nullptr);
}

bool CHouse::HitTest(const ob::misc::IntVector& point)
{
    // A visible bubble counts as part of the house, so a tap on it reaches OnClick even outside
    // the house's own outline.
    qe::CGroupObject* bubble = m_Bubble.GetGroup();
    if (bubble != nullptr && !bubble->IsHidden() && m_Bubble.IsShowing() && bubble->HitTest(point))
        return true;
    return qe::CGroupObject::HitTest(point);
}

int CHouse::GetCollectableAmount() const
{
    if (m_HouseState == nullptr || m_Product.Empty())
        return 0;
    CMapBase* map = CMapBase::FindByScene(m_Scene);
    const int capacity = map != nullptr ? map->GetResourceCapacity(m_Product.c_str()) : 0;
    const CFundsHolder* holder = CFundsHolder::Instance();
    const int owned = holder != nullptr ? holder->GetResource(m_Product).GetCount() : 0;
    CMap* current = CMap::Current();
    const CDropManager* drops = current != nullptr ? current->GetActiveDropManager() : nullptr;
    const int flying = drops != nullptr ? drops->GetAmountInFlight(m_Product.c_str()) : 0;
    // Product still flying is not yet in the holder, so it is taken off as well; otherwise quick
    // repeated taps could exceed the capacity. With capacity 100, 80 owned and 15 in flight there
    // is room for 5, so a house holding 10 gives 5. The lower bound covers a storage that is
    // already over its capacity.
    const int room = std::max(0, capacity - owned - flying);
    return std::min(room, m_HouseState->m_ProductValue.Get());
}

bool CHouse::OnClick(const ob::misc::IntVector& point)
{
    if (m_OnFriendsMap)
    {
        OnFriendClick();
        return true;
    }
    if (Service<IMapScreen>()->IsDecorMode())
        return true;

    // On the player's own map a tap is tried in this order: collect what is ready, open the widget
    // of a built house, offer the first build. The base class gets the tap afterwards in each of
    // these cases.
    const int state = GetHouseState();
    const bool enabled = m_State != nullptr && m_State->m_Enabled.Get();
    if (IsClusterOpen() && enabled && IsTriggerComplete() && state != kDisabled && state != kBuilding)
    {
        const int amount = GetCollectableAmount();
        if (IsFull() || (GetProgress() * 100.0f > 3.0f && state == kWork && !IsOnBoostStep()))
        {
            if (amount > 0)
                Collect();
            else
                ShowStorageFull();
        }
        else if (GetLevel() != 0)
            Service<IMapScreen>()->ShowHouseWidget(this);
        else if (const CHouseLevel* first = GetLevelRecord(1);
                 GetLevelCount() > 1 && first != nullptr && first->IsUnlocked())
            OpenUpgrade();
    }
    return Building::OnClick(point);
}

void CHouse::ShowStorageFull()
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    ob::WString product = holder != nullptr ? holder->GetResource(m_Product).GetTitle() : ob::WString();
    // Falls back to the product's identifier when no holder or no title is at hand, so the window
    // still names something.
    if (product.empty())
        product = ob::Utf8ToWide(m_Product.c_str());
    // The callback keeps a bare this and may run after the house is destroyed. The weak pointer
    // lets it notice that without keeping anything alive.
    std::weak_ptr<char> alive = m_Alive;
    Service<IMapScreen>()->ShowInfoWindow(m_NameId, GetIcon().c_str(), product, u"",
                                          [this, alive](int)
                                          {
                                              if (!alive.expired())
                                                  Service<IMapScreen>()->ShowHouseWidget(this);
                                          });
}

void CHouse::DropProduct(int amount)
{
    // Zero is accepted quietly, so OpenUpgrade can pass on an empty accumulation unchecked.
    if (amount <= 0 || m_Product.Empty())
        return;
    const CGameResource resource(m_Product, amount);
    CMap* current = CMap::Current();
    CDropManager* drops = current != nullptr ? current->GetActiveDropManager() : nullptr;
    if (drops == nullptr)
    {
        // No screen to drop on: the product is not lost.
        if (CFundsHolder* holder = CFundsHolder::Instance())
            holder->AddResource(resource);
        return;
    }
    drops->Drop(GetObjectCenter(*this), CDropEntry(resource, drops));
    drops->ThrowAll();
}

int CHouse::Collect()
{
    if (m_HouseState == nullptr)
        return 0;
    const int amount = GetCollectableAmount();
    if (amount == 0)
    {
        ShowStorageFull();
        return 0;
    }
    DropProduct(amount);
    // Read before StartWork, which sets the held product to 0; the comparison for a partial
    // collection needs the old amount.
    const int held = m_HouseState->m_ProductValue.Get();
    m_HouseState->m_IsFull.Set(false);
    const int state = GetHouseState();
    if (state == kIdle || state == kWork)
    {
        StartWork();
        const int total = GetProductionTime();
        const int value = GetProductionValue();
        if (amount < held && total != 0 && value > 0)
        {
            // The uncollected part of the cycle stays done.
            const float t = static_cast<float>(total);
            // A full house with value 10 and a 60000 ms cycle that gives up 4 keeps 60000 - 4 *
            // 60000 / 10 = 36000 ms. The start is moved back by that much, so progress stands at
            // 0.6 and the next update shows 6 held.
            const float left = t - static_cast<float>(amount) * t / static_cast<float>(value);
            m_HouseState->m_StartProgress.Set(WallClockMs() - static_cast<int64_t>(left));
        }
    }
    m_Bubble.Hide();
    return amount;
}

// An inactive house is skipped without a storage-full window, which Collect could open.
int CHouse::CollectIfActive()
{
    return m_State != nullptr && m_State->m_Active.Get() ? Collect() : 0;
}

int CHouse::GetAccumulatedProduct() const
{
    const int value = GetProductionValue();
    const int64_t total = GetProductionTime();
    if (value <= 0 || total == 0 || m_State == nullptr)
        return 0;
    const int64_t elapsed = std::max<int64_t>(0, WallClockMs() - m_State->m_StartProgress.Get());
    // Works from the clock, not from the stored product, and ignores storage room. A value of 10
    // after 45000 of 60000 ms gives 7; the minimum stops it at 10 however long the house has
    // waited. The factors are 64-bit, so long absences do not overflow.
    return static_cast<int>(std::min<int64_t>(value, value * elapsed / total));
}

int CHouse::GetBoostPrice() const
{
    const float progress = GetProgress();
    const CHouseLevel* level = CurrentLevel();
    const int cost = level != nullptr ? level->m_BoostCost : 0;
    // Rounds to the nearest crystal: a cost of 10 at progress 0.75 gives 2.5 + 0.5 = 3. At 0.96
    // the sum is 0.9 and is cut to 0, which the next step raises to 1 for a working house. A
    // finished cycle costs 0.
    int price = static_cast<int>((1.0f - progress) * static_cast<float>(cost) + 0.5f);
    if (progress != 1.0f && price == 0 && GetHouseState() == kWork)
        price = 1;
    return price;
}

void CHouse::Boost()
{
    const int price = GetBoostPrice();
    const auto screen = Service<IMapScreen>();
    if (Service<IMapFunds>()->GetGems() < price)
    {
        screen->ShowCrystalsBank();
        return;
    }
    // The confirmation window appears just when purchase proof is switched on and the intro quest
    // is complete; in other cases the boost is applied directly.
    if (!Service<IMapLocalSettings>()->IsProofPurchase() || !Service<IMapTutorial>()->IsIntroQuestComplete())
    {
        ApplyBoost(price);
        return;
    }
    std::weak_ptr<char> alive = m_Alive;
    // The price is captured when the window opens, so the player pays the amount shown even though
    // the cycle runs on meanwhile. Of the window's results, 2 alone applies the boost.
    screen->ShowPurchaseConfirm(price,
                                [this, alive, price](int result)
                                {
                                    if (!alive.expired() && result == 2)
                                        ApplyBoost(price);
                                });
}

void CHouse::FinishBoost()
{
    if (m_State != nullptr)
        m_State->m_StartProgress.Set(WallClockMs() - GetProductionTime());
    Service<IMapTriggers>()->OnBoostHouse(m_ConfigId.c_str(), GetName().c_str());
}

void CHouse::OpenUpgrade()
{
    const int level = GetLevel();
    // At the last level there is nothing to upgrade to, so the window is replaced by an
    // information display.
    if (level + 1 >= GetLevelCount())
    {
        ShowLockedInfo();
        return;
    }
    std::weak_ptr<char> alive = m_Alive;
    Service<IMapScreen>()->ShowUpgradeHouseWindow(this,
                                                  [this, alive](int result)
                                                  {
                                                      if (alive.expired() || result == 0)
                                                          return;
                                                      // Must come before StartUpgrade, which raises the
                                                      // level and resets the start time; the accumulated
                                                      // amount could not be worked out afterwards. At
                                                      // level 0 there is no production to hand over.
                                                      if (GetLevel() > 0)
                                                          DropProduct(GetAccumulatedProduct());
                                                      StartUpgrade();
                                                  });
}

void CHouse::StartUpgrade()
{
    if (m_HouseState == nullptr)
        return;
    const CHouseLevel* next = GetLevelRecord(GetLevel() + 1);
    if (next == nullptr)
        return;
    // Charges the requirements of the level being built, so the record is fetched while the level
    // still has its old value.
    PayRequirements(next->m_Requirements);
    m_HouseState->m_IsFull.Set(false);
    // The level rises when the build starts, not when it ends. GetBuildTime and the
    // "building_0<n>" picture both read the current level and so already refer to the new one.
    m_HouseState->m_Level.Set(GetLevel() + 1);
    if (m_LevelIndicator != nullptr)
        m_LevelIndicator->m_Level = GetLevel();
    // ShowWorking may begin a production cycle in an enabled house. The building state and the
    // start time are therefore set after it; in the reverse order the build could be overwritten
    // by that cycle.
    if (!m_State->m_Active.Get())
        ShowWorking(true);
    SetState(kBuilding);
    m_HouseState->m_StartProgress.Set(WallClockMs());
    HideSceneObject(m_LevelIndicator);
    ShowBar(false);
    m_Bubble.Hide();
    Service<IMapTriggers>()->OnStartUpgradeHouse(GetName().c_str(), GetLevel());
}

void CHouse::OpenOccupation()
{
    COccupier* occupier = m_Occupier;
    if (occupier == nullptr)
        return;
    const COccupierLevel* level = occupier->GetCurrentLevel();
    std::weak_ptr<char> alive = m_Alive;
    Service<IMapScreen>()->ShowOccupationWindow(
        occupier->GetTitle(), occupier->GetInfo(), level != nullptr ? level->m_Requirements : CFundRates(),
        [this, alive, occupier](int result)
        {
            // The window may stay open while the occupier changes. The captured pointer is
            // compared, not followed, so a release chosen for one occupier does not remove
            // another.
            if (!alive.expired() && result != 0 && m_Occupier == occupier)
                ReleaseOccupier();
        });
}

void CHouse::Unlock()
{
    if (m_Occupier != nullptr)
    {
        OpenOccupation();
        return;
    }
    Service<IMapScreen>()->ShowInfoWindow(m_NameId, GetIcon().c_str(), GetQuestDescription(), u"", {});
}

// ---- a friend's map

void CHouse::OnFriendClick()
{
    const bool enabled = m_State != nullptr && m_State->m_Enabled.Get();
    if (!IsClusterOpen() || !enabled)
        return;
    const auto visit = Service<IMapVisit>();
    const auto messages = Service<IMapMessageBox>();
    // These checks apply while a visit is running. A house already helped and a used-up allowance
    // of helps each answer with their own message and send no request.
    if (visit->IsVisitInProgress())
    {
        if (visit->IsHelpedByVisitor(GetName().c_str()))
        {
            messages->ShowMessageBox(nullptr, u"", u"$6118", 0, true);
            return;
        }
        if (visit->GetHelpsDone() >= visit->GetHelpsAllowed())
        {
            messages->ShowMessageBox(nullptr, u"", u"$6119", 0, true);
            return;
        }
    }
    const int state = GetHouseState();
    if (m_VisitorClicked || GetLevel() <= 0 || state == kDisabled || state == kBuilding ||
        !m_Bubble.IsShowing())
        return;
    // Set before the refresh, which then sees that inviting is over and hides the bubble. It also
    // blocks a second tap until the reply arrives.
    m_VisitorClicked = true;
    RefreshFriendAssignment();
    const void* window = visit->GetCurrentVisitWindow();
    std::weak_ptr<char> alive = m_Alive;
    visit->ClickLocation(
        GetName().c_str(),
        [this, alive, window](bool success, const std::vector<IMapVisit::Reward>& rewards)
        {
            // Adds up rewards of the same resource, so 5 and 3 of one kind become a single drop of
            // 8.
            std::map<std::string, int> merged;
            for (const IMapVisit::Reward& reward : rewards)
                merged[reward.m_Resource] += reward.m_Amount;
            const auto visitNow = Service<IMapVisit>();
            // The window is remembered by address and merely compared. A request made without a
            // window never matches, so its rewards take the direct route.
            const bool sameWindow = window != nullptr && visitNow->GetCurrentVisitWindow() == window;
            if (!alive.expired() && sameWindow)
            {
                // Cleared on failure too, so the bubble can come back and the player can try
                // again.
                m_VisitorClicked = false;
                RefreshFriendAssignment();
                // The return after the drop keeps the rewards from being granted twice. Without a
                // drop manager control runs on to the branch below, which credits them to the
                // holder.
                if (success)
                    if (CDropManager* drops = Service<IRewardsMap>()->GetFriendMapDropManager())
                    {
                        for (const auto& [name, amount] : merged)
                            drops->Drop(
                                GetObjectCenter(*this),
                                CDropEntry(CGameResource(ob::ShortString(name.c_str()), amount), drops));
                        drops->ThrowAll();
                        return;
                    }
            }
            if (success)
            {
                // The window that asked is gone: the rewards go straight to the player.
                if (CFundsHolder* holder = CFundsHolder::Instance())
                    for (const auto& [name, amount] : merged)
                        holder->AddResource(CGameResource(ob::ShortString(name.c_str()), amount));
                return;
            }
            // Runs even if the house is gone, as it uses no member. An error already on screen is
            // not covered by a second message.
            if (!visitNow->IsErrorShown())
                Service<IMapMessageBox>()->ShowMessageBox(nullptr, u"", u"$3874", 0, true);
        });
}

void CHouse::RefreshFriendAssignment()
{
    const auto visit = Service<IMapVisit>();
    const std::optional<int64_t> help = visit->FindHelpEnd(GetName().c_str());
    // Both help fields are updated before the state is chosen below, because StartWork sets the
    // bar's length through GetProductionTime, which reads m_Helped.
    m_Helped = help.has_value();
    m_HelpEndSeconds = help.value_or(0);
    const int state = GetHouseState();
    const int level = GetLevel();
    const bool canInvite = state >= kEnabled && level >= 1 && !m_Helped && !m_VisitorClicked &&
                           visit->GetHelpsDone() < visit->GetHelpsAllowed();
    // m_FriendBubbleShown remembers the last choice, so the bubble is shown or hidden just when
    // the answer changes and repeated refreshes do not restart it.
    if (m_FriendBubbleShown && !canInvite)
    {
        m_Bubble.Hide();
        m_FriendBubbleShown = false;
    }
    else if (!m_FriendBubbleShown && canInvite)
    {
        m_Bubble.ShowProduct();
        m_FriendBubbleShown = true;
    }
    // A disabled or unbuilt house keeps its state. Otherwise help decides the picture: a helped
    // house works and an unhelped one stands full. The state tests prevent each refresh from
    // starting the same phase again.
    if (state < kEnabled || level < 1)
        SetState(state);
    else if (m_Helped && state != kWork)
        StartWork();
    else if (!m_Helped && state != kIdle)
        SetFull();
}

} // namespace game
