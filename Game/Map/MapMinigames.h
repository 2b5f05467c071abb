#pragma once
// The minigames through which the map's script drives its buildings: "building" enables buildings
// and waits for a blocker to complete it, "hog_entry" enables hidden-object entries and lets them
// play, "start" puts houses to work at once and completes itself. Each reads the properties of the
// minigame block that started it ("id": a building to bind and enable; "work": a house to start).

#include "qe/CMinigame.h"

#include "engine/ObString.h"

#include <string>
#include <vector>

namespace qe
{
class CScene;
}

namespace game
{

class Building;

class CMapObjectMinigame : public qe::CMinigameBase
{
public:
    void OnComplete(int) override {}
    // Asks the block to complete: its completion-requested flag (bit 2) and one more pending
    // completion of the level scripts. The block completes at its next update; when the count
    // returns to 0 the map stores the script state. Asking again changes nothing.
    virtual void Complete();
    // The shared first step of every Start: every "id" building gets this minigame and is enabled.
    void BindObjects();

    // The values of the block's properties of that key, in record order.
    std::vector<ob::ShortString> PropertyValues(const char* key) const;
    // The block's scene; null without a block.
    qe::CScene* GetScene() const;
    // Whether the block is done (bit 0).
    bool IsDone() const;

protected:
    // The building of that name in the block's scene; null after the error box when the object is
    // missing or no building.
    Building* FindBuilding(const ob::ShortString& name) const;
};

class CBarrierMinigame final : public CMapObjectMinigame
{
public:
    void Start() override { BindObjects(); }
};

class CHogMinigame final : public CMapObjectMinigame
{
public:
    void Start() override;
};

class CStartMinigame final : public CMapObjectMinigame
{
public:
    void Start() override;
};

// Registers "building", "hog_entry" and "start" with the quest engine's minigame registry.
void RegisterMapModelMinigames();
// Registers the map's scene-object types: "Building", "cluster", "House", "GoalHouse", "Blocker"
// and "Occupier". "HogEntry" is the hidden-object entry's (Game/Hog/Entry), which needs the round's
// windows.
void RegisterMapModelTypes();
// The same, given to the game's registrations (Game/Windows/Common/GameCreators.h), which
// register them at the game data load.
void ProvideMapModelCreators();

} // namespace game
