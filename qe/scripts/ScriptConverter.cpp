// The conversion of a level's XML sources into a script part: the level file names the scenes, each
// scene file holds the scene's blocks under "scripts".

#include "qe/scripts/ScriptData.h"

#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"
#include "engine/fs/CFileAccessPoints.h"
#include "qe/CLevelLoader.h"

#include <algorithm>
#include <string_view>

namespace qe::scripts
{

using namespace script_layout;
namespace lw = level_write;
using ob::core::CSettingsGroup;

namespace
{

// Bytes reserved beyond what the output already holds, 131072 in all. It only spares reallocations
// while the part is written; a larger level still grows the vector.
constexpr size_t kWorkingBuffer = 0x20000;

bool IsTag(const CSettingsGroup& element, std::string_view tag)
{
    return element.GetName().View() == tag;
}

const std::string& Attribute(const CSettingsGroup& element, const char* key)
{
    return element.GetAttributeValue(ob::ShortString(key));
}

// Looks at direct children only and returns the first match, or null. The pointer belongs to the
// element's tree, so it must not outlive it.
const CSettingsGroup* Child(const CSettingsGroup& element, const char* name)
{
    for (const auto& child : element.GetChildren())
        if (IsTag(*child, name))
            return child.get();
    return nullptr;
}

// Takes a null holder, so the result of Child can be passed on without a check. Children after the
// first are ignored.
const CSettingsGroup* FirstChildElement(const CSettingsGroup* holder)
{
    return holder != nullptr && !holder->GetChildren().empty() ? holder->GetChildren().front().get()
                                                               : nullptr;
}

// False covers both a file that does not load and text that does not parse. The buffer is released
// once parsing ends, whatever its result.
bool ReadXml(const ob::fs::CPath& path, CSettingsGroup& root)
{
    ob::fs::FileBuffer buffer;
    if (!ob::fs::CFileAccessPoints::Instance().LoadFile(path, buffer, -1))
        return false;
    const bool ok = root.ReadXml(reinterpret_cast<const char*>(buffer.m_Data), buffer.m_Size);
    ob::fs::CFileAccessPoints::ReleaseBuffer(&buffer);
    return ok;
}

// Writes the part in one forward pass by appending to m_Out. A record starts with zeroed counts,
// flags and sizes, then its lists and trees are appended, and the zeroed words are patched once
// their values are known. The patch offsets are constants even where texts come before the field,
// so they rely on lw::String taking the same room for every text. The order of the writing calls
// is therefore the order of the data in the format. Holds the output by reference, so the vector
// must outlive the writer.
class Writer
{
public:
    Writer(std::vector<uint8_t>& out, ob::fs::CPath folder) : m_Out(out), m_Folder(std::move(folder))
    {
        m_Out.reserve(m_Out.size() + kWorkingBuffer);
    }

    // A null level still gives a complete header with zero scenes and blocks. Scenes are written
    // in document order, those of a group at the place where the group stands.
    void Level(const CSettingsGroup* level)
    {
        lw::U32(m_Out, kMagic);
        // Taken after the magic, so the header offsets and the patched level size leave out the
        // magic word.
        const size_t start = m_Out.size();
        lw::String(m_Out, level != nullptr ? Attribute(*level, "id") : std::string());
        lw::U32(m_Out, 0);
        lw::U32(m_Out, 0);
        lw::U32(m_Out, 0);
        uint32_t scenes = 0;
        const CSettingsGroup* list = level != nullptr ? Child(*level, "scenes") : nullptr;
        if (list != nullptr)
        {
            for (const auto& child : list->GetChildren())
            {
                if (IsTag(*child, "scene"))
                {
                    Scene(Attribute(*child, "id"));
                    ++scenes;
                }
                else if (IsTag(*child, "group"))
                {
                    // Every child of a group is written as a scene, without a look at its tag.
                    for (const auto& member : child->GetChildren())
                    {
                        Scene(Attribute(*member, "id"));
                        ++scenes;
                    }
                }
            }
        }
        // The counts and the size can only be filled in here: m_Blocks is summed up by the Scene
        // calls above.
        Patch(start + kLevelSceneCount, scenes);
        Patch(start + kLevelBlockCount, m_Blocks);
        Patch(start + kLevelSize, static_cast<uint32_t>(m_Out.size() - start));
    }

private:
    // Takes a position in m_Out, not a pointer, because appending may move the vector's storage.
    // In calls such as Patch(b + offset, GuidList(...)) the list is appended first, and data() is
    // read only afterwards.
    void Patch(size_t at, uint32_t v) { lw::PatchU32(m_Out.data() + at, v); }
    size_t Here() const { return m_Out.size(); }
    void Zeros(size_t n) { m_Out.resize(m_Out.size() + n, 0); }
    void Text(const std::string& text) { lw::String(m_Out, text); }
    void TextOf(const CSettingsGroup& element, const char* key) { Text(Attribute(element, key)); }

