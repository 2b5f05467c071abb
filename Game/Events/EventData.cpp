/*
 * Builds an EventData from a settings tree and answers lookups in it. ReadEventDescription reads
 * the plain texts itself and passes each child group to a reader that fills one container; a
 * reader given a null group leaves its container empty. The readers share nothing but the
 * EventData, and the only link between them is that ReadHogArtefacts copies from the definitions
 * ReadArtefactDefinitions stored. Lookups are linear scans or a map search, and the Find methods
 * return pointers into the containers.
 */
#include "Game/Events/EventData.h"

#include "engine/core/CSettingsGroup.h"

#include <algorithm>
#include <cstring>

namespace game
{

namespace
{

using ob::core::CSettingsGroup;

const CSettingsGroup* Group(const CSettingsGroup& parent, const char* name)
{
    return parent.FindGroup(ob::ShortString(name));
}

bool IsTag(const CSettingsGroup& element, const char* tag)
{
    return element.GetName().View() == tag;
}

// `fallback` doubles as the output: ReadEventInt overwrites it only when the attribute exists. An
// attribute that is present but empty therefore gives 0, not the fallback.
int32_t IntOr(const CSettingsGroup& element, const char* key, int32_t fallback)
{
    ReadEventInt(element, key, fallback);
    return fallback;
}

void ReadArtefactDefinitions(const CSettingsGroup* group, EventData& data)
{
    if (group == nullptr)
        return;
    for (const auto& child : group->GetChildren())
    {
        CEventArtefact artefact;
        artefact.Load(*child);
        // A later definition of an id replaces the earlier one.
        data.m_ArtefactDefinitions[child->GetAttributeString("id")] = artefact;
    }
}

// Every child of the group becomes a slot whatever its tag, while inside "rewards" only "Resource"
// elements count and others are skipped.
void ReadHogs(const CSettingsGroup* group, EventData& data)
{
    if (group == nullptr)
        return;
    data.m_Hogs.reserve(group->GetChildren().size());
    for (const auto& child : group->GetChildren())
    {
        EventHogData hog;
        hog.m_Id = child->GetFixedString("id");
        if (const CSettingsGroup* rewards = Group(*child, "rewards"))
            for (const auto& reward : rewards->GetChildren())
                if (IsTag(*reward, "Resource"))
                {
                    CGameResource resource;
                    resource.Load(*reward);
                    AddResource(hog.m_Rewards, resource);
                }
        data.m_Hogs.push_back(std::move(hog));
    }
}

// Each named artefact is copied from the definitions, so those must be loaded already. An id
// without a definition still adds a default artefact, and two drops with equal names end up as one
// entry with their counts summed.
void ReadHogArtefacts(const CSettingsGroup* group, EventData& data)
{
    if (group == nullptr)
        return;
    data.m_HogArtefacts.reserve(group->GetChildren().size());
    for (const auto& child : group->GetChildren())
    {
        EventHogArtefactsData entry;
        entry.m_Id = child->GetFixedString("id");
        for (const auto& named : child->GetChildren())
            entry.m_Artefacts.AddArtefact(data.MakeEventArtefact(named->GetAttributeString("id")));
        data.m_HogArtefacts.push_back(std::move(entry));
    }
}

void ReadCheckpoints(const CSettingsGroup* group, EventData& data)
{
    if (group == nullptr)
        return;
    data.m_Checkpoints.reserve(group->GetChildren().size());
    for (const auto& child : group->GetChildren())
    {
        EventCheckpointData checkpoint;
        checkpoint.m_Threshold = IntOr(*child, "id", 0);
        checkpoint.m_Rewards.Load(*child);
        data.m_Checkpoints.push_back(std::move(checkpoint));
    }
    // Checkpoints may stand in any order in the file. Thresholds 300, 100, 300 become 100, 300,
    // 300, and the stable sort keeps the first 300 ahead of the second.
    std::stable_sort(data.m_Checkpoints.begin(), data.m_Checkpoints.end(),
                     [](const EventCheckpointData& a, const EventCheckpointData& b)
                     { return a.m_Threshold < b.m_Threshold; });
}

void ReadRewards(const CSettingsGroup* group, EventData& data)
{
    if (group == nullptr)
        return;
    data.m_Rewards.reserve(group->GetChildren().size());
    for (const auto& child : group->GetChildren())
    {
        // Places are stored as read and in file order. A missing "end" stays 0 here; it neither
        // copies "start" nor means an open range, unlike the "to" of a fire range.
        EventRewardData reward;
        reward.m_Start = IntOr(*child, "start", 0);
        reward.m_End = IntOr(*child, "end", 0);
        reward.m_Reward.Load(*child);
        data.m_Rewards.push_back(std::move(reward));
    }
}

void ReadHogFires(const CSettingsGroup* group, EventData& data)
{
    if (group == nullptr)
        return;
    data.m_HogFires.reserve(group->GetChildren().size());
    for (const auto& child : group->GetChildren())
    {
        EventHogFireData fire;
        fire.m_From = IntOr(*child, "from", 0);
        fire.m_To = IntOr(*child, "to", 0);
        // Text that is no number also reads as 0 and so opens the range: from="5" with to=""
        // covers 5 up to kOpenEnd.
        if (fire.m_To == 0)
            fire.m_To = EventHogFireData::kOpenEnd;
        data.m_HogFires.push_back(fire);
    }
}

} // namespace

void ReadEventInt(const ob::core::CSettingsGroup& element, const char* key, int32_t& value)
{
    const ob::ShortString name(key);
    if (element.FindAttribute(name) != nullptr)
        value = element.GetAttributeInt(name); // logs a text that is no number, which reads as 0
}

// Artefacts are matched by name, not by definition id. On a match only the count is taken from the
// argument; its other fields are dropped in favour of the entry already held.
void EventArtefactsCollection::AddArtefact(const CEventArtefact& artefact)
{
    for (CEventArtefact& own : m_Artefacts)
        if (own.GetName() == artefact.GetName())
        {
            own.AddCount(artefact.GetCount());
            return;
        }
    m_Artefacts.push_back(artefact);
}

// The pointer goes into m_Artefacts, so an AddArtefact that appends may invalidate it.
const CEventArtefact* EventArtefactsCollection::Find(const ob::ShortString& name) const
{
    for (const CEventArtefact& own : m_Artefacts)
        if (own.GetName() == name)
            return &own;
    return nullptr;
}

// Returned by value, so changing the count of the result leaves the definition as it was loaded.
CEventArtefact EventData::MakeEventArtefact(const std::string& id) const
{
    const auto it = m_ArtefactDefinitions.find(id);
    return it != m_ArtefactDefinitions.end() ? it->second : CEventArtefact();
}

// `id` must not be null, as strcmp reads it. The pointer holds only while m_Hogs is not changed.
const EventHogData* EventData::FindHogData(const char* id) const
{
    for (const EventHogData& hog : m_Hogs)
        if (std::strcmp(hog.m_Id.c_str(), id) == 0)
            return &hog;
    return nullptr;
}

const EventHogArtefactsData* EventData::FindHogArtefacts(const char* id) const
{
    for (const EventHogArtefactsData& entry : m_HogArtefacts)
        if (std::strcmp(entry.m_Id.c_str(), id) == 0)
            return &entry;
    return nullptr;
}

EventData ReadEventDescription(const ob::core::CSettingsGroup& group)
{
    EventData data;
    data.m_Id = group.GetFixedString("id");
    data.m_IconId = group.GetFixedString("icon_id");
    data.m_Name = group.GetAttributeWString("name");
    data.m_Description = group.GetAttributeWString("descr");
    data.m_EndDescription = group.GetAttributeWString("end_descr");
    data.m_Level = group.GetFixedString("level");
    data.m_Scene = group.GetFixedString("scene");
    data.m_Banner = group.GetFixedString("banner");
    data.m_StartPost = group.GetFixedString("fb_post_start");
    data.m_EntityRequirementTitle = group.GetAttributeWString("entity_req_title");

    // Has to run before ReadHogArtefacts; with an empty definition map every drop would become a
    // default artefact.
    ReadArtefactDefinitions(Group(group, "event_artefacts"), data);
    ReadHogs(Group(group, "hogs"), data);
    ReadHogArtefacts(Group(group, "hog_artefacts"), data);
    if (const CSettingsGroup* requirements = Group(group, "hog_requirements"))
        data.m_HogRequirements.Load(*requirements);
    ReadCheckpoints(Group(group, "checkpoints"), data);
    ReadRewards(Group(group, "rewards"), data);
    ReadHogFires(Group(group, "hog_fires"), data);
    return data;
}

} // namespace game
