/*
 * Reads the boosters from a document, runs them against the wall clock and applies the running
 * ones to hog prices. The manager shares out its boosters, and each refers back to it to emit the
 * common changed signal. Activation saves only the start time; the end is derived from it and the
 * duration, so a running booster can be restored from its state. Tick must be called regularly, as
 * it is what stops boosters whose end has passed. Without a funds state the boosters keep states
 * of their own until BindState supplies one.
 */
#include "Game/Map/CMapBoosters.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Map/Building.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/IEventsSchedule.h"
#include "Game/Services/MapBoosterServices.h"
#include "Game/Services/MapServicesList.h"
#include "Game/Services/ScheduleHost.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CFundsState.h"
#include "engine/WideFormat.h"
#include "engine/core/CSettingsGroup.h"

#include <cmath>

namespace game
{
namespace
{

constexpr size_t kDescriptionLimit = 1024;

// Gives 0 when the read leaves the value untouched.
int32_t ReadInt(const ob::core::CSettingsGroup& element, const char* key)
{
    int32_t value = 0;
    element.ReadIntAttribute(ob::ShortString(key), value);
    return value;
}

// Without a funds holder each amount counts as 0.
int32_t PlayerAmount(const char* resource)
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    return holder != nullptr ? holder->GetResource(ob::ShortString(resource)).GetCount() : 0;
}

} // namespace

// The match is exact and case-sensitive; any other text, the empty one included, becomes
// kMapBoosterOther.
int MapBoosterTypeFromText(std::string_view type)
{
    if (type == "hog_score")
        return kMapBoosterHogScore;
    if (type == "hog_cost")
        return kMapBoosterHogCost;
    if (type == "hog_x5")
        return kMapBoosterHogX5;
    if (type == "energy")
        return kMapBoosterEnergy;
    if (type == "adv_null_price")
        return kMapBoosterAdvNullPrice;
    return kMapBoosterOther;
}

// ---- CMapBooster

CMapBooster::CMapBooster(CMapBoosterManager& manager, const ob::core::CSettingsGroup& element)
    : m_Manager(manager)
{
    id = element.GetFixedString(ob::ShortString("id")).c_str();
    type = MapBoosterTypeFromText(element.GetAttributeValue(ob::ShortString("type")));
    m_Title = ReadInt(element, "title");
    m_Descr = ReadInt(element, "descr");
    m_Image = element.GetFixedString(ob::ShortString("image"));
    m_Banner = element.GetFixedString(ob::ShortString("banner"));
    m_Button = element.GetFixedString(ob::ShortString("button"));
    value = ReadInt(element, "value");
    m_Duration = ReadInt(element, "duration");
    // Binding comes last: the state is looked up by id, and BindState adds m_Duration to the saved
    // timer, so both must have been read.
    if (CFundsState* funds = manager.GetFundsState())
        BindState(funds->m_MapBoosters.GetBoosterState(ob::ShortString(id.c_str())));
    else
    {
        // The booster owns this state, so m_State stays valid for as long as the booster exists.
        m_OwnState = std::make_unique<CMapBoosterState>(nullptr, ob::ShortString());
        m_OwnState->m_Id.Set(ob::ShortString(id.c_str()));
        BindState(*m_OwnState);
    }
}

CMapBooster::~CMapBooster() = default;

// Takes the running flag and end time from the new state; nothing is copied over from the old one.
// A timer of 0 means stopped, so a saved start of 1000 with a duration of 3600 gives an end of
// 4600. No signal is sent from here; the manager's BindState sends one after all boosters are
// bound.
void CMapBooster::BindState(CMapBoosterState& state)
{
    m_State = &state;
    const int64_t timer = state.m_Timer.Get();
    active = timer != 0;
    m_End = active ? timer + m_Duration : 0;
}

// Starting does not use up a booster: the quantity is only required to be nonzero here, and Stop
// takes one off. A call on a running or unowned booster does nothing.
void CMapBooster::Activate()
{
    if (active || m_State->m_Quantity.Get() == 0)
        return;
    active = true;
    m_State->m_Timer.Set(WallClockSeconds());
    m_End = m_State->m_Timer.Get() + m_Duration;
    // Emitted once flag, timer and end agree, so listeners see a fully started booster.
    m_Manager.GetChanged().Emit();
    Service<IMapBoosterStatistics>()->SendBoosterUse(id);
}

