#pragma once
// gamestate::ISavable: everything the game persists is a tree of named savables that read themselves
// from and write themselves to jsoncpp values. A composite is a JSON object keyed by its members'
// names, a container a JSON array of elements, a scalar one JSON value (docs/game-state.md).
//
// Members are sub-objects of their composite: each registers with its parent when constructed and
// takes itself out when destroyed, so the composite's member list is its declaration order.

#include "engine/ObString.h"

#include <json/value.h>

namespace gamestate
{

class ISavable;
class StyledText;

// The part every savable carries: its key, the composite that lists it, and itself.
struct SavableLink
{
    // Registers owner with parent (when there is one). Owner need not be constructed yet: only the
    // pointer is handed over.
    SavableLink(ISavable* owner, ISavable* parent, const ob::ShortString& name);
    ~SavableLink() { Unlink(); }
    SavableLink(const SavableLink&) = delete;
    SavableLink& operator=(const SavableLink&) = delete;

    // Takes the owner out of the parent's member list; nothing once done.
    void Unlink();

    ob::ShortString m_Name;
    ISavable* m_Parent = nullptr;
    ISavable* m_Owner = nullptr;
};

class ISavable
{
public:
    virtual ~ISavable() = default;
    // Reads the object from value. False when the value has the wrong shape for a composite or a
    // container; the object is then unchanged.
    virtual bool Load(const Json::Value& value) = 0;
    // Replaces what value held with the object's JSON form.
    virtual void Save(Json::Value& value) const = 0;
    // Appends the styled text of what Save gives (StyledText.h). The default saves into a value
    // and writes that.
    virtual void WriteStyled(StyledText& out) const;
    // Replaces the key; the object does not register again with its parent.
    virtual void SetName(const ob::ShortString& name) = 0;
    virtual ob::ShortString GetName() const = 0;
    // Member registration; only composites keep members, the others ignore these.
    virtual void AddChild(ISavable* child) = 0;
    virtual void RemoveChild(ISavable* child) = 0;

protected:
    ISavable() = default;
    ISavable(const ISavable&) = delete;
    ISavable& operator=(const ISavable&) = delete;
};

} // namespace gamestate
