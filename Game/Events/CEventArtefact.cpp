/*
 * Fills an event artefact from a settings element; loading again replaces its name, texts and
 * image but can leave its count unchanged.
 */
#include "Game/Events/CEventArtefact.h"

#include "Game/Events/EventData.h"
#include "engine/core/CSettingsGroup.h"

namespace game
{

void CEventArtefact::Load(const ob::core::CSettingsGroup& element)
{
    m_Name = element.GetFixedString("id");
    m_Title = element.GetAttributeWString("name");
    m_Description = element.GetAttributeWString("descr");
    m_Image = element.GetFixedString("icon");
    ReadEventInt(element, "value", m_Count);
}

} // namespace game
