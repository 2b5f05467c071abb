#pragma once
// game::CEventEnergyHouse ("event_energy_house"): the event scene's energy house. It shows the house
// idle, working or boosted, a bubble while energy waits, counts the stored energy up on the server
// clock from the running event's house data, and collects it when tapped: a drop flies from the
// house while "energy-click" asks the server, and the outcome applies once both have landed.
// The scene's prototype binds nothing; its working copy binds to the running event. Main thread only.

#include "Game/Map/CProgressBar.h"
#include "Game/Windows/Rewards/CAttentionEffect.h"

#include "qe/CSceneObject.h"

#include <json/value.h>

#include <cstdint>
#include <memory>

namespace game
{

class CGameEvent;
class IEconomyMapBoosters;
struct EventEnergyHouseData;

class CEventEnergyHouse : public qe::CGroupObject
{
public:
    enum BuildingState
    {
        kBuildingNone = 0,
        kBuildingIdle = 1,
        kBuildingWorking = 2,
        kBuildingCollecting = 3,
    };
    enum BubbleState
    {
        kBubbleNone0 = 0,
        kBubbleNone = 1,
        kBubbleAppearing = 2,
        kBubbleIdle = 3,
    };

    explicit CEventEnergyHouse(qe::CScene* scene);
    CEventEnergyHouse(const CEventEnergyHouse& other);
    ~CEventEnergyHouse() override;
    qe::CSceneObject* Clone() const override { return new CEventEnergyHouse(*this); }

    void Update() override;
    bool OnClick(const ob::misc::IntVector& point) override;
    void DrawImpl(ob::graphics::CRenderer& renderer) override;

    // The stored energy at server time `now` (seconds); a change refreshes the look.
    void Accrue(int64_t now);
    void Refresh();
    void UpdateBoostLook();
    void SetBuildingState(int state);
    void SetBubbleState(int state);

    int GetBuildingState() const { return m_BuildingState; }
    int GetBubbleState() const { return m_BubbleState; }
    bool IsBoostedLook() const { return m_BoostedLook; }
    bool IsCollecting() const { return m_WaitingForDrop || m_Requesting; }
    const EventEnergyHouseData& GetData() const { return *m_Data; }
    const CTimeProgressBar& GetProgress() const { return m_Progress; }

private:
    void Bind();
    void OnClickReply(int status, const Json::Value& reply);
    void OnClickFailed();
    void OnDropsLanded();
    void ApplyCollect();
    // The schedule's clock moved to server time; -1 without a schedule.
    static int64_t ServerNow();
    uintptr_t Tag() const { return reinterpret_cast<uintptr_t>(this); }

    std::weak_ptr<CGameEvent> m_Event;
    std::shared_ptr<EventEnergyHouseData> m_Data;
    int m_BuildingState = kBuildingNone;
    int m_BubbleState = kBubbleNone0;
    int32_t m_BubbleTime = 0;
    CTimeProgressBar m_Progress;
    qe::CSceneObject* m_Idle = nullptr;
    qe::CSceneObject* m_Working = nullptr;
    qe::CSceneObject* m_Boosted = nullptr;
    bool m_WaitingForDrop = false;
    bool m_Requesting = false;
    Json::Value m_LastReplyData;
    bool m_BoostedLook = false;
    // Held while connected to its change signal.
    std::shared_ptr<IEconomyMapBoosters> m_Boosters;
    bool m_Bound = false;
    CAttentionEffect m_Attention;
    // Replies and drops that land after the house is gone do nothing.
    std::shared_ptr<char> m_Life = std::make_shared<char>();
};

} // namespace game