// Ends the run and spends one booster. Listeners may get two signals: one with the lowered
// quantity while the booster still counts as active, and one when it has stopped.
void CMapBooster::Stop()
{
    if (!active)
        return;
    // The quantity may have been set to 0 during the run; the test keeps it from going negative.
    if (m_State->m_Quantity.Get() > 0)
    {
        m_State->m_Quantity.Set(m_State->m_Quantity.Get() - 1);
        m_Manager.GetChanged().Emit();
    }
    active = false;
    m_State->m_Timer.Set(0);
    m_End = 0;
    m_Manager.GetChanged().Emit();
}

// Builds a format string in which only "%i" stays live, then inserts value. For a text of "+%i%"
// and a value of 20 the format becomes "+%i%%" and the result "+20%".
ob::WString CMapBooster::GetDescription() const
{
    const ob::WString text = MapString(m_Descr);
    // Only "%i" is a placeholder here: every other '%' is doubled so that it prints as itself.
    ob::WString format;
    format.reserve(text.size() + 4);
    for (size_t i = 0; i < text.size(); ++i)
    {
        // The length test comes before the look at the next character, so a '%' at the very end is
        // doubled like any other.
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'i')
        {
            format += u"%i";
            ++i;
        }
        else if (text[i] == u'%')
            format += u"%%";
        else
            format += text[i];
    }
    return ob::FormatPlaceholders(kDescriptionLimit, format.c_str(), value);
}

// Negative amounts are ignored without a signal. A running booster is not stopped by a quantity of
// 0; it runs until its end.
void CMapBooster::SetQuantity(int32_t n)
{
    if (n < 0)
        return;
    m_State->m_Quantity.Set(n);
    m_Manager.GetChanged().Emit();
}

// The flag is kept in the booster only and is not written to its saved state.
void CMapBooster::SetButtonShown(bool shown)
{
    m_ButtonShown = shown;
    m_Manager.GetChanged().Emit();
}

int32_t CMapBooster::GetQuantity() const
{
    return m_State->m_Quantity.Get();
}

// Never negative. It can be 0 while the booster is still active, between its end and the Tick that
// stops it.
int64_t CMapBooster::GetRemaining() const
{
    return active ? std::max<int64_t>(0, m_End - WallClockSeconds()) : 0;
}

std::optional<ob::misc::FloatVector> CMapBooster::GetButtonPosition() const
{
    return Service<IMapServicesList>()->GetButtonPosition(this);
}

// ---- CMapBoosterNullPrice

CMapBoosterNullPrice::CMapBoosterNullPrice(CMapBoosterManager& manager,
                                           const ob::core::CSettingsGroup& element)
    : CMapBooster(manager, element)
{
    // The base constructor has already bound the quantity and timer; this second state holds the
    // chosen resource.
    if (CFundsState* funds = manager.GetFundsState())
        m_NullState = &funds->m_NullBooster;
    else
    {
        m_OwnNullState = std::make_unique<CMapBoosterNullPriceState>(nullptr, ob::ShortString());
        m_NullState = m_OwnNullState.get();
    }
}

CMapBoosterNullPrice::~CMapBoosterNullPrice() = default;

void CMapBoosterNullPrice::Activate()
{
    // The base may refuse to start, so the flag is compared before and after. A resource is chosen
    // only on a real start, and pressing again during a run does not change it.
    const bool wasActive = active;
    CMapBooster::Activate();
    if (!wasActive && active)
        ChooseResource();
}

// Picks the resource with the largest weighted amount. With 90 wood, 50 food and 20 gold the
// weights are 30, 25 and 20, so wood is chosen; with nothing owned all are 0 and gold, the last,
// wins.
void CMapBoosterNullPrice::ChooseResource()
{
    const std::pair<const char*, int32_t> candidates[] = {{"wood", PlayerAmount("wood") / 3},
                                                          {"food", PlayerAmount("food") / 2},
                                                          {"gold", PlayerAmount("gold")}};
    const auto* chosen = &candidates[0];
    for (const auto& candidate : candidates)
        if (candidate.second >= chosen->second) // the later wins a tie
            chosen = &candidate;
    m_NullState->m_Res.Set(ob::ShortString(chosen->first));
}

