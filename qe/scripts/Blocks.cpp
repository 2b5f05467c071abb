/*
 * Runs quest logic as a graph of blocks that wait for one another, run command trees and complete.
 * Complete calls OnInputDone on the dependents, which note the sender's guid in their input lists
 * and may fire or change state at once, so one completion can travel down a whole chain within a
 * single call. Commands that are not done at once are stepped from Update. Saved state is the flag
 * word alone; blocks loaded as done call Complete(true), which refills the dependents' lists
 * without firing them. The running counter of the level scripts must be raised and released in
 * pairs around a command.
 */
#include "qe/scripts/Blocks.h"

#include "engine/diag/CLog.h"
#include "qe/CBlockState.h"
#include "qe/CMinigame.h"
#include "qe/CSceneObject.h"
#include "qe/CSceneScript.h"

#include <algorithm>
#include <cstring>

namespace qe::scripts
{

using namespace script_layout;

// ---- input lists ----

bool CInputList::ContainsGuid(uint64_t guid) const
{
    for (uint32_t i = 0; i < m_List.m_Count; ++i)
        if (Required(i) == guid)
            return true;
    return false;
}

bool CInputList::Contains(const CBlockBase* block) const
{
    return block != nullptr && ContainsGuid(block->Guid());
}

// Returns true only when the block belongs to this list and the list is now complete. A block from
// outside gives false even if the list is already full, so callers react only to their own inputs.
bool CInputList::Receive(const CBlockBase* block)
{
    if (!Contains(block))
        return false;
    const auto guid = static_cast<int64_t>(block->Guid());
    // m_Received is kept sorted so that the binary search works, and a guid already present is not
    // added again. For a list needing 7 and 9, receiving 9, 7 and 7 leaves 7, 9.
    const auto at = std::lower_bound(m_Received.begin(), m_Received.end(), guid);
    if (at == m_Received.end() || *at != guid)
        m_Received.insert(at, guid);
    return IsComplete();
}

// ---- base ----

CBlockBase::CBlockBase(CSceneScript* script, CSavableState* scriptOwner, const BlockRecord& record)
    : m_Script(script), m_ScriptOwner(scriptOwner), m_Record(record)
{
}

CInputList CBlockBase::List(size_t i) const
{
    BlockRecord::GuidList lists[4];
    const size_t n = m_Record.GuidLists(lists);
    // An index past the record's lists gives an empty default list instead of reading an unfilled
    // array slot.
    return i < n ? CInputList(m_Record, lists[i]) : CInputList();
}

void CBlockBase::SaveState(CBlockState& state) const
{
    state.m_Flags.Set(static_cast<int>(m_Flags));
}

bool CBlockBase::LoadState(const CBlockState& state)
{
    // Replaces the whole flag word, including bits a constructor has set, so a derived class must
    // look at its flags after this call.
    m_Flags = static_cast<uint32_t>(state.m_Flags.Get());
    return true;
}

// Dependents are told synchronously, and those that complete in turn finish their own calls first.
// In a chain A, B, C where each completes at once, the log therefore shows C, then B, then A.
void CBlockBase::Complete(bool restoring)
{
    for (size_t i = 0; i < m_Dependents.size(); ++i)
        m_Dependents[i]->OnInputDone(this, restoring);
    ob::diag::CLog::Instance().Write("script", 3, "block '%s' complete", m_Record.Id().c_str());
}

// Looks only through the blocks of this block's own script; an input that lives in another script
// is not returned.
std::vector<CBlockBase*> CBlockBase::GetInputsInScene() const
{
    std::vector<CBlockBase*> out;
    for (const auto& block : m_Script->Blocks())
        if (TakesInput(block.get()))
            out.push_back(block.get());
    return out;
}

// Ready action and scene blocks leave the active list before they fire, since their Fire does not
// withdraw them. Readiness has to be asked first because a running command ends it. The casts rely
// on the record's kind matching the class of the block.
void CBlockBase::Force()
{
    switch (m_Record.Kind())
    {
    case kActionBlock:
    {
        auto* action = static_cast<CActionBlock*>(this);
        if (action->IsReady())
            action->Withdraw();
        break;
    }
    case kSceneBlock:
    {
        auto* scene = static_cast<CSceneBlock*>(this);
        if (scene->IsReady())
            scene->Withdraw();
        break;
    }
    default:
        break;
    }
    Fire();
}

CSceneObject* CBlockBase::FindObject(const ob::ShortString& name) const
{
    CScene* scene = m_Script->GetScene();
    return scene != nullptr ? scene->FindObject(name) : nullptr;
}

// The result can be null, and each caller checks for that before it raises the running counter.
CommandPtr CBlockBase::CreateCommand(const CommandRecord& record) const
{
    return CCommandRegistry::Instance().Create(record, m_Script->GetScene(), m_ScriptOwner);
}

void CBlockBase::AddRunning() const
{
    m_Script->GetLevelScripts()->AddRunning();
}

void CBlockBase::ReleaseRunning() const
{
    m_Script->GetLevelScripts()->ReleaseRunning();
}

// ---- action ----

CActionBlock::CActionBlock(CSceneScript* script, CSavableState* owner, const BlockRecord& record)
    : CBlockBase(script, owner, record), m_Conditions(List(0)), m_Unblock(List(1))
{
}

ob::ShortString CActionBlock::Object() const
{
    return TextAt(kActionObject);
}

ob::ShortString CActionBlock::ActiveObject() const
{
    return TextAt(kActionActiveObject);
}

bool CActionBlock::HasCorrectTree() const
{
    return (m_Record.Word(kActionFlags) & kActionCorrectTree) != 0;
}

bool CActionBlock::HasIncorrectTree() const
{
    return (m_Record.Word(kActionFlags) & kActionIncorrectTree) != 0;
}

// Returns the first entry that matches the held object and has a tree; a match without a tree is
// passed over. Entries are reached one from the next through Next, so they cannot be indexed. On
// false, tree is left as it was.
bool CActionBlock::FindEntry(const ob::ShortString& held, CommandRecord& tree) const
{
    EntryRecord entry(m_Record.Block(), m_Record.Offset() + m_Record.FirstEntryOffset());
    for (uint32_t i = 0; i < m_Record.EntryCount(); ++i, entry = entry.Next())
        if (entry.ActiveObject() == held && entry.HasTree())
        {
            tree = entry.Tree();
            return true;
        }
    return false;
}

bool CActionBlock::IsReady() const
{
    // m_RanCorrect stays set after the tree has ended, so the block does not become ready a second
    // time until Reset clears it.
    return m_Conditions.IsComplete() && m_Unblock.IsComplete() && !m_Command && !m_RanCorrect &&
           !Has(kBit0 | kSuspended);
}

void CActionBlock::MakeReady()
{
    m_Script->ActiveBlocks().InsertAction(this);
    m_Script->Cheats().RemoveWaiting(this);
    m_Script->Cheats().InsertReady(this, FindObject(Object()));
}

// Undoes MakeReady. Start also calls it for a block that was never ready, which is how such a
// block gets its waiting marker.
void CActionBlock::Withdraw()
{
    m_Script->ActiveBlocks().RemoveAction(this);
    m_Script->Cheats().RemoveReady(this);
    m_Script->Cheats().InsertWaiting(this, FindObject(Object()));
}

void CActionBlock::Start()
{
    if (IsReady())
        MakeReady();
    else
        Withdraw();
}

// Lists and flags are cleared before Start, which reads them to choose between ready and
// withdrawn. kSuspended is kept, so a block reset inside a suspended group stays withdrawn.
void CActionBlock::Reset()
{
    m_Conditions.Clear();
    m_Unblock.Clear();
    m_Flags &= ~kBit0;
    m_RanCorrect = false;
    Start();
}

void CActionBlock::OnInputDone(const CBlockBase* block, bool restoring)
{
    // Both lists are offered the block, since one guid may stand in either or both. While
    // restoring, the input is only recorded.
    m_Unblock.Receive(block);
    m_Conditions.Receive(block);
    if (!restoring && IsReady())
        MakeReady();
}

bool CActionBlock::TakesInput(const CBlockBase* block) const
{
    return m_Conditions.Contains(block) || m_Unblock.Contains(block);
}

void CActionBlock::Suspend()
{
    // Readiness is tested before the flag is set; afterwards IsReady would be false and the block
    // would stay in the active list.
    if (IsReady())
        Withdraw();
    m_Flags |= kSuspended;
}

void CActionBlock::Resume()
{
    m_Flags &= ~kSuspended;
    if (IsReady())
        MakeReady();
}

void CActionBlock::Fire()
{
    // A forced fire while the tree runs would replace it and leave the counter raised for good.
    const BlockRecord::Trees trees = m_Record.TreeOffsets();
    // A first tree offset of 0 means the record has no tree, and the block then neither runs nor
    // completes.
    if (trees.m_First == 0 || m_Command)
        return;
    m_Command = CreateCommand(m_Record.TreeAt(trees.m_First));
    if (!m_Command)
        return;
    // Set before CheckDone, because a command may already be done when created and CheckDone reads
    // this to decide whether the block completes. The counter is raised first for the same reason:
    // CheckDone may release it.
    m_RanCorrect = true;
    AddRunning();
    CheckDone();
}

// Runs a tree without setting m_RanCorrect, so its end releases the counter but does not complete
// the block. The caller must make sure that no command is running, as the assignment would replace
// it.
void CActionBlock::RunOther(const CommandRecord& tree)
{
    m_Command = CreateCommand(tree);
    if (!m_Command)
        return;
    AddRunning();
    CheckDone();
}

void CActionBlock::CheckDone()
{
    if (!m_Command || !m_Command->IsDone())
        return;
    // The command is dropped and the flag set before Complete, because a dependent cycle can reset
    // this very block during that call. Setting the flag afterwards would undo the reset.
    m_Command.reset();
    if (m_RanCorrect)
    {
        m_Flags |= kBit0;
        Complete(false);
    }
    // Released last, so that a block fired by Complete raises the counter first: it goes 1, 2, 1
    // and does not touch 0 between two linked trees.
    ReleaseRunning();
}

void CActionBlock::Update()
{
    if (!m_Command)
        return;
    m_Command->Update();
    CheckDone();
}

bool CActionBlock::LoadState(const CBlockState& state)
{
    CBlockBase::LoadState(state);
    // The block was done when saved. m_RanCorrect is not saved itself and is rebuilt from the
    // flag; the dependents then receive this block's guid again.
    if (Has(kBit0))
    {
        m_RanCorrect = true;
        Complete(true);
    }
    return true;
}

// ---- environment ----

CEnvironmentBlock::CEnvironmentBlock(CSceneScript* script, CSavableState* owner, const BlockRecord& record)
    : CBlockBase(script, owner, record), m_Block(List(1)), m_Unblock(List(0))
{
    // For this block kBit0 means blocked, not done: one that has unblocking inputs starts out
    // blocked.
    if (m_Unblock.Requires())
        m_Flags |= kBit0;
}

ob::ShortString CEnvironmentBlock::Object() const
{
    return TextAt(kEnvironmentObject);
}

bool CEnvironmentBlock::FindEntry(const ob::ShortString& held, CommandRecord& tree) const
{
    EntryRecord entry(m_Record.Block(), m_Record.Offset() + m_Record.FirstEntryOffset());
    for (uint32_t i = 0; i < m_Record.EntryCount(); ++i, entry = entry.Next())
        if (entry.ActiveObject() == held && entry.HasTree())
        {
            tree = entry.Tree();
            return true;
        }
    return false;
}

void CEnvironmentBlock::Reset()
{
    m_Block.Clear();
    m_Unblock.Clear();
    // Gives kBit0 the same value the constructor would and leaves the other bits alone.
    m_Flags = m_Unblock.Requires() ? (m_Flags | kBit0) : (m_Flags & ~kBit0);
}

bool CEnvironmentBlock::TakesInput(const CBlockBase* block) const
{
    return m_Block.Contains(block) || m_Unblock.Contains(block);
}

void CEnvironmentBlock::OnInputDone(const CBlockBase* block, bool restoring)
{
    // The loaded flags already hold the outcome of past inputs, so only the lists are filled here.
    if (restoring)
    {
        m_Block.Receive(block);
        m_Unblock.Receive(block);
        return;
    }
    // Clearing a list after it has taken effect means all its inputs must arrive again before it
    // acts once more. A block that completes both lists leaves this one unblocked, because
    // unblocking is handled second.
    if (m_Block.Receive(block))
    {
        m_Flags |= kBit0;
        m_Block.Clear();
    }
    if (m_Unblock.Receive(block))
    {
        m_Flags &= ~kBit0;
        m_Unblock.Clear();
    }
}

void CEnvironmentBlock::Run(const CommandRecord& tree)
{
    m_Command = CreateCommand(tree);
    if (!m_Command)
        return;
    AddRunning();
    CheckDone();
}

// The block completes at the end of each run and sets no flag here, so it can run and complete
// again.
void CEnvironmentBlock::CheckDone()
{
    if (!m_Command || !m_Command->IsDone())
        return;
    m_Command.reset();
    Complete(false);
    ReleaseRunning();
}

void CEnvironmentBlock::Update()
{
    if (!m_Command)
        return;
    m_Command->Update();
    CheckDone();
}

// ---- auto action ----

CAutoActionBlock::CAutoActionBlock(CSceneScript* script, CSavableState* owner, const BlockRecord& record)
    : CBlockBase(script, owner, record), m_Unblock(List(0))
{
}

void CAutoActionBlock::Start()
{
    if (!Has(kBit0 | kSuspended) && !m_Command && m_Unblock.IsComplete())
        Fire();
}

void CAutoActionBlock::Reset()
{
    m_Unblock.Clear();
    m_Flags &= ~kBit0;
    // A block with no inputs has to fire from here, since no OnInputDone will come to start it.
    // One with inputs waits until they have all arrived again.
    if (!Has(kSuspended) && !m_Command && !m_Unblock.Requires())
        Fire();
}

void CAutoActionBlock::OnInputDone(const CBlockBase* block, bool restoring)
{
    // The input is recorded even while the block is suspended or running; Resume looks at the list
    // later and fires then if it is complete.
    const bool complete = m_Unblock.Receive(block);
    if (!restoring && complete && !Has(kBit0 | kSuspended) && !m_Command)
        Fire();
}

void CAutoActionBlock::Resume()
{
    m_Flags &= ~kSuspended;
    if (!Has(kBit0) && !m_Command && m_Unblock.IsComplete())
        Fire();
}

void CAutoActionBlock::Fire()
{
    if (m_Command)
        return;
    const BlockRecord::Trees trees = m_Record.TreeOffsets();
    if (trees.m_First == 0)
    {
        // Nothing to run: done at once.
        m_Flags |= kBit0;
        Complete(false);
        return;
    }
    m_Command = CreateCommand(m_Record.TreeAt(trees.m_First));
    // If no command could be created, the block is left neither flagged nor completed, so its
    // dependents go on waiting.
    if (!m_Command)
        return;
    AddRunning();
    CheckDone();
}

void CAutoActionBlock::CheckDone()
{
    if (!m_Command || !m_Command->IsDone())
        return;
    m_Command.reset();
    // Set before Complete so that a reset arriving from a dependent during that call can clear it
    // and fire the block again. The release below then settles the count of the old command, not
    // of the new one.
    m_Flags |= kBit0;
    Complete(false);
    ReleaseRunning();
}

void CAutoActionBlock::Update()
{
    if (!m_Command)
        return;
    m_Command->Update();
    CheckDone();
}

bool CAutoActionBlock::LoadState(const CBlockState& state)
{
    CBlockBase::LoadState(state);
    if (Has(kBit0))
        Complete(true);
    return true;
}

// ---- scene ----

CSceneBlock::CSceneBlock(CSceneScript* script, CSavableState* owner, const BlockRecord& record)
    : CBlockBase(script, owner, record), m_Block(List(1)), m_Unblock(List(0))
{
}

ob::ShortString CSceneBlock::Object() const
{
    return TextAt(kSceneBlockObject);
}

ob::ShortString CSceneBlock::SceneName() const
{
    return TextAt(kSceneBlockScene);
}

void CSceneBlock::MakeReady()
{
    m_Script->ActiveBlocks().InsertScene(this);
    m_Script->Cheats().RemoveWaiting(this);
    m_Script->Cheats().InsertReady(this, FindObject(Object()));
}

void CSceneBlock::Withdraw()
{
    m_Script->ActiveBlocks().RemoveScene(this);
    m_Script->Cheats().RemoveReady(this);
    m_Script->Cheats().InsertWaiting(this, FindObject(Object()));
}

void CSceneBlock::Start()
{
    // The bit is only raised here, never lowered: a block loaded as blocked stays blocked even if
    // its unblocking list is complete.
    if (!m_Unblock.IsComplete())
        m_Flags |= kBit0;
    if (IsReady())
        MakeReady();
    else
        Withdraw();
}

void CSceneBlock::Reset()
{
    m_Block.Clear();
    m_Unblock.Clear();
    // With unblocking inputs to wait for, the block returns to blocked; without them it is open
    // again at once, unless something else keeps it from being ready.
    m_Flags = m_Unblock.Requires() ? (m_Flags | kBit0) : (m_Flags & ~kBit0);
    if (IsReady())
        MakeReady();
    else
        Withdraw();
}

bool CSceneBlock::TakesInput(const CBlockBase* block) const
{
    return m_Block.Contains(block) || m_Unblock.Contains(block);
}

void CSceneBlock::OnInputDone(const CBlockBase* block, bool restoring)
{
    if (restoring)
    {
        m_Block.Receive(block);
        m_Unblock.Receive(block);
        return;
    }
    if (m_Block.Receive(block))
    {
        // Withdraw while the block still counts as ready, before the blocked bit is raised.
        if (IsReady())
            Withdraw();
        m_Flags |= kBit0;
        m_Block.Clear();
    }
    if (m_Unblock.Receive(block))
    {
        m_Flags &= ~kBit0;
        m_Unblock.Clear();
        // If the block is suspended, only the bit is cleared; Resume finds it clear and makes the
        // block ready then.
        if (!Has(kSuspended))
            MakeReady();
    }
}

void CSceneBlock::Suspend()
{
    if (IsReady())
        Withdraw();
    m_Flags |= kSuspended;
}

void CSceneBlock::Resume()
{
    m_Flags &= ~kSuspended;
    if (!Has(kBit0))
        MakeReady();
}

// Starts the chain PreOpen, OpenScene, PostOpen, with Step leading from one to the next. A call
// while a phase's command is running does nothing.
void CSceneBlock::Fire()
{
    if (!m_Command)
        PreOpen();
}

// A phase whose command cannot be created is skipped and the next one follows at once.
void CSceneBlock::PreOpen()
{
    const BlockRecord::Trees trees = m_Record.TreeOffsets();
    if (trees.m_First != 0)
    {
        m_Command = CreateCommand(m_Record.TreeAt(trees.m_First));
        if (m_Command)
        {
            SetPhase(kPreOpen);
            AddRunning();
            // A command that is done on creation moves the block on within this same call, without
            // waiting for Update.
            Step();
            return;
        }
    }
    OpenScene();
}

void CSceneBlock::OpenScene()
{
    // A named command record with the one argument "scene"; a command copies what it needs.
    std::vector<uint8_t> bytes(kNamedCommand, 0);
    // Values are copied bytewise because offsets into a byte buffer need not be aligned for a
    // 32-bit write. Fields not set below stay zero from the vector's construction.
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(bytes.data() + at, &v, sizeof v); };
    auto putText = [&](size_t at, const ob::ShortString& text) { text.WriteStored(bytes.data() + at); };
    put32(kCommandSize, static_cast<uint32_t>(kNamedCommand));
    put32(kCommandKind, kCommandNamed);
    putText(kCommandName, ob::ShortString("open_scene"));
    put32(kCommandArgumentCount, 1);
    putText(kCommandArguments, ob::ShortString("scene"));
    putText(kFirstValue, SceneName());
    m_Command = CreateCommand(CommandRecord(bytes.data(), 0));
    if (m_Command)
    {
        // The running counter is not raised for this phase, and Step releases nothing when it
        // ends; the two must stay matched.
        SetPhase(kOpening);
        Step();
        return;
    }
    PostOpen();
}

