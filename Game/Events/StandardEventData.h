#pragma once
// A standard event's description file ("<event id>_standard_event.xml" in the events folder) in
// memory: the event description of EventData.h and the entities the player restores during the
// event, each with numbered levels, a reward, a rate, an icon and requirements in event fire and
// event artefacts.

#include "Game/Events/EventData.h"

#include <map>
#include <string>
#include <vector>

namespace game
{

struct StandardEntityLevelData
{
    StandardEntityLevelData() = default;
    // A "Level" element; `description` gives the event artefacts its requirements name.
    StandardEntityLevelData(const EventData& description, const ob::core::CSettingsGroup& element);

    int32_t m_Id = 0;
    int32_t m_Reward = 0;
    int32_t m_Rate = 0;
    ob::ShortString m_Icon;
    EventArtefactsCollection m_ArtefactRequirements;
    std::vector<CGameResource> m_ResourceRequirements; // "eventfire" only
};

struct StandardEntityData
{
    StandardEntityData() = default;
    StandardEntityData(const EventData& description, const ob::core::CSettingsGroup& element);

    ob::ShortString m_Id;
    ob::WString m_Name;
    ob::WString m_Description;
    ob::WString m_EndDescription;
    std::map<int32_t, StandardEntityLevelData> m_Levels; // a later "Level" of a number replaces
};

class StandardEventData : public EventData
{
public:
    StandardEventData() = default;
    // The description of the group, then its "entities".
    explicit StandardEventData(const ob::core::CSettingsGroup& group);
    virtual ~StandardEventData() = default;
    StandardEventData(const StandardEventData&) = default;
    StandardEventData& operator=(const StandardEventData&) = default;

    std::vector<StandardEntityData> m_Entities;
};

// The file's top-level "standard_event" group; a file that is missing, is not XML or has no such
// group gives an empty description.
StandardEventData LoadStandardEventData(const std::string& path);
// The same for a document in memory (the fuzz target's entry).
StandardEventData ReadStandardEventData(const char* data, size_t size);

} // namespace game
