#pragma once
// game::CStandardEventEntity: one of the four entity slots of a standard event. The server says
// which entity of the description stands in the slot and at which level; the entity binds itself
// to its place on the event scene (the group named after the entity's id and the slot counted
// from 1), shows or hides it, and highlights it while the player can restore the entity.

#include "Game/Windows/Common/CClockCountdown.h"

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace game
{

class CStandardEvent;
class CStandardEventEntity;
struct StandardEntityData;
struct StandardEntityLevelData;

// What an entity needs of its map object, the standard entity place of the event scene.
class IStandardEntityPlace
{
public:
    virtual ~IStandardEntityPlace() = default;
    virtual void Show() = 0;
    // onHidden runs once the place has finished hiding (it may be empty).
    virtual void Hide(std::function<void()> onHidden) = 0;
    virtual void SetHighlight(bool on) = 0;
    // The place keeps the entity it stands for; null when released.
    virtual void SetEntity(CStandardEventEntity* entity) = 0;
    virtual std::string GetObjectName() const = 0;
    // The pointer at the place.
    virtual void ShowArrow() {}
    // The scene position of a child of the place; false when it has none of that name.
    virtual bool FindChildPosition(const std::string& /*child*/, float& /*x*/, float& /*y*/) const
    {
        return false;
    }
};

class CStandardEventEntity
{
public:
    CStandardEventEntity(CStandardEvent& event, int index);
    virtual ~CStandardEventEntity();
    CStandardEventEntity(const CStandardEventEntity&) = delete;
    CStandardEventEntity& operator=(const CStandardEventEntity&) = delete;

    // A new key or data takes the member's "level" (1 when absent); the same pair keeps its level.
    void Set(const std::string& key, const StandardEntityData* data, const Json::Value& member);
    // The slot lost its entity: the place hides without callback and is released.
    void Clear();
    // The data's id, "_" and the level.
    std::string GetLevelName() const;
    // Hides the bound place, then binds again, then runs the callback.
    void Rebind(std::function<void()> callback);
    void Refresh();
    // The place is going away: the entity no longer holds it.
    void ForgetPlace(const IStandardEntityPlace* place)
    {
        if (m_Place == place)
            m_Place = nullptr;
    }
    bool CanDestroy() const;
    // The level record of the current level, or null.
    const StandardEntityLevelData* GetLevelData() const;

    const StandardEntityData* GetData() const { return m_Data; }
    int32_t GetLevel() const { return m_Level; }
    const std::string& GetKey() const { return m_Key; }
    IStandardEntityPlace* GetPlace() const { return m_Place; }
    int GetIndex() const { return m_Index; }
    const std::string& GetPlaceName() const { return m_PlaceName; }
    bool IsPresent() const { return m_Present; }
    void SetPresent(bool present) { m_Present = present; }
    CClockCountdown& GetCountdown() { return m_Countdown; }

private:
    void Bind(const std::function<void()>& callback);
    void UpdateHighlight();
    void Release();

    const StandardEntityData* m_Data = nullptr;
    int32_t m_Level = 1;
    std::string m_Key;
    CClockCountdown m_Countdown;
    CStandardEvent* m_Event;
    IStandardEntityPlace* m_Place = nullptr;
    int m_Index;
    std::string m_PlaceName;
    bool m_Present = true;
    // A hide that finishes after the entity is gone binds nothing.
    std::shared_ptr<char> m_Life = std::make_shared<char>();
};

} // namespace game