void CSceneBlock::PostOpen()
{
    const BlockRecord::Trees trees = m_Record.TreeOffsets();
    if (trees.m_Second != 0)
    {
        m_Command = CreateCommand(m_Record.TreeAt(trees.m_Second));
        if (m_Command)
        {
            SetPhase(kPostOpen);
            AddRunning();
            Step();
            return;
        }
    }
    SetPhase(kBit2);
}

void CSceneBlock::Step()
{
    if (!m_Command || !m_Command->IsDone())
        return;
    // The finished command is dropped first, since OpenScene and PostOpen store the next one in
    // the same member. The phase flag still names the command that has just ended.
    m_Command.reset();
    if (Has(kPreOpen))
    {
        ReleaseRunning();
        OpenScene();
    }
    else if (Has(kOpening))
        PostOpen();
    else if (Has(kPostOpen))
    {
        SetPhase(kBit2);
        Complete(false);
        ReleaseRunning();
        // Asked again after Complete, because a dependent may have blocked or suspended this block
        // in the meantime. If still ready, it returns to the active list and the scene can be
        // opened again.
        if (IsReady())
            MakeReady();
    }
}

void CSceneBlock::Update()
{
    if (!m_Command)
        return;
    m_Command->Update();
    Step();
}

// ---- minigame ----

