#pragma once
// game::CDroppedItem: a reward thrown onto a map scene. The scene's prototype "dropped_fund_item"
// (type "DroppedItem") is cloned per reward; the clone waits hidden until thrown, arcs to a random
// spot near its origin, waits there, and is finished by the timer, a tap or the manager. It keeps its
// screen size at every zoom of the view. Main thread only.

#include "Game/Windows/Common/CSignal.h"
#include "Game/Windows/Rewards/CDropEntry.h"
#include "Game/Windows/Rewards/DropEffects.h"
#include "engine/graphics/CImage.h"
#include "qe/CSceneObject.h"

#include <cstdint>
#include <memory>

namespace game
{

// What the drop manager's owner shows of its scene: the offset of the scene on the screen and the zoom.
struct DropSceneView
{
    int32_t x = 0;
    int32_t y = 0;
    float zoom = 1.0f;
};
using DropSceneViewPtr = std::shared_ptr<const DropSceneView>;

// The icon's height on screen (doubled on the phone profile).
float DropIconHeight();

class CDroppedItem : public qe::CGroupObject
{
public:
    // Landing offsets lie between these on each axis.
    static constexpr float kThrowReach = 170.0f;

    explicit CDroppedItem(qe::CScene* scene);
    // The whole item; the copy has its own effect and an empty finished signal.
    CDroppedItem(const CDroppedItem& other);
    ~CDroppedItem() override = default;

    void Update() override;
    bool HitTest(const ob::misc::IntVector& point) override;
    CSceneObject* Clone() const override { return new CDroppedItem(*this); }
    void SetPosition(float x, float y) override;
    ob::misc::FloatVector GetPosition() const override { return m_Position; }
    bool OnClick(const ob::misc::IntVector& point) override;
    bool OnPress(const ob::misc::IntVector&) override { return false; }
    void DrawImpl(ob::graphics::CRenderer& renderer) override;

    // The entry's image as the icon, scaled to DropIconHeight; the item stands at the origin.
    void Init(const CDropEntry& entry, const ob::misc::FloatVector& origin, DropSceneViewPtr view,
              uintptr_t batchTag);
    // Shows the item and throws it 85 to 170 px from its origin on each axis (four rand() calls:
    // sign of x, sign of y, r of x, r of y).
    void Throw();
    // As a tap: collected at once, its flight starts from where it is. False when it already was.
    bool Collect();

    CSignal<> finished;
    bool m_Collected = false;
    bool m_Thrown = false;
    CDropEffect m_DropEffect;
    ob::graphics::CImage m_Icon;
    CDropEntry m_Entry;
    ob::misc::FloatVector m_Origin;
    DropSceneViewPtr m_View;
    uintptr_t m_BatchTag = 0;

private:
    void ConnectEffect();

    // Kept by the item itself, so a prototype without children still moves.
    ob::misc::FloatVector m_Position;
};

// The factory of the "DroppedItem" object type.
qe::CSceneObject* CreateDroppedItemObject(qe::CScene* scene);

} // namespace game
