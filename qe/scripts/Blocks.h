#pragma once
// Script blocks: the nodes of a scene script's dataflow graph. A block waits for its input blocks,
// a click, a scene event, an external event or a minigame's end, runs a command tree and then tells
// the blocks that take it as an input. The flags are the whole saved state of a block. Main thread
// only; a completion reaches the dependents synchronously.

#include "qe/scripts/CCommandRegistry.h"
#include "qe/scripts/ScriptData.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace qe
{
class CBlockState;
class CSceneScript;
class CSceneObject;
class CMinigameBase;
} // namespace qe

namespace qe::scripts
{

class CBlockBase;

// One list of required input blocks; the received guids are kept sorted as signed 64-bit values.
class CInputList
{
public:
    CInputList() = default;
    CInputList(const BlockRecord& record, const BlockRecord::GuidList& list) : m_Record(record), m_List(list)
    {
    }

    bool Receive(const CBlockBase* block);
    bool Contains(const CBlockBase* block) const;
    bool ContainsGuid(uint64_t guid) const;
    void Clear() { m_Received.clear(); }
    bool IsComplete() const { return m_Received.size() == m_List.m_Count; }
    bool Requires() const { return m_List.m_Count != 0; }
    uint32_t RequiredCount() const { return m_List.m_Count; }
    uint64_t Required(uint32_t i) const { return m_Record.ListGuid(m_List, i); }
    const std::vector<int64_t>& Received() const { return m_Received; }

private:
    BlockRecord m_Record;
    BlockRecord::GuidList m_List;
    std::vector<int64_t> m_Received;
};

class CBlockBase
{
public:
    enum Flags : uint32_t
    {
        kBit0 = 1,
        kSuspended = 2,
        kBit2 = 4,
        kPreOpen = 8,
        kOpening = 16,
        kPostOpen = 32,
    };

    CBlockBase(CSceneScript* script, CSavableState* scriptOwner, const BlockRecord& record);
    virtual ~CBlockBase() = default;
    CBlockBase(const CBlockBase&) = delete;
    CBlockBase& operator=(const CBlockBase&) = delete;

    virtual void Update() = 0;
    virtual void Start() = 0;
    virtual void Reset() = 0;
    virtual void Fire() = 0;
    virtual bool TakesInput(const CBlockBase* block) const = 0;
    virtual void OnInputDone(const CBlockBase* block, bool restoring) = 0;
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
    virtual void SaveState(CBlockState& state) const;
    virtual bool LoadState(const CBlockState& state);

    // Tells every dependent in order, then logs the completion.
    void Complete(bool restoring);
    // The cheat overlay's click: a ready action or scene block is withdrawn as a click would, then
    // fired whatever its state.
    void Force();
    std::vector<CBlockBase*> GetDependents() const { return m_Dependents; }
    // The blocks of this block's own scene script that are its inputs, in block order.
    std::vector<CBlockBase*> GetInputsInScene() const;

    uint64_t Guid() const { return m_Record.GetGuid(); }
    const BlockRecord& Record() const { return m_Record; }
    CSceneScript* Script() const { return m_Script; }
    bool Has(uint32_t bits) const { return (m_Flags & bits) != 0; }

    uint32_t m_Flags = 0;
    std::vector<CBlockBase*> m_Dependents; // not owned: blocks of the level
    CSceneScript* m_Script = nullptr;      // not owned
    CSavableState* m_ScriptOwner = nullptr;

protected:
    CommandPtr CreateCommand(const CommandRecord& record) const;
    // The scene object of that name in the script's scene, or null.
    CSceneObject* FindObject(const ob::ShortString& name) const;
    void AddRunning() const;
    void ReleaseRunning() const;
    ob::ShortString TextAt(size_t at) const { return m_Record.Text(at); }
    CInputList List(size_t i) const;

    BlockRecord m_Record;
};

class CActionBlock : public CBlockBase
{
public:
    CActionBlock(CSceneScript* script, CSavableState* owner, const BlockRecord& record);
    void Update() override;
    void Start() override;
    void Reset() override;
    void Fire() override;
    bool TakesInput(const CBlockBase* block) const override;
    void OnInputDone(const CBlockBase* block, bool restoring) override;
    void Suspend() override;
    void Resume() override;
    bool LoadState(const CBlockState& state) override;