CMinigameBlock::CMinigameBlock(CSceneScript* script, CSavableState* owner, const BlockRecord& record)
    : CBlockBase(script, owner, record), m_Conditions(List(0)), m_Unblock(List(1))
{
}

ob::ShortString CMinigameBlock::MinigameName() const
{
    return TextAt(kMinigameName);
}

// Each argument takes kArgument bytes: the key first, the value kText bytes after it. The key of
// argument 1 is thus at + kArgument and its value at + kArgument + kText.
std::vector<std::pair<ob::ShortString, ob::ShortString>> CMinigameBlock::Arguments() const
{
    std::vector<std::pair<ob::ShortString, ob::ShortString>> out;
    const size_t at = m_Record.ArgumentsOffset();
    for (uint32_t i = 0; i < m_Record.ArgumentCount(); ++i)
        out.emplace_back(m_Record.Text(at + kArgument * i), m_Record.Text(at + kArgument * i + kText));
    return out;
}

bool CMinigameBlock::TakesInput(const CBlockBase* block) const
{
    return m_Conditions.Contains(block) || m_Unblock.Contains(block);
}

void CMinigameBlock::StartMinigame()
{
    m_Script->ActiveBlocks().InsertMinigame(this);
    // Create runs the minigame's Start before it returns, so m_Minigame is not set yet during that
    // call. A finish reported from inside Start would not match the pointer and would be ignored.
    m_Minigame = CMinigameRegistry::Instance().Create(MinigameName(), this);
    // The marker stands on the target of the minigame that now runs.
    m_Script->Cheats().RemoveWaiting(this);
    // Without a minigame or a target object no marker is placed, but the block stays in the active
    // list.
    if (CSceneObject* target = m_Minigame != nullptr ? m_Minigame->GetTargetObject() : nullptr)
        m_Script->Cheats().InsertWaiting(this, target);
}

