/*
 * Collects assets for a fixed list of profiles and turns them into one package file. PackFromList
 * drives the whole path: it reads the list, makes a builder, feeds it aliases and assets, and has
 * it write the result. AddAssetFromXml gets a description and converted data from the type's
 * factory for each profile, then passes them to AddAsset, which stores them as plain bytes.
 * Records and blocks are indexed by profile first and asset second, so both must grow together for
 * each profile. Failures put a reason in error and return false.
 */
#include "tools/packager/PackageBuilder.h"

#include "engine/fs/FileBuffer.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CResourceFactory.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/PackageFormat.h"
#include "engine/res/PackagingFolder.h"
#include "engine/res/ResultCodes.h"
#include "os/file.h"
#include "os/folders.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace ob::tools
{

using ob::res::CXmlAssetDesc;

// The sizes come from the member m_Profiles, not from the parameter, which has been moved from by
// then. This relies on m_Profiles being declared before m_Records and m_Blocks.
PackageBuilder::PackageBuilder(std::string name, std::vector<std::string> profiles)
    : m_Name(std::move(name)), m_Profiles(std::move(profiles)), m_Records(m_Profiles.size()),
      m_Blocks(m_Profiles.size())
{
}

void PackageBuilder::AddAlias(std::string alias, std::string target)
{
    m_Aliases.emplace_back(std::move(alias), std::move(target));
}

// All checks run before the first member is changed, so a refused asset leaves the builder as it
// was and the per-profile lists stay of equal length. The id is read from the first description,
// so the builder needs at least one profile.
bool PackageBuilder::AddAsset(const std::vector<const CXmlAssetDesc*>& perProfile,
                              const std::vector<std::vector<Block>>& blocks, std::string& error)
{
    if (perProfile.size() != m_Profiles.size() || blocks.size() != m_Profiles.size())
        return error = "an asset needs one description and one block list per profile", false;
    for (const auto* desc : perProfile)
        if (desc == nullptr)
            return error = "an asset needs a description for every profile", false;
    const std::string id(perProfile[0]->m_Id.View());
    if (std::find(m_Ids.begin(), m_Ids.end(), id) != m_Ids.end())
        return error = "asset '" + id + "': the id is used twice", false;
    for (size_t p = 0; p < m_Profiles.size(); ++p)
    {
        if (blocks[p].size() > 2)
            return error = "asset '" + id + "': at most two data blocks", false;
        if (perProfile[p]->m_Id.View() != perProfile[0]->m_Id.View())
            return error = "asset '" + id + "': every profile must describe the same id", false;
    }
    m_Ids.push_back(id);
    for (size_t p = 0; p < m_Profiles.size(); ++p)
    {
        Block record;
        // The record is a byte copy, so the package name is patched into it and the caller's
        // description stays unchanged. Nothing here keeps a pointer to the description after the
        // call.
        perProfile[p]->WriteRecord(record);
        // The engine finds the package of an asset by this name when it reads the data again.
        ob::res::pkg::WriteStringImage(record.data() + ob::res::pkg::DescriptionRecord::kPackage, m_Name);
        m_Records[p].push_back(std::move(record));
        m_Blocks[p].push_back(blocks[p]);
    }
    return true;
}

bool PackageBuilder::AddAsset(const CXmlAssetDesc& desc, const std::vector<Block>& blocks, std::string& error)
{
    // One pointer repeated per profile is enough, since each profile writes its own record from
    // it; the blocks are copied for each profile.
    std::vector<const CXmlAssetDesc*> descs(m_Profiles.size(), &desc);
    std::vector<std::vector<Block>> all(m_Profiles.size(), blocks);
    return AddAsset(descs, all, error);
}

namespace
{

struct DescDeleter
{
    // Descriptions come from a factory, so their release is left to DeleteIfOwned instead of a
    // plain delete.
    void operator()(CXmlAssetDesc* desc) const { CXmlAssetDesc::DeleteIfOwned(desc); }
};
using DescPtr = std::unique_ptr<CXmlAssetDesc, DescDeleter>;

// Heap copy of a file, as a buffer record the factories may release by its kind.
bool LoadDataFile(const std::string& path, ob::fs::FileBuffer& out, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!os::ReadWholeFile(path, bytes))
        return error = "cannot read '" + path + "': " + std::strerror(os::LastError()), false;
    // m_Size has 32 bits; a larger file would have its size cut short by the cast below.
    if (bytes.size() > 0xFFFFFFFFu)
        return error = "'" + path + "' is larger than 4 GiB", false;
    // An empty file still gets a one-byte array, so m_Data is not null while m_Size is 0. The
    // array belongs to out from here on, and its kind tells how to release it.
    auto* copy = new uint8_t[bytes.empty() ? 1 : bytes.size()];
    if (!bytes.empty())
        std::memcpy(copy, bytes.data(), bytes.size());
    out.m_Data = copy;
    out.m_Size = static_cast<uint32_t>(bytes.size());
    out.m_Kind = ob::fs::kFileBufferHeapArray;
    return true;
}

// With base "art", the name "ui\a.png" becomes "ui/a.png" below "art", while "/tmp/a.png" is taken
// as it stands. With an empty base the name is left relative to the working folder.
std::string JoinData(const std::string& base, std::string_view file)
{
    std::string name(file);
    std::replace(name.begin(), name.end(), '\\', '/');
    if (base.empty() || (!name.empty() && name[0] == '/'))
        return name;
    return os::JoinPaths(base, name);
}

// Releases the data's buffers by their kinds and frees the block, on every path out.
struct DataGuard
{
    ob::res::CAssetData* data = new ob::res::CAssetData();
    ~DataGuard()
    {
        if (data)
            data->Destroy(true);
    }
};

} // namespace

