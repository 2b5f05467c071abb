#include "Game/State/ISavable.h"

namespace gamestate
{

SavableLink::SavableLink(ISavable* owner, ISavable* parent, const ob::ShortString& name)
    : m_Name(name), m_Parent(parent), m_Owner(owner)
{
    if (m_Parent)
        m_Parent->AddChild(m_Owner);
}

void SavableLink::Unlink()
{
    if (!m_Parent)
        return;
    ISavable* parent = m_Parent;
    m_Parent = nullptr;
    parent->RemoveChild(m_Owner);
}

} // namespace gamestate