    // The returned element lives inside root, which the caller supplies and must keep alive while
    // using it. The name test comes first, so an id that fails it never becomes part of a path. An
    // unplain id, an unreadable file and a parse failure share the first log message; a file
    // without the wanted id gets the second.
    const CSettingsGroup* SceneElement(const std::string& id, CSettingsGroup& root)
    {
        if (!IsPlainName(id) || !ReadXml(AppendToPath(m_Folder, id + ".xml"), root))
        {
            ob::diag::CLog::Instance().Write("qe", 3, "scene scripts: no scene file for '%s'", id.c_str());
            return nullptr;
        }
        for (const auto& child : root.GetChildren())
            if (IsTag(*child, "scene") && Attribute(*child, "id") == id)
                return child.get();
        ob::diag::CLog::Instance().Write("qe", 3, "scene scripts: no scene '%s' in its file", id.c_str());
        return nullptr;
    }

    // A scene that cannot be found, or has no "scripts", still writes its zeroed header with the
    // size patched. The scene count in Level thus stays true and a reader can step over the
    // record. The level's conversion goes on.
    void Scene(const std::string& id)
    {
        const size_t start = Here();
        Zeros(kSceneHeader);
        CSettingsGroup root;
        const CSettingsGroup* scene = SceneElement(id, root);
        const CSettingsGroup* scripts = scene != nullptr ? Child(*scene, "scripts") : nullptr;
        if (scripts != nullptr)
        {
            const uint64_t guid = DecodeGuid(Attribute(*scene, "guid"));
            // The 64-bit guid goes in as two words, low half first: 0x1122334455667788 gives
            // 0x55667788, then 0x11223344.
            Patch(start + kSceneGuid, static_cast<uint32_t>(guid));
            Patch(start + kSceneGuid + 4, static_cast<uint32_t>(guid >> 32));
            // Blocks are stored grouped by kind, so the whole scene is scanned once per kind.
            // Within a kind the blocks keep document order, and those nested in an element's
            // columns follow that element.
            for (size_t k = 0; k < kKindCount; ++k)
            {
                const auto kind = static_cast<BlockKind>(k);
                const size_t kindStart = Here() - start;
                uint32_t count = 0;
                for (const auto& child : scripts->GetChildren())
                {
                    if (IsTag(*child, kBlockKinds[k].m_Element))
                    {
                        Block(kind, *child);
                        ++count;
                    }
                    // Columns are searched under every child, whatever kind is being written.
                    // Nested blocks become full records in their own kind's run, while the
                    // enclosing block stores only their guids through Members. The search goes one
                    // level deep.
                    for (const auto& column : child->GetChildren())
                    {
                        if (!IsTag(*column, "column"))
                            continue;
                        for (const auto& nested : column->GetChildren())
                            if (IsTag(*nested, kBlockKinds[k].m_Element))
                            {
                                Block(kind, *nested);
                                ++count;
                            }
                    }
                }
                Patch(start + SceneKindCount(k), count);
                // The first kind needs no offset, since its blocks begin right after the fixed
                // header. The other kinds get one even when their count is 0.
                if (k != 0)
                    Patch(start + SceneKindOffset(k), static_cast<uint32_t>(kindStart));
                m_Blocks += count;
            }
        }
        Patch(start + kSceneSize, static_cast<uint32_t>(Here() - start));
    }

