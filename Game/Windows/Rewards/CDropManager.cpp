/*
 * Moves rewards through two stages: items lying in the scene, then icons flying over a window.
 * When a dropped item finishes, it is replaced by a flying icon carrying the same entry and batch
 * tag, and the icon leaves the list on arrival. Removed objects are parked until DeleteOrphans
 * runs, because removal can happen inside their own callbacks. RemoveFinishedBatches reports a tag
 * once no item in either list carries it. A registry of live managers lets entries and late
 * callbacks check a pointer before using it.
 */
#include "Game/Windows/Rewards/CDropManager.h"

#include "Game/Windows/Base/CWindow.h"
#include "engine/diag/CLog.h"
#include "qe/CScene.h"

#include <algorithm>
#include <cmath>

namespace game
{
namespace
{

using ob::misc::FloatVector;

const ob::ShortString kPrototype("dropped_fund_item");
const ob::ShortString kDropLayer("drop_layer");

// The list is created on first use, so it exists before the first manager registers, whatever the
// order of static initialisation.
std::vector<CDropManager*>& LiveManagers()
{
    static std::vector<CDropManager*> managers;
    return managers;
}

FloatVector IconSize(const ob::graphics::CImage& icon)
{
    return {icon.m_DestRect.width * icon.m_Scale, icon.m_DestRect.height * icon.m_Scale};
}

} // namespace

CDropManager::CDropManager()
{
    LiveManagers().push_back(this);
}

CDropManager::~CDropManager()
{
    auto& live = LiveManagers();
    // Unregistering comes first, so that a callback checking IsLive during the removals below
    // already sees this manager as gone.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // Both loops walk copies, because the remove methods erase from the lists themselves.
    for (CDroppedItem* item : std::list<CDroppedItem*>(m_Dropped))
        RemoveDroppedItem(item);
    for (const CollectedItemPtr& item : std::list<CollectedItemPtr>(m_Flying))
    {
        item->m_CollectEffect.Release();
        // An icon flying into another window would otherwise stay there, stopped.
        if (ob::gui::CBaseWidget* parent = item->GetParent(); parent != nullptr && parent != m_Window)
            parent->RemoveChild(item);
        RemoveFlyingItem(item.get());
    }
    DeleteOrphans();
}

bool CDropManager::IsLive(const CDropManager* manager)
{
    if (manager == nullptr)
        return false;
    const auto& live = LiveManagers();
    return std::find(live.begin(), live.end(), manager) != live.end();
}

void CDropManager::FinishAllManagers()
{
    // Finishing one manager runs callbacks that may create or destroy others. The copy keeps the
    // iteration valid, and the check skips a manager that has gone in the meantime.
    for (CDropManager* manager : std::vector<CDropManager*>(LiveManagers()))
        if (IsLive(manager))
            manager->FinishAll();
}

CDroppedItem* CDropManager::CreateDroppedItem(const FloatVector& scenePoint, const CDropEntry& entry)
{
    qe::CSceneObject* clone = m_Scene != nullptr ? m_Scene->CloneObject(kPrototype) : nullptr;
    auto* item = dynamic_cast<CDroppedItem*>(clone);
    if (item == nullptr)
    {
        // The clone may be null or an object of the wrong type; deleting it covers both, and it
        // has not been inserted into the scene yet.
        delete clone;
        // Nothing can show the drop; the player still gets it.
        ob::diag::CLog::Instance().Write("drops", 1,
                                         "scene '%s' has no \"dropped_fund_item\" of type \"DroppedItem\": "
                                         "'%s' x %d credited at once",
                                         m_Scene != nullptr ? m_Scene->GetName().c_str() : "",
                                         entry.GetName().c_str(), static_cast<int>(entry.GetCount()));
        entry.Credit();
        return nullptr;
    }
    item->Init(entry, scenePoint, m_View, LastBatchTag());
    // From here the scene deletes the item when it is removed; the list below holds a plain
    // pointer to it.
    m_Scene->InsertObject(item, m_Scene->FindObject(kDropLayer), false);
    m_Dropped.push_back(item);
    return item;
}

void CDropManager::Drop(const FloatVector& scenePoint, const CDropEntry& entry)
{
    CDroppedItem* item = CreateDroppedItem(scenePoint, entry);
    // A null item means the entry was already credited, so there is nothing to wait for.
    if (item != nullptr)
        item->finished.Connect(this, [this, item] { OnDroppedItemFinished(item); });
}

void CDropManager::DropFund(const FloatVector& scenePoint, const CFund& fund)
{
    for (const CGameResource& resource : fund.m_Resources)
        Drop(scenePoint, CDropEntry(resource, this));
    for (const CGameArtefact& artefact : fund.m_Artefacts)
        Drop(scenePoint, CDropEntry(artefact, this));
}

void CDropManager::DropFundAtScreenCentre(const CFund& fund)
{
    // Without a window the size is zero and the drop starts from the screen's corner instead of
    // its centre.
    const FloatVector size = m_Window != nullptr ? m_Window->GetSize() : FloatVector{};
    const DropSceneView& view = *m_View;
    const float k = view.zoom != 0.0f ? 1.0f / view.zoom : 1.0f;
    // This inverts the conversion in CCollectedItem::FlyTo. With width 1000, view x 100 and zoom
    // 2, the point is (500 - 100) / 2 = 200, and 200 * 2 + 100 leads back to 500. A zoom of 0 is
    // treated as 1.
    const FloatVector point{std::trunc((std::trunc(size.x * 0.5f) - static_cast<float>(view.x)) * k),
                            std::trunc((std::trunc(size.y * 0.5f) - static_cast<float>(view.y)) * k)};
    DropFund(point, fund);
}

void CDropManager::ThrowAll()
{
    for (CDroppedItem* item : m_Dropped)
        if (!item->m_Thrown)
            item->Throw();
}

bool CDropManager::CollectAt(const ob::misc::IntVector& scenePoint)
{
    // A copy: each collected item leaves the list.
    for (CDroppedItem* item : std::list<CDroppedItem*>(m_Dropped))
        if (!item->m_Collected && item->HitTest(scenePoint))
            item->Collect();
    return true;
}

void CDropManager::OnDroppedItemFinished(CDroppedItem* item)
{
    // Everything needed from the item is copied before it is removed, because removal may delete
    // it. The position is the icon's centre: at x 100 with a width of 40, the left edge is 80.
    const FloatVector size = IconSize(item->m_Icon);
    const FloatVector position = item->GetPosition();
    const FloatVector corner{position.x - size.x * 0.5f, position.y - size.y * 0.5f};
    const CDropEntry entry = item->m_Entry;
    const uintptr_t tag = item->m_BatchTag;
    RemoveDroppedItem(item);
    if (m_Window == nullptr)
    {
        // No window to fly in: the amount must not be lost with the icon.
        ob::diag::CLog::Instance().Write("drops", 1, "drop manager has no window: '%s' x %d credited at once",
                                         entry.GetName().c_str(), static_cast<int>(entry.GetCount()));
        entry.Credit();
        return;
    }
    CollectedItemPtr flying = CreateFlyingItem(corner, entry, tag);
    flying->FlyTo(corner);
    CCollectedItem* raw = flying.get();
    // The callback holds a plain pointer because the signal belongs to the icon itself; a counted
    // reference there would keep the icon alive through its own signal.
    flying->finished.Connect(this, [this, raw] { RemoveFlyingItem(raw); });
}

CollectedItemPtr CDropManager::CreateFlyingItem(const FloatVector& corner, const CDropEntry& entry,
                                                uintptr_t batchTag)
{
    CollectedItemPtr item = ob::misc::MakeRef<CCollectedItem>(m_View);
    item->Set(entry, batchTag);
    if (m_Window != nullptr)
        m_Window->AddChild(item);
    m_Flying.push_back(item);
    const FloatVector size = item->GetSize();
    // Listeners get the centre of the new icon in scene coordinates, before the flight itself is
    // started by the caller.
    flightStarted.Emit(batchTag, FloatVector{corner.x + size.x * 0.5f, corner.y + size.y * 0.5f},
                       item->m_Entry);
    return item;
}

CollectedItemPtr CDropManager::CreateFlyingItemInWindow(const CDropEntry& entry, CWindow& window)
{
    // Unlike CreateFlyingItem, this puts the icon into the given window rather than the manager's
    // own and does not emit flightStarted.
    CollectedItemPtr item = ob::misc::MakeRef<CCollectedItem>(m_View);
    item->Set(entry, LastBatchTag());
    window.AddChild(item);
    m_Flying.push_back(item);
    return item;
}

void CDropManager::FlyIntoWindow(const FloatVector& to, const FloatVector& size, const CDropEntry& entry,
                                 CWindow* window)
{
    if (window == nullptr)
        return;
    CollectedItemPtr item = CreateFlyingItemInWindow(entry, *window);
    const FloatVector target = entry.GetTargetPosition();
    const FloatVector origin = window->GetAbsolutePosition(false);
    // The target is absolute while the icon moves inside the window, so the window's origin is
    // subtracted: 900 on screen with the window at 300 becomes 600. The HUD target is the starting
    // point here.
    item->FlyBetween(to, {target.x - origin.x, target.y - origin.y}, size);
    CCollectedItem* raw = item.get();
    item->finished.Connect(this,
                           [this, raw, window]
                           {
                               // The parent link is cleared when the window goes, so this never
                               // reaches a closed and freed window.
                               const bool inWindow = raw->GetParent() == window;
                               // The parent is compared before this call, because removal detaches
                               // the icon when the window is the manager's own.
                               RemoveFlyingItem(raw);
                               if (inWindow && !window->HasFlags(ob::gui::kWidgetPendingRemoval))
                                   window->PlayCloseEffect();
                           });
}

void CDropManager::FlyFromWindow(int32_t count, const FloatVector& from, const FloatVector& size,
                                 const CDropEntry& entry, CWindow& window)
{
    // A copy of the element with the flown count; the target is looked up on this manager's window.
    CDropEntry flown;
    // Copies of an entry share its element, so the count is set on a fresh copy; changing it in
    // place would alter the amount in the caller's entry. An entry without an element leaves the
    // flown one empty, with a zero target.
    if (entry.m_Artefact)
    {
        const std::unique_ptr<CGameArtefact> artefact = entry.m_Artefact->Clone();
        artefact->SetCount(count);
        flown.Assign(*artefact, this);
    }
    else if (entry.m_Resource)
    {
        CGameResource resource(*entry.m_Resource);
        resource.SetCount(count);
        flown.Assign(resource, this);
    }
    else if (entry.m_EventArtefact)
    {
        CEventArtefact artefact(*entry.m_EventArtefact);
        artefact.SetCount(count);
        flown.Assign(artefact, this);
    }
    CollectedItemPtr item = CreateFlyingItemInWindow(flown, window);
    const FloatVector target = flown.GetTargetPosition();
    const FloatVector origin = window.GetAbsolutePosition(false);
    const FloatVector targetSize = flown.GetTargetSize();
    // Set gave the widget the standard icon size; the flight has to begin at the caller's size and
    // ends at the target's.
    item->SetSize(size.x, size.y);
    item->FlyBetween({target.x - origin.x, target.y - origin.y}, from, targetSize);
    CCollectedItem* raw = item.get();
    CWindow* host = &window;
    item->finished.Connect(this,
                           [this, raw, host]
                           {
                               // The window clears its children's parent links when it goes, so a
                               // flight that outlived it never reaches it.
                               const bool inWindow = raw->GetParent() == host;
                               RemoveFlyingItem(raw);
                               // Several icons may fly out of one window, and the first to arrive
                               // closes it. Later arrivals find the window listed and leave it
                               // alone.
                               if (!inWindow || host->HasFlags(ob::gui::kWidgetPendingRemoval) ||
                                   std::find(m_ClosedByFlight.begin(), m_ClosedByFlight.end(), host) !=
                                       m_ClosedByFlight.end())
                                   return;
                               // The window is listed before the close effect starts, so an
                               // arrival during that call already counts as a later one.
                               m_ClosedByFlight.push_back(host);
                               host->PlayCloseEffect();
                           });
    // The window's closed signal fires in its destructor: what still flies in it goes with it.
    window.closed.Connect(
        raw,
        [this, raw, host](int)
        {
            // The window may outlive the manager, and then none of the members below may be
            // touched.
            if (!IsLive(this))
                return;
            // Only an item still listed is touched: one that arrived may be gone.
            const auto it = std::find_if(m_Flying.begin(), m_Flying.end(),
                                         [raw](const CollectedItemPtr& p) { return p.get() == raw; });
            if (it != m_Flying.end())
            {
                // Its actions hold it counted: released, nothing keeps it.
                (*it)->m_CollectEffect.Release();
                RemoveFlyingItem(raw);
            }
            // The address is forgotten with the window, since a later window could be created at
            // the same one and would then not be closed.
            m_ClosedByFlight.erase(std::remove(m_ClosedByFlight.begin(), m_ClosedByFlight.end(), host),
                                   m_ClosedByFlight.end());
        });
}

void CDropManager::RemoveDroppedItem(CDroppedItem* item)
{
    // An item that is not listed is ignored, so removing it twice does no harm.
    auto it = std::find(m_Dropped.begin(), m_Dropped.end(), item);
    if (it == m_Dropped.end())
        return;
    m_Dropped.erase(it);
    if (m_Scene == nullptr)
        return;
    const auto& objects = m_Scene->Objects();
    // This must be read before RemoveObject, which changes the answer. It decides who deletes the
    // item: the scene for an inserted one, the orphan list otherwise.
    const bool inserted = std::find(objects.begin(), objects.end(), item) != objects.end();
    m_Scene->RemoveObject(item);
    // Still in the insert queue: the scene gives it back instead of deleting it.
    if (!inserted)
        m_Orphans.emplace_back(item);
}

void CDropManager::RemoveFlyingItem(CCollectedItem* item)
{
    auto it = std::find_if(m_Flying.begin(), m_Flying.end(),
                           [item](const CollectedItemPtr& p) { return p.get() == item; });
    if (it == m_Flying.end())
        return;
    if (m_Window != nullptr && item->GetParent() == m_Window)
        m_Window->RemoveChild(ob::gui::WidgetPtr(item));
    // Kept until a safe point: this may run inside the item's own update.
    m_ReleasedFlying.push_back(*it);
    // The list's reference goes after the parked copy is made; in the other order the icon could
    // be freed while its callback is still running.
    m_Flying.erase(it);
}

void CDropManager::DeleteOrphans()
{
    // Must not be called from a callback of a dropped or flying item, as it may free the object
    // that is running.
    m_Orphans.clear();
    m_ReleasedFlying.clear();
}

void CDropManager::FinishAll()
{
    for (CDroppedItem* item : std::list<CDroppedItem*>(m_Dropped))
        item->Collect();
    // This copy is taken after the collecting above, so a flight already started by it is finished
    // in the same pass. The copy also keeps each icon alive while its callbacks remove it from the
    // list.
    for (const CollectedItemPtr& item : std::list<CollectedItemPtr>(m_Flying))
    {
        if (item->m_Finished)
            continue;
        // Set before the signal, so that a nested call skips this icon and its reward is not
        // credited twice.
        item->m_Finished = true;
        if (item->m_CollectEffect.m_Current)
        {
            // The flight is cut short and its end is signalled by hand, which runs the same
            // arrival callback as a full flight, including the credit for one started by FlyTo.
            item->m_CollectEffect.AbortCurrent();
            item->m_CollectEffect.finished.Emit();
        }
        item->m_CollectEffect.Release();
    }
}

void CDropManager::RemoveFinishedBatches()
{
    DeleteOrphans();
    auto carried = [this](uintptr_t tag)
    {
        for (const CDroppedItem* item : m_Dropped)
            if (item->m_BatchTag == tag)
                return true;
        for (const CollectedItemPtr& item : m_Flying)
            if (item->m_BatchTag == tag)
                return true;
        return false;
    };
    std::vector<uintptr_t> finishedTags;
    std::vector<uintptr_t> kept;
    for (uintptr_t tag : m_BatchTags)
        (carried(tag) ? kept : finishedTags).push_back(tag);
    // The list is updated before any signal, so a listener may start a new batch. With tags 1, 2
    // and 3 and one item still carrying 2, the list becomes just 2, and then 1 and 3 are reported.
    m_BatchTags = std::move(kept);
    for (uintptr_t tag : finishedTags)
        batchFinished.Emit(tag);
}

int32_t CDropManager::GetAmountInFlight(std::string_view name) const
{
    // Flights marked finished are left out because their arrival has already been handled. With 5
    // in a dropped item, 3 in a moving icon and 2 in a finished one, the sum is 8. Flights that
    // credit nothing are counted as well while they move.
    int32_t sum = 0;
    for (const CDroppedItem* item : m_Dropped)
        if (item->m_Entry.GetName().View() == name)
            sum += item->m_Entry.GetCount();
    for (const CollectedItemPtr& item : m_Flying)
        if (!item->m_Finished && item->m_Entry.GetName().View() == name)
            sum += item->m_Entry.GetCount();
    return sum;
}

} // namespace game
