/*
 * Checks a stored script part, then lets record views read it in place by computing offsets from
 * the counts, flags and sizes in the bytes. The Validator walks level, scene, block and command
 * tree records downwards, keeps each inside its parent and hands its size back so the caller can
 * step to the next sibling. The BlockRecord methods work out the same positions again without
 * bounds checks, so they rely on the part having been accepted. ListsOf serves both sides, and a
 * layout change has to reach the Validator and the views together.
 */
#include "qe/scripts/ScriptData.h"

#include "engine/diag/CLog.h"

#include <algorithm>
#include <cstring>

namespace qe::scripts
{

using namespace script_layout;

// Indexed by BlockKind, so the rows must stay in the enum's order. The validator takes m_Header as
// the smallest size a block of that kind may have.
const BlockKindInfo kBlockKinds[kKindCount] = {
    {kActionHeader, "action_block"},
    {kEnvironmentHeader, "environment_block"},
    {kAutoHeader, "auto_action_block"},
    {kSceneBlockHeader, "scene_block"},
    {kMinigameHeader, "minigame_block"},
    {kSceneEventHeader, "scene_event_block"},
    {kGroupHeader, "group"},
    {kCycleHeader, "cycle"},
    {kOrHeader, "or_block"},
    {kExternalHeader, "external_event_block"},
};

// Copies the bytes instead of casting the pointer, because record sizes need not be multiples of
// two or four and a field may therefore stand at an odd address. The value comes out in the
// machine's own byte order.
uint16_t ScriptView::Half(size_t at) const
{
    uint16_t v = 0;
    std::memcpy(&v, m_Block + m_Offset + at, sizeof v);
    return v;
}

namespace
{

uint32_t ReadU32(const uint8_t* p)
{
    uint32_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint16_t ReadU16(const uint8_t* p)
{
    uint16_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Where the kind's guid lists start and their counts' places in the header, in record order. The
// auto action block's list follows its tree, so its start is found by the caller.
struct ListLayout
{
    // Offset from the block's start of whatever follows the fixed header. Arguments, or the auto
    // action block's tree, push the first list further back from here.
    size_t m_Start;
    // Header offsets of the counts, not the counts themselves; only the first m_Lists places are
    // meaningful.
    size_t m_Counts[4];
    size_t m_Lists;
    bool m_CountsAre16 = false;
};

ListLayout ListsOf(BlockKind kind)
{
    switch (kind)
    {
    case kActionBlock:
        return {kActionHeader, {kActionConditionCount, kActionUnblockCount}, 2};
    case kEnvironmentBlock:
        return {kEnvironmentHeader, {kEnvironmentUnblockCount, kEnvironmentBlockCount}, 2};
    case kAutoActionBlock:
        return {kAutoHeader, {kAutoUnblockCount}, 1};
    case kSceneBlock:
        return {kSceneBlockHeader, {kSceneBlockUnblockCount, kSceneBlockBlockCount}, 2};
    case kMinigameBlock:
        return {kMinigameHeader, {kMinigameConditionCount, kMinigameUnblockCount}, 2};
    case kSceneEventBlock:
        return {kSceneEventHeader, {kSceneEventUnblockCount}, 1};
    case kGroupBlock:
        return {kGroupHeader, {kGroupUnblockCount, kGroupBlockCount, kGroupMemberCount}, 3};
    case kCycleBlock:
        return {kCycleHeader, {kCycleUnblockCount, kCycleBlockCount, kCycleLoopCount, kCycleMemberCount}, 4};
    case kOrBlock:
        return {kOrHeader, {kOrInputCount}, 1};
    case kExternalEventBlock:
        // The two counts are 16 bits wide and adjacent, at 108 and 110. Read as one 32-bit word on
        // a little-endian machine, 2 unblock guids and 1 argument would come out as 65538 guids.
        return {kExternalHeader, {kExternalUnblockCount}, 1, true};
    }
    // A value outside the enum gets no lists, and ListsEnd then answers with the end of the common
    // head.
    return {kBlockHead, {}, 0};
}

} // namespace

// ---- block views ----

uint32_t BlockRecord::ArgumentCount() const
{
    // Only these two kinds store arguments. The 0 for the others is relied on by GuidLists, which
    // adds the argument bytes without looking at the kind.
    if (m_Kind == kMinigameBlock)
        return Word(kMinigameArgumentCount);
    if (m_Kind == kExternalEventBlock)
        return Half(kExternalArgumentCount);
    return 0;
}

// Meaningful only when ArgumentCount can be non-zero; any kind but the minigame block gets the
// external event block's header size.
size_t BlockRecord::ArgumentsOffset() const
{
    return m_Kind == kMinigameBlock ? kMinigameHeader : kExternalHeader;
}

// Lists lie back to back, so each start is the previous start plus 8 bytes per guid. An action
// block with 2 conditions and 3 unblocks has its lists at 316 and 332, and they end at 356.
// Entries of the array past the returned count are left as the caller passed them.
size_t BlockRecord::GuidLists(GuidList (&lists)[4]) const
{
    const ListLayout layout = ListsOf(m_Kind);
    // A minigame block with one argument, for instance, has its first list at 224 + 192 = 416.
    size_t at = layout.m_Start + kArgument * static_cast<size_t>(ArgumentCount());
    // The tree stands between the header and the list here, so its stored size has to be read
    // before the list can be found.
    if (m_Kind == kAutoActionBlock && (Word(kAutoFlags) & kTreePresent) != 0)
        at += TreeAt(kAutoHeader).Size();
    for (size_t i = 0; i < layout.m_Lists; ++i)
    {
        lists[i].m_Offset = at;
        lists[i].m_Count = layout.m_CountsAre16 ? Half(layout.m_Counts[i]) : Word(layout.m_Counts[i]);
        at += kGuid * static_cast<size_t>(lists[i].m_Count);
    }
    return layout.m_Lists;
}

size_t BlockRecord::ListsEnd() const
{
    GuidList lists[4];
    const size_t n = GuidLists(lists);
    // The last list's end is the end of them all, even when its count is 0, because an empty list
    // still gets the offset where it would start.
    return n == 0 ? kBlockHead : lists[n - 1].m_Offset + kGuid * static_cast<size_t>(lists[n - 1].m_Count);
}

BlockRecord::Trees BlockRecord::TreeOffsets() const
{
    Trees trees;
    switch (m_Kind)
    {
    case kActionBlock:
    {
        const uint32_t flags = Word(kActionFlags);
        if (flags & kActionCorrectTree)
            trees.m_First = ListsEnd();
        // The incorrect tree follows the correct one when both exist and takes its place right
        // after the lists when it is alone.
        if (flags & kActionIncorrectTree)
            trees.m_Second = trees.m_First != 0 ? trees.m_First + TreeAt(trees.m_First).Size() : ListsEnd();
        break;
    }
    case kAutoActionBlock:
        if (Word(kAutoFlags) & kTreePresent)
            trees.m_First = kAutoHeader;
        break;
    case kSceneBlock:
        if (Word(kSceneBlockFlags) & kScenePreOpenTree)
            trees.m_First = ListsEnd();
        // This offset is stored in the header, relative to the block's start, while the pre-open
        // tree's is derived from the lists. Nothing here assumes that the two trees are adjacent.
        if (Word(kSceneBlockFlags) & kScenePostOpenTree)
            trees.m_Second = Word(kSceneBlockPostOpenOffset);
        break;
    case kMinigameBlock:
        if (Word(kMinigameFlags) & kTreePresent)
            trees.m_First = Word(kMinigameTreeOffset);
        break;
    case kSceneEventBlock:
        if (Word(kSceneEventFlags) & kTreePresent)
            trees.m_First = ListsEnd();
        break;
    default:
        break;
    }
    return trees;
}

uint32_t BlockRecord::EntryCount() const
{
    if (m_Kind == kActionBlock)
        return Word(kActionEntryCount);
    if (m_Kind == kEnvironmentBlock)
        return Word(kEnvironmentEntryCount);
    return 0;
}

// Entries come after the last tree present. For an action block the second tree is therefore tried
// first, then the first, and without trees the entries begin at the end of the lists. For kinds
// without entries the result has no use, as EntryCount is 0.
size_t BlockRecord::FirstEntryOffset() const
{
    if (m_Kind != kActionBlock)
        return ListsEnd();
    const Trees trees = TreeOffsets();
    if (trees.m_Second != 0)
        return trees.m_Second + TreeAt(trees.m_Second).Size();
    if (trees.m_First != 0)
        return trees.m_First + TreeAt(trees.m_First).Size();
    return ListsEnd();
}

// ---- validation ----

namespace
{

// Positions are 64-bit offsets from the start of the part, so adding a 32-bit size or offset from
// the data can't wrap around. Each method gets the end of the enclosing record as its limit and
// stops at the first failure.
class Validator : StoredBlockChecker
{
public:
    Validator(const uint8_t* data, size_t size, ScriptPartError* error)
        : StoredBlockChecker(data, size, error)
    {
    }

    bool Run()
    {
        if (m_Data == nullptr || m_Size < kPartHeader)
            return Fail(0, "part header");
        if (ReadU32(m_Data) != kMagic)
            return Fail(0, "magic");
        // Level refuses sizes below its 108-byte header, so the position moves forward in every
        // round and the loop ends. A part that holds nothing but the magic is accepted as having
        // no levels.
        for (uint64_t at = kPartHeader; at < m_Size;)
        {
            uint64_t size = 0;
            if (!Level(at, size))
                return false;
            at += size;
        }
        return true;
    }

private:
    // Does no bounds check, so the caller must already have established that the four bytes are
    // inside.
    uint32_t W(uint64_t at) const { return ReadU32(m_Data + at); }

    bool Text(uint64_t at, uint64_t end, const char* field)
    {
        if (!Inside(at, kText, end))
            return Fail(at, field);
        const uint16_t length = ReadU16(m_Data + at);
        const uint16_t capacity = ReadU16(m_Data + at + 2);
        const uint8_t* chars = m_Data + at + 8;
        // The length is tested before it is used as an index; at most 87 characters plus the
        // terminator fit the 88 after the 8-byte head. With length 5, chars[5] must be 0 and the
        // five before it must not be, so a reader of Chars sees the same length as the stored one.
        if (capacity != 88 || length > kMaxTextLength || chars[length] != 0 ||
            std::memchr(chars, 0, length) != nullptr)
            return Fail(at, field);
        return true;
    }

    bool Tree(uint64_t at, uint64_t end, int depth, uint64_t& size)
    {
        // The root is depth 0, so depth 64 still passes. The limit bounds this method's recursion,
        // which the data would otherwise control.
        if (depth > kMaxTreeDepth)
            return Fail(at, "command tree depth");
        if (!Inside(at, 8, end))
            return Fail(at, "command record");
        size = W(at + kCommandSize);
        const uint32_t kind = W(at + kCommandKind);
        if (size < 8 || !Inside(at, size, end))
            return Fail(at + kCommandSize, "command size");
        // Children and texts are held to this record's own end, not the block's, so none can reach
        // into a following sibling.
        const uint64_t recordEnd = at + size;
        if (kind == kCommandParallel || kind == kCommandSequence)
        {
            if (size < kCompositeHeader)
                return Fail(at + kCommandSize, "command size");
            const uint32_t children = W(at + kCompositeChildCount);
            uint64_t child = at + kCompositeHeader;
            // A huge child count can't keep the loop going: an accepted child takes at least 12
            // bytes, so the record's end is soon reached and the next child fails.
            for (uint32_t i = 0; i < children; ++i)
            {
                uint64_t childSize = 0;
                if (!Tree(child, recordEnd, depth + 1, childSize))
                    return false;
                child += childSize;
            }
            return true;
        }
        if (kind != kCommandNamed)
            return Fail(at + kCommandKind, "command kind");
        if (size < kCommandArguments)
            return Fail(at + kCommandSize, "command size");
        // One argument slot exists even when the stored count is 0, and its texts are checked too.
        // Counts 0 and 1 both need 300 bytes, count 3 needs 300 + 2 x 192 = 684. Raising 0 to 1
        // also keeps the subtraction below from wrapping.
        const uint64_t arguments = std::max<uint64_t>(1, W(at + kCommandArgumentCount));
        if (size < kNamedCommand + kArgument * (arguments - 1))
            return Fail(at + kCommandSize, "command size");
        if (!Text(at + kCommandName, recordEnd, "command name"))
            return false;
        for (uint64_t i = 0; i < arguments; ++i)
        {
            const uint64_t arg = at + kCommandArguments + kArgument * i;
            if (!Text(arg, recordEnd, "argument key") || !Text(arg + kText, recordEnd, "argument value"))
                return false;
        }
        return true;
    }

    // An optional tree at offset inside the block; its size (0 when absent) is returned.
    bool OptionalTree(bool present, uint64_t at, uint64_t end, uint64_t& size)
    {
        size = 0;
        return !present || Tree(at, end, 0, size);
    }

    bool Arguments(uint64_t at, uint64_t end, uint64_t count)
    {
        // Checks the whole range at once; a 32-bit count times 192 fits in 64 bits, so a large
        // count fails here before the loop starts.
        if (!Inside(at, kArgument * count, end))
            return Fail(at, "block arguments");
        for (uint64_t i = 0; i < count; ++i)
            if (!Text(at + kArgument * i, end, "argument key") ||
                !Text(at + kArgument * i + kText, end, "argument value"))
                return false;
        return true;
    }

    bool Entries(uint64_t at, uint64_t end, uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!Inside(at, kEntryHeader, end))
                return Fail(at, "entry");
            const uint64_t size = W(at + kEntrySize);
            // The minimum size guarantees progress to the next entry and room for the active
            // object text and the tree flag.
            if (size < kEntryHeader || !Inside(at, size, end))
                return Fail(at + kEntrySize, "entry size");
            if (!Text(at + kEntryActiveObject, at + size, "entry active object"))
                return false;
            uint64_t treeSize = 0;
            // Any non-zero flag means a tree, as in EntryRecord::HasTree. It starts right after
            // the 104-byte header and must end within this entry.
            if (!OptionalTree(W(at + kEntryHasTree) != 0, at + kEntryHeader, at + size, treeSize))
                return false;
            at += size;
        }
        return true;
    }

    // Moves a cursor over the variable parts in the order in which the BlockRecord methods look
    // for them. Each piece is accepted before its size or count moves the cursor on.
    bool Block(uint64_t at, uint64_t end, BlockKind kind, uint64_t& size)
    {
        const size_t header = kBlockKinds[kind].m_Header;
        if (!Inside(at, 4, end))
            return Fail(at, "block");
        size = W(at + kBlockSize);
        // Once the size covers the kind's header, the fixed fields below can be read without
        // further checks.
        if (size < header || !Inside(at, size, end))
            return Fail(at + kBlockSize, "block size");
        const uint64_t blockEnd = at + size;
        if (!Text(at + kBlockId, blockEnd, "block id"))
            return false;
        // Used for ArgumentCount only, which reads a header field and picks the 32-bit or 16-bit
        // width by kind. The other view methods follow offsets that have not been checked yet.
        const BlockRecord view(m_Data, static_cast<size_t>(at), kind);
        auto word = [&](size_t field) { return W(at + field); };

        // Text fields of the header.
        for (size_t field : TextFields(kind))
            if (field != 0 && !Text(at + field, blockEnd, "block text"))
                return false;

        // Arguments, then the guid lists (the auto action block's list follows its tree).
        uint64_t cursor = at + ListsOf(kind).m_Start;
        uint64_t autoTree = 0;
        if (kind == kMinigameBlock || kind == kExternalEventBlock)
        {
            const uint64_t count = view.ArgumentCount();
            if (!Arguments(cursor, blockEnd, count))
                return false;
            cursor += kArgument * count;
        }
        // The tree has to pass first, since its size decides where the guid list begins.
        if (kind == kAutoActionBlock)
        {
            if (!OptionalTree((word(kAutoFlags) & kTreePresent) != 0, cursor, blockEnd, autoTree))
                return false;
            cursor += autoTree;
        }
        const ListLayout layout = ListsOf(kind);
        for (size_t i = 0; i < layout.m_Lists; ++i)
        {
            const uint64_t count =
                layout.m_CountsAre16 ? ReadU16(m_Data + at + layout.m_Counts[i]) : word(layout.m_Counts[i]);
            // The guids themselves may have any value; only their room is checked. A failure is
            // reported at the count field, not at the list.
            if (!Inside(cursor, kGuid * count, blockEnd))
                return Fail(at + layout.m_Counts[i], "guid count");
            cursor += kGuid * count;
        }

        // Trees and entries.
        uint64_t first = 0;
        uint64_t second = 0;
        switch (kind)
        {
        case kActionBlock:
        {
            const uint32_t flags = word(kActionFlags);
            // An absent tree has size 0, so the cursor stays put and the next piece takes its
            // place, matching TreeOffsets and FirstEntryOffset.
            if (!OptionalTree((flags & kActionCorrectTree) != 0, cursor, blockEnd, first))
                return false;
            cursor += first;
            if (!OptionalTree((flags & kActionIncorrectTree) != 0, cursor, blockEnd, second))
                return false;
            cursor += second;
            return Entries(cursor, blockEnd, word(kActionEntryCount));
        }
        case kEnvironmentBlock:
            return Entries(cursor, blockEnd, word(kEnvironmentEntryCount));
        case kSceneBlock:
        {
            const uint32_t flags = word(kSceneBlockFlags);
            if (!OptionalTree((flags & kScenePreOpenTree) != 0, cursor, blockEnd, first))
                return false;
            // The stored offset counts from the block's start and matters only when the flag is
            // set. A value beyond the block is refused by the tree's own bounds check.
            return OptionalTree((flags & kScenePostOpenTree) != 0, at + word(kSceneBlockPostOpenOffset),
                                blockEnd, second);
        }
        case kMinigameBlock:
            return OptionalTree((word(kMinigameFlags) & kTreePresent) != 0, at + word(kMinigameTreeOffset),
                                blockEnd, first);
        case kSceneEventBlock:
            return OptionalTree((word(kSceneEventFlags) & kTreePresent) != 0, cursor, blockEnd, first);
        // Group, cycle, or and external event blocks end with their lists, and the auto action
        // block's tree was already checked above.
        default:
            return true;
        }
    }

    // Lists the texts a kind has besides the block id, which Block checks for every kind.
    static std::vector<size_t> TextFields(BlockKind kind)
    {
        switch (kind)
        {
        case kActionBlock:
            return {kActionObject, kActionActiveObject};
        case kEnvironmentBlock:
            return {kEnvironmentObject};
        case kSceneBlock:
            return {kSceneBlockObject, kSceneBlockScene};
        case kMinigameBlock:
            return {kMinigameName};
        case kSceneEventBlock:
            return {kSceneEventReserved};
        default:
            return {};
        }
    }

    bool Scene(uint64_t at, uint64_t end, uint64_t& size, uint64_t& blocks)
    {
        if (!Inside(at, kSceneHeader, end))
            return Fail(at, "scene script");
        size = W(at + kSceneSize);
        if (size < kSceneHeader || !Inside(at, size, end))
            return Fail(at + kSceneSize, "scene script size");
        const uint64_t sceneEnd = at + size;
        for (size_t k = 0; k < kKindCount; ++k)
        {
            const auto kind = static_cast<BlockKind>(k);
            const uint32_t count = W(at + SceneKindCount(k));
            // Kind 0 has no stored offset: SceneKindOffset(0) is 8, the very place of its count.
            // Kind 1 has its count at 12 and offset at 16, and kind 9 ends the table at 76 and 80,
            // just before the size at 84.
            const uint64_t offset = k == 0 ? kSceneHeader : W(at + SceneKindOffset(k));
            // The offset of an empty kind is ignored. One equal to the scene's size passes here,
            // but the first block then finds no room.
            if (count != 0 && (offset < kSceneHeader || offset > size))
                return Fail(at + SceneKindOffset(k), "block kind offset");
            uint64_t block = at + offset;
            for (uint32_t i = 0; i < count; ++i)
            {
                uint64_t blockSize = 0;
                if (!Block(block, sceneEnd, kind, blockSize))
                    return false;
                block += blockSize;
            }
            // Adds to the caller's running total, which Level compares after its last scene.
            blocks += count;
        }
        return true;
    }

    bool Level(uint64_t at, uint64_t& size)
    {
        if (!Inside(at, kLevelHeader, m_Size))
            return Fail(at, "level script");
        size = W(at + kLevelSize);
        if (size < kLevelHeader || !Inside(at, size, m_Size))
            return Fail(at + kLevelSize, "level script size");
        if (!Text(at + kLevelId, at + size, "level id"))
            return false;
        const uint32_t scenes = W(at + kLevelSceneCount);
        uint64_t scene = at + kLevelHeader;
        uint64_t blocks = 0;
        for (uint32_t i = 0; i < scenes; ++i)
        {
            uint64_t sceneSize = 0;
            if (!Scene(scene, at + size, sceneSize, blocks))
                return false;
            scene += sceneSize;
        }
        // The stored total must match the blocks counted over all scenes of the level, so a wrong
        // scene or kind count shows up even when each record is well formed.
        if (blocks != W(at + kLevelBlockCount))
            return Fail(at + kLevelBlockCount, "level block count");
        return true;
    }
};

} // namespace

bool ValidateScriptPart(const uint8_t* data, size_t size, ScriptPartError* error)
{
    return Validator(data, size, error).Run();
}

bool ReadScriptPart(const uint8_t* data, size_t size)
{
    // Kept apart from the validation result, because a wrong magic gives the message alone while a
    // refused part also gets the log line. In the first case error is never filled in.
    const bool magic = data != nullptr && size >= kPartHeader && ReadU32(data) == kMagic;
    ScriptPartError error;
    if (magic && ValidateScriptPart(data, size, &error))
        return true;
    ob::diag::ShowMessage(
        1, "Error",
        "quest level script bindump is corrupted or has incompatible version. Supported version "
        "%i, version in bindump %i.\n",
        static_cast<int>(kVersion), data != nullptr && size >= kPartHeader ? data[3] : 0);
    if (magic)
        ob::diag::CLog::Instance().Write("qe", 3, "script bindump: bad %s at offset %llu",
                                         error.m_Field.c_str(),
                                         static_cast<unsigned long long>(error.m_Offset));
    return false;
}

LevelScriptRecord FindLevelScript(const uint8_t* part, size_t size, const ob::ShortString& levelName)
{
    if (part == nullptr)
        return {};
    for (size_t at = kPartHeader; at < size;)
    {
        const LevelScriptRecord record(part, at);
        if (record.LevelId().Equals(levelName))
            return record;
        // A zero size would leave the position unchanged and repeat the loop forever.
        if (record.Size() == 0)
            break;
        at += record.Size();
    }
    return {};
}

} // namespace qe::scripts
