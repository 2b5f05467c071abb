#pragma once
// game::CDropManager: the whole road of the rewards of one scene. Rewards are dropped as items onto
// the scene, thrown, collected (by their timer, a tap, CollectAt or FinishAll) and turned into icons
// that fly into the HUD of the manager's window, where their amounts are credited. The reverse flight
// (an icon from the HUD into a window, which then closes) and the flight of a price out of a window
// into the HUD credit nothing.
//
// Owners (the map model, the event screen, the friend's map screen) set scene, window and view, run
// RemoveFinishedBatches every frame, and call FinishAll then RemoveFinishedBatches before they destroy
// the manager. The scene and the window must outlive the manager. Every live manager is listed, so
// FinishAllManagers can credit everything in transit on every screen before the game quits.
// Main thread only.

#include "Game/Economy/CFund.h"
#include "Game/Windows/Common/CSignal.h"
#include "Game/Windows/Rewards/CCollectedItem.h"
#include "Game/Windows/Rewards/CDropEntry.h"
#include "Game/Windows/Rewards/CDroppedItem.h"
#include "engine/graphics/Vectors.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string_view>
#include <vector>

namespace ob::gui
{
class CBaseWidget;
}
namespace qe
{
class CScene;
}

namespace game
{

class CWindow;

class CDropManager
{
public:
    CDropManager();
    ~CDropManager();
    CDropManager(const CDropManager&) = delete;
    CDropManager& operator=(const CDropManager&) = delete;

    void SetScene(qe::CScene* scene) { m_Scene = scene; }
    void SetWindow(ob::gui::CBaseWidget* window) { m_Window = window; }
    // The owner calls this whenever its view pans or zooms; items read the new values.
    void SetSceneView(const DropSceneView& view) { *m_View = view; }
    qe::CScene* GetScene() const { return m_Scene; }
    ob::gui::CBaseWidget* GetWindow() const { return m_Window; }
    const DropSceneView& GetSceneView() const { return *m_View; }

    // A new dropped item at the scene point, unthrown. Without the scene's "dropped_fund_item" the
    // entry is credited at once (logged), so nothing is lost.
    void Drop(const ob::misc::FloatVector& scenePoint, const CDropEntry& entry);
    // One Drop per resource, then one per artefact, in order.
    void DropFund(const ob::misc::FloatVector& scenePoint, const CFund& fund);
    // DropFund at the scene point under the window's centre.
    void DropFundAtScreenCentre(const CFund& fund);
    void ThrowAll();
    // Collects every uncollected item the point hits, as a tap would; true.
    bool CollectAt(const ob::misc::IntVector& scenePoint);
    // An icon flies from the entry's HUD target to the point of the window, which then closes.
    void FlyIntoWindow(const ob::misc::FloatVector& to, const ob::misc::FloatVector& size,
                       const CDropEntry& entry, CWindow* window);
    // The way back: count of the entry's element flies from an area of the window (its position in
    // the window and its size) to the element's HUD counter; credits nothing (what flies was paid).
    // When it arrives the window, when given and not closed yet, closes with its close effect; of
    // several flights out of one window only the first to arrive closes it. Flights still on their
    // way when the window goes are dropped with it.
    void FlyFromWindow(int32_t count, const ob::misc::FloatVector& from, const ob::misc::FloatVector& size,
                       const CDropEntry& entry, CWindow& window);
    // Completes every drop and flight now: everything in transit is credited within the call.
    void FinishAll();
    // Removes the batch tags no item carries any more, signalling each once, in list order.
    void RemoveFinishedBatches();
    // The count of every dropped and flying item of that element, not yet credited.
    int32_t GetAmountInFlight(std::string_view name) const;

    // FinishAll on every live manager (the game quitting: whatever screen holds them).
    static void FinishAllManagers();
    // True while that address is a live manager.
    static bool IsLive(const CDropManager* manager);

    // Batch tags are pointer-sized: owners append their own addresses.
    CSignal<uintptr_t> batchFinished;
    CSignal<uintptr_t, ob::misc::FloatVector, const CDropEntry&> flightStarted;
    std::vector<uintptr_t> m_BatchTags;

    const std::list<CDroppedItem*>& DroppedItems() const { return m_Dropped; }
    const std::list<CollectedItemPtr>& FlyingItems() const { return m_Flying; }

private:
    CDroppedItem* CreateDroppedItem(const ob::misc::FloatVector& scenePoint, const CDropEntry& entry);
    CollectedItemPtr CreateFlyingItem(const ob::misc::FloatVector& corner, const CDropEntry& entry,
                                      uintptr_t batchTag);
    CollectedItemPtr CreateFlyingItemInWindow(const CDropEntry& entry, CWindow& window);
    void RemoveDroppedItem(CDroppedItem* item);
    void RemoveFlyingItem(CCollectedItem* item);
    void OnDroppedItemFinished(CDroppedItem* item);
    uintptr_t LastBatchTag() const { return m_BatchTags.empty() ? 0 : m_BatchTags.back(); }
    void DeleteOrphans();

    std::list<CDroppedItem*> m_Dropped; // owned by the scene once queued
    std::list<CollectedItemPtr> m_Flying;
    // Items taken back from the scene's insert queue before they were inserted; deleted when no call
    // of theirs can be on the stack.
    std::vector<std::unique_ptr<qe::CSceneObject>> m_Orphans;
    // Flying items taken off the list, released at the same safe points.
    std::vector<CollectedItemPtr> m_ReleasedFlying;
    // Windows a flight out of them has already closed; each leaves the list when it goes.
    std::vector<const CWindow*> m_ClosedByFlight;
    qe::CScene* m_Scene = nullptr;
    ob::gui::CBaseWidget* m_Window = nullptr;
    std::shared_ptr<DropSceneView> m_View = std::make_shared<DropSceneView>();
};

} // namespace game