ob::ShortString CMapBoosterNullPrice::GetResource() const
{
    return m_NullState->m_Res.Get();
}

// ---- CMapBoosterEnergy

// The running event is asked to start again only when the booster did start or stop: its request
// tells the server whether the rounds are boosted, which must be so.
void CMapBoosterEnergy::Activate()
{
    const bool wasActive = active;
    CMapBooster::Activate();
    if (active && !wasActive)
        RestartEvent();
}

void CMapBoosterEnergy::Stop()
{
    // Remembered because the base call clears the flag, and stopping an idle booster must not
    // restart the event.
    const bool wasActive = active;
    CMapBooster::Stop();
    if (wasActive && !active)
        RestartEvent();
}

// Called after the flag has changed, so the request carries true on a start and false on a stop.
// Without a current event there is nothing to restart.
void CMapBoosterEnergy::RestartEvent()
{
    if (const std::shared_ptr<IGameEvent> event = Service<IEventsSchedule>()->GetCurrentEvent())
        Service<IMapBoosterEvents>()->RequestStart(*event, active);
}

// ---- CMapBoosterManager

CMapBoosterManager::CMapBoosterManager(CFundsState* funds) : m_Funds(funds)
{
    // If the document does not load, the manager simply has no boosters. The document can go when
    // the constructor ends, as the boosters copy their values out of it.
    const ob::core::SettingsGroupPtr document = ob::core::CSettingsGroup::MakeEmpty();
    if (document->LoadXml(ob::fs::CPath::FromUtf8(kMapBoostersPath)))
        Read(*document);
    ListenForActivation();
}

// m_Funds is set before Read, because the booster constructors ask the manager for the funds
// state.
CMapBoosterManager::CMapBoosterManager(const ob::core::CSettingsGroup& document, CFundsState* funds)
    : m_Funds(funds)
{
    Read(document);
    ListenForActivation();
}

// Null when there is no funds holder, or when its boosters are of some other implementation.
CMapBoosterManager* CMapBoosterManager::Current()
{
    CFundsHolder* funds = CFundsHolder::Instance();
    return funds != nullptr ? dynamic_cast<CMapBoosterManager*>(funds->GetMapBoosters().get()) : nullptr;
}

CMapBoosterManager::~CMapBoosterManager()
{
    // The manager's address is the key it was connected under, so the same pointer must be passed
    // here.
    Service<IScheduleHost>()->DisconnectActivation(this);
}

void CMapBoosterManager::ListenForActivation()
{
    // The callback holds a raw pointer to the manager. The weak token does not prolong its life,
    // but shows a late callback that the manager is gone before it is used.
    const std::weak_ptr<int> alive = m_Alive;
    Service<IScheduleHost>()->ConnectActivation(this,
                                                [this, alive](bool active)
                                                {
                                                    if (active && !alive.expired())
                                                        ShowHintArrows();
                                                });
}

// Points only at boosters the player owns and has not started.
void CMapBoosterManager::ShowHintArrows() const
{
    for (const std::shared_ptr<CMapBooster>& booster : m_Boosters)
        if (booster->GetQuantity() > 0 && !booster->active)
            Service<IMapServicesList>()->ShowButtonArrow(booster.get());
}

void CMapBoosterManager::Read(const ob::core::CSettingsGroup& document)
{
    const ob::core::CSettingsGroup* boosters = document.FindGroup(ob::ShortString("boosters"));
    if (boosters == nullptr)
        return;
    for (const auto& element : boosters->GetChildren())
    {
        if (element == nullptr)
            continue;
        // The id, not the type attribute, decides the class. An element of type "adv_null_price"
        // under another id becomes a plain CMapBooster.
        const std::string id = element->GetAttributeString(ob::ShortString("id"));
        if (id == kMapBoosterNullPriceId)
            m_Boosters.push_back(std::make_shared<CMapBoosterNullPrice>(*this, *element));
        else if (id == kMapBoosterEnergyId)
            m_Boosters.push_back(std::make_shared<CMapBoosterEnergy>(*this, *element));
        else
            m_Boosters.push_back(std::make_shared<CMapBooster>(*this, *element));
    }
}