    bool IsReady() const;
    void MakeReady();
    void Withdraw();
    // Runs a tree that does not complete the block (the incorrect tree or an entry's).
    void RunOther(const CommandRecord& tree);
    ob::ShortString Object() const;
    ob::ShortString ActiveObject() const;
    bool HasCorrectTree() const;
    bool HasIncorrectTree() const;
    // The tree of the first entry whose active object is the held item, else false.
    bool FindEntry(const ob::ShortString& held, CommandRecord& tree) const;

    CInputList m_Conditions;
    CInputList m_Unblock;
    bool m_RanCorrect = false;
    CommandPtr m_Command;

private:
    void CheckDone();
};

class CEnvironmentBlock : public CBlockBase
{
public:
    CEnvironmentBlock(CSceneScript* script, CSavableState* owner, const BlockRecord& record);
    void Update() override;
    void Start() override {}
    void Reset() override;
    void Fire() override {}
    bool TakesInput(const CBlockBase* block) const override;
    void OnInputDone(const CBlockBase* block, bool restoring) override;
    void Suspend() override { m_Flags |= kSuspended; }
    void Resume() override { m_Flags &= ~kSuspended; }

    ob::ShortString Object() const;
    bool FindEntry(const ob::ShortString& held, CommandRecord& tree) const;
    void Run(const CommandRecord& tree);

    CommandPtr m_Command;
    CInputList m_Block;
    CInputList m_Unblock;

private:
    void CheckDone();
};

class CAutoActionBlock : public CBlockBase
{
public:
    CAutoActionBlock(CSceneScript* script, CSavableState* owner, const BlockRecord& record);
    void Update() override;
    void Start() override;
    void Reset() override;
    void Fire() override;
    bool TakesInput(const CBlockBase* block) const override { return m_Unblock.Contains(block); }
    void OnInputDone(const CBlockBase* block, bool restoring) override;
    void Suspend() override { m_Flags |= kSuspended; }
    void Resume() override;
    bool LoadState(const CBlockState& state) override;

    CommandPtr m_Command;
    CInputList m_Unblock;

private:
    void CheckDone();
};

class CSceneBlock : public CBlockBase
{
public:
    CSceneBlock(CSceneScript* script, CSavableState* owner, const BlockRecord& record);
    void Update() override;
    void Start() override;
    void Reset() override;
    void Fire() override;
    bool TakesInput(const CBlockBase* block) const override;
    void OnInputDone(const CBlockBase* block, bool restoring) override;
    void Suspend() override;
    void Resume() override;

    bool IsReady() const { return !Has(kBit0 | kSuspended); }
    void MakeReady();
    void Withdraw();
    ob::ShortString Object() const;
    ob::ShortString SceneName() const;

    CommandPtr m_Command;
    CInputList m_Block;
    CInputList m_Unblock;

private:
    void SetPhase(uint32_t bit) { m_Flags = (m_Flags & ~(kBit2 | kPreOpen | kOpening | kPostOpen)) | bit; }
    void PreOpen();
    void OpenScene();
    void PostOpen();
    void Step();
};

class CMinigameBlock : public CBlockBase
{
public:
    CMinigameBlock(CSceneScript* script, CSavableState* owner, const BlockRecord& record);
    void Update() override;
    void Start() override;
    void Reset() override {}
    void Fire() override;
    bool TakesInput(const CBlockBase* block) const override;
    void OnInputDone(const CBlockBase* block, bool restoring) override;
    void Suspend() override;
    void Resume() override;
    bool LoadState(const CBlockState& state) override;

    // A minigame reports its end. A report from any minigame but the current one, or after the
    // finish was taken, is ignored: a late report of a replaced minigame would keep the level busy.
    void NotifyMinigameFinished(CMinigameBase* minigame);
    ob::ShortString MinigameName() const;
    std::vector<std::pair<ob::ShortString, ob::ShortString>> Arguments() const;