void CMinigameBlock::Withdraw()
{
    m_Script->ActiveBlocks().RemoveMinigame(this);
    m_Script->Cheats().RemoveWaiting(this);
}

void CMinigameBlock::Start()
{
    if (Has(kBit0))
        return;
    if (!Has(kSuspended) && m_Unblock.IsComplete())
        StartMinigame();
    else
        Withdraw();
}

// Only the unblocking list can start the minigame; the conditions are recorded here and not
// tested.
void CMinigameBlock::OnInputDone(const CBlockBase* block, bool restoring)
{
    const bool unblocked = m_Unblock.Receive(block);
    m_Conditions.Receive(block);
    if (!restoring && unblocked && !Has(kBit0 | kSuspended))
        StartMinigame();
}

void CMinigameBlock::Suspend()
{
    // The test comes before kSuspended is set, as it has to tell whether the block was active
    // until now.
    if (!Has(kBit0 | kSuspended) && m_Unblock.IsComplete())
        Withdraw();
    m_Flags |= kSuspended;
}

void CMinigameBlock::Resume()
{
    m_Flags &= ~kSuspended;
    if (!Has(kBit0) && m_Unblock.IsComplete())
        StartMinigame();
}

void CMinigameBlock::NotifyMinigameFinished(CMinigameBase* minigame)
{
    // Accepts one finish, from the current minigame only. A null or different pointer, a second
    // report or a block already done is logged and dropped, so the counter is raised once.
    if (minigame == nullptr || minigame != m_Minigame || Has(kBit0 | kBit2))
    {
        ob::diag::CLog::Instance().Write("script", 2, "block '%s': ignored a minigame finish",
                                         m_Record.Id().c_str());
        return;
    }
    // Completion is left to the next Update, so dependents do not run inside the minigame's own
    // call. The counter raised here bridges the gap and is released there.
    m_Flags |= kBit2;
    AddRunning();
}