// Moves the existing boosters to another funds state, which must then outlive their use of it. The
// one signal comes after the loop, so listeners do not meet a mix of old and new states.
void CMapBoosterManager::BindState(CFundsState& funds)
{
    m_Funds = &funds;
    for (const auto& booster : m_Boosters)
    {
        booster->BindState(funds.m_MapBoosters.GetBoosterState(ob::ShortString(booster->id.c_str())));
        if (auto* nullPrice = dynamic_cast<CMapBoosterNullPrice*>(booster.get()))
            nullPrice->BindNullState(funds.m_NullBooster);
    }
    m_Changed.Emit();
}

void CMapBoosterManager::Tick()
{
    // Read once, so all boosters are judged by the same moment. An end equal to now counts as
    // over: an end of 4600 stops at 4600, and one that passed while the game was closed stops at
    // the first Tick.
    const int64_t now = WallClockSeconds();
    // A copy: a changed-signal listener may change the list.
    const std::vector<std::shared_ptr<CMapBooster>> boosters = m_Boosters;
    for (const auto& booster : boosters)
        if (booster->active && booster->GetEnd() <= now)
            booster->Stop();
}

// With several running boosters of one kind, the first in document order is returned.
std::shared_ptr<CMapBooster> CMapBoosterManager::FindActive(int kind) const
{
    for (const auto& booster : m_Boosters)
        if (booster->active && booster->type == kind)
            return booster;
    return nullptr;
}

std::shared_ptr<CMapBooster> CMapBoosterManager::Find(std::string_view boosterId) const
{
    // A string_view need not end in a terminator, hence the copy before c_str. Both ids pass
    // through ShortString, as the state keys do.
    const ob::ShortString key(std::string(boosterId).c_str());
    for (const auto& booster : m_Boosters)
        if (ob::ShortString(booster->id.c_str()).Equals(key))
            return booster;
    return nullptr;
}

std::shared_ptr<const MapBoosterRecord> CMapBoosterManager::FindActiveByType(int kind) const
{
    return FindActive(kind);
}

std::shared_ptr<const MapBoosterRecord> CMapBoosterManager::FindBooster(std::string_view boosterId) const
{
    return Find(boosterId);
}

// The discount comes first, then all but one resource are set to zero. With a cost booster of
// value 25, a price of 10 wood and 7 food becomes 8 and 6; if the null-price booster keeps wood, 8
// and 0 remain. The price passed in is not changed.
CFundRates CMapBoosterManager::ApplyHogPriceBoosters(const CFundRates& price) const
{
    const std::shared_ptr<CMapBooster> cost = FindActive(kMapBoosterHogCost);
    const std::shared_ptr<CMapBooster> nullPrice = FindActive(kMapBoosterAdvNullPrice);
    if (!cost && !nullPrice)
        return price;

    ResourceList resources = price.GetBaseResources();
    if (cost)
    {
        // The value is a percentage off. Rounding up favours the higher price, so below 100 per
        // cent a positive count does not drop to 0.
        const float factor = 1.0f - static_cast<float>(cost->value) * 0.01f;
        for (CGameResource& resource : resources)
            resource.SetCount(
                static_cast<int32_t>(std::ceil(static_cast<float>(resource.GetCount()) * factor)));
    }
    // A null pointer fails the cast too, so this block is skipped when no such booster runs.
    if (auto* single = dynamic_cast<CMapBoosterNullPrice*>(nullPrice.get()))
    {
        // An active booster may have no resource yet, for example while its activation signal is
        // being sent, so the choice is made on demand and saved.
        if (single->GetResource().Empty())
            single->ChooseResource();
        const ob::ShortString kept = single->GetResource();
        for (CGameResource& resource : resources)
            if (!resource.GetName().Equals(kept))
                resource.SetCount(0);
    }
    // The new price is built from the base resources alone and holds them in its first rate.
    CFundRates result;
    for (const CGameResource& resource : resources)
        result.GetRates()[0].m_Resources.push_back(resource);
    return result;
}

// Without a funds holder the manager starts with no funds state, and the boosters use their own
// until BindState is called.
std::shared_ptr<IEconomyMapBoosters> CreateMapBoosterManager()
{
    CFundsHolder* holder = CFundsHolder::Instance();
    return std::make_shared<CMapBoosterManager>(holder != nullptr ? holder->GetFundsState() : nullptr);
}

} // namespace game
