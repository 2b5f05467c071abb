#pragma once
// Minigames that a minigame block starts by name. The registry creates them and keeps them: a
// block forgets its minigame when it finishes or is replaced, but never deletes it.

#include "engine/ObString.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qe
{
class CSceneObject;
namespace scripts
{
class CMinigameBlock;
}

class CMinigameBase
{
public:
    virtual ~CMinigameBase() = default;
    virtual void Start() = 0;
    // A forced end (the argument is unused by the game's minigames).
    virtual void OnComplete(int reason) = 0;
    virtual CSceneObject* GetTargetObject() const { return nullptr; }

    scripts::CMinigameBlock* m_Block = nullptr; // not owned
};

using MinigameFactory = std::unique_ptr<CMinigameBase> (*)();

class CMinigameRegistry
{
public:
    static CMinigameRegistry& Instance();
    void Register(const std::string& name, MinigameFactory factory) { m_Factories[name] = factory; }
    // Null (with "Minigame is not registered: '%s'") for an unknown name; otherwise the block is set
    // before Start is called.
    CMinigameBase* Create(const ob::ShortString& name, scripts::CMinigameBlock* block);
    // Deletes every minigame created so far (a level's end).
    void Clear() { m_Created.clear(); }

private:
    std::map<std::string, MinigameFactory> m_Factories;
    std::vector<std::unique_ptr<CMinigameBase>> m_Created;
};

} // namespace qe
