#pragma once
// game::CHogMechanicsController: judges the player's taps in a hidden-object round. It holds the
// passing list's targets as live scene objects, decides whether a tap found something and on every
// find drives the score, HUD, view and scene effects. Single objects are found one tap at a time;
// in pairs mode every object of a task must be tapped. The window owns it and calls it every frame
// and on every tap; boosters act on it (the magnet). Main thread only.

#include "Game/Hog/HogBoosterEffects.h"

#include "engine/graphics/Vectors.h"

#include <cstdint>
#include <vector>

namespace qe
{
class CSceneObject;
} // namespace qe

namespace game
{

class CHogMechanicsController
{
public:
    virtual ~CHogMechanicsController() = default;

    // Steps the fly-away animations.
    virtual void Update(int32_t elapsedMs) = 0;
    // A tap at a scene point; true when it was handled (something was hit).
    virtual bool OnTap(const ob::misc::IntVector& scenePoint) = 0;
    virtual bool IsTargetAt(const ob::misc::IntVector& scenePoint) const = 0;
    virtual bool IsFinished() const = 0;
    // Collects the magnet's number of targets (or tasks) at random from the visible range.
    virtual void ApplyMagnet(HogMagnet& magnet) = 0;
    // Takes every remaining target (or completes every task); the round is then finished.
    virtual void FindAll() = 0;
    virtual int32_t GetRemainingCount() const = 0;
    virtual int32_t GetInitialCount() const = 0;
    virtual void GetRemainingObjects(std::vector<qe::CSceneObject*>& out) const { out.clear(); }
};

} // namespace game
