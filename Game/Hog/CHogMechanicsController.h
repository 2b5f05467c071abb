#pragma once
// game::CHogMechanicsController: judges the player's taps in a hidden-object round. It holds the
// passing list's targets as live scene objects, decides whether a tap found something and on every
// find drives the score, HUD, view and scene effects. Single objects are found one tap at a time;
// in pairs mode every object of a task must be tapped. The window owns it and calls it every frame
// and on every tap; boosters act on it (the magnet). Main thread only.
//
// Scene objects are held by address: the view's scene owns them and the window keeps the view (and
// the score, HUD and effects the mechanics are given) alive for as long as the mechanics.

#include "Game/Hog/HogBoosterEffects.h"

#include "engine/ObString.h"
#include "engine/graphics/Vectors.h"
#include "qe/actions/CAction.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qe
{
class CSceneObject;
} // namespace qe

namespace game
{

class CHogSceneEffects;
class CHogSingleObjectsScore;
class CHogView;
class IHogHud;
struct HogPassingList;

class CHogMechanicsController
{
public:
    // A magnet's flight lasts 1000 ms and 100 more for each earlier flight of the same use.
    static constexpr int32_t kMagnetDelayMs = 1000;
    static constexpr int32_t kMagnetDelayStepMs = 100;
    // The last part of a flight: the move to the magnet; the object shivers before it.
    static constexpr int32_t kFlyMoveMs = 600;
    // At most this many targets (or pairs tasks) are visible and tappable at once.
    static constexpr size_t kVisibleCount = 6;

    CHogMechanicsController() = default;
    virtual ~CHogMechanicsController();
    CHogMechanicsController(const CHogMechanicsController&) = delete;
    CHogMechanicsController& operator=(const CHogMechanicsController&) = delete;

    // Steps the fly-away animations.
    virtual void Update(int32_t elapsedMs);
    // A tap at a scene point; true when it was handled (something was hit).
    virtual bool OnTap(const ob::misc::IntVector& scenePoint) = 0;
    virtual bool IsTargetAt(const ob::misc::IntVector& scenePoint) const = 0;
    // The pointer moved over the scene (a point the HUD left); true when taken. The mechanics of
    // the rounds played here do not react to a pointer that only hovers.
    virtual bool OnMouseMove(const ob::misc::IntVector& /*scenePoint*/) { return false; }
    virtual bool IsFinished() const = 0;
    // Collects the magnet's number of targets (or tasks) at random from the visible range.
    virtual void ApplyMagnet(HogMagnet& magnet) = 0;
    // Takes every remaining target (or completes every task); the round is then finished.
    virtual void FindAll() = 0;
    virtual int32_t GetRemainingCount() const = 0;
    virtual int32_t GetInitialCount() const = 0;
    virtual void GetRemainingObjects(std::vector<qe::CSceneObject*>& out) const { out.clear(); }

    // The next flight's delay of the magnet; raises its fly counter.
    static int32_t NextMagnetDelay(HogMagnet& magnet);

protected:
    // The scene objects of the names in the view's scene, in order; each missing one is logged and
    // skipped.
    static std::vector<qe::CSceneObject*> FindTargets(const std::vector<ob::ShortString>& names,
                                                      const CHogView* view);
    // A random index below n (n > 0) from the round's random source.
    static size_t RandomIndex(size_t n);
    // The object (a group's "object" child, its other children hidden) shivers for delay - 600 ms,
    // then moves to the scene point in 600 ms. A group without "object" is logged and stays.
    void FlyAway(qe::CSceneObject* object, int32_t delayMs, const ob::misc::FloatVector& scenePoint);

private:
    qe::actions::CActionRunner m_Runner;
};

// Search mode 2 (pairs) gives the pairs mechanics, any other the concrete objects. The HUD may be
// null (a night-text round has none) or of the kind the mode shows; the effects may be null.
std::unique_ptr<CHogMechanicsController> CreateHogMechanics(int32_t searchMode,
                                                            const HogPassingList& passingList,
                                                            CHogSingleObjectsScore& score, CHogView* view,
                                                            IHogHud* hud, CHogSceneEffects* effects);
// Tests wrap the mechanics CreateHogMechanics makes (to watch what a round hands them); none (the
// default) keeps them as they are.
using HogMechanicsWrapper =
    std::function<std::unique_ptr<CHogMechanicsController>(std::unique_ptr<CHogMechanicsController>)>;
void SetHogMechanicsWrapper(HogMechanicsWrapper wrapper);

} // namespace game
