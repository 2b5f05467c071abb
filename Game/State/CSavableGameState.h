#pragma once
// gamestate::CSavableGameState: a composite state, stored as a JSON object keyed by its members'
// names. Every state class derives from it and declares its members as sub-objects constructed with
// `this` as parent; the composite lists them in that order but never owns them.
//
// Loading walks the object's keys in ascending byte order and gives each to the first member of that
// name not loaded yet; a key no member takes is logged ("load_state", level 2) and skipped, and a
// member whose key is absent keeps its value. "savable_id" is never loaded into anything.

#include "Game/State/ISavable.h"

#include <vector>

namespace gamestate
{

class CSavableGameState : public ISavable
{
public:
    CSavableGameState(ISavable* parent, const ob::ShortString& name);
    ~CSavableGameState() override = default;

    // False, and nothing changes, for anything but an object or null; null loads nothing.
    bool Load(const Json::Value& value) override;
    void Save(Json::Value& value) const override;
    void WriteStyled(StyledText& out) const override;
    void SetName(const ob::ShortString& name) override { m_Link.m_Name = name; }
    ob::ShortString GetName() const override { return m_Link.m_Name; }
    // Appends child unless that very pointer is listed already.
    void AddChild(ISavable* child) override;
    // Removes the first occurrence of child, keeping the order of the rest.
    void RemoveChild(ISavable* child) override;

    // The members in registration order.
    const std::vector<ISavable*>& Members() const { return m_Members; }

private:
    std::vector<ISavable*> m_Members;
    SavableLink m_Link;
};

} // namespace gamestate
