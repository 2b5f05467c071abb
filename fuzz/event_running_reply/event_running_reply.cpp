// What the running event reads of an event reply's "data": its resources (merged by name, premium
// energy counted twice), its event artefacts (positive counts, one per id), a reward fund (one
// artefact per id), the energy house and the hidden-object slots (the slot's scene name follows
// its id and number).

#include "BoundedJson/BoundedJson.h"
#include "Game/Events/EventData.h"
#include "Game/Events/Running/CGameEvent.h"
#include "Game/Events/Running/CStandardEvent.h"
#include "fuzz/FuzzCheck.h"

#include <set>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<char> bytes(data, data + size);
    Json::Value value;
    if (!bounded_json::ReadJson(bytes.data(), bytes.data() + bytes.size(), value))
        return 0;

    std::set<std::string> names;
    for (const game::CGameResource& resource : game::CGameEvent::ParseResources(value))
        FUZZ_CHECK(names.insert(resource.GetName().c_str()).second);
    const bool premium =
        game::ReadReplyInt(value.isObject() ? value["premiumResources"] : Json::Value(), "energy")
            .has_value();
    if (premium)
        FUZZ_CHECK(names.count("energypremium") == 1 && names.count("energy") == 1);

    const game::EventData description;
    std::set<std::string> ids;
    for (const game::CEventArtefact& artefact : game::ReadArtefacts(value, description).m_Artefacts)
    {
        FUZZ_CHECK(artefact.GetCount() > 0);
        FUZZ_CHECK(ids.insert(artefact.GetName().c_str()).second);
    }
    ids.clear();
    for (const game::CGameArtefact& artefact : game::ReadRewardFund(value).m_Artefacts)
        FUZZ_CHECK(ids.insert(artefact.GetName().c_str()).second);

    game::EventEnergyHouseData house;
    house.Read(value);
    FUZZ_CHECK(house.m_Stored == -1);

    if (value.isObject() && value["hogs"].isObject())
        for (const std::string& key : value["hogs"].getMemberNames())
        {
            const Json::Value& slot = value["hogs"][key];
            const std::optional<int32_t> number = game::ReadReplyInt(slot, "slot");
            if (!number || *number < 0 || *number > 3)
                continue;
            game::CEventHog hog(nullptr);
            hog.Update(key, slot, description, false);
            FUZZ_CHECK(hog.m_Slot == *number + 1);
            FUZZ_CHECK(hog.m_Name ==
                       game::ReadReplyText(slot, "id").value_or("") + "_" + std::to_string(*number + 1));
            FUZZ_CHECK(hog.GetSlotText() == std::to_string(*number));
        }
    return 0;
}
