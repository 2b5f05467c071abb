// The events schedule file ("schedule.xml"): whatever the document, the runs come out ascending by
// start, none ends before it starts, each names its package after its id and its event file inside
// the events folder.

#include "Game/Events/Running/CEventsSchedule.h"
#include "engine/core/CSettingsGroup.h"
#include "fuzz/FuzzCheck.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<char> bytes(data, data + size);
    const ob::core::SettingsGroupPtr document = ob::core::CSettingsGroup::MakeEmpty();
    if (!document->ReadXml(bytes.data(), bytes.size()) || document->GetFirstChild() == nullptr)
        return 0;
    // Every event file loads, named after the file, except those whose name asks for none.
    const auto load = [](const std::string& path) -> ob::core::SettingsGroupPtr
    {
        if (path.find("missing") != std::string::npos)
            return nullptr;
        const std::string text = "<standard_event name=\"" + std::to_string(path.size()) + "\"/>";
        ob::core::SettingsGroupPtr file = ob::core::CSettingsGroup::MakeEmpty();
        return file->ReadXml(text.data(), text.size()) ? file : nullptr;
    };
    const std::deque<game::EventScheduleEntry> entries =
        game::ReadEventSchedule(*document->GetFirstChild(), "/events", load);
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const game::EventScheduleEntry& entry = entries[i];
        FUZZ_CHECK(entry.m_Duration >= 0);
        FUZZ_CHECK(i == 0 || entries[i - 1].m_Start <= entry.m_Start);
        FUZZ_CHECK(entry.m_PackageName == "event_standard_" + entry.m_Id);
        FUZZ_CHECK(entry.m_EventFile.rfind("/events/", 0) == 0);
        FUZZ_CHECK(entry.m_EventFile.find("missing") == std::string::npos);
    }
    return 0;
}
