/*
 * Enters a savable in its parent's member list and takes it out once, and by default writes styled
 * text through a temporary JSON value.
 */
#include "Game/State/ISavable.h"

#include "Game/State/StyledText.h"

namespace gamestate
{

SavableLink::SavableLink(ISavable* owner, ISavable* parent, const ob::ShortString& name)
    : m_Name(name), m_Parent(parent), m_Owner(owner)
{
    if (m_Parent)
        m_Parent->AddChild(m_Owner);
}

void ISavable::WriteStyled(StyledText& out) const
{
    Json::Value value;
    Save(value);
    out.Value(value);
}

void SavableLink::Unlink()
{
    if (!m_Parent)
        return;
    ISavable* parent = m_Parent;
    // Cleared before the call, so a later Unlink, such as the destructor's, returns early.
    m_Parent = nullptr;
    parent->RemoveChild(m_Owner);
}

} // namespace gamestate