// Handles the profiles one after another and adds the asset once they have all succeeded, so an
// error in the second profile does not leave the first one's data in the builder. A repeated id is
// noticed last, by AddAsset, after the files have been loaded and converted.
bool PackageBuilder::AddAssetFromXml(const std::string& id, const std::string& type, const std::string& xml,
                                     const std::string& baseFolder, std::string& error)
{
    const std::string where = "asset '" + id + "'";
    auto* manager = ob::res::CResourceManager::Instance();
    // Without a current resource manager the lookup is skipped, and the type is reported as
    // unknown.
    ob::res::CResourceFactory* factory = manager ? manager->FindFactory(ob::ShortString(type)) : nullptr;
    if (factory == nullptr)
        return error = where + ": unknown type '" + type + "'", false;
    if (id.empty() || id.size() > ob::res::pkg::StringImage::kMaxLength)
        return error = where + ": the id must have 1 to 87 characters", false;

    // Factories that read further files while preparing (language files) find them here too.
    ob::res::SetPackagingSourceFolder(baseFolder);
    std::vector<DescPtr> descs;
    std::vector<std::vector<Block>> blocks;
    // Each profile gets a fresh description that reads the same XML text, and its data files are
    // loaded and converted anew, because its element may name other files.
    for (const auto& profile : m_Profiles)
    {
        DescPtr desc(
            factory->CreateAssetDesc(ob::ShortString(id), ob::ShortString(profile), ob::ShortString(type)));
        if (!desc)
            return error = where + ": the factory of type '" + type + "' refused the asset", false;
        ob::fs::FileBuffer text;
        text.m_Data = reinterpret_cast<const uint8_t*>(xml.data());
        text.m_Size = static_cast<uint32_t>(xml.size());
        // The text belongs to the caller's string, so it is marked as lent and must not be
        // released as a heap array.
        text.m_Kind = ob::fs::kFileBufferLent;
        if (desc->LoadFromXml(desc->GetBaseType(), &text) != ob::res::kResOk)
            return error = where + ": its XML cannot be read", false;
        // Reading can succeed without meeting an element for this profile. With profiles "a" and
        // "b" and XML that holds just id="a", the second round stops here.
        if ((desc->m_Flags & CXmlAssetDesc::kFlagFound) == 0)
            return error = where + ": no <" + std::string(desc->GetBaseType().View()) + " id=\"" + profile +
                           "\"> element for profile '" + profile + "'",
                   false;
        desc->m_Flags &= ~uint32_t(CXmlAssetDesc::kFlagInside);

        // Lives for one round of the loop: the buffers go when the round ends, so the blocks must
        // be copied out before that.
        DataGuard data;
        if (!desc->m_File.Empty())
        {
            if (!LoadDataFile(JoinData(baseFolder, desc->m_File.View()), data.data->m_Buffers[0], error))
                return error = where + ": " + error, false;
            // The count is raised after its buffer is filled, so a failed load is never counted.
            // An asset that names no file skips the loads and still goes to the factory.
            data.data->m_Count = 1;
            if (!desc->m_File2.Empty())
            {
                if (!LoadDataFile(JoinData(baseFolder, desc->m_File2.View()), data.data->m_Buffers[1], error))
                    return error = where + ": " + error, false;
                data.data->m_Count = 2;
            }
        }
        else if (!desc->m_File2.Empty())
        {
            return error = where + ": a second file needs a first one", false;
        }
        // The factory works on the data in place, so the blocks are taken from data after this
        // call and not from the files as loaded. Any result but 0 is a refusal; 42 would be shown
        // as 0x0000002A.
        const uint32_t prepared = factory->PrepareDataForPackaginge(desc.get(), data.data, true);
        if (prepared != 0)
        {
            char code[16];
            std::snprintf(code, sizeof code, "0x%08X", prepared);
            return error = where + ": the factory of type '" + type + "' refused its data (" + code + ")",
                   false;
        }
        std::vector<Block> assetBlocks;
        for (uint32_t b = 0; b < data.data->m_Count && b < 2; ++b)
        {
            const auto& buffer = data.data->m_Buffers[b];
            // A buffer without a data pointer becomes an empty block whatever its size says, so
            // the block after it keeps its position.
            assetBlocks.emplace_back(buffer.m_Data, buffer.m_Data + (buffer.m_Data ? buffer.m_Size : 0));
        }
        blocks.push_back(std::move(assetBlocks));
        descs.push_back(std::move(desc));
    }
    // Plain pointers for AddAsset; descs still owns the descriptions and frees them when this
    // method returns.
    std::vector<const CXmlAssetDesc*> raw;
    for (const auto& d : descs)
        raw.push_back(d.get());
    return AddAsset(raw, blocks, error);
}

