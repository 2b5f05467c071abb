/*
 * Turns script records into block objects and decides which block answers a click, a press, a
 * scene event or the cursor. Construction happens in two stages: each scene script first creates
 * its own blocks, grouped by kind, and only when every scene has done so are blocks linked to each
 * other across the level. Input then goes through Route, which tries kinds of block in a fixed
 * order of priority and refuses everything while a command tree is in flight. Hovering takes
 * another path and reads the sorted lists of ready blocks. Save and load match blocks by guid.
 */
#include "qe/CSceneScript.h"

#include "engine/diag/CLog.h"
#include "qe/CLevelScriptState.h"
#include "qe/CSavableState.h"
#include "qe/CSceneObject.h"

#include <algorithm>
#include <cstring>

namespace qe
{

using namespace scripts;

namespace
{

// Active objects compare byte by byte as unsigned characters, then by pointer.
bool ActionBefore(const CActionBlock* a, const CActionBlock* b)
{
    const ob::ShortString x = a->ActiveObject();
    const ob::ShortString y = b->ActiveObject();
    // Only the shared prefix is compared here and the lengths settle the rest: "key" against
    // "keyring" ties on 3 bytes, then 3 < 7 puts "key" first. An empty name has no bytes to
    // compare, so it sorts before every other name, and FindUnderCursor relies on that.
    const size_t n = std::min(x.Length(), y.Length());
    const int c = std::memcmp(x.c_str(), y.c_str(), n);
    if (c != 0)
        return c < 0;
    if (x.Length() != y.Length())
        return x.Length() < y.Length();
    // The pointer tie-break keeps blocks with the same active object distinct, so a binary search
    // lands on one exact block and not just on one with an equal name.
    return std::less<const CActionBlock*>()(a, b);
}

// Binary search finds the slot, and an item already there is not added again, so repeated inserts
// are harmless. The vector must already be sorted by the same ordering.
template <typename T, typename Less> void InsertSorted(std::vector<T*>& v, T* item, Less less)
{
    const auto at = std::lower_bound(v.begin(), v.end(), item, less);
    if (at == v.end() || *at != item)
        v.insert(at, item);
}

// Removing an item that is not in the list does nothing. The search uses the item's present key,
// so a block's active object must be the same as when it was inserted, or the block will not be
// found.
template <typename T, typename Less> void EraseSorted(std::vector<T*>& v, T* item, Less less)
{
    const auto at = std::lower_bound(v.begin(), v.end(), item, less);
    if (at != v.end() && *at == item)
        v.erase(at);
}

} // namespace

// ---- active blocks ----

void CActiveBlocks::InsertAction(CActionBlock* block)
{
    InsertSorted(m_ReadyActions, block, ActionBefore);
}

void CActiveBlocks::RemoveAction(CActionBlock* block)
{
    EraseSorted(m_ReadyActions, block, ActionBefore);
}

void CActiveBlocks::InsertScene(CSceneBlock* block)
{
    InsertSorted(m_ReadyScenes, block, std::less<CSceneBlock*>());
}

void CActiveBlocks::RemoveScene(CSceneBlock* block)
{
    EraseSorted(m_ReadyScenes, block, std::less<CSceneBlock*>());
}

void CActiveBlocks::InsertMinigame(CMinigameBlock* block)
{
    InsertSorted(m_Minigames, block, std::less<CMinigameBlock*>());
}

void CActiveBlocks::RemoveMinigame(CMinigameBlock* block)
{
    EraseSorted(m_Minigames, block, std::less<CMinigameBlock*>());
}

// Action blocks under the point are ranked against the held item: one wanting exactly that item
// wins at once (kind 2). With "key" held, an empty-handed block gives kind 3, a later "coin" block
// replaces it with kind 1, and a "key" block ends the search with kind 2. Scene blocks are looked
// at only when no action block was hit.
void CActiveBlocks::FindUnderCursor(const ob::misc::IntVector& point, const ob::ShortString& held)
{
    m_HoverObject = nullptr;
    m_HoverKind = 0;
    m_HoverScene = nullptr;
    CScene* scene = m_Script->GetScene();
    for (CActionBlock* block : m_ReadyActions)
    {
        CSceneObject* object = scene->FindObject(block->Object());
        if (object == nullptr || !object->HitTest(point))
            continue;
        const ob::ShortString active = block->ActiveObject();
        if (!active.Empty())
        {
            if (active == held)
            {
                m_HoverObject = object;
                m_HoverKind = 2;
                return;
            }
            // While an item is held, each further mismatch replaces the previous result, so the
            // last one in sort order stays. With nothing held, only the first hit is kept.
            if (!held.Empty() || m_HoverObject == nullptr)
            {
                m_HoverObject = object;
                m_HoverKind = 1;
            }
        }
        else
        {
            if (held.Empty() || m_HoverObject == nullptr)
            {
                m_HoverObject = object;
                m_HoverKind = 3;
            }
            // Blocks without an active object sort first, so with an empty hand the first such hit
            // is final and the remaining blocks need no hit test.
            if (held.Empty())
                return;
        }
    }
    if (m_HoverObject != nullptr)
        return;
    for (CSceneBlock* block : m_ReadyScenes)
    {
        CSceneObject* object = scene->FindObject(block->Object());
        if (object == nullptr || !object->HitTest(point))
            continue;
        m_HoverObject = object;
        m_HoverKind = 4;
        CLevel* level = scene->GetLevel();
        // The target scene may stay null, when there is no level or no scene of that name; the
        // hover is still reported, as kind 4.
        m_HoverScene = level != nullptr ? level->FindScene(block->SceneName()) : nullptr;
        if (m_HoverScene != nullptr && (m_HoverScene->GetFlags() & CScene::kKeepPreviousVideos) != 0)
            m_HoverKind = 5;
        return;
    }
}

// ---- scene script ----

CSceneScript::CSceneScript(const SceneScriptRecord& record, CScene* scene, CLevelScripts* levelScripts,
                           CSavableState* scriptOwner)
    : m_Scene(scene), m_LevelScripts(levelScripts), m_Guid(record.GetGuid())
{
    int32_t total = 0;
    // Turns the counts per kind into start offsets in the flat block list. Counts of 3, 0 and 2
    // give offsets 0, 3 and 3, with a total of 5.
    for (size_t k = 0; k < script_layout::kKindCount; ++k)
    {
        m_First[k] = total;
        m_Count[k] = static_cast<int32_t>(record.Count(static_cast<BlockKind>(k)));
        total += m_Count[k];
    }
    m_Blocks.reserve(static_cast<size_t>(total));
    if (m_Scene != nullptr)
        m_Scene->m_SceneScript = this;
    m_Active.m_Script = this;
    // Blocks must be appended in the same kind order as the offsets were computed, because OfKind
    // casts by position alone without checking a block's type.
    for (size_t k = 0; k < script_layout::kKindCount; ++k)
    {
        const auto kind = static_cast<BlockKind>(k);
        BlockRecord block = record.First(kind);
        for (int32_t i = 0; i < m_Count[k]; ++i, block = block.Next())
        {
            std::unique_ptr<CBlockBase> made;
            // There is no default case: a new block kind needs its own case here, otherwise a null
            // pointer goes into the list and later loops dereference it.
            switch (kind)
            {
            case kActionBlock:
                made = std::make_unique<CActionBlock>(this, scriptOwner, block);
                break;
            case kEnvironmentBlock:
                made = std::make_unique<CEnvironmentBlock>(this, scriptOwner, block);
                break;
            case kAutoActionBlock:
                made = std::make_unique<CAutoActionBlock>(this, scriptOwner, block);
                break;
            case kSceneBlock:
                made = std::make_unique<CSceneBlock>(this, scriptOwner, block);
                break;
            case kMinigameBlock:
                made = std::make_unique<CMinigameBlock>(this, scriptOwner, block);
                break;
            case kSceneEventBlock:
                made = std::make_unique<CSceneEventBlock>(this, scriptOwner, block);
                break;
            case kGroupBlock:
                made = std::make_unique<CGroupBlock>(this, scriptOwner, block);
                break;
            case kCycleBlock:
                made = std::make_unique<CCycleBlock>(this, scriptOwner, block);
                break;
            case kOrBlock:
                made = std::make_unique<COrBlock>(this, scriptOwner, block);
                break;
            case kExternalEventBlock:
                made = std::make_unique<CExternalEventBlock>(this, scriptOwner, block);
                break;
            }
            m_Blocks.push_back(std::move(made));
        }
    }
    m_Active.m_ReadyActions.reserve(static_cast<size_t>(m_Count[kActionBlock]));
    m_Active.m_ReadyScenes.reserve(static_cast<size_t>(m_Count[kSceneBlock]));
    m_Active.m_Minigames.reserve(static_cast<size_t>(m_Count[kMinigameBlock]));
}

CSceneScript::~CSceneScript()
{
    // The scene may point to another script by now, so the link is cleared only if it still leads
    // to this one.
    if (m_Scene != nullptr && m_Scene->m_SceneScript == this)
        m_Scene->m_SceneScript = nullptr;
}

// A block fires only if it is set for this direction (open or close), its unblock condition is
// complete and it has no command in progress.
void CSceneScript::OnSceneEvent(bool opened)
{
    for (CSceneEventBlock* block : OfKind<CSceneEventBlock>(kSceneEventBlock))
        if (!block->Has(CBlockBase::kBit0 | CBlockBase::kSuspended) && block->FiresOnOpen() == opened &&
            block->m_Unblock.IsComplete() && !block->m_Command)
            block->Fire();
}

bool CSceneScript::OnClick(CSceneObject* object, const ob::ShortString& heldItem)
{
    return Route(object, heldItem, true) != 0;
}

// Runs the same matching as OnClick but starts nothing, so the result tells whether a click on
// this object would be taken.
bool CSceneScript::OnPress(CSceneObject* object, const ob::ShortString& heldItem)
{
    return Route(object, heldItem, false) != 0;
}

// The passes run from most to least specific and the first match ends the search, so their order
// is the priority. The returned number is the same with or without click; only the side effects
// differ.
int CSceneScript::Route(CSceneObject* object, const ob::ShortString& held, bool click)
{
    // The counter belongs to the whole level, so a tree started by another scene's script also
    // blocks input here.
    if (m_LevelScripts == nullptr || m_LevelScripts->Running() > 0 || object == nullptr)
        return 0;
    const ob::ShortString name = object->GetName();
    const auto actions = OfKind<CActionBlock>(kActionBlock);
    // The held item must match exactly; a block without an active object therefore matches only an
    // empty hand.
    for (CActionBlock* block : actions)
        if (block->Object() == name && block->HasCorrectTree() && block->IsReady() &&
            block->ActiveObject() == held)
        {
            if (click)
            {
                block->Withdraw();
                block->Fire();
            }
            return 1;
        }
    // Waiting for its conditions: the incorrect tree, which does not complete the block.
    for (CActionBlock* block : actions)
        if (block->Object() == name && !block->m_Conditions.IsComplete() && block->m_Unblock.IsComplete() &&
            !block->m_Command && !block->m_RanCorrect && !block->Has(CBlockBase::kSuspended) &&
            block->HasIncorrectTree() && block->ActiveObject() == held)
        {
            if (click)
                block->RunOther(block->Record().TreeAt(block->Record().TreeOffsets().m_Second));
            return 2;
        }
    // Answers a wrong item for which the block has an entry of its own. The block's conditions are
    // not tested, so this also applies while the block is still waiting for them.
    for (CActionBlock* block : actions)
    {
        CommandRecord tree;
        if (block->Record().EntryCount() > 0 && block->m_Unblock.IsComplete() && !block->m_Command &&
            !block->m_RanCorrect && !block->Has(CBlockBase::kSuspended) && block->Object() == name &&
            block->ActiveObject() != held && block->FindEntry(held, tree))
        {
            if (click)
                block->RunOther(tree);
            return 3;
        }
    }
    for (CEnvironmentBlock* block : OfKind<CEnvironmentBlock>(kEnvironmentBlock))
    {
        CommandRecord tree;
        if (block->Object() == name && !block->m_Command &&
            !block->Has(CBlockBase::kBit0 | CBlockBase::kSuspended) && block->FindEntry(held, tree))
        {
            if (click)
                block->Run(tree);
            return 4;
        }
    }
    // Scene blocks come last and ignore the held item, so any action or environment block that
    // matches the same object takes the click first.
    for (CSceneBlock* block : OfKind<CSceneBlock>(kSceneBlock))
        if (!block->Has(CBlockBase::kBit0 | CBlockBase::kSuspended) && !block->m_Command &&
            block->Object() == name)
        {
            if (click)
            {
                block->Withdraw();
                block->Fire();
            }
            return 5;
        }
    return 0;
}

// ---- level scripts ----

CLevelScripts::CLevelScripts(const LevelScriptRecord& record, CLevel& level, CSavableState* scriptOwner,
                             CSavableState* owner)
    : m_Level(level), m_Owner(owner)
{
    SceneScriptRecord sceneRecord = record.FirstScene();
    // Advancing the record in the loop header keeps it in step when a record is skipped by
    // continue.
    for (uint32_t i = 0; i < record.SceneCount(); ++i, sceneRecord = sceneRecord.Next())
    {
        CScene* scene = nullptr;
        for (const auto& s : level.Scenes())
            if (s->GetGuid() == sceneRecord.GetGuid())
                scene = s.get();
        if (scene == nullptr)
        {
            ob::diag::CLog::Instance().Write("qe", 2, "scene script %u names no scene of level '%s'", i,
                                             level.GetName().c_str());
            continue;
        }
        m_Scripts.push_back(std::make_unique<CSceneScript>(sceneRecord, scene, this, scriptOwner));
    }
    // Collected once all scripts exist, because linking needs the blocks of every scene. The
    // pointers are not owned; the scripts keep the blocks alive.
    for (const auto& script : m_Scripts)
        for (const auto& block : script->Blocks())
            m_AllBlocks.push_back(block.get());
    // Every block is tested against every other and itself, so the work grows with the square of
    // the count: 300 blocks mean 90,000 calls, made once at construction.
    for (CBlockBase* block : m_AllBlocks)
        for (CBlockBase* other : m_AllBlocks)
            if (other->TakesInput(block))
                block->m_Dependents.push_back(other);
    for (CBlockBase* block : m_AllBlocks)
        if (block->Record().Kind() == kGroupBlock || block->Record().Kind() == kCycleBlock)
            static_cast<CGroupBlock*>(block)->Link(m_AllBlocks);
}

CLevelScripts::~CLevelScripts() = default;

// Each call must pair with one AddRunning. With two trees in flight, the first release leaves 1
// and saves nothing; the second reaches 0 and saves.
void CLevelScripts::ReleaseRunning()
{
    --m_Running;
    if (m_Running == 0 && m_Owner != nullptr)
        m_Owner->SaveState();
}

void CLevelScripts::Update()
{
    if (!m_Started)
    {
        // All blocks are started before any is updated, so no block's Update meets one that has
        // not been started. LoadState does not touch this flag, so blocks restored before the
        // first call still go through Start.
        m_Started = true;
        for (CBlockBase* block : m_AllBlocks)
            block->Start();
    }
    for (CBlockBase* block : m_AllBlocks)
        block->Update();
}

void CLevelScripts::OnExternalEvent(const std::vector<std::pair<ob::ShortString, ob::ShortString>>& pairs)
{
    for (CBlockBase* block : m_AllBlocks)
        if (block->Record().Kind() == kExternalEventBlock)
            static_cast<CExternalEventBlock*>(block)->OnExternalEvent(pairs);
}

// Linear search in level block order that returns the first match, or null. LoadState depends on
// guids being unique across the level.
CBlockBase* CLevelScripts::FindBlock(uint64_t guid) const
{
    for (CBlockBase* block : m_AllBlocks)
        if (block->Guid() == guid)
            return block;
    return nullptr;
}

void CLevelScripts::SaveState(CLevelScriptState& state) const
{
    // The list is emptied first, so saving repeatedly into the same state does not pile up
    // entries.
    state.m_SceneScripts.Clear();
    for (const auto& script : m_Scripts)
    {
        CSceneScriptState& sceneState = state.m_SceneScripts.Append();
        sceneState.m_Id.Set(static_cast<int64_t>(script->GetGuid()));
        for (const auto& block : script->Blocks())
            block->SaveState(sceneState.AddBlockState(static_cast<int64_t>(block->Guid())));
    }
}

bool CLevelScripts::LoadState(const CLevelScriptState& state)
{
    // States of blocks that are gone are ignored.
    for (size_t i = 0; i < state.m_SceneScripts.Size(); ++i)
    {
        const CSceneScriptState& sceneState = state.m_SceneScripts.At(i);
        for (size_t j = 0; j < sceneState.m_BlockStates.Size(); ++j)
        {
            const CBlockState& blockState = sceneState.m_BlockStates.At(j);
            // The search covers the whole level and the saved scene script id is not consulted.
            // The guid was stored as a signed value, and the cast back restores the same 64 bits.
            // Blocks without a saved entry are left as they are.
            CBlockBase* block = FindBlock(static_cast<uint64_t>(blockState.m_Id.Get()));
            if (block != nullptr)
                block->LoadState(blockState);
        }
    }
    return true;
}

} // namespace qe
