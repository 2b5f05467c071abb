// Replay plans: a plan that builds gives records in time order that serialise to their count, the
// seed record first and only there, and a wheel record turns the wheel.

#include "fuzz/FuzzCheck.h"
#include "tools/replaygen/ReplayPlan.h"

#include <string>

// Takes the fuzz bytes as the text of a plan, builds it against two fixed in-memory files, and
// tests either the error text or the records and their serialised size.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Content comes from memory, so the result depends on the input alone; for other paths it
    // returns false, so a plan can also meet a file that cannot be read.
    const tools::replaygen::ContentReader read = [](const std::string& path, std::string& text)
    {
        if (path == "scene.xml")
            text =
                R"(<scene><objects><group id="a"><area id="area"><point offset="1 2"/><point offset="3 4"/>)"
                R"(</area></group></objects></scene>)";
        else if (path == "gui.xml")
            text = R"(<GUI><window id="w" width="100" height="80"><button id="b" abs_pos="true")"
                   R"( anchor="center,center" width="10" height="10"/></window></GUI>)";
        else
            return false;
        return true;
    };
    std::vector<tools::replaygen::Record> records;
    std::string error;
    if (!tools::replaygen::BuildReplay(std::string(reinterpret_cast<const char*>(data), size), read, records,
                                       error, "fuzzed"))
    {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(!records.empty() && records[0].kind == tools::replaygen::kSeedKind && records[0].time == 0);
    // Starts at 1 because each step looks back at records[i - 1]; the check above has already
    // ruled out an empty list.
    for (size_t i = 1; i < records.size(); ++i)
    {
        FUZZ_CHECK(records[i].time >= records[i - 1].time);
        FUZZ_CHECK(records[i].kind != tools::replaygen::kSeedKind);
        FUZZ_CHECK(records[i].kind != 4 || records[i].value != 0);
    }
    // Three records must give 8 + 16 * 3 = 56 bytes.
    FUZZ_CHECK(tools::replaygen::Serialise(records).size() == 8 + 16 * records.size());
    return 0;
}
