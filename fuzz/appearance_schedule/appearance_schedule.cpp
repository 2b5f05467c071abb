// The chest and decor schedule files: every entry read has dates that read back as schedule dates,
// the entries are sorted by start, and ids and the other names fit the engine string.

#include "Game/Schedules/CAppearanceScheduler.h"
#include "engine/core/CSettingsGroup.h"
#include "fuzz/FuzzCheck.h"
#include "os/calendar.h"

#include <ctime>
#include <vector>

namespace
{

void CheckEntries(const std::vector<std::unique_ptr<game::ScheduleEntry>>& entries)
{
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const game::ScheduleEntry& entry = *entries[i];
        FUZZ_CHECK(entry.m_Id.Length() < entry.m_Id.Capacity());
        if (i > 0)
            FUZZ_CHECK(entries[i - 1]->m_Start <= entry.m_Start);
        // A date that was read writes back to a text that reads as the same instant.
        for (const int64_t t : {entry.m_Start, entry.m_End})
        {
            std::tm utc{};
            FUZZ_CHECK(os::UtcCalendarTime(t - game::kScheduleZoneSeconds, utc));
            char text[64];
            FUZZ_CHECK(std::strftime(text, sizeof text, game::kScheduleTimeFormat, &utc) > 0);
            int64_t back = 0;
            if (utc.tm_year >= -1900 + 1000 && utc.tm_year <= 9999 - 1900)
            {
                FUZZ_CHECK(game::ParseScheduleTime(text, back));
                FUZZ_CHECK(back == t);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<char> bytes(data, data + size);
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    if (!document->ReadXml(bytes.data(), bytes.size()))
        return 0;
    const auto chests = game::ReadScheduleEntries(*document, "fuzz", "fuzz", &game::MakeChestScheduleEntry);
    CheckEntries(chests);
    for (const auto& entry : chests)
        for (const auto& booster : static_cast<const game::ChestScheduleEntry&>(*entry).m_Boosters)
            FUZZ_CHECK(booster.Length() < booster.Capacity());
    const auto decors = game::ReadScheduleEntries(*document, "fuzz", "fuzz", &game::MakeDecorScheduleEntry);
    CheckEntries(decors);
    FUZZ_CHECK(decors.size() == chests.size());
    return 0;
}
