/*
 * Supplies what the mechanics of both search modes share: turning names into scene objects,
 * drawing random indexes, and timing and animating magnet flights. FlyAway queues flights on the
 * runner, Update steps them, and the destructor aborts those still running. CreateHogMechanics
 * picks the concrete class by search mode and passes the result through an optional wrapper.
 */
#include "Game/Hog/CHogMechanicsController.h"

#include "Game/Data/HogDescription.h"
#include "Game/Hog/CHogMechMultiObjects.h"
#include "Game/Hog/CHogMechSingleObjects.h"
#include "Game/Hog/CHogView.h"
#include "Game/Hog/HogHuds.h"
#include "Game/Hog/HogRandom.h"
#include "Game/Hog/PassingListGenerators.h"
#include "Game/Windows/Common/TimedActions.h"
#include "engine/diag/CLog.h"
#include "qe/CScene.h"
#include "qe/CSceneObject.h"
#include "qe/actions/Actions.h"

#include <algorithm>

namespace game
{

namespace
{

constexpr float kShiverAmplitudeX = 7.0f;
constexpr float kShiverAmplitudeY = 0.0f;
const ob::ShortString kInnerObject("object");

} // namespace

CHogMechanicsController::~CHogMechanicsController()
{
    m_Runner.AbortAll();
}

void CHogMechanicsController::Update(int32_t /*elapsedMs*/)
{
    m_Runner.Update();
}

std::vector<qe::CSceneObject*> CHogMechanicsController::FindTargets(const std::vector<ob::ShortString>& names,
                                                                    const CHogView* view)
{
    // Without a view or scene every name is logged as missing and the result is empty. Skipped
    // names leave no gap, so an index in the result need not match one in names.
    qe::CScene* scene = view != nullptr ? view->GetScene() : nullptr;
    std::vector<qe::CSceneObject*> objects;
    for (const ob::ShortString& name : names)
    {
        qe::CSceneObject* object = scene != nullptr ? scene->FindObject(name) : nullptr;
        if (object == nullptr)
        {
            ob::diag::ShowMessage(1, "hog mechanics", "Couldn't find object '%s' on scene '%s'", name.c_str(),
                                  scene != nullptr ? scene->GetName().c_str() : "");
            continue;
        }
        objects.push_back(object);
    }
    return objects;
}

size_t CHogMechanicsController::RandomIndex(size_t n)
{
    // The cast comes before the modulo so that a negative draw can't give a negative index; n must
    // not be 0, as it is the divisor.
    const auto r = static_cast<unsigned>(HogRand());
    return static_cast<size_t>(r % static_cast<unsigned>(n));
}

int32_t CHogMechanicsController::NextMagnetDelay(HogMagnet& magnet)
{
    // With the counter at 0, 1 and 2 the delays are 1000, 1100 and 1200 ms, so the flights of one
    // magnet are staggered.
    const int32_t delay = kMagnetDelayMs + kMagnetDelayStepMs * magnet.flyCounter;
    ++magnet.flyCounter;
    return delay;
}

void CHogMechanicsController::FlyAway(qe::CSceneObject* object, int32_t delayMs,
                                      const ob::misc::FloatVector& scenePoint)
{
    if (object == nullptr)
        return;
    qe::CSceneObject* flying = object;
    if (object->GetType() == qe::kTypeGroup)
    {
        auto* group = static_cast<qe::CGroupObject*>(object);
        // This hides the inner object too, so its flag has to be cleared again after the lookup.
        for (qe::CSceneObject* child : group->Children())
            child->m_Flags |= qe::kFlagHidden;
        flying = group->FindChild(kInnerObject);
        if (flying == nullptr)
        {
            ob::diag::ShowMessage(1, "CHogMechanicsController", "Can't find inner object 'object' for %s",
                                  object->GetName().c_str());
            return;
        }
        flying->m_Flags &= static_cast<uint16_t>(~qe::kFlagHidden);
    }
    // A delay of 1000 ms gives 400 ms of shiver before the move; the clamp matters for delays
    // under 600, which would turn into a huge value as unsigned.
    const auto shiverMs = static_cast<uint32_t>(std::max(delayMs - kFlyMoveMs, 0));
    qe::actions::ActionPtr shiver(new CShiverAction(flying, kShiverAmplitudeX, kShiverAmplitudeY, shiverMs));
    qe::actions::ActionPtr move(new qe::actions::CMoveAction(flying, scenePoint));
    m_Runner.Enqueue(new qe::actions::CSequenceAction(shiver, move), nullptr, nullptr, true);
}

namespace
{

HogMechanicsWrapper& Wrapper()
{
    static HogMechanicsWrapper wrapper;
    return wrapper;
}

} // namespace

void SetHogMechanicsWrapper(HogMechanicsWrapper wrapper)
{
    Wrapper() = std::move(wrapper);
}

std::unique_ptr<CHogMechanicsController> CreateHogMechanics(int32_t searchMode,
                                                            const HogPassingList& passingList,
                                                            CHogSingleObjectsScore& score, CHogView* view,
                                                            IHogHud* hud, CHogSceneEffects* effects)
{
    std::unique_ptr<CHogMechanicsController> mechanics;
    // dynamic_cast gives null for a null HUD and for one of another kind; the mechanics then run
    // without a HUD.
    if (searchMode == kSearchPairs)
        mechanics = std::make_unique<CHogMechPairsObjects>(passingList.tasks, score, view,
                                                           dynamic_cast<IHogHudPairsTitles*>(hud), effects);
    else
    {
        // Gives the reference below an empty list to bind to; an empty passing list thus yields
        // mechanics that are finished from the start.
        static const std::vector<ob::ShortString> kNone;
        const std::vector<ob::ShortString>& names =
            passingList.tasks.empty() ? kNone : passingList.tasks.front().names;
        mechanics = std::make_unique<CHogMechConcreteObjects>(
            names, score, view, dynamic_cast<IHogHudSceneObjects*>(hud), effects);
    }
    return Wrapper() ? Wrapper()(std::move(mechanics)) : std::move(mechanics);
}

} // namespace game
