#pragma once
// An event's description in memory (game::EventData, a value type): its texts and art names, its
// hidden-object slots with their rewards and artefact drops, the round price, the score
// checkpoints, the rewards by final place and the fire ranges, and the definitions of the event's
// own artefacts. ReadEventDescription builds it from the "standard_event" group of the event's
// description file (StandardEventData.h reads the rest of that file).

#include "Game/Economy/CFund.h"
#include "Game/Events/CEventArtefact.h"
#include "engine/ObString.h"
#include "engine/WChar.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

class EventArtefactsCollection
{
public:
    // An artefact of an equal name gets the added count; otherwise a copy is appended.
    void AddArtefact(const CEventArtefact& artefact);
    const CEventArtefact* Find(const ob::ShortString& name) const;

    std::vector<CEventArtefact> m_Artefacts;
    // Not filled by descriptions.
    ob::ShortString m_Name;
    ob::ShortString m_Image;
    int32_t m_Value = 0;
    int32_t m_Level = 0;
};

struct EventHogData
{
    ob::ShortString m_Id;
    std::vector<CGameResource> m_Rewards;
};

struct EventHogArtefactsData
{
    ob::ShortString m_Id;
    EventArtefactsCollection m_Artefacts;
};

struct EventCheckpointData
{
    int32_t m_Threshold = 0;
    CFund m_Rewards;
};

struct EventRewardData
{
    int32_t m_Start = 0; // the first and last final place the reward is for
    int32_t m_End = 0;
    CFund m_Reward;
};

struct EventHogFireData
{
    // Absent or 0 in the file: no upper end.
    static constexpr int32_t kOpenEnd = 2147483647;
    int32_t m_From = 0;
    int32_t m_To = kOpenEnd;
};

class EventData
{
public:
    // A copy of the definition with that id; a default (empty) artefact when it is not defined.
    CEventArtefact MakeEventArtefact(const std::string& id) const;
    // The first entry with that id (byte comparison); null when there is none.
    const EventHogData* FindHogData(const char* id) const;
    const EventHogArtefactsData* FindHogArtefacts(const char* id) const;

    ob::ShortString m_Id;
    ob::ShortString m_IconId;
    ob::WString m_Name;
    ob::WString m_Description;
    ob::WString m_EndDescription;
    ob::ShortString m_Level;
    ob::ShortString m_Scene;
    ob::ShortString m_Banner;
    ob::ShortString m_StartPost;
    ob::WString m_EntityRequirementTitle;
    std::vector<EventCheckpointData> m_Checkpoints; // ascending by threshold, equal ones in file order
    std::vector<EventRewardData> m_Rewards;
    std::vector<EventHogFireData> m_HogFires;
    std::vector<EventHogData> m_Hogs;
    std::vector<EventHogArtefactsData> m_HogArtefacts;
    std::map<std::string, CEventArtefact> m_ArtefactDefinitions;
    CFundRates m_HogRequirements;
};

// The description in a settings group: "event_artefacts" first (the later groups name its
// artefacts), then "hogs", "hog_artefacts", "hog_requirements", "checkpoints" (sorted), "rewards"
// and "hog_fires". Missing groups read as empty.
EventData ReadEventDescription(const ob::core::CSettingsGroup& group);

// An integer attribute of a description: decimal; empty gives 0; a text that is no number is
// logged once with its key and text and gives 0. An absent attribute leaves `value` as it is.
void ReadEventInt(const ob::core::CSettingsGroup& element, const char* key, int32_t& value);

} // namespace game
