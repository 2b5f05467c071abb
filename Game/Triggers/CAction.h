#pragma once
// game::CAction: what a trigger does once it completes, read from a child of its "actions" element
// and run in list order when the trigger fires. The one kind is the occupation: a named occupier is
// placed on a building of the current map. CreateAction makes it for the type "occupation" and no
// action for any other type. Main thread only.

#include "engine/ObString.h"

#include <memory>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

class CAction
{
public:
    virtual ~CAction() = default;
    // "id" and "type"; a missing attribute leaves the field empty.
    virtual void Load(const ob::core::CSettingsGroup& element);
    virtual void Execute() = 0;

    const ob::ShortString& GetId() const { return m_Id; }
    const ob::ShortString& GetType() const { return m_Type; }

protected:
    ob::ShortString m_Id;
    ob::ShortString m_Type;
};

// Places the occupier "id" on the building "target_id" of the current map: only when both exist and
// the building has no occupier yet. The occupation is saved by the building; the action keeps no state.
class COccupationAction : public CAction
{
public:
    void Load(const ob::core::CSettingsGroup& element) override;
    void Execute() override;

    const ob::ShortString& GetTargetId() const { return m_TargetId; }
    const ob::ShortString& GetOccupierId() const { return m_OccupierId; }

private:
    ob::ShortString m_TargetId;
    ob::ShortString m_OccupierId;
};

std::unique_ptr<CAction> CreateAction(const ob::core::CSettingsGroup& element);

} // namespace game