void CMinigameBlock::Fire()
{
    if (m_Minigame == nullptr)
        return;
    // OnComplete may report the finish itself; the call after it is then ignored because kBit2 is
    // already set. The local copy keeps the pointer to report whatever OnComplete does to the
    // member.
    CMinigameBase* minigame = m_Minigame;
    minigame->OnComplete(0);
    NotifyMinigameFinished(minigame);
}

void CMinigameBlock::Update()
{
    if (!Has(kBit0) && Has(kBit2))
    {
        // Set before Complete so that the block already counts as done when its dependents react.
        // Clearing m_Minigame below makes later reports from that minigame fall through to the
        // ignored case.
        m_Flags |= kBit0;
        Complete(false);
        ReleaseRunning();
        m_Minigame = nullptr;
        Withdraw();
    }
    if (m_Command)
    {
        m_Command->Update();
        if (m_Command->IsDone())
        {
            m_Command.reset();
            ReleaseRunning();
        }
    }
}

bool CMinigameBlock::LoadState(const CBlockState& state)
{
    CBlockBase::LoadState(state);
    if (Has(kBit0))
        Complete(true);
    return true;
}

// ---- scene event ----

CSceneEventBlock::CSceneEventBlock(CSceneScript* script, CSavableState* owner, const BlockRecord& record)
    : CBlockBase(script, owner, record), m_Unblock(List(0))
{
}

