#pragma once
// game::CGameEvent: the running timed event as the schedule holds it from the accepted
// "start-event" until the event is left, finished or suspended. It keeps the player's event funds
// and score as the event server reports them, the four hidden-object slots (game::CEventHog), the
// event's own level and scene, the energy house data, the 12-hour reminder and the link to the
// run's saved record. game::CStandardEvent is the one concrete event.
//
// Every successful event reply is offered to the running event first (OnResponse): what it carries
// is kept as pending values until ApplyPending, which the event client runs when it cancels its
// requests. Handlers of the event's own requests hold it weakly: once the event is gone they do
// nothing, so the schedule may drop it without cancelling the client. Main thread only.

#include "Game/Economy/CFund.h"
#include "Game/Events/CEventClient.h"
#include "Game/Events/EventData.h"
#include "Game/Hog/CHogDifficultySettings.h"
#include "Game/Services/IEventsSchedule.h"
#include "Game/Windows/Common/CClockCountdown.h"
#include "Game/Windows/Common/CSignal.h"
#include "qe/CSavableState.h"

#include <json/value.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace qe
{
class CLevel;
class CScene;
} // namespace qe

namespace game
{

class CEventState;
class CGameEvent;
class IStandardEntityPlace;

// An integer member of a reply object; a member of another type reads as absent.
std::optional<int32_t> ReadReplyInt(const Json::Value& object, const char* key);
// A text member; another type reads as absent.
std::optional<std::string> ReadReplyText(const Json::Value& object, const char* key);

// How the energy house fills, as the server tells it ("resourceHouses"."energy").
struct EventEnergyHouseData
{
    // stored = -1; the four numbers when present, else 0; "warehouse" when present, else 5.
    void Read(const Json::Value& object);

    int32_t m_Stored = 0; // the energy waiting in the house; -1 right after a read
    int64_t m_EndTime = 0;
    int32_t m_TickValue = 0;
    int32_t m_TickTime = 0;
    int32_t m_MaxValue = 0;
    int32_t m_Warehouse = 5;
};

// A hidden-object slot's place on the event scene as the event's rounds see it.
class IEventHogPlace
{
public:
    virtual ~IEventHogPlace() = default;
    virtual void ShowArrow() = 0;
    // The scene point the round's rewards drop from.
    virtual std::pair<float, float> GetDropPoint() const = 0;
};

// The event's scene as its entities and rounds see it: the entity and hidden-object places by object
// name. The event level's scene fills it; tests give a double.
class IEventScene
{
public:
    virtual ~IEventScene() = default;
    // Null when no group of that name is an entity place.
    virtual IStandardEntityPlace* FindEntityPlace(const std::string& name) = 0;
    // Null when no group of that name is a hidden-object place.
    virtual IEventHogPlace* FindHogPlace(const std::string& /*name*/) { return nullptr; }
    virtual void Close() = 0;
    // The quest engine's scene the event window shows; null for a scene without one.
    virtual qe::CScene* GetQuestScene() { return nullptr; }
};

// One hidden-object slot of an event.
class CEventHog
{
public:
    explicit CEventHog(CGameEvent* owner) : m_Owner(owner) {}

    // The first time, and then only when the key changed or `force`: the slot's id, number, scene
    // name, mode and state.
    void Update(const std::string& key, const Json::Value& slot, const EventData& description, bool force);
    // The slot counted from 0, as decimal text.
    std::string GetSlotText() const { return std::to_string(m_Slot - 1); }

    CGameEvent* m_Owner;
    const EventHogData* m_HogDescription = nullptr;
    std::string m_Key;
    bool m_Read = false; // the first reply is read whatever its key, "" included
    std::string m_Name; // the hog id, "_" and the slot counted from 1: its map place's scene name
    int32_t m_Slot = 0; // counted from 1
    std::string m_Unique;
    bool m_ShapeMode = false;
    bool m_Started = false;
};

// "shape" for 1, "text" for 0, empty otherwise.
std::string HogModeName(int mode);
// "stage_" and the checkpoint's threshold; "stage_0" for none.
std::string MakeStageName(const EventCheckpointData* checkpoint);
// The resource of that name, or null.
const CGameResource* FindResourceByName(const ResourceList& resources, const std::string& name);

class CGameEvent : public qe::CSavableState, public IGameEvent
{
public:
    static constexpr int64_t kRemindIntervalMs = 43200000; // 12 hours

    // `description` stays shared with the windows that show it. `client` sends the event's own
    // requests and must outlive the event.
    CGameEvent(std::shared_ptr<const EventData> description, const Json::Value& data, std::string name,
               CEventClient& client);
    ~CGameEvent() override;
    CGameEvent(const CGameEvent&) = delete;
    CGameEvent& operator=(const CGameEvent&) = delete;

    // Nothing of a running event goes into the level's save.
    void SaveState() override {}

