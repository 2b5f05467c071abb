#pragma once
// A scene's script: its blocks, built from one scene script record, the routing of clicks, presses
// and scene events to them, and the active blocks the hover query reads. The level scripts own the
// scene scripts of a level, link their blocks across scenes, update them and keep the counter of
// command trees in flight. Main thread only.

#include "qe/CCheatList.h"
#include "qe/CScene.h"
#include "qe/scripts/Blocks.h"

#include <memory>
#include <vector>

namespace qe
{

class CLevelScripts;
class CLevelScriptState;

class CActiveBlocks
{
public:
    void InsertAction(scripts::CActionBlock* block);
    void RemoveAction(scripts::CActionBlock* block);
    void InsertScene(scripts::CSceneBlock* block);
    void RemoveScene(scripts::CSceneBlock* block);
    void InsertMinigame(scripts::CMinigameBlock* block);
    void RemoveMinigame(scripts::CMinigameBlock* block);
    // Fills the hover fields for a scene point and the held item.
    void FindUnderCursor(const ob::misc::IntVector& point, const ob::ShortString& held);

    CSceneScript* m_Script = nullptr;
    std::vector<scripts::CActionBlock*> m_ReadyActions; // by active object bytes, then pointer
    std::vector<scripts::CSceneBlock*> m_ReadyScenes;   // by pointer
    std::vector<scripts::CMinigameBlock*> m_Minigames;  // by pointer
    CSceneObject* m_HoverObject = nullptr;
    int32_t m_HoverKind = 0;
    CScene* m_HoverScene = nullptr;
};

class CSceneScript : public ISceneScript
{
public:
    CSceneScript(const scripts::SceneScriptRecord& record, CScene* scene, CLevelScripts* levelScripts,
                 CSavableState* scriptOwner);
    ~CSceneScript() override;
    CSceneScript(const CSceneScript&) = delete;
    CSceneScript& operator=(const CSceneScript&) = delete;

    void OnSceneEvent(bool opened) override;
    bool OnClick(CSceneObject* object, const ob::ShortString& heldItem) override;
    bool OnPress(CSceneObject* object, const ob::ShortString& heldItem) override;
    void DrawCheats(ob::graphics::CRenderer& renderer) override { m_Cheats.Draw(renderer); }

    CScene* GetScene() const { return m_Scene; }
    CLevelScripts* GetLevelScripts() const { return m_LevelScripts; }
    uint64_t GetGuid() const { return m_Guid; }
    const std::vector<std::unique_ptr<scripts::CBlockBase>>& Blocks() const { return m_Blocks; }
    // The blocks of one kind, in record order.
    template <typename T> std::vector<T*> OfKind(scripts::BlockKind kind) const
    {
        std::vector<T*> out;
        for (int32_t i = 0; i < m_Count[kind]; ++i)
            out.push_back(static_cast<T*>(m_Blocks[static_cast<size_t>(m_First[kind] + i)].get()));
        return out;
    }
    CActiveBlocks& ActiveBlocks() { return m_Active; }
    CCheatList& Cheats() { return m_Cheats; }

private:
    // The first pass (1 to 5) that a click would take, 0 for none; runs it when click is set.
    int Route(CSceneObject* object, const ob::ShortString& held, bool click);

    CScene* m_Scene = nullptr;
    CLevelScripts* m_LevelScripts = nullptr;
    int32_t m_First[scripts::script_layout::kKindCount] = {};
    int32_t m_Count[scripts::script_layout::kKindCount] = {};
    std::vector<std::unique_ptr<scripts::CBlockBase>> m_Blocks;
    CCheatList m_Cheats{this};
    CActiveBlocks m_Active;
    uint64_t m_Guid = 0;
};

// The scene scripts of one level.
class CLevelScripts
{
public:
    // Builds a scene script for every record naming a scene of the level (others are skipped with
    // a line on "qe"), then the dependents and the group and cycle members across the level.
    CLevelScripts(const scripts::LevelScriptRecord& record, CLevel& level, CSavableState* scriptOwner,
                  CSavableState* owner);
    ~CLevelScripts();
    CLevelScripts(const CLevelScripts&) = delete;
    CLevelScripts& operator=(const CLevelScripts&) = delete;

    // The first call starts every block; every call updates every block.
    void Update();
    void OnExternalEvent(const std::vector<std::pair<ob::ShortString, ob::ShortString>>& pairs);
    void SaveState(CLevelScriptState& state) const;
    bool LoadState(const CLevelScriptState& state);

    // Trees in flight; the owner saves when the count returns to 0.
    void AddRunning() { ++m_Running; }
    void ReleaseRunning();
    int32_t Running() const { return m_Running; }

    const std::vector<std::unique_ptr<CSceneScript>>& SceneScripts() const { return m_Scripts; }
    CLevel& GetLevel() const { return m_Level; }
    scripts::CBlockBase* FindBlock(uint64_t guid) const;

private:
    CLevel& m_Level;
    CSavableState* m_Owner = nullptr;
    std::vector<std::unique_ptr<CSceneScript>> m_Scripts;
    std::vector<scripts::CBlockBase*> m_AllBlocks; // level block order
    int32_t m_Running = 0;
    bool m_Started = false;
};

} // namespace qe
