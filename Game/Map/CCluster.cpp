/*
 * Opens a map area once its input flag is cleared, recording that in the cluster state and fading
 * the fog away. Update does the opening, and its runner also carries the fade, so the fog goes
 * only while updates keep coming.
 */
#include "Game/Map/CCluster.h"

#include "Game/Services/MapServices.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CMapState.h"

#include "qe/SceneObjects.h"
#include "qe/actions/Actions.h"

namespace game
{

namespace
{
constexpr uint32_t kFogFadeMs = 100;
}

bool CCluster::IsOpen() const
{
    return m_State != nullptr && m_State->m_Enabled.Get();
}

void CCluster::Update()
{
    qe::CGroupObject::Update();
    m_Runner.Update();
    // The map script keeps a cluster closed through its flag bit 0 and opens it by clearing it.
    if (m_State == nullptr || m_State->m_Enabled.Get() || (m_Flags & qe::kFlagNoInput) != 0)
        return;
    // Set first, so the early return above stops later updates from opening the cluster and
    // reporting it again.
    m_State->m_Enabled.Set(true);
    RemoveFog(false);
    const std::string name = GetName().c_str();
    Service<IMapStatistics>()->SendOpenCluster(name);
    Service<IMapTriggers>()->OnOpenCluster(name);
}

void CCluster::RemoveFog(bool immediate)
{
    qe::CSceneObject* fog = FindChild(ob::ShortString("fog"));
    if (fog == nullptr)
        return;
    if (immediate)
    {
        fog->m_Flags |= qe::kFlagHidden;
        return;
    }
    // When the fade ends, OnFogFaded calls back with immediate set, which takes the hidden-flag
    // path above and leaves the fog hidden.
    m_Runner.Enqueue(new qe::actions::CAlphaAction(fog, 1.0f, 0.0f, kFogFadeMs), &CCluster::OnFogFaded, this,
                     true);
}

void CCluster::OnFogFaded(void* self, qe::actions::CAction&)
{
    static_cast<CCluster*>(self)->RemoveFog(true);
}

bool CCluster::ContainsPoint(const ob::misc::FloatVector& point) const
{
    qe::CAreaObject* area = GetArea(ob::ShortString("area"));
    // Coordinates are cut toward zero, so 10.9 is tested as 10.
    return area->HitTest(ob::misc::IntVector{static_cast<int32_t>(point.x), static_cast<int32_t>(point.y)});
}

} // namespace game
