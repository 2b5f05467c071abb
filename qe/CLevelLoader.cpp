/*
 * Loads one level block from the first of three sources that has it and, when only XML exists,
 * writes the binary form itself. LoadLevel hands the block it gets to TakeBlock, which settles
 * ownership, validates the block and has its script part read, so converted data passes the same
 * checks as stored data. The conversion goes from ConvertLevelXml through ConvertSceneXml to
 * ConvertObject, all appending to m_Buffer. FlushChunk cuts that stream into chunks whose sizes
 * and counts can still be patched, and JoinChunks turns them into one array before the script part
 * is appended.
 */
#include "qe/CLevelLoader.h"

#include "engine/TextConv.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/core/CTimeSystem.h"
#include "engine/diag/CLog.h"
#include "engine/fs/CFileAccessPoints.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CFilesFactory.h"
#include "engine/res/CResourceManager.h"
#include "qe/scripts/ScriptData.h"

#include <cstdio>
#include <cstring>
#include <sstream>

namespace qe
{

using namespace level_layout;
namespace lw = level_write;

namespace
{

// Both pointers are shared by every loader of the process and are never null, because
// SetScriptPartHandlers puts the default back for a null argument. They are therefore called
// without a test.
ScriptPartReader g_ScriptReader = &scripts::ReadScriptPart;
ScriptPartConverter g_ScriptConverter = &scripts::ConvertLevelScriptsFile;

const std::string& Attribute(const ob::core::CSettingsGroup& element, const char* key)
{
    return element.GetAttributeValue(ob::ShortString(key));
}

// Tells a missing attribute from an empty one, which Attribute cannot do because both read as
// empty text. ReadInteger needs the difference for its default.
bool HasAttribute(const ob::core::CSettingsGroup& element, const char* key)
{
    return element.FindAttribute(ob::ShortString(key)) != nullptr;
}

// A whole number read by stream extraction; text that does not start with one is logged and reads 0.
int64_t ReadInteger(const ob::core::CSettingsGroup& element, const char* key, int64_t absent)
{
    // The absent value counts only when the attribute is missing. One that is present but empty
    // reads as 0, even where the caller's default is 1.
    if (!HasAttribute(element, key))
        return absent;
    const std::string& text = Attribute(element, key);
    if (text.empty())
        return 0;
    std::istringstream in(text);
    int64_t value = 0;
    // Extraction stops at the first character that does not fit, so "12px" gives 12 without a
    // message. A number too large for 64 bits fails like plain text and reads as 0.
    if (!(in >> value))
    {
        ob::diag::CLog::Instance().Write("qe", 2, "level data: attribute '%s' is not a number: '%s'", key,
                                         text.c_str());
        return 0;
    }
    return value;
}

float ReadFloat(const ob::core::CSettingsGroup& element, const char* key)
{
    const std::string& text = Attribute(element, key);
    if (text.empty())
        return 0.0f;
    std::istringstream in(text);
    float value = 0.0f;
    if (!(in >> value))
    {
        ob::diag::CLog::Instance().Write("qe", 2, "level data: attribute '%s' is not a number: '%s'", key,
                                         text.c_str());
        return 0.0f;
    }
    return value;
}

// The comparison is exact: "True" and "1" both give 0.
uint32_t ReadTrue(const ob::core::CSettingsGroup& element, const char* key)
{
    return Attribute(element, key) == "true" ? 1u : 0u;
}

// Returns 0 for a tag that is not an object record. Callers take 0 as the sign to skip the
// element, and ConvertSceneXml also uses it to leave such elements out of its count.
uint32_t KindOfTag(const ob::core::CInternString& tag)
{
    static const struct
    {
        const char* tag;
        uint32_t kind;
    } kKinds[] = {{"group", kRecordGroup},
                  {"area", kRecordArea},
                  {"image", kRecordImage},
                  {"clip", kRecordClip},
                  {"video", kRecordVideo}};
    for (const auto& k : kKinds)
        if (tag.View() == k.tag)
            return k.kind;
    return 0;
}

bool IsTag(const ob::core::CSettingsGroup& group, const char* tag)
{
    return group.GetName().View() == tag;
}

std::string TagText(const ob::core::CSettingsGroup& group)
{
    return std::string(group.GetName().c_str());
}

// The folder part of a path: everything up to and including its last '/' or '\'.
ob::fs::CPath FolderOf(const ob::fs::CPath& file)
{
    const ob::WString& text = file.m_Path;
    const size_t cut = text.find_last_of(u"/\\");
    // "levels/a/level.xml" gives "levels/a/", and a path without a separator gives an empty one.
    // The separator at the end has to stay, because AppendToPath adds none before the scene's file
    // name.
    return ob::fs::CPath(cut == ob::WString::npos ? ob::WString() : text.substr(0, cut + 1),
                         file.m_AccessPoint);
}

// Reads an XML file through the file access points into root; false when it cannot be read or parsed.
bool ReadXmlFile(const ob::fs::CPath& path, ob::core::CSettingsGroup& root)
{
    ob::fs::CFileAccessPoints& points = ob::fs::CFileAccessPoints::Instance();
    ob::fs::FileBuffer buffer;
    // A file that cannot be loaded fails without a message from here; only malformed XML is logged
    // below.
    if (!points.LoadFile(path, buffer, -1))
        return false;
    const bool ok = root.ReadXml(reinterpret_cast<const char*>(buffer.m_Data), buffer.m_Size);
    // Released before the parse result is looked at, so the file's bytes are freed on success and
    // failure alike.
    ob::fs::CFileAccessPoints::ReleaseBuffer(&buffer);
    if (!ok)
        ob::diag::CLog::Instance().Write("qe", 3, "level data: '%s' is not well-formed XML",
                                         path.ToUtf8().c_str());
    return ok;
}

// The files factory of the resource manager; none without a manager (nothing is packaged then).
ob::res::CFilesFactory* FilesFactory()
{
    ob::res::CResourceManager* manager = ob::res::CResourceManager::Instance();
    if (manager == nullptr)
        return nullptr;
    // A factory of another class makes the cast null, and LoadLevel then goes on to the files on
    // disk.
    return dynamic_cast<ob::res::CFilesFactory*>(manager->FindFactory(ob::res::kTypeFile));
}

void Fail(const ob::ShortString& name)
{
    ob::diag::CLog::Instance().Write("qe", 3, "Can not load data for level '%s'", name.c_str());
}

} // namespace

ob::ShortString MakeLevelAssetName(const ob::ShortString& name)
{
    return ob::ShortString("level_") + name;
}

ob::fs::CPath AppendToPath(const ob::fs::CPath& path, const std::string& text)
{
    return ob::fs::CPath(path.m_Path + ob::Utf8ToWide(text), path.m_AccessPoint);
}

// "1A" gives 2 + (11 << 6) = 706. '0' counts as 1, so "A" and "A0" differ (11 and 75). The
// eleventh character is shifted by 60, so only its low four bits fit into the result. Empty text
// gives 0.
uint64_t DecodeGuid(const std::string& text)
{
    uint64_t value = 0;
    for (size_t i = 0; i < text.size() && i < 11; ++i)
    {
        const char c = text[i];
        uint64_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint64_t>(c - '0') + 1;
        else if (c >= 'A' && c <= 'Z')
            digit = static_cast<uint64_t>(c - 'A') + 11;
        else if (c >= 'a' && c <= 'z')
            digit = static_cast<uint64_t>(c - 'a') + 37;
        else if (c == '+')
            digit = 63;
        value += digit << (6 * i);
    }
    return value;
}

// Two dots are refused anywhere in the name, so "a..b" fails while "a.b" passes.
bool IsPlainName(const std::string& name)
{
    return !name.empty() && name.find_first_of("/\\") == std::string::npos &&
           name.find("..") == std::string::npos;
}

ob::misc::Color ReadColorAttribute(const ob::core::CSettingsGroup& element, const char* key)
{
    return ob::misc::ParseColor(Attribute(element, key));
}

// Numbers that are missing or unreadable keep the preset 0 and nothing is logged: "12.5" gives
// 12.5 and 0.
ob::misc::FloatVector ReadFloatPair(const ob::core::CSettingsGroup& element, const char* key)
{
    float x = 0.0f;
    float y = 0.0f;
    std::sscanf(Attribute(element, key).c_str(), "%f %f", &x, &y);
    return {x, y};
}

// The %i conversion takes the base from the prefix, so "0x10 010" reads as 16 and 8. A leading
// zero in the XML therefore changes the value.
std::array<int32_t, 2> ReadIntPair(const ob::core::CSettingsGroup& element, const char* key)
{
    std::array<int32_t, 2> v{};
    std::sscanf(Attribute(element, key).c_str(), "%i %i", &v[0], &v[1]);
    return v;
}

std::array<int32_t, 4> ReadIntQuad(const ob::core::CSettingsGroup& element, const char* key)
{
    std::array<int32_t, 4> v{};
    std::sscanf(Attribute(element, key).c_str(), "%i %i %i %i", &v[0], &v[1], &v[2], &v[3]);
    return v;
}

void CLevelLoader::SetScriptPartHandlers(ScriptPartReader reader, ScriptPartConverter converter)
{
    g_ScriptReader = reader != nullptr ? reader : &scripts::ReadScriptPart;
    g_ScriptConverter = converter != nullptr ? converter : &scripts::ConvertLevelScriptsFile;
}

CLevelLoader::CLevelLoader(ob::fs::CPath levelsFolder) : m_LevelsFolder(std::move(levelsFolder))
{
    ob::core::CTimeSystem& time = ob::core::CTimeSystem::Instance();
    // The test lets a second loader keep the existing group instead of creating it again.
    if (time.FindTimeGroup("qe_actions") == nullptr)
        time.CreateTimeGroup("qe_actions");
}

CLevelLoader::~CLevelLoader()
{
    Clear();
}

void CLevelLoader::Clear()
{
    // A packaged block belongs to the files factory and must not be released here; only the
    // reference to it is dropped. Clearing twice is harmless, since the first call leaves an
    // empty, unowned block.
    if (m_Owned)
        ob::fs::CFileAccessPoints::ReleaseBuffer(&m_Block);
    m_Block = ob::fs::FileBuffer();
    m_Owned = false;
    DropChunks();
}

// Ends the life of every pointer that FlushChunk has returned.
void CLevelLoader::DropChunks()
{
    m_Chunks.clear();
    m_Buffer.clear();
    m_Total = 0;
}

// Needs a held block, as the offset is read from its header without a test; FindLevelScript checks
// HasData first. The copy through memcpy avoids any demand on the alignment of the data.
const uint8_t* CLevelLoader::ScriptPart() const
{
    uint32_t offset = 0;
    std::memcpy(&offset, m_Block.m_Data + kContainerScriptOffset, sizeof offset);
    return m_Block.m_Data + offset;
}

// A block of 1500 bytes with script offset 1000 gives 500.
size_t CLevelLoader::ScriptPartSize() const
{
    return m_Block.m_Data + m_Block.m_Size - ScriptPart();
}

scripts::LevelScriptRecord CLevelLoader::FindLevelScript(const ob::ShortString& levelName) const
{
    if (!HasData())
        return {};
    return scripts::FindLevelScript(ScriptPart(), ScriptPartSize(), levelName);
}

// The old block is gone as soon as this is called, even when the new name is refused. The first
// source that has the level decides: if its block turns out bad, the load fails and the later
// sources are not tried.
bool CLevelLoader::LoadLevel(const ob::ShortString& name)
{
    Clear();
    const std::string plain(name.c_str());
    if (!IsPlainName(plain))
    {
        ob::diag::CLog::Instance().Write("qe", 3, "level name is not a plain file name: '%s'", name.c_str());
        Fail(name);
        return false;
    }

    // 1. A packaged asset: read in place, owned by the files factory.
    const ob::ShortString assetName = MakeLevelAssetName(name);
    ob::res::FileEntry entry;
    if (ob::res::CFilesFactory* files = FilesFactory();
        files != nullptr && files->GetFile(assetName, entry) == 0)
    {
        // The "_b_" prefix of the entry's name marks a bindump. An asset without it ends the load
        // instead of falling back to the disk.
        if (entry.m_Name.Empty() || std::strncmp(entry.m_Name.c_str(), "_b_", 3) != 0)
        {
            ob::diag::CLog::Instance().Write("qe", 3,
                                             "Can not load quest data. Asset data has wrong format.");
            Fail(name);
            return false;
        }
        return TakeBlock(entry.m_Buffer, false, name);
    }

    // 2. A bindump on disk.
    ob::fs::FileBuffer buffer;
    // For the level "intro" this is "level_intro.xml". Despite the extension its content is taken
    // as a bindump, not parsed as XML.
    const ob::fs::CPath file = ob::fs::JoinPath(m_LevelsFolder, ob::Utf8ToWide("level_" + plain + ".xml"));
    if (ob::fs::CFileAccessPoints::Instance().LoadFile(file, buffer, -1))
        return TakeBlock(buffer, true, name);

    // 3. The XML sources.
    if (!ConvertLevelXml(name))
    {
        // A failed conversion can leave chunks, or a joined block that still lacks its script
        // part; both are dropped here.
        Clear();
        Fail(name);
        return false;
    }
    // TakeBlock overwrites m_Block without releasing it, so the converted array is moved out first
    // and handed over like a loaded file.
    const ob::fs::FileBuffer converted = m_Block;
    m_Block = ob::fs::FileBuffer();
    return TakeBlock(converted, true, name);
}

// Takes over the block before checking it, so that Clear can free an owned one on failure. The
// script reader runs only after the block has passed validation, because finding the script part
// relies on the offset in the header.
bool CLevelLoader::TakeBlock(const ob::fs::FileBuffer& block, bool owned, const ob::ShortString& name)
{
    m_Block = block;
    m_Owned = owned;
    // The version is the fourth byte of the block, the last one of the magic word. It is used only
    // in the message; a block shorter than four bytes reports 0.
    const int version = block.m_Size >= 4 ? block.m_Data[3] : 0;
    uint32_t magic = 0;
    if (block.m_Size >= 4)
        std::memcpy(&magic, block.m_Data, sizeof magic);
    LevelBlockError error;
    bool ok = true;
    if (magic != kMagic || !ValidateLevelBlock(block.m_Data, block.m_Size, &error))
    {
        ob::diag::ShowMessage(
            1, "Error",
            "quest level bindump is corrupted or has incompatible version. Supported version %i, "
            "version in bindump %i.\n",
            static_cast<int>(kVersion), version);
        // Validation runs only when the magic matches, so the error holds a field and an offset
        // only in that case.
        if (magic == kMagic)
            ob::diag::CLog::Instance().Write("qe", 3, "level bindump: bad %s at offset %llu",
                                             error.m_Field.c_str(),
                                             static_cast<unsigned long long>(error.m_Offset));
        ok = false;
    }
    else if (!g_ScriptReader(ScriptPart(), ScriptPartSize()))
    {
        ob::diag::CLog::Instance().Write("qe", 3, "Can not load script for level");
        ok = false;
    }
    if (!ok)
    {
        Clear();
        Fail(name);
    }
    return ok;
}

// Returned pointers stay valid while more chunks are added: growing m_Chunks moves the inner
// vectors but leaves their bytes in place. The chunk is a copy, so clearing m_Buffer keeps its
// reserved capacity for the next one.
uint8_t* CLevelLoader::FlushChunk()
{
    m_Chunks.push_back(m_Buffer);
    m_Total += m_Buffer.size();
    m_Buffer.clear();
    return m_Chunks.back().data();
}

void CLevelLoader::JoinChunks()
{
    if (m_Owned)
        ob::fs::CFileAccessPoints::ReleaseBuffer(&m_Block);
    auto* data = new uint8_t[m_Total > 0 ? m_Total : 1];
    size_t at = 0;
    for (const auto& chunk : m_Chunks)
    {
        // Chunks can be empty, for example after a group's children, and data() may then be null.
        if (!chunk.empty())
            std::memcpy(data + at, chunk.data(), chunk.size());
        at += chunk.size();
    }
    // The script part is appended straight after the joined bytes, so its offset equals their
    // total: with 5000 bytes joined, the script starts at 5000.
    if (m_Total >= kContainerHeader)
        lw::PatchU32(data + kContainerScriptOffset, static_cast<uint32_t>(m_Total));
    m_Block.m_Data = data;
    m_Block.m_Size = static_cast<uint32_t>(m_Total);
    m_Block.m_Kind = ob::fs::kFileBufferHeapArray;
    m_Owned = true;
    DropChunks();
}

bool CLevelLoader::ConvertLevelXml(const ob::ShortString& name)
{
    const ob::fs::CPath file =
        ob::fs::JoinPath(ob::fs::JoinPath(m_LevelsFolder, ob::Utf8ToWide(name.c_str())), u"level.xml");
    ob::core::CSettingsGroup root;
    if (!ReadXmlFile(file, root))
        return false;
    const ob::fs::CPath folder = FolderOf(file);
    m_Buffer.reserve(kWriteBufferSize);

    lw::U32(m_Buffer, kMagic);
    // Placeholder for the script offset, which JoinChunks fills in.
    lw::U32(m_Buffer, 0);
    FlushChunk();

    const ob::core::CSettingsGroup* level = root.FindGroup(ob::ShortString("level"));
    // Without a level element the empty group stands in: the id and packages read as empty text
    // and no scenes are written.
    const ob::core::CSettingsGroup& levelElement =
        level != nullptr ? *level : ob::core::CSettingsGroup::s_Empty;
    const ob::ShortString levelId(Attribute(levelElement, "id").c_str());
    lw::String(m_Buffer, Attribute(levelElement, "id"));
    lw::PackageList(m_Buffer, Attribute(levelElement, "packages"));
    lw::U32(m_Buffer, 0);
    lw::U32(m_Buffer, 0);
    uint8_t* header = FlushChunk();
    // Taken after the level header is flushed, so the size patched in below covers the scene
    // records alone.
    const uint64_t scenesStart = m_Total;

    uint32_t sceneCount = 0;
    const ob::core::CSettingsGroup* scenes =
        level != nullptr ? level->FindGroup(ob::ShortString("scenes")) : nullptr;
    if (scenes != nullptr)
    {
        for (const auto& child : scenes->GetChildren())
        {
            if (IsTag(*child, "scene"))
            {
                if (!ConvertSceneXml(folder, Attribute(*child, "id")))
                    return false;
                ++sceneCount;
            }
            else if (IsTag(*child, "group"))
            {
                // Groups only sort the scenes in the XML. Their members are written as if they
                // stood directly under "scenes", whatever their tag, and each adds to the scene
                // count.
                for (const auto& member : child->GetChildren())
                {
                    if (!ConvertSceneXml(folder, Attribute(*member, "id")))
                        return false;
                    ++sceneCount;
                }
            }
        }
    }
    // Both patches must come before JoinChunks, which copies the chunks and then frees the memory
    // that header points into.
    lw::PatchU32(header + kLevelSceneCount, sceneCount);
    lw::PatchU32(header + kLevelScenesSize, static_cast<uint32_t>(m_Total - scenesStart));
    JoinChunks();

    std::vector<uint8_t> script;
    if (!g_ScriptConverter(folder, levelId, script))
    {
        ob::diag::CLog::Instance().Write("qe", 3, "Can not load script for level '%s'", levelId.c_str());
        return false;
    }
    // The old array has to be copied before ReleaseBuffer frees it. The kind set below must match
    // this new[], because the block is later given back through ReleaseBuffer too.
    auto* joined = new uint8_t[m_Block.m_Size + script.size()];
    std::memcpy(joined, m_Block.m_Data, m_Block.m_Size);
    if (!script.empty())
        std::memcpy(joined + m_Block.m_Size, script.data(), script.size());
    const uint32_t size = static_cast<uint32_t>(m_Block.m_Size + script.size());
    ob::fs::CFileAccessPoints::ReleaseBuffer(&m_Block);
    m_Block = {joined, size, ob::fs::kFileBufferHeapArray};
    m_Owned = true;
    return true;
}

// Expects an empty m_Buffer, so that the scene header starts its own chunk and kSceneSize can be
// applied to the pointer from FlushChunk. The level header and ConvertObject both end with a
// flush, which ensures this.
bool CLevelLoader::ConvertSceneXml(const ob::fs::CPath& folder, const std::string& sceneId)
{
    if (!IsPlainName(sceneId))
    {
        ob::diag::CLog::Instance().Write("qe", 3, "level data: scene id is not a plain file name: '%s'",
                                         sceneId.c_str());
        return false;
    }
    const ob::fs::CPath file = AppendToPath(folder, sceneId + ".xml");
    ob::core::CSettingsGroup root;
    if (!ReadXmlFile(file, root))
    {
        ob::diag::CLog::Instance().Write("qe", 3, "level data: can not read scene '%s' from '%s'",
                                         sceneId.c_str(), file.ToUtf8().c_str());
        return false;
    }
    const ob::core::CSettingsGroup* scene =
        root.FindGroupWithAttribute(ob::ShortString("scene"), ob::ShortString("id"), sceneId);
    const ob::core::CSettingsGroup* objects =
        scene != nullptr ? scene->FindGroup(ob::ShortString("objects")) : nullptr;
    if (objects == nullptr)
    {
        ob::diag::CLog::Instance().Write("qe", 3, "level data: '%s' has no %s for scene '%s'",
                                         file.ToUtf8().c_str(),
                                         scene == nullptr ? "scene element" : "objects", sceneId.c_str());
        return false;
    }

    // The count stands in the header before the objects, so it is taken in a pass of its own. It
    // must use the same test as the writing loop below, or the header would promise a different
    // number of records.
    uint32_t count = 0;
    for (const auto& child : objects->GetChildren())
        if (KindOfTag(child->GetName()) != 0)
            ++count;

    const uint64_t start = m_Total + m_Buffer.size();
    lw::String(m_Buffer, Attribute(*scene, "id"));
    lw::PackageList(m_Buffer, Attribute(*scene, "packages"));
    lw::Guid(m_Buffer, DecodeGuid(Attribute(*scene, "guid")));
    lw::U32(m_Buffer, static_cast<uint32_t>(ReadInteger(*scene, "flags", 0)));
    const auto size = ReadIntPair(*scene, "size");
    lw::I32(m_Buffer, size[0]);
    lw::I32(m_Buffer, size[1]);
    for (int32_t v : ReadIntQuad(*scene, "work_area"))
        lw::I32(m_Buffer, v);
    lw::U32(m_Buffer, count);
    lw::U32(m_Buffer, 0);
    uint8_t* header = FlushChunk();

    for (const auto& child : objects->GetChildren())
    {
        const uint32_t kind = KindOfTag(child->GetName());
        if (kind == 0)
        {
            ob::diag::CLog::Instance().Write("qe", 2, "level data: skipped element '%s' in scene '%s'",
                                             TagText(*child).c_str(), sceneId.c_str());
            continue;
        }
        if (!ConvertObject(*child, kind))
            return false;
    }
    // The start was taken before the header, so the scene's size includes the header as well as
    // all its objects.
    lw::PatchU32(header + kSceneSize, static_cast<uint32_t>(m_Total + m_Buffer.size() - start));
    return true;
}

// Writes the part common to all kinds, then the fields of the kind, in the fixed order in which
// the records are read in place. Groups call this again for each child, so they can be nested. A
// failure leaves the chunks written so far, which LoadLevel clears.
bool CLevelLoader::ConvertObject(const ob::core::CSettingsGroup& element, uint32_t kind)
{
    const ob::core::CSettingsGroup* properties = element.FindGroup(ob::ShortString("properties"));
    // Collected first because the number of properties is written before them and skipped elements
    // must not count.
    std::vector<const ob::core::CSettingsGroup*> propertyList;
    if (properties != nullptr)
        for (const auto& child : properties->GetChildren())
        {
            if (IsTag(*child, "property"))
                propertyList.push_back(child.get());
            else
                ob::diag::CLog::Instance().Write("qe", 2,
                                                 "level data: skipped element '%s' in the properties of '%s'",
                                                 TagText(*child).c_str(), Attribute(element, "id").c_str());
        }

    const std::string label = ob::Utf8ToAnsi(Attribute(element, "label"));
    lw::String(m_Buffer, Attribute(element, "id"));
    lw::String(m_Buffer, Attribute(element, "ctype"));
    lw::U32(m_Buffer, static_cast<uint32_t>(ReadInteger(element, "object_flags", 0)));
    lw::Guid(m_Buffer, DecodeGuid(Attribute(element, "guid")));
    // The label's size goes here, but its text follows the properties.
    lw::U32(m_Buffer, lw::LabelSize(std::strlen(label.c_str())));
    lw::U32(m_Buffer, kind);
    lw::U32(m_Buffer, static_cast<uint32_t>(propertyList.size()));
    for (const auto* property : propertyList)
    {
        lw::String(m_Buffer, Attribute(*property, "key"));
        lw::String(m_Buffer, Attribute(*property, "value"));
    }
    lw::Label(m_Buffer, label);
    // Flushes the common part so that a group's section below begins a new chunk, as patching its
    // size requires.
    FlushChunk();

    switch (kind)
    {
    case kRecordGroup:
    {
        std::vector<std::pair<const ob::core::CSettingsGroup*, uint32_t>> children;
        for (const auto& child : element.GetChildren())
        {
            if (IsTag(*child, "properties"))
                continue;
            const uint32_t childKind = KindOfTag(child->GetName());
            if (childKind == 0)
                ob::diag::CLog::Instance().Write("qe", 2, "level data: skipped element '%s' in group '%s'",
                                                 TagText(*child).c_str(), Attribute(element, "id").c_str());
            else
                children.emplace_back(child.get(), childKind);
        }
        const uint64_t start = m_Total;
        lw::U32(m_Buffer, 0);
        lw::U32(m_Buffer, static_cast<uint32_t>(children.size()));
        uint8_t* section = FlushChunk();
        for (const auto& [child, childKind] : children)
            if (!ConvertObject(*child, childKind))
                return false;
        // The size includes the section's own two words: a group without children gets 8.
        lw::PatchU32(section + kGroupSize, static_cast<uint32_t>(m_Total + m_Buffer.size() - start));
        break;
    }
    case kRecordArea:
    {
        std::vector<const ob::core::CSettingsGroup*> points;
        for (const auto& child : element.GetChildren())
        {
            if (IsTag(*child, "point"))
                points.push_back(child.get());
            else if (!IsTag(*child, "properties"))
                ob::diag::CLog::Instance().Write("qe", 2, "level data: skipped element '%s' in area '%s'",
                                                 TagText(*child).c_str(), Attribute(element, "id").c_str());
        }
        lw::Vec(m_Buffer, ReadFloatPair(element, "offset"));
        lw::Vec(m_Buffer, ReadFloatPair(element, "size"));
        lw::F32(m_Buffer, ReadFloat(element, "angle"));
        lw::U32(m_Buffer, static_cast<uint32_t>(points.size()));
        FlushChunk();
        for (const auto* point : points)
            lw::Vec(m_Buffer, ReadFloatPair(*point, "offset"));
        break;
    }
    case kRecordImage:
        lw::String(m_Buffer, Attribute(element, "image_id"));
        lw::Color(m_Buffer, ReadColorAttribute(element, "color"));
        lw::Vec(m_Buffer, ReadFloatPair(element, "offset"));
        lw::Vec(m_Buffer, ReadFloatPair(element, "size"));
        lw::F32(m_Buffer, ReadFloat(element, "angle"));
        lw::U32(m_Buffer, ReadTrue(element, "flip_h"));
        lw::U32(m_Buffer, ReadTrue(element, "flip_v"));
        break;
    case kRecordClip:
        lw::String(m_Buffer, Attribute(element, "clip_id"));
        lw::Color(m_Buffer, ReadColorAttribute(element, "color"));
        lw::Vec(m_Buffer, ReadFloatPair(element, "offset"));
        lw::Vec(m_Buffer, ReadFloatPair(element, "size"));
        lw::F32(m_Buffer, ReadFloat(element, "angle"));
        lw::U32(m_Buffer, ReadTrue(element, "use_alpha"));
        // Only bit 0 is kept, and a missing attribute counts as set: absent and "3" give 1, while
        // "2" and an empty value give 0.
        lw::U32(m_Buffer, static_cast<uint32_t>(ReadInteger(element, "animation_flags", 1) & 1));
        lw::U32(m_Buffer, ReadTrue(element, "flip_h"));
        lw::U32(m_Buffer, ReadTrue(element, "flip_v"));
        break;
    case kRecordVideo:
    {
        // Bits 0 and 1 become two separate words, so 2 is written as 0 and 1. Unlike a clip, a
        // missing attribute leaves both at 0.
        const int64_t flags = ReadInteger(element, "animation_flags", 0);
        lw::String(m_Buffer, Attribute(element, "video_id"));
        lw::Color(m_Buffer, ReadColorAttribute(element, "color"));
        lw::Vec(m_Buffer, ReadFloatPair(element, "offset"));
        lw::Vec(m_Buffer, ReadFloatPair(element, "size"));
        lw::U32(m_Buffer, static_cast<uint32_t>(flags & 1));
        lw::U32(m_Buffer, static_cast<uint32_t>((flags >> 1) & 1));
        lw::F32(m_Buffer, ReadFloat(element, "angle"));
        lw::U32(m_Buffer, ReadTrue(element, "flip_h"));
        lw::U32(m_Buffer, ReadTrue(element, "flip_v"));
        break;
    }
    default:
        break;
    }
    // Leaves m_Buffer empty for the next record. After a group, or an area without points, this
    // adds an empty chunk, which JoinChunks skips.
    FlushChunk();
    return true;
}

} // namespace qe
