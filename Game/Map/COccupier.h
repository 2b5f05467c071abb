#pragma once
// game::COccupier: a creature the story puts on a house or a goal house ("Occupier"). Each kind is a
// prototype object of the map scene; an occupied building holds its own clone. Clones share the
// prototype's saved state, so "is_active" and "started_time" belong to the kind. Its levels say
// what driving it off costs after it has stayed some days.

#include "Game/Economy/CFund.h"
#include "engine/ObString.h"
#include "engine/WChar.h"
#include "qe/CSceneObject.h"

#include <cstdint>
#include <map>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

class COccupierState;

class COccupierLevel
{
public:
    virtual ~COccupierLevel() = default;
    int32_t m_Day = 0;
    CFundRates m_Requirements;
};

class COccupier : public qe::CGroupObject
{
public:
    static constexpr int64_t kSecondsPerDay = 86400;

    explicit COccupier(qe::CScene* scene);
    COccupier(const COccupier& other) = default;
    ~COccupier() override;
    qe::CSceneObject* Clone() const override { return new COccupier(*this); }

    // Reads one "Occupier" element and keeps the state (not owned: an element of the map state).
    void LoadConfig(const ob::core::CSettingsGroup& element, COccupierState* state);
    // Shows the clone and its "idle" clip and marks the kind active. A new occupation stamps
    // "started_time"; a restore keeps a saved one, so the day levels run on across restarts.
    void Appear(bool restore = false);
    // Marks the kind no longer on a building.
    void Leave();
    // The level with the largest "day" not above the whole days since "started_time" (the higher id
    // on equal days); level 0 when none applies.
    const COccupierLevel* GetCurrentLevel() const;

    const ob::ShortString& GetId() const { return m_Id; }
    const ob::ShortString& GetIcon() const { return m_Icon; }
    const ob::WString& GetTitle() const { return m_Title; }
    const ob::WString& GetInfo() const { return m_Info; }
    int32_t GetProductFine() const { return m_ProductFine; }
    int32_t GetCostFine() const { return m_CostFine; }
    const std::map<int32_t, COccupierLevel>& GetLevels() const { return m_Levels; }
    COccupierState* GetOccupierState() const { return m_OccupierState; }

private:
    ob::ShortString m_Id;
    ob::ShortString m_Icon;
    ob::WString m_Title;
    ob::WString m_Info;
    std::map<int32_t, COccupierLevel> m_Levels{{0, COccupierLevel()}};
    int32_t m_ProductFine = 0;
    int32_t m_CostFine = 0;
    COccupierState* m_OccupierState = nullptr;
};

} // namespace game
