#pragma once
// The prices of skipping conditions, "properties/quests/skip_costs.xml": "skip" elements anywhere in
// the document (depth first, in document order) with "type", "id" (a resource id, for "get_resource"
// only), "price" (gems per missing unit) and "discount" (percent off). Read once per run, when the
// first condition is built; a missing file leaves every price 0 and is logged once.

#include "engine/ObString.h"

#include <optional>
#include <vector>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

inline constexpr char kSkipCostsPath[] = "properties/quests/skip_costs.xml";

struct SkipCostEntry
{
    ob::ShortString type;
    ob::ShortString id;
    // Absent, or present but no number: none. An empty text is 0.
    std::optional<float> price;
    std::optional<float> discount;
};

class CSkipCosts
{
public:
    // The run's table: read from kSkipCostsPath on first use.
    static const CSkipCosts& Get();
    // Replaces the run's table (tests); Reset makes the next Get read the file again.
    static void Set(CSkipCosts costs);
    static void Reset();

    static CSkipCosts Read(const ob::core::CSettingsGroup& document);

    // The first entry of that type, or of that id; null when none.
    const SkipCostEntry* FindType(const ob::ShortString& type) const;
    const SkipCostEntry* FindId(const ob::ShortString& id) const;
    const std::vector<SkipCostEntry>& Entries() const { return m_Entries; }

private:
    std::vector<SkipCostEntry> m_Entries;
};

} // namespace game
