// A map configuration's "HogEntry" elements read by a hidden-object entry that stands on no map:
// every "Level" becomes the record of its id (a text that is no number reads 0), the rewards and
// prices are whatever the rate tables read, and the current level's record always exists.

#include "Game/Hog/Entry/CHogEntry.h"
#include "engine/core/CSettingsGroup.h"
#include "fuzz/FuzzCheck.h"

#include <charconv>
#include <cstring>
#include <string>
#include <vector>

namespace
{

int32_t LevelId(const ob::core::CSettingsGroup& element)
{
    const std::string& text = element.GetAttributeValue(ob::ShortString("id"));
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<char> text(data, data + size);
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    if (!document->ReadXml(text.data(), text.size()))
        return 0;
    for (const auto& element : document->GetChildren())
    {
        if (std::strcmp(element->GetName().c_str(), "HogEntry") != 0)
            continue;
        game::CHogEntry entry(nullptr);
        entry.LoadCommonConfig(*element);
        size_t levels = 0;
        for (const auto& child : element->GetChildren())
            if (std::strcmp(child->GetName().c_str(), "Level") == 0)
            {
                ++levels;
                FUZZ_CHECK(entry.GetLevelRecords().count(LevelId(*child)) == 1);
            }
        FUZZ_CHECK(entry.GetLevelRecords().size() <= levels);
        entry.GetLevelRequirements();
        FUZZ_CHECK(entry.GetLevelRecords().count(entry.GetCurrentLevel()) == 1);
    }
    return 0;
}
