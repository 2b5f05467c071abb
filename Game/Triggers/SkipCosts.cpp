/*
 * Keeps one table of skip prices for the whole run, loaded from XML at the first Get unless Set
 * has supplied one. Entries are gathered from the settings tree into a flat list, and look-ups
 * walk it from the front, so the earliest match wins. Set and Reset destroy the current table, and
 * with it every reference from Get and every entry pointer taken from it.
 */
#include "Game/Triggers/SkipCosts.h"

#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"

#include <boost/lexical_cast.hpp>

#include <cmath>
#include <memory>

namespace game
{
namespace
{

std::unique_ptr<CSkipCosts>& RunTable()
{
    static std::unique_ptr<CSkipCosts> table;
    return table;
}

// An absent attribute gives none, an empty one gives 0, and "12.5" gives 12.5. Text such as "12
// gems" is logged and gives none, as if the attribute were absent.
std::optional<float> ReadPrice(const ob::core::CSettingsGroup& element, const char* key)
{
    const ob::core::SettingsAttribute* attribute = element.FindAttribute(ob::ShortString(key));
    if (attribute == nullptr)
        return std::nullopt;
    const std::string& text = attribute->Value();
    if (text.empty())
        return 0.0f;
    float value = 0.0f;
    // The conversion accepts "nan" and "inf", hence the separate finite check.
    if (!boost::conversion::try_lexical_convert(text, value) || !std::isfinite(value))
    {
        ob::diag::CLog::Instance().Write(
            "game", 2, "skip_costs: '%s' of a \"skip\" entry is not a number: '%s'", key, text.c_str());
        return std::nullopt;
    }
    return value;
}

void Collect(const ob::core::CSettingsGroup& group, std::vector<SkipCostEntry>& out)
{
    for (const ob::core::SettingsGroupPtr& child : group.GetChildren())
    {
        if (child->GetName().View() == "skip")
            out.push_back({child->GetFixedString(ob::ShortString("type")),
                           child->GetFixedString(ob::ShortString("id")), ReadPrice(*child, "price"),
                           ReadPrice(*child, "discount")});
        // Runs for every child, so "skip" elements are found at any depth, each parent ahead of
        // its descendants.
        Collect(*child, out);
    }
}

} // namespace

const CSkipCosts& CSkipCosts::Get()
{
    std::unique_ptr<CSkipCosts>& table = RunTable();
    if (!table)
    {
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        if (document->LoadXml(ob::fs::CPath::FromUtf8(kSkipCostsPath)))
            table = std::make_unique<CSkipCosts>(Read(*document));
        else
        {
            ob::diag::CLog::Instance().Write(
                "game", 2, "'%s' not loaded: no condition can be skipped for gems", kSkipCostsPath);
            // An empty table is stored after a failed load, so the file is not tried and logged
            // again at each Get.
            table = std::make_unique<CSkipCosts>();
        }
    }
    return *table;
}

void CSkipCosts::Set(CSkipCosts costs)
{
    RunTable() = std::make_unique<CSkipCosts>(std::move(costs));
}

void CSkipCosts::Reset()
{
    RunTable().reset();
}

CSkipCosts CSkipCosts::Read(const ob::core::CSettingsGroup& document)
{
    CSkipCosts costs;
    Collect(document, costs.m_Entries);
    return costs;
}

const SkipCostEntry* CSkipCosts::FindType(const ob::ShortString& type) const
{
    for (const SkipCostEntry& entry : m_Entries)
        if (entry.type == type)
            return &entry;
    return nullptr;
}

const SkipCostEntry* CSkipCosts::FindId(const ob::ShortString& id) const
{
    // Entries without an id are passed over, so an empty id finds nothing.
    for (const SkipCostEntry& entry : m_Entries)
        if (!entry.id.Empty() && entry.id == id)
            return &entry;
    return nullptr;
}

} // namespace game