bool CSceneEventBlock::FiresOnOpen() const
{
    return (m_Record.Word(kSceneEventFlags) & kSceneEventOnOpen) != 0;
}

void CSceneEventBlock::Reset()
{
    m_Unblock.Clear();
    m_Flags &= ~kBit0;
}

// Tests neither kBit0 nor the unblocking list: whether the event may fire is up to the caller.
// Only a command still running stops it.
void CSceneEventBlock::Fire()
{
    if (m_Command)
        return;
    const BlockRecord::Trees trees = m_Record.TreeOffsets();
    if (trees.m_First == 0)
    {
        Complete(false);
        return;
    }
    m_Command = CreateCommand(m_Record.TreeAt(trees.m_First));
    if (!m_Command)
        return;
    AddRunning();
    // Gives the command its first step in the same call, so a short tree can complete before Fire
    // returns.
    Update();
}

void CSceneEventBlock::Update()
{
    if (!m_Command)
        return;
    // IsDone is asked twice: first so that a command done on creation is not stepped, then to see
    // whether this step has ended it.
    if (!m_Command->IsDone())
        m_Command->Update();
    if (!m_Command->IsDone())
        return;
    m_Command.reset();
    m_Flags |= kBit0;
    Complete(false);
    ReleaseRunning();
}

