#pragma once
// qe::CLevelLoader: finds the level bindump for a level name (a packaged "_b_" file asset, a bindump
// file on disk, or the level's XML sources converted in memory), checks it once, and holds it while
// the levels built from it live: their scenes and objects read their records in place.

#include "engine/ObString.h"
#include "engine/fs/CPath.h"
#include "engine/fs/FileBuffer.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Vectors.h"
#include "qe/LevelData.h"
#include "qe/scripts/ScriptData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ob::core
{
class CSettingsGroup;
}

namespace qe
{

class CLevel;
class CSavableState;

// "level_" + name.
ob::ShortString MakeLevelAssetName(const ob::ShortString& name);
// The path with the text appended, no separator between.
ob::fs::CPath AppendToPath(const ob::fs::CPath& path, const std::string& text);
// Six bits per character, least significant first: '0'-'9' 1-10, 'A'-'Z' 11-36, 'a'-'z' 37-62,
// '+' 63, others 0; characters from the eleventh on add nothing.
uint64_t DecodeGuid(const std::string& text);
// Whether a level name or scene id may become part of a path: not empty, no '/', '\' or "..".
bool IsPlainName(const std::string& name);

// Attribute readers over an XML element; an absent attribute reads as empty text and unreadable
// values as 0.
ob::misc::Color ReadColorAttribute(const ob::core::CSettingsGroup& element, const char* key);
ob::misc::FloatVector ReadFloatPair(const ob::core::CSettingsGroup& element, const char* key);
std::array<int32_t, 2> ReadIntPair(const ob::core::CSettingsGroup& element, const char* key);
std::array<int32_t, 4> ReadIntQuad(const ob::core::CSettingsGroup& element, const char* key);

// Reads the script part of a level block (from the script offset to the end).
using ScriptPartReader = bool (*)(const uint8_t* data, size_t size);
// Converts the scripts of a level from its XML folder and appends the script part to out.
using ScriptPartConverter = bool (*)(const ob::fs::CPath& folder, const ob::ShortString& levelId,
                                     std::vector<uint8_t>& out);

class CLevelLoader
{
public:
    static constexpr size_t kWriteBufferSize = 0x20000;

    // Makes sure the time system has the "qe_actions" group. Levels are looked for in levelsFolder
    // (the data root's "levels" by default).
    explicit CLevelLoader(ob::fs::CPath levelsFolder = ob::fs::CPath(u"levels"));
    ~CLevelLoader();
    CLevelLoader(const CLevelLoader&) = delete;
    CLevelLoader& operator=(const CLevelLoader&) = delete;

    // Replaces the held block by the block of the level; false (and nothing held) on failure.
    bool LoadLevel(const ob::ShortString& name);
    // Frees owned data and forgets the block.
    void Clear();

    // A new level built from the held block for the owner; null without data. The first call in the
    // process registers the mask marker types.
    std::unique_ptr<CLevel> CreateLevel(CSavableState* scriptOwner, CSavableState* owner);

    bool HasData() const { return m_Block.m_Data != nullptr; }
    const uint8_t* Data() const { return m_Block.m_Data; }
    size_t Size() const { return m_Block.m_Size; }
    bool OwnsData() const { return m_Owned; }
    // The level part's first record; only with data.
    LevelRecord Level() const { return LevelRecord::OfBlock(m_Block.m_Data); }
    // The script part: from the script offset to the end of the block.
    const uint8_t* ScriptPart() const;
    size_t ScriptPartSize() const;

    // The record walk of the level scripts: the first level script record of the held script part
    // whose level id is the name (a later record is found past the earlier ones' sizes); null
    // without data or without a match.
    scripts::LevelScriptRecord FindLevelScript(const ob::ShortString& levelName) const;

    // Replaces the script part's reader and the scripts' converter (null: the defaults, which
    // validate a stored part in place and convert the level's XML sources).
    static void SetScriptPartHandlers(ScriptPartReader reader, ScriptPartConverter converter);

    // The converter's writer: the bytes written since the last flush go into a new chunk, whose
    // bytes are returned so that sizes and counts can still be patched there.
    uint8_t* FlushChunk();
    // All chunks in one new array, held as the block (owned), with the total in the word at 4.
    void JoinChunks();

    std::vector<uint8_t>& WriteBuffer() { return m_Buffer; }
    uint64_t FlushedTotal() const { return m_Total; }

private:
    bool TakeBlock(const ob::fs::FileBuffer& block, bool owned, const ob::ShortString& name);
    bool ConvertLevelXml(const ob::ShortString& name);
    bool ConvertSceneXml(const ob::fs::CPath& folder, const std::string& sceneId);
    bool ConvertObject(const ob::core::CSettingsGroup& element, uint32_t kind);
    void DropChunks();

    ob::fs::CPath m_LevelsFolder;
    ob::fs::FileBuffer m_Block;
    bool m_Owned = false;

    std::vector<uint8_t> m_Buffer;
    std::vector<std::vector<uint8_t>> m_Chunks;
    uint64_t m_Total = 0;
};

} // namespace qe
