/*
 * Turns the XML of a standard event into its description and its entities. The file and memory
 * entries differ only in where the document comes from; both hand its standard_event group to the
 * StandardEventData constructor. That reads the event description into the base first, because the
 * levels of the entities make their artefacts from it. A document that fails to read, or has no
 * such group, yields what an empty group yields, so callers get no separate error.
 */
#include "Game/Events/StandardEventData.h"

#include "engine/core/CSettingsGroup.h"
#include "engine/fs/CPath.h"

namespace game
{

namespace
{

using ob::core::CSettingsGroup;

// The resource requirements count event fire only.
constexpr const char* kEventFire = "eventfire";

StandardEventData FromDocument(const CSettingsGroup& document)
{
    const CSettingsGroup* root = document.FindGroup(ob::ShortString("standard_event"), false);
    if (root == nullptr)
        return StandardEventData(CSettingsGroup());
    return StandardEventData(*root);
}

} // namespace

StandardEntityLevelData::StandardEntityLevelData(const EventData& description, const CSettingsGroup& element)
{
    ReadEventInt(element, "id", m_Id);
    ReadEventInt(element, "rate", m_Rate);
    ReadEventInt(element, "reward", m_Reward);
    m_Icon = element.GetFixedString("icon");
    const CSettingsGroup* requirements = element.FindGroup(ob::ShortString("requirements"));
    if (requirements == nullptr)
        return;
    // A child without "value" counts with the value of the one before it.
    int32_t running = 0;
    for (const auto& child : requirements->GetChildren())
    {
        const std::string id = child->GetAttributeString("id");
        // Read before the tag and id are looked at, so a skipped child still passes its value on:
        // a Resource "gold" with value 7, followed by an Evtefact without a value, gives that
        // artefact a count of 7.
        ReadEventInt(*child, "value", running);
        const std::string_view tag = child->GetName().View();
        if (tag == "Resource")
        {
            if (id == kEventFire)
                AddResource(m_ResourceRequirements, CGameResource(kEventFire, running));
        }
        else if (tag == "Evtefact")
        {
            CEventArtefact artefact = description.MakeEventArtefact(id);
            artefact.SetCount(running);
            m_ArtefactRequirements.AddArtefact(artefact);
        }
    }
}

StandardEntityData::StandardEntityData(const EventData& description, const CSettingsGroup& element)
{
    m_Id = element.GetFixedString("id");
    element.ReadAttributeWString("name", m_Name);
    element.ReadAttributeWString("descr", m_Description);
    element.ReadAttributeWString("end_descr", m_EndDescription);
    for (const auto& child : element.GetChildren())
    {
        if (child->GetName().View() != "Level")
            continue;
        // A Level without an id lands under 0. The map keeps levels in ascending number, whatever
        // their order in the file.
        int32_t key = 0;
        ReadEventInt(*child, "id", key);
        m_Levels[key] = StandardEntityLevelData(description, *child);
    }
}

StandardEventData::StandardEventData(const CSettingsGroup& group) : EventData(ReadEventDescription(group))
{
    const CSettingsGroup* entities = group.FindGroup(ob::ShortString("entities"));
    if (entities == nullptr)
        return;
    m_Entities.reserve(entities->GetChildren().size());
    // Unlike the levels, these children are taken whatever their tag. The base is complete by now,
    // so *this can serve as the description.
    for (const auto& child : entities->GetChildren())
        m_Entities.emplace_back(*this, *child);
}

StandardEventData LoadStandardEventData(const std::string& path)
{
    auto document = CSettingsGroup::MakeEmpty();
    if (!document->LoadXmlFile(ob::fs::CPath::FromUtf8(path)))
        return StandardEventData(CSettingsGroup());
    return FromDocument(*document);
}

StandardEventData ReadStandardEventData(const char* data, size_t size)
{
    auto document = CSettingsGroup::MakeEmpty();
    if (!document->ReadXml(data, size))
        return StandardEventData(CSettingsGroup());
    return FromDocument(*document);
}

} // namespace game