    // Asks the server again and refreshes what the event shows.
    virtual void Start() = 0;
    virtual void OpenDescription(bool queued);
    virtual void OnResponse(const Json::Value& response);
    // Applies what replies left pending; true when anything was.
    virtual bool ApplyPending();
    // Whether the player can do something now.
    virtual bool HasAction() { return true; }
    // The concrete event's per-frame work.
    virtual void Update() {}
    virtual void OnScoreChanged(int32_t oldScore, int32_t newScore) = 0;
    // A hidden-object place of the event scene was tapped (its slot's hog, or null).
    virtual void OpenHogStart(const std::shared_ptr<CEventHog>& /*hog*/) {}

    // IGameEvent
    std::string GetName() const override { return m_Name; }
    std::vector<int32_t> GetHogFireThresholds() const override;
    // The 1-based index of the first "hog_fires" range holding the total; 0 when none does.
    int GetLevelForScore(int total) const;

    // The schedule's per-frame call: the level, the reminder, then Update.
    void Tick();
    // The event's level and scene, made once (the event window opens it).
    void LoadLevel();

    const EventCheckpointData* FindStage(int32_t score) const;
    const EventCheckpointData* FindNextStage(int32_t score) const;
    std::string GetStageName() const override { return MakeStageName(FindStage(m_Score)); }
    std::shared_ptr<CEventHog> FindHog(const std::string& name) const;
    int32_t GetEnergy() const;
    std::shared_ptr<EventEnergyHouseData> GetEnergyHouseData() const { return m_EnergyHouseData; }

    void AddScore(int32_t n);
    // Adds to the event resources and raises resources-changed.
    void AddResources(const ResourceList& resources);
    void ReadResources(const Json::Value& data);
    void ReadEnergyHouse(const Json::Value& data);
    void UpdateHogs(const Json::Value& data, bool force);
    // The energy booster switched on (true) or off.
    void RequestStart(bool on);
    // After an in-app purchase: "start-event" asked until it answers; its "data" are the resources.
    void RequestStartAfterPurchase();
    void CheatAddEnergy();
    // The resources of "resources" merged by name, with premium energy counted as energy and as
    // "energypremium".
    static ResourceList ParseResources(const Json::Value& data);

    void CheckRemind();
    void ResetRemind();
    bool IsRemindDue() const { return m_RemindDue; }

    const EventData& GetDescription() const { return *m_Description; }
    std::shared_ptr<const EventData> GetSharedDescription() const { return m_Description; }
    CEventState* GetEventState() const { return m_EventState; }
    int32_t GetScore() const { return m_Score; }
    const ResourceList& GetResources() const { return m_Resources; }
    const std::array<std::shared_ptr<CEventHog>, 4>& GetHogs() const { return m_Hogs; }
    const CHogDifficultySettings& GetDifficultySettings() const { return m_DifficultySettings; }
    int32_t GetPosition() const { return m_Position; }
    // The player's leaderboard position as the last "get-user-score" told it.
    void SetPosition(int32_t position) { m_Position = position; }
    IEventScene* GetScene() const { return m_Scene.get(); }
    // The scene the entities bind to (the level's, or a test's double).
    void SetScene(std::shared_ptr<IEventScene> scene) { m_Scene = std::move(scene); }
    CEventClient& GetClient() const { return *m_Client; }

    // Clears the process-wide "first tick" flag again (tests start a fresh program run).
    static void ResetFirstTickForTests();

    CSignal<bool> hogsChanged;
    CSignal<> resourcesChanged;

protected:
    // Expires with the event: windows that outlive it report nothing more.
    std::weak_ptr<const void> GetLifeToken() const { return m_Life; }
    // The handler runs only while the event exists.
    template <class F> auto Guarded(F f)
    {
        return [life = std::weak_ptr<char>(m_Life), f = std::move(f)](auto&&... args) mutable
        {
            if (!life.expired())
                f(std::forward<decltype(args)>(args)...);
        };
    }

    std::shared_ptr<const EventData> m_Description;
    std::string m_Name;
    CEventState* m_EventState = nullptr;
    std::shared_ptr<IEventScene> m_Scene;
    std::array<std::shared_ptr<CEventHog>, 4> m_Hogs;
    CHogDifficultySettings m_DifficultySettings;
    int32_t m_Score = 0;
    ResourceList m_Resources;
    // Each pending value applies only once a reply carried it.
    std::optional<int32_t> m_PendingScore;
    std::optional<ResourceList> m_PendingResources;
    bool m_Pending = false;
    std::unique_ptr<qe::CLevel> m_Level;
    std::shared_ptr<EventEnergyHouseData> m_EnergyHouseData;
    bool m_SceneLoaded = false;
    CClockCountdown m_RemindCountdown;
    bool m_RemindDue = false;
    int32_t m_Position = 0;

private:
    CEventClient* m_Client;
    std::shared_ptr<char> m_Life = std::make_shared<char>();
};

} // namespace game
