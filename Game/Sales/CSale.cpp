/*
 * Runs one sale from its schedule entry to its end: it starts at once or when its trigger unlocks,
 * counts down its duration, shows itself and emits ended when the time is up. Activate sets this
 * going; Update, called repeatedly, moves the countdown and the blocking cooldown on and starts
 * the sale again after that cooldown. Start time, cooldown, completion and last showing are kept
 * in the CSaleState passed in, so a sale built again on it carries on from there. The in-app sale
 * also offers its product in the current bank.
 */
#include "Game/Sales/CSale.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Purchase/CBank.h"
#include "Game/Purchase/CPurchaseManager.h"
#include "Game/Sales/CSalesManager.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/PurchaseMapBank.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/State/Classes/CSalesManagerState.h"
#include "Game/State/Root/CGameState.h"
#include "Game/Triggers/CTrigger.h"
#include "Game/Triggers/CTriggerManager.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"

#include <algorithm>
#include <charconv>

namespace game
{

namespace
{

// Milliseconds with the part below a second cut off, so 12345 becomes 12000 and all times kept
// here are whole seconds.
int64_t Now()
{
    return IGameClock::FloorSeconds(WallClockMs()) * 1000;
}

// Prefers the state the funds holder works on over that of the game state; null when there is
// neither, which CheckFilters takes as a count of 0.
CFundsState* FundsState()
{
    if (CFundsHolder* holder = CFundsHolder::Instance();
        holder != nullptr && holder->GetFundsState() != nullptr)
        return holder->GetFundsState();
    CGameState* state = CGameState::Get();
    return state != nullptr ? &state->m_FundsState : nullptr;
}

} // namespace

// An absent attribute leaves value as it is, so the default of the caller stands, while an empty
// or malformed text sets it to 0. The whole text has to be a number that fits: +5 gives 5, but 5x
// and 3000000000 are logged and give 0.
void ReadSaleNumber(const ob::core::CSettingsGroup& element, const char* key, int32_t& value)
{
    const ob::core::SettingsAttribute* attribute = element.FindAttribute(ob::ShortString(key));
    if (attribute == nullptr)
        return;
    const std::string& text = attribute->Value();
    if (text.empty())
    {
        value = 0;
        return;
    }
    int32_t number = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars accepts a minus sign but no plus sign, so the plus is stepped over here.
    if (*begin == '+')
        ++begin;
    const auto [at, error] = std::from_chars(begin, end, number);
    if (error != std::errc() || at != end || begin == end)
    {
        ob::diag::CLog::Instance().Write(
            "game", 2, "sales.xml: sale \"%s\": \"%s\" is not a whole number: \"%s\"",
            element.GetAttributeValue(ob::ShortString("id")).c_str(), key, text.c_str());
        // For a text such as 5x from_chars has already stored the 5, so the partial result has to
        // be thrown away.
        number = 0;
    }
    value = number;
}

// The state is kept by pointer and has to outlive the sale. m_LastUpdate begins at the present
// time, so the first Update takes off the cooldown only what has passed since construction.
CSale::CSale(CSalesManager& manager, const CSaleScheduleState& schedule,
             const ob::core::CSettingsGroup& element, CSaleState& state)
    : m_Manager(&manager), m_State(&state), m_SaleId(schedule.m_Id.Get()), m_ScheduleId(schedule.m_Sid.Get()),
      m_ShowCooldown(schedule.m_Cdn.Get()), m_Duration(schedule.m_Dur.Get()), m_LastUpdate(Now())
{
    static const char* const kIcons[] = {"window_icon1", "window_icon2", "window_icon3"};
    for (int i = 0; i < 3; ++i)
        m_Icons[i] = element.GetFixedString(ob::ShortString(kIcons[i]));
    m_ButtonImage = element.GetFixedString(ob::ShortString("sale_button"));
    m_Title = element.GetAttributeWString(ob::ShortString("title"));
    m_Description = element.GetAttributeWString(ob::ShortString("descr"));
    m_Push = element.GetAttributeWString(ob::ShortString("push"));
    ReadSaleNumber(element, "price", m_Price);

    // Only the first child of the pack is read; without one the pack fields keep their defaults.
    const ob::core::CSettingsGroup* pack = element.FindGroup(ob::ShortString("sale_pack"));
    if (pack != nullptr && !pack->GetChildren().empty())
    {
        const ob::core::CSettingsGroup& first = *pack->GetChildren().front();
        m_PackType = first.GetFixedString(ob::ShortString("type"));
        ReadSaleNumber(first, "amount1", m_Amount1);
        ReadSaleNumber(first, "amount2", m_Amount2);
        ReadSaleNumber(first, "old_amount1", m_OldAmount1);
        ReadSaleNumber(first, "old_amount2", m_OldAmount2);
        ReadSaleNumber(first, "discount", m_Discount);
    }

    id = m_SaleId.c_str();
    resource = m_PackType.c_str();
    for (const auto& filter : schedule.m_Filter)
        m_Filters.push_back({filter->m_Id.Get().c_str(), filter->m_Val.Get(), filter->m_Comp.Get()});

    if (const ob::core::CSettingsGroup* trigger = element.FindGroup(ob::ShortString("trigger")))
    {
        m_Trigger = std::make_shared<CTrigger>(*trigger, state.m_Tr);
        // Nobody is connected to the new trigger yet, so an unlock found here is noticed later by
        // Activate through TriggerUnlocked and not through the signal.
        m_Trigger->CheckConditions();
        CTriggerManager::Instance().AddTrigger(m_Trigger);
    }
}

CSale::~CSale()
{
    // Undoes the registration made in the constructor.
    if (m_Trigger)
        CTriggerManager::Instance().RemoveTrigger(m_Trigger);
}

const ob::ShortString& CSale::GetWindowIcon(int index) const
{
    static const ob::ShortString kNone;
    // The index counts from 1, so 1 gives m_Icons[0], and 0 or 4 falls outside. kNone is static
    // because the result is returned by reference.
    return index >= 1 && index <= 3 ? m_Icons[index - 1] : kNone;
}

// Needs a trigger, which both callers check first.
bool CSale::TriggerUnlocked() const
{
    return m_Trigger->GetUnlockDone() == m_Trigger->GetUnlockConditions().size();
}

void CSale::Activate()
{
    if (!m_Trigger)
    {
        Start();
        return;
    }
    if (TriggerUnlocked())
    {
        // A trigger already complete keeps the sale from ever starting.
        if (m_Trigger->GetCompleteDone() != m_Trigger->GetCompleteConditions().size())
            Start();
        return;
    }
    // The callback captures this, and the shared trigger can outlast the sale. The weak copy of
    // m_Alive tells the callback whether the sale still exists before it is touched.
    const std::weak_ptr<int> alive = m_Alive;
    m_Trigger->unlocked.Connect(
        [this, alive](CTrigger*)
        {
            if (!alive.expired())
                Start();
        });
}

void CSale::Start()
{
    if (m_State->m_CTimer.Get() != 0)
        return;
    if (m_Manager != nullptr)
    {
        const int64_t blocking = m_Manager->GetBlockingCooldown(*this);
        if (blocking != 0)
        {
            // The blocking time becomes the cooldown of this sale. Update counts it down and calls
            // Start again, which asks the manager anew.
            m_State->m_CTimer.Set(blocking);
            return;
        }
    }
    const int64_t now = Now();
    // Only the first start is recorded, so a later one goes on with the time that is left: a
    // duration of 60000 begun 20000 ago leaves 40000.
    if (m_State->m_StartTime.Get() == 0)
        m_State->m_StartTime.Set(now);
    m_Countdown.Start(m_Duration - (now - m_State->m_StartTime.Get()));
    if (!m_CountdownConnected)
    {
        // Connected once: a sale started again after a cooldown ends once.
        m_CountdownConnected = true;
        m_Countdown.elapsed.Connect(this, [this] { End(); });
    }
    Show();
}

void CSale::End()
{
    if (m_Ended)
        return;
    // Set before the signal goes out, so a listener that leads back into End returns at once.
    m_Ended = true;
    m_State->m_Compl.Set(true);
    m_Countdown.Stop();
    ended.Emit(this);
}

void CSale::Update()
{
    // Goes first: if the countdown elapses in this call, End marks the sale complete and the check
    // below does not start it again.
    m_Countdown.Update();
    const int64_t now = Now();
    // A clock that was set back would give a negative time and lengthen the cooldown, so it counts
    // as 0.
    const int64_t elapsed = std::max<int64_t>(0, now - m_LastUpdate);
    m_LastUpdate = now;
    const int64_t ctimer = m_State->m_CTimer.Get();
    // Takes off no more than is left, so 3000 with 5000 elapsed ends at 0.
    m_State->m_CTimer.Set(ctimer - std::min(elapsed, ctimer));
    // Brings a sale back after the cooldown set in Start; a running countdown means that it has
    // already started.
    if (m_State->m_CTimer.Get() == 0 && !m_State->m_Compl.Get() && !m_Countdown.IsRunning() && IsAvailable())
        Start();
}

// With a trigger the sale is available from the unlocking of that trigger until its completion.
bool CSale::IsAvailable() const
{
    if (m_State->m_CTimer.Get() != 0 || m_State->m_Compl.Get())
        return false;
    if (!m_Trigger)
        return true;
    return TriggerUnlocked() && !m_Trigger->IsComplete();
}

// A cooldown of 0 switches the wait off. Shown at 10000 with a cooldown of 5000, the sale is still
// waiting at 14000 and free at 15000.
bool CSale::IsInShowCooldown() const
{
    return m_ShowCooldown != 0 && Now() < m_State->m_LastShown.Get() + m_ShowCooldown;
}

void CSale::MarkShown()
{
    m_State->m_LastShown.Set(Now());
}

// The first filter with a known resource and comparison decides, and those after it are not looked
// at. Filters of another kind are skipped, and if none is left the sale passes. Both bounds
// include the value itself.
bool CSale::CheckFilters() const
{
    static constexpr std::string_view kPurchased = "purchased_";
    CFundsState* funds = nullptr;
    for (const SaleFilter& filter : m_Filters)
    {
        const size_t at = filter.subject.find(kPurchased);
        if (at == std::string::npos)
            continue;
        // Takes what follows the marker wherever it stands, so a subject of x_purchased_wood gives
        // wood.
        const std::string resource = filter.subject.substr(at + kPurchased.size());
        if (resource != "food" && resource != "wood" && resource != "gold")
            continue;
        if (filter.comparison != kSaleCompareEqual && filter.comparison != kSaleCompareLess &&
            filter.comparison != kSaleCompareMore)
            continue;
        if (funds == nullptr)
            funds = FundsState();
        const int32_t count =
            funds != nullptr ? funds->GetResourceState(ob::ShortString(resource.c_str())).m_Purchased.Get()
                             : 0;
        switch (filter.comparison)
        {
        case kSaleCompareEqual:
            return count == filter.value;
        case kSaleCompareLess:
            return count <= filter.value;
        default:
            return count >= filter.value;
        }
    }
    return true;
}

CInappSale::CInappSale(CSalesManager& manager, const CSaleScheduleState& schedule,
                       const ob::core::CSettingsGroup& element, CSaleState& state)
    : CSale(manager, schedule, element, state)
{
    m_ProductId = element.GetAttributeString(ob::ShortString("purchase_id"));
    // Every pack type other than crystal goes to the energy group, a missing one included.
    m_BankGroup = GetPackType().View() == "crystal" ? "sale_crystals" : "sale_energy";
    // The option carries both amounts as one sum, so 100 and 20 are offered as 120. Without a
    // current bank no option is added and the sale is still built.
    if (const std::shared_ptr<CBank> bank = Service<IPurchaseMapBank>()->CurrentBank())
        bank->AddOption(CBankOption(GetSaleId().c_str(), m_BankGroup, m_ProductId,
                                    GetAmount1() + GetAmount2(), std::string(), GetPrice()));
    if (!m_ProductId.empty())
        if (const purchase::PurchaseItemPtr item =
                purchase::CPurchaseManager::Instance().CreateItem(m_ProductId, purchase::PropertyMap()))
            item->Set("purchaseId", m_ProductId);
}

// Called by Start as its last step, so the countdown is already set when the manager gets the
// sale; without a manager nothing is shown.
void CInappSale::Show()
{
    if (CSalesManager* manager = Manager())
        manager->ShowSale(this);
}

} // namespace game