    CInputList m_Conditions;
    CInputList m_Unblock;
    CMinigameBase* m_Minigame = nullptr; // not owned
    CommandPtr m_Command;

private:
    void StartMinigame();
    void Withdraw();
};

class CSceneEventBlock : public CBlockBase
{
public:
    CSceneEventBlock(CSceneScript* script, CSavableState* owner, const BlockRecord& record);
    void Update() override;
    void Start() override {}
    void Reset() override;
    void Fire() override;
    bool TakesInput(const CBlockBase* block) const override { return m_Unblock.Contains(block); }
    void OnInputDone(const CBlockBase* block, bool) override { m_Unblock.Receive(block); }
    void Suspend() override { m_Flags |= kSuspended; }
    void Resume() override { m_Flags &= ~kSuspended; }
    bool LoadState(const CBlockState& state) override;

    bool FiresOnOpen() const;

    CommandPtr m_Command;
    CInputList m_Unblock;
};

class CGroupBlock : public CBlockBase
{
public:
    CGroupBlock(CSceneScript* script, CSavableState* owner, const BlockRecord& record);
    void Update() override {}
    void Start() override {}
    void Reset() override {}
    void Fire() override {}
    bool TakesInput(const CBlockBase* block) const override;
    void OnInputDone(const CBlockBase* block, bool restoring) override;
    void Suspend() override {}
    void Resume() override {}

    // Takes the level's blocks (in level order) whose guids the record names; member guids that
    // name no block are dropped.
    virtual void Link(const std::vector<CBlockBase*>& levelBlocks);

    CInputList m_Block;
    CInputList m_Unblock;
    CInputList m_MemberGuids;
    std::vector<CBlockBase*> m_Members; // not owned

protected:
    void SuspendMembers();
    void ResumeMembers();
};

class CCycleBlock : public CGroupBlock
{
public:
    // A loop pass whose restart waits for the next update; a flag bit so that a checkpoint keeps it.
    static constexpr uint32_t kLoopPending = 64;

    CCycleBlock(CSceneScript* script, CSavableState* owner, const BlockRecord& record);
    void Update() override;
    void Start() override;
    void Reset() override;
    bool TakesInput(const CBlockBase* block) const override;
    void OnInputDone(const CBlockBase* block, bool restoring) override;

    CInputList m_Loop;

private:
    // Level data may give a loop body that completes at once: restarting it from inside its own
    // completion would recurse without end, so a cycle makes at most one loop pass per update.
    void LoopPass();
    bool m_PassedThisUpdate = false;
};

class COrBlock : public CBlockBase
{
public:
    COrBlock(CSceneScript* script, CSavableState* owner, const BlockRecord& record);
    void Update() override {}
    void Start() override;
    void Reset() override { m_Flags &= ~(kBit0 | kBit2); }
    void Fire() override {}
    bool TakesInput(const CBlockBase* block) const override { return m_Inputs.Contains(block); }
    void OnInputDone(const CBlockBase* block, bool restoring) override;
    void Suspend() override { m_Flags |= kSuspended; }
    void Resume() override;
    bool LoadState(const CBlockState& state) override;

    CInputList m_Inputs; // only its required guids are used
};

class CExternalEventBlock : public CBlockBase
{
public:
    CExternalEventBlock(CSceneScript* script, CSavableState* owner, const BlockRecord& record);
    void Update() override {}
    void Start() override {}
    void Reset() override;
    void Fire() override {}
    bool TakesInput(const CBlockBase* block) const override { return m_Unblock.Contains(block); }
    void OnInputDone(const CBlockBase* block, bool) override { m_Unblock.Receive(block); }
    void Suspend() override { m_Flags |= kSuspended; }
    void Resume() override { m_Flags &= ~kSuspended; }
    bool LoadState(const CBlockState& state) override;

    void OnExternalEvent(const std::vector<std::pair<ob::ShortString, ob::ShortString>>& pairs);

    CInputList m_Unblock;
};

} // namespace qe::scripts
