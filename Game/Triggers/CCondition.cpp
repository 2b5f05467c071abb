/*
 * Reads a condition from its settings element, moves its progress and prices the skipping of what
 * is left. Progress and the complete flag live in a ConditionState, first one of the condition's
 * own and, after SetState, the saved one. Events enter through ApplyEvent, which completes, adds
 * or sets. Each path to completion writes the state before it emits, so listeners that count
 * finished conditions see the new result.
 */
#include "Game/Triggers/CCondition.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/TriggerTutorialSink.h"
#include "Game/State/Classes/CTriggerState.h"
#include "Game/Triggers/SkipCosts.h"

#include "engine/Saturating.h"
#include "engine/WideFormat.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"
#include "engine/res/CStringsFactory.h"

#include <boost/lexical_cast.hpp>

#include <cmath>
#include <limits>

namespace game
{
namespace
{

// A description is formatted into a text of at most this many characters.
constexpr size_t kDescriptionLimit = 2047;

ob::WString Localize(const ob::WString& text)
{
    // Without a strings factory the text is shown as it stands.
    ob::res::CStringsFactory* strings = ob::res::CStringsFactory::Instance();
    return strings != nullptr ? strings->Localize(text) : text;
}

} // namespace

std::optional<int32_t> ReadConditionInt(const ob::core::CSettingsGroup& element, const char* key)
{
    const ob::core::SettingsAttribute* attribute = element.FindAttribute(ob::ShortString(key));
    if (attribute == nullptr)
        return std::nullopt;
    const std::string& text = attribute->Value();
    if (text.empty())
        return 0;
    int32_t value = 0;
    // The whole text must convert: "12a" and "3000000000", which is beyond 32 bits, both fail. The
    // constructor then keeps the default amount of 1, while an empty text gives an amount of 0.
    if (!boost::conversion::try_lexical_convert(text, value))
    {
        ob::diag::CLog::Instance().Write(
            "game", 2, "condition '%s' of type '%s': '%s' is not a whole number: '%s'",
            element.GetAttributeValue(ob::ShortString("id")).c_str(),
            element.GetAttributeValue(ob::ShortString("type")).c_str(), key, text.c_str());
        return std::nullopt;
    }
    return value;
}

ob::ShortString JoinIds(std::string_view first, std::string_view second)
{
    std::string joined(first);
    joined.append(second);
    return ob::ShortString(std::string_view(joined));
}

int32_t ComputeSkipPrice(int64_t missing, float price, float discount)
{
    // Written as a negation so that a NaN price also counts as no price.
    if (!(price > 0.0f))
        return 0;
    // With 3 missing, price 2.5 and discount 50 this is 0.5 x 7.5 = 3.75, which is cut to 3. A
    // discount above 100 or nothing missing falls to the minimum of 1.
    const float p = (1.0f - discount * 0.01f) * (static_cast<float>(missing) * price);
    // NaN and anything below 1 give the minimum; the cast below is only made inside the range.
    if (!(p >= 1.0f))
        return 1;
    if (p >= 2147483520.0f) // the largest float below 2^31
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(p);
}

CCondition::CCondition(const ob::core::CSettingsGroup& element)
    : m_OwnState(std::make_unique<ConditionState>(nullptr, ob::ShortString()))
{
    // m_State must point at a state from the start, since the getters use it without a null check.
    m_State = m_OwnState.get();
    m_Id = element.GetFixedString(ob::ShortString("id"));
    m_Type = element.GetFixedString(ob::ShortString("type"));
    if (const std::optional<int32_t> amount = ReadConditionInt(element, "amount"))
        m_Amount = *amount;
    m_Collect = element.GetBool(ob::ShortString("collect"));
    m_Inventory = element.GetBool(ob::ShortString("inv"));

    const ob::WString subdescription = element.GetAttributeWString(ob::ShortString("subdescr"));
    const ob::WString description = element.GetAttributeWString(ob::ShortString("descr"));
    if (!subdescription.empty())
    {
        // A data text used as a format: typed, "%n" stores nothing, a directive without its
        // argument prints nothing.
        const ob::WString format = Localize(description);
        m_Description = ob::FormatPlaceholders(kDescriptionLimit, format.c_str(), Localize(subdescription));
    }
    else
        m_Description = description;

    // A type without an entry, or an entry without a price, keeps price 0 and so cannot be skipped
    // for gems.
    if (const SkipCostEntry* entry = CSkipCosts::Get().FindType(m_Type))
    {
        if (entry->price)
            m_SkipPrice = *entry->price;
        if (entry->discount)
            m_Discount = *entry->discount;
    }
}

// Defined here because the header only declares ConditionState, and unique_ptr needs the full type
// to delete it.
CCondition::~CCondition() = default;

void CCondition::SetState(ConditionState* state)
{
    if (state == nullptr)
        return;
    // Progress made in the condition's own state is dropped, not carried over to the bound one.
    m_State = state;
    m_OwnState.reset();
}

int32_t CCondition::GetProgress() const
{
    return m_State->m_Val.Get();
}

ob::WString CCondition::GetDescription() const
{
    return m_Description;
}

bool CCondition::IsComplete() const
{
    return m_State->m_Compl.Get();
}

int32_t CCondition::GetBaseSkipPrice() const
{
    if (IsComplete() || !(m_SkipPrice > 0.0f) || Service<ITriggerTutorialSink>()->IsActive())
        return 0;
    // Subtracted in 64 bits: SetProgress can store a negative value, and 2147483647 - (-1) does
    // not fit in 32.
    return ComputeSkipPrice(int64_t(m_Amount) - GetProgress(), m_SkipPrice, m_Discount);
}

int32_t CCondition::GetSkipPrice() const
{
    return GetBaseSkipPrice();
}

void CCondition::AddProgressSteps(int32_t n)
{
    if (n <= 0 || IsComplete())
        return;
    // The sum stops at the 32-bit limit instead of overflowing. With amount 5 and progress 3,
    // adding 4 stores 7 and emits changed; Complete then sets 5 and emits changed again before
    // completed.
    m_State->m_Val.Set(ob::SaturatingAdd(GetProgress(), n));
    changed.Emit(this);
    if (GetProgress() >= m_Amount)
        Complete();
}

void CCondition::AddProgress(int32_t n)
{
    AddProgressSteps(n);
}

void CCondition::AddSpentArtefacts(int32_t n)
{
    AddProgressSteps(n);
}

void CCondition::SetProgress(int32_t v)
{
    if (IsComplete())
        return;
    if (v >= m_Amount)
    {
        MarkComplete();
        changed.Emit(this);
        completed.Emit(this);
        return;
    }
    // Progress may also go down here, as v replaces the old value.
    m_State->m_Val.Set(v);
}

void CCondition::StoreProgress(int32_t v)
{
    // Neither checks the amount nor touches the complete flag, so reaching the amount this way
    // does not complete the condition.
    m_State->m_Val.Set(v);
}

void CCondition::MarkComplete()
{
    m_State->m_Val.Set(m_Amount);
    m_State->m_Compl.Set(true);
}

void CCondition::Complete()
{
    // Keeps completed from being emitted twice, also when another condition sharing the state has
    // finished it already.
    if (IsComplete())
        return;
    MarkComplete();
    changed.Emit(this);
    completed.Emit(this);
}

const CGameArtefact* CCondition::GetArtefact() const
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    return holder != nullptr ? holder->FindArtefact(m_Id) : nullptr;
}

void CCondition::ApplyEvent(ConditionEventKind kind, int32_t number)
{
    switch (kind)
    {
    case ConditionEventKind::String:
        Complete();
        break;
    case ConditionEventKind::Amount:
        // AddProgress and SetProgress are virtual, so a type can change how it takes these events;
        // Complete is the same for all types.
        AddProgress(number);
        break;
    case ConditionEventKind::Value:
        SetProgress(number);
        break;
    }
}

} // namespace game
