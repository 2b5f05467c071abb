#pragma once
// The script part of a level bindump: the scene scripts of its levels as one block of bytes, read in
// place. This file holds the layout as one table of offsets, the record views that read it, the
// validation pass that makes reading in place safe, the writers used by the XML conversion and the
// look-up of a level's scripts.
//
//   part     u32 magic "QSC" 2 | level script records to the end
//   level    id (96) | u32 scene scripts | u32 blocks | u32 size | scene script records
//   scene    guid | ten (count, offset) pairs, the first offset implied (88) | u32 size | blocks
//   block    u32 size | guid | id (96) | the kind's header fields | guid lists, arguments, trees, entries
//   tree     composite: u32 size | u32 kind 0/1 | u32 children | children
//            named:     u32 size | u32 kind 2 | name (96) | u32 n | (key, value) x max(1, n)
//
// Text fields are engine string records (length, capacity 88, hash, 0, characters); a stored hash of
// 0 is computed by the reader. The views never check bounds: a part is read only after
// ValidateScriptPart accepted it.

#include "engine/ObString.h"
#include "engine/fs/CPath.h"
#include "qe/LevelData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qe::scripts
{

namespace script_layout
{

constexpr uint32_t kMagic = 0x02435351; // 'Q','S','C', version 2
constexpr uint8_t kVersion = 2;
constexpr size_t kPartHeader = 4;
constexpr size_t kText = 96;
constexpr size_t kMaxTextLength = 87;
constexpr size_t kGuid = 8;

// Level script record.
constexpr size_t kLevelId = 0;
constexpr size_t kLevelSceneCount = 96;
constexpr size_t kLevelBlockCount = 100;
constexpr size_t kLevelSize = 104;
constexpr size_t kLevelHeader = 108;

// Scene script record.
constexpr size_t kSceneGuid = 0;
constexpr size_t kSceneSize = 84;
constexpr size_t kSceneHeader = 88;
constexpr size_t kKindCount = 10;
// Where kind k keeps its count and its first block's offset (kind 0's blocks start at the header).
constexpr size_t SceneKindCount(size_t k)
{
    return k == 0 ? 8 : 4 + 8 * k;
}
constexpr size_t SceneKindOffset(size_t k)
{
    return 8 + 8 * k;
}

// Common block head.
constexpr size_t kBlockSize = 0;
constexpr size_t kBlockGuid = 4;
constexpr size_t kBlockId = 12;
constexpr size_t kBlockHead = 108;

// Action block.
constexpr size_t kActionObject = 108;
constexpr size_t kActionActiveObject = 204;
constexpr size_t kActionConditionCount = 300;
constexpr size_t kActionUnblockCount = 304;
constexpr size_t kActionFlags = 308;
constexpr size_t kActionEntryCount = 312;
constexpr size_t kActionHeader = 316;
// Environment block.
constexpr size_t kEnvironmentObject = 108;
constexpr size_t kEnvironmentUnblockCount = 204;
constexpr size_t kEnvironmentBlockCount = 208;
constexpr size_t kEnvironmentEntryCount = 212;
constexpr size_t kEnvironmentHeader = 216;
// Auto action block.
constexpr size_t kAutoUnblockCount = 108;
constexpr size_t kAutoFlags = 112;
constexpr size_t kAutoHeader = 116;
// Scene block.
constexpr size_t kSceneBlockObject = 108;
constexpr size_t kSceneBlockScene = 204;
constexpr size_t kSceneBlockUnblockCount = 300;
constexpr size_t kSceneBlockFlags = 304;
constexpr size_t kSceneBlockBlockCount = 308;
constexpr size_t kSceneBlockPostOpenOffset = 312;
constexpr size_t kSceneBlockHeader = 316;
// Minigame block.
constexpr size_t kMinigameName = 108;
constexpr size_t kMinigameConditionCount = 204;
constexpr size_t kMinigameUnblockCount = 208;
constexpr size_t kMinigameTreeOffset = 212;
constexpr size_t kMinigameArgumentCount = 216;
constexpr size_t kMinigameFlags = 220;
constexpr size_t kMinigameHeader = 224;
// Scene event block.
constexpr size_t kSceneEventReserved = 108;
constexpr size_t kSceneEventUnblockCount = 204;
constexpr size_t kSceneEventFlags = 208;
constexpr size_t kSceneEventHeader = 212;
// Group block.
constexpr size_t kGroupUnblockCount = 108;
constexpr size_t kGroupBlockCount = 112;
constexpr size_t kGroupMemberCount = 116;
constexpr size_t kGroupHeader = 120;
// Cycle block.
constexpr size_t kCycleUnblockCount = 108;
constexpr size_t kCycleBlockCount = 112;
constexpr size_t kCycleLoopCount = 116;
constexpr size_t kCycleMemberCount = 120;
constexpr size_t kCycleHeader = 124;
// Or block.
constexpr size_t kOrInputCount = 108;
constexpr size_t kOrHeader = 112;
// External event block (16-bit counts).
constexpr size_t kExternalUnblockCount = 108;
constexpr size_t kExternalArgumentCount = 110;
constexpr size_t kExternalHeader = 112;

// Entry.
constexpr size_t kEntryActiveObject = 0;
constexpr size_t kEntrySize = 96;
constexpr size_t kEntryHasTree = 100;
constexpr size_t kEntryHeader = 104;

// Argument: key text, value text.
constexpr size_t kArgument = 2 * kText;

// Command records.
constexpr size_t kCommandSize = 0;
constexpr size_t kCommandKind = 4;
constexpr size_t kCompositeChildCount = 8;
constexpr size_t kCompositeHeader = 12;
constexpr size_t kCommandName = 8;
constexpr size_t kCommandArgumentCount = 104;
constexpr size_t kCommandArguments = 108;
constexpr size_t kNamedCommand = kCommandArguments + kArgument; // 300, one argument always present
constexpr size_t kFirstValue = kCommandArguments + kText;       // 204
constexpr size_t kSecondKey = kCommandArguments + kArgument;    // 300
constexpr size_t kSecondValue = kSecondKey + kText;             // 396

// Trees nest at most this deep; deeper data is refused.
constexpr int kMaxTreeDepth = 64;

// Flags.
constexpr uint32_t kActionCorrectTree = 1;
constexpr uint32_t kActionIncorrectTree = 2;
constexpr uint32_t kActionIgnoredByHint = 4;
constexpr uint32_t kTreePresent = 1;
constexpr uint32_t kScenePreOpenTree = 1;
constexpr uint32_t kScenePostOpenTree = 2;
constexpr uint32_t kMinigameIgnoredByHint = 2;
constexpr uint32_t kSceneEventOnOpen = 2;

static_assert(kNamedCommand == 300 && kFirstValue == 204 && kSecondValue == 396);

} // namespace script_layout

// Block kinds in the scene script's order.
enum BlockKind : uint32_t
{
    kActionBlock,
    kEnvironmentBlock,
    kAutoActionBlock,
    kSceneBlock,
    kMinigameBlock,
    kSceneEventBlock,
    kGroupBlock,
    kCycleBlock,
    kOrBlock,
    kExternalEventBlock,
};

// The header size of each kind and the element that holds it in the XML sources.
struct BlockKindInfo
{
    size_t m_Header;
    const char* m_Element;
};
extern const BlockKindInfo kBlockKinds[script_layout::kKindCount];

enum CommandKind : uint32_t
{
    kCommandParallel = 0,
    kCommandSequence = 1,
    kCommandNamed = 2,
};

// A record of the script part: the part and the record's offset in it.
class ScriptView : public RecordView
{
public:
    using RecordView::RecordView;
    uint32_t Word(size_t at) const { return U32(at); }
    uint16_t Half(size_t at) const;
    uint64_t GuidAt(size_t at) const { return Guid(at); }
    ob::ShortString Text(size_t at) const { return Str(at); }
    // The text's characters, NUL-terminated inside the record.
    const char* Chars(size_t at) const { return reinterpret_cast<const char*>(m_Block + m_Offset + at + 8); }
};

class CommandRecord : public ScriptView
{
public:
    using ScriptView::ScriptView;
    uint32_t Size() const { return Word(script_layout::kCommandSize); }
    uint32_t Kind() const { return Word(script_layout::kCommandKind); }
    // Composite kinds.
    uint32_t ChildCount() const { return Word(script_layout::kCompositeChildCount); }
    CommandRecord FirstChild() const { return {m_Block, m_Offset + script_layout::kCompositeHeader}; }
    CommandRecord Next() const { return {m_Block, m_Offset + Size()}; }
    // Named kind.
    ob::ShortString Name() const { return Text(script_layout::kCommandName); }
    uint32_t ArgumentCount() const { return Word(script_layout::kCommandArgumentCount); }
    ob::ShortString Key(uint32_t i) const
    {
        return Text(script_layout::kCommandArguments + script_layout::kArgument * i);
    }
    ob::ShortString Value(uint32_t i) const
    {
        return Text(script_layout::kCommandArguments + script_layout::kArgument * i + script_layout::kText);
    }
    // The value texts at their fixed places, read by the built-in commands.
    const char* FirstValue() const { return Chars(script_layout::kFirstValue); }
    const char* SecondValue() const { return Chars(script_layout::kSecondValue); }
};

class EntryRecord : public ScriptView
{
public:
    using ScriptView::ScriptView;
    ob::ShortString ActiveObject() const { return Text(script_layout::kEntryActiveObject); }
    uint32_t Size() const { return Word(script_layout::kEntrySize); }
    bool HasTree() const { return Word(script_layout::kEntryHasTree) != 0; }
    CommandRecord Tree() const { return {m_Block, m_Offset + script_layout::kEntryHeader}; }
    EntryRecord Next() const { return {m_Block, m_Offset + Size()}; }
};

// A block of any kind; the kind is known from the scene script list the block stands in.
class BlockRecord : public ScriptView
{
public:
    BlockRecord() = default;
    BlockRecord(const uint8_t* part, size_t offset, BlockKind kind) : ScriptView(part, offset), m_Kind(kind)
    {
    }
    BlockKind Kind() const { return m_Kind; }
    uint32_t Size() const { return Word(script_layout::kBlockSize); }
    uint64_t GetGuid() const { return GuidAt(script_layout::kBlockGuid); }
    ob::ShortString Id() const { return Text(script_layout::kBlockId); }
    BlockRecord Next() const { return {m_Block, m_Offset + Size(), m_Kind}; }

    // The guid lists in record order: their offsets from the block's start and their counts.
    struct GuidList
    {
        size_t m_Offset = 0;
        uint32_t m_Count = 0;
    };
    // Up to four lists; the count of lists is returned.
    size_t GuidLists(GuidList (&lists)[4]) const;
    uint64_t ListGuid(const GuidList& list, uint32_t i) const
    {
        return GuidAt(list.m_Offset + script_layout::kGuid * i);
    }
    // Trees of the kind, by their offsets from the block's start (0: absent): action correct and
    // incorrect, auto action, scene pre- and post-open, minigame, scene event.
    struct Trees
    {
        size_t m_First = 0;
        size_t m_Second = 0;
    };
    Trees TreeOffsets() const;
    CommandRecord TreeAt(size_t offset) const { return {m_Block, m_Offset + offset}; }
    // Entries (action and environment blocks).
    uint32_t EntryCount() const;
    size_t FirstEntryOffset() const;
    // Arguments (minigame and external event blocks).
    uint32_t ArgumentCount() const;
    size_t ArgumentsOffset() const;

private:
    size_t ListsEnd() const;
    BlockKind m_Kind = kActionBlock;
};

class SceneScriptRecord : public ScriptView
{
public:
    using ScriptView::ScriptView;
    uint64_t GetGuid() const { return GuidAt(script_layout::kSceneGuid); }
    uint32_t Count(BlockKind kind) const { return Word(script_layout::SceneKindCount(kind)); }
    uint32_t KindOffset(BlockKind kind) const
    {
        return kind == kActionBlock ? script_layout::kSceneHeader
                                    : Word(script_layout::SceneKindOffset(kind));
    }
    BlockRecord First(BlockKind kind) const { return {m_Block, m_Offset + KindOffset(kind), kind}; }
    uint32_t Size() const { return Word(script_layout::kSceneSize); }
    SceneScriptRecord Next() const { return {m_Block, m_Offset + Size()}; }
};

class LevelScriptRecord : public ScriptView
{
public:
    using ScriptView::ScriptView;
    ob::ShortString LevelId() const { return Text(script_layout::kLevelId); }
    uint32_t SceneCount() const { return Word(script_layout::kLevelSceneCount); }
    uint32_t BlockCount() const { return Word(script_layout::kLevelBlockCount); }
    uint32_t Size() const { return Word(script_layout::kLevelSize); }
    SceneScriptRecord FirstScene() const { return {m_Block, m_Offset + script_layout::kLevelHeader}; }
};

using ScriptPartError = StoredBlockError;

// Checks everything a reader of the part will touch, in 64-bit arithmetic: every record, size, count
// and offset inside its parent, kinds, text fields, tree nesting and the level's block total. The
// magic is checked too (the loader reports a wrong one with its own message first).
bool ValidateScriptPart(const uint8_t* data, size_t size, ScriptPartError* error = nullptr);

// The loader's reader of a stored part: a wrong magic or a refused part gives the version message
// (level 1, caption "Error"), a refused part also a "qe" line naming the offset and field.
bool ReadScriptPart(const uint8_t* data, size_t size);

// The first level script record of a validated part whose level id equals the name; null when none.
LevelScriptRecord FindLevelScript(const uint8_t* part, size_t size, const ob::ShortString& levelName);

// Converts the level XML text and the scene files beside it (in folder) into a script part appended
// to out; false only when the level text is not XML.
bool ConvertLevelScripts(const char* levelXml, size_t size, const ob::fs::CPath& folder,
                         std::vector<uint8_t>& out);
// The loader's converter: folder's "level.xml", converted as above.
bool ConvertLevelScriptsFile(const ob::fs::CPath& folder, const ob::ShortString& levelId,
                             std::vector<uint8_t>& out);

} // namespace qe::scripts
