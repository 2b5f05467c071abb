// The sales' outside data: a "get-sales" reply (JSON) and "sales.xml". The reply reader keeps every
// stored text within the engine string and only the two comparison codes; every "sale" element
// builds a sale whose pack is read without faults, and whose filters check without a funds state.

#include "BoundedJson/BoundedJson.h"
#include "Game/Sales/CSalesManager.h"
#include "Game/State/Classes/CSalesManagerState.h"
#include "engine/core/CSettingsGroup.h"
#include "fuzz/FuzzCheck.h"

#include <string>
#include <vector>

namespace
{

void VisitSales(game::CSalesManager& manager, const ob::core::CSettingsGroup& group,
                const game::CSaleScheduleState& schedule)
{
    for (const auto& child : group.GetChildren())
    {
        if (child->GetName().View() == "sale")
        {
            game::CSaleState state(nullptr, ob::ShortString());
            game::CSale sale(manager, schedule, *child, state);
            FUZZ_CHECK(sale.GetPackType().Length() < sale.GetPackType().Capacity());
            sale.CheckFilters();
        }
        VisitSales(manager, *child, schedule);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    game::CSalesManagerState state(nullptr, ob::ShortString("sales"));
    Json::Value reply;
    if (bounded_json::ReadJson(text, reply))
    {
        const bool read = game::ReadSalesSchedule(reply, state);
        FUZZ_CHECK(read || state.m_Sched.Empty());
        for (const auto& entry : state.m_Sched)
            for (const auto& filter : entry->m_Filter)
                FUZZ_CHECK(filter->m_Comp.Get() == 'l' || filter->m_Comp.Get() == 'e');
    }
    const std::vector<char> bytes(text.begin(), text.end());
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    if (!document->ReadXml(bytes.data(), bytes.size()))
        return 0;
    for (const auto& [type, cooldown] : game::ReadResourceCooldowns(*document))
        FUZZ_CHECK(cooldown % 1000 == 0);
    game::CSalesManager::Options options;
    options.state = &state;
    options.entryUrl = "http://0.0.0.0";
    options.resourceUrl = "http://0.0.0.0";
    options.requestAtOnce = false;
    game::CSalesManager manager(options);
    game::CSaleScheduleState schedule(nullptr, ob::ShortString());
    schedule.GetFilterState("purchased_wood").m_Comp.Set('l');
    VisitSales(manager, *document, schedule);
    return 0;
}