    // The guids of the holder's children; their count.
    uint32_t GuidList(const CSettingsGroup* holder)
    {
        if (holder == nullptr)
            return 0;
        for (const auto& child : holder->GetChildren())
            lw::Guid(m_Out, DecodeGuid(Attribute(*child, "guid")));
        return static_cast<uint32_t>(holder->GetChildren().size());
    }

    // Joins the guids of all columns into one list; the borders between columns are not kept.
    uint32_t Members(const CSettingsGroup& element)
    {
        uint32_t count = 0;
        for (const auto& column : element.GetChildren())
            if (IsTag(*column, "column"))
                count += GuidList(column.get());
        return count;
    }

    // Writes key and value pairs in document order, unlike the attributes of a named command,
    // which are sorted by key.
    uint32_t Arguments(const CSettingsGroup& element)
    {
        const CSettingsGroup* list = Child(element, "arguments");
        if (list == nullptr)
            return 0;
        for (const auto& argument : list->GetChildren())
        {
            TextOf(*argument, "key");
            TextOf(*argument, "value");
        }
        return static_cast<uint32_t>(list->GetChildren().size());
    }

    // The holder's first child element as a tree; false (nothing written) without one.
    bool TreeOf(const CSettingsGroup* holder)
    {
        const CSettingsGroup* tree = FirstChildElement(holder);
        if (tree == nullptr)
            return false;
        Command(*tree);
        return true;
    }

    // countAt is an absolute position in the output, not an offset within the block. An element
    // without a command tree is still written and counted, with its has-tree word left at 0.
    void Entries(const CSettingsGroup& element, size_t countAt)
    {
        uint32_t count = 0;
        for (const auto& child : element.GetChildren())
        {
            if (!IsTag(*child, "commands"))
                continue;
            const size_t start = Here();
            TextOf(*child, "active_object");
            lw::U32(m_Out, 0);
            lw::U32(m_Out, 0);
            if (TreeOf(child.get()))
                Patch(start + kEntryHasTree, 1);
            Patch(start + kEntrySize, static_cast<uint32_t>(Here() - start));
            ++count;
        }
        Patch(countAt, count);
    }