// Copies the collected state and changes nothing in the builder, so more assets can be added and
// the package built again.
bool PackageBuilder::Build(std::vector<uint8_t>& out, std::string& error) const
{
    ob::res::pkg::PackageContents contents;
    contents.name = m_Name;
    contents.profiles = m_Profiles;
    contents.aliasTable = m_ForceAliasTable || !m_Aliases.empty();
    contents.aliases = m_Aliases;
    contents.records = m_Records;
    contents.blocks = m_Blocks;
    return ob::res::pkg::WritePackage(contents, out, error);
}

// The package is complete in memory before the disk is touched, so a failed build neither creates
// the folder nor replaces an existing file.
bool PackageBuilder::WriteFile(const std::string& path, std::string& error) const
{
    std::vector<uint8_t> bytes;
    if (!Build(bytes, error))
        return false;
    const std::string folder = os::ParentFolder(path);
    if (!folder.empty() && !os::IsFolder(folder))
        os::CreateFolders(folder);
    if (!os::WriteFileAtomic(path, bytes.data(), bytes.size()))
        return error = "cannot write '" + path + "': " + std::strerror(os::LastError()), false;
    return true;
}

// Elements are picked by name, so profiles, aliases and assets may be mixed in the list; the order
// among the profiles is kept and fixes their index. The first error ends the run, and as writing
// is the last step, outPath is then left alone.
bool PackFromList(const std::string& listPath, const std::string& outPath, const std::string& baseFolder,
                  std::string& error)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(listPath.c_str());
    if (!parsed)
        return error = listPath + ": " + parsed.description() + " at byte " + std::to_string(parsed.offset),
               false;
    const pugi::xml_node root = doc.child("package");
    if (!root)
        return error = listPath + ": no <package> element", false;
    const std::string name = root.attribute("name").as_string();
    if (name.empty())
        return error = listPath + ": <package> has no name", false;

    // The profiles must be complete before the builder is made, because its constructor sizes the
    // per-profile lists from them.
    std::vector<std::string> profiles;
    for (const auto& node : root.children("profile"))
    {
        const std::string profile = node.attribute("name").as_string();
        if (profile.empty())
            return error = listPath + ": a <profile> has no name", false;
        if (std::find(profiles.begin(), profiles.end(), profile) != profiles.end())
            return error = listPath + ": profile '" + profile + "' is listed twice", false;
        profiles.push_back(profile);
    }
    if (profiles.empty())
        return error = listPath + ": no <profile> listed", false;

    PackageBuilder builder(name, profiles);
    builder.ForceAliasTable(root.attribute("alias_table").as_bool());
    for (const auto& node : root.children("alias"))
    {
        const std::string alias = node.attribute("name").as_string();
        const std::string target = node.attribute("target").as_string();
        if (alias.empty() || target.empty())
            return error = listPath + ": an <alias> needs a name and a target", false;
        builder.AddAlias(alias, target);
    }

    // For the list "data/list.xml" and no baseFolder, data files are looked up below "data".
    const std::string base = baseFolder.empty() ? os::ParentFolder(listPath) : baseFolder;
    for (const auto& node : root.children("asset"))
    {
        const std::string id = node.attribute("id").as_string();
        const std::string type = node.attribute("type").as_string();
        if (id.empty() || type.empty())
            return error = listPath + ": an <asset> needs an id and a type", false;
        // The asset's own element, as a document of its own, is what its description reads.
        std::ostringstream xml;
        // pugixml keeps and prints text as UTF-8, so this declaration holds whatever encoding the
        // list file has.
        xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
        node.print(xml, "", pugi::format_raw);
        if (!builder.AddAssetFromXml(id, type, xml.str(), base, error))
            return false;
    }
    // A list without assets is refused here, before anything is written.
    if (builder.AssetCount() == 0)
        return error = listPath + ": no <asset> listed", false;
    return builder.WriteFile(outPath, error);
}

} // namespace ob::tools
