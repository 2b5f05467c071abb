/*
 * Ties one event slot to a place on the scene and keeps that place's highlight current. Set only
 * records what stands in the slot and derives the place name; binding happens later, when Refresh
 * notices a mismatch or a caller asks for Rebind, and both end in Bind. The link runs both ways,
 * so Release clears the place's pointer to the entity before dropping its own. Each change of the
 * event's resources re-evaluates the highlight.
 */
#include "Game/Events/Running/CStandardEventEntity.h"

#include "Game/Events/Running/CStandardEvent.h"
#include "Game/Events/StandardEventData.h"

namespace game
{

CStandardEventEntity::CStandardEventEntity(CStandardEvent& event, int index) : m_Event(&event), m_Index(index)
{
    m_Countdown.Start(0);
    m_Event->resourcesChanged.Connect(this, [this] { UpdateHighlight(); });
}

// The signal handler captures a raw this, and the place holds a raw pointer back, so both links
// are cut here.
CStandardEventEntity::~CStandardEventEntity()
{
    m_Event->resourcesChanged.Disconnect(this);
    if (m_Place != nullptr)
        m_Place->SetEntity(nullptr);
}

void CStandardEventEntity::Set(const std::string& key, const StandardEntityData* data,
                               const Json::Value& member)
{
    if (key != m_Key || data != m_Data)
    {
        m_Key = key;
        m_Data = data;
        const Json::Value& level = member.isObject() ? member["level"] : Json::Value::nullSingleton();
        // Anything but an integer gives level 1, true and false included.
        m_Level = level.isInt() && !level.isBool() ? level.asInt() : 1;
    }
    // With id "tree", index 0 and level 2 the place is "tree_1", while GetLevelName gives
    // "tree_2".
    m_PlaceName = m_Data != nullptr ? std::string(m_Data->m_Id.c_str()) + "_" + std::to_string(m_Index + 1)
                                    : std::string();
}

void CStandardEventEntity::Clear()
{
    if (m_Place != nullptr)
        m_Place->Hide(nullptr);
    Release();
    m_Key.clear();
    m_Data = nullptr;
}

std::string CStandardEventEntity::GetLevelName() const
{
    return (m_Data != nullptr ? std::string(m_Data->m_Id.c_str()) : std::string()) + "_" +
           std::to_string(m_Level);
}

void CStandardEventEntity::Rebind(std::function<void()> callback)
{
    if (m_Event->GetScene() == nullptr)
        return;
    if (m_Place == nullptr)
    {
        Bind(callback);
        return;
    }
    // Hiding may finish later, so the weak token is tested before this is used.
    m_Place->Hide(
        [life = std::weak_ptr<char>(m_Life), this, callback]
        {
            if (!life.expired())
                Bind(callback);
        });
}

void CStandardEventEntity::Bind(const std::function<void()>& callback)
{
    Release();
    IEventScene* scene = m_Event->GetScene();
    if (m_Present && scene != nullptr && !m_PlaceName.empty())
        if (IStandardEntityPlace* place = scene->FindEntityPlace(m_PlaceName))
        {
            m_Place = place;
            m_Place->SetEntity(this);
            m_Place->Show();
        }
    // Runs even when no place was bound, so a caller waiting on Rebind still continues.
    if (callback)
        callback();
    UpdateHighlight();
}

void CStandardEventEntity::Release()
{
    if (m_Place != nullptr)
        m_Place->SetEntity(nullptr);
    m_Place = nullptr;
}

void CStandardEventEntity::Refresh()
{
    // Rebinds when presence and binding disagree, or when the bound place carries another name
    // than the slot now wants.
    if ((m_Place != nullptr) != m_Present)
        Rebind(nullptr);
    else if (m_Place != nullptr && m_Place->GetObjectName() != m_PlaceName)
        Rebind(nullptr);
    UpdateHighlight();
}

const StandardEntityLevelData* CStandardEventEntity::GetLevelData() const
{
    if (m_Data == nullptr)
        return nullptr;
    const auto level = m_Data->m_Levels.find(m_Level);
    return level != m_Data->m_Levels.end() ? &level->second : nullptr;
}

bool CStandardEventEntity::CanDestroy() const
{
    const StandardEntityLevelData* level = m_Present ? GetLevelData() : nullptr;
    if (level == nullptr || !HasEnoughResources(m_Event->GetResources(), level->m_ResourceRequirements))
        return false;
    const EventArtefactsCollection& owned = m_Event->GetOwnedArtefacts();
    // One missing or short artefact is enough to refuse; the resources were checked above.
    for (const CEventArtefact& required : level->m_ArtefactRequirements.m_Artefacts)
    {
        const CEventArtefact* held = owned.Find(required.GetName());
        if (held == nullptr || held->GetCount() < required.GetCount())
            return false;
    }
    return true;
}

void CStandardEventEntity::UpdateHighlight()
{
    if (m_Place != nullptr)
        m_Place->SetHighlight(CanDestroy());
}

} // namespace game
