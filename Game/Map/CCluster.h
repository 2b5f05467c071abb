#pragma once
// game::CCluster: an area of the map that starts under fog and opens once the map script clears its
// flag bit 0. Its "area" child decides which buildings belong to it; its "fog" child fades out over
// 100 ms when it opens in play and is hidden at once when it was saved open.

#include "qe/CSceneObject.h"
#include "qe/actions/CAction.h"

namespace game
{

class CClusterState;

class CCluster : public qe::CGroupObject
{
public:
    explicit CCluster(qe::CScene* scene) : qe::CGroupObject(scene) {}
    // A copy of the group without a state and with its own empty runner.
    CCluster(const CCluster& other) : qe::CGroupObject(other) {}

    qe::CSceneObject* Clone() const override { return new CCluster(*this); }
    void Update() override;

    void SetState(CClusterState* state) { m_State = state; }
    CClusterState* GetState() const { return m_State; }
    // Open: the saved state says so.
    bool IsOpen() const;
    void RemoveFog(bool immediate);
    // Hit test of the child "area" (the lookup's error box and the fallback area when missing).
    bool ContainsPoint(const ob::misc::FloatVector& point) const;

private:
    static void OnFogFaded(void* self, qe::actions::CAction& action);

    CClusterState* m_State = nullptr; // not owned: an element of the map state
    qe::actions::CActionRunner m_Runner;
};

} // namespace game
