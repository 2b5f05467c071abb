/*
 * Builds boosters from their settings elements and carries their effects to a round's window. The
 * constructors read the numbers once; Apply later hands them to the window itself, its score or
 * its mechanics. The magnet also takes its target from the running start clip, so its Start has to
 * come before its Apply.
 */
#include "Game/Hog/HogBoosters.h"

#include "Game/Hog/CHogMechanicsController.h"
#include "Game/Hog/CHogScore.h"
#include "Game/Hog/HogHudWidgets.h"
#include "Game/Hog/IHogWindow.h"
#include "Game/Misc/Misc.h"
#include "Game/State/Classes/CHogState.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/misc/anim/CClipObject.h"

namespace game
{

CFreezeTimeHogBooster::CFreezeTimeHogBooster(const ob::core::CSettingsGroup& element,
                                             CHogBoostersCollectionState* states)
    : CHogBooster(element, states), m_FreezingTime(element.GetAttributeInt(ob::ShortString("freezing_time")))
{
    SetStartClipId(AddPhoneSuffix(GetStartClipId()));
}

// Defined here, where CHogTimeFreezingWidget is a complete type: the header only declares it, and
// releasing m_Widget needs the full type.
CFreezeTimeHogBooster::~CFreezeTimeHogBooster() = default;

void CFreezeTimeHogBooster::Apply(IHogWindow& window)
{
    window.SetTimeFrozen(true);
    // Rounds other than adventure (0) and chest (4) run against a time limit.
    const int kind = window.GetRoundState().GetPlayMode();
    // With a freezing time of 20000, a round of kind 1 gets 20000 added to its limit, while kinds
    // 0 and 4 only have their clock stopped.
    if (kind != 0 && kind != 4)
        window.AddToTimeLimit(m_FreezingTime);
    m_Widget = ob::misc::MakeRef<CHogTimeFreezingWidget>(window, m_FreezingTime);
    // The reference count lives in the widget, so this second pointer made from the raw one shares
    // it with m_Widget.
    window.GetWidget().AddChild(ob::gui::WidgetPtr(m_Widget.get()));
    CenterInParent(*m_Widget, window.GetWidget());
}

CGoldModeHogBooster::CGoldModeHogBooster(const ob::core::CSettingsGroup& element,
                                         CHogBoostersCollectionState* states)
    : CHogBooster(element, states)
{
    m_GoldMode.multiplier = element.GetAttributeInt(ob::ShortString("multiplicator"));
    m_GoldMode.comboTimeMs = element.GetAttributeInt(ob::ShortString("combo_time"));
}

void CGoldModeHogBooster::Apply(IHogWindow& window)
{
    // A window without a score makes this booster a no-op.
    if (CHogScore* score = window.GetScore())
        score->StartGoldMode(m_GoldMode);
}

CMagnetHogBooster::CMagnetHogBooster(const ob::core::CSettingsGroup& element,
                                     CHogBoostersCollectionState* states)
    : CHogBooster(element, states)
{
    m_Magnet.objectCount = element.GetAttributeInt(ob::ShortString("obj_count"));
}

void CMagnetHogBooster::Start(IHogWindow& window)
{
    CHogBooster::Start(window);
    // Cleared first, so a clip without the flash object gives 0, 0 and not the target of an
    // earlier start.
    m_Magnet.targetScreenPoint = {0, 0};
    if (const ob::misc::anim::CClipObject* flash =
            GetStartClip().FindObject("particle f02_hint_flash 1 copy 1"))
    {
        const ob::misc::FloatVector position = flash->GetPosition();
        // The casts drop the fraction: 512.9 becomes 512.
        m_Magnet.targetScreenPoint = {static_cast<int32_t>(position.x), static_cast<int32_t>(position.y)};
    }
    // Brings the apply point forward: a countdown of 5000 becomes 3000. It follows the base Start
    // so that the shortening is applied last.
    SetApplyCountdown(GetApplyCountdown() - kEarlyMs);
}

void CMagnetHogBooster::Apply(IHogWindow& window)
{
    // A booster used again must not begin with the count its previous flights left.
    m_Magnet.flyCounter = 0;
    if (CHogMechanicsController* mechanics = window.GetMechanics())
        mechanics->ApplyMagnet(m_Magnet);
}

std::unique_ptr<CHogBooster> CreateHogBooster(const ob::core::CSettingsGroup& element,
                                              CHogBoostersCollectionState* states)
{
    const std::string& id = element.GetAttributeValue(ob::ShortString("id"));
    if (id == kMagnetBoosterId)
        return std::make_unique<CMagnetHogBooster>(element, states);
    if (id == kFreezeBoosterId)
        return std::make_unique<CFreezeTimeHogBooster>(element, states);
    // The fallback means the result is never null, even for an empty id.
    return std::make_unique<CGoldModeHogBooster>(element, states);
}

} // namespace game
