#pragma once
// game::CCollectedItem: the flying icon of a reward, a widget of the window whose HUD holds its
// target. It flies from where its dropped item was to the HUD counter and credits the entry on
// arrival (FlyTo), or flies from the HUD into a window without crediting anything (FlyBetween).

#include "Game/Windows/Common/CSignal.h"
#include "Game/Windows/Rewards/CDropEntry.h"
#include "Game/Windows/Rewards/CDroppedItem.h"
#include "Game/Windows/Rewards/DropEffects.h"
#include "engine/graphics/CImage.h"
#include "engine/gui/CWidget.h"

#include <cstdint>

namespace game
{

class CCollectedItem : public ob::gui::CWidget
{
public:
    static constexpr int32_t kLayer = 100;

    explicit CCollectedItem(DropSceneViewPtr view);
    ~CCollectedItem() override = default;

    // The icon, then the widget's own drawing.
    void Draw(ob::graphics::CRenderer& renderer) override;
    // The icon follows the widget's width (the scale action), then one frame of the effect.
    void Update() override;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> Clone() override;

    // The entry's image as the icon at DropIconHeight; the widget takes the icon's size.
    void Set(const CDropEntry& entry, uintptr_t batchTag);
    // From the scene point (converted through the view) to the entry's HUD target; credits on arrival.
    void FlyTo(const ob::misc::FloatVector& scenePoint);
    // From one point of the parent to another, ending at the size; credits nothing.
    void FlyBetween(const ob::misc::FloatVector& to, const ob::misc::FloatVector& from,
                    const ob::misc::FloatVector& size);

    CSignal<> finished;
    bool m_Finished = false;
    CCollectEffect m_CollectEffect;
    ob::graphics::CImage m_Icon;
    CDropEntry m_Entry;
    DropSceneViewPtr m_View;
    uintptr_t m_BatchTag = 0;
};

using CollectedItemPtr = ob::misc::CRefPtr<CCollectedItem>;

} // namespace game