bool CSceneEventBlock::LoadState(const CBlockState& state)
{
    CBlockBase::LoadState(state);
    if (Has(kBit0))
        Complete(true);
    return true;
}

// ---- group and cycle ----

CGroupBlock::CGroupBlock(CSceneScript* script, CSavableState* owner, const BlockRecord& record)
    : CBlockBase(script, owner, record), m_Block(List(1)), m_Unblock(List(0)),
      m_MemberGuids(List(record.Kind() == kCycleBlock ? 3 : 2))
{
}

// Members are picked from the level's blocks, so they may belong to other scenes; a guid with no
// block among them is skipped. Clearing first lets the group be linked again without doubled
// members.
void CGroupBlock::Link(const std::vector<CBlockBase*>& levelBlocks)
{
    m_Members.clear();
    for (CBlockBase* block : levelBlocks)
        if (m_MemberGuids.ContainsGuid(block->Guid()))
            m_Members.push_back(block);
    if (!m_Unblock.IsComplete())
    {
        // A group that still waits to be unblocked starts with its members suspended, which needs
        // the member list filled just above.
        m_Flags |= kBit0;
        SuspendMembers();
    }
}

void CGroupBlock::SuspendMembers()
{
    for (CBlockBase* member : m_Members)
        member->Suspend();
}

void CGroupBlock::ResumeMembers()
{
    for (CBlockBase* member : m_Members)
        member->Resume();
}

bool CGroupBlock::TakesInput(const CBlockBase* block) const
{
    return m_Block.Contains(block) || m_Unblock.Contains(block);
}

void CGroupBlock::OnInputDone(const CBlockBase* block, bool restoring)
{
    if (restoring)
    {
        m_Block.Receive(block);
        m_Unblock.Receive(block);
        return;
    }
    // Blocking is handled before unblocking, so a block that completes both lists leaves the
    // members resumed.
    if (m_Block.Receive(block))
    {
        m_Flags |= kBit0;
        SuspendMembers();
        m_Block.Clear();
    }
    if (m_Unblock.Receive(block))
    {
        m_Flags &= ~kBit0;
        ResumeMembers();
        m_Unblock.Clear();
    }
}

CCycleBlock::CCycleBlock(CSceneScript* script, CSavableState* owner, const BlockRecord& record)
    : CGroupBlock(script, owner, record), m_Loop(List(2))
{
}

void CCycleBlock::Update()
{
    // Opens the allowance for one pass in this update, then runs the pass that LoopPass put off
    // earlier.
    m_PassedThisUpdate = false;
    if (Has(kLoopPending))
    {
        m_Flags &= ~kLoopPending;
        LoopPass();
    }
}

void CCycleBlock::LoopPass()
{
    // Allows one pass per update. Reset can make a member complete at once, and if that completes
    // the loop list, this is entered again from inside the pass. A cycle around one block with
    // nothing to run would otherwise recurse without end; instead the second pass is marked
    // pending for the next Update.
    if (m_PassedThisUpdate)
    {
        m_Flags |= kLoopPending;
        return;
    }
    m_PassedThisUpdate = true;
    Reset();
}

// Completing is how a cycle begins a round: blocks that list the cycle as an input are set going
// by it.
void CCycleBlock::Start()
{
    if (!Has(kBit0))
        Complete(false);
}

void CCycleBlock::Reset()
{
    // Members are reset before the cycle completes. The other way round, their Reset would erase
    // the cycle's guid they had just received, and the new round would not begin.
    for (CBlockBase* member : m_Members)
        member->Reset();
    if (!Has(kBit0))
        Complete(false);
}

bool CCycleBlock::TakesInput(const CBlockBase* block) const
{
    return CGroupBlock::TakesInput(block) || m_Loop.Contains(block);
}