    // Each case reserves one zeroed word per value it patches, 16 bytes for the four of an action
    // block, and then appends the variable data. Zeros must come before any list or tree, or the
    // constant offsets would point into that data. A reader has to take the lists and trees in the
    // order of the calls here, which differs between kinds: an auto action writes its tree before
    // its guids, a scene event after them.
    void Block(BlockKind kind, const CSettingsGroup& e)
    {
        const size_t b = Here();
        lw::U32(m_Out, 0);
        lw::Guid(m_Out, DecodeGuid(Attribute(e, "guid")));
        TextOf(e, "id");
        switch (kind)
        {
        case kActionBlock:
        {
            TextOf(e, "object");
            TextOf(e, "active_object");
            Zeros(16);
            Patch(b + kActionConditionCount, GuidList(Child(e, "condition_inputs")));
            Patch(b + kActionUnblockCount, GuidList(Child(e, "unblock_inputs")));
            uint32_t flags = Attribute(e, "ignored_by_hint") == "true" ? kActionIgnoredByHint : 0;
            if (TreeOf(Child(e, "correct_commands")))
                flags |= kActionCorrectTree;
            if (TreeOf(Child(e, "incorrect_commands")))
                flags |= kActionIncorrectTree;
            Patch(b + kActionFlags, flags);
            Entries(e, b + kActionEntryCount);
            break;
        }
        case kEnvironmentBlock:
            TextOf(e, "object");
            Zeros(12);
            Patch(b + kEnvironmentUnblockCount, GuidList(Child(e, "unblock_inputs")));
            Patch(b + kEnvironmentBlockCount, GuidList(Child(e, "block_inputs")));
            Entries(e, b + kEnvironmentEntryCount);
            break;
        case kAutoActionBlock:
            Zeros(8);
            if (TreeOf(Child(e, "commands")))
                Patch(b + kAutoFlags, kTreePresent);
            Patch(b + kAutoUnblockCount, GuidList(Child(e, "unblock_inputs")));
            break;
        case kSceneBlock:
        {
            TextOf(e, "object");
            TextOf(e, "scene");
            Zeros(16);
            Patch(b + kSceneBlockUnblockCount, GuidList(Child(e, "unblock_inputs")));
            Patch(b + kSceneBlockBlockCount, GuidList(Child(e, "block_inputs")));
            uint32_t flags = 0;
            if (TreeOf(Child(e, "preopen_commands")))
                flags |= kScenePreOpenTree;
            // The pre-open tree has no fixed length, so the start of the post-open tree is stored,
            // counted from the block's start. It must be measured before TreeOf appends. Without a
            // post-open tree the word stays 0.
            const size_t post = Here() - b;
            if (TreeOf(Child(e, "postopen_commands")))
            {
                flags |= kScenePostOpenTree;
                Patch(b + kSceneBlockPostOpenOffset, static_cast<uint32_t>(post));
            }
            Patch(b + kSceneBlockFlags, flags);
            break;
        }
        case kMinigameBlock:
        {
            TextOf(e, "minigame");
            Zeros(20);
            Patch(b + kMinigameArgumentCount, Arguments(e));
            Patch(b + kMinigameConditionCount, GuidList(Child(e, "condition_inputs")));
            Patch(b + kMinigameUnblockCount, GuidList(Child(e, "unblock_inputs")));
            uint32_t flags = Attribute(e, "ignored_by_hint") == "true" ? kMinigameIgnoredByHint : 0;
            // Measured before the tree is appended, and relative to the block. It is stored only
            // when a tree follows, otherwise the word stays 0.
            const size_t tree = Here() - b;
            if (TreeOf(Child(e, "commands")))
            {
                flags |= kTreePresent;
                Patch(b + kMinigameTreeOffset, static_cast<uint32_t>(tree));
            }
            Patch(b + kMinigameFlags, flags);
            break;
        }
        case kSceneEventBlock:
        {
            Text(std::string());
            Zeros(8);
            Patch(b + kSceneEventUnblockCount, GuidList(Child(e, "unblock_inputs")));
            uint32_t flags = Attribute(e, "event") == "open" ? kSceneEventOnOpen : 0;
            if (TreeOf(Child(e, "commands")))
                flags |= kTreePresent;
            Patch(b + kSceneEventFlags, flags);
            break;
        }
        case kGroupBlock:
            Zeros(12);
            Patch(b + kGroupUnblockCount, GuidList(Child(e, "unblock_inputs")));
            Patch(b + kGroupBlockCount, GuidList(Child(e, "block_inputs")));
            Patch(b + kGroupMemberCount, Members(e));
            break;
        case kCycleBlock:
            Zeros(16);
            Patch(b + kCycleUnblockCount, GuidList(Child(e, "unblock_inputs")));
            Patch(b + kCycleBlockCount, GuidList(Child(e, "block_inputs")));
            Patch(b + kCycleLoopCount, GuidList(Child(e, "loop_blocks")));
            Patch(b + kCycleMemberCount, Members(e));
            break;
        case kOrBlock:
            Zeros(4);
            Patch(b + kOrInputCount, GuidList(Child(e, "inputs")));
            break;
        case kExternalEventBlock:
        {
            Zeros(4);
            // Both lists are appended in separate statements because the operands of | have no
            // fixed evaluation order; this way the arguments always precede the guids. With 3
            // unblock inputs and 2 arguments the word becomes 0x00020003.
            const uint32_t arguments = Arguments(e);
            const uint32_t unblock = GuidList(Child(e, "unblock_inputs"));
            // Two 16-bit counts in one word: unblock inputs low, arguments high.
            Patch(b + kExternalUnblockCount, (unblock & 0xFFFF) | (arguments << 16));
            break;
        }
        }
        Patch(b + kBlockSize, static_cast<uint32_t>(Here() - b));
    }

