// Quest script parts: a part that validates has every level and scene script, block, guid list,
// entry, argument and command record inside it, so the scripts can be read in place.

#include "fuzz/FuzzCheck.h"
#include "qe/scripts/ScriptData.h"

#include <algorithm>
#include <memory>

namespace
{

using namespace qe::scripts;
using namespace qe::scripts::script_layout;

// Size of the part being walked, set once the part validates and read by Inside for every record.
size_t g_Size = 0;

// The offset is tested first so the subtraction cannot wrap, and no sum is formed that could
// overflow: with a size of 100 and an offset of 90, a length of 10 passes and 11 fails.
void Inside(const ScriptView& view, size_t length)
{
    FUZZ_CHECK(view.Offset() <= g_Size && length <= g_Size - view.Offset());
}

// Here `end` is where the enclosing record stops. Each child gets its parent's end, so a subtree
// must nest in its parent and not merely lie in the part.
void WalkTree(const CommandRecord& command, size_t end, int depth)
{
    FUZZ_CHECK(depth <= kMaxTreeDepth);
    Inside(command, command.Size());
    FUZZ_CHECK(command.Offset() + command.Size() <= end);
    if (command.Kind() == kCommandNamed)
    {
        // The fixed size already holds one argument, so 0 and 1 arguments both need kNamedCommand
        // bytes, and 3 need two kArgument more. The 1ull keeps the product in 64 bits.
        const uint32_t n = std::max<uint32_t>(1, command.ArgumentCount());
        FUZZ_CHECK(command.Size() >= kNamedCommand + kArgument * (n - 1ull));
        (void)command.Name();
        for (uint32_t i = 0; i < n; ++i)
            FUZZ_CHECK(command.Value(i).Length() <= kMaxTextLength);
        return;
    }
    FUZZ_CHECK(command.Kind() <= kCommandSequence);
    CommandRecord child = command.FirstChild();
    for (uint32_t i = 0; i < command.ChildCount(); ++i, child = child.Next())
        WalkTree(child, command.Offset() + command.Size(), depth + 1);
}

void WalkBlock(const BlockRecord& block, size_t end)
{
    Inside(block, block.Size());
    FUZZ_CHECK(block.Offset() + block.Size() <= end);
    const size_t blockEnd = block.Offset() + block.Size();
    (void)block.Id();
    BlockRecord::GuidList lists[4];
    const size_t n = block.GuidLists(lists);
    // List offsets count from the block's start; the count is widened so a huge one cannot wrap
    // past the check.
    for (size_t l = 0; l < n; ++l)
        FUZZ_CHECK(block.Offset() + lists[l].m_Offset + kGuid * uint64_t(lists[l].m_Count) <= blockEnd);
    const BlockRecord::Trees trees = block.TreeOffsets();
    // Offset 0 means the block has no such tree.
    for (size_t tree : {trees.m_First, trees.m_Second})
        if (tree != 0)
            WalkTree(block.TreeAt(tree), blockEnd, 0);
    EntryRecord entry(block.Block(), block.Offset() + block.FirstEntryOffset());
    for (uint32_t e = 0; e < block.EntryCount(); ++e, entry = entry.Next())
    {
        Inside(entry, kEntryHeader);
        FUZZ_CHECK(entry.Offset() + entry.Size() <= blockEnd);
        (void)entry.ActiveObject();
        // An entry's tree is bounded by the entry itself, not by the whole block.
        if (entry.HasTree())
            WalkTree(entry.Tree(), entry.Offset() + entry.Size(), 0);
    }
    for (uint32_t a = 0; a < block.ArgumentCount(); ++a)
    {
        const ScriptView argument(block.Block(), block.Offset() + block.ArgumentsOffset() + kArgument * a);
        Inside(argument, kArgument);
        (void)argument.Text(kText);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size > 0 ? size : 1]);
    if (size > 0)
        std::memcpy(bytes.get(), data, size);
    if (!ValidateScriptPart(bytes.get(), size))
        return 0;
    // Must precede the walk, or Inside would measure against the previous input's size.
    g_Size = size;
    for (size_t at = kPartHeader; at < size;)
    {
        const LevelScriptRecord level(bytes.get(), at);
        Inside(level, level.Size());
        const size_t levelEnd = at + level.Size();
        uint64_t blocks = 0;
        SceneScriptRecord scene = level.FirstScene();
        for (uint32_t s = 0; s < level.SceneCount(); ++s, scene = scene.Next())
        {
            Inside(scene, scene.Size());
            FUZZ_CHECK(scene.Offset() + scene.Size() <= levelEnd);
            for (size_t k = 0; k < kKindCount; ++k)
            {
                const auto kind = static_cast<BlockKind>(k);
                BlockRecord block = scene.First(kind);
                for (uint32_t i = 0; i < scene.Count(kind); ++i, block = block.Next())
                    WalkBlock(block, scene.Offset() + scene.Size());
                blocks += scene.Count(kind);
            }
        }
        FUZZ_CHECK(blocks == level.BlockCount());
        // Levels may share an id, in which case the lookup can give an earlier record, hence "at
        // or before" rather than equal.
        FUZZ_CHECK(FindLevelScript(bytes.get(), size, level.LevelId()).Offset() <= at);
        at = levelEnd;
    }
    return 0;
}