void CCycleBlock::OnInputDone(const CBlockBase* block, bool restoring)
{
    if (restoring)
    {
        m_Block.Receive(block);
        m_Unblock.Receive(block);
        m_Loop.Receive(block);
        return;
    }
    if (m_Block.Receive(block))
    {
        m_Flags |= kBit0;
        SuspendMembers();
        m_Block.Clear();
    }
    if (m_Unblock.Receive(block))
    {
        m_Flags &= ~kBit0;
        ResumeMembers();
        m_Unblock.Clear();
        // Unblocking also begins a round. The members are resumed first, because a suspended
        // member would record this input without acting on it.
        Complete(false);
    }
    if (m_Loop.Receive(block))
    {
        LoopPass();
        m_Loop.Clear();
    }
}

// ---- or ----

COrBlock::COrBlock(CSceneScript* script, CSavableState* owner, const BlockRecord& record)
    : CBlockBase(script, owner, record), m_Inputs(List(0))
{
}

void COrBlock::OnInputDone(const CBlockBase*, bool restoring)
{
    // Any one input is enough, so the sender is not looked at. kBit2 remembers that an input came
    // while the block was restoring or suspended, and Start or Resume completes it later.
    m_Flags |= kBit2;
    if (restoring || Has(kBit0 | kSuspended))
        return;
    m_Flags |= kBit0;
    Complete(false);
}

void COrBlock::Start()
{
    // Acts on an input recorded earlier; kBit0 keeps the block from completing twice.
    if (Has(kBit2) && !Has(kBit0 | kSuspended))
    {
        m_Flags |= kBit0;
        Complete(false);
    }
}

void COrBlock::Resume()
{
    m_Flags &= ~kSuspended;
    Start();
}

bool COrBlock::LoadState(const CBlockState& state)
{
    CBlockBase::LoadState(state);
    if (Has(kBit0))
        Complete(true);
    return true;
}

// ---- external event ----

CExternalEventBlock::CExternalEventBlock(CSceneScript* script, CSavableState* owner,
                                         const BlockRecord& record)
    : CBlockBase(script, owner, record), m_Unblock(List(0))
{
}

void CExternalEventBlock::Reset()
{
    m_Unblock.Clear();
    m_Flags &= ~kBit0;
}

void CExternalEventBlock::OnExternalEvent(
    const std::vector<std::pair<ob::ShortString, ob::ShortString>>& pairs)
{
    // The counts must match, so an event with extra or missing pairs is rejected before any text
    // is compared.
    if (Has(kBit0 | kSuspended) || !m_Unblock.IsComplete() || pairs.size() != m_Record.ArgumentCount())
        return;
    const size_t at = m_Record.ArgumentsOffset();
    for (uint32_t i = 0; i < m_Record.ArgumentCount(); ++i)
    {
        const ob::ShortString key = m_Record.Text(at + kArgument * i);
        const ob::ShortString value = m_Record.Text(at + kArgument * i + kText);
        // Order does not matter: a record with a=1, b=2 accepts an event with b=2, a=1, but not
        // one with a=1, b=3.
        const bool found = std::any_of(pairs.begin(), pairs.end(),
                                       [&](const auto& p) { return p.first == key && p.second == value; });
        if (!found)
            return;
    }
    m_Flags |= kBit0;
    Complete(false);
}

bool CExternalEventBlock::LoadState(const CBlockState& state)
{
    CBlockBase::LoadState(state);
    // The event itself is not repeated after a load; the flag stands for it and passes the
    // completion on to the dependents.
    if (Has(kBit0))
        Complete(true);
    return true;
}

} // namespace qe::scripts

namespace qe
{

CMinigameRegistry& CMinigameRegistry::Instance()
{
    // Built on the first call, so code that runs during static initialisation can already use it.
    static CMinigameRegistry registry;
    return registry;
}

CMinigameBase* CMinigameRegistry::Create(const ob::ShortString& name, scripts::CMinigameBlock* block)
{
    const auto it = m_Factories.find(name.c_str());
    // A name registered with an empty factory is treated like an unknown name. The caller gets
    // null and must cope with it, as StartMinigame does.
    if (it == m_Factories.end() || it->second == nullptr)
    {
        ob::diag::ShowMessage(1, "Error", "Minigame is not registered: '%s'", name.c_str());
        return nullptr;
    }
    std::unique_ptr<CMinigameBase> minigame = it->second();
    if (!minigame)
        return nullptr;
    // The raw pointer is taken before the move empties the unique_ptr. The registry keeps
    // ownership; the block only borrows the pointer.
    CMinigameBase* raw = minigame.get();
    m_Created.push_back(std::move(minigame));
    // Set before Start, so the minigame can already reach its block while starting.
    raw->m_Block = block;
    raw->Start();
    return raw;
}

} // namespace qe