    // Writes one command and, for the composites, its children by recursion. The size word covers
    // the whole subtree: a sequence has a 12-byte head, so with children of 40 and 60 bytes it
    // stores 112, and a reader can skip it in one step. Any tag other than "parallel" and
    // "sequence" is taken as a command name and is not checked here.
    void Command(const CSettingsGroup& e)
    {
        const size_t start = Here();
        const bool parallel = IsTag(e, "parallel");
        if (parallel || IsTag(e, "sequence"))
        {
            lw::U32(m_Out, 0);
            lw::U32(m_Out, parallel ? kCommandParallel : kCommandSequence);
            lw::U32(m_Out, static_cast<uint32_t>(e.GetChildren().size()));
            for (const auto& child : e.GetChildren())
                Command(*child);
        }
        else
        {
            lw::U32(m_Out, 0);
            lw::U32(m_Out, kCommandNamed);
            Text(std::string(e.GetName().View()));
            lw::U32(m_Out, 0);
            std::vector<const ob::core::SettingsAttribute*> attributes;
            for (const auto& attribute : e.GetAttributes())
                attributes.push_back(&attribute);
            // Commands read their arguments by position, so the order must not depend on how the
            // XML was typed. Sorting by key fixes it: time="500" object="box" is written as
            // object, then time. Renaming an attribute can therefore shift the places of the
            // others.
            std::stable_sort(attributes.begin(), attributes.end(),
                             [](const auto* a, const auto* b) { return a->Key().View() < b->Key().View(); });
            for (const auto* attribute : attributes)
            {
                Text(std::string(attribute->Key().View()));
                Text(attribute->Value());
            }
            // A child element of a named command adds one argument after the sorted attributes:
            // its attribute with the smallest key. Its other attributes are dropped, and a child
            // without attributes adds an empty pair, which keeps the count right.
            for (const auto& child : e.GetChildren())
            {
                const ob::core::SettingsAttribute* smallest = nullptr;
                for (const auto& attribute : child->GetAttributes())
                    if (smallest == nullptr || attribute.Key().View() < smallest->Key().View())
                        smallest = &attribute;
                Text(smallest != nullptr ? std::string(smallest->Key().View()) : std::string());
                Text(smallest != nullptr ? smallest->Value() : std::string());
            }
            const auto count = static_cast<uint32_t>(attributes.size() + e.GetChildren().size());
            // A command without arguments still carries one empty pair, though its count stays 0.
            // A reader that walks the record by the count alone would stop short of its end; the
            // size word includes the pair.
            if (count == 0)
            {
                Text(std::string());
                Text(std::string());
            }
            Patch(start + kCommandArgumentCount, count);
        }
        Patch(start + kCommandSize, static_cast<uint32_t>(Here() - start));
    }

    std::vector<uint8_t>& m_Out;
    ob::fs::CPath m_Folder;
    uint32_t m_Blocks = 0;
};

} // namespace

// Appends to out and leaves it untouched when the level text does not parse. True means only that
// the text was parsed: a document without a "level" element gives an empty part, and scenes that
// could not be read are just logged.
bool ConvertLevelScripts(const char* levelXml, size_t size, const ob::fs::CPath& folder,
                         std::vector<uint8_t>& out)
{
    CSettingsGroup root;
    if (!root.ReadXml(levelXml, size))
        return false;
    Writer(out, folder).Level(Child(root, "level"));
    return true;
}

// The second parameter is not used; the level is always "level.xml" in the folder, which also
// holds the scene files. False stands for a file that does not load or does not parse.
bool ConvertLevelScriptsFile(const ob::fs::CPath& folder, const ob::ShortString&, std::vector<uint8_t>& out)
{
    ob::fs::FileBuffer buffer;
    if (!ob::fs::CFileAccessPoints::Instance().LoadFile(AppendToPath(folder, "level.xml"), buffer, -1))
        return false;
    const bool ok =
        ConvertLevelScripts(reinterpret_cast<const char*>(buffer.m_Data), buffer.m_Size, folder, out);
    // Reached after success and failure alike, and only after the conversion, which reads the XML
    // straight from this buffer.
    ob::fs::CFileAccessPoints::ReleaseBuffer(&buffer);
    return ok;
}

} // namespace qe::scripts
